#pragma once
// A fresh stand-in ad network for a test: loads answer after `latency` seconds, no jitter.
// Reset again when the test ends, so no unit outlives it in the network's state.

#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_unit_base.h"
#include "rx/main_thread_scheduler.h"

namespace engine::testing {

struct FreshAdNetwork {
    explicit FreshAdNetwork(double latency = 0.1) {
        engine::Time::ResetForTests();
        rx::MainThreadScheduler::Instance().Reset();
        engine::ads::AdsSdk::ResetForTests();
        game::AdUnitBase::ResetForTests();
        engine::ads::AdsSdk::Settings().latencySeconds = latency;
        engine::ads::AdsSdk::Settings().latencyJitterSeconds = 0;
    }
    ~FreshAdNetwork() { engine::ads::AdsSdk::ResetForTests(); }
    FreshAdNetwork(const FreshAdNetwork&) = delete;
    FreshAdNetwork& operator=(const FreshAdNetwork&) = delete;
};

}  // namespace engine::testing
