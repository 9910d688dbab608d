#include "tools/Course/Scenery/ClipLists.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "tools/Course/Scenery/Roadway.h"
#include "tools/Course/Sight/RoadEyes.h"

namespace scenery {
namespace {

constexpr double kInset = 100.0;       ///< Metres from each portal to the zone: nearer, the outside shows.
constexpr double kLeastLength = 60.0;  ///< Metres: a shorter zone is not worth its look-ups.
/// Metres beyond the zone's ends that are sampled too: a chase camera's reach, the ground a car covers in the frame
/// that the clip flags lag behind its position, and some to spare.
constexpr double kMargin = 20.0;
/// The course's draw distances, which its default clip distance file gives the game, in metres by that file's names
/// of the categories. The other categories get the tools script's default.
struct DrawDistance {
    const char* category;
    double metres;
};
constexpr DrawDistance kDrawDistances[] = {{"ROAD", 800.0}, {"ONRD", 700.0}, {"LONG", 900.0}, {"REFC", 70.0}};

constexpr double GetDrawDistance(std::string_view category) {
    for (const DrawDistance& distance : kDrawDistances) {
        if (distance.category == category) {
            return distance.metres;
        }
    }
    throw std::logic_error("a category without a draw distance");
}

/// The game's draw distance of road decks and furniture, the models that hide others: the smaller of the two.
constexpr double kOccluderDrawDistance = std::min(GetDrawDistance("ROAD"), GetDrawDistance("ONRD"));
/// Metres: farther occluders are left out, which only lets more be seen.
constexpr double kOccluderReach = 400.0;
/// Candidates farther than this from every sample are never drawn there, in metres.
constexpr double kCandidateReach = 1500.0;

sight::Vec ToVec(const qoVector3& v) {
    return {v.x, v.y, v.z};
}

std::vector<sight::Triangle> ToTriangles(const Shape& shape, bool solidOnly) {
    std::vector<sight::Triangle> faces;
    for (const auto& face : shape.GetFaces(solidOnly)) {
        faces.push_back({ToVec(face[0]), ToVec(face[1]), ToVec(face[2])});
    }
    return faces;
}

double GetSpacing(const course::Area& area) {
    return area.length / std::max<std::size_t>(1, area.sections.size() - 1);
}

/// The road under an eye is seen from above in the game, so its top must be a front; else the proof would take the
/// renderer's culling the wrong way round.
void CheckFacing(const std::vector<sight::Triangle>& faces, sight::Vec eye) {
    const sight::Triangle* under = nullptr;
    double highest = -1e30;
    for (const sight::Triangle& face : faces) {
        const auto side = [&](int i) {
            const sight::Vec& a = face[i];
            const sight::Vec& b = face[(i + 1) % 3];
            return (b.x - a.x) * (eye.z - a.z) - (b.z - a.z) * (eye.x - a.x);
        };
        const bool inside =
            (side(0) >= 0 && side(1) >= 0 && side(2) >= 0) || (side(0) <= 0 && side(1) <= 0 && side(2) <= 0);
        const double height = (face[0].y + face[1].y + face[2].y) / 3;
        const sight::Vec normal = sight::Cross(face[1] - face[0], face[2] - face[0]);
        if (inside && height < eye.y && height > highest &&
            std::abs(normal.y) > 0.9 * std::sqrt(sight::Dot(normal, normal))) {
            highest = height;
            under = &face;
        }
    }
    if (under == nullptr || !sight::Proof::IsFront(*under, eye)) {
        throw std::logic_error("the road under a clip zone's eye does not face up");
    }
}

}  // namespace

std::vector<ClipZone> FindClipZones(const Region& region, const std::string& mapCode) {
    std::vector<ClipZone> zones;
    for (const course::Area* area : region.GetAreas()) {
        const int cuts = static_cast<int>(area->sections.size());
        const int inset = static_cast<int>(std::ceil(kInset / GetSpacing(*area)));
        for (int cut = 0; cut < cuts; ++cut) {
            if (!IsInTunnel(*area, cut) || (cut > 0 && IsInTunnel(*area, cut - 1))) {
                continue;
            }
            int end = cut;
            while (end + 1 < cuts && IsInTunnel(*area, end + 1)) {
                ++end;
            }
            const int first = cut + inset;
            const int last = end - inset;
            if ((last - first) * GetSpacing(*area) >= kLeastLength) {
                char number[8];
                std::snprintf(number, sizeof number, "%03d", static_cast<int>(zones.size() + 1) % 1000);
                zones.push_back({"EFFECT_POS_TunnelClip_" + mapCode + '_' + number, area, first, last});
            }
        }
    }
    return zones;
}

ClipProver::ClipProver(const Region& region) : m_region(region) {
    int id = 0;
    for (const District& district : region.GetDistricts()) {
        m_sections[district.tile] = ++id;
    }
}

void ClipProver::AddOccluder(int section, const Shape& shape) {
    m_occluders.push_back({section, "", ToTriangles(shape, true)});
}

void ClipProver::AddCandidate(int section, int number, const Shape& shape) {
    const std::string name = "S" + std::to_string(section) + "_LONG_" + std::to_string(number);
    m_candidates.push_back({section, name, ToTriangles(shape, false)});
}

std::vector<std::string> ClipProver::Prove(const ClipZone& zone) const {
    const course::Area& area = *zone.area;
    const double spacing = GetSpacing(area);
    const double start = std::max(0.0, zone.first * spacing - kMargin);
    const double end = std::min(area.length, zone.last * spacing + kMargin);

    std::vector<sight::Vec> eyes;
    for (const sight::RoadEye& eye : sight::GetRoadEyes(area, start, end)) {
        eyes.push_back(ToVec(ToWorld(eye.place, eye.height)));
    }

    // Only what lies within reach of some eye takes part.
    sight::Vec low = eyes.front();
    sight::Vec high = low;
    for (const sight::Vec& eye : eyes) {
        low = {std::min(low.x, eye.x), 0, std::min(low.z, eye.z)};
        high = {std::max(high.x, eye.x), 0, std::max(high.z, eye.z)};
    }
    const auto within = [&](const std::vector<sight::Triangle>& faces, double metres) {
        const double reach = metres * kUnitsPerMetre;
        return std::ranges::any_of(faces, [&](const sight::Triangle& face) {
            return std::ranges::any_of(face, [&](const sight::Vec& corner) {
                return corner.x > low.x - reach && corner.x < high.x + reach && corner.z > low.z - reach &&
                       corner.z < high.z + reach;
            });
        });
    };
    sight::Proof proof(
        {.widening = 3, .occluderReach = std::min(kOccluderDrawDistance, kOccluderReach) * kUnitsPerMetre});
    std::vector<sight::Triangle> nearby;
    for (const Model& model : m_occluders) {
        if (within(model.faces, kOccluderReach)) {
            proof.AddOccluder(model.section, model.faces);
            nearby.insert(nearby.end(), model.faces.begin(), model.faces.end());
        }
    }
    CheckFacing(nearby, eyes.front());
    std::vector<const Model*> candidates;
    for (const Model& model : m_candidates) {
        if (within(model.faces, kCandidateReach)) {
            proof.AddCandidate(model.faces);
            candidates.push_back(&model);
        }
    }

    // The sections that are drawn around an eye: its own and those that the course lists as its neighbours.
    const std::vector<District>& districts = m_region.GetDistricts();
    for (const sight::Vec& eye : eyes) {
        std::vector<int> groups;
        const auto found = m_sections.find(Tile::At({eye.z / kUnitsPerMetre, eye.x / kUnitsPerMetre}));
        if (found != m_sections.end()) {
            groups.push_back(found->second);
            const std::vector<int>& neighbours = districts[found->second - 1].neighbours;
            groups.insert(groups.end(), neighbours.begin(), neighbours.end());
        }
        proof.Look(eye, groups);
    }
    std::vector<std::string> hidden;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!proof.IsSeen(static_cast<int>(i))) {
            hidden.push_back(candidates[i]->name);
        }
    }
    return hidden;
}

std::string WriteClipList(const std::vector<ClipZone>& zones) {
    std::string text = "FILES = {\n";
    for (const ClipZone& zone : zones) {
        text += "  \"" + zone.name + "\",\n";
    }
    return text + "}\n";
}

std::string WriteDefaultClipDistances() {
    std::string text = "DISTANCES = {";
    for (const DrawDistance& distance : kDrawDistances) {
        text += (&distance == kDrawDistances ? "" : ", ") + std::string(distance.category) + " = " +
                std::to_string(std::lround(distance.metres * kUnitsPerMetre));
    }
    return text + "}\n";
}

std::string WriteClipFile(const std::vector<std::string>& models) {
    std::string text = "MODELS = {\n";
    for (const std::string& model : models) {
        text += "  \"" + model + "\",\n";
    }
    return text + "}\n";
}

}  // namespace scenery
