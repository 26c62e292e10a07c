// The title-block editor's margin and customer fields, the window's height for its views and
// the title-page switch with its dialog.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/TitleViewRules.h"
#include "ui/title/frmTitle1.h"
#include "ui/title/frmTitlePage.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>

void frmTitle1::wireView()
{
    for (const char* name : {"txtInpo", "txtInvz", "txtIndu", "txtAlit", "txtAdoc", "txtIcus"}) {
        wid::TextBox* box = textBox(QLatin1String(name));
        const QString loaded =
            QStringLiteral("a") + box->objectName().mid(3) + QStringLiteral("First");
        connect(box, &wid::TextBox::Change, this, [box, loaded] {
            const velto::Context& c = velto::ctx();
            velto::TitleFieldBackColor(*box, c.AttDoc ? c.AttDoc->TextByName(loaded) : QString(),
                                       false);
        });
    }
    const std::pair<const char*, const char*> labels[] = {
        {"lblInpo", "txtInpo"}, {"lblInvz", "txtInvz"}, {"lblIndu", "txtIndu"},
        {"lblInpd", "txtInpd"}, {"lblIndd", "txtIndd"},
    };
    for (const auto& [lbl, field] : labels) {
        const QString target = QLatin1String(field);
        connect(label(QLatin1String(lbl)), &wid::Label::Click, this,
                [this, target] { focusFieldOfLabel(target); });
    }
    connect(check(QStringLiteral("chkTitPage")), &wid::TriStateCheck::Click, this,
            &frmTitle1::chkTitPage_Click);
    auto* page = m_controls.as<QPushButton>(QStringLiteral("cmdTitPage"));
    connect(page, &QPushButton::clicked, this, &frmTitle1::cmdTitPage_Click);
    // The button lies over the switch's caption, its box left free beside it.
    page->setAutoFillBackground(true);
    page->raise();
}

void frmTitle1::ViewOfForm(int view, bool loading)
{
    (void)loading;
    auto* title = m_controls.as<QGroupBox>(QStringLiteral("fraTitle1"));
    auto* commands = m_controls.as<QGroupBox>(QStringLiteral("fraCmd"));
    const velto::TitleViewLook look = velto::TitleViewLookOf(view);
    if (look.known) {
        const int frameHeight = velto::TwipsToPixels(look.titleHeight);
        title->resize(title->width(), frameHeight);
        auto* more = m_controls.as<QPushButton>(QStringLiteral("cmdAddFields"));
        more->setText(look.caption);
        more->setToolTip(look.toolTip);
        action(QStringLiteral("mnuViewFields"))->setChecked(look.fieldsChecked);
    }
    commands->move(commands->x(), title->y() + title->height());
    // The client area ends with the command frame; the window takes the height of the status
    // bar, the command frame's top and 1.8 times its height, and its toolbar.
    centralWidget()->setMinimumHeight(commands->y() + commands->height());
    if (layout()) layout()->activate(); // a smaller view may go below the old minimum
    const int height = velto::TitleWindowHeight(velto::PixelsToTwips(m_status->sizeHint().height()),
                                                velto::PixelsToTwips(commands->y()),
                                                velto::PixelsToTwips(commands->height()));
    resize(width(), velto::TwipsToPixels(height) + titleChromeHeight());
}

int frmTitle1::titleChromeHeight() const
{
    // The toolbar stands above the client area here, not inside it.
    return m_toolbar->isHidden() ? 0 : m_toolbar->sizeHint().height();
}

void frmTitle1::chkTitPage_Click()
{
    const bool titlePage = check(QStringLiteral("chkTitPage"))->Value() == 1;
    QWidget* button = m_controls.widget(QStringLiteral("cmdTitPage"));
    button->setVisible(titlePage);
    wid::TriStateCheck* lu = check(QStringLiteral("chkLU"));
    lu->setEnabled(!titlePage);
    wid::TextBox* obozLU = textBox(QStringLiteral("txtObozLU"));
    if (titlePage) {
        lu->setValue(0);
        obozLU->setText(QString());
        button->setFocus(Qt::OtherFocusReason);
        return;
    }
    const velto::Context& c = velto::ctx();
    const QString stored = c.AttDoc ? rt::Trim(c.AttDoc->ObozLU()) : QString();
    lu->setValue(stored.isEmpty() ? 0 : 1);
    obozLU->setText(stored);
}

void frmTitle1::cmdTitPage_Click()
{
    const Work working(*this); // lets events through: a close waits for its end
    hide();
    QCoreApplication::processEvents();
    auto* page = new frmTitlePage;
    page->Load();
    page->ShowModal(); // the dialog goes when it is unloaded
    QCoreApplication::processEvents();
    show();
}
