// quorrel-ranking-server: the online ranking service the game and quorrel-ranking talk to.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "server/ranking_server.h"

namespace {

// Lets OnSignal, which gets nothing but the signal number, reach the server that lives on main's
// stack. Null until Bind has succeeded.
rankserver::RankingServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

const char* kUsage = R"(Usage: quorrel-ranking-server [options]

  --host ADDR          address to listen on (default 127.0.0.1)
  --port N             port (default 8765; 0 picks a free one and prints it)
  --data-dir DIR       where the SQLite file ranking.sqlite3 lives
                       (default $XDG_DATA_HOME/quorrel-ranking, else ~/.local/share/quorrel-ranking)
  --db WHERE           a SQLite file path, or a postgresql://user@host/db connection URL
                       (also read from QUORREL_RANKING_DB)
  --sqlite-sync MODE   full (default): an entry is on disk before it is acknowledged, even
                       across a power cut; normal: handed to the system, which survives the
                       server being killed but not the machine going down, and sends faster
  --threads N          request threads, one per open connection (default 64)
  --sends-per-id N     sends allowed per identifier and minute (default 12; 0: no limit)
  --sends-per-address N  sends allowed per client address and minute (default 120; 0: no limit)
  --lists-per-address N  list requests per client address and minute (default 1200; 0: no limit)
  --quiet              no log line for refused requests
  --help               this text

Weekly lists run from Monday 00:00 UTC to the next Monday 00:00 UTC.
)";

// An empty variable counts as unset. Without XDG_DATA_HOME and HOME the result is a relative path,
// so the data lands under the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quorrel-ranking";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quorrel-ranking";
    return "quorrel-ranking-data";
}

// Parses a whole option value or throws std::invalid_argument, which main turns into exit code 2.
int Number(const std::string& flag, const std::string& text, int min) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        // stoi stops at the first character it cannot use: for "12x" it returns 12 with used = 2,
        // while the size is 3, so the text is refused.
        if (used == text.size() && v >= min) return v;
    } catch (const std::exception&) {
    }
    // Text without a number, a number too big for int, trailing characters and a value below min
    // all end here, so the user sees one message that names the flag.
    throw std::invalid_argument(flag + " expects a whole number of at least " +
                                std::to_string(min) + ", got '" + text + "'");
}

}  // namespace

int main(int argc, char** argv) {
    rankserver::ServerConfig config;
    std::filesystem::path dataDir = DefaultDataDir();
    rankserver::SqliteSync sync = rankserver::SqliteSync::Full;
    // Read before the options, so that --db overrides the environment.
    std::string db = std::getenv("QUORREL_RANKING_DB") ? std::getenv("QUORREL_RANKING_DB") : "";
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Takes the next argument and moves i onto it, so the loop's own ++i steps past it.
            // For "--port 9000" i goes from 1 to 2 here and to 3 in the loop. Call it once per
            // option, and only for options that have a value.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (a == "--host") config.host = value();
            else if (a == "--port") config.port = Number(a, value(), 0);
            else if (a == "--data-dir") dataDir = value();
            else if (a == "--db") db = value();
            else if (a == "--sqlite-sync") {
                const std::string mode = value();
                // Checked first because the conversion below would turn every word other than full
                // into Normal.
                if (mode != "full" && mode != "normal")
                    throw std::invalid_argument("--sqlite-sync expects full or normal, got '" + mode + "'");
                sync = mode == "full" ? rankserver::SqliteSync::Full : rankserver::SqliteSync::Normal;
            } else if (a == "--threads") config.threads = Number(a, value(), 1);
            else if (a == "--sends-per-id") config.sendsPerUidPerMinute = Number(a, value(), 0);
            else if (a == "--sends-per-address") config.sendsPerAddressPerMinute = Number(a, value(), 0);
            else if (a == "--lists-per-address") config.listsPerAddressPerMinute = Number(a, value(), 0);
            else if (a == "--quiet") config.quiet = true;
            else if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else {
                throw std::invalid_argument("unknown option '" + a + "' (see --help)");
            }
        }
    } catch (const std::invalid_argument& e) {
        std::cerr << "quorrel-ranking-server: " << e.what() << "\n";
        return 2;
    }

    std::unique_ptr<rankserver::Storage> storage;
    try {
        // The data directory is used, and created, only when neither --db nor the environment
        // names a database. The path is stored back into db because the start-up line prints it.
        if (db.empty()) {
            std::filesystem::create_directories(dataDir);
            db = (dataDir / "ranking.sqlite3").string();
        }
        // One connection per request thread is asked for, so that a request need not wait for
        // another one's connection.
        storage = rankserver::OpenStorage(db, config.threads, sync);
    } catch (const std::exception& e) {
        std::cerr << "quorrel-ranking-server: " << e.what() << "\n";
        return 1;
    }
    // Read now because the storage is moved into the server on the next line.
    const std::string engine = storage->EngineName();
    rankserver::RankingServer server(config, std::move(storage));
    std::string error;
    // Binding is separate from Listen so that a port in use ends the program with a message, and
    // so that the start-up line can show the port chosen for --port 0.
    if (!server.Bind(error)) {
        std::cerr << "quorrel-ranking-server: " << error << "\n";
        return 1;
    }
    // Set before the handlers are installed, so a signal that reaches OnSignal finds the server.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A postgresql URL may carry a password: only the engine's name is printed.
    std::cout << "quorrel-ranking-server: listening on http://" << config.host << ":"
              << server.Port() << "/ (" << engine
              << (engine == "sqlite" ? ", " + db : std::string()) << ")" << std::endl;
    // Blocks until Stop is called, normally by OnSignal, and then main returns 0.
    server.Listen();
    return 0;
}
