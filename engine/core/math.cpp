/*
 * Implements rotations, affine matrices and smoothed motion. Angles are in degrees at the
 * interface and radians inside. Matrices act on column vectors, with the translation in the fourth
 * column. Euler and EulerAngles share one rotation order and must change together, as must the
 * signs in TRS and the quaternion product.
 */
#include "engine/core/math.h"

namespace engine {

Quaternion Quaternion::Euler(Vector3 d) {
    float hx = d.x * Math::Deg2Rad * 0.5f, hy = d.y * Math::Deg2Rad * 0.5f,
          hz = d.z * Math::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // Applied to a vector, this turns about z first, then x, then y. Euler(0, 90, 0) gives about
    // (0, 0.707, 0, 0.707), which turns (0, 0, 1) into (1, 0, 0).
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinX = Math::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        // At the pole only the sum of y and z is defined; fold it into y.
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * Math::Rad2Deg;
        // With x at +90 the y angle above comes out as y minus z: Euler(90, 50, 20) reads back as
        // (90, 30, 0), the same rotation.
        ez = 0;
    } else {
        ex = std::asin(sinX) * Math::Rad2Deg;
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * Math::Rad2Deg;
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * Math::Rad2Deg;
    }
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        // Adding 360 to a tiny negative angle such as -0.00001 rounds to 360 in float; this
        // returns 0 instead.
        if (a >= 360.0f - 1e-4f) a = 0;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = q v q*, expanded.
    Vector3 u(x, y, z);
    // This short form holds for unit quaternions only; other lengths would distort the vector.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each column is a rotated axis times its scale, so a point is scaled first, then rotated,
    // then moved.
    r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.At(1, 0) = (2 * (xy + wz)) * s.x;
    r.At(2, 0) = (2 * (xz - wy)) * s.x;
    r.At(0, 1) = (2 * (xy - wz)) * s.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.At(2, 1) = (2 * (yz + wx)) * s.y;
    r.At(0, 2) = (2 * (xz + wy)) * s.z;
    r.At(1, 2) = (2 * (yz - wx)) * s.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    return r;
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    // Invert the 3x3 linear part, then the translation.
    float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A flattened matrix, such as one with a zero scale, has no inverse and yields the identity.
    // Uniform scale 0.000001 (determinant 1e-18) is still inverted.
    if (std::fabs(det) < 1e-20f) return Identity();
    float inv = 1.0f / det;
    Matrix4x4 r;
    r.At(0, 0) = A * inv;
    r.At(0, 1) = -(b * i - c * h) * inv;
    r.At(0, 2) = (b * f - c * e) * inv;
    r.At(1, 0) = B * inv;
    r.At(1, 1) = (a * i - c * g) * inv;
    r.At(1, 2) = -(a * f - c * d) * inv;
    r.At(2, 0) = C * inv;
    r.At(2, 1) = -(a * h - b * g) * inv;
    r.At(2, 2) = (a * e - b * d) * inv;
    Vector3 t(At(0, 3), At(1, 3), At(2, 3));
    // The inverse must undo the move in its own space: for scale 2 and translation (4, 0, 0) it
    // has scale 0.5 and translation (-2, 0, 0).
    Vector3 it = r.MultiplyVector(t);
    r.At(0, 3) = -it.x;
    r.At(1, 3) = -it.y;
    r.At(2, 3) = -it.z;
    return r;
}

namespace {
// One damped-spring step towards `target`, before the overshoot check. The polynomial stands in
// for exp(-omega * dt) and keeps the step stable at any frame time.
template <class T>
T SmoothDampStep(T current, T target, T& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    T change = current - target;
    T temp = (velocity + change * omega) * dt;
    // The caller keeps velocity between calls. From 0 to 10 at rest, with smoothTime 0.5 and dt
    // 0.1, omega is 4 and e about 0.67; the step returns about 0.62 and leaves velocity near 10.7.
    velocity = (velocity - temp * omega) * e;
    return target + (change + temp) * e;
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    float result = SmoothDampStep(current, target, velocity, smoothTime, dt);
    // Going from 0 to 10, a result of 10.2 is past the target, so it becomes 10 and the motion
    // stops.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt) {
    Vector2 result = SmoothDampStep(current, target, velocity, smoothTime, dt);
    // Overshoot: the step passed the target.
    if (Vector2::Dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vector2();
    }
    return result;
}

}  // namespace engine
