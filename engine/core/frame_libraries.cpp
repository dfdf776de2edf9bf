#include "engine/core/frame_libraries.h"

namespace engine {

void FrameLibraries::Install() {}
void FrameLibraries::BeginFrame() {}
void FrameLibraries::RunScheduler() {}
void FrameLibraries::RunTweens() {}
void FrameLibraries::RunLateScheduler() {}
bool FrameLibraries::WantsFrame() { return false; }
std::optional<double> FrameLibraries::SecondsUntilNextDue() { return std::nullopt; }
void FrameLibraries::NotifyPaused(bool) {}

}  // namespace engine
