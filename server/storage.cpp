/*
 * Picks the engine by URL prefix: anything without a PostgreSQL scheme is a SQLite path, and
 * `sync` reaches only SQLite.
 */
#include "server/storage.h"

namespace rankserver {

std::unique_ptr<Storage> OpenStorage(const std::string& where, int connections, SqliteSync sync) {
    if (where.starts_with("postgresql://") || where.starts_with("postgres://"))
        return OpenPostgres(where, connections);
    return OpenSqlite(where, connections, sync);
}

}  // namespace rankserver
