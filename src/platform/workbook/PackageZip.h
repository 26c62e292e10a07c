#pragma once

// The zip container of a written package: its parts deflated as libzip deflates them, on a
// thread of their own while the next ones (or the rest of a large one) are made, and the
// archive laid out as libzip lays out a new one (internal to the layer).

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace wb::ooxml {

// A part as the archive holds it: raw deflate at level 1 with the largest window and memory,
// the checksum and size of its bytes.
struct DeflatedPart {
    QByteArray name; // UTF-8
    QByteArray data;
    quint32 crc = 0;
    quint64 size = 0;
};

// The checksum of the bytes that follow those of `crc`.
quint32 crcOf(quint32 crc, QByteArrayView bytes);

// A part's bytes, deflated in the pieces they come in. The stream is the one a single call
// over all of them gives. The crc is left for the caller to fill.
class PartDeflate {
public:
    PartDeflate();
    ~PartDeflate();
    PartDeflate(const PartDeflate&) = delete;
    PartDeflate& operator=(const PartDeflate&) = delete;
    void add(QByteArrayView bytes);
    DeflatedPart finish(QByteArray name);

private:
    void run(QByteArrayView bytes, bool last);
    struct Stream;
    Stream* m_z;
    QByteArray m_out;
    quint64 m_size = 0;
};

// The parts of a package deflated on two threads of their own, while the caller makes the next
// ones: each part is handed over whole or in pieces as it is made, each part goes to the thread
// handed fewer bytes so far (a large sheet on one, the parts after it, the shared strings among
// them, on the other), and finish() waits for the last and gives them all in the order they
// were begun. A part made in pieces is checksummed on the thread that does not deflate it, a
// part handed whole on the thread with less work handed so far.
class PackageDeflate {
public:
    PackageDeflate() = default;
    PackageDeflate(const PackageDeflate&) = delete;
    PackageDeflate& operator=(const PackageDeflate&) = delete;
    // The next bytes of the part being made; `ends` closes it. Returns the part's number.
    int add(QByteArray piece, bool ends);
    std::vector<DeflatedPart> finish();

private:
    // One thread and the pieces waiting for it.
    class Lane {
    public:
        Lane();
        ~Lane();
        Lane(const Lane&) = delete;
        Lane& operator=(const Lane&) = delete;
        // The next piece of a part to deflate, or to checksum.
        void add(QByteArray piece, int part, bool ends, bool checksum);
        // Waits for the last piece: the parts deflated and the checksums, by part.
        void finish(std::vector<DeflatedPart>& parts);

    private:
        struct Piece {
            QByteArray bytes;
            int part;
            bool ends, checksum;
        };
        void work();
        void stop();
        std::mutex m_lock;
        std::condition_variable m_wake;
        std::deque<Piece> m_pieces;
        bool m_done = false;
        // the thread's until finish()
        std::vector<std::pair<int, DeflatedPart>> m_parts;
        std::vector<std::pair<int, quint32>> m_crcs;
        std::thread m_thread;
    };
    // (a byte deflated costs about as much as eight checksummed)
    static constexpr qsizetype kDeflateCost = 8;
    Lane m_lanes[2];
    qsizetype m_handed[2] = {0, 0}; // the bytes each lane was handed to deflate
    qsizetype m_work[2] = {0, 0};   // and the work: bytes to deflate and to checksum
    int m_begun = 0;
    int m_lane = -1;   // of the part being made, -1 before its first piece
    int m_sumLane = 0; // the lane that checksums it
};

// The archive of the parts in their order, each stamped with `when` (local time), with the
// headers, flags and attributes libzip writes for a new entry; empty when a part is too large
// for an archive without its 64-bit extension.
QByteArray zipArchive(const std::vector<DeflatedPart>& parts, std::time_t when);

} // namespace wb::ooxml
