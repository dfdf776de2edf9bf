// The main of every test binary linked with the engine: components are registered before any test, and
// the process gets XDG directories of its own.

#include <gmock/gmock.h>

#include "engine/register_components.h"
#include "tests/support/private_profile.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const engine::testing::PrivateProfile profile;
    engine::RegisterComponents();
    return RUN_ALL_TESTS();
}
