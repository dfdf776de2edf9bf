/*
 * Simulates Android objects as plain records, each a class name plus a field map, all kept in one
 * process-wide world. A method call on a handle is logged first, then checked against the queued
 * failures, then matched by class, name and exact argument types; field access is logged too but
 * reads or writes the map directly. Tasks for the UI thread gather in a queue that is drained at
 * the end of an engine frame or by hand. Handles share the records, and a separate counter follows
 * how many handles are live.
 */
#include "engine/platform/android_bridge.h"

#include <charconv>
#include <deque>
#include <map>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"

namespace engine {

namespace android_detail {

// className is more than a label: Dispatch picks the methods an object answers by comparing it.
// The transparent comparator lets fields be looked up by string_view without building a string.
struct JavaObjectState {
    std::string className;
    std::map<std::string, AndroidValue, std::less<>> fields;
};

}  // namespace android_detail

namespace {

using android_detail::JavaObjectState;
using StatePtr = std::shared_ptr<JavaObjectState>;

constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kVibrator = "android.os.Vibrator";
constexpr std::string_view kWindow = "android.view.Window";
constexpr std::string_view kLayoutParams = "android.view.WindowManager$LayoutParams";
constexpr std::string_view kDevice = "engine.Device";

StatePtr MakeObject(std::string_view className) {
    auto state = std::make_shared<JavaObjectState>();
    state->className = std::string(className);
    return state;
}

// The simulated device: one activity with its window and vibrator service.
struct World {
    // The player class has only its field and no branch in Dispatch, so calling any method on it
    // raises NoSuchMethodError.
    StatePtr player = MakeObject(AndroidBridge::kPlayerClass);
    StatePtr activity = MakeObject(kActivity);
    StatePtr vibrator = MakeObject(kVibrator);
    StatePtr window = MakeObject(kWindow);
    std::vector<AndroidCall> calls;
    std::deque<std::string> failing;
    std::deque<AndroidJavaRunnable> uiTasks;
    Engine* drainScheduled = nullptr;  // the engine whose end of frame will drain the queue
    int liveHandles = 0;

    World() {
        player->fields["currentActivity"] = activity;
        // The window keeps its attributes as fields; getAttributes hands out a copy.
        window->fields["screenBrightness"] = -1.0f;
    }
};

// Built on first use, so code that runs during static initialisation can already reach it.
World& TheWorld() {
    static World world;
    return world;
}

// to_chars writes the fewest digits that read back to the same value, so the float 0.7f becomes
// "0.7" and not 0.699999988. It adds no terminating zero, hence the explicit end pointer.
template <class F>
std::string Shortest(F v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string ValueText(const AndroidValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return Shortest(v); }
        std::string operator()(double v) const { return Shortest(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const StatePtr& v) const {
            return v ? "<" + v->className + ">" : "null";
        }
        std::string operator()(const AndroidJavaRunnable&) const { return "<Runnable>"; }
    };
    return std::visit(Visitor{}, value);
}

// The case numbers are positions in the AndroidValue variant and must follow any change to its
// order. For an object the returned view points into that object's className, so it must not
// outlive the object.
std::string_view TypeOf(const AndroidValue& value) {
    switch (value.index()) {
        case 1:
            return "boolean";
        case 2:
            return "int";
        case 3:
            return "long";
        case 4:
            return "float";
        case 5:
            return "double";
        case 6:
            return "String";
        case 7:
            if (auto& s = std::get<StatePtr>(value)) return s->className;
            return "Object";
        case 8:
            return "Runnable";
        default:
            return "null";
    }
}

// Lists the argument types as passed, which shows a near miss: Call("vibrate", 30) sends a 32-bit
// int and reports android.os.Vibrator.vibrate(int), while the only accepted form takes a long.
[[noreturn]] void NoSuchMethod(const JavaObjectState& self, std::string_view method,
                               const std::vector<AndroidValue>& args) {
    std::string signature;
    for (const AndroidValue& a : args) {
        if (!signature.empty()) signature += ", ";
        signature += TypeOf(a);
    }
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + self.className + "." +
                               std::string(method) + "(" + signature + ")");
}

void Record(World& w, const JavaObjectState& self, std::string method,
            std::vector<AndroidValue> args) {
    w.calls.push_back({self.className, std::move(method), std::move(args)});
}

// Throws when a failure was queued for this name.
void CheckFailure(World& w, const JavaObjectState& self, std::string_view name) {
    // Only the front of the queue is compared, so failures fire in the order they were queued:
    // with "a" then "b" queued, a call to "b" goes through until "a" has failed. The entry is
    // removed before the throw, so each one fails a single call.
    if (!w.failing.empty() && w.failing.front() == name) {
        w.failing.pop_front();
        throw AndroidJavaException("java.lang.RuntimeException: " + self.className + "." +
                                   std::string(name) + " failed");
    }
}

// Types must match exactly, with no widening from int to long as Java would do. The size check
// comes first because the loop indexes args by the position in kinds.
bool Is(const std::vector<AndroidValue>& args, std::initializer_list<std::size_t> kinds) {
    if (args.size() != kinds.size()) return false;
    std::size_t i = 0;
    for (std::size_t kind : kinds)
        if (args[i++].index() != kind) return false;
    return true;
}

// Positions of these alternatives in AndroidValue, as in TypeOf; reordering the variant without
// changing them would make Dispatch accept the wrong types.
constexpr std::size_t kLong = 3, kString = 6, kObject = 7, kRunnable = 8;

AndroidValue Dispatch(World& w, const StatePtr& self, std::string_view method,
                      const std::vector<AndroidValue>& args) {
    const std::string& cls = self->className;
    if (cls == kActivity) {
        if (method == "getSystemService" && Is(args, {kString})) {
            if (std::get<std::string>(args[0]) == "vibrator") return w.vibrator;
            return std::monostate{};
        }
        if (method == "getWindow" && args.empty()) return w.window;
        if (method == "runOnUiThread" && Is(args, {kRunnable})) {
            AndroidBridge::PostToUiThread(std::get<AndroidJavaRunnable>(args[0]));
            return std::monostate{};
        }
    } else if (cls == kVibrator) {
        // vibrate(long): an int argument would look up a method that does not exist.
        if (method == "vibrate" && Is(args, {kLong})) return std::monostate{};
    } else if (cls == kWindow) {
        if (method == "getAttributes" && args.empty()) {
            // The caller gets a separate object, so setting screenBrightness to 0.7 on it leaves
            // the window at -1 until setAttributes passes it back.
            StatePtr attributes = MakeObject(kLayoutParams);
            attributes->fields = w.window->fields;
            return attributes;
        }
        if (method == "setAttributes" && Is(args, {kObject})) {
            // A null handle arrives as a null pointer of the object kind and so passes the kind
            // check; it has to be caught here before its class is read.
            const StatePtr& attributes = std::get<StatePtr>(args[0]);
            if (!attributes || attributes->className != kLayoutParams)
                NoSuchMethod(*self, method, args);
            // Replaces the window's whole field map by a copy, so later edits to the attributes
            // object do not reach the window. A negative brightness is stored but leaves Screen as
            // it was.
            w.window->fields = attributes->fields;
            // The stand-in window is the game's own: the engine reads its brightness.
            if (auto* b = std::get_if<float>(&w.window->fields["screenBrightness"]); b && *b >= 0)
                Screen::SetBrightness(*b);
            return std::monostate{};
        }
    }
    // Reached by an unknown class, an unknown name and a known name with the wrong arguments
    // alike.
    NoSuchMethod(*self, method, args);
}

}  // namespace

std::string AndroidCall::ToString() const {
    std::string text = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += ValueText(args[i]);
    }
    return text + ")";
}

namespace android_detail {
// Passes the shared state, not a handle, so using an object as an argument leaves the live handle
// count unchanged.
AndroidValue ToValue(const AndroidJavaObject& object) {
    return object.State();
}
void ThrowWrongType(std::string_view what, std::string_view expected) {
    throw AndroidJavaException("java.lang.ClassCastException: " + std::string(what) + " is not a " +
                               std::string(expected));
}
}  // namespace android_detail

// Disposing first gives up the count of the object held so far. The moved-in reference was already
// counted when adopted, and emptying the source keeps its destructor from subtracting it again.
AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
}

const std::string& AndroidJavaObject::ClassName() const {
    static const std::string empty;
    return state_ ? state_->className : empty;
}

// Safe to repeat: a null handle returns early, so each adopted reference is subtracted once. The
// object itself lives on while the world, a field or another handle still shares it.
void AndroidJavaObject::Dispose() {
    if (!state_) return;
    state_ = nullptr;
    --TheWorld().liveHandles;
}

// The one place where the handle count goes up, balanced by Dispose. A null state yields a null
// handle that is not counted.
AndroidJavaObject AndroidJavaObject::Adopt(std::shared_ptr<android_detail::JavaObjectState> state) {
    AndroidJavaObject handle;
    if (state) {
        handle.state_ = std::move(state);
        ++TheWorld().liveHandles;
    }
    return handle;
}

AndroidValue AndroidJavaObject::Invoke(std::string_view method,
                                       std::vector<AndroidValue> args) const {
    if (!state_)
        throw AndroidJavaException("java.lang.NullPointerException: " + std::string(method));
    World& w = TheWorld();
    // Logged before the failure check and the dispatch, so calls that throw still appear in
    // Calls(). A call on a null handle throws earlier and is not logged.
    Record(w, *state_, std::string(method), args);
    CheckFailure(w, *state_, method);
    return Dispatch(w, state_, method, args);
}

// Queued failures are not consulted here, so FailMethod affects method calls only.
AndroidValue AndroidJavaObject::GetField(std::string_view field) const {
    if (!state_)
        throw AndroidJavaException("java.lang.NullPointerException: " + std::string(field));
    World& w = TheWorld();
    Record(w, *state_, "get:" + std::string(field), {});
    auto it = state_->fields.find(field);
    if (it == state_->fields.end())
        throw AndroidJavaException("java.lang.NoSuchFieldError: " + state_->className + "." +
                                   std::string(field));
    return it->second;
}

void AndroidJavaObject::SetField(std::string_view field, AndroidValue value) const {
    if (!state_)
        throw AndroidJavaException("java.lang.NullPointerException: " + std::string(field));
    World& w = TheWorld();
    Record(w, *state_, "set:" + std::string(field), {value});
    auto it = state_->fields.find(field);
    if (it == state_->fields.end())
        throw AndroidJavaException("java.lang.NoSuchFieldError: " + state_->className + "." +
                                   std::string(field));
    // A field keeps the type it was created with: setting screenBrightness to the double 0.5
    // throws "screenBrightness is not a float", and 0.5f is needed.
    if (it->second.index() != value.index())
        android_detail::ThrowWrongType(field, TypeOf(it->second));
    it->second = std::move(value);
}

AndroidJavaClass::AndroidJavaClass(std::string_view className) {
    World& w = TheWorld();
    if (className != AndroidBridge::kPlayerClass)
        throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(className));
    // Adopt returns the base type, so the base's move assignment is called explicitly. The handle
    // is counted like any other and released by the inherited destructor.
    static_cast<AndroidJavaObject&>(*this) = Adopt(w.player);
}

// Refers to the live log, so it grows with further calls, and references to its entries can dangle
// after one.
const std::vector<AndroidCall>& AndroidBridge::Calls() {
    return TheWorld().calls;
}

std::vector<std::string> AndroidBridge::CallTexts() {
    std::vector<std::string> out;
    for (const AndroidCall& c : TheWorld().calls) out.push_back(c.className + "." + c.ToString());
    return out;
}

void AndroidBridge::ClearCalls() {
    TheWorld().calls.clear();
}

int AndroidBridge::LiveHandleCount() {
    return TheWorld().liveHandles;
}

void AndroidBridge::FailMethod(std::string method) {
    TheWorld().failing.push_back(std::move(method));
}

// Logged under its own class name, so a test can tell it from a vibrate call on the vibrator
// service.
void AndroidBridge::StandardVibrate() {
    TheWorld().calls.push_back({std::string(kDevice), "vibrate", {}});
}

namespace {

// One drain per frame, so tasks posted by tasks wait for the next frame.
void ScheduleDrain(World& w) {
    // With no engine running the task just stays queued, until RunUiThreadTasks is called or a
    // later post finds an engine. Comparing engines, not a flag, lets a new engine schedule its
    // own drain when an earlier one never reached its end of frame.
    Engine* engine = Engine::Current();
    if (!engine || w.drainScheduled == engine) return;
    w.drainScheduled = engine;
    engine->CallAtEndOfFrame([] {
        // Cleared before the tasks run, so that a task which posts another can schedule the next
        // drain.
        TheWorld().drainScheduled = nullptr;
        AndroidBridge::RunUiThreadTasks();
    });
}

}  // namespace

void AndroidBridge::PostToUiThread(AndroidJavaRunnable task) {
    // An empty function would throw bad_function_call when the drain ran it.
    if (!task) return;
    World& w = TheWorld();
    w.uiTasks.push_back(std::move(task));
    ScheduleDrain(w);
}

int AndroidBridge::RunUiThreadTasks() {
    World& w = TheWorld();
    std::deque<AndroidJavaRunnable> tasks;
    // Taking the whole queue first means tasks posted during this run land in the emptied
    // w.uiTasks and are not run by this loop.
    tasks.swap(w.uiTasks);
    int ran = 0;
    while (!tasks.empty()) {
        AndroidJavaRunnable task = std::move(tasks.front());
        tasks.pop_front();
        ++ran;
        try {
            // The task has already left the local queue, so if it throws it is not put back. The
            // rest go in front of newly posted ones: with A, B, C queued, if A posts D and throws,
            // the queue becomes B, C, D.
            task();
        } catch (...) {
            // The tasks behind a failing one still run, at the next frame's drain.
            w.uiTasks.insert(w.uiTasks.begin(), std::make_move_iterator(tasks.begin()),
                             std::make_move_iterator(tasks.end()));
            if (!w.uiTasks.empty()) ScheduleDrain(w);
            throw;
        }
    }
    return ran;
}

int AndroidBridge::PendingUiThreadTasks() {
    return static_cast<int>(TheWorld().uiTasks.size());
}

float AndroidBridge::WindowScreenBrightness() {
    const AndroidValue& v = TheWorld().window->fields["screenBrightness"];
    // Gives -1 as well when the field holds something other than a float.
    const float* b = std::get_if<float>(&v);
    return b ? *b : -1.0f;
}

void AndroidBridge::ResetForTests() {
    // Handles taken earlier keep pointing at the old objects, and disposing them afterwards would
    // lower the fresh count below 0, so release them before resetting.
    TheWorld() = World{};
}

}  // namespace engine
