/*
 * Checks how clsVelto attaches to the CAD application and how it tells drawings, parts and
 * assemblies apart. Documents are written to files and opened in a simulated session, and the
 * wrapper then judges the active one. The application is asked for again on later calls, so a
 * session can vanish between two of them. A refusal is reported as a message or, when a
 * StatusPanel is passed, as the panel's text. The tests built on CadWorld work through
 * velto::ctx(); one test hands the wrapper its own settings and application instead.
 */
#include "cad/clsVelto.h"

#include "CadWorld.h"
#include "cad/CommonMCAD.h"
#include "core/Settings.h"
#include "platform/widgets/StatusPanel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(VeltoConnect, WithoutSessionTheApplicationIsNotRunning)
{
    CadWorld w;
    clsVelto v = w.velto();
    EXPECT_FALSE(v.IsAIOpen());
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Нет доступа к Autodesk Inventor"));
    EXPECT_EQ(v.AipApp(), nullptr);

    // With a panel the same refusal goes to the panel's text and not to a message, so the recorded
    // messages are cleared first to prove that none is added.
    wid::StatusPanel panel;
    w.messages.clear();
    EXPECT_FALSE(v.IsAIOpen(&panel));
    EXPECT_EQ(panel.text(), QStringLiteral("Нет доступа к Autodesk Inventor"));
    EXPECT_TRUE(w.messages.messages().empty());

    // No attachment: the kind tests say no instead of failing.
    QString f;
    long ver = 0;
    EXPECT_FALSE(v.IsAsseDoc(f, ver));
    EXPECT_FALSE(v.IsPartDoc(f, ver));
}

TEST(VeltoConnect, StopFlagEndsTheAttachmentSilently)
{
    CadWorld w;
    // The session is running, so the refusal below comes from StopFlag and not from a missing
    // application.
    w.start({});
    velto::ctx().StopFlag = true;
    clsVelto v = w.velto();
    EXPECT_FALSE(v.IsAIOpen());
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(VeltoConnect, DrawingWithThreeSheetsAndTheSecondActive)
{
    CadWorld w;
    auto d = CadWorld::drawing(3);
    // activeSheet counts from 0 while IsDrawDoc reports the sheet counted from 1: index 1 comes
    // back as active 2 out of a count of 3.
    d->activeSheet = 1;
    const QString file = w.save(*d, QStringLiteral("Чертёж.idw"));
    w.start({file});
    clsVelto v = w.velto();
    QString ffn;
    long ver = 0, count = 0, active = 0;
    clsVelto::Doc doc;
    wid::StatusPanel panel;
    // IsDrawDoc attaches by itself, so no IsAIOpen has to come first.
    ASSERT_TRUE(v.IsDrawDoc(ffn, ver, doc, count, active, &panel));
    EXPECT_EQ(ffn, file);
    EXPECT_EQ(ver, 14);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(active, 2);
    EXPECT_TRUE(panel.text().isEmpty());
    QString other;
    EXPECT_FALSE(v.IsAsseDoc(other, ver));
    EXPECT_FALSE(v.IsPartDoc(other, ver));
}

TEST(VeltoConnect, PartActiveIsNoDrawing)
{
    CadWorld w;
    auto p = CadWorld::part(10);
    const QString file = w.save(*p, QStringLiteral("Вал.ipt"));
    w.start({file});
    clsVelto v = w.velto();
    QString path, ffn;
    long ver = 0, count = 0, active = 0;
    clsVelto::Doc doc;
    ASSERT_TRUE(v.IsAIOpen());
    EXPECT_TRUE(v.IsPartDoc(path, ver));
    EXPECT_EQ(path, file);
    wid::StatusPanel panel;
    EXPECT_FALSE(v.IsDrawDoc(ffn, ver, doc, count, active, &panel));
    EXPECT_EQ(panel.text(), QStringLiteral("Чертеж недоступен"));
}

TEST(VeltoConnect, NoDocumentOpenIsNoDrawingPartOrAssembly)
{
    CadWorld w;
    w.start({});
    clsVelto v = makeVelto(velto::ctx());
    QString path, ffn;
    // 99 is a marker: a refused IsDrawDoc must leave the caller's version as it was.
    long ver = 99, count = 0, active = 0;
    clsVelto::Doc doc;
    wid::StatusPanel panel;
    EXPECT_FALSE(v.IsDrawDoc(ffn, ver, doc, count, active, &panel));
    EXPECT_EQ(ver, 99);
    EXPECT_EQ(panel.text(), QStringLiteral("Чертеж недоступен"));
    EXPECT_FALSE(v.IsPartDoc(path, ver));
    EXPECT_FALSE(v.IsAsseDoc(path, ver));
}

TEST(VeltoConnect, AssemblyNameRuleAndFullNames)
{
    CadWorld w;
    auto part = CadWorld::part(1);
    const QString partFile = w.save(*part, QStringLiteral("Вал.ipt"));
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    auto o = std::make_shared<cadm::Occurrence>();
    o->name = QStringLiteral("Вал:1");
    o->referencedFile = partFile;
    a->componentDefinition->occurrences.push_back(o);
    const QString file = w.save(*a, QStringLiteral("АБВГ.301100.000 СБ Привод.iam"));
    w.start({file});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    QString path;
    long ver = 0;
    EXPECT_TRUE(v.IsAsseDoc(path, ver));
    EXPECT_EQ(path, file);
    // The profile is read when the call is made, so the same wrapper and file change their answer:
    // with SiteProfile on, this name with СБ in it no longer counts as an assembly.
    velto::ctx().settings->SiteProfile = true;
    EXPECT_FALSE(v.IsAsseDoc(path, ver));

    auto app = v.AipApp();
    EXPECT_EQ(v.CompFullFileName(app->ActiveDocument()->componentDefinition->occurrences[0]),
              partFile);
    // A document that was added but never saved has no path, so DocFullFileName gives its default
    // name; for a null document it gives an empty string.
    auto fresh = app->Add(cadm::kDrawingDocumentObject);
    EXPECT_EQ(v.DocFullFileName(fresh), QStringLiteral("Чертеж1"));
    EXPECT_EQ(v.DocFullFileName(nullptr), QString());

    // The application ends between two reads: the second attaches to nothing.
    QFile::remove(w.session);
    EXPECT_EQ(v.AipApp(), nullptr);
}

// The wrapper needs no program: it runs on the settings, record and CAD application its maker
// gives it, and follows the site profile of those settings rather than of the context.
TEST(VeltoConnect, RunsOnTheApplicationAndSettingsItIsGiven)
{
    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    auto app = std::make_shared<cadm::Application>();
    app->sessionFile = dir.filePath(QStringLiteral("session.json"));
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    const QString file = dir.filePath(QStringLiteral("АБВГ.301100.000 СБ Привод.iam"));
    cadm::writeDocument(*a, file);
    app->Open(file);
    app->saveSession();

    velto::Settings settings;
    std::shared_ptr<clsAttDoc> record;
    int attachments = 0;
    // The factory captures the counter and the application by reference, and v must see the later
    // change to settings, so these locals are declared before v and outlive it.
    clsVelto v(settings, dir.path(), record, [&] {
        ++attachments;
        return app;
    });
    ASSERT_TRUE(v.IsAIOpen());
    EXPECT_EQ(v.AipApp(), app);
    // IsAIOpen and AipApp call the factory once each, which makes two.
    EXPECT_EQ(attachments, 2) << "each attachment asks again";
    QString path;
    long ver = 0;
    EXPECT_TRUE(v.IsAsseDoc(path, ver));
    EXPECT_EQ(path, file);
    settings.SiteProfile = true;
    EXPECT_FALSE(v.IsAsseDoc(path, ver)) << "an СБ name is refused under the given profile";
    EXPECT_TRUE(messages.messages().empty());

    // A factory that returns null acts like a CAD application that is not running: IsAIOpen says
    // no and shows the usual message.
    clsVelto detached(settings, dir.path(), record, [] { return clsVelto::App(); });
    EXPECT_FALSE(detached.IsAIOpen());
    EXPECT_EQ(messages.last().text, QStringLiteral("Нет доступа к Autodesk Inventor"));
}

// The drawing check is polled by many steps of a run: it passed the events three times a call
// (each pass may paint the whole window). Without a panel it passes none; with one its texts
// are written at once and the events passed at the pace.
TEST(VeltoConnect, TheDrawingCheckPassesTheEventsAtThePaceOnly)
{
    CadWorld w;
    auto p = CadWorld::part(10);
    w.start({w.save(*p, QStringLiteral("Вал.ipt"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    QString ffn;
    long ver = 0, count = 0, active = 0;
    clsVelto::Doc doc;
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    // A timer with interval 0 fires when events are passed, so fired counts the event passes made
    // inside IsDrawDoc.
    timer.start(0);
    for (int k = 0; k < 100; ++k)
        EXPECT_FALSE(v.IsDrawDoc(ffn, ver, doc, count, active, nullptr));
    EXPECT_EQ(fired, 0) << "no panel, no events passed";
    wid::StatusPanel panel;
    // The pacer is shared, so its state could carry over from earlier calls; restarting it right
    // before the loop gives the count a known start. The single pass expected below also needs the
    // hundred calls to finish within one interval of the pacer.
    velto::cad::SharedEventPacer().restart();
    for (int k = 0; k < 100; ++k)
        EXPECT_FALSE(v.IsDrawDoc(ffn, ver, doc, count, active, &panel));
    EXPECT_EQ(fired, 1) << "a hundred quick checks pass the events once";
    EXPECT_EQ(panel.text(), QStringLiteral("Чертеж недоступен"));
}
