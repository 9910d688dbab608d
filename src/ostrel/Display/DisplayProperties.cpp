// The properties of a display object that scripts and the game read and write.
#include <algorithm>
#include <cmath>

#include "ostrel/Display/DisplayObject.h"

namespace ostrel {
namespace {

// Converts between the pixels, percent and degrees that scripts use and the matrix and colours
// that the transform pass reads. Setters of matrix and colour values first call
// detach_from_timeline(), after which apply_placement() leaves the object alone, and then set a
// dirty flag for update_world(). Once detached, m_rotation holds the angle, and the axis helpers
// split the matrix into that angle and two signed factors.
constexpr flt kPercent = 100;
constexpr flt kDegreesPerRadian = 57.29579F;
constexpr flt kRadiansPerDegree = 0.017453289F;
constexpr flt kHalfTurn = 180;
constexpr flt kFullTurn = 360;
constexpr flt kStepsPerPixel = 20;
/// Where the count of steps leaves 32 bits. Both directions overflow to the negative end.
constexpr flt kCoordinateLimit = 107374184;

/// Into -180..180, keeping the sign at the ends: 540 gives 180, and -540 gives -180.
flt wrap_degrees(flt degrees) {
    // The remainder keeps the sign of its input: 270 becomes -90, and -270 becomes 90.
    const flt rest = std::fmod(degrees, kFullTurn);
    if (rest > kHalfTurn) {
        return rest - kFullTurn;
    }
    if (rest < -kHalfTurn) {
        return rest + kFullTurn;
    }
    // Turns a negative zero into a plain one.
    return rest == 0 ? 0 : rest;
}

/// The signed length of an axis whose components along a rotation's cosine and sine are given; it divides by the
/// larger of the two.
flt axis_length(flt along_cosine, flt along_sine, flt angle) {
    const flt cosine = std::cos(angle);
    // Dividing by the larger component avoids a division by nearly 0. At 90 degrees with a = 0 and
    // b = -2 the sine is used, and the length is -2, sign kept.
    return 2 * cosine * cosine < 1 ? along_sine / std::sin(angle) : along_cosine / cosine;
}

}  // namespace

void DisplayObject::detach_from_timeline() {
    if (std::exchange(m_timeline_controlled, false)) {
        // The angle is saved once, at the moment of detaching. A later scale of 0 wipes a and b,
        // yet the angle survives here.
        m_rotation = std::atan2(m_matrix.b, m_matrix.a);
    }
}

void DisplayObject::set_x(flt x) {
    set_translation(&Matrix::tx, x);
}

void DisplayObject::set_y(flt y) {
    set_translation(&Matrix::ty, y);
}

void DisplayObject::set_translation(flt Matrix::*coordinate, flt value) {
    if (std::isnan(value)) {
        return;
    }
    detach_from_timeline();
    const bool fits = std::abs(value) < kCoordinateLimit;
    // 1.234 pixels make 24.68 steps, cut to 24, which gives 1.2. Infinity of either sign fails the
    // limit test and lands at the negative end.
    m_matrix.*coordinate =
        fits ? static_cast<flt>(truncate_to_int(value * kStepsPerPixel)) / kStepsPerPixel : -kCoordinateLimit;
    m_matrix_dirty = true;
}

flt DisplayObject::x_factor() const {
    const flt a = m_matrix.a;
    const flt b = m_matrix.b;
    // On the timeline the factor is a plain length and never negative; a mirrored axis shows its
    // sign only against the stored rotation.
    return m_timeline_controlled ? std::sqrt(a * a + b * b) : axis_length(a, b, m_rotation);
}

flt DisplayObject::y_factor() const {
    const flt c = m_matrix.c;
    const flt d = m_matrix.d;
    // The reverse of set_y_axis(), which stores the sine part negated in c.
    return m_timeline_controlled ? std::sqrt(c * c + d * d) : axis_length(d, -c, m_rotation);
}

void DisplayObject::set_x_axis(flt angle, flt factor) {
    m_matrix.a = std::cos(angle) * factor;
    m_matrix.b = std::sin(angle) * factor;
    m_matrix_dirty = true;
}

void DisplayObject::set_y_axis(flt angle, flt factor) {
    m_matrix.c = -std::sin(angle) * factor;
    m_matrix.d = std::cos(angle) * factor;
    m_matrix_dirty = true;
}

flt DisplayObject::get_xscale() const {
    return x_factor() * kPercent;
}

flt DisplayObject::get_yscale() const {
    return y_factor() * kPercent;
}

void DisplayObject::set_xscale(flt percent) {
    if (!std::isnan(percent)) {
        detach_from_timeline();
        // Takes the stored angle, not one read from the matrix, so scaling to 0 and back to 100
        // restores the direction.
        set_x_axis(m_rotation, percent / kPercent);
    }
}

void DisplayObject::set_yscale(flt percent) {
    if (!std::isnan(percent)) {
        detach_from_timeline();
        set_y_axis(m_rotation, percent / kPercent);
    }
}

flt DisplayObject::get_rotation() const {
    return (m_timeline_controlled ? std::atan2(m_matrix.b, m_matrix.a) : m_rotation) * kDegreesPerRadian;
}

void DisplayObject::set_rotation(flt degrees) {
    if (std::isnan(degrees)) {
        return;
    }
    detach_from_timeline();
    const flt angle = wrap_degrees(degrees) * kRadiansPerDegree;
    set_x_axis(angle, x_factor());
    set_y_axis(angle, y_factor());
    // Stored last, because both factors above are measured against the old angle. Going from 0 to
    // 90 degrees with a = 2 and b = 0, the new angle would read b and find a factor of 0.
    m_rotation = angle;
}

flt DisplayObject::get_alpha() const {
    return static_cast<flt>(m_color.multipliers.alpha + m_color.offsets.alpha) * kPercent / ColorTransform::kOne;
}

void DisplayObject::set_alpha(flt percent) {
    if (std::isnan(percent)) {
        return;
    }
    detach_from_timeline();
    const si32 scaled = std::isinf(percent) ? 0 : truncate_to_int(percent * ColorTransform::kOne);
    // Whole-number division drops the fraction. Clearing the offset below makes get_alpha() depend
    // on the multiplier alone.
    m_color.multipliers.alpha = static_cast<si16>(scaled / static_cast<si32>(kPercent));
    m_color.offsets.alpha = 0;
    m_color_dirty = true;
}

void DisplayObject::set_width(flt width) {
    detach_from_timeline();
    // Both tests guard divisions. At width 50 and factor 2 the unscaled width is 25, so asking for
    // 100 gives factor 4.
    if (get_width() != 0 && x_factor() != 0) {
        set_x_axis(std::atan2(m_matrix.b, m_matrix.a), width / (get_width() / x_factor()));
    }
}

void DisplayObject::set_height(flt height) {
    detach_from_timeline();
    if (get_height() != 0 && y_factor() != 0) {
        set_y_axis(std::atan2(m_matrix.b, m_matrix.a), height / (get_height() / y_factor()));
    }
}

void DisplayObject::set_z(flt z) {
    m_z = z;
    // A z of 0 counts as having one.
    m_has_z = true;
}

const char* DisplayObject::get_blend_mode() const {
    const auto index = static_cast<size_type>(m_blend_mode);
    return index < kBlendModeNames.size() ? kBlendModeNames[index] : "";
}

void DisplayObject::set_blend_mode_by_name(std::string_view name) {
    const auto match = std::find(kBlendModeNames.begin(), kBlendModeNames.end(), name);
    // An unknown name changes nothing and leaves the object on its timeline. A known one relies on
    // the table standing in the order of the enum's values.
    if (match != kBlendModeNames.end()) {
        detach_from_timeline();
        m_blend_mode = static_cast<BlendMode>(match - kBlendModeNames.begin());
    }
}

void DisplayObject::set_matrix(const Matrix& matrix) {
    detach_from_timeline();
    m_matrix = matrix;
    m_matrix_dirty = true;
}

void DisplayObject::set_color_transform(const ColorTransform& transform) {
    detach_from_timeline();
    m_color = transform;
    m_color_dirty = true;
}

}  // namespace ostrel
