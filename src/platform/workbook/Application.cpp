// The spreadsheet application: its workbooks added, opened and closed, the selection and the
// save-as name.

#include "platform/workbook/Application.h"

#include "platform/workbook/Range.h"
#include "platform/workbook/Worksheet.h"
#include "platform/workbook/Xlsx.h"

#include <QFileInfo>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Application

Application::Application() = default;

Range Application::Selection() const
{
    if (!m_active) return {};
    Worksheet* ws = m_active->ActiveSheet();
    if (!ws) return {};
    const std::optional<Area> a = tryParseAddress(ws->view().selection);
    return Range(ws->shared_from_this(), a ? *a : Area{});
}
Application::~Application() = default;

Workbook* Application::addWorkbook(const QString& templateFile)
{
    std::shared_ptr<Workbook> wb;
    if (!templateFile.isEmpty()) {
        wb = loadXlsx(this, openXmlFileName(templateFile));
        wb->setFullName({});
        wb->m_defaultName =
            QFileInfo(templateFile).completeBaseName() + QString::number(nextWorkbookNumber());
    } else {
        wb = std::make_shared<Workbook>(this, QStringLiteral("Книга%1").arg(nextWorkbookNumber()));
        wb->addSheet();
    }
    wb->markSaved();
    m_workbooks.push_back(wb);
    m_active = wb.get();
    return wb.get();
}

Workbook* Application::open(const QString& fileName)
{
    const QString p = QFileInfo(openXmlFileName(fileName)).absoluteFilePath();
    for (const auto& w : m_workbooks)
        if (w->FullName() == p) {
            m_active = w.get();
            return w.get();
        }
    auto wb = loadXlsx(this, p);
    wb->setFullName(p);
    wb->markSaved();
    m_workbooks.push_back(wb);
    m_active = wb.get();
    return wb.get();
}

void Application::close(Workbook* wb)
{
    std::erase_if(m_workbooks, [&](const auto& w) { return w.get() == wb; });
    if (m_active == wb) m_active = m_workbooks.empty() ? nullptr : m_workbooks.back().get();
}

QString Application::GetSaveAsFilename(const QString& proposed, const QString& filter)
{
    if (!saveAsDialog) return QStringLiteral("False");
    return saveAsDialog(proposed, filter);
}

QString sheetNameKey(const QString& name)
{
    QString key;
    key.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            key.append(QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[++i]))));
            continue;
        }
        key.append(c.toCaseFolded()); // (a lone surrogate stays as it is)
    }
    return key;
}

QString validSheetName(const QString& text)
{
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    QString s = text;
    for (QChar& c : s)
        if (forbidden.contains(c)) c = u'_';
    while (s.startsWith(u'\''))
        s.remove(0, 1);
    s = s.left(31);
    while (s.endsWith(u'\''))
        s.chop(1);
    return s;
}

QString openXmlFileName(const QString& fileName)
{
    if (fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return fileName + QLatin1Char('x');
    if (fileName.endsWith(QStringLiteral(".xlt"), Qt::CaseInsensitive))
        return fileName + QLatin1Char('x');
    return fileName;
}

} // namespace wb
