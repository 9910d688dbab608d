/*
 * Builds the road surface and a wall along each side, as display triangles, for a window of
 * sections around the tracker. Build does nothing until the tracker enters another section or
 * area; then it empties both lists and refills them through AddSections from the neighbouring
 * areas and the tracker's own.
 */
#include "Vorna/Scenery/rkCourseEdgeMesh.h"

#include <algorithm>

namespace rk {
namespace {

constexpr int kSectionsBehind = 12;
constexpr int kSectionsAhead = 32;
constexpr Vec3 kWallHeight{0.0f, 900.0f, 0.0f};
constexpr float kTextureSpan = 60000.0f;  ///< A road this wide reaches from the texture's middle to its edge, and on.
constexpr std::array<STexCoord, 4> kWallTexCoords{{{0.023f, 1.0f}, {0.023f, 0.0f}, {0.012f, 0.0f}, {0.012f, 1.0f}}};

void AddQuad(std::span<SEffectTriangle> list, std::size_t& count, const std::array<Vec3, 4>& p,
             const std::array<STexCoord, 4>& t) {
    // A quad goes in whole or not at all, and a full list drops it silently. The triangles share
    // the diagonal from p[0] to p[2], so the corners must run round the quad in order.
    if (count + 2 <= list.size()) {
        list[count++] = {{p[0] * kToDisplay, p[1] * kToDisplay, p[2] * kToDisplay}, {t[0], t[1], t[2]}};
        list[count++] = {{p[0] * kToDisplay, p[2] * kToDisplay, p[3] * kToDisplay}, {t[0], t[2], t[3]}};
    }
}

float HalfTextureWidth(Vec3 left, Vec3 right) {
    // A road 12000 wide gives 0.2 and spans 0.3 to 0.7 of the texture; from 30000 on it takes the
    // full width.
    return std::min(Length(right - left) / kTextureSpan, 0.5f);
}

}  // namespace

void CCourseEdgeMesh::Build(const CCourseTracker& tracker) {
    const SArea& area = tracker.GetArea();
    if (m_area == &area && m_section == tracker.GetSection()) {
        return;
    }
    m_area = &area;
    m_section = tracker.GetSection();
    m_roadCount = 0;
    m_wallCount = 0;

    // Below zero near the start of an area, and the missing sections then come from the end of the
    // previous one: at section 5 this is -7, so an area of 100 gives its sections 93 to 99.
    const int first = m_section - kSectionsBehind;
    const int end = m_section + kSectionsAhead;
    if (const SArea* behind = area.prev[kLeftBranch]) {
        AddSections(*behind, behind->sections.count + first, behind->sections.count);
    }
    for (const SArea* ahead : area.next) {
        if (ahead != nullptr) {
            // At section 90 of 100 the window ends at 122, so each area ahead adds its first 22
            // sections. A count of zero or less adds none.
            AddSections(*ahead, 0, end - area.sections.count);
        }
    }
    AddSections(area, first, end);
}

void CCourseEdgeMesh::AddSections(const SArea& area, int first, int end) {
    for (int i = std::max(first, 0); i < std::min(end, area.sections.count); ++i) {
        const Vec3 left0 = GetSectionLeft(area.sections[i]);
        const Vec3 right0 = GetSectionRight(area.sections[i]);
        // The last pass reads the section at index count, so an area must hold one beyond its
        // count.
        const Vec3 left1 = GetSectionLeft(area.sections[i + 1]);
        const Vec3 right1 = GetSectionRight(area.sections[i + 1]);
        const float w0 = HalfTextureWidth(left0, right0);
        const float w1 = HalfTextureWidth(left1, right1);
        AddRoadQuad({left0, right0, right1, left1},
                    {{{0.5f - w0, 1.0f}, {0.5f + w0, 1.0f}, {0.5f + w1, 0.0f}, {0.5f - w1, 0.0f}}});
        AddWallQuad({left0, left1, left1 + kWallHeight, left0 + kWallHeight}, kWallTexCoords);
        // Runs back from right1 to right0, so that both walls have the same winding when seen from
        // the road.
        AddWallQuad({right1, right0, right0 + kWallHeight, right1 + kWallHeight}, kWallTexCoords);
    }
}

void CCourseEdgeMesh::AddRoadQuad(const Corners& corners, const TexCoords& texCoords) {
    AddQuad(m_road, m_roadCount, corners, texCoords);
}

void CCourseEdgeMesh::AddWallQuad(const Corners& corners, const TexCoords& texCoords) {
    AddQuad(m_walls, m_wallCount, corners, texCoords);
}

}  // namespace rk
