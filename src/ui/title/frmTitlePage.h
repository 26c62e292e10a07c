#pragma once

#include "core/Forms.h"
#include "platform/widgets/ControlTable.h"

#include <QHash>
#include <QString>
#include <vector>

class clsAttDoc;

namespace wid {
class TextBox;
class TriStateCheck;
} // namespace wid

namespace velto {
// The dialog's controls: a white page of A4 proportions with borderless fields, the buttons
// beside it and the tab strip under it.
std::vector<wid::ControlRow> TitlePageLayout();
} // namespace velto

// The title page ("Титульный лист") of the current document, shown modal over the hidden
// title-block editor; it writes into the record only on "&OK".
class frmTitlePage : public velto::Form {
    Q_OBJECT
public:
    frmTitlePage();

    const wid::Controls& controls() const { return m_controls; }
    wid::TextBox* textBox(const QString& name, int index = -1) const;
    wid::TriStateCheck* check(const QString& name, int index = -1) const;

    // The page from the record and back.
    void AttribsToForm();
    void AttribsFromForm();

    // A field's placeholder behaviour: grey while it shows its placeholder, emptied when it is
    // entered, the placeholder back when it is left empty.
    void TextBoxChange(wid::TextBox& box, const QString& placeholder);
    void TextBoxGotFocus(wid::TextBox& box, const QString& placeholder);
    void TextBoxLostFocus(wid::TextBox& box, const QString& placeholder);

    void chkApprByLU_Click();
    void txtObozLU_Change();
    void chkSign_Click(int index);
    void chkStamp_Click(int index);
    void btnInput_Click();
    void btnExit_Click();
    // A click on the dialog or the page: the focus goes to "&OK".
    void Form_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Field {
        wid::TextBox* box;
        QString placeholder;
        bool date;
        bool year;
    };
    void wire();
    void setCaptionColour(wid::TriStateCheck& box);

    wid::Controls m_controls;
    QHash<const QObject*, Field> m_fields; // an editor (or its viewport) -> its field
    bool m_loading = false;
};
