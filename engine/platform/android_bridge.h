#pragma once
// The stand-in for the Android bridge: Java objects reached by class name, fields and methods
// called by name with typed arguments, and the activity's UI thread. There is no Java VM on
// the machines this builds on, so the bridge simulates the few Android objects the game talks
// to (the current activity of the engine's player class, the vibrator service, the window and
// its layout attributes) and records every call, so that tests can check that "vibrate(30)"
// reached the vibrator.
//
//   AndroidJavaClass player(AndroidBridge::kPlayerClass);
//   AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
//   AndroidJavaObject vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
//   vibrator.Call("vibrate", std::int64_t{30});
//
// Handles are counted: each one holds a reference until it is disposed or destroyed, and
// LiveHandleCount tells whether code released all of them. A call to an unknown method, a
// call on a null handle, or a call told to fail (FailMethod) throws AndroidJavaException, as a
// Java exception would reach native code.
//
// The UI thread is a queue: runOnUiThread queues its task, and the tasks run at the end of the
// current or next frame of the running engine, or when a test calls RunUiThreadTasks. They run
// on the main thread here, after the code that posted them has returned, which is what the
// game may rely on.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace android_detail {
struct JavaObjectState;
}

class AndroidJavaObject;

// A task for the UI thread (a Runnable).
using AndroidJavaRunnable = std::function<void()>;

// The value of an argument, a field or a result. Objects travel as their shared state.
using AndroidValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 std::shared_ptr<android_detail::JavaObjectState>, AndroidJavaRunnable>;

// A Java exception thrown out of a call.
class AndroidJavaException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One call as the bridge saw it.
struct AndroidCall {
    std::string className;  // of the object (or class) called
    std::string method;     // a method name, or "get:field" / "set:field" for field access
    std::vector<AndroidValue> args;

    // "vibrate(30)", "getSystemService(\"vibrator\")", "set:screenBrightness(0.7)".
    std::string ToString() const;
};

namespace android_detail {
// Converts an argument of a call to the value passed.
AndroidValue ToValue(const AndroidJavaObject& object);
inline AndroidValue ToValue(bool v) {
    return v;
}
inline AndroidValue ToValue(std::int32_t v) {
    return v;
}
inline AndroidValue ToValue(std::int64_t v) {
    return v;
}
inline AndroidValue ToValue(float v) {
    return v;
}
inline AndroidValue ToValue(double v) {
    return v;
}
inline AndroidValue ToValue(const char* v) {
    return std::string(v);
}
inline AndroidValue ToValue(std::string v) {
    return v;
}
inline AndroidValue ToValue(std::string_view v) {
    return std::string(v);
}
inline AndroidValue ToValue(AndroidJavaRunnable v) {
    return v;
}

[[noreturn]] void ThrowWrongType(std::string_view what, std::string_view expected);

// The Java name of a value type, for messages.
template <class R>
constexpr std::string_view JavaTypeName() {
    if constexpr (std::is_same_v<R, bool>) return "boolean";
    if constexpr (std::is_same_v<R, std::int32_t>) return "int";
    if constexpr (std::is_same_v<R, std::int64_t>) return "long";
    if constexpr (std::is_same_v<R, float>) return "float";
    if constexpr (std::is_same_v<R, double>) return "double";
    if constexpr (std::is_same_v<R, std::string>) return "String";
    return "Object";
}

// A result or field value as R; AndroidJavaException when it is of another type.
template <class R>
R FromValue(AndroidValue value, std::string_view what) {
    if (R* v = std::get_if<R>(&value)) return std::move(*v);
    ThrowWrongType(what, JavaTypeName<R>());
}
}  // namespace android_detail

// A handle to a Java object; null when it refers to nothing. Move-only: each handle holds one
// reference, released by Dispose or the destructor.
class AndroidJavaObject {
  public:
    AndroidJavaObject() = default;
    ~AndroidJavaObject() { Dispose(); }
    AndroidJavaObject(AndroidJavaObject&& other) noexcept
        : state_(std::exchange(other.state_, nullptr)) {}
    AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

    bool IsNull() const { return state_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    // The Java class name ("android.os.Vibrator"); empty for a null handle.
    const std::string& ClassName() const;

    // Calls a method; R is void, bool, std::int32_t, std::int64_t, float, double, std::string
    // or AndroidJavaObject (a new handle).
    template <class R = void, class... Args>
    R Call(std::string_view method, Args&&... args) const {
        std::vector<AndroidValue> values{android_detail::ToValue(std::forward<Args>(args))...};
        return Convert<R>(Invoke(method, std::move(values)), method);
    }
    template <class T>
    T Get(std::string_view field) const {
        return Convert<T>(GetField(field), field);
    }
    template <class T>
    void Set(std::string_view field, T&& value) const {
        SetField(field, android_detail::ToValue(std::forward<T>(value)));
    }

    // Releases the reference now; the handle becomes null.
    void Dispose();

    const std::shared_ptr<android_detail::JavaObjectState>& State() const { return state_; }
    // Takes a reference to `state` (null gives a null handle).
    static AndroidJavaObject Adopt(std::shared_ptr<android_detail::JavaObjectState> state);

  protected:
    AndroidValue Invoke(std::string_view method, std::vector<AndroidValue> args) const;
    AndroidValue GetField(std::string_view field) const;
    void SetField(std::string_view field, AndroidValue value) const;

    template <class R>
    static R Convert(AndroidValue value, std::string_view what) {
        if constexpr (std::is_void_v<R>) {
            (void)value;
            (void)what;
        } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
            auto* state = std::get_if<std::shared_ptr<android_detail::JavaObjectState>>(&value);
            return Adopt(state ? *state : nullptr);
        } else {
            return android_detail::FromValue<R>(std::move(value), what);
        }
    }

    std::shared_ptr<android_detail::JavaObjectState> state_;
};

// A handle to a Java class: its static fields and static methods.
class AndroidJavaClass : public AndroidJavaObject {
  public:
    // Throws AndroidJavaException for a class the stand-in does not know.
    explicit AndroidJavaClass(std::string_view className);

    template <class T>
    T GetStatic(std::string_view field) const {
        return Get<T>(field);
    }
    template <class R = void, class... Args>
    R CallStatic(std::string_view method, Args&&... args) const {
        return Call<R>(method, std::forward<Args>(args)...);
    }
};

class AndroidBridge {
  public:
    // The engine's player class; its static field "currentActivity" is the game's activity.
    static constexpr std::string_view kPlayerClass = "com.velmora.engine.GamePlayer";

    // Every call and field access in order, and the engine's standard vibrations.
    static const std::vector<AndroidCall>& Calls();
    // The calls as text, in order ("android.os.Vibrator.vibrate(30)").
    static std::vector<std::string> CallTexts();
    static void ClearCalls();

    // Handles not yet released.
    static int LiveHandleCount();

    // The next call of `method` (on any object) throws; several may be queued.
    static void FailMethod(std::string method);

    // The engine's standard device vibration (the one the engine offers without the bridge).
    static void StandardVibrate();

    // The UI thread. Post queues a task and asks the running engine to drain the queue at the
    // end of a frame; RunUiThreadTasks runs the queued tasks in order (tasks they post wait
    // for the next drain) and returns how many ran. A task that throws ends the drain with its
    // exception; the ones behind it stay queued for the next frame's drain.
    static void PostToUiThread(AndroidJavaRunnable task);
    static int RunUiThreadTasks();
    static int PendingUiThreadTasks();

    // The activity window's layout attribute "screenBrightness" (-1: the system's setting).
    static float WindowScreenBrightness();

    // Fresh objects, no calls, no tasks, no failures, handle count 0.
    static void ResetForTests();
};

}  // namespace engine
