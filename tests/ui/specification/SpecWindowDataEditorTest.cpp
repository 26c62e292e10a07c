/*
 * Checks how a loaded frmSpec window reacts when its record fields change: line counts in captions
 * and tool tips, the swap between the name box and the heading boxes, and button pictures chosen
 * by section key. The fixture points the shared context at a temporary folder and then builds a
 * fresh window for each test. Tests set a widget or call ControlsColor and read the neighbouring
 * widgets straight away without running the event loop, so these reactions have to be immediate.
 */
#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using velto::ctx;

namespace {

// Joins n numbered lines with n - 1 breaks and no trailing one, so Lines(3) holds two breaks and
// counts as three lines.
QString Lines(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("Строка %1").arg(i + 1);
    return l.join(u'\n');
}

class SpecWindowDataEditor : public ::testing::Test {
protected:
    SpecWindowDataEditor()
    {
        // The context is filled before the window is created, so what the window takes from the
        // store and the program folder comes from this test's temporary folder.
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        ctx().ProgramFolder = dir.path();
        ctx().settings->StatrtSpecWindow = QStringLiteral("1");
        ctx().settings->VariantSpec = QStringLiteral("0");
        w = new frmSpec;
        w->Load();
    }
    // The body runs before the members are destroyed, so the window goes while the temporary
    // folder and the scripted answers still exist.
    ~SpecWindowDataEditor() override { delete w; }

    // Whether a button shows the picture of a key of an image list.
    static bool Shows(const QPushButton* b, const wid::ImageList* list, const QString& key)
    {
        const QImage shown = b->icon().pixmap(list->imageSize()).toImage();
        // Two null images compare equal, so without the null check a button with no icon would
        // match a key the list has no picture for.
        return !shown.isNull() && shown == list->picture(key).toImage();
    }

    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    QPointer<frmSpec> w;
};

} // namespace

TEST_F(SpecWindowDataEditor, NameLinesAreCountedInTheLabelAndTheToolTips)
{
    struct Case {
        QString text;
        const char* caption;
        const char* description;
    };
    // The number and the wording part ways above twenty: 21 lines still show 21 in the caption but
    // read as "more than twenty". Empty text shows no number at all, not 0.
    const Case cases[] = {
        {Lines(3), "&Наименование: 3", "3 строки"},
        {Lines(5), "&Наименование: 5", "5 строк"},
        {Lines(21), "&Наименование: 21", "Больше двадцати строк"},
        {Lines(1), "&Наименование: 1", "1 строка"},
        {Lines(2) + u'\n', "&Наименование: 3", "3 строки"}, // a trailing break counts a line
        {QString(), "&Наименование: ", "Текст отсутствует"},
    };
    frmSpec& f = *w;
    f.txtNaim->setPlainText(u("x"));
    for (const Case& c : cases) {
        f.txtNaim->setPlainText(c.text);
        EXPECT_EQ(f.lblNaim->text(), u(c.caption)) << c.caption;
        EXPECT_EQ(f.txtNaim->toolTip(), u(c.description)) << c.caption;
        EXPECT_EQ(f.lblNaim->toolTip(), u(c.description)) << c.caption;
    }
}

TEST_F(SpecWindowDataEditor, NoteLinesAreCountedAndAnEmptiedNoteSaysSo)
{
    frmSpec& f = *w;
    f.txtPrim->setPlainText(Lines(4));
    EXPECT_EQ(f.lblPrim->text(), u("&Примечание: 4"));
    EXPECT_EQ(f.txtPrim->toolTip(), u("4 строки"));
    f.txtPrim->clear();
    EXPECT_EQ(f.lblPrim->text(), u("&Примечание: "));
    EXPECT_EQ(f.txtPrim->toolTip(), u("Текст отсутствует"));
    EXPECT_EQ(f.lblPrim->toolTip(), u("Текст отсутствует"));
}

TEST_F(SpecWindowDataEditor, HeadingBoxesReplaceTheNameBoxWhileTheBoxIsTicked)
{
    frmSpec& f = *w;
    f.txtNaim->setPlainText(Lines(2));
    f.chkHead->setChecked(true);
    // isHidden reads the widget's own hidden state, so the result does not depend on the window
    // itself being on screen.
    EXPECT_FALSE(f.txtHead[0]->isHidden());
    EXPECT_FALSE(f.txtHead[1]->isHidden());
    EXPECT_TRUE(f.txtNaim->isHidden());

    f.txtHead[1]->setPlainText(Lines(2));
    EXPECT_EQ(f.lblNaim->text(), u("&Наименование:")) << "no count for the heading boxes";
    EXPECT_EQ(f.txtHead[1]->toolTip(), u("Только разбивка по строкам. 2 строки"));

    f.chkHead->setChecked(false);
    EXPECT_TRUE(f.txtHead[0]->isHidden());
    EXPECT_TRUE(f.txtHead[1]->isHidden());
    EXPECT_FALSE(f.txtNaim->isHidden());
}

TEST_F(SpecWindowDataEditor, ModelPropertiesShowTheirWholeTextAsToolTip)
{
    frmSpec& f = *w;
    const QString long_ = u("АБВГ.301100.002-01 Вал приводной длинный");
    for (QLineEdit* box : {f.txtPartNumber, f.txtDescription, f.txtStockNumber}) {
        box->setText(long_);
        EXPECT_EQ(box->toolTip(), long_) << box->objectName().toStdString();
    }
}

TEST_F(SpecWindowDataEditor, ButtonPicturesFollowTheSectionAndMissingKeysKeepThem)
{
    frmSpec& f = *w;
    // The mark "vc" is dropped and the rest joined with each button's own part: "vcdeta" gives
    // "onedeta" for the first apply button and "detaup" for the first move button.
    f.ControlsColor(QStringLiteral("vcdeta"));
    EXPECT_TRUE(Shows(f.cmdApply[0], f.ilApply, QStringLiteral("onedeta")));
    EXPECT_TRUE(Shows(f.cmdApply[1], f.ilApply, QStringLiteral("curdeta")));
    EXPECT_TRUE(Shows(f.cmdApply[2], f.ilApply, QStringLiteral("ispdeta")));
    EXPECT_TRUE(Shows(f.cmdMove[0], f.ilOccu, QStringLiteral("detaup")));
    EXPECT_TRUE(Shows(f.cmdMove[1], f.ilOccu, QStringLiteral("detadown")));

    // Relies on the pictures set above: a key that has none of its own must leave them in place,
    // not blank the buttons.
    for (const char* key : {"komt", "sbor_lock"}) {
        f.ControlsColor(QLatin1String(key));
        EXPECT_TRUE(Shows(f.cmdApply[0], f.ilApply, QStringLiteral("onedeta"))) << key;
        EXPECT_TRUE(Shows(f.cmdMove[1], f.ilOccu, QStringLiteral("detadown"))) << key;
    }

    f.ControlsColor(QStringLiteral("lnstan"));
    EXPECT_TRUE(Shows(f.cmdApply[2], f.ilApply, QStringLiteral("ispstan")));
    EXPECT_TRUE(Shows(f.cmdMove[0], f.ilOccu, QStringLiteral("stanup")));
}
