// The decisions of the title-block editor's start-up and reading: captions, document kinds,
// executions and the account and customer cells.

#include "ui/title/TitleWindowRules.h"

#include "core/clsFunc.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <exception>

namespace velto {

namespace {

// Turns plain inputs such as setting texts, file names and query results into the choices the
// title editor acts on. The functions keep no changing state and touch no window: inputs arrive as
// arguments, and the lists are constants built on first use. The kind queries run through one
// guard that counts an empty function or a std::exception as "no"; anything else thrown passes
// through. The part number builds on the base designation, so a change in how that is cut also
// changes what goes into the model.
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
    // Skipping the later queries keeps the flags exclusive: at most one is true, and all three
    // stay false when no query says yes.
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
    // Each label stands directly before its text box. The same five boxes stand alone in
    // TitleAccountTextBoxes, so the two lists have to change together.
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
    // Without a separator both searches give -1, and mid(0) keeps the whole text. The folders go
    // before the dot is sought, so a dot in a folder name is not taken for the extension:
    // "C:\a.b\X.12.ext" gives "X.12.ext", then "X.12".
    const QString name = file.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool TitleActivationReads(bool readYet, const QString& shownDocument, const QString& activeDocument,
                          bool openedFromSpec)
{
    if (!readYet) return true;
    if (openedFromSpec) return false;
    // The comparison is case-sensitive, so a name that differs only in case counts as another
    // document and is read.
    return shownDocument != activeDocument;
}

QString TitleBaseDesignation(const QString& oboz)
{
    const qsizetype blank = oboz.indexOf(QLatin1Char(' '));
    // "AB.01 CD" has its blank at 5 and gives "AB.01". A leading blank is found at 0 and does not
    // cut: " AB 1" is trimmed as a whole to "AB 1".
    return blank >= 1 ? oboz.left(blank) : rt::Trim(oboz);
}

QString TitlePartNumber(const QString& setting, const QString& oboz, const QString& naimDB,
                        bool& write)
{
    // Set before the cases because an empty result has two meanings: with `write` true ("3") the
    // part number is to be emptied, with `write` false it is to be left alone. Callers must look
    // at `write` first.
    write = true;
    const QString base = TitleBaseDesignation(oboz);
    if (setting == QLatin1String("1")) return base;
    // The outer trim drops the joining blank when the name is empty, so "AB.01" and no name give
    // "AB.01".
    if (setting == QLatin1String("2")) return rt::Trim(rt::Trim(base) + QLatin1Char(' ') + naimDB);
    if (setting == QLatin1String("3")) return QString();
    write = false;
    return QString();
}

QString SpecNoDesignationText()
{
    return QStringLiteral(
        "Отсутствует обозначение спецификации.\r\nПожалуйста, введите обозначение.");
}

QString SpecDesignationBlankText()
{
    return QStringLiteral("Обозначение спецификации не должно содержать пробелы.\r\n"
                          "Пожалуйста, введите обозначение без пробелов.");
}

QString SpecExecutionTooHighText()
{
    return QStringLiteral("Номер исполнения не должен превышать минимальный из числа введенных "
                          "при загрузке\r\nПожалуйста, введите правильный номер исполнения");
}

SpecExecutionChange SpecExecutionOf(const QStringList& loaded, const QString& entered)
{
    SpecExecutionChange change;
    if (loaded.isEmpty()) return change;
    int smallest = 0;
    for (int i = 1; i < loaded.size(); ++i)
        if (QString::compare(loaded.at(i), loaded.at(smallest), Qt::CaseSensitive) < 0)
            smallest = i;
    // Texts are compared, not numbers: of "2", "10", "3" the smallest is "10" at index 1. Entering
    // "05" then gives execution 1, while "2" is too high. An equal text sets neither field, so
    // nothing changes.
    const int order = QString::compare(entered, loaded.at(smallest), Qt::CaseSensitive);
    if (order > 0)
        change.tooHigh = true;
    else if (order < 0)
        change.execution = smallest;
    return change;
}

QString SpecWindowCaption(const QString& programTitle, const QString& proj, const QString& oboz,
                          const QString& naimDB)
{
    const clsFunc func;
    QString caption(512, QLatin1Char(' '));
    const QString blank = QStringLiteral(" ");
    const QString dash = QStringLiteral("—");
    func.StrCon(caption, {programTitle, blank, QStringLiteral("Спецификация")});
    // The padding goes before the text becomes the first piece of the next join, so the bracketed
    // part follows the title directly.
    caption = rt::RTrim(caption);
    QString work(512, QLatin1Char(' '));
    func.StrCon(work, {caption, QStringLiteral("   "), QStringLiteral("["),
                       QStringLiteral("Проект"), blank, dash, blank, proj, QStringLiteral("]")});
    caption = rt::RTrim(work);
    // `work` still holds the previous text, so it is made blank at full width again before the
    // next join.
    work = QString(512, QLatin1Char(' '));
    func.StrCon(work, {caption, blank, QStringLiteral("["), QStringLiteral("Спецификация"), blank,
                       dash, blank, oboz, blank, naimDB, QStringLiteral("]")});
    return rt::RTrim(work);
}

QString OverLongFieldsText(const QStringList& captions)
{
    if (captions.isEmpty()) return {};
    return QStringLiteral("Текст длиннее, чем вмещает поле окна: %1.\r\n"
                          "Поле показывает его начало и не изменяется; «Ввод» записывает "
                          "текст целиком, как он прочитан.")
        .arg(captions.join(QStringLiteral(", ")));
}

} // namespace velto
