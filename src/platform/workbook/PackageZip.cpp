// The zip container of a written package: parts deflated on a thread of their own and laid out
// in an archive as libzip lays out a new one.

#include "platform/workbook/PackageZip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <zlib.h>

namespace wb::ooxml {

struct PartDeflate::Stream {
    z_stream z{};
};

quint32 crcOf(quint32 crc, QByteArrayView bytes)
{
    const char* in = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) { // (a null buffer would restart it)
        const uInt take = static_cast<uInt>(std::min<qsizetype>(left, UINT_MAX / 2));
        crc = static_cast<quint32>(crc32(crc, reinterpret_cast<const Bytef*>(in), take));
        in += take;
        left -= take;
    }
    return crc;
}

PartDeflate::PartDeflate() : m_z(new Stream)
{
    // what libzip asks of zlib for a part compressed at level 1: raw deflate, the largest
    // window and memory, the default strategy
    deflateInit2(&m_z->z, 1, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
}

PartDeflate::~PartDeflate()
{
    deflateEnd(&m_z->z);
    delete m_z;
}

void PartDeflate::run(QByteArrayView bytes, bool last)
{
    z_stream& z = m_z->z;
    const char* in = bytes.data();
    qsizetype left = bytes.size();
    m_size += static_cast<quint64>(left);
    while (left > 0 || last) {
        const uInt take = static_cast<uInt>(std::min<qsizetype>(left, UINT_MAX / 2));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        z.avail_in = take;
        in += take;
        left -= take;
        const int flush = last && left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int ret = Z_OK;
        do {
            // room for what this input can become, so that deflate seldom stops for room
            const qsizetype used = static_cast<qsizetype>(z.total_out);
            const qsizetype room =
                std::max<qsizetype>(static_cast<qsizetype>(z.avail_in) / 2 + 4096, 16384);
            if (m_out.size() - used < room) m_out.resize(std::max(used + room, m_out.size() * 2));
            z.next_out = reinterpret_cast<Bytef*>(m_out.data() + used);
            z.avail_out = static_cast<uInt>(m_out.size() - used);
            ret = deflate(&z, flush);
        } while (z.avail_in > 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
        if (flush == Z_FINISH) break;
    }
}

void PartDeflate::add(QByteArrayView bytes)
{
    if (!bytes.isEmpty()) run(bytes, false);
}

DeflatedPart PartDeflate::finish(QByteArray name)
{
    run({}, true);
    m_out.resize(static_cast<qsizetype>(m_z->z.total_out));
    return {std::move(name), std::move(m_out), 0, m_size};
}

PackageDeflate::Lane::Lane() : m_thread([this] { work(); }) {}

PackageDeflate::Lane::~Lane()
{
    if (m_thread.joinable()) stop();
}

void PackageDeflate::Lane::stop()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PackageDeflate::Lane::add(QByteArray piece, int part, bool ends, bool checksum)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_pieces.push_back({std::move(piece), part, ends, checksum});
    }
    m_wake.notify_one();
}

void PackageDeflate::Lane::work()
{
    std::optional<PartDeflate> part;
    quint32 crc = 0;
    for (;;) {
        Piece piece;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [&] { return m_done || !m_pieces.empty(); });
            if (m_pieces.empty()) return; // done, and every piece deflated
            piece = std::move(m_pieces.front());
            m_pieces.pop_front();
        }
        if (piece.checksum) {
            crc = crcOf(crc, piece.bytes);
            if (piece.ends) {
                m_crcs.emplace_back(piece.part, crc);
                crc = 0;
            }
            continue;
        }
        if (!part) part.emplace();
        part->add(piece.bytes);
        piece.bytes = QByteArray(); // (freed here, off the caller's thread)
        if (piece.ends) {
            m_parts.emplace_back(piece.part, part->finish({}));
            part.reset();
        }
    }
}

void PackageDeflate::Lane::finish(std::vector<DeflatedPart>& parts)
{
    stop();
    for (auto& [n, d] : m_parts) {
        const quint32 crc = parts[static_cast<size_t>(n)].crc; // (the other lane may be first)
        parts[static_cast<size_t>(n)] = std::move(d);
        parts[static_cast<size_t>(n)].crc = crc;
    }
    for (const auto& [n, crc] : m_crcs)
        parts[static_cast<size_t>(n)].crc = crc;
}

int PackageDeflate::add(QByteArray piece, bool ends)
{
    const int part = m_begun;
    if (m_lane < 0) {
        m_lane = m_handed[0] <= m_handed[1] ? 0 : 1;
        // A part made in pieces (a large sheet) is checksummed on the other lane, beside its
        // deflate. A part handed whole is checksummed where less work waits, its deflate
        // counted: on its own lane when the other one still deflates a large part, so that
        // the package does not wait for a checksum queued behind that deflate.
        const int other = 1 - m_lane;
        m_sumLane =
            !ends || m_work[other] <= m_work[m_lane] + kDeflateCost * piece.size() ? other : m_lane;
    }
    const int lane = m_lane, sumLane = m_sumLane;
    if (ends) {
        ++m_begun;
        m_lane = -1;
    }
    m_handed[lane] += piece.size();
    m_work[lane] += kDeflateCost * piece.size();
    m_work[sumLane] += piece.size();
    m_lanes[sumLane].add(piece, part, ends, true); // (the bytes are shared, not copied)
    m_lanes[lane].add(std::move(piece), part, ends, false);
    return part;
}

std::vector<DeflatedPart> PackageDeflate::finish()
{
    std::vector<DeflatedPart> parts(static_cast<size_t>(m_begun));
    for (Lane& lane : m_lanes)
        lane.finish(parts);
    return parts;
}

namespace {

void put16(QByteArray& out, quint32 v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The time and date of an MS-DOS directory entry, as libzip takes them from local time.
std::pair<quint32, quint32> dosTime(std::time_t when)
{
    std::tm t{};
    localtime_r(&when, &t);
    if (t.tm_year < 80) {
        t.tm_year = 80;
        t.tm_mon = 0;
        t.tm_mday = 1;
        t.tm_hour = t.tm_min = t.tm_sec = 0;
    }
    const quint32 time = static_cast<quint32>((t.tm_hour << 11) + (t.tm_min << 5) + t.tm_sec / 2);
    const quint32 date =
        static_cast<quint32>(((t.tm_year - 80) << 9) + ((t.tm_mon + 1) << 5) + t.tm_mday);
    return {time, date};
}

} // namespace

QByteArray zipArchive(const std::vector<DeflatedPart>& parts, std::time_t when)
{
    const auto [time, date] = dosTime(when);
    constexpr quint32 kLimit = 0xFFFFFFFFu;
    qsizetype total = 22;
    for (const DeflatedPart& p : parts) {
        if (p.size >= kLimit || static_cast<quint64>(p.data.size()) >= kLimit) return {};
        total += 30 + 46 + 2 * p.name.size() + p.data.size();
    }
    if (static_cast<quint64>(total) >= kLimit || parts.size() >= 0xFFFF) return {};
    QByteArray out;
    out.reserve(total);
    // what the headers of an entry hold from "version needed" to the lengths of its name
    // and extra field: deflate (version 2.0), the flag of the fastest level, and a name in
    // UTF-8 flagged when it is not plain ASCII
    const auto common = [&](const DeflatedPart& p) {
        const bool ascii = std::all_of(p.name.begin(), p.name.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        put16(out, 20);
        put16(out, ascii ? 0x0004 : 0x0804);
        put16(out, 8);
        put16(out, time);
        put16(out, date);
        put32(out, p.crc);
        put32(out, static_cast<quint32>(p.data.size()));
        put32(out, static_cast<quint32>(p.size));
        put16(out, static_cast<quint32>(p.name.size()));
        put16(out, 0);
    };
    std::vector<quint32> offsets;
    offsets.reserve(parts.size());
    for (const DeflatedPart& p : parts) {
        offsets.push_back(static_cast<quint32>(out.size()));
        put32(out, 0x04034b50);
        common(p);
        out += p.name;
        out += p.data;
    }
    const quint32 directory = static_cast<quint32>(out.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        put32(out, 0x02014b50);
        put16(out, 0x033F); // made by: Unix, version 6.3
        common(parts[i]);
        put16(out, 0);              // comment
        put16(out, 0);              // disk
        put16(out, 0);              // internal attributes
        put32(out, 0100666u << 16); // a regular file, read and written by everyone
        put32(out, offsets[i]);
        out += parts[i].name;
    }
    const quint32 directorySize = static_cast<quint32>(out.size()) - directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint32>(parts.size()));
    put16(out, static_cast<quint32>(parts.size()));
    put32(out, directorySize);
    put32(out, directory);
    put16(out, 0);
    return out;
}

} // namespace wb::ooxml
