// View names and labels: the labelled views of the drawing named with letters in reading order,
// their labels showing the scale and the parent view's sheet where they differ.

#include "cad/clsVelto.h"

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/ViewLabels.h"
#include "cad/frmStatus.h"
#include "core/Messages.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/MessageService.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

// One view to be named: where its parent lies and at what scale, and its reading keys.
struct ViewToName {
    std::shared_ptr<cadm::DrawingView> view;
    int sheetNumber = 0;       // the view's own sheet (1-based)
    int parentSheetNumber = 0; // the parent view's sheet; the view's own without a parent
    double parentScale = 0;    // 0 without a parent
    double keyX = 0, keyY = 0; // the centre in whole centimetres, halves to even
};

// The name table of an alphabet: every letter alone, then every letter with 1, … with 9.
QStringList viewNameTable(const QString& language)
{
    QString letters;
    if (language == QLatin1String("0"))
        letters = QStringLiteral("А Б В Г Д Е Ж И К Л М Н П Р С Т У Ф Ц Ш Щ Э Ю Я");
    else if (language == QLatin1String("1"))
        letters = QStringLiteral("A B C D E F G H J K L M N P Q R S T U V W X Y Z");
    else
        throw rt::Error(QStringLiteral("Неизвестный язык имен видов: ") + language);
    const QStringList alphabet = letters.split(QLatin1Char(' '));
    QStringList table = alphabet;
    for (int digit = 1; digit <= 9; ++digit)
        for (const QString& letter : alphabet)
            table << letter + QString::number(digit);
    return table;
}

// Reading order: left to right, on one vertical line the upper first; views equal in both keys
// keep the drawing's order.
bool readsBefore(const ViewToName& a, const ViewToName& b)
{
    return a.keyX < b.keyX || (a.keyX == b.keyX && a.keyY > b.keyY);
}

void sortForReading(std::vector<ViewToName>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), readsBefore);
}

// " виду." after 1, 21, 31 … (not 11, 111), " видам." otherwise.
QString viewCountEnding(int count)
{
    const QString digits = QString::number(count);
    return digits == QLatin1String("1") || rt::Like(digits, QStringLiteral("*[!1]1"))
               ? QStringLiteral(" виду.")
               : QStringLiteral(" видам.");
}

// The events passed at the shared pace: the command's window stays drawn.
void pumpViewNames()
{
    velto::cad::SharedEventPacer().pass();
}

} // namespace

void clsVelto::RenameDrawingViews(const QString& sShowViewScaleIf, const QString& sViewNameLanguage)
{
    QStringList names;
    try {
        names = viewNameTable(sViewNameLanguage);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("RenameDrawingViews"), e);
        return;
    }
    const Doc drawing = activeDrawingOrSay();
    if (!drawing) return;

    frmStatus status;
    status.setWindowTitle(QStringLiteral("Переименование видов"));
    status.show();
    pumpViewNames();

    // Where each view lies: its sheet's number and the view itself, by name.
    QHash<QString, std::pair<int, std::shared_ptr<cadm::DrawingView>>> viewsByName;
    for (size_t n = 0; n < drawing->sheets.size(); ++n)
        if (drawing->sheets[n])
            for (const auto& v : drawing->sheets[n]->drawingViews)
                if (v) viewsByName.insert(v->name, {int(n) + 1, v});

    double baseScale = 0;
    std::vector<ViewToName> toName;
    std::vector<std::shared_ptr<cadm::DrawingView>> offSheet;
    for (size_t n = 0; n < drawing->sheets.size(); ++n) {
        const auto& sheet = drawing->sheets[n];
        if (!sheet || sheet->excludeFromCount || sheet->drawingViews.empty()) continue;
        status.lblState->setText(QStringLiteral("Обработка листа ") + sheet->name +
                                 QStringLiteral("..."));
        pumpViewNames();
        std::vector<ViewToName> rows;
        for (const auto& view : sheet->drawingViews) {
            if (!view) continue;
            if (baseScale == 0) baseScale = view->scale;
            if (!view->label.visible) continue;
            const double x = view->Left() + view->width / 2;
            const double y = view->Top() - view->height / 2;
            if (!(x > 0 && x < sheet->width && y > 0 && y < sheet->height)) {
                offSheet.push_back(view);
                continue;
            }
            ViewToName row{view, int(n) + 1, int(n) + 1, 0, std::nearbyint(x), std::nearbyint(y)};
            const auto parent = viewsByName.constFind(view->parentView);
            if (!view->parentView.isEmpty() && parent != viewsByName.constEnd()) {
                row.parentSheetNumber = parent->first;
                row.parentScale = parent->second->scale;
            }
            rows.push_back(row);
        }
        sortForReading(rows);
        toName.insert(toName.end(), rows.begin(), rows.end());
    }

    // Views off their sheet are marked; then the views to be named give up their names, so
    // that no letter they are to take is still held by one of them. A name's letter is the
    // code before its execution tags, which stay: the specification reads the execution's
    // number and literas from them.
    for (const auto& view : offSheet)
        drawing->RenameView(*view,
                            velto::cadfmt::ViewNameWithCode(view->name, QStringLiteral("??")));
    const size_t named = std::min(toName.size(), size_t(names.size()));
    QStringList formerNames;
    int spare = 0;
    for (size_t i = 0; i < named; ++i) {
        formerNames << toName[i].view->name;
        while (!drawing->RenameView(*toName[i].view, QStringLiteral("~%1").arg(++spare))) {
        }
    }

    int counter = -1;
    for (const ViewToName& row : toName) {
        if (counter + 1 >= int(names.size())) {
            QApplication::beep();
            velto::ProgramMsgBox(QStringLiteral("Достигнуто наибольшее число переименованных "
                                                "видов: ") +
                                     QString::number(names.size()),
                                 0);
            status.close();
            drawing->markChanged();
            return;
        }
        ++counter;
        cadm::DrawingView& view = *row.view;
        // A letter still held by a view off its sheet is refused: the view keeps its name.
        if (!drawing->RenameView(
                view, velto::cadfmt::ViewNameWithCode(formerNames[counter], names[counter])))
            drawing->RenameView(view, formerNames[counter]);
        // The label is rewritten with its name tag; it shows the new letter, not the tags.
        QString label = velto::ViewLabelWithNameTag(view.label.formattedText,
                                                    velto::ViewNameCode(formerNames[counter]));
        label = velto::ViewLabelAndViewScale(label, sShowViewScaleIf, baseScale, row.parentScale,
                                             view.scale);
        label = row.parentSheetNumber != row.sheetNumber
                    ? velto::ViewLabelWithSheetNumber(label, row.parentSheetNumber)
                    : velto::TextWithoutSheetNumber(label);
        view.label.formattedText = velto::ViewLabelShowingCode(label, view.name);
    }
    if (counter >= 0 || !offSheet.empty()) drawing->markChanged();

    status.close();
    pumpViewNames();
    QApplication::beep();
    if (counter < 0)
        velto::AppMsgBox(QStringLiteral("Видов для переименования не найдено"),
                         rt::mb::Information);
    else
        velto::AppMsgBox(QStringLiteral("Присвоены имена ") + QString::number(counter + 1) +
                             viewCountEnding(counter + 1) +
                             QStringLiteral(" Имя последнего вида — ") + names[counter] +
                             QLatin1Char('.'),
                         rt::mb::Information);
}
