// The drawing of a component found beside its file, the sheet formats of a drawing through the
// drawing cache of one reading, and the format of one sheet.

#include "cad/clsVelto.h"

#include "CadWorld.h"
#include "DrawingLookupAccess.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/PathHelpers.h"
#include "platform/widgets/StatusPanel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Size = std::pair<double, double>; // cm
// Width first, then height. A3 lies on its side here and A4 stands upright, so the expected
// formats do not rest on one orientation.
const Size kA3{42.0, 29.7};
const Size kA4{21.0, 29.7};
// Three A4 sheets side by side: 3 x 21.0 = 63.0 along the long edge, with the 29.7 of A4 as the
// other.
const Size kA4x3{29.7, 63.0};
const Size kA1{59.4, 84.1};
// Fits no format: a drawing's sheet list shows it as X, while CurrentSheetSize gives an empty text
// for it.
const Size kOdd{10.0, 10.0};

std::shared_ptr<cadm::Document> drawingOf(const std::vector<Size>& sheets)
{
    auto d = CadWorld::drawing(int(sheets.size()));
    for (size_t i = 0; i < sheets.size(); ++i) {
        // With the custom size code on each sheet, the format has to be worked out from width and
        // height and cannot be read from the code.
        d->sheets[i]->size = cadm::kCustomDrawingSheetSize;
        d->sheets[i]->width = sheets[i].first;
        d->sheets[i]->height = sheets[i].second;
    }
    return d;
}

// Saving to a path already used replaces the drawing there; the cache tests rely on this to change
// a file between two lookups.
void saveDrawing(const QString& path, const std::vector<Size>& sheets)
{
    QDir().mkpath(QFileInfo(path).path());
    cadm::writeDocument(*drawingOf(sheets), path);
}

// Makes a file that the search by name finds but that does not open as a document, which keeps
// finding and opening apart in the tests.
void touch(const QString& path)
{
    testing_support::writeFile(path, QByteArray());
}

// A component's drawing looked up as the reading of one component looks it up.
struct Lookup {
    // One Lookup stands for one reading: its cache lives across calls of read, so a second
    // component can be answered from what the first one left. A new Lookup starts with an empty
    // cache.
    CadWorld& world;
    clsVelto velto;
    clsVelto::DrawingCache cache;
    explicit Lookup(CadWorld& w) : world(w), velto(w.velto()) {}

    // The record is new on each call, so what it returns came from the search, the opened drawing
    // or the cache and not from an earlier component.
    clsOccu read(const QString& componentFile, wid::StatusPanel* panel = nullptr)
    {
        clsOccu occu;
        // The name and the full path are local copies because SP_ReadDrawingSize can change the
        // name it is given, as it does for a virtual component.
        QString fileName = velto::FileNameOfPath(componentFile);
        QString ffn = componentFile;
        long appVer = 14;
        velto.SP_ReadDrawingSize(world.path(QStringLiteral("asm")), occu, cache, fileName, ffn,
                                 panel, appVer);
        return occu;
    }
};

} // namespace

// A single plain format is returned as it is and leaves the note empty. Several formats, or a
// multiple such as A4x3 even alone, return the mark "*)" and move the list to the note. For A3,
// A4, A4 the second A4 is dropped as a repeat, which gives "*)" and "A3,A4*)".
TEST(DrawingSheetsSize, FormatsInSheetOrderEachOnceAndANoteWhenTheyDiffer)
{
    CadWorld w;
    clsVelto v = w.velto();
    struct Case {
        std::vector<Size> sheets;
        QString size, prim;
    } cases[] = {
        {{kA3, kA4, kA4}, "*)", "A3,A4*)"},
        {{kA4, kA4}, "A4", ""},
        {{kA1}, "A1", ""},
        {{kA4x3}, "*)", "A4x3*)"},
        // A format is a repeat only when it equals one listed, not when a listed one holds it.
        {{kA4x3, kA4}, "*)", "A4x3,A4*)"},
        {{kA4, kA4x3, kA4}, "*)", "A4,A4x3*)"},
        {{kOdd}, "X", ""},
        {{kA3, kOdd, kOdd}, "*)", "A3,X*)"},
    };
    for (const Case& c : cases) {
        const QString path = w.path(QStringLiteral("АБВГ.301100.000 СБ Привод.idw"));
        // The same path is written anew for each case, so a result kept from the case before would
        // show up as a wrong format.
        saveDrawing(path, c.sheets);
        // Filled beforehand to prove that both outputs are overwritten, also where the expected
        // note is empty.
        QString oboz = QStringLiteral("stale"), prim = QStringLiteral("stale");
        EXPECT_EQ(DrawingLookupTestAccess::SP_DrawingSheetsSize(v, path, oboz, prim), c.size)
            << c.prim.toStdString();
        EXPECT_EQ(prim, c.prim);
        EXPECT_EQ(oboz, QStringLiteral("АБВГ.301100.000 СБ"));
    }
    EXPECT_TRUE(w.messages.messages().empty());
}

// The text is cut right after СБ, so "СБ(2)" loses its copy number and "СБ Привод" its name.
// Without СБ just the last extension goes: "сб.v2.idw" keeps ".v2".
TEST(DrawingSheetsSize, TheDesignationIsTheFileNameUpToСБOrItsExtension)
{
    CadWorld w;
    clsVelto v = w.velto();
    const std::pair<const char*, const char*> cases[] = {
        {"АБВГ.301100.000 СБ Привод.idw", "АБВГ.301100.000 СБ"},
        {"АБВГ.301100.000-01 СБ(2).idw", "АБВГ.301100.000-01 СБ"},
        {"АБВГ.715000.001 Вал.idw", "АБВГ.715000.001 Вал"},
        {"АБВГ.301100.000 сб.v2.idw", "АБВГ.301100.000 сб.v2"}, // "СБ" in its own case only
    };
    for (const auto& [file, oboz] : cases) {
        const QString path = w.path(QString::fromUtf8(file));
        saveDrawing(path, {kA4});
        QString o, p;
        DrawingLookupTestAccess::SP_DrawingSheetsSize(v, path, o, p);
        EXPECT_EQ(o, QString::fromUtf8(oboz));
    }
}

TEST(DrawingSheetsSize, AFileThatDoesNotOpenGivesEmptyTextsAndADocumentThatIsNoDrawingSaysSo)
{
    CadWorld w;
    clsVelto v = w.velto();
    QString oboz, prim;
    // Three ways of not opening: no path, a path with no file, and an empty file, which is created
    // when its turn comes. None of them may raise a message.
    for (const QString& path :
         {QString(), w.path(QStringLiteral("нет.idw")), w.path(QStringLiteral("пусто.idw"))}) {
        if (path.endsWith(QStringLiteral("пусто.idw"))) touch(path);
        EXPECT_EQ(DrawingLookupTestAccess::SP_DrawingSheetsSize(v, path, oboz, prim), QString());
        EXPECT_EQ(oboz, QString());
        EXPECT_EQ(prim, QString());
    }
    EXPECT_TRUE(w.messages.messages().empty());

    // A model given in place of a drawing opens, but has no sheets to ask.
    const QString part = w.save(*CadWorld::part(1.0), QStringLiteral("АБВ.001 Вал.ipt"));
    // Unlike the files above, the part does open, so the failure comes later, when its sheets are
    // asked for, and is reported under the method's name.
    EXPECT_EQ(DrawingLookupTestAccess::SP_DrawingSheetsSize(v, part, oboz, prim), QString());
    // The next line reads the last message, so there has to be one.
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.startsWith(QStringLiteral("SP_DrawingSheetsSize: ")))
        << w.messages.last().text.toStdString();
    EXPECT_EQ(prim, QString());
}

TEST(DrawingSheetsSize, AStopEndsTheSheetsWithTheFormatsSoFarAndNoNote)
{
    CadWorld w;
    clsVelto v = w.velto();
    const QString path = w.path(QStringLiteral("АБВ.001 СБ.idw"));
    saveDrawing(path, {kA3, kA4, kA4x3});
    // The flag is up before the call, and still the first sheet counts: the stop takes effect
    // after a sheet has been read. Of A3, A4 and A4x3 only A3 is returned, without the mark and
    // the note that three formats would give.
    velto::ctx().StopFlag = true;
    QString oboz, prim;
    EXPECT_EQ(DrawingLookupTestAccess::SP_DrawingSheetsSize(v, path, oboz, prim),
              QStringLiteral("A3"));
    EXPECT_EQ(prim, QString());
}

// The designation is the file name up to its first blank, and a drawing's name must go on with a
// blank or a copy number of one or two digits after it. The component's own folder is searched
// before the one above, and of several matches in a folder the first by name is taken. For
// "АБВ.001-01 Вал.ipt" nothing fits АБВ.001-01, so the part from the dash on is dropped and
// "АБВ.001 Вал.idw" is found.
TEST(ReadDrawingSize, FindsTheDrawingByTheComponentsFileNameBesideItOrInTheFolderAbove)
{
    CadWorld w;
    // The component lies in "p/c/"; "c/" is its folder, "p/" the one above.
    struct Case {
        QString component;
        std::vector<QString> drawings; // relative to "p/"
        QString found;                 // relative to "p/", empty for none
    } cases[] = {
        {"АБВ.001 Вал.ipt", {"c/АБВ.001 Вал чертеж.idw"}, "c/АБВ.001 Вал чертеж.idw"},
        {"АБВ.001 Вал.ipt", {"АБВ.001 Вал.idw"}, "АБВ.001 Вал.idw"},
        {"АБВ.001 Вал.ipt", {"АБВ.001 Вал.idw", "c/АБВ.001 Вал.idw"}, "c/АБВ.001 Вал.idw"},
        {"АБВ.001 Вал.ipt", {"c/АБВ.001 Б.idw", "c/АБВ.001 А.idw"}, "c/АБВ.001 А.idw"},
        {"АБВ.001 Вал.ipt", {"c/АБВ.001.idw", "c/АБВ.0012 Вал.idw"}, QString()},
        {"абв.001 Вал.ipt", {"c/АБВ.001 ВАЛ.IDW"}, "c/АБВ.001 ВАЛ.IDW"},
        // An execution without a drawing of its own takes that of the base designation.
        {"АБВ.001—01 Вал.ipt", {"c/АБВ.001 Вал.idw"}, "c/АБВ.001 Вал.idw"},
        {"АБВ.001-01 Вал.ipt", {"АБВ.001 Вал.idw"}, "АБВ.001 Вал.idw"},
        {"АБВ.001—01.ipt", {"c/АБВ.001 Вал.idw"}, "c/АБВ.001 Вал.idw"},
        {"АБВ.001-01.ipt", {"c/АБВ.001.idw"}, "c/АБВ.001.idw"},
        {"АБВ.001-01.02.ipt", {"АБВ.001.idw"}, "АБВ.001.idw"},
        {"АБВ.001-01.ipt", {"c/АБВ.001-01.idw", "c/АБВ.001.idw"}, "c/АБВ.001-01.idw"},
        // Without a blank: close to the designation beside it, spaced in the folder above.
        {"АБВ.002.ipt", {"c/АБВ.002.idw"}, "c/АБВ.002.idw"},
        {"АБВ.002.ipt", {"c/АБВ.002(2).idw"}, "c/АБВ.002(2).idw"},
        {"АБВ.002.ipt", {"c/АБВ.002 Вал.idw"}, "c/АБВ.002 Вал.idw"},
        {"АБВ.002.ipt", {"АБВ.002 Вал.idw"}, "АБВ.002 Вал.idw"},
        {"АБВ.002.ipt", {"АБВ.002.idw"}, QString()},
        // The close pattern never takes the drawing of an execution or of a longer designation.
        {"АБВГ.301100.001.ipt", {"c/АБВГ.301100.001-01.idw"}, QString()},
        {"АБВГ.301100.001.ipt", {"c/АБВГ.301100.00123.idw"}, QString()},
        {"АБВГ.301100.001.ipt", {"c/АБВГ.301100.001-01 Вал.idw"}, QString()},
        // A copy number right after the designation.
        {"АБВ.003 Ось.ipt", {"c/АБВ.003(1) Ось.idw"}, "c/АБВ.003(1) Ось.idw"},
        {"АБВ.003 Ось.ipt", {"АБВ.003(12) Ось.idw"}, "АБВ.003(12) Ось.idw"},
        {"АБВ.003 Ось.ipt", {"c/АБВ.003(123) Ось.idw"}, QString()},
        // Designations match literally and never lead out of the folder.
        {"А*Б Вал.ipt", {"c/АXБ Вал.idw"}, QString()},
        {"А*Б Вал.ipt", {"c/А*Б Вал.idw"}, "c/А*Б Вал.idw"},
        {"А?Б.ipt", {"c/АXБ.idw"}, QString()},
        {"А[Б] Вал.ipt", {"c/АБ Вал.idw"}, QString()},
        {"..АБВ Вал.ipt", {"c/..АБВ Вал.idw"}, QString()},
        // No designation, no drawing.
        {" Вал.ipt", {"c/ Вал.idw"}, QString()},
        {"Вал", {"c/(1)Вал.idw", "c/(1).idw"}, QString()},
        // Only drawings and only files.
        {"АБВ.004 Вал.ipt", {"c/АБВ.004 Вал.dwg", "c/АБВ.004 Вал.idw/"}, QString()},
    };
    for (const Case& c : cases) {
        // A folder of its own for each case, since a drawing left by another case could match and
        // hide a wrong result.
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("p"));
        // The component's folder is made even when the case puts its drawings one level up, so
        // that both folders exist.
        QDir().mkpath(p + QStringLiteral("/c"));
        for (const QString& d : c.drawings) {
            // A trailing slash asks for a folder with a drawing's name, which the search must pass
            // over.
            if (d.endsWith(QLatin1Char('/')))
                QDir().mkpath(p + QLatin1Char('/') + d);
            else
                touch(p + QLatin1Char('/') + d);
        }
        Lookup lookup(w);
        const clsOccu occu = lookup.read(p + QStringLiteral("/c/") + c.component);
        // The path is compared in full, so the case of the letters on disk counts too: "абв.001
        // Вал.ipt" has to give "c/АБВ.001 ВАЛ.IDW".
        EXPECT_EQ(occu.DrawPath(), c.found.isEmpty() ? QString() : p + QLatin1Char('/') + c.found)
            << c.component.toStdString() << " / " << c.drawings.front().toStdString();
    }
    // An empty file is no drawing that opens: found, with empty formats and no message.
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(ReadDrawingSize, AComponentPathWithBackslashesSearchesTheSameFolders)
{
    CadWorld w;
    touch(w.path(QStringLiteral("p/АБВ.060 Вал.idw")));
    QString ffn = w.path(QStringLiteral("p/c/АБВ.060 Вал.ipt"));
    // The drawing lies one level above the component, so two folder steps have to be taken from a
    // path with backslashes. The result is expected with forward slashes. The test makes no p/c,
    // and the search has to go on to p/ without it.
    ffn.replace(QLatin1Char('/'), QLatin1Char('\\'));
    Lookup lookup(w);
    EXPECT_EQ(lookup.read(ffn).DrawPath(), w.path(QStringLiteral("p/АБВ.060 Вал.idw")));
}

// The file name "<Virtual Component>" marks such a component. It has no path to search from, so
// the assembly folder, the first argument, is searched for the text of LineNew.
TEST(ReadDrawingSize, AVirtualComponentTakesTheDrawingNamedAfterItsLineBesideTheAssembly)
{
    CadWorld w;
    clsVelto v = w.velto();
    saveDrawing(w.path(QStringLiteral("asm/АБВ.006 Смазка.idw")), {kA4});
    clsVelto::DrawingCache cache;
    clsOccu occu;
    occu.LineNew = QStringLiteral("АБВ.006 Смазка");
    QString fileName = QStringLiteral("<Virtual Component>");
    QString ffn;
    long appVer = 14;
    v.SP_ReadDrawingSize(w.path(QStringLiteral("asm")), occu, cache, fileName, ffn, nullptr,
                         appVer);
    EXPECT_EQ(occu.DrawPath(), w.path(QStringLiteral("asm/АБВ.006 Смазка.idw")));
    EXPECT_EQ(occu.DrawSize(), QStringLiteral("A4"));
    EXPECT_EQ(occu.DrawOboz(), QStringLiteral("АБВ.006 Смазка"));
    // The file name is passed by reference and comes back replaced by the line, so callers see a
    // changed name after this call.
    EXPECT_EQ(fileName, occu.LineNew);

    // Any other component without a file has no drawing.
    clsOccu other;
    // The line and the assembly folder are the same as before and would lead to the drawing; an
    // ordinary file name with an empty path must not use them.
    other.LineNew = occu.LineNew;
    QString plain = QStringLiteral("АБВ.006 Смазка.ipt");
    v.SP_ReadDrawingSize(w.path(QStringLiteral("asm")), other, cache, plain, ffn, nullptr, appVer);
    EXPECT_EQ(other.DrawPath(), QString());
    EXPECT_EQ(plain, QStringLiteral("АБВ.006 Смазка.ipt"));
}

TEST(ReadDrawingSize, ADrawingSharedByTwoComponentsOpensOncePerReading)
{
    CadWorld w;
    const QString drawing = w.path(QStringLiteral("p/АБВ.010 Вал.idw"));
    saveDrawing(drawing, {kA3, kA4, kA4});
    saveDrawing(w.path(QStringLiteral("p/АБВ.011 Ось.idw")), {kA4});
    Lookup lookup(w);
    // The empty entry is to be filled, not kept in front of a new one, which is why the size is
    // still 1 after the first drawing.
    lookup.cache.resize(1); // the reading starts with one empty entry

    wid::StatusPanel state;
    const clsOccu first = lookup.read(w.path(QStringLiteral("p/АБВ.010 Вал.ipt")), &state);
    EXPECT_EQ(first.DrawPath(), drawing);
    EXPECT_EQ(first.DrawSize(), QStringLiteral("*)"));
    EXPECT_EQ(first.DrawOboz(), QStringLiteral("АБВ.010 Вал"));
    EXPECT_EQ(first.DrawPrim(), QStringLiteral("A3,A4*)"));
    // The panel text is set when a drawing is opened, so it serves below as the sign of whether
    // that happened.
    EXPECT_EQ(state.text(), QStringLiteral("Определение формата документа АБВ.010 Вал.idw..."));
    ASSERT_EQ(lookup.cache.size(), 1u);
    EXPECT_EQ(lookup.cache[0].path, drawing);

    // Had the drawing been opened again, the second component would see its new sheets.
    saveDrawing(drawing, {kA1});
    // Cleared so that an empty text after the second lookup shows that the drawing was not opened
    // again.
    state.clear();
    // Execution 01 has no drawing of its own and falls back to the base one. Its path equals that
    // of the cache entry, so the formats come from there: "A3,A4*)" and not the A1 now on disk.
    const clsOccu second = lookup.read(w.path(QStringLiteral("p/АБВ.010-01 Вал.ipt")), &state);
    EXPECT_EQ(second.DrawPath(), drawing);
    EXPECT_EQ(second.DrawSize(), QStringLiteral("*)"));
    EXPECT_EQ(second.DrawOboz(), QStringLiteral("АБВ.010 Вал"));
    EXPECT_EQ(second.DrawPrim(), QStringLiteral("A3,A4*)"));
    EXPECT_EQ(state.text(), QString());
    EXPECT_EQ(lookup.cache.size(), 1u);

    const clsOccu third = lookup.read(w.path(QStringLiteral("p/АБВ.011 Ось.ipt")));
    EXPECT_EQ(third.DrawSize(), QStringLiteral("A4"));
    EXPECT_EQ(third.DrawPrim(), QString());
    // A drawing not yet in the cache is added behind the first, and it has to be there before
    // index 1 is read.
    ASSERT_EQ(lookup.cache.size(), 2u);
    EXPECT_EQ(lookup.cache[1].size, QStringLiteral("A4"));

    // A new reading opens it anew.
    Lookup next(w);
    EXPECT_EQ(next.read(w.path(QStringLiteral("p/АБВ.010 Вал.ipt"))).DrawSize(),
              QStringLiteral("A1"));
}

// A failed opening is cached like a successful one. The path is still set, because the file was
// found; the formats stay empty for the rest of the reading.
TEST(ReadDrawingSize, ADrawingThatDoesNotOpenIsKeptWithEmptyFormatsAndNotTriedAgain)
{
    CadWorld w;
    const QString drawing = w.path(QStringLiteral("p/АБВ.020 Вал.idw"));
    touch(drawing);
    Lookup lookup(w);
    const clsOccu first = lookup.read(w.path(QStringLiteral("p/АБВ.020 Вал.ipt")));
    EXPECT_EQ(first.DrawPath(), drawing);
    EXPECT_EQ(first.DrawSize(), QString());
    ASSERT_EQ(lookup.cache.size(), 1u);

    // The file would open now, so the empty size below can only come from the cache entry.
    saveDrawing(drawing, {kA4});
    const clsOccu second = lookup.read(w.path(QStringLiteral("p/АБВ.020 Вал.ipt")));
    EXPECT_EQ(second.DrawPath(), drawing);
    EXPECT_EQ(second.DrawSize(), QString());
    EXPECT_EQ(lookup.cache.size(), 1u);
}

// A stop must not replace known formats with partial ones. The path is set because the search
// comes before the opening, and nothing goes into the cache, so an unfinished result cannot be
// handed to a later component.
TEST(ReadDrawingSize, AStopLeavesTheDrawingPathSetAndTheFormatsAsTheyWere)
{
    CadWorld w;
    const QString drawing = w.path(QStringLiteral("p/АБВ.030 Вал.idw"));
    saveDrawing(drawing, {kA4});
    clsVelto v = w.velto();
    clsVelto::DrawingCache cache;
    clsOccu occu;
    // Values from before, different from what the drawing would give (A4 and the name АБВ.030
    // Вал), so that an overwrite would be seen.
    occu.DrawSize(QStringLiteral("A3"));
    occu.DrawOboz(QStringLiteral("АБВ.030"));
    occu.DrawPrim(QStringLiteral("прежнее"));
    QString fileName = QStringLiteral("АБВ.030 Вал.ipt");
    QString ffn = w.path(QStringLiteral("p/") + fileName);
    long appVer = 14;
    velto::ctx().StopFlag = true;
    v.SP_ReadDrawingSize(w.path(QStringLiteral("asm")), occu, cache, fileName, ffn, nullptr,
                         appVer);
    EXPECT_EQ(occu.DrawPath(), drawing);
    EXPECT_EQ(occu.DrawSize(), QStringLiteral("A3"));
    EXPECT_EQ(occu.DrawOboz(), QStringLiteral("АБВ.030"));
    EXPECT_EQ(occu.DrawPrim(), QStringLiteral("прежнее"));
    EXPECT_TRUE(cache.empty());
}

TEST(CurrentSheetSize, TheFormatOfTheGivenSheetOrOfTheActiveSheetOfTheActiveDrawing)
{
    CadWorld w;
    auto drawing = drawingOf({kA3, kA4});
    // Counted from 0, so this is the second sheet, A4; the first is A3, which makes a mix-up of
    // the two visible.
    drawing->activeSheet = 1;
    const QString path = w.save(*drawing, QStringLiteral("АБВ.040 СБ.idw"));
    clsVelto v = w.velto();

    // No running application: no format, and no sheet handed back.
    std::shared_ptr<cadm::Sheet> none;
    EXPECT_EQ(v.CurrentSheetSize(none), QString());
    EXPECT_FALSE(none);

    const struct {
        Size size;
        const char* format;
    } given[] = {{kA3, "A3"}, {{29.7, 42.0}, "A3"}, {kA4x3, "A4x3"}, {kOdd, ""}, {{0, 29.7}, ""}};
    // A given sheet is measured by itself, with no application running. 29.7 x 42.0 is A3 as well
    // as 42.0 x 29.7, and a zero width gives no format.
    for (const auto& g : given) {
        auto sheet = std::make_shared<cadm::Sheet>();
        sheet->width = g.size.first;
        sheet->height = g.size.second;
        // The argument is passed by reference and can be replaced, so a copy is handed in and
        // compared with the sheet afterwards.
        auto handed = sheet;
        EXPECT_EQ(v.CurrentSheetSize(handed), QString::fromUtf8(g.format));
        EXPECT_EQ(handed, sheet);
    }

    // Started after v was made and used, so v has to find the application at the time of the call.
    w.start({path});
    std::shared_ptr<cadm::Sheet> active;
    EXPECT_EQ(v.CurrentSheetSize(active), QStringLiteral("A4"));
    ASSERT_TRUE(active);
    // The width of A4 shows that the sheet handed back is the active one, not the first.
    EXPECT_DOUBLE_EQ(active->width, 21.0);
    EXPECT_TRUE(w.messages.messages().empty());
}

// The application runs and has an active document, so this differs from the case without an
// application; the sheet pointer must stay null all the same.
TEST(CurrentSheetSize, AnActiveDocumentThatIsNoDrawingHasNoFormat)
{
    CadWorld w;
    const QString part = w.save(*CadWorld::part(1.0), QStringLiteral("АБВ.050 Вал.ipt"));
    w.start({part});
    clsVelto v = w.velto();
    std::shared_ptr<cadm::Sheet> sheet;
    EXPECT_EQ(v.CurrentSheetSize(sheet), QString());
    EXPECT_FALSE(sheet);
}
