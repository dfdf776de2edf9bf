// Every component class of the engine and the game is known to scene files once the game's
// registration has run, whatever the order the libraries were loaded or linked in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "game/register_components.h"

namespace {

namespace fs = std::filesystem;

// The scene-file names that component classes in `layer`'s headers give themselves.
std::vector<std::string> DeclaredComponents(const std::string& layer) {
    static const std::regex declared(
        R"(ENGINE_COMPONENT\(\s*(\w+)\s*\)|ENGINE_COMPONENT_NAMED\(\s*\w+\s*,\s*"([^"]+)\"\s*\))");
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUORREL_SOURCE_DIR) / layer)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), declared), end; it != end; ++it) {
            // The macro's own definition names its parameter.
            if ((*it)[1] == "Type") continue;
            names.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        }
    }
    return names;
}

TEST(RegisterComponentsTest, EveryDeclaredComponentIsRegistered) {
    game::RegisterComponents();
    const auto& registry = engine::ComponentRegistry::Instance();
    for (const char* layer : {"engine", "game"}) {
        const std::vector<std::string> names = DeclaredComponents(layer);
        EXPECT_GT(names.size(), 10u) << layer;
        for (const std::string& name : names)
            EXPECT_TRUE(registry.Contains(name)) << name << " (" << layer << ") is not registered";
    }
}

}  // namespace
