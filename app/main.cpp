// Quorrel: the game's executable. See README.md for the flags.

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/register_components.h"

// Registers the components, parses the flags and hands over to RunGame, whose result becomes the
// exit code. Rejected options are reported on stderr with code 2, an exception escaping RunGame
// with 1, and help returns 0 without starting the game.
int main(int argc, char** argv) {
    quorrel::RegisterComponents();
    quorrel::Options options;
    try {
        options = quorrel::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "quorrel: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << quorrel::Usage();
        return 0;
    }
    try {
        return quorrel::RunGame(options);
    } catch (const std::exception& e) {
        std::cerr << "quorrel: " << e.what() << "\n";
        return 1;
    }
}
