// Dimensions marked with asterisks: counted for the requirement checks, and their marks removed.

#include "cad/clsVelto.h"

#include "cad/TechReqAsterisks.h"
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
