// The main of every test binary linked with the engine: components are registered before any test.

#include <gmock/gmock.h>

#include "engine/register_components.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    engine::RegisterComponents();
    return RUN_ALL_TESTS();
}
