// The main of every test binary linked with the game: components are registered before any test.

#include <gmock/gmock.h>

#include "game/register_components.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    game::RegisterComponents();
    return RUN_ALL_TESTS();
}
