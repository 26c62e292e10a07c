// Hostile input of the title-block editor: drawings whose title blocks hold texts no field was
// made for, on the real window offscreen.

#include "TitleEditorWorld.h"

#include "platform/cadmodel/DocumentFile.h"
#include "platform/widgets/TextBox.h"
#include "support/QtText.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// The demo drawing with `text` in every prompted field of its first sheet's title block.
QString drawingWithEveryPrompt(TitleEditorWorld& t, const QString& text)
{
    return t.changeDemoSheets([&text](QJsonArray& sheets) {
        QJsonObject first = sheets.at(0).toObject();
        QJsonObject block = first.value(QStringLiteral("titleBlock")).toObject();
        QJsonArray prompts;
        for (int i = 0; i < block.value(QStringLiteral("promptStrings")).toArray().size(); ++i)
            prompts.append(text);
        block.insert(QStringLiteral("promptStrings"), prompts);
        first.insert(QStringLiteral("titleBlock"), block);
        sheets.replace(0, first);
    });
}

} // namespace

// 100 KB in every prompted field: the editor opens in reasonable time, says which fields it
// shows in part, and "Ввод" writes every text it did not change as it was read, none cut.
TEST(TitleHostile, TextsLongerThanAFieldHoldsAreSaidAndWrittenAsReadNotCut)
{
    TitleEditorWorld t;
    t.withDatabase();
    const QString huge = QString(100 * 1024, QChar(u'Я'));
    const QString file = drawingWithEveryPrompt(t, huge);
    t.start({file});
    QElapsedTimer clock;
    clock.start();
    frmTitle1& f = t.show();
    EXPECT_LT(clock.elapsed(), 15000) << "the editor took " << clock.elapsed() << " ms to show";
    const QStringList said = t.w.messages.texts();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_TRUE(said.front().contains(u("Разраб."))) << said.front().toStdString();
    EXPECT_TRUE(said.front().contains(u("Обозначение"))) << said.front().toStdString();
    wid::TextBox* desi = f.textBox(u("txtDesi"));
    EXPECT_EQ(desi->Text(), huge);
    EXPECT_TRUE(desi->overLong());

    t.w.messages.clear();
    f.cmdInput_Click();
    EXPECT_TRUE(f.InputWent()) << t.w.messages.texts().join('|').toStdString();
    auto drawing = ctx().Velto->AipApp()->ItemByName(file);
    ASSERT_TRUE(drawing && drawing->sheets.front()->titleBlock);
    const QStringList written = drawing->sheets.front()->titleBlock->promptStrings;
    int whole = 0;
    for (int i = 0; i < written.size(); ++i) {
        const QString& w = written.at(i);
        EXPECT_FALSE(!w.isEmpty() && w.size() < huge.size() && huge.startsWith(w))
            << "prompt " << i << " cut to " << w.size();
        whole += w == huge ? 1 : 0;
    }
    EXPECT_GE(whole, 25) << written.size();
}
