#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "rx/observer.h"

namespace rx::detail {

// The observers of a hot stream (subjects, reactive properties, per-frame streams).
//
// Notification walks the list by index without copying it. Re-entrancy is handled by two rules:
// - a notification calls only the observers present when it started (the count is taken
//   first; new observers are appended after it), so a subscriber added during a notification
//   does not receive the value being delivered;
// - unsubscribing clears the entry's observer pointer at once, so it is skipped if not yet
//   called; the entry is erased when no notification of this list is running any more.
// The observer objects themselves are released at that point too, never while one may be
// running.
template <class T>
class ObserverList final : public IObservableSource<T>,
                           public std::enable_shared_from_this<ObserverList<T>> {
    struct Entry;

  public:
    // Holds a notification open: erasing is deferred until the outermost scope ends.
    class Scope {
      public:
        explicit Scope(ObserverList& list) : list_(list) { ++list_.depth_; }
        ~Scope() {
            if (--list_.depth_ != 0) return;
            if (list_.dead_ != 0) list_.Compact();
            // An owner retired during the notification: the list goes now, as the last step.
            if (list_.retired_) auto last = std::move(list_.retired_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ObserverList& list_;
    };

    ObserverList() = default;
    ~ObserverList() override { DetachAll(); }
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    Disposable Subscribe(ObserverPtr<T> observer) override {
        if (completed_) {
            observer->OnCompleted();
            return {};
        }
        auto entry = std::make_shared<Entry>();
        entry->raw = observer.get();
        entry->owner = std::move(observer);
        entry->list = this->weak_from_this();
        entries_.push_back(entry);
        return Disposable(std::move(entry));
    }

    void OnNext(const T& value) {
        if (completed_) return;
        Scope scope(*this);
        NotifyFirst(value, entries_.size());
    }

    // Delivers to the first `count` entries; the caller holds a Scope so indexes stay valid.
    void NotifyFirst(const T& value, std::size_t count) {
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            // Re-read every time: a handler may have grown the vector, or its owner retired it.
            if (IObserver<T>* observer = entries_[i]->raw) observer->OnNext(value);
        }
    }

    void OnCompleted() {
        if (completed_) return;
        completed_ = true;
        Scope scope(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];
            if (IObserver<T>* observer = entry.raw) {
                entry.raw = nullptr;
                ++dead_;
                observer->OnCompleted();
            }
        }
    }

    // The owner is going: releases every observer, and when a notification of this list is
    // still running (a handler destroyed the owner), keeps the list alive until it ends.
    void Retire() {
        if (depth_ == 0) return DetachAll();
        // The running handler must outlive its own call: unhook now, release at the scope's end.
        retired_ = this->shared_from_this();
        for (auto& entry : entries_) {
            if (entry->raw != nullptr) ++dead_;
            entry->raw = nullptr;
        }
    }

    // Releases every observer without notifying it.
    void DetachAll() {
        std::vector<std::shared_ptr<Entry>> entries;
        entries.swap(entries_);
        dead_ = 0;
        for (auto& entry : entries) entry->raw = nullptr;
        for (auto& entry : entries) entry->owner.reset();
    }

    std::size_t Size() const { return entries_.size(); }
    bool HasObservers() const { return entries_.size() > dead_; }
    bool IsCompleted() const { return completed_; }

  private:
    struct Entry final : IDisposable {
        IObserver<T>* raw = nullptr;  // null once unsubscribed
        ObserverPtr<T> owner;
        std::weak_ptr<ObserverList> list;

        void Dispose() override {
            if (raw == nullptr) return;
            raw = nullptr;
            if (auto l = list.lock()) {
                ++l->dead_;
                if (l->depth_ == 0) l->Compact();
            } else {
                owner.reset();
            }
        }
    };

    void Compact() {
        // Releasing an observer may drop the last owner of this list.
        auto self = this->shared_from_this();
        std::vector<std::shared_ptr<Entry>> removed;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->raw != nullptr) {
                if (kept != i) entries_[kept] = std::move(entries_[i]);
                ++kept;
            } else {
                removed.push_back(std::move(entries_[i]));
            }
        }
        entries_.resize(kept);
        dead_ = 0;
        // Last, because an observer's destructor may unsubscribe others from this list.
        for (auto& entry : removed) {
            auto owner = std::move(entry->owner);
            owner.reset();
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::size_t dead_ = 0;  // entries unsubscribed but not yet erased
    int depth_ = 0;         // notifications of this list in progress
    bool completed_ = false;
    std::shared_ptr<ObserverList> retired_;  // self, while a notification outlives the owner
};

}  // namespace rx::detail
