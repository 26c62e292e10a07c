// The column-limit markers over a record's text boxes: their keys and letters, stored offsets,
// placing, dragging, loading and saving.

#include "specification/LimitMarkers.h"

#include "core/Context.h"
#include "core/ListSettings.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"

namespace velto {

namespace {

bool FormA(const QString& variantSpec)
{
    return variantSpec == u"0";
}

// The stored offset of a key, or the default when it is absent or no number.
float StoredOffset(const QString& key, float defaultOffset)
{
    const QString text = ReadSettingText(ctx().ExeName, key, QString());
    double value = 0;
    if (text.isEmpty() || !rt::TryCDbl(text, value)) return defaultOffset;
    return rt::CSng(value);
}

void PlaceOverBox(LimitMarker& marker, const TwipsRect& box, const QString& key)
{
    marker.Left = StoredOffset(key, box.Width * 0.5f) + box.Left;
    marker.Top = box.Top;
    marker.Height = box.Height;
}

} // namespace

QString LimitMarkerKey(int index, const QString& windowName, const QString& variantSpec)
{
    const QString window = windowName == QLatin1String(kSpecWindowName) ? QStringLiteral("Spec")
                                                                        : QStringLiteral("Sect");
    switch (index) {
    case LimitMarkerName:
        return QStringLiteral("LimitForNaim") + window;
    case LimitMarkerNote:
        return QStringLiteral("LimitForPrim") + window +
               (FormA(variantSpec) ? QStringLiteral("A") : QStringLiteral("B"));
    case LimitMarkerNotes:
        return QStringLiteral("LimitForNote") + window;
    default:
        return QString();
    }
}

QString LimitMarkerLetter(const QString& variantSpec)
{
    return FormA(variantSpec) ? QStringLiteral("А") : QStringLiteral("Б");
}

QString LimitMarkerNoteMask(const QString& variantSpec)
{
    return FormA(variantSpec) ? QStringLiteral("SP_PRMA") : QStringLiteral("SP_PRMB");
}

void LimitMarkerLoad(LimitMarker& marker, const TwipsRect& box, const QString& key, QString* letter)
{
    PlaceOverBox(marker, box, key);
    if (letter) *letter = LimitMarkerLetter(ctx().settings->VariantSpec);
}

void LimitMarkerPlace(const LimitMarker& marker, TwipsRect& picture)
{
    picture.Left = marker.Left + marker.Width * 0.5f - picture.Width * 0.5f;
    picture.Top = marker.Top + marker.Height - picture.Height - 30;
}

void LimitMarkerVariant(LimitMarker& marker, const TwipsRect& noteBox, QString& noteText,
                        TwipsRect& picture, QString& letter, const QString& windowName)
{
    const QString variant = ctx().settings->VariantSpec;
    QString text = SingleLineText(noteText);
    if (const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB)
        text = db->StringWithBreak2(text, LimitMarkerNoteMask(variant));
    PlaceOverBox(marker, noteBox, LimitMarkerKey(LimitMarkerNote, windowName, variant));
    noteText = text;
    letter = LimitMarkerLetter(variant);
    LimitMarkerPlace(marker, picture);
}

void LimitMarkerSave(const LimitMarker& marker, const TwipsRect& nameBox, const TwipsRect& noteBox,
                     const QString& windowName, const TwipsRect& notesBox)
{
    const TwipsRect* box = nullptr;
    switch (marker.Index) {
    case LimitMarkerName:
        box = &nameBox;
        break;
    case LimitMarkerNote:
        box = &noteBox;
        break;
    case LimitMarkerNotes:
        box = &notesBox;
        break;
    default:
        return;
    }
    const QString key = LimitMarkerKey(marker.Index, windowName, ctx().settings->VariantSpec);
    ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), key,
                               rt::CStrSingle(marker.Left - box->Left));
}

void LimitMarkerDrag(LimitMarker& marker, TwipsRect& picture, const TwipsRect& nameBox,
                     const TwipsRect& noteBox, float x, const TwipsRect& notesBox)
{
    switch (marker.Index) {
    case LimitMarkerName:
        LimitMarkerMove(marker, nameBox, x);
        break;
    case LimitMarkerNote:
        LimitMarkerMove(marker, noteBox, x);
        LimitMarkerPlace(marker, picture);
        break;
    case LimitMarkerNotes:
        LimitMarkerMove(marker, notesBox, x);
        break;
    default:
        break;
    }
}

void LimitMarkerMove(LimitMarker& marker, const TwipsRect& box, float x)
{
    float pos = marker.Left + x;
    if (pos < box.Left)
        pos = box.Left;
    else if (pos > box.Left + box.Width - marker.Width)
        pos = box.Left + box.Width - marker.Width;
    marker.Left = pos;
}

} // namespace velto
