// The record of one occurrence: what every record gets (project, execution, file, name lines,
// progress), then either the data of the component's own document, for the first record of a
// file in an execution, or a copy of that first record.

#include "cad/clsVelto.h"

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/TextScan.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/EventPacing.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const QString kEmDash = QStringLiteral("—");

// One more piece: empty becomes "1", a whole number goes up by one, anything else stays.
void addPiece(QString& pieces)
{
    if (pieces.isEmpty()) {
        pieces = QStringLiteral("1");
        return;
    }
    bool ok = false;
    const long long n = rt::Trim(pieces).toLongLong(&ok);
    if (ok) pieces = QString::number(n + 1);
}

// A name that counts: every name but one beginning with "—" and more text.
bool countsAsPiece(const QString& name)
{
    return !(name > kEmDash);
}

// The hash of a path's text for the reading's indexes of files: eight bytes a step, mixed at
// the end. A first record hashes its long path once; Qt's general hash takes several times as long.
std::size_t pathHash(const QString& path)
{
    const char* p = reinterpret_cast<const char*>(path.constData());
    std::size_t n = std::size_t(path.size()) * sizeof(QChar);
    std::uint64_t h = 0x243F6A8885A308D3ull ^ n;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMultiplier;
        h ^= h >> 29;
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * kMultiplier;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return std::size_t(h);
}

bool isPathSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Where the folder of a plain path ends (its last separator, past the first character): the
// path has no blank at either end and does not end in a separator, so its parent folder is
// made of the text before that separator alone. -1 for any other path.
qsizetype plainFolderEnd(const QString& path)
{
    if (path.isEmpty() || path.front() == QLatin1Char(' ') || path.back() == QLatin1Char(' ') ||
        isPathSeparator(path.back()))
        return -1;
    for (qsizetype k = path.size() - 1; k > 0; --k)
        if (isPathSeparator(path[k])) return k;
    return -1;
}

// The text of a number, made once for each number in a memo that stays bounded: the parts of an
// assembly repeat a few masses and densities many times.
template <typename Make> QString memoText(QHash<quint64, QString>& memo, double value, Make&& make)
{
    quint64 key;
    static_assert(sizeof key == sizeof value);
    std::memcpy(&key, &value, sizeof key);
    const auto it = memo.constFind(key);
    if (it != memo.cend()) return it.value();
    if (memo.size() >= 4096) memo.clear();
    return memo.insert(key, make()).value();
}

// The mass text of a mass: MassToText depends on the mass alone.
QString massText(double massKg)
{
    thread_local QHash<quint64, QString> memo;
    return memoText(memo, massKg, [&] { return velto::MassToText(massKg, false); });
}

// The density text of a density, with the program's decimal separator.
QString densityText(double density)
{
    thread_local QHash<quint64, QString> memo;
    thread_local QString separator;
    const QString& now = velto::ctx().DecimalSeparator;
    if (now != separator) {
        memo.clear();
        separator = now;
    }
    return memoText(memo, density, [&] {
        QString text = QString::number(density, 'f', 2);
        return text.replace(QLatin1Char('.'), now);
    });
}

} // namespace

std::int32_t clsVelto::fileNumber(const QString& path, std::size_t hash)
{
    // A text over raw data may change in place: the index keeps a copy of its own.
    const QString held =
        path.data_ptr().isMutable() ? path : QString(path.constData(), path.size());
    const qsizetype before = m_fileNumbers.size();
    std::int32_t& number = m_fileNumbers[PathKey{held, hash}];
    if (m_fileNumbers.size() != before) {
        number = std::int32_t(m_filePaths.size());
        m_filePaths.push_back(held);
    }
    return number;
}

const clsVelto::PathFacts& clsVelto::pathFacts(const QString& path)
{
    const auto derive = [&](PathFacts& f) {
        f.path = path;
        f.hash = pathHash(path);
        f.fileName = velto::FileNameOfPath(path);
        f.folderEnd = plainFolderEnd(path);
        f.file = fileNumber(path, f.hash);
    };
    if (!path.data_ptr().isMutable()) {
        derive(m_loosePathFacts);
        return m_loosePathFacts;
    }
    if (const std::int32_t* at = m_pathFactsByText.find(path.constData())) {
        const PathFacts& f = m_pathFacts[size_t(*at)];
        if (f.path.size() == path.size()) return f;
    }
    PathFacts& f = m_pathFacts.emplace_back();
    derive(f);
    // The entry's own text is the key: the same address as the path's, held by the entry.
    m_pathFactsByText.insert(f.path.constData(), std::int32_t(m_pathFacts.size() - 1));
    return f;
}

clsVelto::FirstRecords* clsVelto::firstRecordsOf(const QString& var, bool make)
{
    // An assembly has a few executions: they are gone over in turn.
    for (FirstRecords& f : m_firstRecord)
        if (SameOrEqualText(f.var, var)) return &f; // mostly the very text
    if (!make) return nullptr;
    m_firstRecord.push_back({var, {}});
    return &m_firstRecord.back();
}

void clsVelto::clearFirstRecords()
{
    m_firstRecord.clear();
    m_firstRecordCount = 0;
}

void clsVelto::unreadFile(const QString& path)
{
    if (!path.isEmpty() && !m_unreadFiles.contains(path)) m_unreadFiles << path;
}

bool clsVelto::pollStop()
{
    // A record takes a microsecond or two: the clock is read for every few of them. The events
    // pass at the pace of the pacer every stop point of the reading and the write-back shares,
    // so that a pass at one point leaves the next points their interval.
    if (++m_pollsUnread % kPollsPerClockRead != 0) return velto::ctx().StopFlag;
    return velto::cad::SharedEventPacer().stopRequested();
}

bool clsVelto::stopPoint()
{
    return velto::cad::SharedEventPacer().stopRequested();
}

void clsVelto::noteRecordStatus(rt::StatusReporter* bar, std::int32_t at, std::int32_t of,
                                const QString& code, QStringView what, const QString& name)
{
    if (!bar) return;
    // A text over raw data may change in place before it is shown: a copy of its own is held.
    const auto held = [](const QString& t) {
        return t.isNull() || t.data_ptr().isMutable() ? t : QString(t.constData(), t.size());
    };
    RecordStatus& s = m_recordStatus;
    s.bar = bar;
    s.at = at;
    s.of = of;
    s.code = held(code);
    s.what = what;
    s.name = held(name);
    s.waiting = true;
    if (!m_holdRecordStatus) showRecordStatus();
}

void clsVelto::showRecordStatus()
{
    RecordStatus& s = m_recordStatus;
    if (!s.waiting) return;
    s.waiting = false;
    if (rt::StatusLine* rec = rt::PanelOf(s.bar, QStringLiteral("rec")))
        rec->setText(velto::cad::RecordCountText(s.at, s.of));
    if (rt::StatusLine* state = rt::PanelOf(s.bar, QStringLiteral("state")))
        state->setText(velto::cad::FoundStatusText(s.code, s.what, s.name));
}

void clsVelto::releaseRecordStatus()
{
    if (!m_holdRecordStatus) return;
    velto::cad::SharedEventPacer().setBeforePass(nullptr, nullptr);
    m_holdRecordStatus = false;
    showRecordStatus();
    m_recordStatus = {};
}

void clsVelto::restartPolls()
{
    velto::cad::SharedEventPacer().restart();
    m_pollsUnread = kPollsPerClockRead - 1;
}

bool clsVelto::attachQuietly()
{
    if (appAlive()) return true;
    mAipApp.reset();
    try {
        if (mAttach) mAipApp = mAttach();
    } catch (const rt::Error& e) {
        qWarning("%s", qPrintable(e.description()));
    }
    return appAlive();
}

clsVelto::Doc clsVelto::openForReading(const QString& ffn, bool& opened)
{
    opened = false;
    if (ffn.isEmpty()) return nullptr;
    // While a reading runs the attachment was checked when it began.
    if (!(m_firstIndexLive && mAipApp) && !attachQuietly()) return nullptr;
    if (m_firstIndexLive && m_unresolvedFiles.contains(ffn)) {
        unreadFile(ffn);
        return nullptr;
    }
    if (Doc d = mAipApp->ItemByName(ffn)) return d;
    try {
        Doc d = mAipApp->Open(ffn, false);
        opened = bool(d);
        restartPolls(); // opening a file may take long: the next stop point passes the events
        if (!d) unreadFile(ffn);
        return d;
    } catch (const rt::Error& e) {
        qWarning("%s", qPrintable(e.description()));
        unreadFile(ffn);
        return nullptr;
    }
}

void clsVelto::closeOpenedSince(const std::vector<Doc>& openBefore)
{
    if (!appAlive()) return;
    // Mostly nothing is left open: the session holds the very documents it held before.
    const std::vector<Doc>& held = mAipApp->Documents();
    if (held.size() == openBefore.size() &&
        std::equal(held.begin(), held.end(), openBefore.begin(),
                   [](const Doc& a, const Doc& b) { return a.get() == b.get(); }))
        return;
    std::vector<const cadm::Document*> before;
    before.reserve(openBefore.size());
    for (const Doc& d : openBefore)
        before.push_back(d.get());
    std::sort(before.begin(), before.end());
    const std::vector<Doc> openNow = mAipApp->Documents();
    // The last opened first: each one closed is found at the end of the session's list.
    for (auto d = openNow.rbegin(); d != openNow.rend(); ++d)
        if (!(*d)->visible && !std::binary_search(before.begin(), before.end(), d->get()))
            mAipApp->Close(*d);
}

void clsVelto::noteFirstRecord(const clsOccu& record, std::int32_t index)
{
    if (!m_firstIndexLive || record.FullFileName.isEmpty()) return;
    const std::int32_t file = pathFacts(record.FullFileName).file;
    std::vector<std::int32_t>& byFile = firstRecordsOf(record.VarNumb, true)->byFile;
    if (size_t(file) >= byFile.size())
        byFile.resize(std::max(size_t(file) + 1, m_filePaths.size()), -1);
    // A file new to the index takes the index, a known one keeps the least.
    std::int32_t& first = byFile[size_t(file)];
    if (first < 0) {
        first = index;
        ++m_firstRecordCount;
        m_firstRecordBySameText.insert(record.FullFileName.constData(), index);
    } else if (index < first) {
        first = index;
        m_firstRecordBySameText.clear();
    }
}

std::int32_t clsVelto::firstRecordOf(const QString& ffn, const QString& sVar, std::int32_t oc)
{
    const OccuArray& occu = velto::ctx().OccuArray;
    if (m_firstIndexLive) {
        const auto recordAt = [&](std::int32_t k) -> const clsOccu* {
            return k <= oc && k >= 0 && size_t(k) < occu.size() ? occu[size_t(k)].get() : nullptr;
        };
        const auto holdsSameText = [&](const clsOccu& r) {
            return IsSameText(r.FullFileName, ffn);
        };
        if (!ffn.isEmpty()) {
            if (const std::int32_t* same = m_firstRecordBySameText.find(ffn.constData()))
                if (const clsOccu* r = recordAt(*same);
                    r && holdsSameText(*r) && SameOrEqualText(r->VarNumb, sVar))
                    return *same;
        }
        const FirstRecords* of = firstRecordsOf(sVar, false);
        const std::int32_t file = of && !ffn.isEmpty() ? pathFacts(ffn).file : -1;
        const std::int32_t k =
            of && size_t(file) < of->byFile.size() ? of->byFile[size_t(file)] : -1;
        // A record the index names is taken only while it still is that file's.
        if (k >= 0)
            if (const clsOccu* r = recordAt(k); r && r->FullFileName == ffn && r->VarNumb == sVar) {
                if (holdsSameText(*r)) m_firstRecordBySameText.insert(ffn.constData(), k);
                return k;
            }
        return oc + 1;
    }
    for (std::int32_t k = 1; k <= oc && size_t(k) < occu.size(); ++k)
        if (occu[size_t(k)] && occu[size_t(k)]->FullFileName == ffn &&
            occu[size_t(k)]->VarNumb == sVar)
            return k;
    return oc + 1;
}

bool clsVelto::SP_OccurrencesQuery3(
    const QString& ffnOccu, QString fnOccu, const QString& dirAsseDoc, QString sOccuName,
    const QString& /*sParentName*/, std::int32_t& i, std::int32_t& OccuPosition, std::int32_t& oc,
    bool bVirtComp, const std::array<QString, 5>& arrAttrNames, QString sPnum, QString sSnum,
    const QString& sDesc, const QString& sProjIsp, const QString& sCode, const QString& sVar,
    const QString& sLite, std::vector<DrawingCacheEntry>& arrSyzeAndFile, bool bFindDraw,
    const QString& sZagotNaimFrom, std::int32_t& /*lLevel*/, rt::StatusReporter* sbOccu,
    std::int32_t& appVer, int /*nParentBOMStructure*/)
{
    OccuArray& occu = velto::ctx().OccuArray;
    if (i < 0 || size_t(i) >= occu.size() || !occu[size_t(i)]) return false;
    clsOccu& r = *occu[size_t(i)];

    // The first record of the file in this execution, when it is not this one.
    const std::int32_t k = bVirtComp ? oc + 1 : firstRecordOf(ffnOccu, sVar, oc);
    // A further record of a file takes the file's name and project from the first record
    // this reading made of it (a blank's record knows no projects folder).
    const clsOccu* known =
        m_firstIndexLive && !ffnOccu.isEmpty() && k <= oc && k != i && !occu[size_t(k)]->ThisZagot
            ? occu[size_t(k)].get()
            : nullptr;
    if (ffnOccu.isEmpty()) {
        r.ProjName(sProjIsp);
    } else if (known) {
        // A record that holds no texts of its file yet takes the first record's block: with
        // the project and the folder come the texts the copy below gives it.
        if (!r.HoldsFileTexts()) r.ShareFileTexts(*known, m_replaced);
        // Sharing the first record's block, the record holds them already.
        if (!r.SharesFileTexts(*known)) {
            r.ProjName(known->ProjName());
            r.DirProjects(known->DirProjects());
        }
    } else {
        // The name of a file is derived once for the session's text of its path, the project
        // of a folder once per reading.
        const auto projectOf = [&](FolderProject& p) {
            QString root, relative;
            velto::SP_ProjectNameFromFullFileName(ffnOccu, root, p.dirProjects, relative);
            p.projName = velto::ProjectNameOfFolder(root);
        };
        if (m_firstIndexLive) {
            const PathFacts& facts = pathFacts(ffnOccu);
            // The files of a folder mostly come one after another: the folder of the file
            // before is taken again while the text before the last separator is the same. The
            // project of a folder stays what it was found to be for the whole reading.
            const qsizetype end = facts.folderEnd;
            const QStringView folder = QStringView(ffnOccu).left(std::max<qsizetype>(end, 0));
            if (end <= 0 || folder != QStringView(m_lastFolder)) {
                const qsizetype folders = m_folderProjects.size();
                FolderProject& p = m_folderProjects[velto::ParentFolder(ffnOccu)];
                if (m_folderProjects.size() != folders) projectOf(p);
                m_lastFolder = end > 0 ? folder.toString() : QString();
                m_lastFolderProject = p;
            }
            r.ProjName(m_lastFolderProject.projName);
            fnOccu = facts.fileName;
            r.DirProjects(m_lastFolderProject.dirProjects);
        } else {
            FolderProject p;
            projectOf(p);
            r.ProjName(p.projName);
            fnOccu = velto::FileNameOfPath(ffnOccu);
            r.DirProjects(p.dirProjects);
        }
    }
    // A substitute path the occurrence stores is relative to the projects folder.
    if (!ffnOccu.isEmpty() && !r.SubstitutePath.isEmpty())
        r.SubstitutePathOld(velto::cadfmt::StoredPathToFull(r.DirProjects(), r.SubstitutePath));
    r.OccuID = i;
    TakeText(r.VarCode, sCode, m_replaced.VarCode);
    TakeText(r.VarNumb, sVar, m_replaced.VarNumb);
    r.VarLite(sLite);
    // A further record takes the file's name from the first record.
    if (sOccuName.isEmpty()) sOccuName = known ? known->FileName : fnOccu;
    // The texts the record replaced held are taken over where they are the same ones: a
    // reading of the same assembly again changes no count of them.
    if (r.ForWiring())
        r.LineOld = QStringLiteral("ЭМ ") + sOccuName;
    else
        TakeText(r.LineOld, sOccuName, m_replaced.LineOld);

    noteRecordStatus(sbOccu, i, oc, sCode, {}, sOccuName);
    // A record the stop cut short is not filled: the walk gives it up with the unused ones.
    if (pollStop()) return false;
    useReserved(i, r);

    QString unused;
    if (velto::HoldsApostrophe(sOccuName)) velto::QuotesToDouble(sOccuName, unused);
    TakeText(r.LineNew, sOccuName, m_replaced.LineNew);

    const bool further = k <= oc && k != i;
    // A further record reads no more of the file's name.
    if (known)
        TakeText(r.FileName, known->FileName, m_replaced.FileName);
    else if (further)
        r.FileName = std::move(fnOccu);
    else
        TakeText(r.FileName, fnOccu, m_replaced.FileName);
    TakeText(r.FullFileName, ffnOccu, m_replaced.FullFileName);
    if (k > oc || i < k) noteFirstRecord(r, i);

    if (further) {
        // A further record of the file: a copy of the first, one more piece of its blank and
        // of its substitute.
        OccuFieldsCopy(occu, i, k, m_replaced);
        const clsOccu& first = *occu[size_t(k)];
        // A first record that stands for a blank or a substitute counts what it stands for;
        // an occurrence of that file is one piece of its own, linked to neither.
        const bool standsForAnother = first.ThisZagot || first.ThisSubstitute;
        if (standsForAnother) r.Pieces = QStringLiteral("1");
        if (first.ThisDetachable && !standsForAnother) {
            r.SubstitutePathOld(first.SubstitutePathOld());
            r.ThisDetachable = true;
            r.SubstituteID = first.SubstituteID;
            const std::int32_t s = first.SubstituteID;
            if (countsAsPiece(sOccuName) && s > 0 && size_t(s) < occu.size()) {
                clsOccu& substitute = *occu[size_t(s)];
                addPiece(substitute.Pieces);
                if (substitute.LineNew.startsWith(kEmDash)) substitute.LineNew.remove(0, 1);
                const std::int32_t z = substitute.ZagotID;
                if (z > 0 && size_t(z) < occu.size()) occu[size_t(z)]->Pieces = substitute.Pieces;
            }
        }
        if (first.ThisFinished && !standsForAnother) {
            r.ZagotPath(first.ZagotPath());
            r.ThisFinished = true;
            r.ZagotID = first.ZagotID;
            const std::int32_t z = first.ZagotID;
            if (countsAsPiece(sOccuName) && z > 0 && size_t(z) < occu.size())
                addPiece(occu[size_t(z)]->Pieces);
        }
        r.PoziAsPrevOld(first.PoziAsPrev);
        return false;
    }

    // The first record of the file in this execution.
    if (bFindDraw) {
        QString execution = QStringLiteral("00");
        if (velto::SectByOboz(velto::ObozBaseAndExecution(fnOccu, execution)) ==
            QLatin1String("3")) {
            QString fileName = fnOccu, fullName = ffnOccu;
            long ver = appVer;
            showRecordStatus(); // the drawing's texts follow the record's
            SP_ReadDrawingSize(dirAsseDoc, r, arrSyzeAndFile, fileName, fullName,
                               rt::PanelOf(sbOccu, QStringLiteral("state")), ver);
        }
    }
    bool opened = false;
    const Doc doc = bVirtComp ? nullptr : openForReading(ffnOccu, opened);
    QString desc = sDesc;
    if (doc) {
        SP_OccuPropertySets(doc, occu, i, arrAttrNames, sPnum, sSnum, desc);
        r.Pieces = QStringLiteral("1");
    }
    const bool quoted = velto::HoldsApostrophe(sPnum) || velto::HoldsApostrophe(sSnum);
    // The six texts go into the record's block at once; no texts make no block.
    if (r.HoldsFileTexts() || !sPnum.isNull() || !sSnum.isNull() || !desc.isNull()) {
        clsOccuFileTexts& texts = r.FileTextsToWrite();
        AssignText(texts.ObozOld, sPnum);
        AssignText(texts.SnumOld, sSnum);
        AssignText(texts.DescOld, desc);
        if (quoted) velto::QuotesToDouble(sPnum, sSnum);
        AssignText(texts.ObozNew, sPnum);
        AssignText(texts.SnumNew, sSnum);
        AssignText(texts.DescNew, desc);
    }

    if (doc && doc->componentDefinition) {
        const cadm::MassProperties mp = doc->componentDefinition->massProperties();
        if (r.Mass().isEmpty() && mp.mass > 0) r.Mass(massText(mp.mass));
        if (mp.volume > 0) r.Density(densityText(mp.mass * 1000.0 / mp.volume));
    }
    // A file read again mostly gives its texts as before: the record then takes the block the
    // record it replaces held, which the further records of the file take over in turn.
    r.TakeKeptFileTexts(m_replaced);
    if (doc)
        SP_ZagotAdd(doc, sOccuName, i, OccuPosition, oc, arrAttrNames, sProjIsp, sCode, sVar, sLite,
                    bFindDraw, sZagotNaimFrom, sbOccu);
    // A document opened here is closed again, after a stop as well.
    if (opened && mAipApp) mAipApp->Close(doc);
    return true;
}
