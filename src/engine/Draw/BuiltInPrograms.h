// The programs of src/engine/shader, with which lines, sprites, strips and particles are drawn.
#pragma once

#include <cstdint>

#include "engine/Math/Types.h"

namespace QO {
class PrimitiveCommand;
}

namespace QO::Draw {

/// Each is loaded under its number as a fixed global index.
enum class BuiltIn : std::int32_t {
    WorldLines = -15,
    ScreenLines = -14,
    WorldSprite = -13,
    ScreenSprite = -12,
    Particle = -11,
    WorldStrip = -10,
    ScreenStrip = -9,
    Clear = -2,
};

/// What a draw hands its program. A program takes the values that it declares.
struct DrawValues {
    qoVector4 textureSize;
    qoColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    qoVector4 zOffset;
    const qoMatrix* transform = nullptr;  ///< Screen draws only: the others get theirs from the current matrix.
};

/// A command in frame memory with its program, and a snapshot of the program's parameters with these values; null when
/// the program is not loaded. Automatic matrices see `current` as the current matrix, or the calling thread's own when
/// it is null. Any thread.
PrimitiveCommand* NewBuiltInCommand(BuiltIn program, const DrawValues& values, const qoMatrix* current = nullptr);
PrimitiveCommand* NewOwnProgramCommand(std::uint32_t index, const DrawValues& values,
                                       const qoMatrix* current = nullptr);

}  // namespace QO::Draw

/// For qoInit and qoTerm: load and release the programs of the two line and the five sprite families.
void qoDrawLinesInit();
void qoDrawLinesTerm();
void qoDrawSpritesInit();
void qoDrawSpritesTerm();

/// The program that fills a quad with one colour comes and goes with the shader buffer.
void qoDrawClearProgramInit();
void qoDrawClearProgramTerm();
