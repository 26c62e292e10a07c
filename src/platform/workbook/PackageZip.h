#pragma once

// The zip container of a written package: its parts deflated as libzip deflates them, on the
// calling thread or, for a large part, on a thread of its own while the part is still being
// made, and the archive laid out as libzip lays out a new one (internal to the layer).

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace wb::ooxml {

// A part as the archive holds it: raw deflate at level 1 with the largest window and memory,
// the checksum and size of its bytes.
struct DeflatedPart {
    QByteArray name; // UTF-8
    QByteArray data;
    quint32 crc = 0;
    quint64 size = 0;
};

// A part's bytes, deflated in the pieces they come in. The stream is the one a single call
// over all of them gives.
class PartDeflate {
public:
    PartDeflate();
    ~PartDeflate();
    PartDeflate(const PartDeflate&) = delete;
    PartDeflate& operator=(const PartDeflate&) = delete;
    void add(QByteArrayView bytes);
    DeflatedPart finish(QByteArray name);

private:
    void run(QByteArrayView bytes, bool last);
    struct Stream;
    Stream* m_z;
    QByteArray m_out;
    quint32 m_crc = 0;
    quint64 m_size = 0;
};

DeflatedPart deflatePart(QByteArray name, QByteArrayView bytes);

// The parts of a package deflated one after another on a thread of their own, while the
// caller makes the next ones: each part is handed over whole or in pieces as it is made, and
// finish() waits for the last and gives them all in the order they were begun.
class PackageDeflate {
public:
    PackageDeflate();
    ~PackageDeflate();
    PackageDeflate(const PackageDeflate&) = delete;
    PackageDeflate& operator=(const PackageDeflate&) = delete;
    // The next bytes of the part being made; `ends` closes it. Returns the part's number.
    int add(QByteArray piece, bool ends);
    std::vector<DeflatedPart> finish();

private:
    struct Piece {
        QByteArray bytes;
        bool ends;
    };
    void work();
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Piece> m_pieces;
    bool m_done = false;
    int m_begun = 0;
    std::vector<DeflatedPart> m_parts; // the worker's until finish()
    std::thread m_thread;
};

// The archive of the parts in their order, each stamped with `when` (local time), with the
// headers, flags and attributes libzip writes for a new entry; empty when a part is too large
// for an archive without its 64-bit extension.
QByteArray zipArchive(const std::vector<DeflatedPart>& parts, std::time_t when);

} // namespace wb::ooxml
