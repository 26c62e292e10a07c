#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>

class QPainter;

namespace velto {

// A font description as the windows hand it over: the eight properties of a standard font.
struct StdFont {
    bool Bold = false;
    int Charset = 1; // DEFAULT_CHARSET; 255 is the OEM set
    bool Italic = false;
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25; // points
    bool Strikethrough = false;
    bool Underline = false;
    int Weight = 400;
};

// The fields of the font record a turned font is made from, in the units of the classic
// font API: heights in pixels (negative: character height), angles in tenths of a degree.
struct LogFontFields {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName; // the name and a NUL, cut or padded with NULs to 32 characters
};

// The record for a font turned by `degrees` (counter-clockwise) on a surface of `dpiY`
// vertical dots per inch.
LogFontFields ComputeLogFont(const StdFont& font, float degrees, int dpiY);

// The Qt font that draws what the record describes (before turning).
QFont FontOfLogFont(const LogFontFields& fields);

} // namespace velto

// A font turned by any angle, for vertical and upside-down header texts. The instance owns
// its font handle: a new handle is made whenever the font or the angle changes, and none
// exists while there is no font.
class CLogFont {
public:
    // dpiY 0: the screen's vertical resolution.
    explicit CLogFont(int dpiY = 0);
    ~CLogFont();
    CLogFont(const CLogFont&) = delete;
    CLogFont& operator=(const CLogFont&) = delete;

    // Copies the font (none drops it) and rebuilds the handle.
    void setLogFont(const std::optional<velto::StdFont>& font);
    const std::optional<velto::StdFont>& LogFont() const { return m_font; }

    // Changes the angle (degrees, counter-clockwise) and rebuilds the handle; an equal angle
    // changes nothing.
    void setRotation(float degrees);
    float Rotation() const { return m_rotation; }

    // The current font handle, 0 when there is no font.
    std::uintptr_t Handle() const { return m_handle; }

    // The record and Qt font behind the handle (meaningful while Handle() is not 0).
    const velto::LogFontFields& fields() const { return m_fields; }
    const QFont& qfont() const { return m_qfont; }

    // Draws the text turned by the angle, its top-left corner at `at` (as the classic text
    // output places a turned text); nothing without a font.
    void drawText(QPainter& painter, const QPointF& at, const QString& text) const;

private:
    void CreateLogFont();
    void dropHandle();

    std::optional<velto::StdFont> m_font;
    std::uintptr_t m_handle = 0;
    float m_rotation = 0;
    int m_dpiY;
    velto::LogFontFields m_fields;
    QFont m_qfont;
};
