// PostgreSQL engine: a pool of connections with prepared statements. Every statement is
// parameterised; a send is one statement (both lists' rows in one upsert), so it commits as
// a whole before the answer.

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "server/storage.h"

namespace rankserver {

namespace {

// The primary key allows one row per player in each list and period, which is the conflict kUpsert
// resolves. The index has the same column order as kPage's ORDER BY. IF NOT EXISTS lets every
// start run this again.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entries (
  app INTEGER NOT NULL, stage INTEGER NOT NULL, list SMALLINT NOT NULL, period BIGINT NOT NULL,
  uid TEXT NOT NULL, name TEXT NOT NULL,
  v0 INTEGER NOT NULL, v1 INTEGER NOT NULL, v2 INTEGER NOT NULL, v3 INTEGER NOT NULL,
  created BIGINT NOT NULL,
  PRIMARY KEY (app, stage, list, period, uid));
CREATE INDEX IF NOT EXISTS entries_rank ON entries (app, stage, list, period, v0 DESC, created, uid);
)sql";

// $3 is the weekly period, or NULL when the entry stays out of the weekly list.
constexpr const char* kUpsert = R"sql(
INSERT INTO entries AS e (app, stage, list, period, uid, name, v0, v1, v2, v3, created)
SELECT $1, $2, l.list, l.period, $4, $5, $6, $7, $8, $9, $10
FROM (VALUES (0::smallint, $3::bigint), (1::smallint, 0::bigint)) AS l (list, period)
WHERE l.period IS NOT NULL
ON CONFLICT (app, stage, list, period, uid) DO UPDATE SET
  name = excluded.name, v0 = excluded.v0, v1 = excluded.v1, v2 = excluded.v2,
  v3 = excluded.v3, created = excluded.created
WHERE excluded.v0 > e.v0)sql";

// The rank of the player's own entry (when there is one) and the page, in one snapshot.
constexpr const char* kAround = R"sql(
SELECT (SELECT COUNT(*) FROM entries o
        WHERE o.app = $1 AND o.stage = $2 AND o.list = $3 AND o.period = $4
          AND (o.v0 > m.v0 OR (o.v0 = m.v0 AND (o.created < m.created
               OR (o.created = m.created AND o.uid < m.uid)))))
FROM entries m
WHERE m.app = $1 AND m.stage = $2 AND m.list = $3 AND m.period = $4 AND m.uid = $5)sql";

// The order must stay the same as the comparison in kAround: higher v0, then earlier created, then
// smaller uid. Because uid breaks the last tie, each row has one fixed place, and a count of 7
// rows ahead means the player's row is at OFFSET 7.
constexpr const char* kPage = R"sql(
SELECT uid, name, v0, v1, v2, v3 FROM entries
WHERE app = $1 AND stage = $2 AND list = $3 AND period = $4
ORDER BY v0 DESC, created ASC, uid ASC LIMIT $5 OFFSET $6)sql";

// Owns one PGresult and clears it on every way out of the scope, exceptions included. Copying is
// disabled because two owners would clear it twice.
struct Result {
    PGresult* r;
    explicit Result(PGresult* result) : r(result) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

// One database session with its three prepared statements. Prepared statements belong to the
// session, so a replacement connection has to prepare them again, which the constructor does. A
// session serves one thread at a time; Lease sees to that.
class Connection {
  public:
    explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // Copied before PQfinish, because the message text is freed together with the
            // connection object.
            const std::string why = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StorageError("postgresql: cannot connect: " + why);
        }
        // The last argument is the highest $n in the statement and has to change with it.
        Prepare("upsert", kUpsert, 10);
        Prepare("around", kAround, 5);
        Prepare("page", kPage, 6);
    }
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Looks at libpq's local state without asking the server, so a lost connection shows up only
    // after a command on it has failed.
    bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }

    // For commands that return no rows: a SELECT would give PGRES_TUPLES_OK and be reported as a
    // failure.
    void Exec(const char* sql) {
        Result r(PQexec(conn_, sql));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) Fail("exec");
    }

    // The caller owns the returned result and should wrap it in Result. args are in $1, $2, ...
    // order, and nulls may be shorter than args: a position it doesn't cover is sent as text.
    // Numbers travel as text too, and the server converts them.
    PGresult* Run(const char* name, const std::vector<std::string>& args,
                  const std::vector<bool>& nulls = {}) {
        std::vector<const char*> values;
        for (std::size_t i = 0; i < args.size(); ++i)
            values.push_back(i < nulls.size() && nulls[i] ? nullptr : args[i].c_str());
        PGresult* r = PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(),
                                     nullptr, nullptr, 0);
        const auto status = PQresultStatus(r);
        // The upsert reports PGRES_COMMAND_OK and the two queries PGRES_TUPLES_OK, also when they
        // find no rows, so an empty list is not an error.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The result can go before Fail is called, as the message is read from the connection.
            PQclear(r);
            Fail(name);
        }
        return r;
    }

    // Reports the connection's latest error, so no other command may run on it between the failure
    // and this call.
    [[noreturn]] void Fail(const char* what) {
        throw StorageError(std::string("postgresql ") + what + ": " + PQerrorMessage(conn_));
    }

  private:
    void Prepare(const char* name, const char* sql, int params) {
        Result r(PQprepare(conn_, name, sql, params, nullptr));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) Fail("prepare");
    }
    PGconn* conn_;
};

// Set-up runs on a connection of its own, then the pool is filled. Put and List each borrow a
// connection through Lease for the length of the call, so request threads can work side by side:
// mutex_ guards the pool and is not held while a query runs.
class PostgresStorage final : public Storage {
  public:
    PostgresStorage(const std::string& url, int connections) : url_(url) {
        {
            // Several servers may start at once; the advisory lock keeps their schema set-up
            // from racing.
            PGconn* c = PQconnectdb(url.c_str());
            if (PQstatus(c) != CONNECTION_OK) {
                const std::string why = PQerrorMessage(c);
                PQfinish(c);
                throw StorageError("postgresql: cannot connect: " + why);
            }
            PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // "already exists"
            // Separate statements: the schema commits before the lock is let go.
            bool ok = true;
            // The loop goes on after a failure, so the unlock is still sent when the schema fails.
            // Only the first error is kept, since a later command replaces the connection's
            // message.
            std::string why;
            for (const char* sql : {"SELECT pg_advisory_lock(7419)", kSchema,
                                    "SELECT pg_advisory_unlock(7419)"}) {
                PGresult* r = PQexec(c, sql);
                const auto status = PQresultStatus(r);
                PQclear(r);
                if (ok && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                    ok = false;
                    why = PQerrorMessage(c);
                }
            }
            PQfinish(c);
            if (!ok) throw StorageError("postgresql: schema: " + why);
        }
        // Opened after the schema has committed, because preparing the statements needs the
        // entries table to exist. At least one is opened, or Lease would wait forever.
        for (int i = 0; i < (connections < 1 ? 1 : connections); ++i)
            idle_.push_back(std::make_unique<Connection>(url_));
    }

    const char* EngineName() const override { return "postgresql"; }

    // Returns normally whether or not the entry changed anything. With 5000 stored, another 5000
    // fails the test excluded.v0 > e.v0 and leaves the old name and time in place, so the earlier
    // entry keeps its rank; 5001 replaces name, values and time together.
    void Put(const Entry& e) override {
        Lease c(*this);
        // The order is that of $1 to $10 in kUpsert.
        std::vector<std::string> args{std::to_string(e.app), std::to_string(e.stage),
                                      std::to_string(e.week), e.uid, e.name,
                                      std::to_string(e.v0), std::to_string(e.v1),
                                      std::to_string(e.v2), std::to_string(e.v3),
                                      std::to_string(e.created)};
        std::vector<bool> nulls(args.size(), false);
        // Index 2 is $3, the weekly period. As NULL it makes kUpsert's WHERE drop the weekly row,
        // while the all-time row is still written.
        nulls[2] = !e.weekly;
        Result r(c->Run("upsert", args, nulls));
    }

    // Finds where the page begins, then reads it. The number of q.kind is used as the list column,
    // so it must agree with kUpsert, which writes 0 for weekly rows and 1 for all-time rows.
    ListResult List(const ListQuery& q) override {
        Lease c(*this);
        const std::string list = std::to_string(static_cast<int>(q.kind));
        // All-time rows are stored under period 0, whatever the week.
        const std::string period = std::to_string(q.kind == ListKind::Weekly ? q.week : 0);
        const std::string app = std::to_string(q.app), stage = std::to_string(q.stage);
        ListResult result;
        result.begin = q.start;
        // Repeatable read: the rank and the page come from one snapshot.
        c->Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        try {
            if (q.around) {
                // Stays 0 when the player has no entry in this list: the query then returns no row
                // and the page starts at the top.
                result.begin = 0;
                Result r(c->Run("around", {app, stage, list, period, q.uid}));
                if (PQntuples(r.r) == 1)
                    result.begin = AroundBegin(std::stoll(PQgetvalue(r.r, 0, 0)), q.num);
            }
            // OFFSET is the final begin, so result.begin always tells the position of the first
            // row. Near the end of the list fewer than q.num rows come back, and past it none.
            Result r(c->Run("page", {app, stage, list, period, std::to_string(q.num),
                                     std::to_string(result.begin)}));
            for (int i = 0; i < PQntuples(r.r); ++i) {
                Row row;
                row.uid.assign(PQgetvalue(r.r, i, 0), static_cast<std::size_t>(PQgetlength(r.r, i, 0)));
                row.name.assign(PQgetvalue(r.r, i, 1), static_cast<std::size_t>(PQgetlength(r.r, i, 1)));
                row.v0 = std::stoi(PQgetvalue(r.r, i, 2));
                row.v1 = std::stoi(PQgetvalue(r.r, i, 3));
                row.v2 = std::stoi(PQgetvalue(r.r, i, 4));
                row.v3 = std::stoi(PQgetvalue(r.r, i, 5));
                result.rows.push_back(std::move(row));
            }
            c->Exec("COMMIT");
        } catch (...) {
            // The connection goes back to the pool, so the transaction must not stay open on it. A
            // failing ROLLBACK is swallowed so that the caller gets the first error, which the
            // throw below passes on.
            if (!c->Broken()) {
                try {
                    c->Exec("ROLLBACK");
                } catch (const StorageError&) {
                }
            }
            throw;
        }
        return result;
    }

  private:
    // A connection borrowed from the pool; a broken one is replaced on return.
    class Lease {
      public:
        explicit Lease(PostgresStorage& s) : s_(s) {
            std::unique_lock lock(s_.mutex_);
            // Waits without a time limit until another Lease ends. The condition is tested again
            // after each wake-up, as another thread may have taken the connection first.
            s_.ready_.wait(lock, [&] { return !s_.idle_.empty(); });
            c_ = std::move(s_.idle_.back());
            s_.idle_.pop_back();
        }
        ~Lease() {
            // Reconnecting can take long, so it happens before the mutex is taken and other
            // threads can go on borrowing meanwhile.
            if (c_->Broken()) {
                try {
                    c_ = std::make_unique<Connection>(s_.url_);
                } catch (const StorageError&) {
                    // Keep the broken one; the next user fails and retries the reconnect.
                }
            }
            {
                std::lock_guard lock(s_.mutex_);
                s_.idle_.push_back(std::move(c_));
            }
            // One connection came back, so one waiter is enough. The lock is already released, so
            // the woken thread can take it.
            s_.ready_.notify_one();
        }
        Connection* operator->() { return c_.get(); }

      private:
        PostgresStorage& s_;
        std::unique_ptr<Connection> c_;
    };

    std::string url_;
    std::mutex mutex_;
    std::condition_variable ready_;
    // Holds only the connections not on loan. Touched under mutex_ once the constructor is done.
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace

// Connects right away, so an unreachable server throws StorageError here and not at the first
// request.
std::unique_ptr<Storage> OpenPostgres(const std::string& url, int connections) {
    return std::make_unique<PostgresStorage>(url, connections);
}

}  // namespace rankserver
