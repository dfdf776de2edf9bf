/*
 * Turns script text into a frame-ordered list of actions, then feeds that list to a running
 * engine. Parse reads line by line, with a cursor holding the frame in which the next command
 * starts, and rejects bad syntax, out-of-range points and impossible finger sequences before
 * anything plays. Playback works one frame ahead: Prepare injects the coming frame's input and
 * sets aside screenshots, prints and quits, and EndOfFrame carries those out once that frame has
 * run, then prepares the next. The set-aside entries are pointers into the action list, so the
 * list must not change during play.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/text.h"
#include "unicode/utf8.h"

namespace quorrel {

using engine::Vector2;
using Kind = ScriptAction::Kind;

namespace {

// Also the default upper limit in Count. The cursor and a single wait are each at most this, so
// their sum stays within 20 million and fits even a 32-bit long.
constexpr long kMaxFrames = 10'000'000;
// A drag or pinch queues moves for each of its frames: a minute at 60 frames a second.
constexpr long kMaxGestureFrames = 3600;

// Script text for a message: control bytes and bytes that are not UTF-8 as \xNN, so that a
// binary file or a stray byte shows what it is instead of garbling the terminal.
std::string Shown(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // U8_NEXT indexes with int32_t, so the length is clamped to what that type can hold.
    const int32_t length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT leaves c negative for an ill-formed sequence, so the first test catches bad
        // bytes along with the low control characters; the last range is the C1 controls.
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
            out.append(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        // Escapes each byte of the rejected sequence: U+0085, encoded as C2 85, becomes \xC2\x85.
        for (int32_t k = start; k < i; ++k) {
            out += "\\x";
            out += kHex[bytes[k] >> 4];
            out += kHex[bytes[k] & 0xF];
        }
    }
    return out;
}

// The quoted flag outlives the quotes themselves: it lets Number and Count refuse "5" in quotes,
// and lets the text command insist on them.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits and checks one script line, putting the script name and line number in front of every
// error. Parse makes a new one for each line.
class LineParser {
  public:
    LineParser(const std::string& name, int line) : name_(name), line_(line) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw ScriptError(name_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Words, and "quoted text" with \" \\ \n escapes; '#' outside quotes starts a comment.
    std::vector<Token> Split(std::string_view s) const {
        std::vector<Token> out;
        std::size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                Token t{{}, true};
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    const char d = s[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d != '\\') {
                        t.text += d;
                        continue;
                    }
                    // A backslash as the last character leaves closed false, so it ends in the
                    // unclosed-quote failure below.
                    if (i >= s.size()) break;
                    const char e = s[i++];
                    if (e == 'n')
                        t.text += '\n';
                    else if (e == '"' || e == '\\')
                        t.text += e;
                    else
                        Fail("unknown escape \\" + Shown(std::string(1, e)) + " in quoted text");
                }
                if (!closed) Fail("quoted text is not closed");
                out.push_back(std::move(t));
            } else {
                Token t;
                // A quote inside a bare word is an ordinary character, so ab"c is one token, while
                // '#' ends the word even without a space before it.
                while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '#')
                    t.text += s[i++];
                out.push_back(std::move(t));
            }
        }
        return out;
    }

    float Number(const Token& t, const char* what) const {
        float v = 0;
        auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
        // from_chars stops at the first character it can't use, so comparing end with the token's
        // end rejects 12px. It also accepts inf and nan, which the isfinite test turns away.
        if (t.quoted || ec != std::errc() || end != t.text.data() + t.text.size() ||
            !std::isfinite(v))
            Fail(std::string(what) + " must be a number, got '" + Shown(t.text) + "'");
        return v;
    }

    long Count(const Token& t, const char* what, long min, long max = kMaxFrames) const {
        long v = 0;
        auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
        // 3.5 fails here because parsing stops at the dot. A value too large for long sets ec, so
        // it gets this message and not the range one below.
        if (t.quoted || ec != std::errc() || end != t.text.data() + t.text.size())
            Fail(std::string(what) + " must be a whole number, got '" + Shown(t.text) + "'");
        if (v < min || v > max)
            Fail(std::string(what) + " must be between " + std::to_string(min) + " and " +
                 std::to_string(max) + ", got " + t.text);
        return v;
    }

    Vector2 Point(const Token& x, const Token& y) const {
        const Vector2 p{Number(x, "x"), Number(y, "y")};
        // The edges count as inside: 0 and 1080 are both valid for x.
        if (p.x < 0 || p.x > InputScript::kReferenceWidth || p.y < 0 ||
            p.y > InputScript::kReferenceHeight)
            Fail("point (" + x.text + ", " + y.text + ") is outside the 1080 x 1920 screen");
        return p;
    }

  private:
    const std::string& name_;
    int line_;
};

// Doubles as the list of known commands: Parse treats an empty result as an unknown command, so a
// new command needs an entry here as well as a branch there.
std::string Usage(std::string_view command) {
    static const std::map<std::string, std::string, std::less<>> usage = {
        {"at", "at FRAME"},
        {"wait", "wait FRAMES"},
        {"tap", "tap X Y"},
        {"down", "down FINGER X Y"},
        {"move", "move FINGER X Y"},
        {"up", "up FINGER [X Y]"},
        {"drag", "drag X1 Y1 X2 Y2 FRAMES"},
        {"pinch", "pinch CX CY D1 D2 FRAMES"},
        {"key", "key NAME"},
        {"text", "text \"...\""},
        {"screenshot", "screenshot NAME"},
        {"print", "print NODE_PATH"},
        {"quit", "quit"},
    };
    auto it = usage.find(command);
    return it == usage.end() ? std::string() : it->second;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string name) {
    InputScript script;
    std::vector<ScriptAction>& out = script.actions_;
    // The frame in which the next command starts. It never moves back, which keeps the actions in
    // frame order as they are appended.
    long cursor = 1;
    bool quit = false;
    // Changed only by down, move and up. A tap, drag or pinch lifts its own fingers and moves the
    // cursor past the lift, so it needs no entry here.
    std::map<int, Vector2> down;  // fingers held by the script, where they are

    int lineNo = 0;
    // A byte-order mark some editors put in front of UTF-8 text.
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // Without a final newline eol is the text's size, so pos becomes size + 1 and the loop ends.
    // After a final newline one more empty line is read and skipped.
    while (pos <= text.size()) {
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        const std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        const LineParser lp(name, lineNo);
        const std::vector<Token> t = lp.Split(raw);
        if (t.empty()) continue;
        const std::string& cmd = t[0].text;
        const std::size_t argc = t.size() - 1;
        if (Usage(cmd).empty())
            lp.Fail("unknown command '" + Shown(cmd) +
                    "' (commands: at wait tap down move up drag pinch key text screenshot quit)");
        auto expect = [&](std::size_t lo, std::size_t hi) {
            if (argc < lo || argc > hi)
                lp.Fail("expected '" + Usage(cmd) + "', got " + std::to_string(argc) +
                        (argc == 1 ? " argument" : " arguments"));
        };
        // Blank and comment lines were skipped above, so those may still follow quit.
        if (quit) lp.Fail("nothing may follow quit");

        // The returned reference points into out and is valid only until the next add, so callers
        // fill it in at once.
        auto add = [&](Kind kind, long frame) -> ScriptAction& {
            ScriptAction a;
            a.kind = kind;
            a.frame = frame;
            a.line = lineNo;
            out.push_back(std::move(a));
            return out.back();
        };
        auto touch = [&](Kind kind, long frame, int finger, Vector2 p) {
            ScriptAction& a = add(kind, frame);
            a.finger = finger;
            a.position = p;
        };
        auto requireUp = [&](int finger) {
            if (down.contains(finger))
                lp.Fail("finger " + std::to_string(finger) + " is already down");
        };
        auto frames = [&](long n) {
            if (cursor + n > kMaxFrames)
                lp.Fail("the script runs past frame " + std::to_string(kMaxFrames));
            cursor += n;
        };

        if (cmd == "at") {
            expect(1, 1);
            const long f = lp.Count(t[1], "frame", 1);
            // Naming the current frame itself is allowed. After a tap at frame 1 the cursor is 3,
            // so "at 2" fails and "at 3" changes nothing.
            if (f < cursor)
                lp.Fail("frame " + t[1].text + " is before the current frame " +
                        std::to_string(cursor));
            cursor = f;
        } else if (cmd == "wait") {
            expect(1, 1);
            frames(lp.Count(t[1], "frames", 0));
        } else if (cmd == "tap") {
            expect(2, 2);
            const Vector2 p = lp.Point(t[1], t[2]);
            requireUp(0);
            // Press and release fall in separate frames: a tap at frame 5 goes down in 5 and up in
            // 6, and the next command starts at 7.
            touch(Kind::Down, cursor, 0, p);
            touch(Kind::Up, cursor + 1, 0, p);
            frames(2);
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (cmd == "up")
                expect(1, 3);
            else
                expect(3, 3);
            // The range 1 to 3 for up would let through an x without a y.
            if (argc == 2) lp.Fail("expected '" + Usage(cmd) + "', got 2 arguments");
            const int finger = static_cast<int>(lp.Count(t[1], "finger", 0));
            if (finger > 9) lp.Fail("finger must be between 0 and 9, got " + t[1].text);
            if (cmd == "down") {
                requireUp(finger);
            } else if (!down.contains(finger)) {
                lp.Fail("finger " + t[1].text + " is not down");
            }
            // An up without a point lifts the finger where its last down or move left it; the
            // check above ensures the entry exists. None of these three commands advances the
            // cursor, so several fingers can act in the same frame.
            const Vector2 p = argc == 3 ? lp.Point(t[2], t[3]) : down[finger];
            touch(cmd == "down"   ? Kind::Down
                  : cmd == "move" ? Kind::Move
                                  : Kind::Up,
                  cursor, finger, p);
            if (cmd == "up")
                down.erase(finger);
            else
                down[finger] = p;
        } else if (cmd == "drag") {
            expect(5, 5);
            const Vector2 from = lp.Point(t[1], t[2]), to = lp.Point(t[3], t[4]);
            const long n = lp.Count(t[5], "frames", 1, kMaxGestureFrames);
            requireUp(0);
            touch(Kind::Down, cursor, 0, from);
            // Starts at k = 1 because the press already sits at the start point. From x 100 to 500
            // in 4 frames at cursor 10: down in 10, moves to 200, 300, 400 and 500 in 11 to 14, up
            // in 15, next command at 16.
            for (long k = 1; k <= n; ++k) {
                const float s = static_cast<float>(k) / static_cast<float>(n);
                touch(Kind::Move, cursor + k, 0, from + (to - from) * s);
            }
            touch(Kind::Up, cursor + n + 1, 0, to);
            frames(n + 2);
        } else if (cmd == "pinch") {
            expect(5, 5);
            const Vector2 c = lp.Point(t[1], t[2]);
            const float d1 = lp.Number(t[3], "distance"), d2 = lp.Number(t[4], "distance");
            const long n = lp.Count(t[5], "frames", 1, kMaxGestureFrames);
            // Only x needs checking, since both fingers share the centre's y, which Point has
            // checked. Centre x 100 with distance 300 would put finger 0 at -50 and fails.
            for (float d : {d1, d2}) {
                if (d < 0 || c.x - d / 2 < 0 || c.x + d / 2 > kReferenceWidth)
                    lp.Fail("the fingers of a pinch must stay on the screen");
            }
            requireUp(0);
            requireUp(1);
            // Finger 0 is on the left and finger 1 on the right, half the distance each from the
            // centre: distance 200 around x 540 gives 440 and 640.
            auto both = [&](Kind kind, long frame, float d) {
                touch(kind, frame, 0, {c.x - d / 2, c.y});
                touch(kind, frame, 1, {c.x + d / 2, c.y});
            };
            both(Kind::Down, cursor, d1);
            for (long k = 1; k <= n; ++k)
                both(Kind::Move, cursor + k,
                     d1 + (d2 - d1) * static_cast<float>(k) / static_cast<float>(n));
            both(Kind::Up, cursor + n + 1, d2);
            frames(n + 2);
        } else if (cmd == "key") {
            expect(1, 1);
            engine::KeyCode key = engine::KeyCodeFromName(t[1].text);
            // Back is accepted as another name for Escape, whatever the name lookup returned.
            if (t[1].text == "Back" || t[1].text == "back") key = engine::KeyCode::Escape;
            if (key == engine::KeyCode::None)
                lp.Fail("unknown key '" + Shown(t[1].text) +
                        "' (for example A, Alpha1, Return, Escape)");
            add(Kind::KeyDown, cursor).key = key;
            add(Kind::KeyUp, cursor + 1).key = key;
            frames(2);
        } else if (cmd == "text") {
            expect(1, 1);
            if (!t[1].quoted) lp.Fail("text must be quoted: text \"...\"");
            add(Kind::Text, cursor).text = t[1].text;
            frames(1);
        } else if (cmd == "screenshot") {
            expect(1, 1);
            std::string file = t[1].text;
            // With no separators and no leading dot, the name can't point into another directory.
            const bool plain = !file.empty() && file[0] != '.' &&
                               std::all_of(file.begin(), file.end(), [](unsigned char ch) {
                                   // The lambda takes unsigned char because isalnum is undefined
                                   // for negative values, which a plain char may hold for
                                   // non-ASCII bytes.
                                   return std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.';
                               });
            if (!plain)
                lp.Fail("a screenshot name is a plain file name (letters, digits, - _ .), got '" +
                        Shown(file) + "'");
            // The size test comes first so that size - 4 can't wrap around. "menu" becomes
            // "menu.png", and "menu.png" stays as it is.
            if (file.size() < 4 || file.substr(file.size() - 4) != ".png") file += ".png";
            add(Kind::Screenshot, cursor).text = file;
            // Later commands go to the next frame, so the picture shows what came before.
            frames(1);
        } else if (cmd == "print") {
            expect(1, 1);
            // The path isn't checked here, as nodes are looked up only when the print runs.
            add(Kind::Print, cursor).text = t[1].text;
            frames(1);
        } else if (cmd == "quit") {
            expect(0, 0);
            add(Kind::Quit, cursor);
            quit = true;
        }
    }
    if (!down.empty()) {
        // A finger left down would hold the UI in a pressed state forever.
        const ScriptAction* last = nullptr;
        // Reports the lowest-numbered finger still held. Its last Down is the one to blame,
        // because any earlier one was matched by an up.
        for (const ScriptAction& a : out)
            if (a.kind == Kind::Down && a.finger == down.begin()->first) last = &a;
        throw ScriptError(name + ":" + std::to_string(last ? last->line : lineNo) + ": finger " +
                          std::to_string(down.begin()->first) + " goes down and never up");
    }
    // Prepare stops at the first action of a later frame, so it depends on ascending order. The
    // sort must be stable, or a down and a move in the same frame could swap.
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) {
        return a.frame < b.frame;
    });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // A directory opens as a stream and reads as nothing: it would run as an empty script.
    std::error_code ec;
    // With an error code a failed query returns false instead of throwing, and a missing file is
    // then reported by the open check below.
    if (std::filesystem::is_directory(file, ec))
        throw ScriptError(file.string() + ": cannot read the script: it is a directory");
    // Binary mode leaves line endings untouched; Split treats '\r' as a space, so CRLF scripts
    // parse the same.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot read the script");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ScriptError(file.string() + ": cannot read the script");
    return Parse(text.str(), file.string());
}

bool InputScript::HasQuit() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const ScriptAction& a) { return a.kind == Kind::Quit; });
}

Vector2 InputScript::ToScreen(Vector2 reference, int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Each axis scales on its own and y is flipped: on a 540 x 960 screen, (100, 200) becomes (50,
    // 860).
    return {reference.x / kReferenceWidth * w, h - reference.y / kReferenceHeight * h};
}

ScriptPlayer::ScriptPlayer(engine::Engine& engine, engine::InputSystem& input, InputScript script,
                           Screenshot screenshot, bool quitAtEnd)
    : engine_(engine),
      input_(input),
      script_(std::move(script)),
      screenshot_(std::move(screenshot)),
      quitAtEnd_(quitAtEnd) {}

ScriptPlayer::~ScriptPlayer() = default;

// Call it once: a second call would start a second chain of callbacks, and frames would be counted
// twice.
void ScriptPlayer::Start() {
    Prepare(1);
    std::weak_ptr<bool> alive = alive_;
    engine_.CallAtEndOfFrame([this, alive] {
        if (!alive.expired()) EndOfFrame();
    });
}

void ScriptPlayer::Prepare(long frame) {
    engine::InputInjector inject(&input_);
    const auto& actions = script_.Actions();
    // Read anew for each frame, so touches follow a change in window size.
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    for (; next_ < actions.size() && actions[next_].frame <= frame; ++next_) {
        const ScriptAction& a = actions[next_];
        const Vector2 p = InputScript::ToScreen(a.position, w, h);
        switch (a.kind) {
            case Kind::Down:
                inject.TouchDown(a.finger, p);
                break;
            case Kind::Move:
                inject.TouchMove(a.finger, p);
                break;
            case Kind::Up:
                inject.TouchUp(a.finger, p);
                break;
            case Kind::KeyDown:
                inject.KeyDown(a.key);
                break;
            case Kind::KeyUp:
                inject.KeyUp(a.key);
                break;
            case Kind::Text:
                inject.Text(a.text);
                break;
            case Kind::Screenshot:
            case Kind::Print:
            case Kind::Quit:
                // The pointer stays valid because script_ is not modified after construction;
                // EndOfFrame uses it and then clears the list.
                atEnd_.push_back(&a);
                break;
        }
    }
}

// What a player reads there: the first text shown in the node's subtree (for a localized line,
// the current language's), so a test can compare a screen with the saved data.
void ScriptPlayer::PrintText(const std::string& path) {
    // A missing, hidden or textless node prints a line of its own and is not an error, so the
    // script plays on.
    engine::Node* node = engine_.GetScene().Find(path);
    if (!node) {
        std::printf("print: %s: no such node\n", path.c_str());
    } else if (!node->ActiveInHierarchy()) {
        std::printf("print: %s: not shown\n", path.c_str());
    } else {
        const engine::Text* shown = nullptr;
        for (const engine::Text* t : node->GetComponentsInChildren<engine::Text>(false))
            if (t->GetNode()->ActiveInHierarchy()) {
                shown = t;
                break;
            }
        if (shown)
            std::printf("print: %s = %s\n", path.c_str(), shown->GetText().c_str());
        else
            std::printf("print: %s: no text\n", path.c_str());
    }
    // Makes each line appear at once even when stdout is piped and fully buffered.
    std::fflush(stdout);
}

void ScriptPlayer::EndOfFrame() {
    ++frame_;
    for (const ScriptAction* a : atEnd_) {
        if (a->kind == Kind::Screenshot) {
            shots_.push_back(screenshot_(a->text));
        } else if (a->kind == Kind::Print) {
            PrintText(a->text);
        } else {
            engine_.Quit();
        }
    }
    atEnd_.clear();
    // Also true when something other than the script asked to quit. Returning without scheduling
    // again ends the chain of callbacks.
    if (engine_.QuitRequested()) return;
    // Finished needs atEnd_ empty, so this test must come after the clear. Without quitAtEnd_ the
    // engine runs on and the player does nothing more.
    if (Finished()) {
        if (quitAtEnd_) engine_.Quit();
        return;
    }
    // frame_ has just been counted up, so after frame 1 this queues the input of frame 2 before
    // that frame runs.
    Prepare(frame_ + 1);
    // Waiting frames with nothing queued still need frames to run, so stay scheduled.
    std::weak_ptr<bool> alive = alive_;
    engine_.CallAtEndOfFrame([this, alive] {
        if (!alive.expired()) EndOfFrame();
    });
}

}  // namespace quorrel
