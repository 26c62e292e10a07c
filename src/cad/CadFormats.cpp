#include "cad/CadFormats.h"

#include "cad/clsOccu.h"
#include "core/PathHelpers.h"
#include "platform/runtime/Like.h"

namespace velto::cadfmt {

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

QString betweenTag(const QString& name, const QString& open)
{
    const qsizetype at = name.indexOf(open);
    if (at < 0) return QString();
    const qsizetype from = at + open.size();
    const qsizetype close = name.indexOf(QLatin1Char(']'), from);
    if (close < 0) return QString();
    return name.mid(from, close - from).trimmed();
}

} // namespace

QString StoredText(const QString& value)
{
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

QString SubstituteRelativePath(const QString& substitutePath, const QString& dirProjects)
{
    if (!dirProjects.isEmpty() && substitutePath.startsWith(dirProjects, Qt::CaseInsensitive))
        return substitutePath.mid(dirProjects.size());
    return substitutePath;
}

void ReadOccurrenceSet(cadm::AttributeSets& sets, std::int32_t runningNumber, clsOccu& record)
{
    auto set = sets.Item(L(kSetVelto));
    if (!set) {
        set = sets.Add(L(kSetVelto));
        set->Add(L(kOccuPosition), cadm::kIntegerType, runningNumber);
        for (const char* name :
             {kSubstituteRelativePath, kSubstitutePrim, kPoziAsPrev, kObozForWiring})
            set->Add(L(name), cadm::kStringType, QStringLiteral(" "));
        record.OccuNumberOld(runningNumber);
        return;
    }
    cadm::Attribute* pos = set->Item(L(kOccuPosition));
    if (!pos) pos = &set->Add(L(kOccuPosition), cadm::kIntegerType, runningNumber);
    record.OccuNumberOld(pos->value.toInt());
    if (const auto* a = set->Item(L(kSubstituteRelativePath))) {
        const QString rel = a->value.toString().trimmed();
        if (!rel.isEmpty()) record.SubstitutePathOld(PathCombine(record.DirProjects, rel));
    }
    if (const auto* a = set->Item(L(kSubstitutePrim)))
        record.SubstitutePrim = a->value.toString().trimmed();
    if (const auto* a = set->Item(L(kPoziAsPrev)))
        record.PoziAsPrevOld(a->value.toString().trimmed());
    if (const auto* a = set->Item(L(kObozForWiring)))
        record.ObozForWiringOld(a->value.toString().trimmed());
    if (const auto* a = set->Item(L(kPartOfBoughtArticle)))
        record.PartOfBoughtArticleOld(std::int16_t(a->value.toInt()));
}

void WriteOccurrenceSet(cadm::AttributeSets& sets, const clsOccu& record, std::int32_t position)
{
    cadm::AttributeSet fresh;
    fresh.name = L(kSetVelto);
    fresh.Add(L(kOccuPosition), cadm::kIntegerType, position);
    fresh.Add(L(kSubstituteRelativePath), cadm::kStringType,
              StoredText(SubstituteRelativePath(record.SubstitutePath, record.DirProjects)));
    fresh.Add(L(kSubstitutePrim), cadm::kStringType, record.SubstitutePrim);
    fresh.Add(L(kPoziAsPrev), cadm::kStringType, StoredText(record.PoziAsPrev));
    fresh.Add(L(kObozForWiring), cadm::kStringType, StoredText(record.ObozForWiring));
    if (record.PartOfBoughtArticle > 0)
        fresh.Add(L(kPartOfBoughtArticle), cadm::kIntegerType, int(record.PartOfBoughtArticle));
    auto set = sets.Item(L(kSetVelto));
    if (!set) set = sets.Add(L(kSetVelto));
    set->attributes.swap(fresh.attributes);
}

QString ViewTag(const QString& code, const QString& number, const QString& litera)
{
    return code + QStringLiteral("[Исп.=") + number + QStringLiteral("][Лит.=") + litera +
           QStringLiteral("]");
}

void ReadViewTag(const QString& viewName, QString& code, QString& number, QString& litera)
{
    const qsizetype bracket = viewName.indexOf(QLatin1Char('['));
    code = bracket < 0 ? viewName : viewName.left(bracket).trimmed();
    number = betweenTag(viewName, QStringLiteral("[Исп.="));
    if (!rt::Like(number, QStringLiteral("##")) && !rt::Like(number, QStringLiteral("###")) &&
        !rt::Like(number, QStringLiteral("##.##")))
        number.clear();
    litera = betweenTag(viewName, QStringLiteral("[Лит.="));
}

QString SectionFolderName(const QString& sectionCode)
{
    static const char* const names[] = {
        " Комплексы",      " Сборочные единицы", " Детали",   " Стандартные изделия",
        " Прочие изделия", " Материалы",         " Комплекты"};
    bool ok = false;
    const int code = sectionCode.toInt(&ok);
    const QString name = ok && code >= 1 && code <= 7 && sectionCode.size() == 1
                             ? QString::fromUtf8(names[code - 1])
                             : QStringLiteral(" Не включены в спецификацию");
    return name.toUpper();
}

} // namespace velto::cadfmt
