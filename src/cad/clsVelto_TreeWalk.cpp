// The walk over an assembly's structure, one level a call: which occurrences become records,
// which are dissolved into the parent's list (phantom sub-assemblies), what the set "Velto" of
// each occurrence says, the quantities of virtual components and the lengths of wires.

#include "cad/clsVelto.h"

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SpecArrays.h"
#include "core/clsFunc.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString kTreeEmDash = QStringLiteral("—");
const QString kTreeWiringPrefix = QStringLiteral("ЭМ ");

// "*.[iI][aA][mM]": the extension of an assembly in any letter case.
bool isAssemblyFile(const QString& file)
{
    // Compared letter by letter: no character but the two ASCII cases folds to "i", "a" or "m",
    // and this runs for every occurrence the walk meets.
    const qsizetype n = file.size();
    if (n < 4 || file[n - 4] != QLatin1Char('.')) return false;
    const auto lower = [&](qsizetype k) { return char16_t(file[k].unicode() | 0x20); };
    return lower(n - 3) == u'i' && lower(n - 2) == u'a' && lower(n - 1) == u'm';
}

// A wire, cable, harness or cord assembly by its name, also when excluded with "—".
bool isWireName(QString name)
{
    if (name.startsWith(kTreeEmDash)) name.remove(0, 1);
    for (const char* p : {"Провод*", "Кабел*", "Жгут*", "Шнур*"})
        if (rt::Like(name, QString::fromUtf8(p))) return true;
    return false;
}

// The reading of a large level waits mostly for memory: the data of the occurrences a few
// steps ahead is asked for while the current one is read, each step reaching one level deeper
// into what the step before brought in.
void prefetchAhead(const std::vector<std::shared_ptr<cadm::Occurrence>>& level, size_t current)
{
    const auto at = [&](size_t k) { return k < level.size() ? level[k].get() : nullptr; };
    if (const cadm::Occurrence* o = at(current + 4)) {
        // The occurrence spans more than one cache line: its links and its sets lie past the
        // first.
        __builtin_prefetch(o);
        __builtin_prefetch(&o->bomStructure);
        __builtin_prefetch(&o->attributeSets);
    }
    if (const cadm::Occurrence* o = at(current + 3)) {
        __builtin_prefetch(o->name.constData());
        __builtin_prefetch(o->attributeSets.sets.data());
        if (const cadm::Document* d = o->document.get()) {
            // The fields the walk reads, not the start of the large document.
            __builtin_prefetch(&d->fullDocumentName);
            __builtin_prefetch(&d->componentDefinition);
        }
    }
    if (const cadm::Occurrence* o = at(current + 2)) {
        if (!o->attributeSets.sets.empty()) __builtin_prefetch(o->attributeSets.sets.front().get());
        if (const cadm::Document* d = o->document.get()) {
            __builtin_prefetch(d->fullDocumentName.constData());
            // The structure the walk asks for lies deep in the large definition.
            if (const cadm::ComponentDefinition* c = d->componentDefinition.get())
                __builtin_prefetch(&c->bomStructure);
        }
    }
    if (const cadm::Occurrence* o = at(current + 1))
        if (!o->attributeSets.sets.empty()) {
            const cadm::AttributeSet& s = *o->attributeSets.sets.front();
            __builtin_prefetch(s.name.constData());
            __builtin_prefetch(s.attributes.data());
        }
}

// A number text with a decimal comma as a value.
double numberValue(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

} // namespace

clsVelto::Doc clsVelto::ownerOf(const std::shared_ptr<cadm::ComponentDefinition>& definition) const
{
    if (!definition || !appAlive()) return nullptr;
    for (const Doc& d : mAipApp->Documents())
        if (d->componentDefinition == definition) return d;
    return nullptr;
}

namespace {

// What a reserved index holds until its record is made.
const clsOccu kUnmadeRecord;

} // namespace

void clsVelto::reserveRecords(std::int32_t from, std::int32_t count)
{
    OccuArray& occu = velto::ctx().OccuArray;
    if (count <= 0) return;
    if (m_unusedReserved.size() < size_t(from) + size_t(count))
        m_unusedReserved.resize(size_t(from) + size_t(count), nullptr);
    for (std::int32_t k = from; k < from + count; ++k) {
        occu[size_t(k)].reset();
        m_unusedReserved[size_t(k)] = &kUnmadeRecord;
    }
    m_unusedCount += size_t(count);
}

clsOccu& clsVelto::reservedRecord(std::int32_t index)
{
    std::shared_ptr<clsOccu>& slot = velto::ctx().OccuArray[size_t(index)];
    if (slot) return *slot;
    // The records are made in blocks, a few dozen in one allocation that lives as long as any
    // of them is held. The blocks stay small enough for the heap: a block the allocator maps
    // from the system costs its pages afresh every reading.
    constexpr size_t kBlockBytes = 64 * 1024;
    constexpr size_t kPerBlock = std::max<size_t>(1, kBlockBytes / sizeof(clsOccu));
    if (!m_block || m_blockUsed >= kPerBlock) {
        if (!m_spareBlocks.empty()) {
            m_block = std::move(m_spareBlocks.back());
            m_spareBlocks.pop_back();
        } else {
            m_block = std::make_shared<std::vector<clsOccu>>();
        }
        // A record's address stays what it is as long as the block lives.
        m_block->reserve(kPerBlock);
        m_blockUsed = 0;
        if (m_recordBlocks.size() == m_recordBlocks.capacity())
            m_recordBlocks.erase(std::remove_if(m_recordBlocks.begin(), m_recordBlocks.end(),
                                                [](const auto& b) { return b.expired(); }),
                                 m_recordBlocks.end());
        m_recordBlocks.push_back(m_block);
    }
    clsOccu* r;
    if (m_blockUsed < m_block->size()) {
        // A record is made where an old one was, the old one going as the new one comes: the
        // memory is gone over once, while it is near, for both.
        r = &(*m_block)[m_blockUsed];
        // The texts the new record may take over as they are stay apart while it is filled,
        // the ones kept for the record before going with this one.
        r->GiveTextsTo(m_replaced);
        std::destroy_at(r);
        std::construct_at(r, mSettings);
    } else {
        r = &m_block->emplace_back(mSettings);
    }
    ++m_blockUsed;
    slot = std::shared_ptr<clsOccu>(m_block, r);
    if (size_t(index) < m_unusedReserved.size() &&
        m_unusedReserved[size_t(index)] == &kUnmadeRecord)
        m_unusedReserved[size_t(index)] = r;
    return *r;
}

void clsVelto::giveUpRecords()
{
    std::vector<std::shared_ptr<std::vector<clsOccu>>> blocks;
    blocks.reserve(m_recordBlocks.size());
    for (const auto& b : m_recordBlocks)
        if (auto held = b.lock()) blocks.push_back(std::move(held));
    m_recordBlocks.clear();
    m_block.reset();
    velto::ctx().OccuArray.clear();
    // The spare blocks are taken from the back: the last reading's first block comes first,
    // so a reading of the same assembly again makes each record where its old one was.
    for (auto b = blocks.rbegin(); b != blocks.rend(); ++b)
        if (b->use_count() == 1) m_spareBlocks.push_back(std::move(*b));
}

void clsVelto::endRecordBlocks()
{
    m_replaced = {};
    // The old records left over go with the blocks that held them.
    if (m_block && m_blockUsed < m_block->size())
        m_block->erase(m_block->begin() + std::ptrdiff_t(m_blockUsed), m_block->end());
    m_block.reset();
    m_spareBlocks.clear();
}

void clsVelto::useReserved(std::int32_t index, const clsOccu& record)
{
    if (index >= 0 && size_t(index) < m_unusedReserved.size() &&
        m_unusedReserved[size_t(index)] == &record) {
        m_unusedReserved[size_t(index)] = nullptr;
        --m_unusedCount;
    }
}

void clsVelto::compactReserved(std::int32_t from, std::int32_t& oc)
{
    OccuArray& occu = velto::ctx().OccuArray;
    if (oc >= 0 && occu.size() > size_t(oc) + 1) occu.resize(size_t(oc) + 1);
    oc = std::int32_t(occu.size()) - 1;
    if (m_unusedCount == 0) { // every index stays where it was
        m_unusedReserved.clear();
        return;
    }
    if (from < 1) from = 1;

    auto unused = [&](size_t k) {
        if (k >= m_unusedReserved.size() || !m_unusedReserved[k]) return false;
        return m_unusedReserved[k] == &kUnmadeRecord ? !occu[k]
                                                     : m_unusedReserved[k] == occu[k].get();
    };
    // The records kept move down in place, in their order, over the ones given up.
    std::vector<std::int32_t>& map = m_compactMap;
    map.assign(occu.size(), 0);
    size_t kept = 0;
    bool moved = false;
    for (size_t k = 0; k < occu.size(); ++k) {
        if (k >= size_t(from) && unused(k)) {
            moved = true;
            continue;
        }
        map[k] = std::int32_t(kept);
        if (kept != k) occu[kept] = std::move(occu[k]);
        ++kept;
    }
    m_unusedReserved.clear();
    m_unusedCount = 0;
    m_firstRecordBySameText.clear();
    if (!moved) return;
    occu.resize(kept);
    auto remap = [&](std::int32_t& id) {
        if (id >= from && size_t(id) < map.size()) id = map[size_t(id)];
    };
    for (size_t k = 1; k < occu.size(); ++k) {
        clsOccu& r = *occu[k];
        remap(r.OccuID);
        remap(r.ZagotID);
        remap(r.SubstituteID);
        remap(r.DetachableID);
    }
    oc = std::int32_t(occu.size()) - 1;
    if (!m_firstIndexLive) return;
    // Only records in use are noted and the kept ones keep their order, so the first record
    // of each file moves with its index; an entry that no longer fits its record makes the
    // index be built again from the records.
    bool fits = true;
    for (FirstRecords& of : m_firstRecord)
        for (size_t file = 0; fits && file < of.byFile.size(); ++file) {
            const std::int32_t k = of.byFile[file];
            if (k < 0) continue;
            const std::int32_t moved = k >= 1 && size_t(k) < map.size() ? map[size_t(k)] : 0;
            const clsOccu* r = moved > 0 ? occu[size_t(moved)].get() : nullptr;
            // The index holds the record's own text of its path, mostly: no characters are
            // compared.
            const QString& path = m_filePaths[file];
            fits = r && SameOrEqualText(r->FullFileName, path) && r->VarNumb == of.var;
            if (fits) of.byFile[file] = moved;
        }
    if (fits) return;
    clearFirstRecords();
    for (std::int32_t k = 1; k <= oc; ++k)
        noteFirstRecord(*occu[size_t(k)], k);
}

void clsVelto::SP_OccurrencesQuery2(
    const std::shared_ptr<cadm::ComponentDefinition>& oParentCompDef, const QString& DirProjects,
    const QString& dirAsseDoc, clsFunc& oFunc, QString& sParentName, std::int32_t i,
    std::int32_t& OccuPosition, std::int32_t& oc, const std::array<QString, 5>& arrAttrNames,
    const velto::DokuArray& arrDoku, const QString& sProjIsp, const QString& sCode,
    const QString& sVar, const QString& sLite, std::vector<DrawingCacheEntry>& arrSyzeAndFile,
    bool bFindDraw, const QString& sZagotNaimFrom, std::int32_t& lLevel, rt::StatusReporter* sbOccu,
    std::int32_t& appVer, bool bWireParent, QString& sWireUnitQuantity, QString& sWirePartNumber,
    int nParentBOMStructure)
{
    if (!oParentCompDef) return;
    const cadm::ComponentDefinition& parent = *oParentCompDef;

    if (bWireParent) {
        // The total length of the virtual wires; the wires give no records.
        double total = 0;
        sWirePartNumber.clear();
        bool first = true;
        QString unit;
        for (const auto& occ : parent.occurrences) {
            const cadm::ComponentDefinition* d = occ->Definition();
            if (!d || d->type != cadm::kVirtualComponentDefinitionObject) continue;
            const QString q = d->virtualQuantity;
            QString u, before, after;
            const QString number = oFunc.ExtractRealNumber(q, u, before, after);
            if (!q.isEmpty()) unit = u;
            if (first) {
                QString pn = d->virtualProperties
                                 ? velto::cadfmt::ReadPartNumber(*d->virtualProperties)
                                 : QString();
                const qsizetype dot = pn.lastIndexOf(QLatin1Char('.'));
                if (dot >= 1 && dot < pn.size() - 1) pn.truncate(dot);
                if (sWirePartNumber.isEmpty()) {
                    sWirePartNumber = pn;
                } else if (sWirePartNumber != pn) {
                    if (!sParentName.startsWith(kTreeEmDash)) {
                        showRecordStatus(); // the window shows them behind the message
                        velto::AppMsgBox(QStringLiteral("Сборка \"") +
                                             velto::QuotedText(sParentName) +
                                             QStringLiteral("\" содержит провода или кабели "
                                                            "разных марок"),
                                         rt::mb::Information);
                    }
                    sWirePartNumber.clear();
                    first = false;
                }
            }
            if (!number.isEmpty()) total += numberValue(number);
        }
        sWireUnitQuantity = QString::number(std::llround(total)) + QLatin1Char(' ') + unit;
        return;
    }

    const std::int32_t n = std::int32_t(parent.occurrences.size());
    if (n == 0) {
        if (parent.type == cadm::kPartComponentDefinitionObject) {
            showRecordStatus();
            velto::ProgramMsgBox(
                QStringLiteral("oParentCompDef.Type = kPartComponentDefinitionObject"), 0);
        }
        return;
    }
    ++lLevel;

    // One record reserved for every occurrence of the level; the ones no occurrence fills
    // are given up when the execution's walk ends.
    OccuArray& occu = velto::ctx().OccuArray;
    if (oc > 0) i = oc + 1;
    occu.resize(size_t(oc) + size_t(n) + 1);
    reserveRecords(oc + 1, n);
    oc += n;
    if (!occu[0]) occu[0] = std::make_shared<clsOccu>(mSettings);

    const qsizetype colon = sParentName.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) sParentName.truncate(colon);

    int virtualCounter = 0;
    bool ownerChanged = false;
    for (size_t at = 0; at < parent.occurrences.size(); ++at) {
        const auto& occ = parent.occurrences[at];
        prefetchAhead(parent.occurrences, at);
        // CompFullFileName's text where the occurrence holds it, not a copy: nothing the walk
        // does below changes the occurrence's file or document, and a copy changes the count
        // of a text the further records of a file read no more.
        const QString& file = occ->document && !occ->document->fullDocumentName.isEmpty()
                                  ? occ->document->fullDocumentName
                                  : occ->referencedFile;
        if (velto::IsAsseFileNameSB(file, mSettings.SiteProfile)) continue;
        // What the model could not resolve is read from no file: the reading names it.
        if (!occ->isVirtual() && !occ->document && !file.isEmpty() && m_firstIndexLive)
            m_unresolvedFiles.insert(file);
        QString name = rt::Trim(occ->name);
        // Few names begin with the prefix: its first letter is looked at before the whole.
        if (!name.isEmpty() && name.constData()[0] == kTreeWiringPrefix.front() &&
            name.startsWith(kTreeWiringPrefix))
            name.remove(0, kTreeWiringPrefix.size());
        const bool wire = (lLevel == 0 || nParentBOMStructure == cadm::kPhantomBOMStructure) &&
                          isAssemblyFile(file) && isWireName(name);
        const int bom = occ->BOMStructure();
        QString wireQuantity;

        if (bom == cadm::kPhantomBOMStructure || wire) {
            if (!isAssemblyFile(file)) continue;
            bool opened = false;
            const Doc sub = openForReading(file, opened);
            QString childParent = name;
            SP_OccurrencesQuery2(
                sub ? sub->componentDefinition : nullptr, DirProjects, velto::ParentFolder(file),
                oFunc, childParent, i, OccuPosition, oc, arrAttrNames, arrDoku, sProjIsp, sCode,
                sVar, sLite, arrSyzeAndFile, bFindDraw, sZagotNaimFrom, lLevel, sbOccu, appVer,
                wire, wire ? wireQuantity : sWireUnitQuantity, sWirePartNumber, bom);
            if (!wire) {
                if (opened && appAlive()) mAipApp->Close(sub);
                if (stopPoint()) return; // the depth stays where it is
                continue;
            }
            // A wire assembly's document stays open for the record; the reading closes it.
        }
        if (size_t(i) >= occu.size()) break; // cannot happen: one record per occurrence
        clsOccu& r = reservedRecord(i);
        if (wire && !wireQuantity.isEmpty()) r.Lenght(wireQuantity);

        const std::shared_ptr<cadm::ComponentDefinition>& vdef = occ->virtualDefinition;
        const bool virt = vdef && vdef->type == cadm::kVirtualComponentDefinitionObject;
        if (file.isEmpty() && !virt) continue;

        QString virtualFile, pnum, snum, desc;
        if (virt) {
            r.ThisVirtComp = true;
            virtualFile =
                QStringLiteral("<Virtual Component> ") + QString::number(++virtualCounter);
            std::int32_t index = i;
            SP_OccuPropertySets(vdef, occu, index, arrAttrNames, pnum, snum, desc);
            if (rt::Like(name, QStringLiteral("HA_VC_*")) && !pnum.isEmpty()) {
                const qsizetype wireAt = pnum.lastIndexOf(QStringLiteral(".Wire"));
                if (wireAt >= 1) {
                    name = pnum.left(wireAt);
                } else {
                    const qsizetype p = pnum.lastIndexOf(QLatin1Char('.') + desc);
                    name = p >= 1 ? pnum.left(p) : pnum;
                }
            }
            r.Pieces.clear();
            r.Quantity(QString());
            QString quantity = velto::cadfmt::ReadVirtualQuantity(vdef->attributeSets);
            velto::cadfmt::ReadFinishedPaths(vdef->attributeSets, DirProjects, r);
            if (quantity.isEmpty()) {
                quantity = SP_ItemQuantityBOM(ownerOf(oParentCompDef), vdef, QString());
                QString u, before, after;
                if (oFunc.ExtractRealNumber(quantity, u, before, after) == quantity)
                    r.Pieces = quantity;
                else
                    r.Quantity(quantity);
            } else {
                r.Quantity(quantity);
            }
            // A quantity of its own: the dimension the properties gave does not count.
            if (!r.Lenght().isEmpty())
                r.Lenght(QString());
            else if (!r.Area().isEmpty())
                r.Area(QString());
            else if (!r.Volume().isEmpty())
                r.Volume(QString());
            else if (!r.Mass().isEmpty())
                r.Mass(QString());
        }

        nextPosition(OccuPosition);
        const velto::cadfmt::OccurrenceSetRead veltoSet =
            velto::cadfmt::ReadOccurrenceSet(occ->attributeSets, OccuPosition, r);
        // What the reading writes into the assembly is kept with it, as any other change.
        if (veltoSet.wrote && !ownerChanged) {
            if (const Doc owner = ownerOf(oParentCompDef)) owner->markChanged();
            ownerChanged = true;
        }
        const QString& substitute = veltoSet.substitutePath;
        // An empty designation for wiring is neither checked nor shown.
        if (veltoSet.storesWiring && !r.ObozForWiring.isEmpty()) {
            if (velto::DocRowFind(arrDoku, sVar, r.ObozForWiring) < 0) {
                r.ObozForWiringOld(QString());
            } else if (m_tabHook.imageKey && m_tabHook.setImageKey && r.ForWiring()) {
                // The tab's picture is set once: a further record for wiring finds it set.
                const QString key = m_tabHook.imageKey();
                const QString wiring = QStringLiteral("headsborwire");
                if (key != wiring && key.contains(QLatin1String("wire"))) {
                    m_tabHook.setImageKey(wiring);
                    stopPoint();
                }
            }
        }

        const bool firstRecord = SP_OccurrencesQuery3(
            file, virtualFile, dirAsseDoc, std::move(name), sParentName, i, OccuPosition, oc, virt,
            arrAttrNames, pnum, snum, desc, sProjIsp, sCode, sVar, sLite, arrSyzeAndFile, bFindDraw,
            sZagotNaimFrom, lLevel, sbOccu, appVer, nParentBOMStructure);
        if (velto::ctx().StopFlag) return; // a stopped reading ends here

        if (firstRecord && !substitute.isEmpty()) {
            const QString full = velto::cadfmt::StoredPathToFull(r.DirProjects(), substitute);
            if (!full.isEmpty()) {
                r.ThisDetachable = true;
                r.SubstitutePathOld(full);
                const std::int32_t before = std::int32_t(occu.size()) - 1;
                r.SubstituteID = before + 1;
                SP_SubstituteAdd(full, file, arrAttrNames, sCode, sVar, sLite, bFindDraw,
                                 sZagotNaimFrom, sbOccu, appVer, false);
                oc = std::int32_t(occu.size()) - 1;
                if (oc <= before) r.SubstituteID = 0; // stopped before the record was made
                if (velto::ctx().StopFlag) return;
            }
        }
        ++i;
    }
    --lLevel;
}

void clsVelto::SetRecordsAside()
{
    OccuArray& occu = velto::ctx().OccuArray;
    if (occu.size() <= 1) return;
    std::shared_ptr<clsOccu> first = std::move(occu.front());
    giveUpRecords();
    occu.push_back(std::move(first));
}
