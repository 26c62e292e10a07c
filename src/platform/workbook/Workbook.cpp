// The workbook: its name and path, its worksheets added, moved and removed, and saving.

#include "platform/workbook/Application.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Formula.h"
#include "platform/workbook/Worksheet.h"
#include "platform/workbook/Xlsx.h"

#include <QFileInfo>
#include <algorithm>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Workbook

Workbook::Workbook(Application* app, QString name)
    : m_app(app), m_defaultName(std::move(name)), m_styles([&] {
          Font f;
          if (app) {
              f.name = app->StandardFont;
              f.size = app->StandardFontSize;
          }
          return f;
      }())
{
}

std::shared_ptr<Workbook> Workbook::copyFor(Application* app) const
{
    auto book = std::make_shared<Workbook>(*this);
    book->m_app = app;
    book->m_active = nullptr;
    book->m_byName.clear();
    for (std::shared_ptr<Worksheet>& s : book->m_sheets) {
        s->calcValues(); // the copy shares the values calculated while both stand unchanged
        auto own = std::make_shared<Worksheet>(*s);
        own->m_parent = book.get();
        if (s.get() == m_active) book->m_active = own.get();
        s = std::move(own);
        book->m_byName.insert(sheetNameKey(s->Name()), s.get());
    }
    return book;
}

QString Workbook::Name() const
{
    if (m_fullName.isEmpty()) return m_defaultName;
    return QFileInfo(m_fullName).fileName();
}

QString Workbook::Path() const
{
    if (m_fullName.isEmpty()) return {};
    return QFileInfo(m_fullName).absolutePath();
}

void Workbook::setFullName(const QString& path)
{
    m_fullName = path;
    m_template = path.endsWith(QStringLiteral(".xltx"), Qt::CaseInsensitive);
}

Worksheet* Workbook::sheet(int index) const
{
    if (index < 1 || index > Count()) return nullptr;
    return m_sheets[static_cast<size_t>(index - 1)].get();
}

Worksheet* Workbook::sheet(const QString& name) const
{
    Worksheet* s = sheetAnyCase(name);
    return s && s->Name() == name ? s : nullptr;
}

Worksheet* Workbook::sheetAnyCase(const QString& name) const
{
    return m_byName.value(sheetNameKey(name));
}

Worksheet& Workbook::Worksheets(const QString& name) const
{
    if (Worksheet* s = sheetAnyCase(name)) return *s;
    throw rt::Error(QStringLiteral("Нет листа \"%1\" в книге «%2»").arg(name, Name()), 9);
}

Worksheet& Workbook::Worksheets(int index) const
{
    Worksheet* s = sheet(index);
    if (!s)
        throw rt::Error(
            QStringLiteral("Нет листа с номером %1 в книге «%2»").arg(index).arg(Name()), 9);
    return *s;
}

Worksheet* Workbook::addSheet(Worksheet* before, Worksheet* after, const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        int i = Count() + 1;
        while (sheetAnyCase(QStringLiteral("Лист%1").arg(i)))
            ++i;
        n = QStringLiteral("Лист%1").arg(i);
    } else if (sheetAnyCase(n)) {
        throw rt::Error(QStringLiteral("Лист \"%1\" уже есть в книге").arg(n), 1004);
    }
    auto s = std::make_shared<Worksheet>(this, n);
    size_t pos = m_sheets.size();
    if (m_active && !before && !after)
        pos = static_cast<size_t>(m_active->Index() - 1); // before the active sheet
    if (before)
        pos = static_cast<size_t>(before->Index() - 1);
    else if (after)
        pos = static_cast<size_t>(after->Index());
    m_sheets.insert(m_sheets.begin() + static_cast<long>(pos), s);
    m_byName.insert(sheetNameKey(n), s.get());
    m_active = s.get();
    touch();
    return s.get();
}

void Workbook::removeSheet(Worksheet* sheet)
{
    if (Count() <= 1)
        throw rt::Error(QStringLiteral("В книге должен остаться хотя бы один лист"), 1004);
    const QString name = sheet->Name();
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(),
                           [&](const auto& s) { return s.get() == sheet; });
    if (it == m_sheets.end()) return;
    const size_t idx = static_cast<size_t>(it - m_sheets.begin());
    std::shared_ptr<Worksheet> keep = *it; // ranges that still point at it stay valid
    m_sheets.erase(it);
    m_byName.remove(sheetNameKey(name));
    // references to the deleted sheet are lost
    for (const auto& s : m_sheets)
        s->m_cells.forEachFormula([&](int r, int c, Cell& cell) {
            if (!cell.formula.contains(name)) return;
            try {
                Tokens ts = tokenize(cell.formula, Notation::R1C1, r, c);
                bool changed = false;
                for (FToken& t : ts)
                    if (t.kind == FToken::Ref && t.hasSheet && t.sheet == name) {
                        t.refError = true;
                        t.hasSheet = false;
                        changed = true;
                    }
                if (changed) cell.formula = emit(ts, Notation::R1C1, r, c);
            } catch (const rt::Error&) {
                // a formula we cannot read keeps its text
            }
        });
    if (m_active == sheet) m_active = m_sheets[std::min(idx, m_sheets.size() - 1)].get();
    touch();
}

void Workbook::moveSheet(Worksheet* sheet, Worksheet* before, Worksheet* after)
{
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(),
                           [&](const auto& s) { return s.get() == sheet; });
    if (it == m_sheets.end() || sheet == before || sheet == after) return;
    std::shared_ptr<Worksheet> s = *it;
    m_sheets.erase(it);
    size_t pos = m_sheets.size();
    if (before)
        pos = static_cast<size_t>(before->Index() - 1);
    else if (after)
        pos = static_cast<size_t>(after->Index());
    m_sheets.insert(m_sheets.begin() + static_cast<long>(pos), s);
    touch();
}

void Workbook::Save()
{
    if (m_fullName.isEmpty())
        throw rt::Error(
            QStringLiteral("Книга «%1» ещё не сохранялась: нужно имя файла").arg(Name()), 1004);
    saveXlsx(*this, m_fullName);
    markSaved();
}

void Workbook::SaveAs(const QString& fileName)
{
    const QString p = openXmlFileName(fileName);
    const bool wasTemplate = m_template;
    m_template = p.endsWith(QStringLiteral(".xltx"), Qt::CaseInsensitive);
    try {
        saveXlsx(*this, p);
    } catch (...) {
        m_template = wasTemplate;
        throw;
    }
    setFullName(QFileInfo(p).absoluteFilePath());
    markSaved();
}

} // namespace wb
