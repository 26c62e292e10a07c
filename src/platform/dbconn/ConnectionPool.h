#pragma once

#include "platform/dbconn/Connection.h"

#include <memory>

namespace dbc {

class ConnectionPool;

// Gives a connection taken from the pool back to it.
struct GiveBack {
    void operator()(Connection* connection) const noexcept;
};

// A connection of the pool: when its owner lets it go (reset, destruction) it goes back to the
// pool instead of closing.
using PooledConnection = std::unique_ptr<Connection, GiveBack>;

// Connections the program has let go, kept open for a while, as ADO's session pooling kept
// them: the next opening of the same file with the same options takes one back instead of
// opening the file and reading its schema again.
//
// A connection is kept only when it is at rest: no transaction open, no statement running, its
// opening done in full (not read as the file stands on disk). What it wrote is moved from the
// WAL into the file before it is kept. It is taken again only for the same file (its absolute
// path) and the same options, and only while the file is the one it was: the same device and
// inode, size, modification and change times, nobody's change committed since (PRAGMA
// data_version) and opened for reading or writing as an opening would open it now; otherwise it
// is closed and the file opened afresh. A connection to a file replaced since it was kept is
// closed before any new connection to that path opens.
//
// A kept connection holds no lock of its own but, on a file in WAL mode, the shared lock every
// connection holds on such a file, and the file's -wal and -shm files stay beside it; it closes
// once it has been idle for idleLimit() (a timer of the application's event loop; without one
// the next opening or give-back closes it), when the application is about to quit, or when the
// program ends.
class ConnectionPool {
public:
    static constexpr int kDefaultIdleLimitMs = 60000;

    // Opens the file as Connection(path, options) does, or takes a kept connection to it.
    // Throws what the opening throws.
    static PooledConnection open(const QString& path, const ConnectionOptions& options = {});

    // The longest a connection is kept unused; 0 keeps none. Returns the limit it replaces.
    static int setIdleLimit(int ms);
    static int idleLimit();
    // The connections kept now.
    static int size();
    // Closes every kept connection.
    static void release();
    // Closes the kept connections whose file is no longer the file they were kept with, and
    // those idle past the limit.
    static void dropStale();

private:
    friend struct GiveBack;
    static void giveBack(Connection* connection) noexcept;
};

} // namespace dbc
