// What the specification takes in besides the component files of the assembly: leader notes
// of the assembly drawing tagged as items, and virtual components added to an assembly.

#include "cad/clsVelto.h"

#include "cad/CadFormats.h"
#include "core/Messages.h"

#include <exception>

namespace {

// The leader note a selected object names: "note" objects are named by their 1-based number
// among the notes of their sheet (sheet 0: the active sheet). Null for any other object.
std::shared_ptr<cadm::DrawingNote> selectedLeaderNote(const cadm::Document& drawing,
                                                      const cadm::SelectedObject& s)
{
    if (s.kind != QLatin1String("note")) return nullptr;
    const int sheet = s.sheet > 0 ? s.sheet - 1 : drawing.activeSheet;
    if (sheet < 0 || sheet >= int(drawing.sheets.size()) || !drawing.sheets[size_t(sheet)])
        return nullptr;
    bool ok = false;
    const int number = s.name.toInt(&ok);
    const auto& notes = drawing.sheets[size_t(sheet)]->drawingNotes;
    if (!ok || number < 1 || number > int(notes.size())) return nullptr;
    const auto& note = notes[size_t(number - 1)];
    return note && note->isLeaderNote() ? note : nullptr;
}

// What tagging did to a note.
enum class Tagging { Unchanged, Refreshed, Tagged };

// Tags one note. A note tagged before keeps its item name and quantity: only the position in
// "OccuNaim" is made afresh, and its text stays.
Tagging tagNote(cadm::DrawingNote& note)
{
    using namespace velto::cadfmt;
    const QString suffix = LeaderNoteSuffix(note.position);
    if (const auto set = note.attributeSets.Item(QLatin1String(kSetVelto))) {
        cadm::Attribute* naim = set->Item(QLatin1String(kOccuNaim));
        if (!naim) return Tagging::Unchanged;
        const QString refreshed = LeaderNoteNaim(naim->value.toString(), note.position);
        if (naim->value.toString() == refreshed) return Tagging::Unchanged;
        naim->value = refreshed;
        return Tagging::Refreshed;
    }
    const auto set = note.attributeSets.Add(QLatin1String(kSetVelto));
    const QString naim = QLatin1String(kLeaderNoteName) + suffix;
    set->Add(QLatin1String(kOccuNaim), cadm::kStringType, naim);
    const cadm::Attribute* stored = set->Item(QLatin1String(kOccuNaim));
    const QString readBack = stored ? stored->value.toString() : QString();
    set->Add(QLatin1String(kOccuKoli), cadm::kStringType, QStringLiteral("1"));
    if (readBack == naim) {
        // The note shows its position, from " X = ".
        note.text = suffix.mid(1);
        note.formattedText = note.text;
    }
    return Tagging::Tagged;
}

} // namespace

std::int32_t clsVelto::SP_LeaderNoteToItem()
{
    App app;
    Doc drawing;
    try {
        app = AipApp();
        if (app) drawing = app->ActiveDocument();
    } catch (const std::exception&) {
        // No application: no drawing.
    }
    if (!app) return 0; // the wrapper has said that the CAD application is not there
    if (!drawing || !drawing->isDrawing()) {
        velto::ProgramMsgBox(QStringLiteral("Должен быть активным лист сборочного чертежа"), 0);
        return 0;
    }
    std::int32_t count = 0;
    for (const cadm::SelectedObject& s : app->selection) {
        const auto note = selectedLeaderNote(*drawing, s);
        if (!note) continue;
        try {
            const Tagging done = tagNote(*note);
            if (done != Tagging::Unchanged) drawing->markChanged();
            if (done == Tagging::Tagged) ++count;
        } catch (const std::exception&) {
            // A note whose set cannot be written is passed over.
        }
    }
    return count;
}

bool clsVelto::AddVirtualComponent(const QString& ffnAsse, QString& sNaimVC)
{
    App app;
    try {
        app = AipApp();
    } catch (const std::exception&) {
        return false;
    }
    if (!app) return false;
    Doc asse;
    bool opened = false;
    try {
        asse = app->ItemByName(ffnAsse);
        if (!asse) {
            asse = app->Open(ffnAsse, false);
            opened = bool(asse);
        }
    } catch (const std::exception&) {
        // The file is not there or does not open.
    }
    if (!asse || !asse->isAssembly() || !asse->componentDefinition) {
        if (opened) app->Close(asse);
        return false;
    }
    std::shared_ptr<cadm::Occurrence> occurrence;
    try {
        occurrence = asse->componentDefinition->AddVirtual(sNaimVC);
    } catch (const std::exception&) {
        // No occurrence: the document goes back as it came.
    }
    if (!occurrence) {
        if (opened) app->Close(asse);
        return false;
    }
    sNaimVC = occurrence->name;
    asse->markChanged();
    if (opened) {
        try {
            app->Save(*asse);
        } catch (const std::exception&) {
            // The component is added; the document stays open with its change.
        }
    }
    return true;
}
