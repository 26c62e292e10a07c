// Every field of every record a reading makes, over a generated assembly that holds what a
// reading meets (files repeated within and across executions, phantom and ordinary
// sub-assemblies, blanks and substitutes, virtual components, a wire assembly, files of two
// projects, stored sets "Velto"), against the records as they were read when the reading's
// inner steps were last rewritten for speed. Read twice: the second reading finds the sets the
// first one added and makes its records where the first one's were.
//
// VELTO_RECORDS_DUMP=<file> writes what the reading gives there, to look at a difference.

#include "ReadingFixture.h"

#include "cad/SameTextIndex.h"
#include "cad/TextScan.h"
#include "cad/clsOccu.h"
#include "platform/cadmodel/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

namespace {

// A text as it stands, told apart from no text (`~`), the temporary folder written as <root>.
struct RecordTexts {
    QString root;
    QString operator()(const QString& s) const
    {
        if (s.isNull()) return QStringLiteral("~");
        return QLatin1Char('\'') + QString(s).replace(root, QStringLiteral("<root>")) +
               QLatin1Char('\'');
    }
};

QString dumpReadRecord(const clsOccu& r, const RecordTexts& t)
{
    const auto n = [](auto v) { return QString::number(v); };
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    QStringList f = {
        t(r.mRefDesOld),
        t(r.RefDes),
        n(r.mOccuNumberOld),
        n(r.OccuNumber),
        n(r.OccuID),
        n(r.ZagotID),
        n(r.SubstituteID),
        n(r.DetachableID),
        t(r.mPoziOld),
        t(r.POZI),
        t(r.LineOld),
        t(r.LineNew),
        t(r.FileName),
        t(r.FullFileName),
        t(r.Pieces),
        n(r.ShIndex),
        t(r.VarCode),
        t(r.VarNumb),
        b(r.ThisLeaderNote) + b(r.ThisVirtComp) + b(r.ThisBulkItem) + b(r.ThisFinished) +
            b(r.ThisZagot) + b(r.ThisDetachable) + b(r.ThisSubstitute) + b(r.ConstData) +
            b(r.ModelIsUpdated),
        n(r.ThisAdaptedAsse),
        n(r.mPartOfBoughtArticleOld),
        n(r.PartOfBoughtArticle),
        t(r.mSubstitutePathOld),
        t(r.SubstitutePath),
        t(r.mPoziAsPrevOld),
        t(r.PoziAsPrev),
        t(r.mObozForWiringOld),
        t(r.ObozForWiring),
        n(r.SeeItemIndex),
        t(r.DrawPath()),
        t(r.DrawOboz()),
        t(r.DrawSize()),
        t(r.DrawPrim()),
        t(r.ObozOld()),
        t(r.ObozNew()),
        t(r.DescOld()),
        t(r.DescNew()),
        t(r.SnumOld()),
        t(r.SnumNew()),
        t(r.Material()),
        t(r.Mass()),
        t(r.Density()),
        t(r.Area()),
        t(r.Volume()),
        t(r.ProjName()),
        t(r.DirProjects()),
        t(r.VarLite()),
        t(r.ObozProd()),
        t(r.PrimaryUsed()),
        t(r.Qualifier()),
        t(r.InstanceName()),
        t(r.ZagotPath()),
        t(r.FinishedPath()),
        t(r.DetachablePath()),
        t(r.DetachablePozi()),
        t(r.SubstitutePozi()),
        t(r.SubstitutePrim()),
        t(r.Sect()),
        t(r.Quantity()),
        t(r.Lenght()),
        t(r.Width()),
        t(r.Height()),
    };
    for (const QString& p : r.FinishedPaths())
        f << t(p);
    return f.join(QLatin1Char('|'));
}

// The generated assembly: two executions over the files of two projects.
struct GeneratedReadingTree {
    CadWorld& w;
    Project p;
    std::mt19937 random{20261217};
    QStringList parts;
    QString blank, substitute, phantom, ordinary, harness, base, execution01;

    unsigned next(unsigned n) { return unsigned(random() % n); }

    QString savedPart(int k, const QString& rel)
    {
        auto d = partNamed(k % 9 == 4 ? QStringLiteral("АБВ.%1 'Ось'").arg(k)
                                      : QStringLiteral("АБВ.%1").arg(k),
                           k % 3 == 0 ? QString() : QStringLiteral("Деталь %1").arg(k));
        if (k % 4 == 1) d->setDesignProperty(cadm::kStockNumberPos, QStringLiteral("С-%1").arg(k));
        if (k % 5 == 2)
            d->propertySets.Item(4)->Add(QStringLiteral("%1.50 mm").arg(10 + k),
                                         QStringLiteral("L"));
        if (k % 7 == 3)
            d->propertySets.Item(4)->Add(QStringLiteral("30,0 mm"), QStringLiteral("Width"));
        d->componentDefinition->volume = 5 + k % 11;
        if (k == 5 || k == 6) d->componentDefinition->derivedPartComponents.push_back({blank});
        return p.save(*d, rel);
    }

    std::shared_ptr<cadm::Occurrence> randomOccurrence(int k)
    {
        const unsigned pick = next(100);
        QString file = pick < 4   ? blank
                       : pick < 8 ? substitute
                                  : parts[qsizetype(next(unsigned(parts.size())))];
        static const char* const names[] = {"Деталь", "Болт 'М8'", "—Шайба", " Ось ", "", "Вал"};
        QString name = QString::fromUtf8(names[next(6)]);
        if (!name.isEmpty()) name += QStringLiteral(":%1").arg(k);
        auto o = occurrence(name, file);
        const unsigned set = next(10);
        if (set == 0) {
            o->attributeSets.Add(QStringLiteral("Velto"))
                ->Add(QStringLiteral("SubstituteRelativePath"), cadm::kStringType,
                      QStringLiteral(" /Изделие/S.ipt "));
        } else if (set == 1) {
            auto s = o->attributeSets.Add(QStringLiteral("Velto"));
            s->Add(QStringLiteral("OccuPosition"), cadm::kIntegerType, 500 + k);
            s->Add(QStringLiteral("PoziAsPrev"), cadm::kStringType, QStringLiteral(" 7 "));
            s->Add(QStringLiteral("SubstitutePrim"), cadm::kStringType, QStringLiteral("прим."));
            s->Add(QStringLiteral("ObozForWiring"), cadm::kStringType, QStringLiteral("ЭЗ.1"));
            s->Add(QStringLiteral("PartOfBoughtArticle"), cadm::kIntegerType, 2);
        } else if (set == 2) {
            // Another set before it, and its attributes in another order.
            o->attributeSets.Add(QStringLiteral("Другой"));
            auto s = o->attributeSets.Add(QStringLiteral("Velto"));
            s->Add(QStringLiteral("ObozForWiring"), cadm::kStringType, QStringLiteral(" "));
            s->Add(QStringLiteral("PoziAsPrev"), cadm::kStringType, QStringLiteral("3а"));
            s->Add(QStringLiteral("OccuPosition"), cadm::kIntegerType, k);
        }
        return o;
    }

    explicit GeneratedReadingTree(CadWorld& world) : w(world), p(world)
    {
        testing_support::writeFile(w.path(QStringLiteral("projects/Другое/Другое.ipj")), "{}");
        blank = p.save(*partNamed(QStringLiteral("Пруток 10")), QStringLiteral("Пруток.ipt"));
        substitute = p.save(*partNamed(QStringLiteral("Шайба 8")), QStringLiteral("S.ipt"));
        for (int k = 0; k < 24; ++k) {
            const QString folder = k % 3 == 0 ? QStringLiteral("Д/") : QStringLiteral("Б/");
            parts << savedPart(k, folder + QStringLiteral("%1.ipt").arg(k));
        }
        for (int k = 24; k < 28; ++k) {
            const QString path = w.path(QStringLiteral("projects/Другое/%1.ipt").arg(k));
            auto d = partNamed(QStringLiteral("ЧЖ.%1").arg(k), QStringLiteral("Чужая"));
            cadm::writeDocument(*d, path);
            parts << path;
        }
        std::vector<std::shared_ptr<cadm::Occurrence>> inner, deeper, own;
        for (int k = 0; k < 6; ++k)
            deeper.push_back(randomOccurrence(k));
        auto nested = occurrence(QStringLiteral("Вложенный:1"),
                                 p.save(*assemblyOf(deeper), QStringLiteral("Вложенный.iam")));
        nested->bomStructure = cadm::kPhantomBOMStructure;
        for (int k = 0; k < 15; ++k)
            inner.push_back(randomOccurrence(k));
        inner.insert(inner.begin() + 7, nested);
        phantom = p.save(*assemblyOf(inner), QStringLiteral("Крепёж.iam"));
        for (int k = 0; k < 4; ++k)
            own.push_back(randomOccurrence(k));
        ordinary = p.save(*assemblyOf(own), QStringLiteral("Узел 2.iam"));
        auto wires = assemblyOf({});
        for (const char* q : {"1200", "350,4 мм"}) {
            auto wire = wires->componentDefinition->AddVirtual(QStringLiteral("Провод"));
            wire->virtualDefinition->virtualQuantity = QString::fromUtf8(q);
            wire->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
                QStringLiteral("ПВ3.Wire");
        }
        harness = p.save(*wires, QStringLiteral("Жгут.iam"));
        base = p.save(*topAssembly(90, true), QStringLiteral("Изделие.iam"));
        execution01 = p.save(*topAssembly(40, false), QStringLiteral("Изделие-01.iam"));
        p.start({base, execution01});
    }

    std::shared_ptr<cadm::Document> topAssembly(int occurrences, bool withVirtual)
    {
        auto top = assemblyOf({});
        auto& list = top->componentDefinition->occurrences;
        for (int k = 0; k < occurrences; ++k) {
            list.push_back(randomOccurrence(k));
            if (k % 30 == 10) {
                auto o = occurrence(QStringLiteral("Крепёж:%1").arg(k), phantom);
                o->bomStructure = cadm::kPhantomBOMStructure;
                list.push_back(o);
            }
            if (k == 20) list.push_back(occurrence(QStringLiteral("Узел 2:1"), ordinary));
            if (k == 25) list.push_back(occurrence(QStringLiteral("Жгут 1:1"), harness));
        }
        if (withVirtual) {
            auto tape = top->componentDefinition->AddVirtual(QStringLiteral("Лента"));
            tape->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
                QStringLiteral("Лента ПВХ");
            tape->virtualDefinition->virtualQuantity = QStringLiteral("2,5 м");
            auto clamp = top->componentDefinition->AddVirtual(QStringLiteral("Хомут"));
            clamp->virtualDefinition->virtualQuantity = QStringLiteral("4");
        }
        return top;
    }
};

// The records from 1 on, one line each.
QStringList dumpOf(const std::vector<std::shared_ptr<clsOccu>>& held, const RecordTexts& t)
{
    QStringList dump;
    for (size_t k = 1; k < held.size(); ++k)
        dump << dumpReadRecord(*held[k], t);
    return dump;
}

// A reading of both executions of the tree by `v`, its records one line each.
QStringList readingOf(clsVelto& v, const GeneratedReadingTree& tree, const RecordTexts& t)
{
    Reading r;
    r.execution(0, tree.base);
    r.execution(1, tree.execution01, QStringLiteral("01"));
    EXPECT_TRUE(r.run(v));
    return dumpOf(records(), t);
}

// The records of a reading, record by record, as those of a wrapper that read nothing before.
void expectAsAFreshReading(const QStringList& got, const QStringList& fresh)
{
    ASSERT_EQ(got.size(), fresh.size());
    for (qsizetype k = 0; k < got.size(); ++k)
        EXPECT_EQ(got[k].toStdString(), fresh[k].toStdString()) << "record " << k + 1;
}

} // namespace

TEST(ReadingRecords, EveryFieldOfEveryRecordIsWhatItWasReadAs)
{
    CadWorld w;
    GeneratedReadingTree tree(w);
    clsVelto v = w.velto();
    const RecordTexts t{QDir(w.dir.path()).absolutePath()};
    QStringList dump;
    for (int reading = 1; reading <= 2; ++reading) {
        Reading r;
        r.execution(0, tree.base);
        r.execution(1, tree.execution01, QStringLiteral("01"));
        ASSERT_TRUE(r.run(v));
        dump << QStringLiteral("reading %1: %2 records").arg(reading).arg(records().size() - 1);
        for (size_t k = 1; k < records().size(); ++k)
            dump << dumpReadRecord(*records()[k], t);
    }
    const QByteArray actual = dump.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (const QByteArray out = qgetenv("VELTO_RECORDS_DUMP"); !out.isEmpty())
        testing_support::writeFile(QString::fromLocal8Bit(out), actual);
    const QList<QByteArray> expected =
        testing_support::readFile(
            testing_support::fixture(QStringLiteral("cad/reading-records.txt")))
            .split('\n');
    const QList<QByteArray> got = actual.split('\n');
    ASSERT_FALSE(expected.size() < 100) << "the fixture of the records is missing";
    for (qsizetype k = 0; k < std::min(expected.size(), got.size()); ++k)
        ASSERT_EQ(got[k].toStdString(), expected[k].toStdString()) << "line " << k + 1;
    EXPECT_EQ(got.size(), expected.size());
}

// The index the reading asks at every occurrence answers as a general hash table would, over
// texts of equal characters held apart, numbers noted again, growth and clearing.
TEST(SameTextIndex, AnswersAsAHashTableByTheIdentityOfTheText)
{
    std::vector<QString> texts;
    for (int k = 0; k < 300; ++k)
        texts.push_back(QStringLiteral("Деталь %1").arg(k % 150)); // each characters twice
    SameTextIndex index;
    QHash<const QChar*, std::int32_t> expected;
    std::mt19937 random(82);
    for (int step = 0; step < 5000; ++step) {
        const QString& t = texts[random() % texts.size()];
        const unsigned what = random() % 100;
        if (what < 45) {
            const std::int32_t value = std::int32_t(random() % 1000);
            index.insert(t.constData(), value);
            expected.insert(t.constData(), value);
        } else if (what == 99) {
            index.clear();
            expected.clear();
        } else {
            const std::int32_t* got = index.find(t.constData());
            ASSERT_EQ(got != nullptr, expected.contains(t.constData())) << step;
            if (got) {
                EXPECT_EQ(*got, expected.value(t.constData())) << step;
            }
        }
        ASSERT_EQ(index.size(), size_t(expected.size()));
    }
    index.reserve(1000);
    EXPECT_EQ(index.size(), size_t(expected.size())) << "room made keeps what is noted";
    for (const QString& t : texts)
        EXPECT_EQ(index.find(t.constData()) != nullptr, expected.contains(t.constData()));
}

// What a reading keeps from the paths it met stays right when the session's documents change
// their paths between readings: saved under other names (in another folder and in the same
// one, one of them a path of the same length that differs in one character). The next reading
// by the same wrapper gives
// every field of every record as a wrapper that read nothing before.
TEST(ReadingRecords, AReadingAfterPathsChangedIsAFreshOne)
{
    CadWorld w;
    GeneratedReadingTree tree(w);
    const RecordTexts t{QDir(w.dir.path()).absolutePath()};
    const auto read = [&](clsVelto& v) { return readingOf(v, tree, t); };
    clsVelto v = w.velto();
    const QStringList before = read(v);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(read(v), before) << "a second reading of the same session";

    const clsVelto::App app = v.AipApp();
    ASSERT_TRUE(app);
    const auto moved = [&](const QString& from, const QString& to) {
        const auto doc = app->ItemByName(from);
        ASSERT_TRUE(doc) << from.toStdString();
        app->SaveAs(*doc, to);
    };
    moved(tree.parts[1], w.path(QStringLiteral("projects/Другое/Новое имя.ipt")));
    moved(tree.parts[2], QFileInfo(tree.parts[2]).absolutePath() + QStringLiteral("/Другое.ipt"));
    // A path of the same length: only its characters say it is another file.
    const auto same = app->ItemByName(tree.parts[4]);
    ASSERT_TRUE(same);
    QString renamed = tree.parts[4];
    renamed.chop(5);
    renamed += QStringLiteral("9.ipt");
    app->SaveAs(*same, renamed);
    same->fullDocumentName = tree.parts[4];
    same->fullDocumentName.replace(same->fullDocumentName.size() - 5, 1, QLatin1Char('9'));
    ASSERT_EQ(same->fullDocumentName, renamed);

    const QStringList after = read(v);
    clsVelto fresh = w.velto();
    expectAsAFreshReading(after, read(fresh));
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.join(QString()).contains(QStringLiteral("'Новое имя.ipt'")));
}

// A record made again for its file takes the texts of the one it replaces only where they are
// still the file's. After each change (a part's description, its volume, a stock number turned
// to an empty text and then to no text) the next reading by the same wrapper gives every field
// of every record as a wrapper that read nothing before; a record of the new reading written
// shows in no other.
TEST(ReadingRecords, AReadingAfterTextsChangedIsAFreshOne)
{
    CadWorld w;
    GeneratedReadingTree tree(w);
    const RecordTexts t{QDir(w.dir.path()).absolutePath()};
    const auto read = [&](clsVelto& v) { return readingOf(v, tree, t); };
    clsVelto v = w.velto();
    QStringList before = read(v);
    ASSERT_FALSE(before.isEmpty());
    const clsVelto::App app = v.AipApp();
    ASSERT_TRUE(app);
    const auto doc = [&](int part) { return app->ItemByName(tree.parts[part]); };
    ASSERT_TRUE(doc(1) && doc(5) && doc(13));

    const std::vector<std::function<void()>> changes = {
        [&] {
            doc(1)->setDesignProperty(cadm::kDescriptionPos, QStringLiteral("Новое название"));
            doc(13)->componentDefinition->volume += 1;
            doc(5)->setDesignProperty(cadm::kStockNumberPos, QStringLiteral(""));
        },
        [&] { doc(5)->setDesignProperty(cadm::kStockNumberPos, QString()); },
    };
    for (size_t step = 0; step < changes.size(); ++step) {
        SCOPED_TRACE(step);
        changes[step]();
        const QStringList after = read(v);

        // A record of a file that has further records, written: no other record shows it.
        size_t written = 0;
        for (size_t k = 1; k < records().size() && !written; ++k)
            for (size_t m = k + 1; m < records().size(); ++m)
                if (!records()[k]->FullFileName.isEmpty() && !records()[k]->ThisZagot &&
                    records()[m]->FullFileName == records()[k]->FullFileName) {
                    written = k;
                    break;
                }
        ASSERT_GT(written, 0u);
        records()[written]->DescNew(QStringLiteral("Правка"));
        QStringList afterWrite = dumpOf(records(), t);
        afterWrite[qsizetype(written) - 1] = after[qsizetype(written) - 1];
        EXPECT_EQ(afterWrite, after) << "a write to one record shows in no other";

        clsVelto fresh = w.velto();
        expectAsAFreshReading(after, read(fresh));
        EXPECT_NE(after, before);
        // The next step reads again by the wrapper that read this one.
        before = read(v);
        EXPECT_EQ(before, after);
    }
    EXPECT_TRUE(before.join(QString()).contains(QStringLiteral("'Новое название'")));
}

// The apostrophe check of the names answers as a search character by character, for every
// length around the eight characters a step takes and the apostrophe at every place.
TEST(TextScan, HoldsApostropheAnswersAsASearchOfEachCharacter)
{
    const auto searched = [](const QString& s) { return s.contains(QLatin1Char('\'')); };
    for (int n = 0; n <= 40; ++n) {
        QString plain;
        for (int k = 0; k < n; ++k)
            plain += QChar(k % 2 ? u'Д' : u'a' + k % 26);
        EXPECT_EQ(velto::HoldsApostrophe(plain), searched(plain)) << n;
        for (int at = 0; at < n; ++at) {
            for (const QChar c : {QChar(u'\''), QChar(0x2019), QChar(0x0127)}) {
                QString s = plain;
                s[at] = c;
                EXPECT_EQ(velto::HoldsApostrophe(s), searched(s)) << n << " " << at;
            }
        }
    }
}
