#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

namespace wb {

class Application;
class Workbook;

// Writes the workbook as an Open XML package (.xlsx, or .xltx for a template name). The file
// is replaced atomically: a failed save leaves the old file as it was. Throws rt::Error.
void saveXlsx(const Workbook& workbook, const QString& fileName);

// Writes `copy` as the package that `saveXlsx` wrote to `savedFile` for the workbook, with the
// sheets shown or hidden as the workbook now shows them: the parts are copied as they lie in
// the package, compressed, and only the workbook part is written anew. For a workbook that is
// unchanged since that save but for its sheets' visibility (a copy to print that shows the
// documents only); the copy is not written atomically. Throws rt::Error.
void copyXlsxShowingSheets(const Workbook& workbook, const QString& savedFile, const QString& copy);

// Reads an Open XML package written by this program or another spreadsheet program. A file that
// is no such package, is truncated or lacks a required part gives rt::Error naming the file.
// While a KeptReads stands on the thread, see there, a file unchanged since it was last read
// is a copy of the workbook read then.
std::shared_ptr<Workbook> loadXlsx(Application* app, const QString& fileName);

// While one stands on the thread (the specification window's load holds one), a file read
// whose package gives the reader the same parts, byte for byte as they lie compressed, as it
// gave when last read under one is a copy of the workbook read then, not read again; a file
// changed in any part the reading reads is read again, whatever its time and size. The few
// files read last are kept. Without one, every file is read.
class KeptReads {
public:
    KeptReads();
    ~KeptReads();
    KeptReads(const KeptReads&) = delete;
    KeptReads& operator=(const KeptReads&) = delete;
};

// The ceilings past which a reading refuses a package: far above any real workbook, they keep a
// damaged or crafted file from filling the memory. The sizes the package's directory gives the
// parts a reading is about to inflate are held to the ceilings of bytes first, so that a file
// refused for them costs no more memory than the ceiling that refuses it; the message names
// that ceiling.
struct ReadCeilings {
    quint64 partBytes = quint64(256) << 20;  // one part, inflated
    quint64 packageBytes = quint64(1) << 30; // the parts read, inflated, together
    qsizetype cells = 4'000'000;             // the cells of the sheets
    qsizetype sharedTexts = 1'000'000;       // the items and font runs of the shared strings
};

// The ceilings of the readings on the thread: those of the ScopedReadCeilings standing there
// last, else the ones above.
ReadCeilings readCeilings();

// While one stands on the thread, its readings refuse a package past the ceilings given (a
// test's smaller ones, so that its files need not be gigabytes).
class ScopedReadCeilings {
public:
    explicit ScopedReadCeilings(const ReadCeilings& ceilings);
    ~ScopedReadCeilings();
    ScopedReadCeilings(const ScopedReadCeilings&) = delete;
    ScopedReadCeilings& operator=(const ScopedReadCeilings&) = delete;

private:
    ReadCeilings m_ceilings;
    const ReadCeilings* m_was;
};

} // namespace wb
