/*
 * Turns the argument list into an Options value in one pass from left to right, where a flag that
 * takes a value consumes the argument after it. Numbers go through one strict parser that the size
 * and inset helpers build on. Input that fails a check raises std::invalid_argument with a message
 * that names the flag, so a caller gets a full Options or none. A flag given twice keeps its last
 * value.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/platform/application.h"

namespace quorrel {

namespace {

// from_chars skips no white space and takes no plus sign, and the end check demands that the whole
// text was used: "12" gives 12, while "12px" stops at the p and is refused.
long ParseCount(const std::string& flag, const std::string& text, long min) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty or non-numeric text and a number too big for long show up in ec. The value alone can't
    // tell: it is still 0 then, which would pass when min is 0.
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw std::invalid_argument(flag + " expects a whole number of at least " +
                                    std::to_string(min) + ", got '" + text + "'");
    return value;
}

// Splits at the first x of either case, so "540x960" gives 540 and 960. A second x stays in the
// height's part, as "30x40" does in "20x30x40", and ParseCount refuses it.
void ParseSize(const std::string& text, Options& o) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        throw std::invalid_argument("--size expects WIDTHxHEIGHT, got '" + text + "'");
    o.width = static_cast<int>(ParseCount("--size", text.substr(0, x), 16));
    o.height = static_cast<int>(ParseCount("--size", text.substr(x + 1), 16));
    if (o.width > 16384 || o.height > 16384)
        throw std::invalid_argument("--size is larger than 16384 pixels: '" + text + "'");
}

// TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT, in pixels.
Options::Insets ParseInsets(const std::string& text) {
    std::vector<int> values;
    std::size_t start = 0;
    // The <= lets the loop run once more when start equals the size, so the empty piece after a
    // final comma, or an empty text, reaches ParseCount and is refused.
    while (start <= text.size()) {
        // Without another comma, find returns npos and min turns that into the text's size, which
        // ends the loop after this piece. "44,34" is cut at 0 to 2 and 3 to 5, and start finishes
        // at 6.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        values.push_back(static_cast<int>(ParseCount("--safe-area", text.substr(start, comma - start), 0)));
        start = comma + 1;
    }
    if (values.size() != 2 && values.size() != 4)
        throw std::invalid_argument("--safe-area expects TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT in pixels, got '" +
                                    text + "'");
    // Two values leave left and right at 0, so "44,34" becomes 44, 34, 0, 0. The return below
    // fills Insets by position, so its member order matters here.
    values.resize(4, 0);
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace

std::string Usage() {
    // This text is not derived from the parser: a new flag needs both an entry here and a branch
    // in ParseOptions.
    return R"(Usage: quorrel [options]

Runs the game from assets/scene/main.json, in a window where a display is available.

  --headless            draw offscreen, play no sound, open no window (chosen by itself,
                        with a message, when no display can be opened)
  --size WxH            window or offscreen size in pixels (default 540x960)
  --script FILE         play an input script (see docs/input-scripts.md)
  --frames N            quit after N frames
  --fixed-dt            step time by 1/60 s per frame (implied by --script when headless)
  --data-dir DIR        persistent data (also the cache, in DIR/cache, unless --cache-dir)
  --cache-dir DIR       temporary cache
  --asset-dir DIR       read-only assets (default: the source tree's, then next to the program)
  --lang CODE           device language, e.g. en, ja
  --scene FILE          run this scene file of the asset directory instead of scene/main.json
  --ranking-url URL     base address of the online ranking service
                        (default: the scene's, a local server at http://127.0.0.1:8765/)
  --screenshot-dir DIR  where script screenshots go (default: the working directory)
  --safe-area T,B[,L,R] leave these many pixels at the top, bottom, left and right out of the
                        safe area, as a phone's notch and gesture bar do
  --print-startup       print the time from start-up to the first presented frame
  --autoplay STAGE      play STAGE from the title to the result with made-up touches (one
                        wrong drop included), then quit; screenshots go to --screenshot-dir.
                        With --script, the script plays from the result screen on instead
                        of quitting (its frame 1 is the first frame after the result)
  --autoplay-mouse      the same with the left mouse button instead of a finger
  --list-stages         print the stage names that --autoplay accepts, then quit
  --help                this text
)";
}

// The list must come without the program's name, since index 0 is already read as an option.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The reference a stays
        // on the flag, which keeps the error message right. The next argument is taken as it is,
        // even if it begins with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--size") {
            ParseSize(value(), o);
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--frames") {
            o.frames = ParseCount(a, value(), 1);
        } else if (a == "--fixed-dt") {
            o.fixedDt = true;
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--cache-dir") {
            o.cacheDir = value();
        } else if (a == "--asset-dir") {
            o.assetDir = value();
        } else if (a == "--lang") {
            o.lang = value();
            // Checked while parsing, so a mistyped code stops with a message instead of reaching
            // the game as an unknown language.
            if (engine::Application::LanguageOfLocale(*o.lang) == engine::DeviceLanguage::Unknown)
                throw std::invalid_argument("--lang: unknown language code '" + *o.lang +
                                            "' (for example en, ja, zh_TW)");
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--ranking-url") {
            o.rankingUrl = value();
            if (!o.rankingUrl->starts_with("http://") && !o.rankingUrl->starts_with("https://"))
                throw std::invalid_argument("--ranking-url expects an http:// or https:// address, got '" +
                                            *o.rankingUrl + "'");
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = value();
            // The directory has a default, so its value can't show whether the user chose it; this
            // also tells an explicit "." from none.
            o.screenshotDirGiven = true;
        } else if (a == "--autoplay") {
            o.autoplay = value();
        } else if (a == "--autoplay-mouse") {
            o.autoplayMouse = true;
        } else if (a == "--list-stages") {
            o.listStages = true;
            // Listing needs no window, so it switches to headless as well.
            o.headless = true;
        } else if (a == "--safe-area") {
            o.safeArea = ParseInsets(value());
        } else if (a == "--print-startup") {
            o.printStartup = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still throws.
            o.help = true;
        } else {
            // Bare words end up here too, as there are no positional arguments.
            throw std::invalid_argument("unknown option '" + a + "' (see --help)");
        }
    }
    return o;
}

}  // namespace quorrel
