// What stands beside the roads, and the sky over them.
#pragma once

#include <set>

#include "tools/Course/Scenery/Region.h"
#include "tools/Course/Scenery/Shape.h"

namespace scenery {

/// Fills the plots of a grid with buildings or trees: each plot once, with the first stretch that comes near it.
class Surroundings {
public:
    Surroundings(const Region& region, const Look& look) : m_region(region), m_look(look) {}

    Shape Build(const Stretch& stretch);

private:
    using Plot = std::pair<int, int>;

    void AddBuilding(Shape& shape, Plot plot, course::Point centre, const course::Section& cut) const;
    void AddTree(Shape& shape, Plot plot, course::Point centre, const course::Section& cut) const;

    const Region& m_region;
    Look m_look;
    std::set<Plot> m_taken;
};

/// A sphere around the origin that fits inside the far clip plane.
Shape BuildSky(Surface surface, const Look& look);

}  // namespace scenery
