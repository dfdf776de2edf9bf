/*
 * Pins down the ownership rules of rx handles: a Disposable runs its action at most once however
 * many copies exist, and a CompositeDisposable holds a group of them. Clear empties the group but
 * leaves it open for new items, while Dispose closes it for good.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/disposable.h"

namespace {

using rx::CompositeDisposable;
using rx::Disposable;

TEST(Disposable, CreateRunsOnceAcrossCopiesAndEmptyDoesNothing) {
    int calls = 0;
    // Both handles share one run-once state, so three Dispose calls through two handles still
    // leave calls at 1.
    Disposable d = Disposable::Create([&] { ++calls; });
    Disposable copy = d;
    d.Dispose();
    copy.Dispose();
    d.Dispose();
    EXPECT_EQ(calls, 1);

    Disposable empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty.Dispose();
    EXPECT_TRUE(Disposable::Create(nullptr).IsEmpty());
}

TEST(CompositeDisposable, ClearDisposesAllAndStaysUsable) {
    CompositeDisposable disposer;
    std::vector<int> disposed;
    // i is captured by value so that each action logs its own number; the result 0, 1, 2 shows
    // disposal in the order of adding.
    for (int i = 0; i < 3; ++i) disposer.Add(Disposable::Create([&, i] { disposed.push_back(i); }));
    disposer.Add(Disposable{});  // empty handles are not kept
    EXPECT_EQ(disposer.Count(), 3u);

    disposer.Clear();
    EXPECT_EQ(disposed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(disposer.Count(), 0u);
    EXPECT_FALSE(disposer.IsDisposed());

    bool later = false;
    Disposable::Create([&] { later = true; }).AddTo(disposer);
    EXPECT_FALSE(later);  // still held after Clear
    EXPECT_EQ(disposer.Count(), 1u);
    disposer.Clear();
    EXPECT_TRUE(later);
}

TEST(CompositeDisposable, DisposeIsFinalAndLaterItemsAreDisposedAtOnce) {
    CompositeDisposable disposer;
    int count = 0;
    disposer.Add(Disposable::Create([&] { ++count; }));
    disposer.Dispose();
    EXPECT_TRUE(disposer.IsDisposed());
    EXPECT_EQ(count, 1);

    // A closed group does not store the item but disposes it inside Add, so count goes from 1 to 2
    // while Count stays 0.
    disposer.Add(Disposable::Create([&] { ++count; }));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(disposer.Count(), 0u);
    disposer.Dispose();
    EXPECT_EQ(count, 2);
}

TEST(CompositeDisposable, DestructionDisposesItems) {
    bool disposed = false;
    {
        CompositeDisposable disposer;
        disposer.Add(Disposable::Create([&] { disposed = true; }));
    }
    EXPECT_TRUE(disposed);
}

TEST(CompositeDisposable, ItemAddedWhileClearingIsKept) {
    CompositeDisposable disposer;
    bool second = false;
    disposer.Add(
        Disposable::Create([&] { disposer.Add(Disposable::Create([&] { second = true; })); }));
    // The running action adds to the group being cleared. Clear must therefore work on items
    // already taken out; walking the live list would also dispose the newcomer.
    disposer.Clear();
    EXPECT_FALSE(second);
    EXPECT_EQ(disposer.Count(), 1u);
    disposer.Clear();
    EXPECT_TRUE(second);
}

}  // namespace
