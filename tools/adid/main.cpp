// quorrel-adid scramble ID...    plain unit ids -> the scrambled form kept in the scene
// quorrel-adid unscramble TEXT... scrambled forms -> the plain unit ids
// Exit status 2 on usage errors, 1 when an argument does not have the expected shape.

#include <iostream>
#include <string>
#include <string_view>

#include "game/ads/ad_id.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if ((mode != "scramble" && mode != "unscramble") || argc < 3) {
        std::cerr << "usage: quorrel-adid scramble|unscramble ID...\n"
                  << "  plain ids begin with \"" << game::AdId::IDHead() << "\"\n";
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto out = mode == "scramble" ? game::AdId::EncryptID(arg) : game::AdId::DecryptID(arg);
        if (!out) {
            std::cerr << "not a " << (mode == "scramble" ? "plain" : "scrambled") << " unit id: " << arg << "\n";
            status = 1;
            continue;
        }
        std::cout << *out << "\n";
    }
    return status;
}
