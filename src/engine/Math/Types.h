// The engine's vectors, colours and matrices.
//
// Points and directions are row vectors multiplied on the left of a matrix, so A * B applies A first.
#pragma once

#include <cstdint>

/// 65536 units are one turn. Sine and cosine use the low 16 bits only, so angles wrap freely.
using qoAngle = std::int32_t;

struct qoVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const qoVector3&) const = default;
};

struct alignas(16) qoVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr qoVector3 Xyz() const { return {x, y, z}; }
    bool operator==(const qoVector4&) const = default;
};

/// A turn by an angle about a unit axis is (axis * sin(angle / 2), cos(angle / 2)).
struct alignas(16) qoQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    bool operator==(const qoQuaternion&) const = default;
};

struct qoColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const qoColor&) const = default;
};

/// Row-major: rows 0 to 2 are the images of the X, Y and Z axes, row 3 is the translation.
struct alignas(16) qoMatrix {
    float m[4][4] = {};

    static constexpr qoMatrix Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

    /// The first three elements of a row: an axis, or the translation.
    constexpr qoVector3 Row(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    constexpr void SetRow(int row, const qoVector3& v) {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
    }

    bool operator==(const qoMatrix&) const = default;
};

constexpr qoVector3 operator+(const qoVector3& a, const qoVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr qoVector3 operator-(const qoVector3& a, const qoVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr qoVector3 operator-(const qoVector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr qoVector3 operator*(const qoVector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

/// The product that applies a first, then b. It touches neither the current matrix nor the stack.
qoMatrix operator*(const qoMatrix& a, const qoMatrix& b);
qoVector4 operator*(const qoVector4& v, const qoMatrix& m);
