// The About window: its texts, the link to the maker's web page and its close button.

#include "core/frmAbout.h"

#include "core/Context.h"
#include "core/Messages.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString frmAbout::kWebAddress = QStringLiteral("https://velto.example.org");

frmAbout::frmAbout()
    : velto::Form(QStringLiteral("frmAbout")), lblTitle(new QLabel), lblText(new QLabel),
      lblVersion(new QLabel), lblLink(new QLabel), cmdExit(new QPushButton)
{
    setWindowTitle(QStringLiteral(" О программе"));
    // A dialog: shown modeless it stays above the window it was opened from.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setText(QStringLiteral("Оформление конструкторской документации по ЕСКД"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblLink->setObjectName(QStringLiteral("lblLink"));
    lblLink->setText(kWebAddress);
    lblLink->setCursor(Qt::PointingHandCursor);
    lblLink->installEventFilter(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("OK"));
    connect(cmdExit, &QPushButton::clicked, this, &frmAbout::cmdExit_Click);
    for (QWidget* w : {static_cast<QWidget*>(lblTitle), static_cast<QWidget*>(lblText),
                       static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(lblLink),
                       static_cast<QWidget*>(cmdExit)})
        layout->addWidget(w);
    setCentralWidget(body);
}

void frmAbout::Form_Load()
{
    const velto::Context& c = velto::ctx();
    lblTitle->setText(velto::ProgramTitle());
    lblVersion->setText(QStringLiteral("Версия файла ") + QString::number(c.VersionMajor) +
                        QLatin1Char('.') + QString::number(c.VersionMinor) + QLatin1Char('.') +
                        QString::number(c.VersionRevision));
    cmdExit->setFocus();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblLink && event->type() == QEvent::MouseButtonRelease) {
        lblLink_Click();
        return true;
    }
    return velto::Form::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        cmdExit_Click();
        return;
    default:
        velto::Form::keyPressEvent(event);
    }
}

void frmAbout::lblLink_Click()
{
    velto::OpenAddress(kWebAddress);
}

void frmAbout::cmdExit_Click()
{
    velto::ctx().DialogClosed = true;
    Unload();
}
