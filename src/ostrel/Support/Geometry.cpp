/*
 * Chains colour transforms and applies them to colours, channel by channel, in integer arithmetic
 * where a multiplier of 256 means one.
 */
#include "ostrel/Support/Geometry.h"

#include <algorithm>

namespace ostrel {
namespace {

constexpr si16 Color::*kChannels[] = {&Color::red, &Color::green, &Color::blue, &Color::alpha};

constexpr int scale(int value, int multiplier) {
    // The division cuts towards zero: 255 with multiplier 128 gives 127, and -255 gives -127.
    return value * multiplier / ColorTransform::kOne;
}

}  // namespace

ColorTransform ColorTransform::operator*(const ColorTransform& inner) const {
    ColorTransform product;
    for (const auto channel : kChannels) {
        const int multiplier = multipliers.*channel;
        product.multipliers.*channel = static_cast<si16>(scale(inner.multipliers.*channel, multiplier));
        // The inner offset is scaled too, because it is added before this transform multiplies: 20
        // under multiplier 128 and offset 5 becomes 5 + 10 = 15.
        product.offsets.*channel = static_cast<si16>(offsets.*channel + scale(inner.offsets.*channel, multiplier));
    }
    return product;
}

Color ColorTransform::apply(const Color& color) const {
    Color result;
    for (const auto channel : kChannels) {
        const int value = scale(color.*channel, multipliers.*channel) + offsets.*channel;
        result.*channel = static_cast<si16>(std::clamp<int>(value, 0, kOne));
    }
    return result;
}

}  // namespace ostrel
