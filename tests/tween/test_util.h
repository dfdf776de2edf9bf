#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween/library.h"
#include "tween/sequence.h"
#include "tween/tweener.h"

namespace tween_test {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override { tween::Reset(); }
    void TearDown() override {
        tween::Reset();
        tween::SetTargetAliveCheck(nullptr);  // tests' checks capture their locals
    }
};

// A linear float tween of `v`, reading its start from `v` unless From is used.
inline tween::Tweener<float> Float(float& v, float end, float duration) {
    return tween::To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, duration)
        .SetEase(tween::Ease::Linear);
}

// Records callback names in the order they run.
struct Log {
    std::vector<std::string> events;
    template <class H>
    void Attach(H&& h, const std::string& prefix = "") {
        h.OnStart([this, prefix] { events.push_back(prefix + "start"); })
            .OnUpdate([this, prefix] { events.push_back(prefix + "update"); })
            .OnStepComplete([this, prefix] { events.push_back(prefix + "step"); })
            .OnComplete([this, prefix] { events.push_back(prefix + "complete"); })
            .OnKill([this, prefix] { events.push_back(prefix + "kill"); });
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name;
        return n;
    }
};

}  // namespace tween_test
