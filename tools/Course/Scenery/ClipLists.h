// The surroundings that no camera sees from deep inside a tunnel, and the clip files that hide them there. Each tunnel
// gets an effect polygon of its own; its clip file lists only what a depth cube, drawn from every eye that the game's
// cameras can have while the clip position lies in that polygon, never shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/Course/Scenery/Region.h"
#include "tools/Course/Scenery/Shape.h"
#include "tools/Course/Sight/SightProof.h"

namespace scenery {

/// The inner part of one tunnel: its effect polygon covers the road from cut `first` to cut `last`.
struct ClipZone {
    std::string name;  ///< The effect's, and the clip file's.
    const course::Area* area = nullptr;
    int first = 0;
    int last = 0;
};

std::vector<ClipZone> FindClipZones(const Region& region, const std::string& mapCode);

/// Collects a stage's models, then proves each zone's list.
class ClipProver {
public:
    explicit ClipProver(const Region& region);

    /// Road decks and furniture hide; the surroundings are what may be hidden. `number` counts from 0 in its category.
    void AddOccluder(int section, const Shape& shape);
    void AddCandidate(int section, int number, const Shape& shape);

    /// The names of the models that no eye of the zone sees, in the course script's terms.
    std::vector<std::string> Prove(const ClipZone& zone) const;

private:
    struct Model {
        int section = 0;
        std::string name;
        std::vector<sight::Triangle> faces;
    };

    const Region& m_region;
    std::map<Tile, int> m_sections;  ///< Section ids by tile.
    std::vector<Model> m_occluders;
    std::vector<Model> m_candidates;
};

/// The list file of a map and the clip files of its zones, as data/Course/Info/CourseClipTools.lua reads them.
std::string WriteClipList(const std::vector<ClipZone>& zones);
std::string WriteClipFile(const std::vector<std::string>& models);
/// The course's default clip distance file, "Default": the draw distances that the proofs take as the game's.
std::string WriteDefaultClipDistances();

}  // namespace scenery
