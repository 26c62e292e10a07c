#pragma once

#include <QString>
#include <exception>
#include <vector>

namespace rt {
class StatusLine;
class StatusReporter;
} // namespace rt

namespace velto {

// The application title, a blank, the major version and the minor version with two digits:
// "Велто 3.07".
QString ProgramTitle();

// The most of a user's text (a requirement, a name, a cell) that a message quotes: a longer text
// is cut there and ends with «…», so that the box keeps to a size a screen shows.
inline constexpr int kQuotedTextLength = 200;
// A user's text as a message quotes it; the quotation marks stay the message's own.
QString QuotedText(const QString& text);

// A message box through the context's message service: the classic text, style and title.
// Returns the pressed button's code (1 OK, 2 Cancel, 6 Yes, 7 No).
int MsgBox(const QString& text, int style, const QString& title);

// The program's message box: the caller's buttons plus the exclamation icon, titled with the
// program title. Returns the pressed button's code (1 OK, 2 Cancel, 6 Yes, 7 No).
int ProgramMsgBox(const QString& text, int style = 0);
// A box titled with the application title alone; the style is the caller's.
int AppMsgBox(const QString& text, int style = 0);
// OK button, exclamation icon, application title.
int WarningBox(const QString& text);
// OK button, no icon, application title.
int PlainBox(const QString& text);

// The boxes of work handed to another thread, held there and shown by the thread that
// handed it over, in their order, once the work is done. Only notices can be held: a box with
// other buttons than OK cannot wait for its answer, and its call throws std::logic_error.
class HeldBoxes {
public:
    HeldBoxes() = default;
    HeldBoxes(const HeldBoxes&) = delete;
    HeldBoxes& operator=(const HeldBoxes&) = delete;

    // While it stands, the boxes of the thread it was made on are held (each answered with OK).
    class Holding {
    public:
        explicit Holding(HeldBoxes& boxes);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        HeldBoxes* m_outer;
    };

    // Shows the held boxes through the message service, in their order, and forgets them.
    void show();
    // Forgets the held boxes unshown, where one message of the caller says what they said.
    void discard() { m_boxes.clear(); }

private:
    friend int MsgBox(const QString& text, int style, const QString& title);
    struct Box {
        QString text;
        int style;
        QString title;
    };
    std::vector<Box> m_boxes;
};

// Where an operation that catches its own failures reports them.
enum class FailureBox { Program, Warning, Plain };

// Shows "<operation>: <description>" in the given box.
void ReportFailure(const QString& operation, const QString& description,
                   FailureBox box = FailureBox::Program);
// The description of a caught exception: rt::Error's description, else what().
QString DescriptionOf(const std::exception& e);
void ReportFailure(const QString& operation, const std::exception& e,
                   FailureBox box = FailureBox::Program);

// Says that a file was not written ("Файл … не записан: …", a layer's description) and what
// that cost, in the program's box; a file this run has already said so of is not said again.
// True when it was said now.
bool ReportNotWritten(const QString& description, const QString& consequence);

// Writes the text into the panel (when there is one), then services the event queue once.
void SetStatusText(rt::StatusLine* panel, const QString& text);
// The same for the panel with that key, only when the bar shows it: without that panel the
// event queue is not serviced either.
void SetPanelText(rt::StatusReporter* bar, const QString& key, const QString& text);

// Services the event queue once, then answers the program-wide stop flag.
bool DoEventsStopRequested();

// Opens the user manual, "<program title>.doc" in the program folder, with the desktop's
// opener; says so when the file is missing or nothing can open it.
void OpenUserManual();
QString UserManualPath();

// Opens a web address through the context's shell; false when nothing could open it.
bool OpenAddress(const QString& address);

} // namespace velto
