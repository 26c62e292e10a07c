/*
 * Runs the centre-of-mass command on parts, on drawings and with nothing open, then checks the
 * work point it leaves in the model, the messages it raises and what reaches the disk. A test
 * saves the documents it needs through a CadWorld, starts the session on them, takes a clsVelto
 * and requires IsAIOpen before it calls CenterOfMass. One helper finds a point by its name, the
 * other reads the number stored in its attributes, so that name and number are checked against
 * each other. Replies to questions have to be set up before the call that asks them.
 */
#include "cad/clsVelto.h"

#include "CadWorld.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Null when no point bears exactly this name, so callers assert the result before they read
// through it.
std::shared_ptr<cadm::WorkPoint> pointNamed(const cadm::Document& d, const QString& name)
{
    for (const auto& p : d.componentDefinition->workPoints)
        if (p->name == name) return p;
    return nullptr;
}

// Gives -1 for a point that lacks the attribute set or the attribute in it, which no expected
// number (1 or 2) can be mistaken for.
int tag(const cadm::WorkPoint& p)
{
    auto set = p.attributeSets.Item(QStringLiteral("Velto"));
    if (!set || !set->NameIsUsed(QStringLiteral("CenterOfMass"))) return -1;
    return set->Item(QStringLiteral("CenterOfMass"))->value.toInt();
}

} // namespace

TEST(CenterOfMass, NewPointOldPointsAndTheirQuestions)
{
    CadWorld w;
    auto p = CadWorld::part(10);
    // Three different coordinates, so the z of 3 checked below cannot come from a mixed-up axis.
    p->componentDefinition->centerOfMass = {1, 2, 3};
    const QString file = w.save(*p, QStringLiteral("Деталь.ipt"));
    w.start({file});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    auto doc = v.AipApp()->ActiveDocument();

    v.CenterOfMass();
    auto first = pointNamed(*doc, QStringLiteral("Центр масс:1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(tag(*first), 1);
    // The stored type is checked apart from the value, because the number read through toInt()
    // does not show it.
    EXPECT_EQ(first->attributeSets.Item(QStringLiteral("Velto"))
                  ->Item(QStringLiteral("CenterOfMass"))
                  ->valueType,
              cadm::kIntegerType);
    EXPECT_DOUBLE_EQ(first->point.z, 3);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("В ЦМ модели создана новая рабочая точка \"Центр масс:1\".\r\n"
                             "Для отображения ЦМ на чертеже включите видимость этой точки\r\n"
                             "в дереве модели нужного вида."));
    EXPECT_EQ(w.messages.last().title, velto::ctx().AppTitle);
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Information);

    // Kept on No: the new point takes the next number.
    w.messages.clear();
    w.messages.answer(wid::mb::ResNo);
    v.CenterOfMass();
    // The question about the old point comes first, the report of the new one second.
    ASSERT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(w.messages.messages()[0].text,
              QStringLiteral("Найдена старая рабочая точка ЦМ — \"Центр масс:1\".\r\nУдалить ее?"));
    EXPECT_EQ(w.messages.messages()[0].buttons, wid::Buttons::YesNo);
    auto second = pointNamed(*doc, QStringLiteral("Центр масс:2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(tag(*second), 2);

    // Two old points, one question each in order; Yes deletes both and the new one is :1 again.
    w.messages.clear();
    w.messages.answer(wid::mb::ResYes);
    w.messages.answer(wid::mb::ResYes);
    v.CenterOfMass();
    // Two questions and the closing report.
    EXPECT_EQ(w.messages.messages().size(), 3u);
    EXPECT_TRUE(w.messages.messages()[1].text.contains(QStringLiteral("Центр масс:2")));
    ASSERT_EQ(doc->componentDefinition->workPoints.size(), 1u);
    EXPECT_EQ(doc->componentDefinition->workPoints[0]->name, QStringLiteral("Центр масс:1"));

    // The session ends before the file is read, so the count and the number below come from the
    // disk and not from the open document.
    velto::ctx().cadSession->shutdown();
    auto back = cadm::readDocument(file);
    ASSERT_EQ(back->componentDefinition->workPoints.size(), 1u);
    EXPECT_EQ(tag(*back->componentDefinition->workPoints[0]), 1);
}

// A point that has the name but was never given the attribute is not asked about, hence a single
// message. Its name is still taken, so the new point becomes number 2 in both name and attribute.
TEST(CenterOfMass, HandNamedPointRaisesNoQuestion)
{
    CadWorld w;
    auto p = CadWorld::part(10);
    auto hand = p->componentDefinition->AddWorkPoint({});
    p->componentDefinition->RenameWorkPoint(*hand, QStringLiteral("Центр масс:1"));
    w.start({w.save(*p, QStringLiteral("Деталь.ipt"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    v.CenterOfMass();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.contains(QStringLiteral("\"Центр масс:2\"")));
    auto point = pointNamed(*v.AipApp()->ActiveDocument(), QStringLiteral("Центр масс:2"));
    ASSERT_TRUE(point);
    EXPECT_EQ(tag(*point), 2);
}

TEST(CenterOfMass, StatusWindowIsHiddenWhileAnOldPointIsAskedAbout)
{
    CadWorld w;
    auto p = CadWorld::part(10);
    w.start({w.save(*p, QStringLiteral("Деталь.ipt"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    v.CenterOfMass(); // the earlier point

    // Finds the window by its title among the top-level widgets; a window that does not exist
    // counts as not shown.
    const auto statusShown = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowTitle() == QStringLiteral("Переименование видов") && top->isVisible())
                return true;
        return false;
    };
    std::vector<std::pair<QString, bool>> seen; // each message and whether the window showed
    {
        // The window's state has to be sampled while each message is being raised, since after the
        // command returns it would tell nothing about that moment. The recorder stands in for the
        // message service within this block only.
        velto::Replacement<std::shared_ptr<wid::MessageService>> recorder(
            velto::ctx().messages,
            std::make_shared<wid::ResponderMessages>([&](const wid::Message& m) {
                seen.emplace_back(m.text, statusShown());
                // No keeps the earlier point, and the command goes on to its closing message,
                // which makes two entries.
                return m.buttons == wid::Buttons::YesNo ? int(wid::mb::ResNo) : int(wid::mb::ResOK);
            }));
        v.CenterOfMass();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first.startsWith(QStringLiteral("Найдена старая рабочая точка ЦМ")));
    EXPECT_FALSE(seen[0].second);
    EXPECT_FALSE(seen[1].second); // closed before the closing message
}

TEST(CenterOfMass, DrawingOfAnAssemblyPutsThePointIntoTheAssembly)
{
    CadWorld w;
    auto part = CadWorld::part(10);
    part->componentDefinition->centerOfMass = {0, 0, 1};
    const QString partFile = w.save(*part, QStringLiteral("Деталь.ipt"));
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    // The same part twice, its own centre at (0, 0, 1), placed at x 0 and x 10. With equal masses
    // the assembly's centre is x = (0 + 10) / 2 = 5 and z = 1.
    for (double x : {0.0, 10.0}) {
        auto o = std::make_shared<cadm::Occurrence>();
        o->name = QStringLiteral("Деталь");
        o->referencedFile = partFile;
        o->position = {x, 0, 0};
        a->componentDefinition->occurrences.push_back(o);
    }
    const QString asmFile = w.save(*a, QStringLiteral("Сборка.iam"));
    auto d = CadWorld::drawing(1);
    CadWorld::addView(*d, 0, QStringLiteral("ВИД1"), asmFile);
    w.start({w.save(*d, QStringLiteral("Сборка.idw"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    v.CenterOfMass();
    // The session was started on the drawing, so the assembly is fetched by its file name.
    auto asmDoc = v.AipApp()->ItemByName(asmFile);
    auto point = pointNamed(*asmDoc, QStringLiteral("Центр масс:1"));
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->point.x, 5);
    EXPECT_DOUBLE_EQ(point->point.z, 1);
}

// The session counts as open even with no document; the command then gives one warning and asks
// nothing.
TEST(CenterOfMass, WithoutADocumentThereIsNoModel)
{
    CadWorld w;
    w.start({});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    v.CenterOfMass();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Нет возможности найти ЦМ модели"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
}

// A drawing with no view leads to no model, and the message differs from the one given when no
// document is open.
TEST(CenterOfMass, DrawingWithoutViewsGetsNoPoint)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    w.start({w.save(*d, QStringLiteral("Пустой.idw"))});
    clsVelto v = makeVelto(velto::ctx());
    ASSERT_TRUE(v.IsAIOpen());
    v.CenterOfMass();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Не удалось создать рабочую точку в ЦМ модели."));
}

// On a read-only part the command said it made the point, then the program aborted at its end
// with the point lost and no file named. The command names the file once and says the point is
// not kept; the program's end says nothing more of it.
TEST(CenterOfMass, AModelFileThatCannotBeWrittenIsNamedOnce)
{
    CadWorld w;
    auto p = CadWorld::part(10);
    const QString file = w.save(*p, QStringLiteral("Деталь.ipt"));
    w.start({file});
    // Taken only after the part is saved and the session started, and held to the end of the test,
    // so that the writes at the session's end are refused too.
    testing_support::Unwritable locked(file);
    // Without the lock the part could be written and the expectations below would not apply.
    if (!locked.held()) GTEST_SKIP() << "no way here to make a file refuse writes";
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    v.CenterOfMass();
    ASSERT_EQ(w.messages.texts().size(), 1) << w.messages.texts().join('|').toStdString();
    const QString text = w.messages.texts()[0];
    // Only the beginning and the end of the text are compared; the cause given between them is
    // left open.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Файл \"%1\" не записан: ").arg(QFileInfo(file).absoluteFilePath())))
        << text.toStdString();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("Рабочая точка ЦМ \"Центр масс:1\" в нём не сохранена.")))
        << text.toStdString();
    // Ended by hand so that a message raised while closing would still be counted; the total has
    // to stay at one.
    velto::ctx().endCadSession();
    EXPECT_EQ(w.messages.texts().size(), 1) << w.messages.texts().join('|').toStdString();
    // The file on disk still has no work point, as the message said.
    EXPECT_TRUE(cadm::readDocument(file)->componentDefinition->workPoints.empty());
}
