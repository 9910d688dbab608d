// Arithmetic on colours. Each function returns its output, which may be one of its inputs.
#pragma once

#include "engine/Math/Types.h"

qoColor* qoColorAdd(qoColor* out, const qoColor* a, const qoColor* b);
qoColor* qoColorSub(qoColor* out, const qoColor* a, const qoColor* b);
qoColor* qoColorScale(qoColor* out, const qoColor* c, float s);
qoColor* qoColorNegate(qoColor* out, const qoColor* c);
qoColor* qoColorModulate(qoColor* out, const qoColor* a, const qoColor* b);
qoColor* qoColorLerp(qoColor* out, const qoColor* a, const qoColor* b, float t);

/// Scale the distance from mid-grey, and from the colour's own luminance. Neither writes the output's alpha.
qoColor* qoColorContrast(qoColor* out, const qoColor* c, float s);
qoColor* qoColorSaturation(qoColor* out, const qoColor* c, float s);
