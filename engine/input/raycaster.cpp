/*
 * Keeps one process-wide list of raycasters in the order they were added, storing bare pointers
 * without owning them and skipping null and duplicates.
 */
#include "engine/input/raycaster.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Raycaster*>& Registry() {
    static std::vector<Raycaster*> all;
    return all;
}
}  // namespace

void Raycasters::Add(Raycaster* raycaster) {
    auto& all = Registry();
    if (raycaster && std::find(all.begin(), all.end(), raycaster) == all.end())
        all.push_back(raycaster);
}

// Removing a raycaster that is not listed changes nothing.
void Raycasters::Remove(Raycaster* raycaster) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), raycaster), all.end());
}

const std::vector<Raycaster*>& Raycasters::All() {
    return Registry();
}

}  // namespace engine
