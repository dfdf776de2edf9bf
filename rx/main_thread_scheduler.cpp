/*
 * Keeps pending callbacks as nodes in three min-heaps (scaled seconds, real seconds, frame
 * numbers) and fires the due ones from RunUpdate, together with posted work and the per-frame
 * streams. Due times are compared with the times stored by BeginFrame, so that call has to come
 * first in a frame. A pass number on the nodes holds back those scheduled by a running callback,
 * and a generation number tells a running pass that a callback called Reset. The mutex covers the
 * posted work and the wake-up callback; the rest is unlocked main-thread state.
 */
#include "rx/main_thread_scheduler.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "rx/observer_list.h"

namespace rx {

namespace {

// Missed periods a periodic timer still delivers after a long frame.
constexpr double kMaxCatchUpTicks = 8;

enum class Queue { Scaled, Unscaled, Frames };

// Shared by its queue and the caller's handle. Cancelling just marks the node; the heap discards
// it once it reaches the front.
struct TimerNode final : IDisposable {
    std::function<void()> tick;
    double due = 0;  // seconds on its clock, or a frame number
    double period = 0;
    std::uint64_t seq = 0;   // scheduling order, for ties
    std::uint64_t pass = 0;  // the RunUpdate pass it was scheduled in
    Queue queue = Queue::Scaled;
    bool periodic = false;
    bool running = false;
    bool finished = false;  // a one-shot that has fired
    bool cancelled = false;
    std::int64_t* liveFrames = nullptr;  // the scheduler's count, while pending there

    void Dispose() override {
        if (cancelled) return;
        cancelled = true;
        // A fired one-shot has already been subtracted by RunUpdate, so it must not be counted
        // down again here.
        if (liveFrames != nullptr && !finished) --*liveFrames;
        liveFrames = nullptr;
        // A tick that cancels its own timer keeps its closure until it returns.
        if (!running) tick = nullptr;
    }
};

using NodePtr = std::shared_ptr<TimerNode>;

// Min-heap order: earliest due first, then scheduling order.
bool Later(const NodePtr& a, const NodePtr& b) {
    // The standard heap functions keep the largest element in front, so the comparison is
    // reversed: of due times 2.0 and 3.0, 3.0 is "later" and 2.0 comes out first.
    if (a->due != b->due) return a->due > b->due;
    return a->seq > b->seq;
}

class TimerHeap {
  public:
    void Push(NodePtr node) {
        nodes_.push_back(std::move(node));
        std::push_heap(nodes_.begin(), nodes_.end(), Later);
    }
    // The earliest live node, dropping cancelled ones on the way.
    TimerNode* Top() {
        while (!nodes_.empty() && nodes_.front()->cancelled) Pop();
        return nodes_.empty() ? nullptr : nodes_.front().get();
    }
    // The heap must not be empty. pop_heap moves the front node to the back of the vector, from
    // where it can be taken out.
    NodePtr Pop() {
        std::pop_heap(nodes_.begin(), nodes_.end(), Later);
        NodePtr node = std::move(nodes_.back());
        nodes_.pop_back();
        return node;
    }
    // Swapped out first, so a closure destructor that schedules again does not change the list
    // being walked. The counter pointer is cleared because Reset zeroes the count itself.
    void DetachAll() {
        std::vector<NodePtr> nodes;
        nodes.swap(nodes_);
        for (auto& node : nodes) {
            node->liveFrames = nullptr;
            node->Dispose();
        }
    }

  private:
    std::vector<NodePtr> nodes_;
};

}  // namespace

struct MainThreadScheduler::Impl {
    TimerHeap scaled;
    TimerHeap unscaled;
    TimerHeap frames;
    std::int64_t liveFrames = 0;
    std::uint64_t seq = 0;
    std::uint64_t pass = 0;
    std::uint64_t generation = 0;  // bumped by Reset
    // Held by shared_ptr so that a running notification can keep its list alive while Reset
    // installs a new one.
    std::shared_ptr<detail::ObserverList<std::int64_t>> update =
        std::make_shared<detail::ObserverList<std::int64_t>>();
    std::shared_ptr<detail::ObserverList<std::int64_t>> lateUpdate =
        std::make_shared<detail::ObserverList<std::int64_t>>();

    mutable std::mutex mutex;  // guards posted and wake
    std::vector<std::function<void()>> posted;
    std::function<void()> wake;

    TimerHeap& HeapOf(Queue q) {
        switch (q) {
            case Queue::Scaled:
                return scaled;
            case Queue::Unscaled:
                return unscaled;
            case Queue::Frames:
                break;
        }
        return frames;
    }

    Disposable Add(Queue q, double due, bool periodic, double period, std::function<void()> tick) {
        auto node = std::make_shared<TimerNode>();
        node->tick = std::move(tick);
        node->due = due;
        node->period = period;
        node->periodic = periodic;
        node->queue = q;
        node->seq = ++seq;
        // RunUpdate raises the number on entry. A node added during pass 7 carries 7 and is held
        // back in it; one added after that pass also carries 7 and may run in pass 8.
        node->pass = pass;
        if (q == Queue::Frames) {
            ++liveFrames;
            node->liveFrames = &liveFrames;
        }
        HeapOf(q).Push(node);
        return Disposable(std::move(node));
    }

    // Puts back, at the end of a pass, the due nodes that were scheduled during it.
    class DeferredNodes {
      public:
        explicit DeferredNodes(Impl& impl) : impl_(impl), generation_(impl.generation) {}
        // Runs on exceptions too, so held nodes are not lost. If Reset ran meanwhile, it could not
        // find these nodes in the heaps, so they are cancelled here, without touching the count it
        // has already zeroed.
        ~DeferredNodes() {
            const bool reset = impl_.generation != generation_;
            for (auto& node : nodes_) {
                if (reset) {
                    node->liveFrames = nullptr;
                    node->Dispose();
                } else {
                    impl_.HeapOf(node->queue).Push(std::move(node));
                }
            }
        }
        DeferredNodes(const DeferredNodes&) = delete;
        DeferredNodes& operator=(const DeferredNodes&) = delete;
        void Add(NodePtr node) { nodes_.push_back(std::move(node)); }

      private:
        Impl& impl_;
        std::uint64_t generation_;
        std::vector<NodePtr> nodes_;
    };
};

namespace {

// Releases a fired node's closure once it may no longer run.
class RunningNode {
  public:
    explicit RunningNode(NodePtr node) : node_(std::move(node)) { node_->running = true; }
    // Also runs when the tick throws. A periodic node that is still active keeps its closure for
    // the next tick.
    ~RunningNode() {
        node_->running = false;
        if (node_->cancelled || node_->finished) node_->tick = nullptr;
    }
    void Run() { node_->tick(); }

  private:
    NodePtr node_;
};

}  // namespace

MainThreadScheduler& MainThreadScheduler::Instance() {
    // Never destroyed: subscriptions held by other static objects may be disposed at exit.
    static MainThreadScheduler* instance = new MainThreadScheduler();
    return *instance;
}

MainThreadScheduler::MainThreadScheduler() : impl_(std::make_unique<Impl>()) {}
MainThreadScheduler::~MainThreadScheduler() = default;

void MainThreadScheduler::RunUpdate() {
    Impl& m = *impl_;
    const std::uint64_t pass = ++m.pass;
    const std::uint64_t generation = m.generation;

    // Work posted from now on waits for the next pass. Whatever of this batch has not run when
    // a handler throws (here or in a timer before it) goes back to the front of the queue.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m.mutex);
        // Taking the whole batch under the lock lets the handlers run without it, so they can call
        // Post themselves.
        posted.swap(m.posted);
    }
    std::size_t next = 0;
    struct Requeue {
        Impl& m;
        std::vector<std::function<void()>>& posted;
        std::size_t& next;
        std::uint64_t generation;
        ~Requeue() {
            // If item 2 of a batch of 5 throws, next is already 3, so items 3 and 4 are put back
            // and the failed one is not repeated. After a Reset the remainder is dropped instead.
            if (next >= posted.size() || m.generation != generation) return;
            std::lock_guard lock(m.mutex);
            m.posted.insert(m.posted.begin(), std::make_move_iterator(posted.begin() + next),
                            std::make_move_iterator(posted.end()));
        }
    } requeue{m, posted, next, generation};

    // 1. Timers, merging both clocks by the real time at which each became due.
    {
        Impl::DeferredNodes deferred(m);
        // Converts a scaled due time to real time using the current scale. With real time 100,
        // game time 40 and scale 0.5, a timer due at 39 became due at 100 - 1 / 0.5 = 98.
        const auto realDue = [this](const TimerNode& node) {
            if (node.queue == Queue::Unscaled) return node.due;
            if (now_.timeScale > 0)
                return now_.unscaledTime - (now_.time - node.due) / now_.timeScale;
            // At scale 0 there is nothing to divide by, so a due scaled timer counts as due right
            // now and sorts after real-time timers that are overdue.
            return now_.unscaledTime;
        };
        while (m.generation == generation) {
            TimerNode* s = m.scaled.Top();
            TimerNode* u = m.unscaled.Top();
            if (s != nullptr && s->due > now_.time) s = nullptr;
            if (u != nullptr && u->due > now_.unscaledTime) u = nullptr;
            if (s == nullptr && u == nullptr) break;
            bool takeScaled = u == nullptr;
            if (s != nullptr && u != nullptr) {
                const double ds = realDue(*s);
                const double du = realDue(*u);
                // Both heaps draw from one sequence counter, so the numbers are comparable across
                // clocks.
                takeScaled = ds < du || (ds == du && s->seq < u->seq);
            }
            TimerHeap& heap = takeScaled ? m.scaled : m.unscaled;
            NodePtr node = heap.Pop();
            // Set aside rather than pushed back: it is already due, so the heap would offer it
            // again and the loop would not end.
            if (node->pass == pass) {
                deferred.Add(std::move(node));
                continue;
            }
            if (node->periodic) {
                // Rearmed before its tick runs, so the tick can cancel the timer through its
                // handle. The fresh number places it behind nodes already waiting for the same
                // time.
                node->seq = ++m.seq;
                if (node->period > 0) {
                    node->due += node->period;
                    // After a stall (a suspended process) skip the backlog, keeping the phase:
                    // a few missed ticks are delivered, thousands are not.
                    const double now = takeScaled ? now_.time : now_.unscaledTime;
                    // With period 1, a tick due at 10 and now 30.5, the next due time is 11 and
                    // behind is 19.5. That exceeds 8 periods, so 19 are skipped and the timer is
                    // next due at 30. At now 15.5 behind is 4.5, and the ticks for 11 to 15 all
                    // follow.
                    const double behind = now - node->due;
                    if (behind > kMaxCatchUpTicks * node->period)
                        node->due += std::floor(behind / node->period) * node->period;
                    // The pass number is left alone, so a node that is still due is popped again
                    // in this loop and delivers its missed ticks.
                    heap.Push(node);
                } else {
                    // Without a positive period the due time cannot advance, so the pass number
                    // limits the timer to one tick per RunUpdate.
                    node->due = takeScaled ? now_.time : now_.unscaledTime;
                    node->pass = pass;
                    deferred.Add(node);
                }
            } else {
                node->finished = true;
            }
            RunningNode(std::move(node)).Run();
        }
    }
    if (m.generation != generation) return;

    // 2. Posted work.
    while (next < posted.size() && m.generation == generation) {
        // Advanced before the call, so an item that throws is not among those put back.
        auto work = std::move(posted[next++]);
        work();
    }
    if (m.generation != generation) return;

    // 3. Per-frame streams.
    {
        // The local copy keeps the list alive if an observer calls Reset.
        auto update = m.update;
        update->OnNext(now_.frameCount);
    }
    if (m.generation != generation) return;

    // 4. Frame-counted items, at most once per frame each.
    Impl::DeferredNodes deferred(m);
    // Frame numbers share the double field of the timers; whole numbers are exact there up to
    // 2^53.
    const double frame = static_cast<double>(now_.frameCount);
    while (m.generation == generation) {
        TimerNode* top = m.frames.Top();
        if (top == nullptr || top->due > frame) break;
        NodePtr node = m.frames.Pop();
        if (node->pass == pass) {
            deferred.Add(std::move(node));
            continue;
        }
        if (node->periodic) {
            // A late node catches up by one firing per pass: with period 3 and due 10, frame 20
            // fires it and moves it to 13, and frame 21 fires it again.
            node->due += node->period;
            node->seq = ++m.seq;
            node->pass = pass;
            deferred.Add(node);
        } else {
            node->finished = true;
            // Subtracted before the callback, so WantsFrame called from inside it no longer counts
            // this item.
            --m.liveFrames;
            node->liveFrames = nullptr;
        }
        RunningNode(std::move(node)).Run();
    }
}

void MainThreadScheduler::RunLateUpdate() {
    auto late = impl_->lateUpdate;
    late->OnNext(now_.frameCount);
}

void MainThreadScheduler::Post(std::function<void()> work) {
    // Calling an empty function in RunUpdate would throw, so it is not queued.
    if (!work) return;
    std::function<void()> wake;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->posted.push_back(std::move(work));
        wake = impl_->wake;
    }
    // Called after unlocking, so the callback may use Post or SetWakeup without deadlock, and the
    // work is already visible to the loop it wakes.
    if (wake) wake();
}

void MainThreadScheduler::SetWakeup(std::function<void()> wake) {
    std::lock_guard lock(impl_->mutex);
    impl_->wake = std::move(wake);
}

bool MainThreadScheduler::WantsFrame() const {
    // A periodic frame item stays counted until it is cancelled, and an item due many frames ahead
    // counts from the start.
    if (impl_->liveFrames > 0) return true;
    std::lock_guard lock(impl_->mutex);
    return !impl_->posted.empty();
}

std::optional<double> MainThreadScheduler::SecondsUntilNextDue() const {
    std::optional<double> best;
    if (const TimerNode* u = impl_->unscaled.Top())
        best = std::max(0.0, u->due - now_.unscaledTime);
    // A scaled timer 3 game seconds away at scale 0.5 is 6 real seconds away; a real-time timer
    // due in 4 would win.
    if (const TimerNode* s = impl_->scaled.Top(); s != nullptr && now_.timeScale > 0) {
        const double wait = std::max(0.0, (s->due - now_.time) / now_.timeScale);
        if (!best || wait < *best) best = wait;
    }
    return best;
}

void MainThreadScheduler::Reset() {
    Impl& m = *impl_;
    // Raised first, so a RunUpdate further up the call stack stops as soon as its callback
    // returns.
    ++m.generation;
    m.scaled.DetachAll();
    m.unscaled.DetachAll();
    m.frames.DetachAll();
    m.liveFrames = 0;
    m.seq = 0;
    m.pass = 0;
    auto update = std::exchange(m.update, std::make_shared<detail::ObserverList<std::int64_t>>());
    auto late = std::exchange(m.lateUpdate, std::make_shared<detail::ObserverList<std::int64_t>>());
    update->DetachAll();
    late->DetachAll();
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m.mutex);
        posted.swap(m.posted);
        // The wake-up callback is dropped as well, so a loop that relies on it has to set it
        // again.
        m.wake = nullptr;
    }
    posted.clear();  // outside the lock: closures may post from their destructors
    now_ = FrameTime{};
}

// A delay of 0 or less is already due and fires in the next pass, or in a later one when scheduled
// from inside RunUpdate.
Disposable MainThreadScheduler::ScheduleTimer(double dueSeconds, Clock clock,
                                              std::function<void()> tick) {
    const bool scaled = clock == Clock::Scaled;
    const double base = scaled ? now_.time : now_.unscaledTime;
    return impl_->Add(scaled ? Queue::Scaled : Queue::Unscaled, base + dueSeconds, false, 0,
                      std::move(tick));
}

// The first delay is separate from the period: at time 12, a delay of 0.5 and a period of 2 give
// ticks at 12.5, 14.5 and 16.5.
Disposable MainThreadScheduler::SchedulePeriodic(double dueSeconds, double periodSeconds,
                                                 Clock clock, std::function<void()> tick) {
    const bool scaled = clock == Clock::Scaled;
    const double base = scaled ? now_.time : now_.unscaledTime;
    return impl_->Add(scaled ? Queue::Scaled : Queue::Unscaled, base + dueSeconds, true,
                      periodSeconds, std::move(tick));
}

Disposable MainThreadScheduler::ScheduleFrames(std::int64_t dueFrames, std::int64_t periodFrames,
                                               std::function<void()> tick) {
    // A count of 0 given between BeginFrame and RunUpdate fires in that same frame; given inside
    // RunUpdate, it waits for the next pass.
    const double due = static_cast<double>(now_.frameCount + dueFrames);
    return impl_->Add(Queue::Frames, due, periodFrames > 0, static_cast<double>(periodFrames),
                      std::move(tick));
}

Disposable MainThreadScheduler::SubscribeUpdate(ObserverPtr<std::int64_t> observer) {
    return impl_->update->Subscribe(std::move(observer));
}

Disposable MainThreadScheduler::SubscribeLateUpdate(ObserverPtr<std::int64_t> observer) {
    return impl_->lateUpdate->Subscribe(std::move(observer));
}

}  // namespace rx
