// The connections the program has let go: kept open for a while, taken again by the next
// opening of the same file, closed when idle, when the file has changed and at the end.

#include "platform/dbconn/ConnectionPool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

namespace dbc {

namespace {

// A program seldom has more than one or two files open with the same options.
constexpr std::size_t kMostKept = 8;

struct KeptConnection {
    QString file; // its absolute path
    std::unique_ptr<Connection> connection;
    QDeadlineTimer until; // the end of its idle time
};

// Once the pool is gone (the program's end), a connection let go closes at once.
std::atomic<bool> g_poolGone{false};

struct Pool {
    QMutex mutex;
    std::vector<KeptConnection> kept;
    int idleLimitMs = ConnectionPool::kDefaultIdleLimitMs;
    // Closes the connections when their idle time ends; made and used on the application's
    // thread only, and goes with the application.
    QPointer<QTimer> idleTimer;

    ~Pool()
    {
        g_poolGone = true;
        kept.clear();
    }
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

void armIdleTimer();

} // namespace

void GiveBack::operator()(Connection* connection) const noexcept
{
    ConnectionPool::giveBack(connection);
}

int ConnectionPool::setIdleLimit(int ms)
{
    Pool& p = pool();
    const QMutexLocker lock(&p.mutex);
    return std::exchange(p.idleLimitMs, qMax(ms, 0));
}

int ConnectionPool::idleLimit()
{
    Pool& p = pool();
    const QMutexLocker lock(&p.mutex);
    return p.idleLimitMs;
}

int ConnectionPool::size()
{
    Pool& p = pool();
    const QMutexLocker lock(&p.mutex);
    return int(p.kept.size());
}

// The connections taken out of the pool close when `closing` goes, after the lock is given up.

void ConnectionPool::release()
{
    if (g_poolGone) return;
    std::vector<KeptConnection> closing;
    Pool& p = pool();
    {
        const QMutexLocker lock(&p.mutex);
        closing.swap(p.kept);
    }
}

void ConnectionPool::dropStale()
{
    if (g_poolGone) return;
    std::vector<KeptConnection> closing;
    Pool& p = pool();
    {
        const QMutexLocker lock(&p.mutex);
        for (auto it = p.kept.begin(); it != p.kept.end();) {
            Connection::FileMark now;
            const Connection& c = *it->connection;
            if (!it->until.hasExpired() && Connection::FileMark::of(c.m_path, now) &&
                now == c.m_keptMark) {
                ++it;
                continue;
            }
            closing.push_back(std::move(*it));
            it = p.kept.erase(it);
        }
    }
}

PooledConnection ConnectionPool::open(const QString& path, const ConnectionOptions& options)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    std::unique_ptr<Connection> taken;
    if (!g_poolGone) {
        dropStale();
        Pool& p = pool();
        const QMutexLocker lock(&p.mutex);
        // The one given back last first.
        for (auto it = p.kept.rbegin(); it != p.kept.rend(); ++it) {
            const ConnectionOptions& kept = it->connection->m_options;
            if (it->file == file && kept.readOnly == options.readOnly &&
                kept.busyTimeoutMs == options.busyTimeoutMs) {
                taken = std::move(it->connection);
                p.kept.erase(std::next(it).base());
                break;
            }
        }
    }
    if (taken && taken->resume(path, options)) return PooledConnection(taken.release());
    // A connection that cannot serve closes before the file is opened again.
    taken.reset();
    return PooledConnection(new Connection(path, options));
}

void ConnectionPool::giveBack(Connection* connection) noexcept
{
    std::unique_ptr<Connection> owned(connection);
    if (!connection || g_poolGone) return;
    std::vector<KeptConnection> closing;
    Pool& p = pool();
    int limit = 0;
    {
        const QMutexLocker lock(&p.mutex);
        limit = p.idleLimitMs;
    }
    if (limit <= 0 || !connection->readyToKeep()) return;
    try {
        KeptConnection kept{QFileInfo(connection->m_path).absoluteFilePath(), std::move(owned),
                            QDeadlineTimer(limit)};
        const QMutexLocker lock(&p.mutex);
        p.kept.push_back(std::move(kept));
        while (p.kept.size() > kMostKept) {
            closing.push_back(std::move(p.kept.front()));
            p.kept.erase(p.kept.begin());
        }
    } catch (...) {
        return; // out of memory: the connection closes
    }
    armIdleTimer();
}

namespace {

// Sets the timer for the end of the first idle time, on the application's thread; a program
// without an application closes idle connections at its next opening or give-back.
void armIdleTimer()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [] { armIdleTimer(); }, Qt::QueuedConnection);
        return;
    }
    Pool& p = pool();
    qint64 wait = LLONG_MAX;
    {
        const QMutexLocker lock(&p.mutex);
        if (p.kept.empty()) return;
        for (const KeptConnection& k : p.kept)
            wait = qMin(wait, k.until.remainingTime());
    }
    if (!p.idleTimer) {
        auto* timer = new QTimer(app);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [] {
            ConnectionPool::dropStale();
            armIdleTimer();
        });
        // The application's end closes every connection while the event loop still runs.
        QObject::connect(app, &QCoreApplication::aboutToQuit, timer,
                         [] { ConnectionPool::release(); });
        p.idleTimer = timer;
    }
    const int ms = int(qBound<qint64>(0, wait, qint64(INT_MAX)));
    if (!p.idleTimer->isActive() || p.idleTimer->remainingTime() > ms) p.idleTimer->start(ms);
}

} // namespace

} // namespace dbc
