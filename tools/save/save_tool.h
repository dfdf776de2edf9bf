#pragma once
// The commands of quorrel-save, the save-data inspector. Each command prints its result to
// `out`, its problems to `err`, and returns the process exit code (0 fine, 1 a failure or
// damaged data, 2 a usage error).

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace save_tool {

enum Exit { Ok = 0, Failure = 1, Usage = 2 };

struct Names {
    std::vector<std::string> keys;    // plain preference keys (and encrypted-file names)
    std::vector<std::string> stages;  // stage names of ranking files
};

// The preference keys the game itself stores encrypted.
const std::vector<std::string>& KnownKeys();

int List(const std::filesystem::path& file, const Names& names, std::ostream& out,
         std::ostream& err);
int Get(const std::filesystem::path& file, const std::string& key, const std::string& type,
        bool plain, std::ostream& out, std::ostream& err);
int Set(const std::filesystem::path& file, const std::string& key, const std::string& type,
        const std::string& value, bool plain, std::ostream& out, std::ostream& err);
int Ranking(const std::filesystem::path& dataDir, const std::string& stage, std::ostream& out,
            std::ostream& err);
int Verify(const std::filesystem::path& dataDir, const Names& names, std::ostream& out,
           std::ostream& err);

}  // namespace save_tool
