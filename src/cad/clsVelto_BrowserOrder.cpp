// The model browser of an assembly in the order of its specification: the occurrence nodes
// moved into one run in record order and, from version 14 of the CAD application, gathered
// into one folder per section.

#include "cad/clsVelto.h"

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <exception>

namespace {

using NodePtr = std::shared_ptr<cadm::BrowserNode>;

void showState(rt::StatusReporter* bar, const QString& text, const QString& sCode)
{
    velto::SetStatusText(rt::PanelOf(bar, QStringLiteral("state")),
                         velto::JoinedText({text, sCode, QStringLiteral("...")}));
}

void showCount(rt::StatusReporter* bar, qsizetype done, qsizetype total)
{
    velto::SetStatusText(rt::PanelOf(bar, QStringLiteral("rec")),
                         QString::number(done) + QStringLiteral(" / ") + QString::number(total));
}

// The names of the folders this program makes; a folder of another name is the user's.
const QSet<QString>& sectionFolderNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const QString& code : velto::cadfmt::SectionFolderCodes())
            s.insert(velto::cadfmt::SectionFolderName(code));
        s.insert(velto::cadfmt::SectionFolderName(QString()));
        return s;
    }();
    return names;
}

// Deletes the section folders directly under a node (the top node when none is given); their
// nodes take their places.
void deleteSectionFolders(cadm::BrowserPane& pane, const NodePtr& parent = nullptr)
{
    for (const NodePtr& folder : pane.Folders(parent))
        if (sectionFolderNames().contains(folder->label)) pane.DeleteBrowserFolder(folder);
}

// The folder (0 to 7) of a section code: "1" to "7" their own, any other the last.
int folderIndex(const QString& sectionCode)
{
    const QStringList codes = velto::cadfmt::SectionFolderCodes();
    const qsizetype at = codes.indexOf(sectionCode);
    return at < 0 ? int(codes.size()) : int(at);
}

// The label without a trailing ":" and whole number; empty when it has none.
QString baseOfNumbered(const QString& label)
{
    const qsizetype colon = label.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || colon + 1 >= label.size()) return QString();
    for (qsizetype i = colon + 1; i < label.size(); ++i)
        if (label.at(i) < QLatin1Char('0') || label.at(i) > QLatin1Char('9')) return QString();
    return label.left(colon);
}

// The occurrence nodes of the browser's top level, in their order, found by the line of a
// record: the label itself, or the label numbered with ":" and a whole number.
struct KeyList {
    std::vector<NodePtr> nodes;
    QHash<QString, std::vector<int>> exact;    // label -> key positions, ascending
    QHash<QString, std::vector<int>> numbered; // label without ":n" -> key positions

    void add(const NodePtr& node)
    {
        const int at = int(nodes.size());
        nodes.push_back(node);
        const QString label = node->Label();
        exact[label].push_back(at);
        const QString base = baseOfNumbered(label);
        if (!base.isEmpty()) numbered[base].push_back(at);
    }
    // The keys whose label is the line (numberedToo: or the line numbered), ascending.
    std::vector<int> matching(const QString& line, bool numberedToo) const
    {
        std::vector<int> out = exact.value(line);
        if (numberedToo) {
            const std::vector<int> more = numbered.value(line);
            out.insert(out.end(), more.begin(), more.end());
            std::sort(out.begin(), out.end());
        }
        return out;
    }
};

bool included(const clsOccu& r)
{
    return !r.LineNew.startsWith(QStringLiteral("—")) && !r.ThisSubstitute;
}

} // namespace

void clsVelto::SP_OccurienceReorder(const std::shared_ptr<cadm::ComponentDefinition>& oAsseCompDef,
                                    const QString& sCode, rt::StatusReporter* sbOccu,
                                    std::int32_t appVer)
{
    const QString operation = QStringLiteral("SP_OccurienceSequence");
    const bool folders = appVer >= velto::cadfmt::kFoldersFromVersion;
    const auto& occu = velto::ctx().OccuArray;
    QString failure; // the last failure of a step that is skipped

    cadm::BrowserPane* pane = nullptr;
    try {
        if (!oAsseCompDef) return;
        showState(sbOccu, QStringLiteral("Считывание данных из браузера сборки "), sCode);
        pane = oAsseCompDef->BrowserPaneNamed(QLatin1String(velto::cadfmt::kBrowserPane));
        if (!pane) return;
        if (folders) deleteSectionFolders(*pane);
    } catch (const std::exception& e) {
        velto::ReportFailure(operation, e);
        return;
    }

    // The key list: the occurrence nodes of the top level, numbered in their order.
    KeyList keys;
    const std::vector<NodePtr> topLevel = pane->topNode->children;
    for (size_t j = 0; j < topLevel.size(); ++j) {
        const NodePtr& node = topLevel[j];
        try {
            if (folders) deleteSectionFolders(*pane, node);
            if (node->nativeType == cadm::kComponentOccurrenceObject) keys.add(node);
        } catch (const std::exception&) {
            // A node that cannot be read is left out.
        }
        showCount(sbOccu, qsizetype(j) + 1, qsizetype(topLevel.size()));
        if (velto::DoEventsStopRequested()) return;
    }

    // The keys placed in record order: first the labels equal to a line, then the numbered
    // ones; the nodes of one record keep their browser order.
    std::vector<int> placed;
    std::vector<bool> isPlaced(keys.nodes.size(), false);
    for (const bool numberedToo : {false, true})
        for (size_t i = 1; i < occu.size(); ++i) {
            if (!occu[i] || !included(*occu[i])) continue;
            for (const int k : keys.matching(occu[i]->LineNew, numberedToo))
                if (!isPlaced[size_t(k)]) {
                    isPlaced[size_t(k)] = true;
                    placed.push_back(k);
                }
        }

    const bool reordered = placed.size() >= 2;
    if (reordered) {
        showState(
            sbOccu,
            QStringLiteral("Изменение порядка следования составных частей в браузере сборки "),
            sCode);
        for (size_t j = 0; j + 1 < placed.size(); ++j) {
            try {
                pane->Reorder(keys.nodes[size_t(placed[j])], false,
                              keys.nodes[size_t(placed[j + 1])]);
            } catch (const std::exception& e) {
                failure = velto::DescriptionOf(e);
            }
            showCount(sbOccu, qsizetype(j) + 1, qsizetype(placed.size()) - 1);
            if (velto::DoEventsStopRequested()) {
                if (!failure.isEmpty()) velto::ReportFailure(operation, failure);
                return;
            }
        }
    }

    if (folders) {
        showState(
            sbOccu,
            QStringLiteral("Размещение составных частей в папках-разделах в браузере сборки "),
            sCode);
        // After a reorder only the placed keys are gathered, else every key.
        std::vector<bool> candidate(keys.nodes.size(), !reordered);
        for (const int k : placed)
            candidate[size_t(k)] = true;
        std::array<std::vector<NodePtr>, 8> sections;
        std::vector<bool> gathered(keys.nodes.size(), false);
        const qsizetype last = qsizetype(occu.size()) - 1;
        for (qsizetype i = 1; i <= last; ++i) {
            showCount(sbOccu, i, last);
            if (velto::DoEventsStopRequested()) {
                if (!failure.isEmpty()) velto::ReportFailure(operation, failure);
                return;
            }
            const auto& r = occu[size_t(i)];
            if (!r) continue;
            // A node goes into the folder of the first record that names it.
            for (const int k : keys.matching(r->LineNew, true))
                if (candidate[size_t(k)] && !gathered[size_t(k)]) {
                    gathered[size_t(k)] = true;
                    sections[size_t(folderIndex(r->Sect()))].push_back(keys.nodes[size_t(k)]);
                }
        }
        const QStringList codes = velto::cadfmt::SectionFolderCodes();
        for (size_t s = 0; s < sections.size(); ++s) {
            if (sections[s].empty()) continue;
            const QString code = s < size_t(codes.size()) ? codes[qsizetype(s)] : QString();
            try {
                pane->AddBrowserFolder(velto::cadfmt::SectionFolderName(code), sections[s]);
            } catch (const std::exception& e) {
                failure = velto::DescriptionOf(e);
            }
        }
    }

    if (!failure.isEmpty()) velto::ReportFailure(operation, failure);
}
