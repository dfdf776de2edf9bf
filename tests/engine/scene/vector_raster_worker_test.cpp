#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/scene/vector_shape.h"
#include "rx/main_thread_scheduler.h"

namespace engine::testing {
namespace {

// A dropped job's handler may hold scene handles (counted without atomics): the worker must
// hand it back to the main thread instead of destroying it itself.
TEST(VectorRasterWorkerTest, AJobNoLongerWantedLetsGoOfItsHandlerOnTheMainThread) {
    rx::MainThreadScheduler::Instance().Reset();
    std::thread::id releasedOn;
    bool ran = false;
    {
        VectorRasterWorker worker;
        std::shared_ptr<int> held(new int(0), [&](int* p) {
            releasedOn = std::this_thread::get_id();
            delete p;
        });
        worker.Submit([&] { ran = true; return nullptr; }, [held](std::shared_ptr<Sprite>) {},
                      [] { return false; });
        held.reset();
        // The worker finishes with the first job before it takes the second.
        worker.Submit([] { return nullptr; }, [](std::shared_ptr<Sprite>) {});
        worker.WaitIdle();
        EXPECT_FALSE(ran);
        EXPECT_EQ(releasedOn, std::thread::id()) << "released on the worker";
    }
    rx::MainThreadScheduler::Instance().RunUpdate();
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
    rx::MainThreadScheduler::Instance().Reset();
}

}  // namespace
}  // namespace engine::testing
