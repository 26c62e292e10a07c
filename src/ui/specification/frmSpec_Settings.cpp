// What applying the settings changes in the open specification window.
#include "platform/widgets/ListView.h"
#include "ui/specification/SpecWindowRules.h"
#include "ui/specification/frmSpec.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace sp = velto::specification;

void frmSpec::ShowObozRecognition(bool on)
{
    const sp::Indicator recog = sp::ObozRecognitionIndicator(on);
    txtObozRecog->setText(recog.text);
    const QColor colour(int(recog.colour & 0xFF), int((recog.colour >> 8) & 0xFF),
                        int((recog.colour >> 16) & 0xFF));
    QPalette p = txtObozRecog->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    txtObozRecog->setPalette(p);
}

bool frmSpec::HasComponents() const
{
    return lvOccu->itemCount() > 0;
}

QString frmSpec::SelectedComponentText() const
{
    const wid::ListItem* item = lvOccu->selectedItem();
    return item ? item->subItem(2) : QString();
}

void frmSpec::RefillSpecAndComponents(const QString& selectText)
{
    bool sort = true;
    QString select = selectText;
    bool move = false;
    bool fillOccu = true;
    std::int32_t index = 0;
    FillingSpecAndOccu(sort, select, move, fillOccu, index);
}

void frmSpec::SetAttrToNaimLabel(const QString& label)
{
    cmdAttrToNaim->setToolTip(label);
    mnuOccuAttrToNaim->setText(label);
}

void frmSpec::SetCodeViewTexts(const QString& caption, const QString& toolTip)
{
    chkCodeView->setText(caption);
    chkCodeView->setToolTip(toolTip);
}
