#include "engine/Math/Color.h"

#include "engine/Math/Lanes.h"

using namespace QO::Lanes;

namespace {

constexpr qoColor kLuminanceWeights = {0.2125f, 0.7154f, 0.0721f, 0.0f};

qoColor* ScaleAboutGrey(qoColor* out, const qoColor& color, double grey, float s) {
    const Exact greys = {grey, grey, grey, grey};
    return Store(out, WithW(greys + (ToExact(color) - greys) * s, out->a));
}

}  // namespace

qoColor* qoColorAdd(qoColor* out, const qoColor* a, const qoColor* b) {
    return Store(out, ToFast(*a) + ToFast(*b));
}

qoColor* qoColorSub(qoColor* out, const qoColor* a, const qoColor* b) {
    return Store(out, ToFast(*a) - ToFast(*b));
}

qoColor* qoColorScale(qoColor* out, const qoColor* c, float s) {
    return Store(out, ToFast(*c) * s);
}

qoColor* qoColorNegate(qoColor* out, const qoColor* c) {
    return Store(out, -ToFast(*c));
}

qoColor* qoColorModulate(qoColor* out, const qoColor* a, const qoColor* b) {
    return Store(out, ToFast(*a) * ToFast(*b));
}

qoColor* qoColorLerp(qoColor* out, const qoColor* a, const qoColor* b, float t) {
    return Store(out, Lerp(ToExact(*a), ToExact(*b), t));
}

qoColor* qoColorContrast(qoColor* out, const qoColor* c, float s) {
    return ScaleAboutGrey(out, *c, 0.5, s);
}

qoColor* qoColorSaturation(qoColor* out, const qoColor* c, float s) {
    return ScaleAboutGrey(out, *c, Dot(WithW(ToExact(*c), 0.0f), ToExact(kLuminanceWeights))[0], s);
}
