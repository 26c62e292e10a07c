// Font records and turned text: the record of a turned font, the Qt font it draws with, and the
// font handles handed out per program.

#include "core/CLogFont.h"

#include "core/Context.h"

#include "platform/runtime/Numbers.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace velto {

LogFontFields ComputeLogFont(const StdFont& font, float degrees, int dpiY)
{
    LogFontFields f;
    // The size is a fixed-point value with four decimals.
    const double size = rt::Round(font.Size, 4);
    f.lfHeight = rt::CLng(-(size * dpiY) / 72.0);
    f.lfWidth = 0;
    f.lfEscapement = f.lfOrientation = rt::CLng(double(degrees) * 10.0);
    f.lfWeight = font.Weight;
    f.lfItalic = font.Italic ? 1 : 0;
    f.lfUnderline = font.Underline ? 1 : 0;
    f.lfStrikeOut = font.Strikethrough ? 1 : 0;
    const bool turned = rt::CLng(double(degrees)) % 360 != 0;
    f.lfCharSet = std::uint8_t(font.Charset == 255 && turned ? 0 : font.Charset);
    f.lfOutPrecision = turned ? 7 : 0; // TrueType only, for a turned font
    f.lfClipPrecision = 0;
    f.lfQuality = 2; // proof quality
    f.lfPitchAndFamily = 0;
    f.lfFaceName = (font.Name + QChar(0)).leftJustified(32, QChar(0), true);
    return f;
}

QFont FontOfLogFont(const LogFontFields& fields)
{
    QString name = fields.lfFaceName;
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    QFont f(name);
    f.setPixelSize(qMax(1, std::abs(fields.lfHeight)));
    f.setWeight(QFont::Weight(qBound(1, fields.lfWeight == 0 ? 400 : fields.lfWeight, 1000)));
    f.setItalic(fields.lfItalic != 0);
    f.setUnderline(fields.lfUnderline != 0);
    f.setStrikeOut(fields.lfStrikeOut != 0);
    return f;
}

} // namespace velto

namespace {
// Handles are counted per program, so that no two fonts of one run share one.
std::uintptr_t nextHandle()
{
    return ++velto::ctx().lastFontHandle;
}

int screenDpiY()
{
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return qRound(s->logicalDotsPerInchY());
    return 96;
}
} // namespace

CLogFont::CLogFont(int dpiY) : m_dpiY(dpiY > 0 ? dpiY : screenDpiY()) {}

CLogFont::~CLogFont()
{
    dropHandle();
    m_font.reset();
}

void CLogFont::dropHandle()
{
    m_handle = 0;
    m_fields = {};
    m_qfont = QFont();
}

void CLogFont::setLogFont(const std::optional<velto::StdFont>& font)
{
    dropHandle();
    m_font = font;
    if (m_font) CreateLogFont();
}

void CLogFont::setRotation(float degrees)
{
    if (degrees == m_rotation) return;
    m_rotation = degrees;
    dropHandle();
    if (m_font) CreateLogFont();
}

void CLogFont::CreateLogFont()
{
    m_fields = velto::ComputeLogFont(*m_font, m_rotation, m_dpiY);
    m_qfont = velto::FontOfLogFont(m_fields);
    m_handle = nextHandle();
}

void CLogFont::drawText(QPainter& painter, const QPointF& at, const QString& text) const
{
    if (!m_handle) return;
    painter.save();
    painter.setFont(m_qfont);
    painter.translate(at);
    // Angles run counter-clockwise; the surface's y axis points down.
    painter.rotate(-double(m_rotation));
    painter.drawText(QPointF(0, QFontMetricsF(m_qfont, painter.device()).ascent()), text);
    painter.restore();
}
