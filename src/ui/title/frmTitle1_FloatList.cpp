// The title-block editor's floating pick list: one combo laid over the field being picked,
// filled from the field's catalogue, and the field written back from it.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/EditCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "ui/title/TitlePickLists.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCancel = QStringLiteral("Отмена");

// The system's colour of grey text, &HBBGGRR.
quint32 systemGreyText()
{
    const QColor c = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QString catalogueColumn(const QString& table)
{
    return table.left(table.size() - 1); // NAIMS -> NAIM, FIRMS -> FIRM, MATES -> MATE
}

} // namespace

QComboBox* frmTitle1::floatList() const
{
    return m_controls.as<wid::EditCombo>(QStringLiteral("cboFloat"));
}

QStringList frmTitle1::floatListBuilt(const QString& field)
{
    const velto::Context& c = velto::ctx();
    const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
    const velto::PickListSource source = velto::PickListSourceOf(field);
    const QString oboz = textBox(QStringLiteral("txtOboz"))->Text();
    // Registered documents as "designation<separator>name".
    const auto registered = [&db](const QString& section, const QString& separator) {
        QStringList entries;
        if (!db) return entries;
        TextTable rows;
        db->ExtractObozNaim(rows, section);
        for (const QStringList& row : rows)
            if (!row.value(1).isEmpty()) entries << row.value(1) + separator + row.value(2);
        return entries;
    };
    switch (source.kind) {
    case velto::PickSource::Editing:
        return {QString()};
    case velto::PickSource::Distinct: {
        if (!db) return {};
        // The names and organisations read with the document serve while their table is as
        // it was then; a table changed since is read again.
        const velto::TitleCatalogue* kept = nullptr;
        if (source.table == QLatin1String("NAIMS") && source.column == QLatin1String("NAIM"))
            kept = &NaimList;
        else if (source.table == QLatin1String("FIRMS") && source.column == QLatin1String("FIRM"))
            kept = &FirmList;
        clsDesiDocDB::ConnBracket conn(*db);
        if (kept && !kept->stamp().isEmpty() && db->CatalogueStamp(source.table) == kept->stamp())
            return kept->items();
        return db->ExtractFromField(source.table, source.column, QString());
    }
    case velto::PickSource::PrimaryUse:
        return velto::PrimaryUseEntries(oboz, [&registered] {
            return registered(QStringLiteral("Сборочные единицы"), QStringLiteral(" "));
        });
    case velto::PickSource::LastNotice:
        return {db ? db->LastEcoIzme(oboz) : QString()};
    case velto::PickSource::Designations:
        return registered(QString(), QString(3, QLatin1Char(' ')));
    case velto::PickSource::DocumentKinds:
        return db ? db->DocTypeFromDB(QStringLiteral("TDOC"), true, false, false, false).list
                  : QStringList();
    case velto::PickSource::Materials:
        return db ? db->ExtractFrequent(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                        FrequentMates, c.AttDoc ? c.AttDoc->aPartMate() : QString())
                  : QStringList();
    }
    return {QString()};
}

void frmTitle1::FloatListShow(wid::TextBox& field)
{
    const QString name = field.objectName();
    QComboBox* list = floatList();
    const velto::CellTwips at = cellRect(name);
    QPalette black = list->palette();
    black.setColor(QPalette::Text, Qt::black);
    list->setPalette(black);
    placeCell(QStringLiteral("cboFloat"),
              {at.left, at.top, at.width - 10, m_design.at(QStringLiteral("cboFloat")).height});
    m_floatField = name;
    const QStringList entries = velto::PickListEntries(floatListBuilt(name));
    list->clear();
    list->addItems(entries);
    list->setToolTip(field.toolTip());
    list->show();
    list->raise();
    QString text = field.Text();
    text = rt::Trim(text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    // The field's entry is the list's current one, so that its drop-down opens on it.
    const int entry = list->findText(text);
    if (entry >= 0) list->setCurrentIndex(entry);
    list->setEditText(text);
    m_floatShown = list->currentText();
    list->setFocus();
    // As a list that takes the focus shows it: the text selected, so that typing replaces it.
    if (QLineEdit* edit = list->lineEdit()) edit->selectAll();
}

void frmTitle1::floatListPark()
{
    QComboBox* list = floatList();
    list->lower();
    list->hide();
    const velto::CellTwips proj = cellRect(QStringLiteral("lblProj"));
    placeCell(QStringLiteral("cboFloat"),
              {proj.left, proj.top, proj.width, m_design.at(QStringLiteral("cboFloat")).height});
    list->clear();
    m_floatField.clear();
}

void frmTitle1::FloatListApply(bool chosen, FloatListExit exit)
{
    // Closing the list moves the focus, whose loss would apply the list a second time.
    if (m_floatApplying) return;
    m_floatApplying = true;
    const quint32 grey = systemGreyText();
    for (const auto& [name, rect] : m_design)
        if (name.startsWith(QLatin1String("lbl")))
            if (auto* l = qobject_cast<wid::Label*>(m_controls.widget(name))) l->setForeColor(grey);
    QComboBox* list = floatList();
    if (m_floatField.isEmpty()) {
        list->lower();
        list->hide();
        m_floatApplying = false;
        return;
    }
    velto::Context& c = velto::ctx();
    const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
    const auto withBreaks = [&db](const QString& table, const QString& text) {
        if (!db) return text;
        int32_t rid = 0;
        return db->TextFromDBWidthCrLf(table, catalogueColumn(table), QStringLiteral("CAD"), text,
                                       rid);
    };
    wid::TextBox* field = textBox(m_floatField);
    const QString t = list->currentText();
    // Leaving the list or Enter on the text it opened with is no choice: the field stays as
    // it is (a designation with its document code, a text longer than the list holds).
    if (t == kCancel || (!chosen && t == m_floatShown)) {
        FrequentMates = true;
    } else if (m_floatField == QLatin1String("txtMate")) {
        const velto::MaterialHeading heading =
            db ? velto::MaterialHeadingOf(t, db->FREQUENT_MATES(), db->INFREQUENT_MATES())
               : velto::MaterialHeading::None;
        if (heading != velto::MaterialHeading::None) {
            // A heading opens the list again with the other kind of materials; left for
            // another control, the list closes with the field as it was.
            if (exit == FloatListExit::ToInput) {
                FrequentMates = heading == velto::MaterialHeading::Frequent;
                list->clear();
                m_floatApplying = false;
                fieldDoubleClick(QStringLiteral("txtMate"));
                return;
            }
            FrequentMates = true;
        } else {
            FrequentMates = true;
            // The field takes the focus before the list hides, which would hand it on
            // elsewhere; a control the user went to keeps it.
            if (exit != FloatListExit::Kept) field->setFocus();
            list->lower();
            list->hide();
            const QString before = field->Text();
            field->setText(withBreaks(QStringLiteral("MATES"), t));
            // The material goes to the part when it is another one than the field held; the
            // field's text differs from the choice only by its stored line breaks.
            if (velto::SingleLine(before).compare(velto::SingleLine(t), Qt::CaseInsensitive) != 0 &&
                c.AttDoc)
                LibrPartMaterialChange(*c.AttDoc, t, m_status->panel(1));
        }
    } else {
        const velto::PickChoice choice = velto::PickChoiceOf(m_floatField, t);
        if (choice.setsChangeNumber)
            textBox(QStringLiteral("txtIzme"))->setText(choice.changeNumber);
        if (choice.setsName)
            textBox(QStringLiteral("txtNaim"))
                ->setText(withBreaks(QStringLiteral("NAIMS"), choice.name));
        field->setText(choice.breaksTable.isEmpty()
                           ? choice.fieldText
                           : withBreaks(choice.breaksTable, choice.fieldText));
    }
    // The list gives the focus up before it hides, which would hand it on by itself: to
    // "Ввод", or to the field under it, from where Tab goes on once the list is parked.
    switch (exit) {
    case FloatListExit::ToInput:
        m_controls.widget(QStringLiteral("cmdInput"))->setFocus();
        break;
    case FloatListExit::ToNext:
    case FloatListExit::ToPrevious:
        field->setFocus(Qt::TabFocusReason);
        break;
    case FloatListExit::Kept:
        break;
    }
    floatListPark();
    m_floatApplying = false;
    // Entering the next field opens its own list, which the guard above would not let open.
    if (exit == FloatListExit::ToNext || exit == FloatListExit::ToPrevious)
        focusNextPrevChild(exit == FloatListExit::ToNext);
}

bool frmTitle1::floatListEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FloatListApply();
            return true;
        }
        // Tab goes on from the field the list lies over, not from the list itself.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back = key == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            FloatListApply(false, back ? FloatListExit::ToPrevious : FloatListExit::ToNext);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            floatList()->setEditText(kCancel);
            FloatListApply();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // The list's own drop-down and another program's window take no choice. The drop-down
        // takes the focus as it opens, whatever entry it shows.
        QWidget* popup = floatList()->view()->window();
        QWidget* to = QApplication::focusWidget();
        const bool dropDown =
            popup->isVisible() || (to && (to == popup || popup->isAncestorOf(to)));
        // The control the user went to keeps the focus, and a field there opens its list.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !dropDown)
            FloatListApply(false, to ? FloatListExit::Kept : FloatListExit::ToInput);
        break;
    }
    default:
        break;
    }
    return false;
}

void frmTitle1::DateColor(wid::TextBox& box)
{
    box.setForeColor(velto::TitleDateColor(box.Text(), velto::TitleDateText(velto::TitleToday())));
}

void frmTitle1::cmdAddFields_Click()
{
    if (m_controls.as<QPushButton>(QStringLiteral("cmdAddFields"))->text() == QLatin1String(">>")) {
        AccoCustFieldsVisible();
        ViewOfForm(textBox(QStringLiteral("txtIndu"))->isHidden() ? 2 : 1, false);
    } else {
        ViewOfForm(3, false);
    }
}
