// The parts of a car, laid on its hull. Shapes and points are in the hull's space.
#pragma once

#include "tools/Car/Hull.h"

namespace tools::car {

class Body {
public:
    /// `paint` is the surface of its panels, `plate` that of its number plates.
    Body(const Hull& hull, Surface paint, Surface plate) : m_hull(hull), m_ePaint(paint), m_ePlate(plate) {}

    /// All that dress-up parts never replace, without the glass.
    Shape Shell() const;
    Shape Windows(Surface glass) const;
    Shape TeamSticker() const;
    Shape Interior() const;
    Shape Driver() const;
    Shape RollCage() const;
    /// Over both number plates, larger by the margin.
    Shape Plates(Surface surface, float margin, float lift) const;

    Shape Aero(const AeroKit& kit) const;
    Shape Bonnet(int variant) const;
    Shape BootLid(bool isCarbon) const;
    Shape Wing(const WingStyle& wing) const;
    Shape Mirrors(int variant) const;
    Shape Mufflers(bool isTwin) const;

    Shape HeadLights() const;
    Shape TailLights() const;
    Shape StopLights() const;

    /// A sheet just above the ground, that reaches beyond the body by the margin.
    Shape Ground(Surface surface, float margin, float height) const;

    std::vector<qoVector3> GetHeadLightPoints() const;
    std::vector<qoVector3> GetTailLampPoints() const;
    std::vector<qoVector3> GetMufflerPoints(bool isTwin) const;

private:
    /// A piece of the hull.
    struct Patch {
        float fromAround;
        float toAround;
        float fromUp;
        float toUp;
    };

    static constexpr Patch kHeadLamp = {0.27f, 0.66f, 0.74f, 1.35f};
    static constexpr Patch kTailLamp = {2.44f, 2.79f, 0.7f, 1.0f};

    Sheet Panel(Surface surface, const Patch& patch, const Steps& up) const;
    Sheet Overlay(const Patch& patch, float lift) const;
    Sheet CabinPane(Surface surface, const Patch& patch) const;
    Shape Lamps(Surface surface, const Patch& patch, float lift) const;
    std::vector<qoVector3> GetLampPoints(const Patch& patch) const;
    void AddOpening(Shape& shape, const Patch& patch) const;
    void AddValance(Shape& shape, Surface surface, float from, float to, float drop, float reach) const;
    void AddDeckVent(Shape& shape, float x, float z, float width) const;
    void AddScoop(Shape& shape, Surface surface, float z, float width, float height) const;
    float GetBonnetEnd() const;
    float GetBootStart() const;

    const Hull& m_hull;
    Surface m_ePaint;
    Surface m_ePlate;
};

}  // namespace tools::car
