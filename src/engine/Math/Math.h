// All of the engine's math. A header that only needs the types includes Types.h.
#pragma once

#include "engine/Math/Color.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/MatrixHelpers.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Scalar.h"
#include "engine/Math/Vector.h"
