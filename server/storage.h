#pragma once
// Where the ranking server keeps its entries. Two engines behind one interface: SQLite (one
// file, WAL, the default) and PostgreSQL (several stateless servers in front of one database).
//
// An entry is kept once per (app, stage, list, period, uid): the best one, by higher V0, the
// earlier entry winning a tie. Lists are in rank order: V0 descending, then earliest entry,
// then identifier. Put returns only after the entry is committed, so an acknowledged entry
// survives the process being killed. Failures throw StorageError.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rankserver {

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class ListKind : int { Weekly = 0, AllTime = 1 };

struct Entry {
    std::int32_t app = 0, stage = 0;
    std::string uid, name;
    std::int32_t v0 = 0, v1 = 0, v2 = 0, v3 = 0;
    bool weekly = true;        // also enters the weekly list of `week`
    std::int64_t week = 0;     // index of the current week
    std::int64_t created = 0;  // microseconds since 1970, UTC
};

struct Row {
    std::string uid, name;
    std::int32_t v0 = 0, v1 = 0, v2 = 0, v3 = 0;
};

struct ListQuery {
    std::int32_t app = 0, stage = 0;
    ListKind kind = ListKind::AllTime;
    std::int64_t week = 0;  // weekly lists only
    std::string uid;        // the asking player, for `around`
    bool around = false;    // rows around the player's own entry instead of from `start`
    std::int32_t start = 0;
    std::int32_t num = 100;
};

struct ListResult {
    std::int32_t begin = 0;  // 0-based rank of the first row
    std::vector<Row> rows;
};

class Storage {
  public:
    virtual ~Storage() = default;
    virtual void Put(const Entry& entry) = 0;
    virtual ListResult List(const ListQuery& query) = 0;
    virtual const char* EngineName() const = 0;
};

// How SQLite makes a commit durable before it is acknowledged. Full: synced to disk (survives
// a power cut). Normal: handed to the operating system (survives the server being killed, not
// the machine going down), several times the send throughput on a busy disk.
enum class SqliteSync { Full, Normal };

// `where`: a "postgresql://" or "postgres://" connection URL, or the path of a SQLite file.
// `connections`: how many connections the engine may hold for concurrent requests.
std::unique_ptr<Storage> OpenStorage(const std::string& where, int connections,
                                     SqliteSync sync = SqliteSync::Full);
std::unique_ptr<Storage> OpenSqlite(const std::string& path, int readers,
                                    SqliteSync sync = SqliteSync::Full);
std::unique_ptr<Storage> OpenPostgres(const std::string& url, int connections);

// Where around-me lists start: half a page above the player's rank, never before the top.
inline std::int32_t AroundBegin(std::int64_t rank, std::int32_t num) {
    const std::int64_t begin = rank - num / 2;
    return static_cast<std::int32_t>(begin < 0 ? 0 : begin);
}

}  // namespace rankserver
