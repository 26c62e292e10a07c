#include "ui/title/TitleWindowRules.h"

#include <algorithm>
#include <exception>

namespace velto {

namespace {

bool titleKindQuery(const std::function<bool()>& query)
{
    try {
        return query && query();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TitleDocKinds TitleDocKindsOf(const std::function<bool()>& isPart,
                              const std::function<bool()>& isAssembly,
                              const std::function<bool()>& isDrawing)
{
    TitleDocKinds k;
    k.part = titleKindQuery(isPart);
    if (!k.part) k.assembly = titleKindQuery(isAssembly);
    if (!k.part && !k.assembly) k.drawing = titleKindQuery(isDrawing);
    return k;
}

int TitleRenewBoxValue(const QString& setting)
{
    return setting == QLatin1String("1") ? 1 : 0;
}

const QStringList& TitleAccountFieldCells()
{
    static const QStringList cells = {QStringLiteral("lblInpo"), QStringLiteral("txtInpo"),
                                      QStringLiteral("lblInpd"), QStringLiteral("txtInpd"),
                                      QStringLiteral("lblInvz"), QStringLiteral("txtInvz"),
                                      QStringLiteral("lblIndu"), QStringLiteral("txtIndu"),
                                      QStringLiteral("lblIndd"), QStringLiteral("txtIndd")};
    return cells;
}

const QStringList& TitleAccountTextBoxes()
{
    static const QStringList boxes = {QStringLiteral("txtInpo"), QStringLiteral("txtInpd"),
                                      QStringLiteral("txtInvz"), QStringLiteral("txtIndu"),
                                      QStringLiteral("txtIndd")};
    return boxes;
}

const QStringList& TitleCustomerTextBoxes()
{
    static const QStringList boxes = {QStringLiteral("txtAlit"), QStringLiteral("txtAdoc"),
                                      QStringLiteral("txtIcus")};
    return boxes;
}

QString TitleDocDisplayName(const QString& file)
{
    if (file.isEmpty()) return QStringLiteral("(пусто)");
    // A drawing without title block is read with its full path.
    const qsizetype slash =
        std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    const QString name = file.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool TitleActivationReads(bool readYet, const QString& shownDocument, const QString& activeDocument,
                          bool openedFromSpec)
{
    if (!readYet) return true;
    if (openedFromSpec) return false;
    return shownDocument != activeDocument;
}

} // namespace velto
