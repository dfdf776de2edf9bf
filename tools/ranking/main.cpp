// quorrel-ranking: a maintainer's check of a ranking server, on the game's own client code.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_velmora.h"
#include "game/records/web_request.h"
#include "rx/main_thread_scheduler.h"

namespace {

// A time entry turns a shorter time into a larger V0, so that a better run has the higher score. A
// run of 1 min 23.45 s is 8345 hundredths, which gives V0 = 360000 - 8345 = 351655 and V1 = 8345.
const char* kUsage = R"(Usage: quorrel-ranking [options] send STAGE V0 [V1 [V2 [V3]]]
       quorrel-ranking [options] list STAGE [--weekly] [--around] [--rows N]

  send          sends one entry (a time entry: V0 = 360000 - hundredths, V1 = hundredths)
  list          prints a list: all-time unless --weekly, from the top unless --around
                (the rows around this player's own entry)

Options:
  --url URL       the server's base address (default http://127.0.0.1:8765/)
  --app N         the application number (default 1)
  --name NAME     the player name to send (stored for later runs)
  --no-weekly     send: keep the entry out of the weekly list
  --data-dir DIR  where this tool keeps its player identity (default
                  $XDG_DATA_HOME/quorrel-ranking-tool or ~/.local/share/quorrel-ranking-tool)
  --timeout S     seconds to wait for the server (default 30)
Exit status: 0 done, 1 the server did not answer or refused, 2 usage error.
)";

// A variable that is set but empty counts as not set. With neither variable usable the result is a
// relative path, so the directory then depends on where the tool is started.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quorrel-ranking-tool";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quorrel-ranking-tool";
    return "quorrel-ranking-tool";
}

// Accepts a text only if it is a number from end to end and fits 32 bits. Each kind of failure,
// including the out_of_range that stoll throws for huge numbers, ends in the one invalid_argument
// at the bottom, the type that main catches as a usage error.
int Int(const std::string& what, const std::string& text) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use, so the length check is what refuses
        // "12x": used is 2 while the size is 3.
        if (used == text.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    } catch (const std::exception&) {
    }
    throw std::invalid_argument(what + " expects a whole number, got '" + text + "'");
}

// Runs the scheduler's part of frames until `done`; the client advances its transfers there.
bool RunUntil(const bool& done, double seconds) {
    // The flag comes in by reference and is read again on each pass, so the request's callback
    // ends the loop by setting it. It is a plain bool, so it must be set on this thread, from
    // within the scheduler calls below.
    auto& scheduler = rx::MainThreadScheduler::Instance();
    const auto start = std::chrono::steady_clock::now();
    rx::FrameTime t;
    while (!done) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The extra second lets the request's own timeout, set to the same number of seconds in
        // main, report through the callback first. With the default of 30 this loop gives up only
        // after 31 s.
        if (elapsed > seconds + 1) return false;
        // The delta needs the previous frame's time, so it must be taken before the next line
        // overwrites it. From 0.010 to 0.012 it is 0.002; in the other order it would be 0 on each
        // frame.
        t.deltaTime = t.unscaledDeltaTime = elapsed - t.unscaledTime;
        t.time = t.unscaledTime = elapsed;
        ++t.frameCount;
        scheduler.BeginFrame(t);
        scheduler.RunUpdate();
        scheduler.RunLateUpdate();
        // Gives up the processor between frames, as nothing here needs a tight loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string url(game::RankingVelmora::DefaultBaseURL);
    int app = 1;
    // Stays empty without --name, which leaves the stored player name alone instead of replacing
    // it with a default.
    std::optional<std::string> name;
    bool noWeekly = false, weekly = false, around = false;
    int rows = 100;
    double timeout = 30;
    std::filesystem::path dataDir = DefaultDataDir();
    std::vector<std::string> words;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Takes the argument after the current option and moves i onto it, so the loop does
            // not see the value again as an option or a word. The lambda must capture i by
            // reference for this.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (a == "--url") url = value();
            else if (a == "--app") app = Int(a, value());
            else if (a == "--name") name = value();
            else if (a == "--no-weekly") noWeekly = true;
            else if (a == "--weekly") weekly = true;
            else if (a == "--around") around = true;
            else if (a == "--rows") rows = Int(a, value());
            else if (a == "--data-dir") dataDir = value();
            else if (a == "--timeout") timeout = Int(a, value());
            else if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (a.starts_with("--")) {
                // Only a double dash marks an unknown option. A word such as -5 falls through to
                // the list of words, so negative values can be sent.
                throw std::invalid_argument("unknown option '" + a + "'");
            } else {
                words.push_back(a);
            }
        }
        if (words.empty() || (words[0] != "send" && words[0] != "list"))
            throw std::invalid_argument("say send or list");
        // The command, the stage and one to four values make three to six words.
        if (words[0] == "send" && (words.size() < 3 || words.size() > 6))
            throw std::invalid_argument("send needs STAGE V0 [V1 [V2 [V3]]]");
        if (words[0] == "list" && words.size() != 2)
            throw std::invalid_argument("list needs STAGE");
    } catch (const std::invalid_argument& e) {
        std::cerr << "quorrel-ranking: " << e.what() << "\n\n" << kUsage;
        return 2;
    }

    std::filesystem::create_directories(dataDir);
    // The preferences keep a bare pointer to this object, so it has to live as long as they are in
    // use; here that is until main returns.
    engine::PreferenceStore store(dataDir / "prefs.json");
    // The store has to be in place before the client is initialised and the name is set, so that
    // the player identity is kept in this tool's directory.
    game::EncryptPlayerPrefs::SetStore(&store);
    game::WebRequest::SetDefaultRequestTimeoutSec(static_cast<int>(timeout));
    game::RankingVelmora::SetBaseURL(url);
    game::RankingVelmora::Initialize(app);
    if (name) game::RankingVelmora::SetName(*name);
    // Saved before the request goes out, so a new name is kept even if the server never answers.
    game::EncryptPlayerPrefs::Save();

    bool done = false;
    // Starts as failure; only a callback that reports success sets it to 0.
    int status = 1;
    try {
        if (words[0] == "send") {
            int v[4] = {0, 0, 0, 0};
            // The values start at the third word, so words[2] goes to v[0]. "send 3 351655 8345"
            // gives {351655, 8345, 0, 0}: values left out stay 0.
            for (std::size_t i = 2; i < words.size(); ++i) v[i - 2] = Int("V" + std::to_string(i - 2), words[i]);
            const int stage = Int("STAGE", words[1]);
            game::RankingVelmora::SendScore(stage, v[0], v[1], v[2], v[3], noWeekly, [&](bool ok) {
                done = true;
                status = ok ? 0 : 1;
                std::cout << (ok ? "sent" : "not sent: the server did not answer or refused the entry")
                          << " (player " << game::RankingVelmora::Name() << ", "
                          << game::RankingVelmora::Uid()->Value() << ")\n";
            });
        } else {
            // STAGE is converted while the arguments are evaluated, so a bad number throws before
            // the request is started.
            game::RankingVelmora::Request(
                weekly, Int("STAGE", words[1]), around ? -1 : 0, rows,
                [&](const std::optional<game::WR>& list) {
                    done = true;
                    // No list and a list without a header are told apart in the message, but both
                    // leave status at 1.
                    if (!list || !list->Header) {
                        std::cout << (list ? "not a ranking list\n" : "no answer\n");
                        return;
                    }
                    status = 0;
                    const game::WRHeader& h = *list->Header;
                    // Begin counts from 0 and printed ranks from 1, so a list with Begin 10 starts
                    // at rank 11, and its row i has rank 11 + i.
                    std::cout << (h.Type == 0 ? "weekly" : "all-time") << " list, from rank "
                              << h.Begin + 1 << ", " << h.Length << " rows";
                    if (h.Type == 0) std::cout << ", week ends at " << h.Date << " (Unix seconds, UTC)";
                    std::cout << "\n";
                    for (std::size_t i = 0; i < list->Data.size(); ++i) {
                        const game::WRData& r = list->Data[i];
                        std::cout << (r.Type == 1 ? "* " : "  ") << h.Begin + static_cast<int>(i) + 1
                                  << "\t" << r.V0 << "\t" << r.V1 << "\t" << r.V2 << "\t" << r.V3
                                  << "\t" << r.Name << "\n";
                    }
                });
        }
    } catch (const std::invalid_argument& e) {
        std::cerr << "quorrel-ranking: " << e.what() << "\n";
        return 2;
    }
    // Requests finish only while frames run, so without this loop neither callback would get its
    // chance before the return below.
    if (!RunUntil(done, timeout)) {
        std::cerr << "quorrel-ranking: no answer within " << timeout << " s\n";
        return 1;
    }
    return status;
}
