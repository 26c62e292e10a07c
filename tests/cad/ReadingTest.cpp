// Reading an assembly into the component records: the walk over the structure, the record of
// each occurrence, substitutes and blanks, and the reading of the executions as the window
// calls it.

#include "ReadingFixture.h"

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Settings.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/EventPacing.h"
#include "platform/widgets/StatusPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every record is an entry of its own kind and knows its index; the links point at records
// of the right kind.
void expectWellFormed()
{
    // Record 0 is not an occurrence: other tests read the drawing's path and size from it. The
    // checks therefore start at 1, and the vector index itself must equal OccuID, so a record that
    // moved without being renumbered shows up here.
    const auto& occu = records();
    for (size_t k = 1; k < occu.size(); ++k) {
        const clsOccu& r = *occu[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(r.OccuID, std::int32_t(k));
        // A record without a file name is allowed in two cases, a virtual component and a leader
        // note. One that is neither is taken for a reserved place that the walk did not fill.
        EXPECT_FALSE(r.FullFileName.isEmpty() && !r.ThisVirtComp && !r.ThisLeaderNote)
            << "an empty record is left";
        // An ID of 0 means no link. The range is asserted before the index is used, because a link
        // left pointing past the end would otherwise read outside the vector. A failed ASSERT
        // leaves this helper, not the test that called it.
        if (r.ZagotID > 0) {
            ASSERT_LT(size_t(r.ZagotID), occu.size());
            EXPECT_TRUE(occu[size_t(r.ZagotID)]->ThisZagot);
        }
        // The same rule holds for substitutes: the number is an index into the same vector, so it
        // has to follow when records shift, and the record it lands on must carry the substitute
        // mark.
        if (r.SubstituteID > 0) {
            ASSERT_LT(size_t(r.SubstituteID), occu.size());
            EXPECT_TRUE(occu[size_t(r.SubstituteID)]->ThisSubstitute);
        }
    }
}

// The shown line of the records from 1 on, in array order. Entry k of the list belongs to record k
// + 1, which matters when a failure prints the list.
QStringList lines()
{
    QStringList out;
    for (size_t k = 1; k < records().size(); ++k)
        out << records()[k]->LineNew;
    return out;
}

// The running positions in array order. They need not ascend: blanks and parts of a dissolved
// phantom are stored behind the level's records but are numbered where the walk meets them, so a
// list such as 1, 4, 2, 3 can be right.
QList<int> positions()
{
    QList<int> out;
    for (size_t k = 1; k < records().size(); ++k)
        out << records()[k]->OccuNumber;
    return out;
}

} // namespace

// Two occurrences of A with one of B between them show that a repeated file is not merged into one
// record: three occurrences give three records, and the third is filled from the first one, not
// from its neighbour.
TEST(AssemblyWalk, RepeatedPartIsARecordOfItsOwnCopiedFromTheFirst)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("АБВГ.000001"), QStringLiteral("Ось")),
                             QStringLiteral("A.ipt"));
    const QString b = p.save(*partNamed(QStringLiteral("АБВГ.000002")), QStringLiteral("B.ipt"));
    const QString asse = p.save(
        *assemblyOf({occurrence(QStringLiteral("Ось:1"), a), occurrence(QStringLiteral("Б:1"), b),
                     occurrence(QStringLiteral("Ось:2"), a)}),
        QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    // Record 0 and three occurrences make four. The size is asserted because the code below
    // indexes up to record 3.
    ASSERT_EQ(records().size(), 4u);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Ось:1"), QStringLiteral("Б:1"),
                                    QStringLiteral("Ось:2")}));
    EXPECT_EQ(positions(), (QList<int>{1, 2, 3}));
    // Records 1 and 3 both stand for A.ipt. Record 3 is the further one, whose texts have to come
    // from record 1.
    const clsOccu& first = *records()[1];
    const clsOccu& again = *records()[3];
    EXPECT_EQ(first.Density(), QStringLiteral("7,85"));
    EXPECT_FALSE(first.Mass().isEmpty());
    // The first pair spells out its type so that the braced pairs after it can convert to it.
    // Pieces is expected to be "1" and not 2: the two occurrences of A are counted by two records
    // of one piece.
    for (const auto& [got, want] : {std::pair{again.ObozNew(), first.ObozNew()},
                                    {again.DescNew(), first.DescNew()},
                                    {again.Mass(), first.Mass()},
                                    {again.Density(), first.Density()},
                                    {again.Pieces, QStringLiteral("1")},
                                    {again.FullFileName, a}})
        EXPECT_EQ(got, want);
    EXPECT_EQ(first.ObozNew(), QStringLiteral("АБВГ.000001"));
    EXPECT_EQ(first.ProjName(), QStringLiteral("Изделие"));
    // The further record holds the first one's texts; a change to it leaves the first as read.
    EXPECT_TRUE(again.SharesFileTexts(first));
    // The write goes through the further record while both still share their file texts. It has to
    // give record 3 texts of its own; writing into the shared block would change the designation
    // of record 1 as well.
    records()[3]->ObozNew(QStringLiteral("АБВГ.000009"));
    EXPECT_EQ(first.ObozNew(), QStringLiteral("АБВГ.000001"));
    EXPECT_EQ(again.ObozNew(), QStringLiteral("АБВГ.000009"));
    EXPECT_EQ(QDir::cleanPath(first.DirProjects()), QDir::cleanPath(p.projects()));
    // The reading wrote the set "Velto" with the running position; the table got the part
    // number of the assembly and the panels are empty.
    const auto doc = v.AipApp()->ActiveDocument();
    // The occurrences are counted from 0 and the records from 1, so occurrence 2 is the one behind
    // record 3, and the position stored in its set is 3.
    const auto set = doc->componentDefinition->occurrences[2]->attributeSets.Item(
        QLatin1String(velto::cadfmt::kSetVelto));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Item(QLatin1String(velto::cadfmt::kOccuPosition))->value.toInt(), 3);
    EXPECT_EQ(r.bar.panel(QStringLiteral("rec"))->text(), QString());
    EXPECT_EQ(r.bar.panel(QStringLiteral("state"))->text(), QString());
    expectWellFormed();
    EXPECT_TRUE(w.messages.messages().empty());
}

// A further record takes the data of its own file's first record, whichever text names the
// file: an occurrence whose document is not loaded names it by a text of its own.
TEST(AssemblyWalk, AFurtherRecordCopiesItsOwnFileWhateverTextNamesIt)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("АБВГ.000001"), QStringLiteral("Ось")),
                             QStringLiteral("A.ipt"));
    const QString b = p.save(*partNamed(QStringLiteral("АБВГ.000002"), QStringLiteral("Втулка")),
                             QStringLiteral("B.ipt"));
    const QString asse = p.save(
        *assemblyOf({occurrence(QStringLiteral("Ось:1"), a), occurrence(QStringLiteral("Б:1"), b),
                     occurrence(QStringLiteral("Ось:2"), a), occurrence(QStringLiteral("Б:2"), b),
                     occurrence(QStringLiteral("Ось:3"), a)}),
        QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    // The reference reaches into the open document, so the changes made below are what the
    // following readings see. The document is not saved or opened again in between.
    const auto& level = v.AipApp()->ActiveDocument()->componentDefinition->occurrences;
    ASSERT_EQ(level.size(), 5u);
    // The text is taken before the third occurrence loses its document. From then on that
    // occurrence can name its file by referencedFile alone.
    const QString path = level[0]->document->fullDocumentName;
    level[2]->document.reset();
    // Building a QString from a pointer and a length copies the characters, so the two paths are
    // equal but lie in different buffers. The check on constData holds this premise: with a shared
    // buffer, a lookup that compares text identity would pass without being tested.
    level[2]->referencedFile = QString(path.constData(), path.size()); // equal, not shared
    ASSERT_NE(level[2]->referencedFile.constData(), path.constData());
    // The second round reads over the records of the first one. The copying must find the right
    // first record also when texts of the previous reading are there to be taken over.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        Reading r;
        r.execution(0, asse);
        ASSERT_TRUE(r.run(v));
        ASSERT_EQ(records().size(), 6u);
        const QStringList oboz = {QStringLiteral("АБВГ.000001"), QStringLiteral("АБВГ.000002")};
        const QStringList desc = {QStringLiteral("Ось"), QStringLiteral("Втулка")};
        for (size_t k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            const clsOccu& rec = *records()[k];
            // The occurrences alternate between the two files, so odd records belong to file 0 and
            // even ones to file 1. For k = 4 the file is 1, and its first record is 1 + 1 = 2.
            const int file = k % 2 == 1 ? 0 : 1;
            EXPECT_EQ(rec.ObozNew(), oboz[file]);
            EXPECT_EQ(rec.DescNew(), desc[file]);
            EXPECT_EQ(rec.FileName, records()[size_t(1 + file)]->FileName);
            EXPECT_EQ(rec.Density(), QStringLiteral("7,85"));
        }
        expectWellFormed();
    }
    EXPECT_TRUE(w.messages.messages().empty());
}

// Array order and position order differ here. The level's own records come first, А and then Б,
// and the phantom's parts are appended behind them. Positions follow the structure: А 1, В1 2, В2
// 3, Б 4. The phantom takes neither a record nor a position.
TEST(AssemblyWalk, PhantomIsDissolvedAndNoReservedRecordStaysEmpty)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString b = p.save(*partNamed(QStringLiteral("Б")), QStringLiteral("B.ipt"));
    const QString c1 = p.save(*partNamed(QStringLiteral("В1")), QStringLiteral("C1.ipt"));
    const QString c2 = p.save(*partNamed(QStringLiteral("В2")), QStringLiteral("C2.ipt"));
    const QString phantom = p.save(*assemblyOf({occurrence(QStringLiteral("В1:1"), c1),
                                                occurrence(QStringLiteral("В2:1"), c2)}),
                                   QStringLiteral("Крепёж.iam"));
    auto ph = occurrence(QStringLiteral("Крепёж:1"), phantom);
    // The phantom structure is set on the occurrence, not in the saved Крепёж.iam, so it is this
    // placement of the assembly that gets dissolved.
    ph->bomStructure = cadm::kPhantomBOMStructure;
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a), ph,
                                             occurrence(QStringLiteral("Б:1"), b)}),
                                QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    // The phantom stood between А and Б, yet no gap is left where its record was reserved: Б is
    // record 2, and В1 and В2 follow as 3 and 4.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("А:1"), QStringLiteral("Б:1"),
                                    QStringLiteral("В1:1"), QStringLiteral("В2:1")}));
    EXPECT_EQ(positions(), (QList<int>{1, 4, 2, 3}));
    expectWellFormed();
}

// A reading again gives the same records in the same order, and a record held from the reading
// before stays as it was read: a few hundred occurrences of parts in three folders of two
// projects, behind a dissolved phantom.
TEST(AssemblyWalk, AReadingAgainGivesTheSameRecordsAndTheHeldOnesStayAsTheyWere)
{
    CadWorld w;
    Project p(w);
    // A second project folder with a project file of its own beside "Изделие". Parts saved below
    // it must get "Другое" as their project name, which shows that the name is found for each file
    // and not taken over from the assembly.
    testing_support::writeFile(w.path(QStringLiteral("projects/Другое/Другое.ipj")), "{}");
    // Writes a document below the second project and returns its path. The folder is created
    // first, so a relative path with subfolders would work too.
    const auto elsewhere = [&](cadm::Document& d, const QString& rel) {
        const QString path = w.path(QStringLiteral("projects/Другое/") + rel);
        QDir().mkpath(QFileInfo(path).path());
        cadm::writeDocument(d, path);
        return path;
    };
    // The files alternate between folders and projects, and the name 1.ipt occurs in three
    // different folders. Neither the bare file name nor the folder of the record before is enough
    // to tell which file a record belongs to.
    const QStringList files = {
        p.save(*partNamed(QStringLiteral("А1"), QStringLiteral("Ось")), QStringLiteral("А/1.ipt")),
        elsewhere(*partNamed(QStringLiteral("Д1")), QStringLiteral("1.ipt")),
        p.save(*partNamed(QStringLiteral("А2")), QStringLiteral("А/2.ipt")),
        p.save(*partNamed(QStringLiteral("Б1")), QStringLiteral("Б/1.ipt")),
        elsewhere(*partNamed(QStringLiteral("Д2")), QStringLiteral("2.ipt")),
        p.save(*partNamed(QStringLiteral("К1")), QStringLiteral("1.ipt")),
        p.save(*partNamed(QStringLiteral("Б2")), QStringLiteral("Б/2.ipt")),
    };
    // The phantom holds 20 occurrences over the first 3 files and the top level 280 over all 7.
    // With the phantom dissolved that makes 280 + 20 = 300 records.
    std::vector<OccPtr> inner, top;
    for (int k = 0; k < 20; ++k)
        inner.push_back(occurrence(QStringLiteral("Ф:%1").arg(k), files[size_t(k % 3)]));
    auto phantom = occurrence(QStringLiteral("Крепёж:1"),
                              p.save(*assemblyOf(inner), QStringLiteral("Крепёж.iam")));
    phantom->bomStructure = cadm::kPhantomBOMStructure;
    // The phantom goes in first, so its reserved place is the very first one and its removal
    // shifts the whole level. Top occurrence k therefore ends up as record k + 1.
    top.push_back(phantom);
    for (int k = 0; k < 280; ++k)
        top.push_back(occurrence(k % 7 == 3 ? QStringLiteral("Болт 'М8':%1").arg(k)
                                            : QStringLiteral("Деталь:%1").arg(k),
                                 files[size_t(k % 7)]));
    const QString asse = p.save(*assemblyOf(top), QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    // Takes the compared fields as texts of its own, so a later change to the record leaves the
    // list as it was. LineOld and LineNew must stay at places 0 and 1, because the expected names
    // are edited by these indices further down.
    const auto fingerprint = [](const clsOccu& r) {
        return QStringList{r.LineOld,
                           r.LineNew,
                           r.FileName,
                           r.FullFileName,
                           r.Pieces,
                           r.VarNumb,
                           r.ProjName(),
                           r.DirProjects(),
                           r.ObozNew(),
                           r.DescNew(),
                           r.Mass(),
                           r.Density(),
                           r.Quantity(),
                           r.PoziAsPrev,
                           QString::number(r.OccuID),
                           QString::number(r.OccuNumber)};
    };
    // One complete reading with a fresh Reading object, returned as fingerprints without record 0.
    // The lambda returns a value, so it uses EXPECT: a googletest ASSERT can stand only in a
    // function that returns void.
    const auto readAll = [&] {
        Reading r;
        r.execution(0, asse);
        EXPECT_TRUE(r.run(v));
        std::vector<QStringList> all;
        for (size_t k = 1; k < records().size(); ++k)
            all.push_back(fingerprint(*records()[k]));
        return all;
    };
    const std::vector<QStringList> first = readAll();
    ASSERT_EQ(first.size(), 300u);
    expectWellFormed();
    // Entry k of the list is record k + 1. The folder in the full path decides which project name
    // is expected.
    for (size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE(k);
        const clsOccu& r = *records()[k + 1];
        EXPECT_EQ(r.ProjName(), r.FullFileName.contains(QStringLiteral("/Другое/"))
                                    ? QStringLiteral("Другое")
                                    : QStringLiteral("Изделие"));
        EXPECT_EQ(r.LineNew, QString(r.LineOld).replace(QLatin1Char('\''), QLatin1Char('"')));
    }
    // Record 4 is top occurrence 3: 3 % 7 is 3, so it is the first of the names with apostrophes.
    EXPECT_EQ(records()[4]->LineNew, QStringLiteral("Болт \"М8\":3"));
    // The names change before the next readings: a record made where a held one lies would
    // show it.
    const std::shared_ptr<clsOccu> held = records()[150];
    // The shared pointer keeps record 150 alive across the following readings, and the fingerprint
    // fixes what it said. A reading that reused its place while it is still held would change it
    // under the holder.
    const QStringList heldAsRead = fingerprint(*held);
    const auto& level = v.AipApp()->ActiveDocument()->componentDefinition->occurrences;
    // Two levels are renamed, the top one and the one inside the phantom, which is the first
    // occurrence of the top level. Without the second the last 20 records would keep their old
    // names.
    const std::vector<OccPtr>* levels[] = {
        &level, &level.front()->document->componentDefinition->occurrences};
    for (const auto* in : levels)
        for (const OccPtr& o : *in)
            o->name.prepend(QStringLiteral("Х"));
    // The expectation is built from the first reading, with the two name lines changed and nothing
    // else. Order, files, positions and texts must therefore come out as before: "Деталь:0"
    // becomes "ХДеталь:0" in both lines.
    std::vector<QStringList> renamed = first;
    for (QStringList& f : renamed) {
        f[0].prepend(QStringLiteral("Х"));
        f[1].prepend(QStringLiteral("Х"));
    }
    // Two rounds, because the second one reads over records that were themselves made by a reading
    // over older ones. The held record is compared after each of them.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        EXPECT_EQ(readAll(), renamed);
        EXPECT_EQ(fingerprint(*held), heldAsRead);
        expectWellFormed();
    }
    EXPECT_TRUE(w.messages.messages().empty());
}

// A reading of the same assembly again makes each record where the record of the reading
// before was, over several blocks of records, whether those records are still held or were set
// aside, and takes over the texts that record held: its name lines and its file are the very
// texts they were, and its file texts the same block.
TEST(AssemblyWalk, AReadingAgainMakesEachRecordWhereItsOldOneWas)
{
    CadWorld w;
    Project p(w);
    const QStringList files = {
        p.save(*partNamed(QStringLiteral("А1")), QStringLiteral("А/1.ipt")),
        p.save(*partNamed(QStringLiteral("А2")), QStringLiteral("А/2.ipt")),
        p.save(*partNamed(QStringLiteral("Б1")), QStringLiteral("Б/1.ipt")),
    };
    std::vector<OccPtr> top;
    for (int k = 0; k < 400; ++k)
        top.push_back(occurrence(QStringLiteral("Деталь:%1").arg(k), files[size_t(k % 3)]));
    const QString asse = p.save(*assemblyOf(top), QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    // What is remembered of a record. The address is kept for comparison and is not followed
    // later. The texts are QString copies that share their buffers with the record; holding them
    // keeps those buffers from being freed, so a later match of identity cannot be a new text at a
    // reused address.
    struct Made {
        const clsOccu* at;
        QString lineOld, lineNew, fileName, fullFileName;
    };
    // Reads the assembly once and notes where each record lies and which texts it holds. The
    // Reading object ends with the lambda, so what is compared afterwards lives in the records
    // alone.
    const auto read = [&] {
        Reading r;
        r.execution(0, asse);
        EXPECT_TRUE(r.run(v));
        std::vector<Made> made;
        for (size_t k = 1; k < records().size(); ++k) {
            const clsOccu& o = *records()[k];
            made.push_back({&o, o.LineOld, o.LineNew, o.FileName, o.FullFileName});
        }
        return made;
    };
    const std::vector<Made> first = read();
    ASSERT_EQ(first.size(), 400u);
    std::vector<bool> sharedWithFirst;
    // Notes for each record whether it shares its file texts with the first record of the same
    // file. With three files in turn, k = 7 compares record 8 with record 7 % 3 + 1 = 2. The later
    // readings must give the same pattern, whatever it was the first time.
    for (size_t k = 0; k < 400; ++k)
        sharedWithFirst.push_back(records()[k + 1]->SharesFileTexts(*records()[k % 3 + 1]));
    // The second time the records are set aside first, as a window's start does.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        if (again == 1) {
            // Setting the records aside leaves record 0 alone in the array. The next reading must
            // nevertheless find the old places and texts again, as it does when the array was
            // still full.
            v.SetRecordsAside();
            ASSERT_EQ(records().size(), 1u);
        }
        const std::vector<Made> next = read();
        ASSERT_EQ(next.size(), first.size());
        for (size_t k = 0; k < next.size(); ++k) {
            SCOPED_TRACE(k);
            // Equal addresses mean that the record was made again in its old place. The four
            // checks after it ask for identical texts, which is stricter than equal ones: a text
            // built anew with the same characters would not pass.
            EXPECT_EQ(next[k].at, first[k].at);
            EXPECT_TRUE(IsIdenticalText(next[k].lineOld, first[k].lineOld));
            EXPECT_TRUE(IsIdenticalText(next[k].lineNew, first[k].lineNew));
            EXPECT_TRUE(IsIdenticalText(next[k].fileName, first[k].fileName));
            EXPECT_TRUE(IsIdenticalText(next[k].fullFileName, first[k].fullFileName));
            EXPECT_EQ(records()[k + 1]->SharesFileTexts(*records()[k % 3 + 1]), sharedWithFirst[k]);
        }
    }
    expectWellFormed();
}

// Records appended behind a level's reserved ones (a blank, a dissolved phantom's parts, a
// substitute) keep their places and their links when the unused reserved record goes.
TEST(AssemblyWalk, CompactionKeepsAppendedRecordsAndRemapsTheirLinks)
{
    CadWorld w;
    Project p(w);
    // The shaft is derived from the bar, so reading the shaft brings a record for its blank. The
    // bar itself does not occur in the assembly.
    const QString blank = p.save(*partNamed(QStringLiteral("Круг 30"), QStringLiteral("Круг")),
                                 QStringLiteral("Заготовки/Круг.ipt"));
    auto shaft = partNamed(QStringLiteral("АБВ.123 Вал"));
    shaft->componentDefinition->derivedPartComponents.push_back({blank});
    const QString x = p.save(*shaft, QStringLiteral("X.ipt"));
    const QString c1 = p.save(*partNamed(QStringLiteral("В1")), QStringLiteral("C1.ipt"));
    const QString s = p.save(*partNamed(QStringLiteral("Шайба 8")), QStringLiteral("S.ipt"));
    const QString y = p.save(*partNamed(QStringLiteral("Шайба 8.65Г")), QStringLiteral("Y.ipt"));
    const QString phantom =
        p.save(*assemblyOf({occurrence(QStringLiteral("В1:1"), c1)}), QStringLiteral("П.iam"));
    auto ph = occurrence(QStringLiteral("П:1"), phantom);
    ph->bomStructure = cadm::kPhantomBOMStructure;
    auto washer = occurrence(QStringLiteral("Шайба:1"), y);
    // The substitute is stored at the occurrence, as a path that starts from the projects folder,
    // so "/Изделие/S.ipt" names the S.ipt saved above.
    cadm::AttributeSets& sets = washer->attributeSets;
    sets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("SubstituteRelativePath"), cadm::kStringType,
              QStringLiteral("/Изделие/S.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Вал:1"), x), ph, washer}),
                                QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    // Three places are reserved for shaft, phantom and washer; blank, phantom's part and
    // substitute are appended as 4, 5 and 6. When the phantom's place 2 goes, the records behind
    // it move up by one: washer 2, blank 3, part 4, substitute 5. With record 0 that makes six.
    ASSERT_EQ(records().size(), 6u) << lines().join(QLatin1Char('|')).toStdString();
    const auto& occu = records();
    EXPECT_EQ(occu[1]->FullFileName, x);
    EXPECT_EQ(occu[2]->FullFileName, y);
    EXPECT_TRUE(occu[3]->ThisZagot);
    EXPECT_EQ(occu[4]->FullFileName, c1);
    EXPECT_TRUE(occu[5]->ThisSubstitute);
    // The blank was record 4 before the phantom's place was removed, so the link has to be lowered
    // to 3 together with it. Left at 4 it would point at the phantom's part.
    EXPECT_EQ(occu[1]->ZagotID, 3);
    EXPECT_TRUE(occu[1]->ThisFinished);
    // The link works in both directions: the part names its blank by index, the blank names the
    // part by path. The path needs no correction when records move.
    EXPECT_EQ(occu[3]->FinishedPath(), x);
    // The blank's line ends with the designation of the part it is for. Of the name "АБВ.123 Вал"
    // the first word alone is taken.
    EXPECT_TRUE(occu[3]->LineNew.endsWith(QStringLiteral(" (Заготовка для АБВ.123)")))
        << occu[3]->LineNew.toStdString();
    // The substitute moved from 6 to 5, and the washer's link with it. The washer keeps the path
    // of its substitute, and the substitute the path of the component it stands for.
    EXPECT_EQ(occu[2]->SubstituteID, 5);
    EXPECT_TRUE(occu[2]->ThisDetachable);
    EXPECT_EQ(occu[2]->SubstitutePath, s);
    EXPECT_EQ(occu[5]->DetachablePath(), y);
    EXPECT_EQ(occu[5]->Pieces, QStringLiteral("1"));
    expectWellFormed();
}

TEST(AssemblyWalk, StoredSubstitutePathsOutsideTheProjectsFolderAreNotUsed)
{
    // A stored path counts from the projects folder, with or without a leading slash. One that
    // climbs out of that folder by ".." is not used, whether it does so at its start or after a
    // valid folder name. A full path to the file is accepted as it stands.
    const struct {
        const char* stored;
        bool used;
    } cases[] = {
        {"/Изделие/S.ipt", true},
        {"Изделие/S.ipt", true},
        {"/../outside/S.ipt", false},
        {"Изделие/../../outside/S.ipt", false},
        {"FULL", true}, // the full path of the file, as stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CadWorld w;
        Project p(w);
        const QString s = p.save(*partNamed(QStringLiteral("Шайба 8")), QStringLiteral("S.ipt"));
        QDir().mkpath(w.path(QStringLiteral("outside")));
        // The file outside really exists and is a proper part. If it were missing, the two refused
        // cases would pass for the wrong reason.
        cadm::writeDocument(*partNamed(QStringLiteral("Чужая")),
                            w.path(QStringLiteral("outside/S.ipt")));
        const QString y = p.save(*partNamed(QStringLiteral("Шайба")), QStringLiteral("Y.ipt"));
        auto washer = occurrence(QStringLiteral("Шайба:1"), y);
        // The full path depends on this round's project folder, so the table can hold only the
        // word FULL, which is exchanged here for the path of S.ipt.
        const QString stored =
            QLatin1String(c.stored) == QLatin1String("FULL") ? s : QString::fromUtf8(c.stored);
        washer->attributeSets.Add(QStringLiteral("Velto"))
            ->Add(QStringLiteral("SubstituteRelativePath"), cadm::kStringType, stored);
        const QString asse = p.save(*assemblyOf({washer}), QStringLiteral("Узел.iam"));
        w.start({asse});
        clsVelto v = w.velto();
        Reading r;
        r.execution(0, asse);
        ASSERT_TRUE(r.run(v));
        ASSERT_GE(records().size(), 2u);
        EXPECT_EQ(records()[1]->ThisDetachable, c.used);
        // A path that is used adds the substitute behind the washer: records 0, 1 and 2. A refused
        // one leaves record 0 and the washer, which then counts as having no substitute.
        EXPECT_EQ(records().size(), c.used ? 3u : 2u);
        if (c.used) {
            EXPECT_EQ(records()[1]->SubstitutePath, s);
            EXPECT_EQ(records()[2]->ObozNew(), QStringLiteral("Шайба 8"));
        }
    }
}

// A further occurrence of a file keeps the substitute path it stores itself, as a full path,
// and the write-back stores it back as it was.
TEST(AssemblyWalk, AFurtherOccurrenceKeepsItsOwnStoredSubstitutePath)
{
    CadWorld w;
    Project p(w);
    const QString s = p.save(*partNamed(QStringLiteral("Шайба 8")), QStringLiteral("S.ipt"));
    const QString y = p.save(*partNamed(QStringLiteral("Шайба")), QStringLiteral("Y.ipt"));
    // The first occurrence stores no substitute and the second one does. Both are of Y.ipt, so the
    // second record is copied from the first, and the copying must not replace the second one's
    // own path by the first one's empty one.
    auto plain = occurrence(QStringLiteral("Шайба:1"), y);
    auto withSubstitute = occurrence(QStringLiteral("Шайба:2"), y);
    // The blanks around the stored path belong to the test: the record is expected to hold the
    // clean full path of S.ipt.
    withSubstitute->attributeSets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("SubstituteRelativePath"), cadm::kStringType,
              QStringLiteral(" /Изделие/S.ipt "));
    const QString asse = p.save(*assemblyOf({plain, withSubstitute}), QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    // Record 0 and the two washers. The path stored at a further occurrence is kept on its record
    // but brings no substitute record of its own.
    ASSERT_EQ(records().size(), 3u) << lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(records()[1]->SubstitutePath, QString());
    EXPECT_EQ(records()[2]->SubstitutePath, s);
    EXPECT_EQ(records()[2]->SubstitutePathOld(), s);
    // The way back: from the full path and the projects folder the relative form is built again,
    // with its leading slash and without the blanks that were around it.
    EXPECT_EQ(velto::cadfmt::SubstituteRelativePath(records()[2]->SubstitutePath,
                                                    records()[2]->DirProjects()),
              QStringLiteral("/Изделие/S.ipt"));
}

// A part "А" and an assembly of one occurrence of it, saved in the project: their paths.
std::pair<QString, QString> onePartAssembly(Project& p)
{
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    return {
        a, p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a)}), QStringLiteral("Узел.iam"))};
}

// The set "Velto" a reading adds is a change of the assembly, kept with it; a reading that
// finds every set in place changes nothing.
TEST(AssemblyWalk, TheSetsAReadingAddsAreKeptWithTheAssembly)
{
    CadWorld w;
    Project p(w);
    const auto [a, asse] = onePartAssembly(p);
    w.start({asse});
    clsVelto v = w.velto();
    const DocPtr doc = v.AipApp()->ItemByName(asse);
    ASSERT_TRUE(doc);
    // The document must be unchanged before the reading, otherwise the mark found afterwards would
    // say nothing about the reading.
    ASSERT_FALSE(doc->dirty);
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    EXPECT_TRUE(doc->dirty);
    // The mark is cleared by hand while the document stays open with the sets it was given. The
    // second run therefore meets the sets in place, and a mark that returns could come only from a
    // needless write.
    doc->dirty = false;
    ASSERT_TRUE(r.run(v));
    EXPECT_FALSE(doc->dirty);
}

TEST(AssemblyWalk, WireAssemblyTotalsItsVirtualWires)
{
    // Two virtual wires in a harness are totalled into the harness's length. A message is due when
    // their marks differ, except where the occurrence's name begins with the dash that marks it as
    // excluded; the length is totalled in that case too.
    const struct {
        const char* name;
        const char* pn1;
        const char* pn2;
        bool message;
    } cases[] = {
        {"Жгут 1:1", "ПВ3.Wire", "ПВ3.Wire", false},
        {"Жгут 1:1", "ПВ1", "ПВ3", true},
        {"—Жгут 1:1", "ПВ1", "ПВ3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CadWorld w;
        Project p(w);
        auto harness = assemblyOf({});
        auto w1 = harness->componentDefinition->AddVirtual(QStringLiteral("Провод 1"));
        // One quantity is a bare number and the other carries its unit and a decimal comma. Both
        // count as millimetres: 1200 + 350.4 = 1550.4, shown as "1550 мм".
        w1->virtualDefinition->virtualQuantity = QStringLiteral("1200");
        w1->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
            QString::fromUtf8(c.pn1);
        auto w2 = harness->componentDefinition->AddVirtual(QStringLiteral("Провод 2"));
        w2->virtualDefinition->virtualQuantity = QStringLiteral("350,4 мм");
        w2->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
            QString::fromUtf8(c.pn2);
        const QString h = p.save(*harness, QStringLiteral("Жгут.iam"));
        const QString asse = p.save(*assemblyOf({occurrence(QString::fromUtf8(c.name), h)}),
                                    QStringLiteral("Узел.iam"));
        w.start({asse});
        clsVelto v = w.velto();
        Reading r;
        r.execution(0, asse);
        ASSERT_TRUE(r.run(v));
        // The harness has a record and its wires have none, so the total length is the one trace
        // they leave in the array.
        ASSERT_EQ(records().size(), 2u) << "the wires give no records";
        EXPECT_EQ(records()[1]->Lenght(), QStringLiteral("1550 мм"));
        const QStringList texts = w.messages.texts();
        EXPECT_EQ(texts.size(), c.message ? 1 : 0) << texts.join(QLatin1Char('|')).toStdString();
        // EXPECT does not end the test when the count is wrong, so the list is checked again
        // before its first text is read.
        if (c.message && !texts.isEmpty()) {
            EXPECT_EQ(
                texts.front(),
                QStringLiteral("Сборка \"Жгут 1:1\" содержит провода или кабели разных марок"));
        }
    }
}

TEST(AssemblyWalk, VirtualComponentsAreNamedAndQuantified)
{
    CadWorld w;
    Project p(w);
    // Five virtual components, added in the order the records are expected in. They differ in two
    // respects: whether the shown line comes from the component's name or its part number, and
    // whether a quantity is stored in an attribute or comes from the bill of materials.
    auto top = assemblyOf({});
    auto cable = top->componentDefinition->AddVirtual(QStringLiteral("HA_VC_12"));
    // For this component the shown line comes from the part number, not from the name: "МКЭШ
    // 2х0,5.Кабель" loses the part behind the last dot. ObozNew keeps the part number in full.
    cable->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
        QStringLiteral("МКЭШ 2х0,5.Кабель");
    cable->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kDescriptionPos).value =
        QStringLiteral("Кабель");
    cable->virtualDefinition->attributeSets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("Quantity"), cadm::kStringType, QStringLiteral("2,5 м"));
    // Here the line is the component's own name "Лента", although its part number says "Лента
    // ПВХ". It has no quantity anywhere, so it ends up as one piece.
    auto tape = top->componentDefinition->AddVirtual(QStringLiteral("Лента"));
    tape->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
        QStringLiteral("Лента ПВХ");
    auto wire = top->componentDefinition->AddVirtual(QStringLiteral("HA_VC_13"));
    wire->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
        QStringLiteral("МКЭШ 2х0,75.Wire");
    // The same text "4" is given twice in this test. Stored in the attribute, as here, it is a
    // quantity; coming from the bill of materials, as with the clamp below, it is a number of
    // pieces.
    wire->virtualDefinition->attributeSets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("Quantity"), cadm::kStringType, QStringLiteral("4"));
    // Without the attribute the bill of materials gives the quantity: a number of pieces, or a
    // quantity with its unit.
    auto cord = top->componentDefinition->AddVirtual(QStringLiteral("Шнур"));
    cord->virtualDefinition->virtualQuantity = QStringLiteral("2,5 м");
    auto clamp = top->componentDefinition->AddVirtual(QStringLiteral("Хомут"));
    clamp->virtualDefinition->virtualQuantity = QStringLiteral("4");
    const QString asse = p.save(*top, QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    ASSERT_EQ(records().size(), 6u);
    // A bill of materials value with a unit goes to Quantity and leaves Pieces empty, so a
    // component is not counted both by length and by piece.
    EXPECT_EQ(records()[4]->Quantity(), QStringLiteral("2,5 м"));
    EXPECT_EQ(records()[4]->Pieces, QString());
    EXPECT_EQ(records()[5]->Pieces, QStringLiteral("4"));
    EXPECT_EQ(records()[3]->LineNew, QStringLiteral("МКЭШ 2х0,75"));
    EXPECT_EQ(records()[3]->Quantity(), QStringLiteral("4")) << "a stored quantity is a quantity";
    const clsOccu& c = *records()[1];
    EXPECT_TRUE(c.ThisVirtComp);
    EXPECT_EQ(c.LineNew, QStringLiteral("МКЭШ 2х0,5"));
    // The file name of a virtual component is made up from a fixed text and a number that counts
    // the virtual components: 1 for the cable, 2 for the tape.
    EXPECT_EQ(c.FileName, QStringLiteral("<Virtual Component> 1"));
    EXPECT_EQ(c.ObozNew(), QStringLiteral("МКЭШ 2х0,5.Кабель"));
    EXPECT_EQ(c.Quantity(), QStringLiteral("2,5 м"));
    EXPECT_EQ(c.Pieces, QString());
    const clsOccu& t = *records()[2];
    EXPECT_EQ(t.FileName, QStringLiteral("<Virtual Component> 2"));
    EXPECT_EQ(t.LineNew, QStringLiteral("Лента"));
    // Without a quantity of its own the bill of materials counts it.
    EXPECT_EQ(t.Pieces, QStringLiteral("1"));
    expectWellFormed();
}

TEST(AssemblyReading, NoDocumentOrAPartGivesFalse)
{
    {
        // Nothing is open, so the reading refuses and tells the user which kinds of document must
        // be active. Two records are expected in the array afterwards, record 0 and one more.
        CadWorld w;
        w.start({});
        clsVelto v = w.velto();
        Reading r;
        EXPECT_FALSE(r.run(v));
        EXPECT_EQ(w.messages.texts(),
                  QStringList{QStringLiteral(
                      "Должны быть активными сборочный чертеж или сборочная единица")});
        EXPECT_EQ(records().size(), 2u);
    }
    {
        // An active part is refused as well, but without a message. The caller therefore cannot
        // take the message as the sign of a refusal and has to look at the result.
        CadWorld w;
        const QString part = w.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
        w.start({part});
        clsVelto v = w.velto();
        Reading r;
        EXPECT_FALSE(r.run(v));
        EXPECT_TRUE(w.messages.messages().empty());
    }
}

TEST(AssemblyReading, ExecutionsInOrderWithTheirDrawingsAndOpenedAssembliesClosed)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString b = p.save(*partNamed(QStringLiteral("Б")), QStringLiteral("B.ipt"));
    auto base = assemblyOf({occurrence(QStringLiteral("А:1"), a)});
    // The blanks around the part number are meant to be there: the table of executions is expected
    // to hold the trimmed "АБВ.000".
    base->setDesignProperty(cadm::kPartNumberPos, QStringLiteral(" АБВ.000 "));
    base->setDesignProperty(cadm::kDescriptionPos, QStringLiteral("Узел"));
    const QString asse0 = p.save(*base, QStringLiteral("АБВ.000 Узел.iam"));
    const QString asse1 = p.save(*assemblyOf({occurrence(QStringLiteral("Б:1"), b)}),
                                 QStringLiteral("АБВ.000-01 Узел.iam"));
    auto drawing = CadWorld::drawing(1);
    const QString draw = p.save(*drawing, QStringLiteral("АБВ.000 СБ Узел.idw"));
    w.start({asse0});
    clsVelto v = w.velto();
    Reading r;
    // The number "00" leads to the drawing "АБВ.000 СБ Узел.idw", which lies beside the assembly
    // and is not open. The search goes by file name in the folder.
    r.execution(0, asse0, QStringLiteral("00"), QStringLiteral("АБВ.000"));
    // A number that no drawing search takes: the execution gets no drawing, not the one before.
    r.execution(1, asse1, QStringLiteral("x1"), QStringLiteral("АБВ.000"));
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("А:1"), QStringLiteral("Б:1")}));
    EXPECT_EQ(records()[1]->VarCode, QStringLiteral("К0"));
    EXPECT_EQ(records()[2]->VarNumb, QStringLiteral("x1"));
    // The running position starts again with each execution, so both records have 1 although they
    // are neighbours in the array.
    EXPECT_EQ(positions(), (QList<int>{1, 1}));
    EXPECT_EQ(r.executions.at(velto::ExecPartNumber, 0), QStringLiteral("АБВ.000"));
    EXPECT_EQ(r.executions.at(velto::ExecDescription, 0), QStringLiteral("Узел"));
    EXPECT_EQ(QDir::cleanPath(r.executions.at(velto::ExecDrawPath, 0)), QDir::cleanPath(draw));
    EXPECT_EQ(r.executions.at(velto::ExecDrawPath, 1), QString());
    EXPECT_EQ(r.executions.at(velto::ExecDrawSize, 1), QString());
    // Record 0 holds the drawing of execution 0. The second execution has none, and its empty
    // result must not overwrite what record 0 already says.
    EXPECT_EQ(QDir::cleanPath(records()[0]->DrawPath()), QDir::cleanPath(draw));
    EXPECT_EQ(records()[0]->DrawSize(), r.executions.at(velto::ExecDrawSize, 0));
    // After a complete reading of two executions vv stands at 2, one past the last index, and asse
    // names the assembly read last. After a stop vv stays at the execution that was interrupted.
    EXPECT_EQ(r.vv, 2);
    EXPECT_EQ(r.asse, asse1);
    const auto app = v.AipApp();
    // The reading closes what it opened: the second assembly and its part Б. The first assembly
    // was open before and stays, and so does its part А.
    EXPECT_TRUE(app->ItemByName(asse0)) << "an assembly that was open stays open";
    EXPECT_FALSE(app->ItemByName(asse1)) << "the reading closes what it opened";
    EXPECT_FALSE(app->ItemByName(b));
    EXPECT_TRUE(app->ItemByName(a));
    expectWellFormed();
}

// An execution without a number names no drawing: read from the assembly, nothing is looked
// for, even with the base execution's drawing beside it.
TEST(AssemblyReading, AnExecutionWithoutANumberGetsNoDrawingFromTheAssembly)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a)}),
                                QStringLiteral("АБВ.000 Узел.iam"));
    // The drawing has the name that an execution with the number "00" would find. It is saved here
    // to show that the empty number, and not a missing file, is why no drawing is taken.
    p.save(*CadWorld::drawing(1), QStringLiteral("АБВ.000 СБ Узел.idw"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse, QString(), QStringLiteral("АБВ.000"));
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    // The four drawing fields belong together and must all be empty. A path without its
    // designation or size would show that the search had begun.
    for (int field :
         {velto::ExecDrawPath, velto::ExecDrawOboz, velto::ExecDrawSize, velto::ExecDrawPrim})
        EXPECT_EQ(r.executions.at(field, 0), QString()) << field;
    EXPECT_EQ(records()[0]->DrawPath(), QString());
    EXPECT_EQ(records()[0]->DrawSize(), QString());
}

TEST(AssemblyReading, DrawingModeGivesAnExecutionWithoutADrawingTheActiveOne)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a)}),
                                QStringLiteral("АБВ.000 Узел.iam"));
    // The drawing is the active document and has a view of the assembly, so the reading starts
    // from the drawing. Its name does not contain the designation, so a search by name would not
    // lead to it.
    auto drawing = CadWorld::drawing(1);
    CadWorld::addView(*drawing, 0, QStringLiteral("Вид1"), asse);
    const QString draw = p.save(*drawing, QStringLiteral("Чертёж.idw"));
    w.start({draw});
    clsVelto v = w.velto();
    Reading r;
    // No drawing is found for the number x1. From an active drawing the execution then falls back
    // on that drawing; read from the assembly, the same number leaves the fields empty.
    r.execution(0, asse, QStringLiteral("x1"), QStringLiteral("АБВ.000"));
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(QDir::cleanPath(r.executions.at(velto::ExecDrawPath, 0)), QDir::cleanPath(draw));
    EXPECT_EQ(QDir::cleanPath(records()[0]->DrawPath()), QDir::cleanPath(draw));
    // The designation of the drawing is taken from its file name: "Чертёж.idw" has a single word,
    // and that word is all of it.
    EXPECT_EQ(r.executions.at(velto::ExecDrawOboz, 0), QStringLiteral("Чертёж"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("А:1")});
}

TEST(AssemblyReading, FilesThatDoNotOpenAreNamedOnceAndTheReadingCountsAsFailed)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    // This path is never written to disk. Two occurrences refer to it, with a good part between
    // them, so the second failure is met after other work.
    const QString gone = p.path(QStringLiteral("Нет.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Нет:1"), gone),
                                             occurrence(QStringLiteral("А:1"), a),
                                             occurrence(QStringLiteral("Нет:2"), gone)}),
                                QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    // The result is true because records were made; that something was missing is told by
    // LastReadingEnd. A caller that looks at the result alone would take this reading for a
    // complete one.
    EXPECT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Failed);
    const QStringList texts = w.messages.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("Не удалось прочитать файлы:\r\n")));
    // The message is collected over the whole reading and shown once at its end, and a file that
    // two occurrences failed on has one line in it.
    EXPECT_EQ(texts.front().count(QStringLiteral("Нет.ipt")), 1);
}

TEST(AssemblyReading, StopDuringTheSecondExecutionKeepsWhatWasReadAndClosesWhatItOpened)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString b = p.save(*partNamed(QStringLiteral("Б")), QStringLiteral("B.ipt"));
    const QString asse0 = p.save(
        *assemblyOf({occurrence(QStringLiteral("А:1"), a), occurrence(QStringLiteral("А:2"), a)}),
        QStringLiteral("Узел.iam"));
    const QString asse1 = p.save(
        *assemblyOf({occurrence(QStringLiteral("Б:1"), b), occurrence(QStringLiteral("Б:2"), b)}),
        QStringLiteral("Узел-01.iam"));
    w.start({asse0});
    clsVelto v = w.velto();
    // A copy of the list of open documents. It is compared as a whole at the end, so a document
    // left open, one closed too many or a changed order would show.
    const auto openBefore = v.AipApp()->Documents();
    Reading r;
    r.execution(0, asse0);
    r.execution(1, asse1, QStringLiteral("01"));
    // The window's timer shows each execution; the user presses Stop while the second runs.
    QTimer timer;
    // A single-shot timer of no interval fires once for each start. The reading starts it as an
    // execution begins, so the count tells which execution is showing: the first call belongs to
    // execution 0, the second to execution 1.
    timer.setSingleShot(true);
    timer.setInterval(0);
    int shown = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++shown == 2) velto::ctx().StopFlag = true;
    });
    r.timer = &timer;
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Stopped);
    // The index stays at 1, the execution in which the stop was seen, and does not go on to 2 as
    // it does after a complete reading.
    EXPECT_EQ(r.vv, 1);
    ASSERT_GE(records().size(), 3u);
    EXPECT_EQ(records()[1]->LineNew, QStringLiteral("А:1"));
    EXPECT_EQ(records()[2]->LineNew, QStringLiteral("А:2"));
    // How many records of the second execution were made before the stop depends on when the timer
    // fires. The test therefore asks only that whatever follows the first two belongs to that
    // execution.
    for (size_t k = 3; k < records().size(); ++k)
        EXPECT_EQ(records()[k]->VarNumb, QStringLiteral("01"));
    EXPECT_FALSE(r.bar.panel(QStringLiteral("state"))->text().isEmpty())
        << "a stop keeps the panels' texts";
    // The flag lives in a shared context and outlasts the reading. It is taken back here so that
    // it does not stop what runs next.
    velto::ctx().StopFlag = false;
    // Closed again: the execution's assembly and the part it brought along.
    EXPECT_FALSE(v.AipApp()->ItemByName(asse1));
    EXPECT_FALSE(v.AipApp()->ItemByName(b));
    EXPECT_EQ(v.AipApp()->Documents(), openBefore);
    expectWellFormed();
}

// The window's timer, started as each execution begins, fires within the reading once it came
// due, though no step's pass comes due after it (a timer of no interval that fires again and
// again comes due at once after each pass).
TEST(AssemblyReading, TheWindowsTimerComeDueFiresWithinTheReading)
{
    CadWorld w;
    Project p(w);
    const auto [a, asse] = onePartAssembly(p);
    w.start({a, asse}); // the part open: no file the reading opens passes the events
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    QTimer timer;
    // The timer repeats, unlike the single-shot one that presses Stop in the tests around it. One
    // start can thus give several calls, which is what the count below needs.
    timer.setInterval(0);
    int fired = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    r.timer = &timer;
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    EXPECT_GE(fired, 2) << "at the execution's first step and once due again";
}

TEST(AssemblyReading, AnAssemblyWhosePropertiesCannotBeReadIsReadAllTheSame)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString b = p.save(*partNamed(QStringLiteral("Б")), QStringLiteral("B.ipt"));
    const QString asse0 = p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a)}),
                                 QStringLiteral("АБВ.000 Узел.iam"));
    const QString asse1 = p.save(*assemblyOf({occurrence(QStringLiteral("Б:1"), b)}),
                                 QStringLiteral("АБВ.000-01 Узел.iam"));
    w.start({asse0});
    clsVelto v = w.velto();
    // The property sets are removed from the open document, after start, so that reading its part
    // number fails while its structure can still be walked.
    v.AipApp()->ItemByName(asse0)->propertySets.sets.clear();
    Reading r;
    r.execution(0, asse0, QStringLiteral("00"), QStringLiteral("АБВ.000"));
    r.execution(1, asse1, QStringLiteral("01"), QStringLiteral("АБВ.000"));
    // The table's field is filled beforehand. If the properties cannot be read the field has to
    // keep this value; being emptied would lose what the window showed.
    r.executions.at(velto::ExecPartNumber, 0) = QStringLiteral("как было");
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    // Both executions are expected, so the trouble with the properties of the first assembly
    // neither stops the reading nor reaches the second one, and the user gets no message about it.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("А:1"), QStringLiteral("Б:1")}));
    EXPECT_EQ(r.executions.at(velto::ExecPartNumber, 0), QStringLiteral("как было"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
}

TEST(AssemblyReading, AStopIsSeenAfterEachFileTheReadingOpens)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse0 =
        p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a)}), QStringLiteral("Узел.iam"));
    // Twenty files of their own: each is opened, and opening a file may take long.
    std::vector<OccPtr> parts;
    for (int k = 0; k < 20; ++k)
        parts.push_back(occurrence(
            QStringLiteral("Б%1:1").arg(k),
            p.save(*partNamed(QStringLiteral("Б%1").arg(k)), QStringLiteral("Б%1.ipt").arg(k))));
    const QString asse1 = p.save(*assemblyOf(parts), QStringLiteral("Узел-01.iam"));
    w.start({asse0});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse0);
    r.execution(1, asse1, QStringLiteral("01"));
    QTimer timer; // Stop pressed as soon as the second execution shows
    timer.setSingleShot(true);
    timer.setInterval(0);
    int shown = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The second call comes when the second execution shows, as in the test of a stop above.
        // From there on the reading may finish the file it is opening but must not go through all
        // twenty.
        if (++shown == 2) velto::ctx().StopFlag = true;
    });
    r.timer = &timer;
    ASSERT_TRUE(r.run(v));
    velto::ctx().StopFlag = false;
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Stopped);
    long second = 0;
    // Counts the records of the second execution; the comparison adds 0 or 1. At most one of the
    // twenty may be there, which holds if the stop is looked at after each opened file and not at
    // the end of the walk.
    for (const auto& rec : records())
        second += rec->VarNumb == QStringLiteral("01");
    EXPECT_LE(second, 1) << "the stop waited for the execution's walk";
}

// At every pass of the events the panels show the record being read, "k / n" and what was
// found of it, also though the texts are made only for the passes; a stop keeps the texts the
// last pass showed, a reading to the end empties them.
TEST(AssemblyReading, EachPassShowsTheRecordBeingRead)
{
    CadWorld w;
    Project p(w);
    // Executions of their own, each beginning with a pass of the events at its first record.
    QStringList assemblies;
    for (int e = 0; e < 5; ++e) {
        const QString part =
            p.save(*partNamed(QStringLiteral("Б%1").arg(e)), QStringLiteral("Б%1.ipt").arg(e));
        assemblies << p.save(*assemblyOf({occurrence(QStringLiteral(" Б%1:1 ").arg(e), part),
                                          occurrence(QStringLiteral("Б%1:2").arg(e), part)}),
                             QStringLiteral("Узел-0%1.iam").arg(e));
    }
    // Both rounds use the same assemblies. The first lets the reading run to its end, where the
    // panels must be empty; the second stops it at the third pass that shows a record, where the
    // panels must keep their last texts.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "read to the end");
        w.start({assemblies.front()});
        clsVelto v = w.velto();
        Reading r;
        for (int e = 0; e < assemblies.size(); ++e)
            r.execution(e, assemblies[e], QStringLiteral("0%1").arg(e));
        QTimer timer; // the window's timer: it fires at every pass
        timer.setInterval(0);
        // passes counts the calls that found a record on show, and last holds the number of the
        // record shown most recently. Both begin anew in each round.
        int passes = 0, last = 0;
        QString shownRec, shownState;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            shownRec = r.bar.panel(QStringLiteral("rec"))->text();
            shownState = r.bar.panel(QStringLiteral("state"))->text();
            if (shownRec.isEmpty()) return; // before the first record
            ++passes;
            // The panel's text is "k / n", so the part before the first blank is the record's
            // number: "7 / 10" gives 7. A text that is no number gives 0 and is caught by the
            // check that follows.
            const int k = shownRec.section(QLatin1Char(' '), 0, 0).toInt();
            ASSERT_GT(k, 0);
            ASSERT_LT(size_t(k), records().size());
            // While a reading runs, the array can hold places that have no record yet, so the
            // pointer is checked before it is used. A failed ASSERT leaves this callback and the
            // reading goes on.
            ASSERT_TRUE(records()[size_t(k)]);
            // The number may stay the same from one pass to the next but must not go back: that
            // would mean the panel showed a text made for an earlier record.
            EXPECT_GE(k, last) << "the texts of a record read before";
            last = k;
            EXPECT_EQ(shownState, velto::cad::FoundStatusText(records()[size_t(k)]->VarCode, {},
                                                              records()[size_t(k)]->LineOld));
            if (stop && passes == 3) velto::ctx().StopFlag = true;
        });
        r.timer = &timer;
        ASSERT_TRUE(r.run(v));
        velto::ctx().StopFlag = false;
        EXPECT_GE(passes, 3);
        if (!stop) {
            EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
            EXPECT_EQ(r.bar.panel(QStringLiteral("rec"))->text(), QString());
            EXPECT_EQ(r.bar.panel(QStringLiteral("state"))->text(), QString());
            continue;
        }
        EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Stopped);
        // The record the stop was seen at is the one after the last record kept.
        EXPECT_EQ(int(records().size()), last);
        EXPECT_EQ(r.bar.panel(QStringLiteral("rec"))->text(), shownRec);
        EXPECT_EQ(r.bar.panel(QStringLiteral("state"))->text(), shownState);
    }
}

// The parameter tells where the reading starts: true means that the demo's drawing is the active
// document, false its assembly.
class DemoReading : public testing::TestWithParam<bool> {};

// From the assembly and from its drawing: from the drawing its leader note comes first and the
// records of execution 0 take the item numbers its parts list shows.
TEST_P(DemoReading, BothExecutionsInOrderAndWhatItOpenedClosed)
{
    const bool fromDrawing = GetParam();
    CadWorld w;
    // A failed ASSERT inside startDemo would only leave that function. The wrapper ends the test
    // here instead of letting it go on without the demo's documents.
    ASSERT_NO_FATAL_FAILURE(startDemo(w));
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto app = v.AipApp();
    const QString drawing = w.path(QStringLiteral("demo/Привод/АБВГ.301100.000 СБ Привод.idw"));
    if (fromDrawing) app->Activate(app->ItemByName(drawing));
    ASSERT_EQ(app->ActiveDocument()->isDrawing(), fromDrawing);
    // The list is taken after the drawing was activated, so whatever activation opened counts as
    // open before the reading.
    const std::vector<DocPtr> before = app->Documents();
    const QString assembly01 = w.path(QStringLiteral("demo/Привод/АБВГ.301100.000-01 Привод.iam"));
    // With the drawing active this assembly may already be open, and then the reading has to leave
    // it open. The later check compares with this value instead of asking for it to be closed.
    const bool openBefore = bool(app->ItemByName(assembly01)); // a model the drawing shows
    Reading r;
    r.execution(0, w.path(QStringLiteral("demo/Привод/АБВГ.301100.000 Привод.iam")), QString(),
                QStringLiteral("АБВГ.301100.000"));
    r.execution(1, w.path(QStringLiteral("demo/Привод/АБВГ.301100.000-01 Привод.iam")),
                QStringLiteral("01"), QStringLiteral("АБВГ.301100.000"));
    QTimer passes; // fires once in each pass of the window's events
    passes.setInterval(0);
    int passed = 0;
    QObject::connect(&passes, &QTimer::timeout, [&] { ++passed; });
    // This timer is started by the test and not handed to the reading, so it keeps firing on its
    // own and counts the passes whoever causes them.
    passes.start();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(r.run(v));
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    // The steps (the drawings' formats, the walks, the parts lists) pass the events at the
    // shared pace, each pass painting the status bar's new texts: at once at the first step,
    // each execution's start and after each file opened, a dozen in the demo, not at each of
    // its stop points, twice as many.
    EXPECT_GE(passed, 1);
    // The upper limit grows with the time taken: twelve passes for the fixed points, and one more
    // for each pacing interval that elapsed. A slow machine is thus allowed more passes without
    // the limit losing its sense on a fast one.
    EXPECT_LE(passed, 12 + ms / rt::EventPacer::kIntervalMs);
    expectWellFormed();
    // Execution 0's records come first, then those of -01.
    int switches = 0;
    // Counts the places where the execution number changes between neighbours. Exactly one change
    // means that the array falls into two unbroken blocks, with no record of one execution among
    // those of the other.
    for (size_t k = 2; k < records().size(); ++k)
        if (records()[k]->VarNumb != records()[k - 1]->VarNumb) ++switches;
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(records()[1]->VarNumb, QString());
    EXPECT_EQ(records().back()->VarNumb, QStringLiteral("01"));
    bool blank = false, substitute = false, virt = false;
    for (size_t k = 1; k < records().size(); ++k) {
        // The demo must contain a blank, a substitute and a virtual component. The link checks
        // above prove something only if such records were made.
        blank = blank || records()[k]->ThisZagot;
        substitute = substitute || records()[k]->ThisSubstitute;
        virt = virt || records()[k]->ThisVirtComp;
    }
    EXPECT_TRUE(blank && substitute && virt);
    // Execution 0 has no number to look its drawing up by: from the drawing it takes the active
    // one, from the assembly none.
    EXPECT_EQ(QDir::cleanPath(records()[0]->DrawPath()),
              fromDrawing ? QDir::cleanPath(drawing) : QString())
        << "the drawing of execution 0";
    EXPECT_EQ(bool(app->ItemByName(assembly01)), openBefore);
    if (fromDrawing) {
        // The leader note takes place 1, so the components start at 2, and the count of item
        // numbers begins there.
        EXPECT_TRUE(records()[1]->ThisLeaderNote);
        int numbered = 0;
        for (size_t k = 2; k < records().size(); ++k)
            if (records()[k]->VarNumb.isEmpty() && !records()[k]->PoziOld().isEmpty()) ++numbered;
        EXPECT_GT(numbered, 0) << "item numbers from the parts list";
    }
    EXPECT_EQ(r.executions.at(velto::ExecPartNumber, 1), QStringLiteral("АБВГ.301100.000-01"));
    EXPECT_EQ(app->Documents().size(), before.size()) << "every document it opened is closed";
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

// Bool() runs the test twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(AssemblyReading, DemoReading, testing::Bool());

TEST(Substitutes, MenuSubstituteCountsTheIncludedRecordsOfItsComponent)
{
    CadWorld w;
    Project p(w);
    const QString s = p.save(*partNamed(QStringLiteral("Шайба 8"), QStringLiteral("Шайба")),
                             QStringLiteral("S.ipt"));
    // Only the path of the component is needed; the file is not written. The method finds the
    // component's records by this text.
    const QString y = p.path(QStringLiteral("Y.ipt"));
    w.start({s});
    velto::ctx().settings->ObozNaimFrom = QStringLiteral("1");
    clsVelto v = w.velto();
    auto& occu = records();
    // The array is made by hand with a bare record 0 in front, as a reading would leave it. The
    // records set just the fields this test needs: file, execution and line.
    occu = {std::make_shared<clsOccu>()};
    // The second of the three lines begins with the dash of an excluded record, and a fourth
    // record of the same file belongs to execution 02. Neither may be counted, so the substitute
    // gets two pieces, not three or four.
    for (const char* line : {"Шайба:1", "—Шайба:2", "Шайба:3"}) {
        auto rec = std::make_shared<clsOccu>();
        rec->FullFileName = y;
        rec->VarNumb = QStringLiteral("01");
        rec->LineNew = QString::fromUtf8(line);
        occu.push_back(rec);
    }
    auto other = std::make_shared<clsOccu>();
    other->FullFileName = y;
    other->VarNumb = QStringLiteral("02");
    occu.push_back(other);
    std::int32_t ver = 0;
    v.SP_SubstituteAdd(s, y, kNames, QStringLiteral("К"), QStringLiteral("01"), QString(), false,
                       QString(), nullptr, ver, true);
    // Record 0, the four records above and the substitute, which is appended at 5.
    ASSERT_EQ(occu.size(), 6u);
    const clsOccu& sub = *occu[5];
    EXPECT_EQ(sub.Pieces, QStringLiteral("2"));
    EXPECT_TRUE(sub.ThisSubstitute);
    EXPECT_EQ(sub.LineNew, QStringLiteral("Шайба 8")) << "the description opens the part number";
    EXPECT_EQ(sub.DetachablePath(), y);
    // The excluded record 2 is linked to the substitute like the others although it adds no piece.
    // Being excluded affects the count, not the replacement.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(occu[size_t(k)]->ThisDetachable);
        EXPECT_EQ(occu[size_t(k)]->SubstitutePath, s);
    }
    EXPECT_FALSE(occu[4]->ThisDetachable) << "another execution";

    // With "ObozNaimFrom" 2 the substitute's text is empty.
    velto::ctx().settings->ObozNaimFrom = QStringLiteral("2");
    // The substitute is added a second time as record 6 and does not take the place of record 5.
    // This call passes false as its last argument, and one piece is expected.
    v.SP_SubstituteAdd(s, y, kNames, QString(), QStringLiteral("01"), QString(), false, QString(),
                       nullptr, ver, false);
    ASSERT_EQ(occu.size(), 7u);
    EXPECT_EQ(occu[6]->LineNew, QString());
    EXPECT_EQ(occu[6]->Pieces, QStringLiteral("1"));
}

TEST(Substitutes, AddedFromTheMenuItClosesWhatItOpened)
{
    CadWorld w;
    Project p(w);
    // The substitute is made from a bar: opening it brings the bar along.
    const QString bar = p.save(*partNamed(QStringLiteral("Круг 30")), QStringLiteral("Круг.ipt"));
    // Opening the substitute opens the bar it is derived from too, so there are two documents to
    // close again. Closing the substitute alone would leave the bar behind.
    auto made = partNamed(QStringLiteral("АБВ.124 Вал"));
    made->componentDefinition->derivedPartComponents.push_back({bar});
    const QString s = p.save(*made, QStringLiteral("S.ipt"));
    const QString other = p.save(*partNamed(QStringLiteral("Д")), QStringLiteral("D.ipt"));
    w.start({other});
    clsVelto v = w.velto();
    const auto before = v.AipApp()->Documents();
    records() = {std::make_shared<clsOccu>()};
    std::int32_t ver = 0;
    v.SP_SubstituteAdd(s, p.path(QStringLiteral("Y.ipt")), kNames, QString(), QString(), QString(),
                       false, QString(), nullptr, ver, true);
    // At least the substitute must have been added, otherwise an unchanged list of documents would
    // only show that nothing had been opened.
    EXPECT_GE(records().size(), 2u);
    EXPECT_EQ(v.AipApp()->Documents(), before);
}

TEST(Substitutes, AStopLeavesTheArrayAsItWas)
{
    CadWorld w;
    Project p(w);
    const QString s = p.save(*partNamed(QStringLiteral("Шайба 8")), QStringLiteral("S.ipt"));
    w.start({s});
    clsVelto v = w.velto();
    auto& occu = records();
    // Two bare records and a stop that is raised before the call. The array must keep its size, so
    // no half-made substitute is left at its end.
    occu = {std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
    velto::ctx().StopFlag = true;
    std::int32_t ver = 0;
    v.SP_SubstituteAdd(s, QStringLiteral("y"), kNames, QString(), QString(), QString(), false,
                       QString(), nullptr, ver, true);
    EXPECT_EQ(occu.size(), 2u);
}

TEST(Blanks, TheBlankOfADocumentFollowsItsDerivedComponents)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Круг.ipt"));
    const QString source2 = dir.filePath(QStringLiteral("Лист.iam"));
    // The two sources need to exist as files, nothing more: the method returns their path, and the
    // content "{}" is enough for that. The third path stays without a file for the case that
    // expects no blank.
    testing_support::writeFile(source, "{}");
    testing_support::writeFile(source2, "{}");
    const QString missing = dir.filePath(QStringLiteral("Нет.ipt"));
    const struct {
        const char* what;
        // Each case starts from a fresh part and changes it by this function. The functions refer
        // to the path texts above, which live as long as the table does.
        std::function<void(cadm::Document&)> make;
        QString want;
    } cases[] = {
        {"derived part",
         [&](cadm::Document& d) {
             d.componentDefinition->derivedPartComponents.push_back({source});
         },
         source},
        {"derived assembly wins",
         [&](cadm::Document& d) {
             d.componentDefinition->derivedPartComponents.push_back({source});
             // With both kinds present the assembly is taken, even though the derived part was
             // added first: the choice goes by kind and not by order.
             d.componentDefinition->derivedAssemblyComponents.push_back({source2});
         },
         source2},
        {"iPart member",
         [&](cadm::Document& d) {
             // The derived part is the same as in the first case, and the member flag alone takes
             // the blank away. The factory flag in the next case does the same.
             d.componentDefinition->derivedPartComponents.push_back({source});
             d.componentDefinition->isiPartMember = true;
         },
         QString()},
        {"iPart factory",
         [&](cadm::Document& d) {
             d.componentDefinition->derivedPartComponents.push_back({source});
             d.componentDefinition->isiPartFactory = true;
         },
         QString()},
        {"mirrored",
         [&](cadm::Document& d) {
             cadm::DerivedComponent c{source};
             // A mirrored part is derived from its counterpart, which is not the material it is
             // made from. The source exists, so it is the flag that leads to the empty result.
             c.mirror = true;
             d.componentDefinition->derivedPartComponents.push_back(c);
         },
         QString()},
        {"link suppressed",
         [&](cadm::Document& d) {
             cadm::DerivedComponent c{source};
             c.SuppressLinkToFile = true;
             d.componentDefinition->derivedPartComponents.push_back(c);
         },
         QString()},
        {"source missing",
         [&](cadm::Document& d) {
             d.componentDefinition->derivedPartComponents.push_back({missing});
         },
         QString()},
    };
    CadWorld w;
    w.start({});
    clsVelto v = w.velto();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = cadm::Document::create(cadm::kPartDocumentObject);
        c.make(*d);
        EXPECT_EQ(v.SP_FullFileNameZagot(d), c.want);
    }
    // An assembly document can have a blank as well. The same document is then marked as a member,
    // which empties the answer although its derived component is still there.
    auto asse = cadm::Document::create(cadm::kAssemblyDocumentObject);
    asse->componentDefinition->derivedPartComponents.push_back({source});
    EXPECT_EQ(v.SP_FullFileNameZagot(asse), source);
    asse->componentDefinition->isiAssemblyMember = true;
    EXPECT_EQ(v.SP_FullFileNameZagot(asse), QString());
}

TEST(Blanks, NamesOfBlanksAndOfFiles)
{
    CadWorld w;
    w.start({});
    clsVelto v = w.velto();
    // With neither part number nor description the file name serves, cut at the opening bracket;
    // the blank before the bracket stays, hence "Лист 2 ". With both given they are joined by a
    // blank, with one of them it stands alone. Apostrophes become double quotes.
    const struct {
        const char* path;
        const char* pnum;
        const char* desc;
        const char* want;
    } blanks[] = {
        {"/p/Лист 2 [исп].ipt", "", "", "Лист 2 "},
        {"/p/Круг.ipt", "П1", "Лист", "П1 Лист"},
        {"/p/Круг.ipt", "", "Круг 'А'", "Круг \"А\""},
        {"/p/Круг.ipt", "П1", "", "П1"},
        // a description that opens the part number already, the kind of a standard item,
        // is not said twice; one that opens only part of its first word is
        {"/p/Круг.ipt", "Круг 30 ГОСТ 2590-2006", "Круг", "Круг 30 ГОСТ 2590-2006"},
        {"/p/Круг.ipt", "Круг", "круг", "Круг"},
        {"/p/Круг.ipt", "Кругляк 30", "Круг", "Кругляк 30 Круг"},
    };
    for (const auto& b : blanks)
        EXPECT_EQ(v.ZagotNaim(QString::fromUtf8(b.path), QString(), QString::fromUtf8(b.pnum),
                              QString::fromUtf8(b.desc)),
                  QString::fromUtf8(b.want))
            << b.path;

    // The file name without folder and extension is split at its first blank: "АБВ.001 Вал
    // ступенчатый" gives "АБВ.001" and "Вал ступенчатый". Both kinds of slash end a folder, a
    // bracketed ending is dropped, and two apostrophes become one double quote.
    const struct {
        const char* file;
        const char* oboz;
        const char* naim;
    } files[] = {
        {"D:\\Проект\\АБВ.001 Вал.ipt", "АБВ.001", "Вал"},
        {"/p/АБВ.001 Вал ступенчатый [1].ipt", "АБВ.001", "Вал ступенчатый"},
        {"АБВ.001.ipt", "АБВ.001", ""},
        {"/p/Болт ''М8''.ipt", "Болт", "\"М8\""},
    };
    for (const auto& f : files) {
        QString oboz, naim, both;
        v.ObozNaimFromFileName(QString::fromUtf8(f.file), oboz, naim, both);
        EXPECT_EQ(oboz, QString::fromUtf8(f.oboz)) << f.file;
        EXPECT_EQ(naim, QString::fromUtf8(f.naim)) << f.file;
        // The joined text is trimmed because one half may be empty: "АБВ.001" with no name would
        // otherwise end in a blank.
        EXPECT_EQ(both, (oboz + QLatin1Char(' ') + naim).trimmed());
    }
}

// Past 32,767 occurrences the running position goes on counting: every occurrence of a large
// assembly keeps a position of its own, in the order of the assembly.
TEST(AssemblyWalk, FortyThousandOccurrencesKeepTheirOrder)
{
    // The count lies above 32,767, the largest signed 16-bit number. A position kept in 16 bits
    // anywhere on the way would come out wrong from occurrence 32,768 on.
    constexpr int kCount = 40000;
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("АБВГ.000001"), QStringLiteral("Ось")),
                             QStringLiteral("A.ipt"));
    std::vector<std::shared_ptr<cadm::Occurrence>> all;
    all.reserve(kCount);
    // The occurrences share one file, so a single part is opened and the size of the test lies in
    // the walk alone. Their names count from 1 and match the expected positions.
    for (int k = 1; k <= kCount; ++k)
        all.push_back(occurrence(QStringLiteral("Ось:%1").arg(k), a));
    const QString asse = p.save(*assemblyOf(all), QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    ASSERT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    ASSERT_EQ(records().size(), size_t(kCount) + 1);
    const QList<int> got = positions();
    // The loop ends at the first wrong position and names it. Comparing two lists of 40,000
    // numbers would bury the place where the counting went wrong.
    for (int k = 0; k < kCount; ++k)
        if (got.at(k) != k + 1) {
            ADD_FAILURE() << "occurrence " << k + 1 << " has the position " << got.at(k);
            break;
        }
    EXPECT_EQ(records().back()->LineNew, QStringLiteral("Ось:%1").arg(kCount));
}

TEST(Blanks, ABlankThatIsNotOpenGivesNoRecordAStopAddsNoneAndPositionsGoPastSixteenBits)
{
    CadWorld w;
    Project p(w);
    const QString blank = p.save(*partNamed(QStringLiteral("Круг")), QStringLiteral("Круг.ipt"));
    auto shaft = partNamed(QStringLiteral("АБВ.123 Вал"));
    shaft->componentDefinition->derivedPartComponents.push_back({blank});
    const QString x = p.save(*shaft, QStringLiteral("X.ipt"));
    w.start({x});
    clsVelto v = w.velto();
    auto doc = v.AipApp()->ItemByName(x);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(v.AipApp()->ItemByName(blank)) << "the blank came with its part";
    auto& occu = records();
    // The array starts with record 0 and a bare record 1 that stands for the shaft. The variables
    // follow this: the last position given is 1, and z, the index of the last record, is 1.
    occu = {std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
    std::int32_t pos = 1;
    std::int32_t z = 1;
    // The same call is made four times under different conditions. pos and z are handed over as
    // variables that the method moves on when it adds a record, so their values afterwards tell
    // whether it did.
    const auto add = [&] {
        v.SP_ZagotAdd(doc, QStringLiteral("Вал:1"), 1, pos, z, kNames, QString(), QString(),
                      QString(), QString(), false, QString(), nullptr);
    };
    velto::ctx().StopFlag = true;
    add();
    velto::ctx().StopFlag = false;
    // A stop leaves all three as they were: index, array and position. A position used up without
    // a record would leave a gap in the numbering.
    EXPECT_EQ(z, 1);
    EXPECT_EQ(occu.size(), 2u);
    EXPECT_EQ(pos, 1);

    add(); // the blank open and no stop: its record comes
    EXPECT_EQ(z, 2);
    ASSERT_EQ(occu.size(), 3u);
    EXPECT_EQ(occu[2]->OccuNumber, 2);
    // The running position is a 32-bit number: it goes on past the largest 16-bit one.
    pos = 32767;
    add();
    EXPECT_EQ(pos, 32768);
    // The position is raised first and then given to the record: 32767 becomes 32768, and the
    // record holds 32768. The access is by at() because no ASSERT on the size comes before it.
    EXPECT_EQ(occu.at(3)->OccuNumber, 32768);

    // The blank's file is still on disk, but its document is closed. The method works on open
    // documents, so neither z nor the size moves; they stay at 3 and 4.
    v.AipApp()->Close(v.AipApp()->ItemByName(blank));
    add();
    EXPECT_EQ(z, 3);
    EXPECT_EQ(occu.size(), 4u);
}

TEST(AssemblyWalk, FurtherRecordsCountPiecesOfTheBlankButNotWhenExcluded)
{
    CadWorld w;
    Project p(w);
    const QString blank =
        p.save(*partNamed(QStringLiteral("Пруток 10")), QStringLiteral("Пруток.ipt"));
    auto bush = partNamed(QStringLiteral("АБВ.200 Втулка"));
    bush->componentDefinition->derivedPartComponents.push_back({blank});
    const QString x = p.save(*bush, QStringLiteral("X.ipt"));
    // The part made from the bar occurs three times, the last time with the dash of an excluded
    // occurrence. The blank has to count the other two.
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Втулка:1"), x),
                                             occurrence(QStringLiteral("Втулка:2"), x),
                                             occurrence(QStringLiteral("—Втулка:3"), x)}),
                                QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    ASSERT_TRUE(r.run(v));
    ASSERT_EQ(records().size(), 5u) << lines().join(QLatin1Char('|')).toStdString();
    const clsOccu& z = *records()[4];
    EXPECT_TRUE(z.ThisZagot);
    // The first occurrence creates the blank with one piece and the second raises it to two. The
    // excluded third adds nothing, but its link to the blank is set all the same.
    EXPECT_EQ(z.Pieces, QStringLiteral("2"));
    EXPECT_EQ(z.OccuNumber, 2) << "the blank takes the next running position";
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(records()[size_t(k)]->ZagotID, 4);
    // The blank is stored behind the three occurrences but is numbered right after the first one,
    // which brought it: 1 for the first bush, 2 for the blank, 3 and 4 for the other bushes.
    EXPECT_EQ(positions(), (QList<int>{1, 3, 4, 2}));
    expectWellFormed();
}

TEST(AssemblyWalk, AnOccurrenceOfABlanksOrASubstitutesFileIsOnePieceOfItsOwn)
{
    // Blank and substitute follow the same rule and share one test. In both rounds X.ipt occurs
    // three times and the file that stands behind it twice on its own account.
    for (const bool blankCase : {true, false}) {
        SCOPED_TRACE(blankCase ? "blank" : "substitute");
        CadWorld w;
        Project p(w);
        // Three occurrences of a part made from the bar, or storing the washer as its
        // substitute, then the bar or the washer itself.
        const QString other =
            blankCase ? p.save(*partNamed(QStringLiteral("Круг 30")), QStringLiteral("Круг.ipt"))
                      : p.save(*partNamed(QStringLiteral("Шайба 8")), QStringLiteral("S.ipt"));
        auto part = partNamed(QStringLiteral("АБВ.123 Вал"));
        if (blankCase) part->componentDefinition->derivedPartComponents.push_back({other});
        const QString x = p.save(*part, QStringLiteral("X.ipt"));
        auto first = occurrence(QStringLiteral("Вал:1"), x);
        // The first occurrence alone stores the substitute. The two after it must still count for
        // it, which gives the expected three pieces.
        if (!blankCase)
            first->attributeSets.Add(QStringLiteral("Velto"))
                ->Add(QStringLiteral("SubstituteRelativePath"), cadm::kStringType,
                      QStringLiteral("/Изделие/S.ipt"));
        const QString asse = p.save(*assemblyOf({first, occurrence(QStringLiteral("Вал:2"), x),
                                                 occurrence(QStringLiteral("Вал:3"), x),
                                                 occurrence(QStringLiteral("Свой:1"), other),
                                                 occurrence(QStringLiteral("Свой:2"), other)}),
                                    QStringLiteral("Узел.iam"));
        w.start({asse});
        clsVelto v = w.velto();
        Reading r;
        r.execution(0, asse);
        ASSERT_TRUE(r.run(v));
        // Record 0, five occurrences and one blank or substitute appended at 6. The file's own two
        // occurrences are not merged with that appended record although all three name the same
        // file.
        ASSERT_EQ(records().size(), 7u) << lines().join(QLatin1Char('|')).toStdString();
        const clsOccu& stands = *records()[6];
        EXPECT_TRUE(blankCase ? stands.ThisZagot : stands.ThisSubstitute);
        EXPECT_EQ(stands.Pieces, QStringLiteral("3"));
        for (size_t k : {4u, 5u}) {
            const clsOccu& own = *records()[k];
            EXPECT_EQ(own.FullFileName, other);
            EXPECT_EQ(own.Pieces, QStringLiteral("1")) << "one occurrence, one piece";
            EXPECT_FALSE(own.ThisDetachable || own.ThisFinished);
        }
        EXPECT_EQ(records()[5]->ObozNew(),
                  blankCase ? QStringLiteral("Круг 30") : QStringLiteral("Шайба 8"));
        expectWellFormed();
    }
}

TEST(AssemblyWalk, AnExcludedSubstituteReturnsWhenItsComponentOccursAgain)
{
    CadWorld w;
    Project p(w);
    const QString y = p.save(*partNamed(QStringLiteral("Шайба")), QStringLiteral("Y.ipt"));
    w.start({y});
    clsVelto v = w.velto();
    auto& occu = records();
    // A hand-made state in the middle of a walk: 1 is the component's first record, 2 its
    // substitute, 3 the substitute's blank, and 4 is the place reserved for the occurrence to be
    // read now.
    occu = {std::make_shared<clsOccu>(), std::make_shared<clsOccu>(), std::make_shared<clsOccu>(),
            std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
    clsOccu& first = *occu[1];
    first.FullFileName = y;
    first.ThisDetachable = true;
    first.SubstitutePathOld(QStringLiteral("/s.ipt"));
    first.SubstituteID = 2;
    clsOccu& sub = *occu[2];
    sub.ThisSubstitute = true;
    // The dash marks the substitute as excluded. A further included occurrence of its component
    // must take the dash away, or the new piece would be counted on a record that is left out.
    sub.LineNew = QStringLiteral("—Шайба 8");
    sub.Pieces = QStringLiteral("1");
    sub.ZagotID = 3;
    // i and oc both point at the reserved record 4, which the call fills. They are variables
    // because the method takes these counters over and may move them on.
    std::int32_t i = 4, oc = 4, level = 0, ver = 0;
    std::int32_t pos = 0;
    clsVelto::DrawingCache cache(1);
    EXPECT_FALSE(v.SP_OccurrencesQuery3(
        y, QString(), QString(), QStringLiteral("Шайба:2"), QString(), i, pos, oc, false, kNames,
        QString(), QString(), QString(), QString(), QString(), QString(), QString(), cache, false,
        QString(), level, nullptr, ver, cadm::kNormalBOMStructure));
    // One call changes three records: the substitute loses its dash and goes from 1 to 2 pieces,
    // its blank takes over the 2, and record 4 is linked to the substitute with the path that the
    // first record held as its old one.
    EXPECT_EQ(sub.LineNew, QStringLiteral("Шайба 8"));
    EXPECT_EQ(sub.Pieces, QStringLiteral("2"));
    EXPECT_EQ(occu[3]->Pieces, QStringLiteral("2")) << "the substitute's blank follows it";
    EXPECT_TRUE(occu[4]->ThisDetachable);
    EXPECT_EQ(occu[4]->SubstituteID, 2);
    EXPECT_EQ(occu[4]->SubstitutePath, QStringLiteral("/s.ipt"));
}

TEST(AssemblyWalk, WiringDocumentsAreCheckedAgainstTheDocumentsOfTheExecution)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    // Three occurrences of one part store a wiring document. The first and third name one that the
    // execution has, the second one that it does not have, and this is the only difference that
    // may decide whether the reference is kept.
    auto known = occurrence(QStringLiteral("А:1"), a);
    known->attributeSets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("ObozForWiring"), cadm::kStringType,
              QStringLiteral("АБВГ.301127.005 Э4"));
    auto unknown = occurrence(QStringLiteral("А:2"), a);
    unknown->attributeSets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("ObozForWiring"), cadm::kStringType,
              QStringLiteral("АБВГ.301127.006 Э4"));
    // The write-back names a wiring item's occurrence "ЭМ " and its line: read again, the name
    // loses the prefix and the line carries it once.
    auto named = occurrence(QStringLiteral("ЭМ А:3"), a);
    named->attributeSets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("ObozForWiring"), cadm::kStringType,
              QStringLiteral("АБВГ.301127.005 Э4"));
    const QString asse = p.save(*assemblyOf({known, unknown, named}), QStringLiteral("Узел.iam"));
    w.start({asse});
    clsVelto v = w.velto();
    // The hook stands in for the window's tab: one function gives the current picture key, the
    // other replaces it. The setter counts its calls, so setting the same key again would be
    // noticed.
    QString key = QStringLiteral("headsbor_wire");
    int keySet = 0;
    v.setExecutionTabHook({[&] { return key; },
                           [&](const QString& k) {
                               key = k;
                               ++keySet;
                           }});
    Reading r;
    r.execution(0, asse);
    // The execution's document is entered in two parts, base and code. Joined by a blank they give
    // "АБВГ.301127.005 Э4", the text the occurrences store.
    const int e = r.documents.append();
    r.documents.at(velto::Doku::Base, e) = QStringLiteral("АБВГ.301127.005");
    r.documents.at(velto::Doku::DocCode, e) = QStringLiteral("Э4");
    ASSERT_TRUE(r.run(v));
    ASSERT_EQ(records().size(), 4u);
    EXPECT_EQ(records()[1]->ObozForWiring, QStringLiteral("АБВГ.301127.005 Э4"));
    // An accepted wiring reference puts the prefix into LineOld; the second record, whose
    // reference was dropped, keeps its plain name. The third already had the prefix and must not
    // get it twice.
    EXPECT_EQ(records()[1]->LineOld, QStringLiteral("ЭМ А:1"));
    EXPECT_EQ(records()[2]->ObozForWiring, QString());
    EXPECT_EQ(records()[2]->LineOld, QStringLiteral("А:2"));
    EXPECT_EQ(records()[3]->LineOld, QStringLiteral("ЭМ А:3"));
    EXPECT_EQ(records()[3]->LineNew, QStringLiteral("А:3"));
    EXPECT_EQ(key, QStringLiteral("headsborwire"));
    // Records 1 and 3 are both for wiring. The first one changes the key from "headsbor_wire" to
    // "headsborwire", and the second finds it changed already.
    EXPECT_EQ(keySet, 1) << "two records for wiring, the tab's picture set once";
}

// A Cancel to the item-number question ends the taking-over of item numbers; the reading
// itself has run to its end and keeps what it read.
TEST(AssemblyReading, CancelledItemNumberQuestionEndsOnlyThePartsListReading)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    auto assembly = assemblyOf({occurrence(QStringLiteral("А:1"), a)});
    // The question about item numbers needs something to ask about: the structured view is
    // switched on, and its row gets the item number "Б" while the drawing shows the same assembly.
    assembly->componentDefinition->bom.StructuredViewEnabled = true;
    assembly->componentDefinition->BOMViewOfType(cadm::kStructuredBOMViewType)
        ->rows.at(0)
        .itemNumber = QStringLiteral("Б");
    const QString asse = p.save(*assembly, QStringLiteral("АБВ.000 Узел.iam"));
    auto drawing = CadWorld::drawing(1);
    CadWorld::addView(*drawing, 0, QStringLiteral("Вид1"), asse);
    const QString draw = p.save(*drawing, QStringLiteral("Чертёж.idw"));
    w.start({draw});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse, QString(), QStringLiteral("АБВ.000"));
    // The answer has to be waiting before the reading starts, because the question comes up inside
    // run. The value 2 stands for Cancel.
    w.messages.answer(2);
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(w.messages.texts().size(), 1);
    // The Cancel is not a stop: the reading ends as completed, the panels are emptied as after any
    // full reading, and the stop flag stays down.
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    EXPECT_TRUE(r.bar.panel(QStringLiteral("state"))->text().isEmpty());
    EXPECT_TRUE(r.bar.panel(QStringLiteral("rec"))->text().isEmpty());
    EXPECT_FALSE(velto::ctx().StopFlag);
}

// A part file in the project that is a link to a document elsewhere: the CAD model left the
// component unresolved, but the reading opened the file by its path and took its designation.
// The reading takes nothing from it and names it among the files it could not read.
TEST(AssemblyReading, AComponentTheModelLeftUnresolvedGivesNothingAndIsNamed)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("АБВГ.1")), QStringLiteral("A.ipt"));
    const QString outside = w.path(QStringLiteral("elsewhere/Чужая.ipt"));
    QDir().mkpath(QFileInfo(outside).path());
    cadm::writeDocument(*partNamed(QStringLiteral("ЧУЖОЕ.1")), outside);
    const QString link = p.path(QStringLiteral("Ссылка.ipt"));
    // The link is what the test is about, so a system that cannot create it ends the test here and
    // not with a misleading failure later.
    ASSERT_TRUE(QFile::link(outside, link));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a),
                                             occurrence(QStringLiteral("Ссылка:1"), link)}),
                                QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse);
    // As with a missing file, the result is true and the failure is told by LastReadingEnd.
    EXPECT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Failed);
    bool linked = false;
    for (size_t k = 1; k < records().size(); ++k) {
        const clsOccu& rec = *records()[k];
        // No record may carry the designation of the document behind the link, whichever record it
        // is. The good part beside it must still be read as usual.
        EXPECT_NE(rec.ObozOld(), QStringLiteral("ЧУЖОЕ.1")) << k;
        if (rec.FullFileName == link) linked = true;
        if (rec.FullFileName == a) EXPECT_EQ(rec.ObozOld(), QStringLiteral("АБВГ.1"));
    }
    EXPECT_TRUE(linked) << "the component still has its record";
    const QStringList texts = w.messages.texts();
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    // The message names the path of the link, as the assembly refers to it, and not the place the
    // link leads to. Comparing the whole text also shows that no other file is listed.
    EXPECT_EQ(texts.front(), QStringLiteral("Не удалось прочитать файлы:\r\n") + link);
    EXPECT_FALSE(v.AipApp()->ItemByName(link)) << "never opened by its path";
}
