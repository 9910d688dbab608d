// What the paint passes share: drawing into a render texture, and the sprite with which they do it.
#pragma once

#include <cstdint>

#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"

class PaintTarget {
public:
    explicit PaintTarget(std::uint32_t index);
    PaintTarget(const PaintTarget&) = delete;
    PaintTarget& operator=(const PaintTarget&) = delete;
    /// Ends the drawing.
    ~PaintTarget();

    bool Exists() const { return m_bExists; }
    int GetWidth() const { return m_niWidth; }
    int GetHeight() const { return m_niHeight; }

    /// Sends the draws that follow to the cleared target.
    bool Begin(const qoColor& clearColor);

    /// An unblended sprite that covers the target.
    qoSprite MakeSprite(std::uint32_t texture) const;
    /// The same through one of the shader library's programs.
    qoSprite MakeSprite(std::uint32_t texture, int program) const;

private:
    std::uint32_t m_uiIndex;
    int m_niWidth = 0;
    int m_niHeight = 0;
    bool m_bExists = false;
    bool m_bBegun = false;
    qoMatrixScope m_matrixScope;
};
