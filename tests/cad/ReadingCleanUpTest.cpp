// What the reading closes again and reports at its end, and values it gives the records.

#include "ReadingFixture.h"

#include "cad/clsOccu.h"
#include "core/clsFunc.h"
#include "platform/widgets/StatusPanel.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool hasRecord(const QString& lineNew)
{
    if (records().empty()) return false;
    return std::any_of(records().begin() + 1, records().end(),
                       [&](const auto& o) { return o->LineNew == lineNew; });
}

// The files of the open documents, sorted: equal lists are the same documents open.
QStringList openFiles(const cadm::Application& app)
{
    QStringList files;
    for (const DocPtr& d : app.Documents())
        files << d->fullFileName;
    files.sort();
    return files;
}

// The window's timer shows each execution; the user presses Stop once the file named is open.
void showExecutions(QTimer& timer, const std::shared_ptr<cadm::Application>& app,
                    const QString& stopOnceOpen)
{
    timer.setInterval(0);
    if (stopOnceOpen.isEmpty()) return;
    QObject::connect(&timer, &QTimer::timeout, [app, stopOnceOpen] {
        if (app->ItemByName(stopOnceOpen)) velto::ctx().StopFlag = true;
    });
}

// A wire assembly of two virtual wires of the marks given.
DocPtr harnessOf(const char* pn1, const char* pn2)
{
    auto harness = assemblyOf({});
    auto add = [&](const char* name, const char* q, const char* pn) {
        auto w = harness->componentDefinition->AddVirtual(QString::fromUtf8(name));
        w->virtualDefinition->virtualQuantity = QString::fromUtf8(q);
        w->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
            QString::fromUtf8(pn);
    };
    add("Провод 1", "1200", pn1);
    add("Провод 2", "350,4 мм", pn2);
    return harness;
}

// The demo project copied into the world's folder, its session the running CAD application's;
// a test may change the copy before the program attaches.
void copyDemo(const CadWorld& w)
{
    const QDir from(QStringLiteral(VELTO_SOURCE_DIR "/data/demo"));
    int copied = 0;
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = w.path(QStringLiteral("demo/") + from.relativeFilePath(file));
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(file, to)) << to.toStdString();
        ++copied;
    }
    ASSERT_GT(copied, 0) << "no demo under " << from.path().toStdString();
    qputenv("VELTO_CAD_SESSION", w.path(QStringLiteral("demo/session.json")).toUtf8());
}

QString demoPath(const CadWorld& w, const char* rel)
{
    return w.path(QStringLiteral("demo/") + QString::fromUtf8(rel));
}

// The demo's two executions: the assembly and its execution -01.
void demoExecutions(Reading& r, const CadWorld& w)
{
    const QString base = QStringLiteral("АБВГ.301100.000");
    r.execution(0, demoPath(w, "Привод/АБВГ.301100.000 Привод.iam"), QString(), base);
    r.execution(1, demoPath(w, "Привод/АБВГ.301100.000-01 Привод.iam"), QStringLiteral("01"), base);
}

} // namespace

// A further record of a file is a copy of the first: nothing is read from the document, which
// stays unopened. The first record of the file reads it unseen and closes it again.
TEST(ReadingCleanUp, AFurtherRecordCopiesTheFirstAndOpensNothing)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("ИЗ.ФАЙЛА")), QStringLiteral("A.ipt"));
    const QString other = p.save(*partNamed(QStringLiteral("ДРУГОЙ")), QStringLiteral("O.ipt"));
    p.start({other});
    clsVelto v = w.velto();
    const QStringList before = openFiles(*v.AipApp());
    auto& occu = records();
    occu = {std::make_shared<clsOccu>(), std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
    // Values the file does not give: a read of the file would show.
    clsOccu& first = *occu[1];
    first.FullFileName = a;
    first.ObozNew(QStringLiteral("КОПИЯ"));
    first.Mass(QStringLiteral("0,5 кг"));
    first.Density(QStringLiteral("2,7"));
    first.Pieces = QStringLiteral("1");
    std::int32_t i = 2, oc = 2, level = 0, ver = 0;
    std::int32_t pos = 0;
    clsVelto::DrawingCache cache(1);
    EXPECT_FALSE(v.SP_OccurrencesQuery3(a, QString(), QString(), QStringLiteral("Ось:2"), QString(),
                                        i, pos, oc, false, kNames, QString(), QString(), QString(),
                                        QString(), QString(), QString(), QString(), cache, false,
                                        QString(), level, nullptr, ver, cadm::kNormalBOMStructure));
    EXPECT_EQ(occu[2]->ObozNew(), QStringLiteral("КОПИЯ"));
    EXPECT_EQ(occu[2]->Mass(), QStringLiteral("0,5 кг"));
    EXPECT_EQ(occu[2]->Density(), QStringLiteral("2,7"));
    EXPECT_FALSE(v.AipApp()->ItemByName(a)) << "the file was opened";
    EXPECT_EQ(openFiles(*v.AipApp()), before);

    occu = {std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
    i = 1;
    oc = 1;
    EXPECT_TRUE(v.SP_OccurrencesQuery3(a, QString(), QString(), QStringLiteral("Ось:1"), QString(),
                                       i, pos, oc, false, kNames, QString(), QString(), QString(),
                                       QString(), QString(), QString(), QString(), cache, false,
                                       QString(), level, nullptr, ver, cadm::kNormalBOMStructure));
    EXPECT_EQ(occu[1]->ObozNew(), QStringLiteral("ИЗ.ФАЙЛА"));
    EXPECT_EQ(occu[1]->Density(), QStringLiteral("7,85"));
    EXPECT_EQ(openFiles(*v.AipApp()), before) << "the file stays open";
}

// A wire assembly of an execution whose assembly was not open is closed again with it, whether
// the reading runs to its end or is stopped.
TEST(ReadingCleanUp, TheWireAssemblyOfAnExecutionNotOpenIsClosedAgain)
{
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "to its end");
        CadWorld w;
        Project p(w);
        const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
        const QString b = p.save(*partNamed(QStringLiteral("Б")), QStringLiteral("B.ipt"));
        const QString h = p.save(*harnessOf("ПВ3", "ПВ3"), QStringLiteral("Жгут.iam"));
        const QString asse0 =
            p.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a)}), QStringLiteral("У.iam"));
        std::vector<std::shared_ptr<cadm::Occurrence>> occs;
        occs.push_back(occurrence(QStringLiteral("Жгут 1:1"), h));
        for (int k = 0; k < 40; ++k)
            occs.push_back(occurrence(QStringLiteral("Б:%1").arg(k + 1), b));
        const QString asse1 = p.save(*assemblyOf(occs), QStringLiteral("У-01.iam"));
        p.start({asse0});
        clsVelto v = w.velto();
        const auto app = v.AipApp();
        const QStringList before = openFiles(*app);
        ASSERT_FALSE(app->ItemByName(h));
        Reading r;
        r.execution(0, asse0);
        r.execution(1, asse1, QStringLiteral("01"));
        QTimer timer;
        // Stopped only once the wire assembly is open: a stopped end shows it was opened.
        showExecutions(timer, app, stop ? h : QString());
        r.timer = &timer;
        ASSERT_TRUE(r.run(v));
        velto::ctx().StopFlag = false;
        EXPECT_EQ(v.LastReadingEnd(),
                  stop ? clsVelto::ReadingEnd::Stopped : clsVelto::ReadingEnd::Completed);
        if (!stop) {
            ASSERT_TRUE(hasRecord(QStringLiteral("Жгут 1:1"))) << "the wire assembly was not read";
        }
        EXPECT_FALSE(app->ItemByName(h)) << "the wire assembly stays open";
        EXPECT_FALSE(app->ItemByName(asse1));
        EXPECT_FALSE(app->ItemByName(b));
        EXPECT_EQ(openFiles(*app), before);
    }
}

// Files that do not open, in two executions: after the messages of the reading itself, one
// message at the end names each file once.
TEST(ReadingCleanUp, UnreadFilesOfTwoExecutionsAreNamedOnceInOneMessageAtTheEnd)
{
    CadWorld w;
    Project p(w);
    const QString gone1 = p.path(QStringLiteral("Нет1.ipt"));
    const QString gone2 = p.path(QStringLiteral("Нет2.ipt"));
    const QString h = p.save(*harnessOf("ПВ1", "ПВ3"), QStringLiteral("Жгут.iam"));
    const QString asse0 =
        p.save(*assemblyOf({occurrence(QStringLiteral("Нет1:1"), gone1)}), QStringLiteral("У.iam"));
    const QString asse1 = p.save(*assemblyOf({occurrence(QStringLiteral("Нет1:1"), gone1),
                                              occurrence(QStringLiteral("Нет2:1"), gone2),
                                              occurrence(QStringLiteral("Жгут 1:1"), h)}),
                                 QStringLiteral("У-01.iam"));
    p.start({asse0});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse0);
    r.execution(1, asse1, QStringLiteral("01"));
    EXPECT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Failed);
    const QStringList texts = w.messages.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.front().contains(QStringLiteral("разных марок")));
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("Не удалось прочитать файлы:\r\n")));
    EXPECT_EQ(texts.back().count(QStringLiteral("Нет1.ipt")), 1);
    EXPECT_EQ(texts.back().count(QStringLiteral("Нет2.ipt")), 1);
}

// From the demo drawing the records of each execution take the item numbers of the parts list
// of its view, the leader note its own; the reading leaves open what was open, and no more.
TEST(ReadingValues, FromTheDemoDrawingTheRecordsTakeTheItemNumbersOfItsPartsLists)
{
    CadWorld w;
    ASSERT_NO_FATAL_FAILURE(copyDemo(w));
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto app = v.AipApp();
    const auto drawing = app->ItemByName(demoPath(w, "Привод/АБВГ.301100.000 СБ Привод.idw"));
    ASSERT_TRUE(drawing);
    app->Activate(drawing);
    const QStringList before = openFiles(*app);
    Reading r;
    demoExecutions(r, w);
    // Execution -01 is shown in the second view, on the second sheet.
    r.executions.at(velto::ExecSheet, 1) = QStringLiteral("2");
    r.executions.at(velto::ExecView, 1) = QStringLiteral("2");
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);

    // The designation a component's records begin with (the shaft's -01 too), its item number.
    const std::vector<std::pair<QString, QString>> items = {
        {QStringLiteral("АБВГ.301110.000"), QStringLiteral("1")}, // Крышка в сборе
        {QStringLiteral("АБВГ.731112.001"), QStringLiteral("3")}, // Корпус
        {QStringLiteral("АБВГ.715111.001"), QStringLiteral("2")}, // Вал
        {QStringLiteral("Болт М8-6gx30.58"), QStringLiteral("4")},
        {QStringLiteral("Шайба 8.65Г"), QStringLiteral("5")},
        {QStringLiteral("Двигатель АИР56А4"), QStringLiteral("6")},
        {QStringLiteral("Смазка ЦИАТИМ-201"), QStringLiteral("7")},
    };
    for (const QString& execution : {QString(), QStringLiteral("01")}) {
        for (const auto& [designation, item] : items) {
            SCOPED_TRACE((execution + QLatin1Char(' ') + designation).toStdString());
            int found = 0;
            for (size_t k = 1; k < records().size(); ++k) {
                const clsOccu& o = *records()[k];
                if (o.VarNumb != execution || !o.ObozNew().startsWith(designation)) continue;
                ++found;
                EXPECT_EQ(o.PoziOld(), item) << o.LineNew.toStdString();
            }
            EXPECT_GT(found, 0) << "no record";
        }
    }
    int notes = 0;
    for (size_t k = 1; k < records().size(); ++k) {
        const clsOccu& o = *records()[k];
        if (!o.ThisLeaderNote) continue;
        ++notes;
        EXPECT_TRUE(o.LineNew.startsWith(QStringLiteral("Герметик УТ-32 ГОСТ 13489-79")))
            << o.LineNew.toStdString();
        EXPECT_EQ(o.PoziOld(), QStringLiteral("8"));
    }
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(openFiles(*app), before);
}

// The demo from its assembly, the drawing not open: execution -01's assembly is opened by the
// reading and closed again, with what it opened.
TEST(ReadingCleanUp, TheDemoAssemblyWithoutItsDrawingClosesWhatItOpened)
{
    CadWorld w;
    ASSERT_NO_FATAL_FAILURE(copyDemo(w));
    {
        QFile f(demoPath(w, "session.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray s = f.readAll();
        f.close();
        const QByteArray drop = QStringLiteral("    {\n      \"file\": \"Привод/АБВГ.301100.000 СБ "
                                               "Привод.idw\",\n      \"activeSheet\": 1\n    },\n")
                                    .toUtf8();
        ASSERT_TRUE(s.contains(drop));
        s.replace(drop, QByteArray());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(s);
    }
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto app = v.AipApp();
    const QString assembly01 = demoPath(w, "Привод/АБВГ.301100.000-01 Привод.iam");
    ASSERT_FALSE(app->ItemByName(assembly01));
    const QStringList before = openFiles(*app);
    Reading r;
    demoExecutions(r, w);
    ASSERT_TRUE(r.run(v));
    EXPECT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    EXPECT_FALSE(app->ItemByName(assembly01));
    EXPECT_FALSE(app->ItemByName(demoPath(w, "Привод/АБВГ.715111.001-01 Вал.ipt")));
    EXPECT_EQ(openFiles(*app), before);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

// Apostrophes in an occurrence name, doubled or single, read as quotes; the same part in two
// executions gives a full record in each.
TEST(ReadingValues, ApostrophesReadAsQuotesAndAPartOfTwoExecutionsIsRecordedInBoth)
{
    CadWorld w;
    Project p(w);
    const QString a = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse0 = p.save(*assemblyOf({occurrence(QStringLiteral("Болт ''М8'':1"), a)}),
                                 QStringLiteral("У.iam"));
    const QString asse1 = p.save(*assemblyOf({occurrence(QStringLiteral("Болт 'М8':2"), a)}),
                                 QStringLiteral("У1.iam"));
    p.start({asse0});
    clsVelto v = w.velto();
    Reading r;
    r.execution(0, asse0);
    r.execution(1, asse1, QStringLiteral("01"));
    ASSERT_TRUE(r.run(v));
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[1]->LineNew, QStringLiteral("Болт \"М8\":1"));
    EXPECT_EQ(records()[1]->LineOld, QStringLiteral("Болт ''М8'':1"));
    EXPECT_EQ(records()[2]->LineNew, QStringLiteral("Болт \"М8\":2"));
    EXPECT_EQ(records()[2]->VarNumb, QStringLiteral("01"));
    EXPECT_EQ(records()[2]->ObozNew(), QStringLiteral("А"));
    EXPECT_EQ(records()[2]->Density(), QStringLiteral("7,85"));
}
