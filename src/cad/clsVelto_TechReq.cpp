// Dimensions marked with asterisks: counted for the requirement checks, and their marks removed;
// the point numbers the drawing's texts refer to.

#include "cad/clsVelto.h"

#include "cad/TechReqAsterisks.h"
#include "cad/TechReqRefs.h"
#include "core/Messages.h"

long clsVelto::TT_DimensionsCount(const Doc& oDrawDoc, long& a1c, long& a2c, long& a3c, long& a4c,
                                  wid::StatusPanel* pnStatus)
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

QVector<std::int16_t> clsVelto::TT_FindReferences(wid::StatusPanel* pnStatus)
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
