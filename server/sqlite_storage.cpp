// SQLite engine: one writer connection that commits queued entries in groups (SQLite writes
// one transaction at a time anyway, and queuing here is cheaper than its busy handler), and a
// pool of reader connections, which WAL lets read while the writer commits.

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "server/storage.h"

namespace rankserver {

namespace {

// `period` is the week index for weekly rows and 0 for all-time rows, so one table and one primary
// key serve both lists.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entries (
  app INTEGER NOT NULL, stage INTEGER NOT NULL, list INTEGER NOT NULL, period INTEGER NOT NULL,
  uid TEXT NOT NULL, name TEXT NOT NULL,
  v0 INTEGER NOT NULL, v1 INTEGER NOT NULL, v2 INTEGER NOT NULL, v3 INTEGER NOT NULL,
  created INTEGER NOT NULL,
  PRIMARY KEY (app, stage, list, period, uid));
-- Covers the list query, so a page is read from the index alone.
CREATE INDEX IF NOT EXISTS entries_rank
  ON entries (app, stage, list, period, v0 DESC, created, uid, name, v1, v2, v3);
)sql";

// The strict comparison leaves the whole stored row alone on a tie or a lower v0, name and created
// included. With 500 stored, a new 500 changes nothing, while 501 replaces every value column.
constexpr const char* kUpsert = R"sql(
INSERT INTO entries (app, stage, list, period, uid, name, v0, v1, v2, v3, created)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)
ON CONFLICT (app, stage, list, period, uid) DO UPDATE SET
  name = excluded.name, v0 = excluded.v0, v1 = excluded.v1, v2 = excluded.v2,
  v3 = excluded.v3, created = excluded.created
WHERE excluded.v0 > entries.v0)sql";

// uid as the last sort key makes the order total, so rows equal in v0 and created cannot swap
// places between two pages.
constexpr const char* kPage = R"sql(
SELECT uid, name, v0, v1, v2, v3 FROM entries
WHERE app = ?1 AND stage = ?2 AND list = ?3 AND period = ?4
ORDER BY v0 DESC, created ASC, uid ASC LIMIT ?5 OFFSET ?6)sql";

constexpr const char* kOwn = R"sql(
SELECT v0, created FROM entries
WHERE app = ?1 AND stage = ?2 AND list = ?3 AND period = ?4 AND uid = ?5)sql";

// Counts the rows that sort ahead of the given one, which is its 0-based rank. The conditions
// mirror the ORDER BY of kPage and must change together with it, or around-me pages would start at
// the wrong row.
constexpr const char* kRank = R"sql(
SELECT COUNT(*) FROM entries
WHERE app = ?1 AND stage = ?2 AND list = ?3 AND period = ?4
  AND (v0 > ?5 OR (v0 = ?5 AND (created < ?6 OR (created = ?6 AND uid < ?7)))))sql";

// One SQLite handle with its prepared statements. It is opened with NOMUTEX, so SQLite does no
// locking for it and the owner must keep it to one thread at a time.
class Connection {
  public:
    explicit Connection(const std::string& path, SqliteSync sync = SqliteSync::Full) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the message and has to be
            // closed here because the destructor does not run after a throwing constructor.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StorageError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        Exec(sync == SqliteSync::Full ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                      : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    ~Connection() {
        // Statements go first, as sqlite3_close refuses a handle that still has some. Slots never
        // prepared are null, which finalize ignores.
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases it.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StorageError("sqlite: " + why);
        }
    }

    // Prepared once per connection; reset and unbound before each use.
    sqlite3_stmt* Statement(int slot, const char* sql) {
        // Grows on demand and leaves null gaps: asking for slot 3 on an empty vector makes four
        // entries, three of them prepared only when first asked for.
        if (statements_.size() <= static_cast<std::size_t>(slot)) statements_.resize(slot + 1);
        sqlite3_stmt*& s = statements_[static_cast<std::size_t>(slot)];
        // `sql` is read only on the first use of a slot, so a slot must always be paired with the
        // same text.
        if (!s && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            Fail("prepare");
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }

    [[noreturn]] void Fail(const char* what) {
        throw StorageError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;

  private:
    std::vector<sqlite3_stmt*> statements_;
};

enum Slot { kSlotUpsert, kSlotPage, kSlotOwn, kSlotRank };

// SQLITE_TRANSIENT makes SQLite take its own copy, so `text` need not outlive the call.
void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Every query here numbers its key parameters ?1 to ?4 in this order; a new query has to do the
// same to use this helper.
void BindKey(sqlite3_stmt* s, std::int32_t app, std::int32_t stage, int list, std::int64_t period) {
    sqlite3_bind_int(s, 1, app);
    sqlite3_bind_int(s, 2, stage);
    sqlite3_bind_int(s, 3, list);
    sqlite3_bind_int64(s, 4, period);
}

class SqliteStorage final : public Storage {
  public:
    // The writer creates the schema before any reader opens, and the checkpoint connection exists
    // before the thread that uses it starts.
    SqliteStorage(const std::string& path, int readers, SqliteSync sync) : writer_(path, sync) {
        writer_.Exec(kSchema);
        // Checkpoints run beside the commits, not inside one: a commit only appends to the WAL
        // and syncs it, so a send never waits for the database file's sync.
        writer_.Exec("PRAGMA wal_autocheckpoint=0");
        checkpointer_ = std::make_unique<Connection>(path, sync);
        checkpointThread_ = std::thread([this] { CheckpointLoop(); });
        // At least one reader is opened, since Acquire would wait forever on an empty pool.
        for (int i = 0; i < (readers < 1 ? 1 : readers); ++i)
            readers_.push_back(std::make_unique<Connection>(path));
        for (auto& r : readers_) idle_.push_back(r.get());
    }

    ~SqliteStorage() override {
        {
            // Changed under the mutex so the loop cannot miss the wake-up between testing the flag
            // and going to sleep.
            std::lock_guard lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWake_.notify_all();
        checkpointThread_.join();
    }

    const char* EngineName() const override { return "sqlite"; }

    // Group commit: whoever finds no commit running takes every entry queued so far into one
    // transaction; the others wait for it. One disk sync then acknowledges many entries.
    void Put(const Entry& e) override {
        // Lives on this thread's stack while queue_ and a batch point to it, which holds because
        // Put does not leave the loop until `done` is set.
        Waiter self{&e, false, nullptr};
        std::unique_lock lock(queueMutex_);
        queue_.push_back(&self);
        while (!self.done) {
            // If B and C arrive while A commits, both queue and wait here; the first to wake
            // afterwards commits both, and the other finds its entry done.
            if (committing_) {
                committed_.wait(lock);
                continue;
            }
            committing_ = true;
            std::vector<Waiter*> batch;
            // Leaves queue_ empty, so entries arriving during the commit form the next batch. This
            // thread's own entry is always in the batch it takes.
            batch.swap(queue_);
            lock.unlock();
            std::exception_ptr error;
            try {
                Commit(batch);
            } catch (...) {
                // The batch is one transaction, so a single failing entry rolls back all of them
                // and each waiting Put throws this same error.
                error = std::current_exception();
            }
            lock.lock();
            for (Waiter* w : batch) {
                w->error = error;
                w->done = true;
            }
            committing_ = false;
            // Everyone is woken: the batch's owners have to return, and one of the threads queued
            // meanwhile has to become the next committer.
            committed_.notify_all();
        }
        if (self.error) std::rethrow_exception(self.error);
    }

    ListResult List(const ListQuery& q) override {
        Connection* c = Acquire();
        // Hands the connection back on every way out, exceptions included.
        struct Release {
            SqliteStorage* self;
            Connection* c;
            ~Release() { self->Return(c); }
        } release{this, c};
        const int list = static_cast<int>(q.kind);
        const std::int64_t period = q.kind == ListKind::Weekly ? q.week : 0;
        // One read transaction, so the rank and the page see the same snapshot.
        c->Exec("BEGIN");
        try {
            ListResult result;
            result.begin = q.start;
            if (q.around) {
                // A player without an entry in this list gets the page from the top.
                result.begin = 0;
                sqlite3_stmt* own = c->Statement(kSlotOwn, kOwn);
                BindKey(own, q.app, q.stage, list, period);
                BindText(own, 5, q.uid);
                // Single-row statements are reset once read: one left on its row keeps the
                // connection's read snapshot open past COMMIT, and later lists on this pooled
                // connection would not see newer entries.
                if (sqlite3_step(own) == SQLITE_ROW) {
                    const std::int64_t v0 = sqlite3_column_int64(own, 0);
                    const std::int64_t created = sqlite3_column_int64(own, 1);
                    sqlite3_reset(own);
                    sqlite3_stmt* rank = c->Statement(kSlotRank, kRank);
                    BindKey(rank, q.app, q.stage, list, period);
                    sqlite3_bind_int64(rank, 5, v0);
                    sqlite3_bind_int64(rank, 6, created);
                    BindText(rank, 7, q.uid);
                    if (sqlite3_step(rank) != SQLITE_ROW) c->Fail("rank");
                    // With num 100, rank 60 starts the page at 10, and rank 20 starts it at 0.
                    result.begin = AroundBegin(sqlite3_column_int64(rank, 0), q.num);
                    sqlite3_reset(rank);
                }
                sqlite3_reset(own);
            }
            sqlite3_stmt* page = c->Statement(kSlotPage, kPage);
            BindKey(page, q.app, q.stage, list, period);
            sqlite3_bind_int(page, 5, q.num);
            sqlite3_bind_int(page, 6, result.begin);
            int rc;
            while ((rc = sqlite3_step(page)) == SQLITE_ROW) {
                Row row;
                row.uid.assign(reinterpret_cast<const char*>(sqlite3_column_text(page, 0)),
                               static_cast<std::size_t>(sqlite3_column_bytes(page, 0)));
                row.name.assign(reinterpret_cast<const char*>(sqlite3_column_text(page, 1)),
                                static_cast<std::size_t>(sqlite3_column_bytes(page, 1)));
                row.v0 = sqlite3_column_int(page, 2);
                row.v1 = sqlite3_column_int(page, 3);
                row.v2 = sqlite3_column_int(page, 4);
                row.v3 = sqlite3_column_int(page, 5);
                result.rows.push_back(std::move(row));
            }
            // The loop ends on anything but a row, so an error midway must not pass for a
            // complete, shorter list.
            if (rc != SQLITE_DONE) c->Fail("list");
            c->Exec("COMMIT");
            return result;
        } catch (...) {
            // Calls SQLite directly because Exec could throw here and replace the error being
            // reported.
            sqlite3_exec(c->db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

  private:
    void CheckpointLoop() {
        std::unique_lock lock(checkpointMutex_);
        while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(500),
                                         [&] { return stopping_; })) {
            // Unlocked during the copy, so the destructor can set stopping_ meanwhile; its join
            // still waits for a running checkpoint.
            lock.unlock();
            // PASSIVE: copies what no reader still needs and never blocks readers or the writer.
            sqlite3_wal_checkpoint_v2(checkpointer_->db_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                      nullptr, nullptr);
            lock.lock();
        }
    }

    // One Put's place in the queue. The committing thread fills in `error` and `done` under
    // queueMutex_, and the owner reads them under it.
    struct Waiter {
        const Entry* entry;
        bool done = false;
        std::exception_ptr error;
    };

    // Called without queueMutex_; committing_ is what keeps writer_ to a single thread.
    void Commit(const std::vector<Waiter*>& batch) {
        // Takes the write lock at the start, so waiting for another writer happens here and not
        // halfway through the batch.
        writer_.Exec("BEGIN IMMEDIATE");
        try {
            for (const Waiter* w : batch) {
                // A weekly entry for week 7 is written twice, as (Weekly, 7) and (AllTime, 0), and
                // each list keeps its own best.
                if (w->entry->weekly) Upsert(*w->entry, ListKind::Weekly, w->entry->week);
                Upsert(*w->entry, ListKind::AllTime, 0);
            }
            writer_.Exec("COMMIT");
        } catch (...) {
            sqlite3_exec(writer_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void Upsert(const Entry& e, ListKind kind, std::int64_t period) {
        sqlite3_stmt* s = writer_.Statement(kSlotUpsert, kUpsert);
        BindKey(s, e.app, e.stage, static_cast<int>(kind), period);
        BindText(s, 5, e.uid);
        BindText(s, 6, e.name);
        sqlite3_bind_int(s, 7, e.v0);
        sqlite3_bind_int(s, 8, e.v1);
        sqlite3_bind_int(s, 9, e.v2);
        sqlite3_bind_int(s, 10, e.v3);
        sqlite3_bind_int64(s, 11, e.created);
        // An entry that does not beat the stored one also ends in SQLITE_DONE, so its sender sees
        // success.
        if (sqlite3_step(s) != SQLITE_DONE) writer_.Fail("insert");
    }

    // Blocks without a time limit while all readers are busy, so each connection taken must come
    // back through Return.
    Connection* Acquire() {
        std::unique_lock lock(poolMutex_);
        poolReady_.wait(lock, [&] { return !idle_.empty(); });
        Connection* c = idle_.back();
        idle_.pop_back();
        return c;
    }
    void Return(Connection* c) {
        {
            std::lock_guard lock(poolMutex_);
            idle_.push_back(c);
        }
        poolReady_.notify_one();
    }

    Connection writer_;  // used only by the committing thread
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<Waiter*> queue_;
    // True while one Put owns writer_; guarded by queueMutex_, like queue_.
    bool committing_ = false;
    std::vector<std::unique_ptr<Connection>> readers_;
    std::mutex poolMutex_;
    std::condition_variable poolReady_;
    // Borrowed pointers into readers_, guarded by poolMutex_; a connection missing here is in use
    // by a List call.
    std::vector<Connection*> idle_;
    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointThread_;
};

}  // namespace

std::unique_ptr<Storage> OpenSqlite(const std::string& path, int readers, SqliteSync sync) {
    return std::make_unique<SqliteStorage>(path, readers, sync);
}

}  // namespace rankserver
