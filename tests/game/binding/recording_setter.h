#pragma once
// A setter that writes down every call it receives, for tests of the code that drives setters.

#include <string>
#include <vector>

#include "game/binding/setter_base.h"

namespace game_test {

struct SetCall {
    int index = 0;
    int option = 0;
    bool immediate = false;
    bool operator==(const SetCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SetCall& c) {
    return out << "{" << c.index << ", " << c.option << (c.immediate ? ", immediate}" : "}");
}

class RecordingSetter : public game::SetterBase {
    ENGINE_COMPONENT(RecordingSetter)

  public:
    std::vector<SetCall> calls;
    // Shared across setters when set: "<tag>:<index>" in call order.
    std::vector<std::string>* order = nullptr;
    std::string tag;

    // The calls since the last Take.
    std::vector<SetCall> Take() {
        std::vector<SetCall> out;
        out.swap(calls);
        return out;
    }

  protected:
    void Set_(int index, int option, bool immediate) override {
        calls.push_back({index, option, immediate});
        if (order) order->push_back(tag + ":" + std::to_string(index));
    }
};

using Calls = std::vector<SetCall>;

}  // namespace game_test
