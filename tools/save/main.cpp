// quorrel-save: inspect and repair the game's save data without the game.
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/save/save_tool.h"

namespace {

// The option and command forms here are repeated in the calls of expect in Run, so a change to a
// command's arguments has to be made in both places.
const char* kHelp = R"(usage: quorrel-save <command> [arguments] [options]

Inspects and repairs Quorrel's save data. Nothing is changed unless a command writes
(only "set" does). Paths are used as given.

Commands:
  list <preferences-file> [--key NAME]...
      Lists the entries of a preference store file: the stored key (encrypted entries
      are stored under the MD5 digest of their key, 32 hexadecimal digits), the stored
      type (int, float or text), the plain key when it is known (the game's own keys and
      those given with --key) and a summary of the content.

  get <preferences-file> <key> <type> [--plain]
      Prints one entry, given its plain key and type. Encrypted unless --plain.

  set <preferences-file> <key> <type> <value> [--plain]
      Writes one entry, given its plain key and type. The file is replaced atomically
      and the previous file is kept next to it as <file>.bak-<UTC yyyyMMddHHmmss>.
      A file that cannot be read is never overwritten. A missing file is created, a
      missing directory is not.

  ranking <data-directory> <stage-name>
      Dumps the local ranking of a stage in file order (best first): the score, its
      time text, the other values and the UTC time stamp of each record. The file is
      named by the digest of "<stage-name>.rnk"; the stage name itself never becomes
      part of a path. Damaged lines are reported and give exit status 1.

  verify <data-directory> [--key NAME]... [--stage NAME]... [--names FILE]
      Checks a whole data directory: that the preference file parses, that every
      encrypted entry and file is well-formed cipher text, and that those whose plain
      name is known (the game's own keys, --key, --stage, or one name a line in FILE,
      tried as both a key and a stage) decrypt and parse. Encrypted data can only be
      decrypted with its plain name; the rest is reported as UNVERIFIED.

Types: int, float, bool, long, double, date-time, text, bytes.
Values: numbers in C notation; bool as true/false/1/0; date-time as a UTC time
2024-05-06T07:08:09[.fffffff][Z] or a tick count (100 ns since 0001-01-01); bytes in
hexadecimal (0100ff). Encrypted entries never hold an empty text or empty bytes.

Exit status: 0 on success, 1 on a failure or damaged data, 2 on a usage error.
)";

// Returns the status as well as printing the message, so a caller can leave with a single return
// statement. It points to --help instead of printing the long text, which keeps the error itself
// in view.
int UsageError(const std::string& message) {
    std::cerr << "quorrel-save: error: " << message << "\nTry 'quorrel-save --help'.\n";
    return save_tool::Usage;
}

}  // namespace

namespace {

// Reads the whole command line before it picks a command, so options may stand before, between or
// after the plain arguments. The options are gathered for all commands alike; one that the chosen
// command does not use is accepted and has no effect.
int Run(int argc, char** argv) {
    std::vector<std::string> positional;
    save_tool::Names names;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i onto the option's value so that the loop passes over it. It returns false,
        // leaving out untouched, when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return save_tool::Ok;
        } else if (arg == "--plain") {
            plain = true;
        } else if (arg == "--key" || arg == "--stage" || arg == "--names") {
            std::string v;
            if (!value(v)) return UsageError(arg + " needs a value");
            if (arg == "--key") names.keys.push_back(v);
            if (arg == "--stage") names.stages.push_back(v);
            if (arg == "--names") {
                // The file is read while the arguments are parsed, so an unreadable one is a usage
                // error even if the command would not need the names.
                std::ifstream in(v);
                if (!in) return UsageError("cannot read the names file " + v);
                for (std::string line; std::getline(in, line);) {
                    // getline removes only the line feed. A carriage return left by a file with
                    // CRLF line ends would become part of the name and give a different digest, so
                    // the name would match nothing.
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    if (line.empty()) continue;
                    // A line does not say what it names, so it is tried as both. A name that fits
                    // nothing among the keys costs only an unused lookup entry.
                    names.keys.push_back(line);
                    names.stages.push_back(line);
                }
            }
        } else if (arg == "--") {
            // Everything after a bare "--" is taken as it is, so a value that itself begins with
            // two dashes can be given. The inner loop runs i to the end, which also ends the outer
            // one.
            for (++i; i < argc; ++i) positional.emplace_back(argv[i]);
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            // Only two leading dashes make an option, so "set FILE KEY int -5" needs no "--"
            // before the number.
            return UsageError("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) return UsageError("no command given");
    const std::string command = positional[0];
    // The command itself is not counted, so positional[1] is its first argument and
    // positional[args] its last.
    const std::size_t args = positional.size() - 1;
    // Checks the exact number of arguments and prints the command's form if it differs. The
    // positional[...] accesses below rely on this check having passed.
    auto expect = [&](std::size_t n, const char* form) {
        if (args == n) return true;
        // The returned status is dropped here because the lambda answers with a bool; the caller
        // returns Usage itself.
        UsageError(std::string("usage: quorrel-save ") + form);
        return false;
    };
    auto& out = std::cout;
    auto& err = std::cerr;
    if (command == "list") {
        if (!expect(1, "list <preferences-file> [--key NAME]...")) return save_tool::Usage;
        return save_tool::List(positional[1], names, out, err);
    }
    if (command == "get") {
        if (!expect(3, "get <preferences-file> <key> <type> [--plain]")) return save_tool::Usage;
        return save_tool::Get(positional[1], positional[2], positional[3], plain, out, err);
    }
    if (command == "set") {
        if (!expect(4, "set <preferences-file> <key> <type> <value> [--plain]"))
            return save_tool::Usage;
        return save_tool::Set(positional[1], positional[2], positional[3], positional[4], plain,
                              out, err);
    }
    if (command == "ranking") {
        if (!expect(2, "ranking <data-directory> <stage-name>")) return save_tool::Usage;
        return save_tool::Ranking(positional[1], positional[2], out, err);
    }
    if (command == "verify") {
        if (!expect(1, "verify <data-directory> [--key NAME]... [--stage NAME]... [--names FILE]"))
            return save_tool::Usage;
        return save_tool::Verify(positional[1], names, out, err);
    }
    return UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever the file system throws (a name too long, a vanished directory) is a clear error
    // with status 1, never an abort.
    try {
        // The streams and stores that the commands open are locals, so they are cleaned up while
        // an exception unwinds to the handlers below.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quorrel-save: error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "quorrel-save: error: unexpected failure\n";
    }
    // Reached only after one of the handlers; the normal path returns the command's own status
    // from inside the try block.
    return save_tool::Failure;
}
