#pragma once
// Object identity, deferred destruction and weak handles.
//
// Every scene object (node or component) has a process-unique instance id that is never reused.
// `Ref<T>` is a non-owning handle that reads as empty once its object has been destroyed, so
// "skip missing or destroyed entries" is a plain `if (ref)`.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

namespace detail {
// Shared between an object and the handles to it; outlives the object while handles exist.
struct ControlBlock {
    Object* object = nullptr;
    std::uint32_t refs = 0;
    // Released by the object when it is deleted; the block dies with the last reference.
    static void Retain(ControlBlock* cb) {
        if (cb) ++cb->refs;
    }
    // Out of line: inlined, GCC cannot follow the count and warns of a use after free.
    static void Release(ControlBlock* cb);
};
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return id_; }

    // True from the call to Destroy until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Destroys at the end of the current frame (or at once when no frame is running).
    static void Destroy(Object* object);
    // Runs the destruction callbacks now; the memory is released at the end of the frame so
    // that pointers held during the frame stay valid.
    static void DestroyImmediate(Object* object);

    // The live object with this id, or null; used by the tweening layer's liveness check.
    static Object* FindById(std::uint64_t id);
    static std::size_t LiveCount();

    detail::ControlBlock* Control() const { return control_; }

  protected:
    // Destruction callbacks and detaching from the owner. Returns true when the memory now
    // belongs to the destroy queue, false when an outside owner (a detached template held by a
    // unique_ptr) keeps it. A node handles its whole subtree and marks it with MarkReleased.
    virtual bool OnDestroyRequested() { return true; }
    // Refuses Destroy (with a log line) for objects that only go with their owner.
    virtual bool CanDestroy() const { return true; }
    static void MarkReleased(Object* object);
    bool IsReleased() const { return released_; }

  private:
    friend class DestroyQueue;
    // Callbacks and detaching; true when the memory is the destroy queue's to free.
    static bool RunDestruction(Object* object);
    std::uint64_t id_;
    detail::ControlBlock* control_;
    bool destroying_ = false;
    bool released_ = false;
};

// Weak handle to an object of type T.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
    Ref(T* object) {        // NOLINT: implicit like a pointer
        if (object) {
            cb_ = static_cast<const Object*>(object)->Control();
            detail::ControlBlock::Retain(cb_);
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT
    Ref(const Ref& other) : cb_(other.cb_) { detail::ControlBlock::Retain(cb_); }
    Ref(Ref&& other) noexcept : cb_(std::exchange(other.cb_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(cb_, other.cb_);
        return *this;
    }
    ~Ref() { detail::ControlBlock::Release(cb_); }

    T* Get() const { return cb_ && cb_->object ? static_cast<T*>(cb_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    // True when a handle was set and its object has since been destroyed.
    bool IsDangling() const { return cb_ && !cb_->object; }
    void Reset() { *this = Ref(); }

  private:
    detail::ControlBlock* cb_ = nullptr;
};

// Collects destroyed objects and frees them at the end of the frame.
class DestroyQueue {
  public:
    static void Enqueue(Object* object);
    // Runs pending destructions; objects destroyed by these callbacks are handled too.
    static void Flush();
    static bool Pending();
    // True while a frame runs: destruction is deferred to its end.
    static void SetInFrame(bool inFrame);
    static bool InFrame();

    // Defers destruction while it lives, also outside a frame: a batch of hooks (a scene
    // coming awake, a subtree switching on) keeps pointers to the components it has yet to
    // call. The outermost guard outside a frame flushes on exit.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

}  // namespace engine
