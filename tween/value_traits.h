#pragma once

namespace tween {

// How the library combines values of a tweened type. The default works for any type with
// a + b, a - b and a * float (component-wise for vectors and colours). Specialise it for a
// type that lacks these operators or needs other arithmetic.
template <class T>
struct ValueTraits {
    // Exact at both ends: t = 0 gives a, t = 1 gives b.
    static T Lerp(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float k) { return a * k; }
};

}  // namespace tween
