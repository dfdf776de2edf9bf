/*
 * Tracks objects by id and frees them in two stages: callbacks run first, and memory goes once the
 * pending callbacks are done. Destroy queues an object, and closing the outermost batch outside a
 * frame triggers the flush. The registry and queue are global and unlocked, so calls must not
 * overlap across threads.
 */
#include "engine/core/object.h"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
std::unordered_map<std::uint64_t, Object*>& Registry() {
    // Created on first use, so objects built during static initialisation find it ready.
    static std::unordered_map<std::uint64_t, Object*> registry;
    return registry;
}
struct QueueState {
    std::vector<Object*> pending;    // destroy requested, callbacks not yet run
    std::vector<Object*> releasing;  // callbacks done, memory to free
    bool inFrame = false;
    int batchDepth = 0;
    bool flushing = false;
};
QueueState& Queue() {
    static QueueState q;
    return q;
}

}  // namespace

void detail::ControlBlock::Release(ControlBlock* cb) {
    if (cb && --cb->refs == 0) delete cb;
}

bool Object::RunDestruction(Object* object) {
    return object->OnDestroyRequested();
}

Object::Object() : id_(g_nextId++), control_(new detail::ControlBlock) {
    control_->object = this;
    control_->refs = 1;  // the object's own reference
    Registry().emplace(id_, this);
}

Object::~Object() {
    Registry().erase(id_);
    // Other references may keep the block past the object; the null pointer tells them it is gone.
    control_->object = nullptr;
    detail::ControlBlock::Release(control_);
}

Object* Object::FindById(std::uint64_t id) {
    auto it = Registry().find(id);
    // Released objects stay registered until their destructor runs, so they are filtered here,
    // while LiveCount still includes them.
    return it == Registry().end() || it->second->released_ ? nullptr : it->second;
}

std::size_t Object::LiveCount() {
    return Registry().size();
}

void Object::Destroy(Object* object) {
    if (!object || object->destroying_ || !object->CanDestroy()) return;
    object->destroying_ = true;
    // Outside a frame the batch flushes at once, after the hooks of everything destroyed
    // along the way have run, so no hook frees memory another one is still using.
    DestroyQueue::Batch batch;
    Queue().pending.push_back(object);
}

void Object::DestroyImmediate(Object* object) {
    // Testing released_ rather than destroying_ lets an object already queued by Destroy be torn
    // down now; Flush then skips its pending entry.
    if (!object || object->released_ || !object->CanDestroy()) return;
    object->destroying_ = true;
    DestroyQueue::Batch batch;
    bool owned = RunDestruction(object);
    MarkReleased(object);
    if (owned) Queue().releasing.push_back(object);
}

void Object::MarkReleased(Object* object) {
    object->destroying_ = true;
    object->released_ = true;
    object->control_->object = nullptr;
}

void DestroyQueue::Enqueue(Object* object) {
    Object::Destroy(object);
}

void DestroyQueue::Flush() {
    QueueState& q = Queue();
    if (q.flushing) return;
    q.flushing = true;
    // Callbacks may destroy more objects; they join this flush.
    for (std::size_t i = 0; i < q.pending.size(); ++i) {
        // Copied out because a callback may grow pending and move its storage.
        Object* o = q.pending[i];
        if (o->released_) continue;
        bool owned = Object::RunDestruction(o);
        Object::MarkReleased(o);
        if (owned) q.releasing.push_back(o);
    }
    q.pending.clear();
    std::vector<Object*> release;
    // Swapped into a local list so that destructors which release more objects do not alter the
    // list being walked.
    release.swap(q.releasing);
    for (Object* o : release) delete o;
    q.flushing = false;
}

bool DestroyQueue::Pending() {
    return !Queue().pending.empty() || !Queue().releasing.empty();
}
void DestroyQueue::SetInFrame(bool inFrame) {
    Queue().inFrame = inFrame;
}
DestroyQueue::Batch::Batch() {
    ++Queue().batchDepth;
}

DestroyQueue::Batch::~Batch() {
    QueueState& q = Queue();
    if (--q.batchDepth == 0 && !q.inFrame && !q.flushing) Flush();
}

bool DestroyQueue::InFrame() {
    return Queue().inFrame;
}

}  // namespace engine
