// Technical requirements on the drawing: the requirements sketch written and read back; the
// dimensions marked with asterisks counted for the requirement checks, and their marks removed;
// the point numbers the drawing's texts refer to.

#include "cad/clsVelto.h"

#include "cad/DrawingEdit.h"
#include "cad/TechReqAsterisks.h"
#include "cad/TechReqRefs.h"
#include "cad/TechReqText.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StatusReporter.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString kTTSketchName = QStringLiteral("Технические требования");
const QString kTTSetName = QStringLiteral("TT");

// The base places of the two blocks, centimetres: the upper block's anchor stands 19.3 left of
// the sheet's right edge and 7.5 above its lower edge, the left block's 37.5 and 1.0.
constexpr double kUpperFromRight = 19.3;
constexpr double kUpperFromBottom = 7.5;
constexpr double kLeftFromRight = 37.5;
constexpr double kLeftFromBottom = 1.0;
// Anchors written by the insertion come back to within rounding: the comparison allows that.
constexpr double kAnchorTolerance = 1e-6;

// An offset read back in whole millimetres: the distance in centimetres times ten, rounded to
// the millimetre the box was written at, below zero taken as 0.
double offsetMillimetres(double distance)
{
    const double mm = std::round(distance * 10.0);
    return mm > 0 ? mm : 0.0;
}

// A text box of the requirements standing on its anchor (its lower-left corner), so that its
// lines stand above the place it was written at, at the spacing the window chose.
std::shared_ptr<cadm::TextBox> requirementsBox(cadm::Sketch& sketch, const QString& formatted,
                                               QPointF anchor, double spacing)
{
    auto box = std::make_shared<cadm::TextBox>();
    box->position = anchor;
    box->horizontalJustification = cadm::kAlignTextLeft;
    box->verticalJustification = cadm::kAlignTextLower;
    box->lineSpacingType = cadm::kMultipleLineSpacing;
    box->lineSpacing = spacing;
    sketch.textBoxes.push_back(box);
    sketch.SetTextBoxFormattedText(*box, formatted);
    return box;
}

} // namespace

void clsVelto::TT_Insert(const QStringList& sLines, long nCount, double TopRight, double TopUp,
                         double LeftRight, double LeftUp, rt::StatusLine* pnStatus)
{
    App app;
    Doc doc;
    try {
        app = appAlive() ? mAipApp : AipApp();
        doc = app ? app->ActiveDocument() : nullptr;
    } catch (const std::exception&) {
        // a broken session is no drawing
    }
    if (!doc || !doc->isDrawing()) {
        velto::ProgramMsgBox(QStringLiteral("Чертеж не доступен"), 0);
        return;
    }
    // The CAD window draws again however the insertion ends.
    velto::cad::RedrawLock lock(app);
    try {
        long a1c = 0, a2c = 0, a3c = 0, a4c = 0;
        const long total = TT_DimensionsCount(doc, a1c, a2c, a3c, a4c, pnStatus);
        // The asterisk questions come before anything on the sheet changes.
        QStringList points = sLines;
        QString upper, left;
        if (!velto::TT_PointSplitAtBr(points, upper, left, int(total), int(a1c), int(a2c), int(a3c),
                                      int(a4c), int(std::max(0L, nCount))))
            return; // nothing to write: the requirements written before stay
        const auto sheet = doc->ActiveSheet();
        if (!sheet) throw rt::Error(QStringLiteral("В чертеже нет листов"));

        // The new sketch is made whole before the sheet loses anything.
        auto sketch = std::make_shared<cadm::Sketch>();
        sketch->name = kTTSketchName;
        auto set = sketch->attributeSets.Add(kTTSetName);
        if (set->attributes.empty()) set->Add(kTTSetName, cadm::kStringType, kTTSetName);
        const double w = sheet->width;
        // Where no column is left of the title block (an A4 sheet, whose title block spans
        // its frame), the left block would stand off the frame: its lines stay above the
        // title block, after the upper ones.
        const double frameLeft = sheet->border ? sheet->border->marginLeft : 0.0;
        if (!left.isEmpty() &&
            w - kLeftFromRight + LeftRight / 10.0 < frameLeft - kAnchorTolerance) {
            upper = upper.isEmpty() ? left : upper + QStringLiteral("<Br/>") + left;
            left.clear();
        }
        const double spacing = mSettings.TTLineSpacing > 0 ? mSettings.TTLineSpacing : 1.0;
        sketch->Edit();
        if (!upper.isEmpty())
            requirementsBox(
                *sketch, upper,
                QPointF(w - kUpperFromRight + TopRight / 10.0, kUpperFromBottom + TopUp / 10.0),
                spacing);
        if (!left.isEmpty())
            requirementsBox(
                *sketch, left,
                QPointF(w - kLeftFromRight + LeftRight / 10.0, kLeftFromBottom + LeftUp / 10.0),
                spacing);
        sketch->ExitEdit();
        if (mTtSketchMade) mTtSketchMade(*sketch);

        // Only now the requirements written before go, and the new ones take their place.
        auto& sketches = sheet->sketches;
        sketches.erase(std::remove_if(sketches.begin(), sketches.end(),
                                      [](const std::shared_ptr<cadm::Sketch>& s) {
                                          return s && s->attributeSets.NameIsUsed(kTTSetName);
                                      }),
                       sketches.end());
        sketches.push_back(sketch);
        doc->markChanged();
    } catch (const std::exception& e) {
        lock.release();
        velto::ReportFailure(QStringLiteral("TT_Insert"), e);
    }
}

bool clsVelto::TT_Read(QStringList& sLines, bool& bAsterisk, long& nUpperCount, long& nLeftCount,
                       double& TopRight, double& TopUp, double& LeftRight, double& LeftUp,
                       rt::StatusLine* pnStatus)
{
    sLines = QStringList{QString()};
    const QString panelText = pnStatus ? pnStatus->text() : QString();
    bool found = false;
    try {
        QString file;
        long version = 0, sheets = 0, active = 0;
        Doc doc;
        if (IsDrawDoc(file, version, doc, sheets, active, pnStatus) && doc) {
            const auto sheet = doc->ActiveSheet();
            long a1c = 0, a2c = 0, a3c = 0, a4c = 0;
            const long total = TT_DimensionsCount(doc, a1c, a2c, a3c, a4c, pnStatus);
            std::shared_ptr<cadm::Sketch> sketch;
            if (sheet)
                for (const auto& s : sheet->sketches)
                    if (s && !s->attributeSets.empty() &&
                        s->attributeSets.sets.front()->name == kTTSetName) {
                        sketch = s;
                        break;
                    }
            if (sketch) {
                static const QRegularExpression quot(QStringLiteral("&quot;"),
                                                     QRegularExpression::CaseInsensitiveOption);
                const double w = sheet->width;
                QString upper, left;
                for (const auto& box : sketch->textBoxes) {
                    if (!box) continue;
                    const QString text =
                        QString(box->formattedText).replace(quot, QStringLiteral("\""));
                    const QPointF at = box->position;
                    if (at.x() >= w - kUpperFromRight - kAnchorTolerance) {
                        TopRight = offsetMillimetres(at.x() - (w - kUpperFromRight));
                        TopUp = offsetMillimetres(at.y() - kUpperFromBottom);
                        upper = text;
                    } else {
                        LeftRight = offsetMillimetres(at.x() - (w - kLeftFromRight));
                        LeftUp = offsetMillimetres(at.y() - kLeftFromBottom);
                        left = text;
                    }
                }
                found = !upper.isEmpty() || !left.isEmpty();
                nUpperCount = velto::TT_LinesCount(upper);
                if (!left.isEmpty()) nLeftCount = velto::TT_LinesCount(left);
                sLines = velto::TT_PointsFromText(upper, left, bAsterisk, int(total), int(a1c),
                                                  int(a2c), int(a3c), int(a4c));
            }
        }
    } catch (const std::exception& e) {
        found = false;
        velto::ReportFailure(QStringLiteral("TT_Read"), e);
    }
    if (pnStatus) velto::SetStatusText(pnStatus, panelText);
    return found;
}

long clsVelto::TT_DimensionsCount(const Doc& oDrawDoc, long& a1c, long& a2c, long& a3c, long& a4c,
                                  rt::StatusLine* pnStatus)
{
    a1c = a2c = a3c = a4c = 0;
    long total = 0;
    velto::SetStatusText(pnStatus, QStringLiteral("Анализ текста в размерах..."));
    if (oDrawDoc) {
        long* groups[] = {nullptr, &a1c, &a2c, &a3c, &a4c};
        for (const auto& sheet : oDrawDoc->sheets) {
            for (const auto& dim : sheet->dimensions) {
                const QString text = dim->text.Text();
                if (text.isEmpty()) continue;
                ++total;
                if (const int k = velto::TT_DimensionAsteriskGroup(text)) ++*groups[k];
            }
        }
    }
    velto::SetStatusText(pnStatus, QString());
    return total;
}

long clsVelto::TT_AllAsteriksRemove()
{
    App app = appAlive() ? mAipApp : AipApp();
    const Doc doc = app ? app->ActiveDocument() : nullptr;
    if (!doc || !doc->isDrawing()) return 0;
    long changed = 0;
    for (const auto& sheet : doc->sheets) {
        for (const auto& dim : sheet->dimensions) {
            if (!dim->text.Text().contains(QLatin1Char('*'))) continue;
            // The value never holds an asterisk: the marks are typed into the formatted text.
            dim->text.formattedText.remove(QLatin1Char('*'));
            ++changed;
        }
    }
    if (changed > 0) doc->markChanged();
    return changed;
}

QVector<std::int16_t> clsVelto::TT_FindReferences(rt::StatusLine* pnStatus)
{
    QString file;
    long version = 0, sheets = 0, active = 0;
    Doc drawing;
    if (!IsDrawDoc(file, version, drawing, sheets, active, pnStatus) || !drawing) return {0};
    const QStringList& markers = velto::TT_ReferenceMarkers();
    velto::TTReferenceList collected;
    velto::TT_ForEachReferringText(*drawing, [&](const QString& text) {
        if (!collected.full()) velto::TT_ReferencesInTextInto(text, markers, collected);
    });
    if (collected.empty()) return {0};
    // The held numbers read in ascending order: what sorting the collected list would give.
    QVector<std::int16_t> result;
    result.reserve(collected.size());
    for (int n : collected.ascending())
        result.push_back(std::int16_t(n));
    return result;
}
