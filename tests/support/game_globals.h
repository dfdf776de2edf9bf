#pragma once
// The process-wide state a run of the game's scene starts from, for tests and benchmarks that
// build the game more than once in one process: clocks, scheduler, tweens and ads reset, a
// 540 × 960 portrait screen, the source tree's assets and the given data folder.

#include <filesystem>
#include <string>

#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "rx/main_thread_scheduler.h"
#include "tween/library.h"

namespace engine::testing {

inline void ResetGameGlobals(const std::filesystem::path& dataDirectory) {
    engine::Time::ResetForTests();
    rx::MainThreadScheduler::Instance().Reset();
    tween::Reset();
    engine::ads::AdsSdk::ResetForTests();
    engine::Screen::SetSize(540, 960);
    engine::Application::SetAssetDirectory(std::string(QUORREL_SOURCE_DIR) + "/assets");
    engine::Application::SetDataDirectory(dataDirectory);
}

}  // namespace engine::testing
