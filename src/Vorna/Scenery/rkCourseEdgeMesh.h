// The road and its walls around the player as two triangle lists, on which the game draws its effects.
#pragma once

#include <array>
#include <span>

#include "Vorna/Course/rkCourseTracker.h"

namespace rk {

class CCourseEdgeMesh {
public:
    /// From 12 sections behind the tracker to 32 ahead, into both branches of a fork.
    void Build(const CCourseTracker& tracker);

    std::span<const SEffectTriangle> GetRoad() const { return std::span(m_road).first(m_roadCount); }
    std::span<const SEffectTriangle> GetWalls() const { return std::span(m_walls).first(m_wallCount); }

private:
    using Corners = std::array<Vec3, 4>;
    using TexCoords = std::array<STexCoord, 4>;

    void AddSections(const SArea& area, int first, int end);
    // A quad that does not fit is dropped whole.
    void AddRoadQuad(const Corners& corners, const TexCoords& texCoords);
    void AddWallQuad(const Corners& corners, const TexCoords& texCoords);

    std::array<SEffectTriangle, 100> m_road{};
    std::array<SEffectTriangle, 200> m_walls{};
    std::size_t m_roadCount = 0;
    std::size_t m_wallCount = 0;
    // Of the last build.
    const SArea* m_area = nullptr;
    int m_section = 0;
};

}  // namespace rk
