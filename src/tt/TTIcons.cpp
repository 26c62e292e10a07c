// The pictures of the requirement catalogue: the icon key of each group code and the group pictures
// drawn into the image list.

#include "tt/TTIcons.h"

#include "platform/widgets/ImageList.h"

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace velto {

namespace {

// Translates dotted group codes into icon keys and paints a 16 by 16 picture for each key. One
// table serves both sides: IconByGroup searches it through a hash, and FillGroupImages draws the
// distinct keys that GroupIconKeys collects from it, so every key a lookup returns has a picture.
// The key's spelling steers the drawing, its first part giving the colour and the others the bars
// and the letter. An image list has to pass through FillGroupImages before the keys mean anything
// in it.
struct TTGroupIconRow {
    // Levels are separated by "."; IconByGroup cuts the code there to reach the parent group.
    const char* code;
    // Parts are separated by "_". No part may be empty at the end, because FillGroupImages takes
    // the first letter of the last one.
    const char* key;
};

// Group codes and their icon keys; "03.2.01" to "03.2.17" are added by code.
constexpr TTGroupIconRow kTTGroupIcons[] = {
    {"0", "tt"},
    {"01", "mat"},
    {"01.1", "mat_half"},
    {"01.2", "mat_term"},
    {"01.3", "mat_prop"},
    {"01.3.1", "mat_prop_elec"},
    {"01.3.2", "mat_prop_magn"},
    {"01.3.4", "mat_prop_hard"},
    {"01.4", "mat_subs"},
    {"02", "dim"},
    {"02.1", "dim_dim"},
    {"02.1.1", "dim_dim_aster"},
    {"02.1.2", "dim_dim_unrec"},
    {"02.1.3", "dim_dim_other"},
    {"02.2", "dim_tol"},
    {"02.2.1", "dim_tol_dim"},
    {"02.2.2", "dim_tol_form"},
    {"02.2.3", "dim_tol_rela"},
    {"02.2.4", "dim_tol_mass"},
    {"02.2.5", "dim_tol_other"},
    {"03", "sur"},
    {"03.1", "sur_fin"},
    {"03.2", "sur_sur"},
    {"03.3", "sur_other"},
    {"04", "adj"},
    {"04.1", "adj"},
    {"04.2", "adj"},
    {"05", "gap"},
    {"05.1", "gap"},
    {"05.4", "gap"},
    {"05.2", "gap_rela"},
    {"05.3", "gap_rela"},
    {"06", "qua"},
    {"06.1", "qua_text"},
    {"06.1.1", "qua_text_text"},
    {"06.1.2", "qua_text_img"},
    {"06.1.3", "qua_text_sym"},
    {"06.2", "qua_elmo"},
    {"06.3", "qua_pcb"},
    {"06.4", "qua_conn"},
    {"06.4.1", "qua_conn_perm"},
    {"06.4.1.1", "qua_conn_perm_solder"},
    {"06.4.1.2", "qua_conn_perm_weld"},
    {"06.4.1.3", "qua_conn_perm_glue"},
    {"06.4.1.4", "qua_conn_perm_sew"},
    {"06.4.1.5", "qua_conn_perm_cramp"},
    {"06.4.2", "qua_conn_incut"},
    {"06.4.3", "qua_conn_stop"},
    {"06.4.4", "qua_conn_other"},
    {"06.5", "qua_airt"},
    {"06.6", "qua_tech"},
    {"07", "pro"},
    {"08", "mar"},
    {"08.1", "mar_mark"},
    {"08.2", "mar_stamp"},
    {"08.3", "mar_mark_stamp"},
    {"09", "sto"},
    {"09.1", "sto_cons"},
    {"09.2", "sto_pack"},
    {"09.3", "sto_carr"},
    {"09.4", "sto_stor"},
    {"10", "exp"},
    {"10.1", "exp_moun"},
    {"10.2", "exp_exp"},
    {"10.3", "exp_repa"},
    {"11", "ref"},
};

// Built on the first call and shared afterwards. A code listed twice would keep the key of its
// later row.
const QHash<QString, QString>& ttGroupIconTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const TTGroupIconRow& r : kTTGroupIcons)
            t.insert(QString::fromLatin1(r.code), QString::fromLatin1(r.key));
        // The number is padded to two digits, so 1 gives "03.2.01" and 17 gives "03.2.17".
        for (int i = 1; i <= 17; ++i)
            t.insert(QStringLiteral("03.2.%1").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("sur_sur"));
        return t;
    }();
    return table;
}

// A picture: a rounded square in the colour of its main group, the key's parts after the
// first marked as bars below, so that groups and their subgroups look related.
QPixmap ttDrawGroupPicture(const QColor& colour, int depth, QChar mark)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    // The half-pixel offsets centre the one-pixel outline on whole pixels, which keeps its
    // straight edges sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(Qt::white);
    // One bar a level, from the bottom up at y = 11, 9 and 7. Deeper keys get no further bars.
    for (int i = 0; i < depth && i < 3; ++i)
        p.drawLine(4, 11 - 2 * i, 12, 11 - 2 * i);
    // A null mark means no letter. Otherwise it is drawn in upper case, centred in the top ten
    // pixel rows.
    if (!mark.isNull()) {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 10), Qt::AlignCenter, QString(mark).toUpper());
    }
    return pm;
}

} // namespace

QString IconByGroup(const QString& code)
{
    const QHash<QString, QString>& table = ttGroupIconTable();
    QString c = code;
    for (;;) {
        const auto it = table.constFind(c);
        if (it != table.constEnd()) return *it;
        const qsizetype dot = c.lastIndexOf(QLatin1Char('.'));
        // A code whose only "." stands first has no parent.
        if (dot < 1) return QString();
        // Each turn shortens the code, so the loop must end.
        c.truncate(dot);
    }
}

// Keys come in table order, each once: the three rows with "adj" add a single key. The codes added
// in the loop of ttGroupIconTable need no entry, since "sur_sur" is already in a row.
QStringList GroupIconKeys()
{
    QStringList keys;
    for (const TTGroupIconRow& r : kTTGroupIcons) {
        const QString k = QString::fromLatin1(r.key);
        if (!keys.contains(k)) keys << k;
    }
    return keys;
}

// Pixmaps need a running QGuiApplication, so this cannot be called before one exists. Besides the
// catalogue keys it adds "ttcur", "stor", "empty" and "exclam", which no group code leads to.
void FillGroupImages(wid::ImageList& list)
{
    // One colour a main group; the key's first part names it.
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("tt"), QColor(0x30, 0x60, 0xA0)},
        {QStringLiteral("mat"), QColor(0x8B, 0x5A, 0x2B)},
        {QStringLiteral("dim"), QColor(0x20, 0x80, 0x40)},
        {QStringLiteral("sur"), QColor(0x70, 0x70, 0x70)},
        {QStringLiteral("adj"), QColor(0x90, 0x40, 0x90)},
        {QStringLiteral("gap"), QColor(0x20, 0x90, 0x90)},
        {QStringLiteral("qua"), QColor(0xC0, 0x80, 0x00)},
        {QStringLiteral("pro"), QColor(0x50, 0x50, 0xC0)},
        {QStringLiteral("mar"), QColor(0xB0, 0x30, 0x30)},
        {QStringLiteral("sto"), QColor(0x60, 0x80, 0x20)},
        {QStringLiteral("exp"), QColor(0x30, 0x70, 0x70)},
        {QStringLiteral("ref"), QColor(0x40, 0x40, 0x40)},
    };
    for (const QString& key : GroupIconKeys()) {
        const QStringList parts = key.split(QLatin1Char('_'));
        // A first part without a colour of its own falls back to grey, so a new main group in the
        // table still gets a picture.
        const QColor colour = colours.value(parts.first(), QColor(0x60, 0x60, 0x60));
        // "mat_prop_elec" gives the colour of "mat", two bars and the letter E; "mat" alone has
        // neither bar nor letter.
        const QChar mark = parts.size() > 1 ? parts.last().at(0) : QChar();
        list.replace(key, ttDrawGroupPicture(colour, int(parts.size()) - 1, mark));
    }
    // The current requirements and a stored template in the template tree.
    list.replace(QStringLiteral("ttcur"),
                 ttDrawGroupPicture(QColor(0x30, 0x60, 0xA0), 0, QLatin1Char('*')));
    list.replace(QStringLiteral("stor"),
                 ttDrawGroupPicture(QColor(0xD0, 0xA0, 0x40), 0, QLatin1Char('S')));
    // A point without a catalogue group: an empty frame.
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    {
        // The inner block destroys the painter, and so ends the painting, before the pixmap is
        // handed to the list.
        QPainter p(&empty);
        p.setPen(QColor(0x90, 0x90, 0x90));
        // A one-pixel outline reaches one pixel past the given size, so the frame covers pixels 2
        // to 13 and leaves a margin of two on each side.
        p.drawRect(2, 2, 11, 11);
    }
    list.replace(QStringLiteral("empty"), empty);
    // A referenced number the list does not reach: a yellow triangle with "!".
    QPixmap exclam(16, 16);
    exclam.fill(Qt::transparent);
    {
        QPainter p(&exclam);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x80, 0x60, 0x00));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        const QPointF tri[] = {{8, 1.5}, {14.5, 14}, {1.5, 14}};
        p.drawPolygon(tri, 3);
        // The thicker black pen is set only after the triangle is drawn; the stroke and the dot
        // below it then lie on top of the yellow fill.
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 12));
    }
    list.replace(QStringLiteral("exclam"), exclam);
}

} // namespace velto
