#pragma once
// Internal: the components of one scene that run one per-frame hook (Update or LateUpdate), in
// execution order, then scene order. A frame costs what its members cost, not what the scene
// holds:
//   - a component joins when it runs and has started (and its class has the hook); it waits in a
//     queue until the next Run, so one enabled or started during a phase runs from the next one;
//   - one that stops running keeps its place until the end of the next Run and is skipped, so
//     disabling and enabling it again within a frame changes nothing;
//   - one whose memory is about to go (destroyed, or moved to another scene) leaves at once.
// Sorting happens only when members join or the hierarchy was rearranged.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class HookList {
  public:
    // `index` picks the component's place slot; `bit` the hook it must have.
    HookList(int index, std::uint8_t bit) : index_(index), bit_(bit) {}

    void Join(Component* c);
    void Leave(Component* c);
    void NoteStopped(Component* c);
    // The scene order of the members may have changed.
    void MarkUnsorted() { unsorted_ = true; }

    // Whether the next Run must merge or sort, and whether that needs fresh scene numbers
    // (given whether the scene's numbers are still in order).
    bool NeedsMerge() const { return unsorted_ || !joining_.empty(); }
    bool NeedsNumbers(bool numbersInOrder) const;
    // Takes in the queue and sorts; call with valid scene numbers.
    void Merge();

    // Calls `hook` on every member that still runs, then drops those that stopped. Members
    // joining meanwhile wait; a nested Run (a hook stepping the engine) only iterates.
    void Run(void (Component::*hook)());

    bool Running() const { return running_ > 0; }
    std::size_t Size() const { return items_.size(); }
    std::size_t Waiting() const { return joining_.size(); }

  private:
    // The loop reads only this array until it calls a member: whether a member still runs is
    // kept here rather than read from the component, whose memory is cold for idle frames.
    struct Entry {
        Component* component;  // null where a member left during a Run
        bool runs;
    };
    static bool Runs(const Component* c);
    // Execution order, then scene order.
    static bool Before(const Entry& a, const Entry& b);
    void Compact();
    void Reindex();

    std::vector<Entry> items_;
    std::vector<Component*> joining_;
    int index_;
    std::uint8_t bit_;
    int running_ = 0;
    bool unsorted_ = false;
    bool stale_ = false;  // members left or stopped: compact after the Run
};

}  // namespace engine
