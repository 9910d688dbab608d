/*
 * Connects script colour and transform objects with the sprites they control. Scripts work on
 * float tints, while a sprite keeps 16-bit terms whose multipliers are counted in units of kOne,
 * so values pass through to_tint() on the way out and to_transform() on the way in. Getters hand
 * out fresh value objects, and a change to one reaches the clip only when the script assigns it
 * back. The clip can go away while its script object lives on, so every access asks for the sprite
 * again; without one, setters do nothing.
 */
#include "ostrel/Library/Geometry/Transforms.h"

#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Library/Geometry/ValueObjects.h"
#include "ostrel/Library/Library.h"

namespace ostrel::library {
namespace {

using as20::Tint;
using as20::Transform;

// The values index kChannels, the arrays of Tint and the two name tables of the Color class, so
// all of them must keep this order. kChannelCount has to stay last, as it gives their size.
enum Channel : size_type { kRed, kGreen, kBlue, kAlpha, kChannelCount };
// Lets a loop reach the named fields of a Color by channel number. The same table serves the
// multipliers and the offsets, as both are Colors.
constexpr si16 Color::*kChannels[kChannelCount] = {&Color::red, &Color::green, &Color::blue, &Color::alpha};

// The stored multiplier that stands for 1.0. Holding it as flt makes the divisions by it
// floating-point ones, so fractions survive.
constexpr flt kOne = ColorTransform::kOne;
constexpr flt kPercent = 100;
constexpr int kChannelBits = 8;

/// Only the low 16 bits are kept.
si16 to_term(flt value) {
    // The cast wraps instead of clamping: 40000 becomes 40000 - 65536 = -25536.
    return static_cast<si16>(truncate_to_int(value));
}

Tint to_tint(const ColorTransform& transform) {
    Tint tint;
    for (size_type channel = 0; channel < kChannelCount; ++channel) {
        tint.multipliers[channel] = transform.multipliers.*kChannels[channel] / kOne;
        tint.offsets[channel] = transform.offsets.*kChannels[channel];
    }
    return tint;
}

// Undoes to_tint(), but with a loss: whatever falls between two 16-bit steps is cut off. A script
// that assigns a tint and reads it back may therefore see slightly different numbers.
ColorTransform to_transform(const Tint& tint) {
    ColorTransform transform;
    for (size_type channel = 0; channel < kChannelCount; ++channel) {
        transform.multipliers.*kChannels[channel] = to_term(tint.multipliers[channel] * kOne);
        transform.offsets.*kChannels[channel] = to_term(tint.offsets[channel]);
    }
    return transform;
}

/// Nothing is masked: an offset outside a byte spills into its neighbours.
si32 pack_rgb(const Tint& tint) {
    ui32 rgb = 0;
    for (const Channel channel : {kRed, kGreen, kBlue}) {
        // Red goes in first and is shifted twice, which puts it on top: offsets 0x12, 0x34 and
        // 0x56 give 0x123456. The work is done in ui32 so that shifting a negative offset's bits
        // is well defined.
        rgb = rgb << kChannelBits | static_cast<ui32>(truncate_to_int(tint.offsets[channel]));
    }
    return static_cast<si32>(rgb);
}

// Zero multipliers remove the clip's own colours, so the offsets alone decide what shows. The
// channels run from blue because the lowest byte is taken first: 0xFF8000 gives blue 0, green 128,
// red 255. Alpha keeps both its terms, and bits above the lowest 24 are ignored.
Tint painted(Tint tint, si32 rgb) {
    for (const Channel channel : {kBlue, kGreen, kRed}) {
        tint.multipliers[channel] = 0;
        tint.offsets[channel] = static_cast<ui8>(rgb);
        rgb >>= kChannelBits;
    }
    return tint;
}

// ColorTransform.

template <auto Terms, Channel Which>
Any get_term(as20::ColorTransform& self, Call& /*call*/) {
    return (self.value.*Terms)[Which];
}

template <auto Terms, Channel Which>
Any set_term(as20::ColorTransform& self, Call& call) {
    (self.value.*Terms)[Which] = call.real(1);
    return Any::undefined();
}

template <auto Terms, Channel Which, BindingName GetterName, BindingName SetterName>
constexpr Member term(const char* name) {
    return accessor(name, bind_self<get_term<Terms, Which>, GetterName>, bind_self<set_term<Terms, Which>, SetterName>);
}

// Looks at the offsets alone. The result is the colour last set through rgb, unless an offset has
// changed since, and says little about a tint that works by multipliers.
Any get_rgb(as20::ColorTransform& self, Call& /*call*/) {
    return pack_rgb(self.value);
}

Any set_rgb(as20::ColorTransform& self, Call& call) {
    self.value = painted(self.value, call.integer(1));
    return Any::undefined();
}

Any concat(as20::ColorTransform& self, const as20::ColorTransform& inner) {
    for (size_type channel = 0; channel < kChannelCount; ++channel) {
        // The offset must be updated first, as it needs the multiplier from before the next line
        // changes it. The result applies `inner` first and then the old self: with 0.5 and 10 here
        // and 0.5 and 20 in `inner`, the offset becomes 10 + 0.5 * 20 = 20 and the multiplier
        // 0.25.
        self.value.offsets[channel] += self.value.multipliers[channel] * inner.value.offsets[channel];
        self.value.multipliers[channel] *= inner.value.multipliers[channel];
    }
    return Any::undefined();
}

Any to_string(as20::ColorTransform& self, Call& /*call*/) {
    const auto& [times, plus] = self.value;
    return self.context().format_symbol(
        "(redMultiplier=%g, greenMultiplier=%g, blueMultiplier=%g, alphaMultiplier=%g, redOffset=%g, greenOffset=%g, "
        "blueOffset=%g, alphaOffset=%g)",
        times[kRed], times[kGreen], times[kBlue], times[kAlpha], plus[kRed], plus[kGreen], plus[kBlue], plus[kAlpha]);
}

constexpr Member kColorTransformMembers[] = {
    term<&Tint::multipliers, kRed, "ColorTransform_get_red_multiplier", "ColorTransform_set_red_multiplier">(
        "redMultiplier"),
    term<&Tint::multipliers, kGreen, "ColorTransform_get_green_multiplier", "ColorTransform_set_green_multiplier">(
        "greenMultiplier"),
    term<&Tint::multipliers, kBlue, "ColorTransform_get_blue_multiplier", "ColorTransform_set_blue_multiplier">(
        "blueMultiplier"),
    term<&Tint::multipliers, kAlpha, "ColorTransform_get_alpha_multiplier", "ColorTransform_set_alpha_multiplier">(
        "alphaMultiplier"),
    term<&Tint::offsets, kRed, "ColorTransform_get_red_offset", "ColorTransform_set_red_offset">("redOffset"),
    term<&Tint::offsets, kGreen, "ColorTransform_get_green_offset", "ColorTransform_set_green_offset">("greenOffset"),
    term<&Tint::offsets, kBlue, "ColorTransform_get_blue_offset", "ColorTransform_set_blue_offset">("blueOffset"),
    term<&Tint::offsets, kAlpha, "ColorTransform_get_alpha_offset", "ColorTransform_set_alpha_offset">("alphaOffset"),
    accessor("rgb", bind_self<get_rgb, "ColorTransform_get_rgb">, bind_self<set_rgb, "ColorTransform_set_rgb">),
    method("concat", bind_pair<concat, "ColorTransform_concat">),
    method("toString", bind_self<to_string, "ColorTransform_to_string">),
};

// Transform. Without a sprite it reads zeros.

template <auto Getter>
Any get_matrix(Transform& transform, Call& call) {
    const Sprite* sprite = transform.sprite();
    return call.vm().make<as20::Matrix>(sprite != nullptr ? (sprite->*Getter)() : Matrix{.a = 0, .d = 0});
}

template <auto Getter>
Any get_colors(Transform& transform, Call& call) {
    const Sprite* sprite = transform.sprite();
    // Tint{} has zero multipliers too, so a missing clip reads as a tint that blanks everything,
    // not as one that changes nothing.
    return call.vm().make<as20::ColorTransform>(sprite != nullptr ? to_tint((sprite->*Getter)()) : Tint{});
}

Any get_bounds(Transform& transform, Call& call) {
    const Rectangle bounds = transform.sprite() != nullptr ? transform.sprite()->get_bounds() : Rectangle{};
    // Sprites describe bounds by their edges and scripts by corner and size; set_bounds() converts
    // the other way.
    return call.vm().make<as20::Rectangle>(as20::Area{bounds.xmin, bounds.ymin, bounds.width(), bounds.height()});
}

Any set_matrix(Transform& transform, const as20::Matrix& matrix) {
    if (Sprite* sprite = transform.sprite()) {
        sprite->set_matrix(matrix.value);
    }
    return Any::undefined();
}

// The tint replaces the whole colour transform of the clip, alpha included, after to_transform()
// has cut it to 16-bit terms.
Any set_colors(Transform& transform, const as20::ColorTransform& colors) {
    if (Sprite* sprite = transform.sprite()) {
        sprite->set_color_transform(to_transform(colors.value));
    }
    return Any::undefined();
}

Any set_bounds(Transform& transform, const as20::Rectangle& bounds) {
    if (Sprite* sprite = transform.sprite()) {
        sprite->set_bounds({bounds.value.x, bounds.value.y, bounds.value.right(), bounds.value.bottom()});
    }
    return Any::undefined();
}

// The setters are bound with bind_pair, so assigning something of another class leaves the clip as
// it was. The concatenated values have no setter.
constexpr Member kTransformMembers[] = {
    accessor("matrix", bind_self<get_matrix<&Sprite::get_matrix>, "Transform_get_matrix">,
             bind_pair<set_matrix, "Transform_set_matrix">),
    accessor("colorTransform", bind_self<get_colors<&Sprite::get_color_transform>, "Transform_get_color_transform">,
             bind_pair<set_colors, "Transform_set_color_transform">),
    accessor("pixelBounds", bind_self<get_bounds, "Transform_get_pixel_bounds">,
             bind_pair<set_bounds, "Transform_set_pixel_bounds">),
    read_only("concatenatedMatrix",
              bind_self<get_matrix<&Sprite::get_world_matrix>, "Transform_get_concatenated_matrix">),
    read_only("concatenatedColorTransform",
              bind_self<get_colors<&Sprite::get_world_color_transform>, "Transform_get_concatenated_color_transform">),
};

// Color.

constexpr const char* kPercentNames[kChannelCount] = {"ra", "ga", "ba", "aa"};
// Both name tables are indexed by Channel. The one above names the multipliers, which this class
// shows as percentages, and this one the offsets, which pass unscaled.
constexpr const char* kOffsetNames[kChannelCount] = {"rb", "gb", "bb", "ab"};

Any color_get_rgb(as10::Color& color, Call& /*call*/) {
    return color.sprite() != nullptr ? pack_rgb(to_tint(color.sprite()->get_color_transform())) : 0;
}

Any color_set_rgb(as10::Color& color, Call& call) {
    if (Sprite* sprite = color.sprite()) {
        // Starts from the clip's present colours because painted() leaves alpha alone, so a clip
        // keeps its transparency when its colour is set.
        sprite->set_color_transform(to_transform(painted(to_tint(sprite->get_color_transform()), call.integer(1))));
    }
    return Any::undefined();
}

// Without a sprite the result is an object with no members, not one full of zeros.
Any color_get_transform(as10::Color& color, Call& call) {
    const ObjectPtr result = call.vm().make_object();
    if (const Sprite* sprite = color.sprite()) {
        const ColorTransform& transform = sprite->get_color_transform();
        for (size_type channel = 0; channel < kChannelCount; ++channel) {
            // A stored kOne reads as 100 and half of it as 50. read_terms() turns the percentage
            // back.
            result->put(kPercentNames[channel], transform.multipliers.*kChannels[channel] * kPercent / kOne);
            result->put(kOffsetNames[channel], si32{transform.offsets.*kChannels[channel]});
        }
    }
    return result;
}

/// Each member that `source` has becomes a term, times `scale` over `unit`.
void read_terms(Object& source, std::span<const char* const> names, flt scale, flt unit, Color& terms) {
    for (size_type channel = 0; channel < kChannelCount; ++channel) {
        const Any value = source.get_member(source.vm().intern(names[channel]));
        // A missing, null or undefined member leaves its term as it is, which is what lets a
        // script pass only the members it wants to change.
        if (!value.is_null() && !value.is_undefined()) {
            terms.*kChannels[channel] = to_term(VM::to_float(value) * scale / unit);
        }
    }
}

Any color_set_transform(as10::Color& color, Call& call) {
    const ObjectPtr source = call.object<Object>(1, "arg1");
    if (Sprite* sprite = color.sprite(); sprite != nullptr && source) {
        // A copy, so both passes of read_terms() add to the present values and the sprite gets the
        // finished transform in one call. For the multipliers 50 becomes 50 * kOne / 100; the
        // offsets use 1 and 1 and stay unscaled.
        ColorTransform transform = sprite->get_color_transform();
        read_terms(*source, kPercentNames, kOne, kPercent, transform.multipliers);
        read_terms(*source, kOffsetNames, 1, 1, transform.offsets);
        sprite->set_color_transform(transform);
    }
    return Any::undefined();
}

constexpr Member kColorMembers[] = {
    method("getRGB", bind_self<color_get_rgb, "Color_get_rgb">),
    method("getTransform", bind_self<color_get_transform, "Color_get_transform">),
    method("setRGB", bind_self<color_set_rgb, "Color_set_rgb">),
    method("setTransform", bind_self<color_set_transform, "Color_set_transform">),
};

}  // namespace

// Color goes on the global object and the other two on `geom`. define_value_class() also suits the
// two clip holders, since all it asks of a class is kType and construct().
void install_transforms(Object& geom, Object& global) {
    define_value_class<as20::ColorTransform>(geom, "ColorTransform", kColorTransformMembers);
    define_value_class<Transform>(geom, "Transform", kTransformMembers);
    define_value_class<as10::Color>(global, "Color", kColorMembers);
}

}  // namespace ostrel::library
