// What applying the settings changes in the open title-block editor.
#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TextBox.h"
#include "ui/title/frmTitle1.h"

#include <QPixmap>

// Shows either the logo or the organisation field. The picture is loaded first, and the one flag
// that comes out of it sets both visibilities in opposite senses, so the two are never seen
// together and never both missing.
void frmTitle1::LogoAddOrDelete()
{
    const velto::Settings& s = *velto::ctx().settings;
    auto* logo = m_controls.as<wid::PictureBox>(QStringLiteral("imgLogo"));
    QPixmap picture;
    // A picture that cannot be decoded leaves the organisation field in its place.
    const bool shown = s.LogoAdd && velto::IsPictureFile(s.LogoPath) && picture.load(s.LogoPath);
    // The picture is fitted into the control without distortion: one of 400 by 200 pixels in a
    // control of 100 by 100 becomes 100 by 50.
    if (shown)
        logo->setPicture(
            picture.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        logo->clearPicture();
    logo->setVisible(shown);
    m_controls.as<QWidget>(QStringLiteral("txtFirm"))->setVisible(!shown);
}

QString frmTitle1::IzmeText() const
{
    return textBox(QStringLiteral("txtIzme"))->Text();
}

QString frmTitle1::IzmlText() const
{
    return textBox(QStringLiteral("txtIzml"))->Text();
}

void frmTitle1::SetIzmlText(const QString& text)
{
    textBox(QStringLiteral("txtIzml"))->setText(text);
}

// The marks are one indexed control, and row is the index of the mark to switch.
void frmTitle1::SetParamMarkVisible(int row, bool visible)
{
    m_controls.as<QWidget>(QStringLiteral("picToParam"), row)->setVisible(visible);
}
