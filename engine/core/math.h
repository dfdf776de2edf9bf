/*
 * Arithmetic here works on plain values: operators return new ones and compound forms such as +=
 * are built from them, so a change to one operator reaches both. The vector and colour
 * interpolations clamp t through the scalar helpers in Math first. A Vector2 widens to a Vector3
 * silently with z at 0, while the way back needs a cast or XY(). Rotations are quaternions taken
 * to have unit length, and matrices act on column vectors, which decides the order in which
 * products are read.
 */
#pragma once
// Value types of the scene: vectors, colours, rectangles, rotations and affine matrices.
// Equality of vectors uses the engine's tolerance (squared distance below 1e-10), as the game's
// rules expect; use `Exact` for bitwise comparison.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace Math {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive normal float, far below the rounding step near 1: 1 + Epsilon is still 1.
// It can serve as a floor near zero, not as a general tolerance.
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) {
    // The lower bound is tested first, so if lo is above hi, a v under lo gives lo. A NaN fails
    // both tests and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t) {
    // Clamping t stops overshoot: Lerp(10, 20, 1.5) uses t = 1 and gives 20, where LerpUnclamped
    // gives 25.
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. Descending ranges work too, since both
    // signs flip: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Near-equality relative to the magnitudes involved.
inline bool Approximately(float a, float b) {
    // Around 1000 the tolerance is 0.001. Near zero the relative part vanishes and the Epsilon
    // term takes over; without it, 0 and 0 would fail the strict comparison.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Repeat(float t, float length) {
    // Using floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The
    // clamp catches rounding that lands just outside the range, so the result can equal length
    // itself. The length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline int RoundToInt(float v) {
    // In the default rounding mode halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5
    // both give 2. The value must fit in an int.
    return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(float v) {
    // The floor comes before the cast because a cast alone truncates towards zero: -0.5 must
    // become -1, not 0.
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
}  // namespace Math

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Vectors no longer than 1e-5 become zero, which avoids a division by zero and a direction
        // made of rounding noise. Callers must therefore accept a result of length 0 as well as 1.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2(a.x - b.x, a.y - b.y).Magnitude();
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Math::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    // This is float ==, so 0 equals -0 and a NaN does not equal itself.
    bool Exact(Vector2 o) const { return x == o.x && y == o.y; }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Points closer than about 0.00001 are equal, which is not transitive: with x at 0, 0.000008
    // and 0.000016, neighbours match but the two ends do not. That makes it unsuitable for hashing
    // or for sorted keys.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D/3D mix

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    constexpr Vector2 XY() const { return {x, y}; }
    // Being explicit keeps a sum such as Vector2 + Vector3 from compiling; an implicit conversion
    // would drop z there without notice.
    explicit constexpr operator Vector2() const { return {x, y}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // Argument order matters: x cross y gives (0, 0, 1), and swapping them gives (0, 0, -1).
        // Parallel inputs give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Math::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    bool Exact(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    bool operator==(Vector4 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(Vector4 o) const { return !(*this == o); }
};

struct Vector2Int {
    int x = 0, y = 0;
    bool operator==(const Vector2Int&) const = default;
};

// Linear RGBA in [0, 1] (values outside are kept: colour shifts may leave the range).
struct Color {
    // A default colour is fully transparent, while the three-argument constructor sets alpha to 1,
    // so Color() and Color(0, 0, 0) differ.
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color FromRGBA8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // Dividing by 255 rather than 256 maps the full byte to exactly 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(Color x, Color y, float t) {
        t = Math::Clamp01(t);
        return x + (y - x) * t;
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool Exact(Color o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha is scaled along with the other channels: White() * 0.5f is half transparent as well as
    // grey. WithAlpha changes opacity alone.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(Color o) const {
        Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }
    bool operator!=(Color o) const { return !(*this == o); }
};

// Axis-aligned rectangle: position (min corner) and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // Expects mn to be the lower corner on both axes: (10, 10) and (30, 50) give size 20 by 40.
    // Swapped corners give a negative size, and such a rectangle contains no point.
    static Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    // The minimum edges are inside and the maximum edges outside, so a point on the border between
    // two adjoining rectangles belongs to one of them. With x = 0 and width = 10, 0 is in and 10
    // is out.
    bool Contains(Vector2 p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    // Strict comparisons mean that rectangles sharing just an edge do not overlap. A zero-size one
    // strictly inside another does, although it contains no point.
    bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // Compares floats exactly, unlike Bounds, whose comparison inherits the tolerance of Vector3.
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RectInt&) const = default;
};

// Centre and extents (half size).
struct Bounds {
    Vector3 center, extents;
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2; }
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }
};

// The default w of 1 makes a default quaternion the identity. Products are not renormalised, so
// rounding error can build up over a long chain.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Rotation by Euler angles in degrees: z first, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // This is the Hamilton product, which does not commute: by the usual convention a * b turns by
    // b first and then by a, so a world rotation is parent * local.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // The conjugate equals the inverse only at unit length; for other lengths the result is off by
    // the squared length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    bool operator==(const Quaternion& o) const {
        // The dot product is the cosine of half the angle between the rotations, so the threshold
        // accepts about 0.16 degrees. The negative side is accepted because q and -q are the same
        // rotation; Exact tells them apart.
        float d = x * o.x + y * o.y + z * o.z + w * o.w;
        return d > 0.999999f || d < -0.999999f;
    }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
    bool Exact(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Affine 3D transform stored column-major; the scene uses it for world matrices.
struct Matrix4x4 {
    // Element (row, col) sits at col * 4 + row, so the translation, column 3, is m[12] to m[14].
    // The default is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Adds the translation column and performs no perspective divide, so the bottom row must be 0,
    // 0, 0, 1.
    Vector3 MultiplyPoint(Vector3 p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    // Leaves the translation out, as suits directions and offsets. Scale still applies, so a unit
    // vector may not stay one.
    Vector3 MultiplyVector(Vector3 v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }
    // Inverse of an affine matrix; the identity when it is singular.
    Matrix4x4 InverseAffine() const;
};

// One critically damped spring step toward `target` (no speed limit); updates `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// The caller keeps velocity between steps, one for each animated value; clearing it every call
// would restart the motion from rest.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                   float deltaTime);

}  // namespace engine
