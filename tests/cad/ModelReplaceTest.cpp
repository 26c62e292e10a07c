// Model replacement for a drawing view: the question with the paths from where they differ,
// the refusals, and a drawing that counts as replaced only once saved with the new model and
// shown so by the CAD application, also after the program's end.

#include "CadWorld.h"
#include "platform/widgets/MessageService.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Изд/Детали/Вал.ipt, Вал-01.ipt and Узел.iam; the drawing Изд/Чертежи/Вал.idw shows Вал.ipt on
// both its sheets and is open and active in the CAD session.
struct ShaftWorld : CadWorld {
    QString shaft, shaft01, unit, drawing;

    ShaftWorld()
    {
        shaft = save(*CadWorld::part(1), QStringLiteral("Изд/Детали/Вал.ipt"));
        shaft01 = save(*CadWorld::part(2), QStringLiteral("Изд/Детали/Вал-01.ipt"));
        unit = save(*cadm::Document::create(cadm::kAssemblyDocumentObject),
                    QStringLiteral("Изд/Детали/Узел.iam"));
        auto d = CadWorld::drawing(2);
        addView(*d, 0, QStringLiteral("ВИД1"), shaft);
        addView(*d, 1, QStringLiteral("ВИД2"), shaft);
        drawing = save(*d, QStringLiteral("Изд/Чертежи/Вал.idw"));
        start({drawing}, [&](cadm::Application& app) {
            app.fileLocations.projectsFolder = path(QStringLiteral("Изд"));
        });
    }

    std::shared_ptr<cadm::Application> app() const { return velto::ctx().cadSession->Running(); }
    std::shared_ptr<cadm::Document> held() const { return app()->ItemByName(drawing); }
    QString modelOnDisk(int sheet) const
    {
        return cadm::readDocument(drawing)->sheets[size_t(sheet)]->drawingViews[0]->referencedFile;
    }
};

const QString kQuestion = QStringLiteral("Вы действительно хотите в файле\r\n.../Вал.idw\r\n\r\n"
                                         "модель\r\n.../Вал.ipt\r\n\r\n"
                                         "заменить на модель\r\n.../Вал-01.ipt?");

} // namespace

TEST(ModelReplace, OkSavesTheDrawingWithTheNewModelWhichTheCadApplicationShowsAfterTheEnd)
{
    ShaftWorld w;
    // A change of the user's own in the open drawing: the program's end writes it back, but
    // not over the new reference.
    ASSERT_TRUE(w.held()->RenameView(*w.held()->sheets[0]->drawingViews[0], QStringLiteral("А")));
    w.messages.answer(wid::mb::ResOK);
    EXPECT_TRUE(w.velto().MV_ModelReplacementForView(w.drawing, w.shaft, w.shaft01));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    const wid::Message& m = w.messages.last();
    EXPECT_EQ(m.text, kQuestion);
    EXPECT_EQ(m.style, wid::mb::OKCancel + wid::mb::Question);
    EXPECT_EQ(m.title, QStringLiteral("Велто 3.07"));
    EXPECT_EQ(w.modelOnDisk(0), w.shaft01);
    EXPECT_EQ(w.modelOnDisk(1), w.shaft01);
    EXPECT_EQ(w.app()->commandLog, QStringList{QStringLiteral("AppRefreshCmd")});
    const auto v = w.held()->sheets[1]->drawingViews[0];
    EXPECT_EQ(v->referencedFile, w.shaft01);
    ASSERT_TRUE(v->document);
    EXPECT_EQ(v->document->fullFileName, w.shaft01);

    EXPECT_TRUE(velto::ctx().cadSession->shutdown().isEmpty());
    const auto after = cadm::readDocument(w.drawing);
    EXPECT_EQ(after->sheets[0]->drawingViews[0]->name, QStringLiteral("А"));
    EXPECT_EQ(after->sheets[0]->drawingViews[0]->referencedFile, w.shaft01);
    EXPECT_EQ(after->sheets[1]->drawingViews[0]->referencedFile, w.shaft01);
}

TEST(ModelReplace, CancelARefusedSaveOrARefusedModelLeaveTheDrawingAsItWas)
{
    ShaftWorld w;
    const QByteArray before = testing_support::readFile(w.drawing);
    w.messages.answer(wid::mb::ResCancel);
    EXPECT_FALSE(w.velto().MV_ModelReplacementForView(w.drawing, w.shaft, w.shaft01));
    EXPECT_EQ(w.messages.texts(), QStringList{kQuestion});

    // A read-only drawing: confirmed, not saved.
    w.messages.clear();
    ASSERT_TRUE(QFile::setPermissions(w.drawing, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(w.velto().MV_ModelReplacementForView(w.drawing, w.shaft, w.shaft01));
    QFile::setPermissions(w.drawing, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(w.messages.texts(),
              (QStringList{kQuestion, QStringLiteral("Модель не заменена.\r\n"
                                                     "Возможно, не хватает прав доступа.")}));

    // An assembly for a part.
    w.messages.clear();
    EXPECT_FALSE(w.velto().MV_ModelReplacementForView(w.drawing, w.shaft, w.unit));
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral(
                                      "Модель не будет заменена.\r\n"
                                      "Вероятно, новая модель значительно отличается от старой.")});

    EXPECT_EQ(testing_support::readFile(w.drawing), before);
    EXPECT_TRUE(w.app()->commandLog.isEmpty());
    EXPECT_EQ(w.held()->sheets[0]->drawingViews[0]->referencedFile, w.shaft);
}

TEST(ModelReplace, TheSameModelAnotherModelOrAnUnreadableDrawing)
{
    ShaftWorld w;
    clsVelto v = w.velto();
    // Paths that differ in letter case alone name the same model.
    EXPECT_FALSE(v.MV_ModelReplacementForView(w.drawing, w.shaft,
                                              w.path(QStringLiteral("Изд/детали/ВАЛ.IPT"))));
    EXPECT_EQ(w.messages.texts(),
              QStringList{QStringLiteral("Заменяемый файл и заменяющий одинаковы.")});

    // The drawing does not show that model: nothing, and nothing said.
    w.messages.clear();
    EXPECT_FALSE(v.MV_ModelReplacementForView(w.drawing, w.unit, w.shaft01));
    EXPECT_TRUE(w.messages.messages().empty());

    const QString broken = w.path(QStringLiteral("Изд/Чертежи/Новый.idw"));
    testing_support::writeFile(broken, R"({"format":"velto-cad-document","version":99})");
    EXPECT_FALSE(v.MV_ModelReplacementForView(broken, w.shaft, w.shaft01));
    EXPECT_EQ(w.messages.texts().mid(0),
              QStringList{QStringLiteral("Нет доступа к документу:\r\n") + broken +
                          QStringLiteral("\r\n\r\nВероятно, он выполнен в более старшей версии "
                                         "Autodesk Inventor")});
    EXPECT_FALSE(v.MV_ModelReplacementForView(w.drawing, w.shaft, QString()));
}
