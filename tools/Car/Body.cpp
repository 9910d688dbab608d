// The numbers here are the drawing of the parts: lengths in units of 0.1 m, and places on the hull.
#include "tools/Car/Body.h"

#include <cmath>

namespace tools::car {
namespace {

// Distances off the surface that keep two sheets from lying in one plane. The lights cover the
// same patches as the lamps in Shell, so their lift must stay the greater of the two.
constexpr float kOverlayLift = 0.07f;
constexpr float kLightLift = 0.13f;
constexpr float kWeaveScale = 0.7f;
constexpr Uv kPlainPaint = {0.5f, 0.6f};  ///< Where no seam is drawn.

// A stretch of the cabin in the `around` coordinate, which runs from 0 at the middle of the front
// to 3 at the middle of the rear. Each bay must start where the one before ends, or the cabin gets
// a gap.
struct CabinBay {
    float from;
    float to;
    bool isGlass;
};

/// Windscreen, pillars and windows, from front to rear.
constexpr CabinBay kCabinBays[] = {{0, 0.52f, true},      {0.52f, 0.64f, false}, {0.64f, 1.58f, true},
                                   {1.58f, 1.63f, false}, {1.63f, 1.96f, true},  {1.96f, 2.52f, false},
                                   {2.52f, 3, true}};

// Takes the texture place from the point itself, not from the sheet's steps, so the weave keeps
// its scale on sheets of any size and runs on from one to the next.
Uv Weave(float, float, const qoVector3& point) {
    return {(point.x + point.z) * kWeaveScale, (point.y + point.x - point.z) * kWeaveScale};
}

/// Every so many of the steps, with both ends: the steps of a model made at less detail.
Steps Thinned(const Steps& steps, float detail) {
    // Detail must be above zero. At 0.5 every second step is kept: {1, 1.5, 2, 2.4, 3} becomes {1,
    // 2, 3}. At 0.7 the quotient rounds to 1 and nothing is dropped.
    const auto every = static_cast<std::size_t>(std::lround(1 / detail));
    if (every <= 1 || steps.size() <= 2) {
        return steps;
    }
    Steps thinned;
    // The loop stops short of the last step, which is added below whatever the stride, so that it
    // is neither lost nor doubled and neighbouring sheets still meet.
    for (std::size_t index = 0; index + 1 < steps.size(); index += every) {
        thinned.push_back(steps[index]);
    }
    thinned.push_back(steps.back());
    return thinned;
}

std::vector<qoVector3> BothSides(std::vector<qoVector3> points) {
    // Walks a copy, because adding to the vector being walked could move its storage and would
    // never reach an end. The mirrored points follow the given ones in the same order.
    for (const qoVector3& point : std::vector(points)) {
        points.push_back({-point.x, point.y, point.z});
    }
    return points;
}

}  // namespace

// Only the `around` range of the patch counts here: the steps that Overlay makes from its heights
// are replaced by `up`. The lambdas hold `this`, so the sheet must not outlive the body.
Sheet Body::Panel(Surface surface, const Patch& patch, const Steps& up) const {
    Sheet sheet = Overlay(patch, 0);
    sheet.u = m_hull.GetStations(patch.fromAround, patch.toAround);
    sheet.v = Thinned(up, m_hull.GetDetail());
    // Steps under the hull's lower edge are raised to it. With the edge at 0.3, steps 0 and 0.25
    // both become 0.3, while 0.55 stays.
    sheet.trim = [this](float around, float step) { return std::max(step, m_hull.GetLowerEdge(around)); };
    sheet.uv = [this](float, float step, const qoVector3& point) { return m_hull.GetPaintUv(step, point); };
    if (surface == Surface::Carbon) {
        sheet.uv = Weave;
    }
    return sheet;
}

// The patch is in hull coordinates, not lengths: `around` from front to rear and `up` from the
// lower edge over the side to the top. A patch that reaches above 1 gets more steps in height.
Sheet Body::Overlay(const Patch& patch, float lift) const {
    return {.u = Even(patch.fromAround, patch.toAround, m_hull.Scaled(6, 2)),
            .v = Even(patch.fromUp, patch.toUp, m_hull.Scaled(patch.toUp > 1 ? 4 : 2)),
            .point = [this](float around, float up) { return m_hull.Body(around, up); },
            .lift = lift};
}

Sheet Body::CabinPane(Surface surface, const Patch& patch) const {
    // Wide bays get more steps: the window from 0.64 to 1.58 gets 1 + 6 = 7 before scaling, the
    // pillar from 0.52 to 0.64 just 1. A patch that starts at 1 or higher takes the fixed steps
    // from 1 to 3, whatever its upper end says.
    const int steps = m_hull.Scaled(1 + static_cast<int>((patch.toAround - patch.fromAround) * 7));
    Sheet sheet = {.u = Even(patch.fromAround, patch.toAround, steps),
                   .v = patch.fromUp < 1 ? Even(patch.fromUp, patch.toUp, m_hull.Scaled(3))
                                         : Thinned({1, 1.5f, 2, 2.4f, 3}, m_hull.GetDetail()),
                   .point = [this](float around, float up) { return m_hull.Cabin(around, up); }};
    if (surface == m_ePaint) {
        // All of the cabin takes the paint of the body's top.
        sheet.uv = [this](float, float, const qoVector3& point) { return m_hull.GetPaintUv(2, point); };
    }
    return sheet;
}

// Z grows towards the nose, so this lies 2 units behind the cowl. Shell starts its fixed top here
// and Bonnet ends here; both must use this value to meet without a gap.
float Body::GetBonnetEnd() const {
    return m_hull.AroundAt(m_hull.GetStyle().cowl - 2);
}

// The counterpart at the rear, 2 units ahead of the cabin's end, where Shell's fixed top stops and
// BootLid starts.
float Body::GetBootStart() const {
    return m_hull.AroundAt(m_hull.GetStyle().cabinRear + 2);
}

// Builds one side and mirrors it, then adds what already spans both sides. Two kinds of gap are
// left on purpose: the top ahead of and behind the cabin for Bonnet and BootLid, and the glass
// bays for Windows.
Shape Body::Shell() const {
    const BodyStyle& style = m_hull.GetStyle();
    Shape half;
    // The side of the body, all the way from front to rear. Heights 0 to 2 are the side and 2 to 3
    // the top, which the next sheet adds for the middle stretch.
    half.AddSheet(m_ePaint, Panel(m_ePaint, {0, 3, 0, 2}, {0, 0.25f, 0.55f, 0.8f, 1, 1.33f, 1.66f, 2}));
    half.AddSheet(m_ePaint, Panel(m_ePaint, {GetBonnetEnd(), GetBootStart(), 2, 3}, {2, 2.3f, 3}));
    for (const CabinBay& bay : kCabinBays) {
        // Heights 1 to 3 are the roof and are closed over every bay; heights 0 to 1 are closed for
        // pillars only.
        half.AddSheet(m_ePaint, CabinPane(m_ePaint, {bay.from, bay.to, 1, 3}));
        if (!bay.isGlass) {
            half.AddSheet(m_ePaint, CabinPane(m_ePaint, {bay.from, bay.to, 0, 1}));
        }
    }
    half.AddSheet(Surface::HeadLamp, Overlay(kHeadLamp, kOverlayLift));
    half.AddSheet(style.hasRoundLamps ? Surface::RoundTailLamp : Surface::BarTailLamp,
                  Overlay(kTailLamp, kOverlayLift));
    half.AddSheet(Surface::Winker, Overlay({0.68f, 0.8f, 0.76f, 0.92f}, kOverlayLift));
    half.AddSheet(Surface::Black, Overlay({kTailLamp.toAround, 3, 0.76f, 0.96f}, kOverlayLift));
    half.AddSheet(Surface::Black, Overlay({2.35f, 3, 0, 0.2f}, kOverlayLift));
    AddOpening(half, {0, 0.23f, 0.76f, 1.1f});

    // Parts added after this are not mirrored, so they must cover both sides themselves.
    Shape shape = half.BothSides();
    shape.Add(Plates(m_ePlate, 0, 0));
    // The floor, and the backs of the wheel wells.
    const float inner = m_hull.GetWheel(ProCarParam::kFront).x - kTireHalfWidth - 0.7f;
    Shape floor;
    // As wide as the space between the front tyres, less 0.7 on each side. Its flat top is taken
    // from the deck at the front end and set 0.3 lower.
    floor.AddBox(Surface::Black, {-inner, m_hull.GetFloor(), style.rearAxle - 4.2f},
                 {inner, m_hull.Deck(inner, style.frontAxle + 4.2f).y - 0.3f, style.frontAxle + 4.2f});
    shape.Add(floor.Hidden());
    // `cargo` is the height of the load's top in the car's own coordinates, not above the deck;
    // zero means no load.
    if (style.cargo > 0) {
        shape.AddBox(Surface::White, {-style.width / 2, m_hull.Deck(0, style.tail).y, style.tail + 0.2f},
                     {style.width / 2, style.cargo, style.cabinRear - 0.5f});
    }
    return shape;
}

// Fills exactly the openings that Shell leaves, from the same table of bays, so both must keep the
// heights 0 to 1.
Shape Body::Windows(Surface glass) const {
    Shape half;
    for (const CabinBay& bay : kCabinBays) {
        if (bay.isGlass) {
            half.AddSheet(glass, CabinPane(glass, {bay.from, bay.to, 0, 1}));
        }
    }
    return half.BothSides();
}

// The sheet runs past 3 onto the other side, with the rear's middle at its centre, and is not
// mirrored: a mirrored half would turn the name's letters round.
Shape Body::TeamSticker() const {
    // Across the rear window, where the chase camera sees it. The name stands in the lower half of its texture.
    Sheet sheet = {.u = Even(2.62f, 3.38f, 8),
                   .v = Even(0.3f, 0.95f, 3),
                   .point = [this](float around, float up) { return m_hull.Cabin(around, up); },
                   .lift = kOverlayLift};
    // The divisors are the sheet's own width and height, 3.38 - 2.62 and 0.95 - 0.3, so they must
    // change with its ranges. At `around` 3 the texture's middle, 0.5, is reached.
    sheet.uv = [&](float around, float up, const qoVector3&) {
        return Uv{(around - 2.62f) / 0.76f, std::lerp(0.99f, 0.6f, (up - 0.3f) / 0.65f)};
    };
    Shape shape;
    shape.AddSheet(Surface::Sticker, sheet);
    return shape;
}

Shape Body::Interior() const {
    const BodyStyle& style = m_hull.GetStyle();
    Shape half;
    // Runs from the foot of the cabin wall at share 0 to the car's middle line at share 1. A foot
    // at x 8 gives 7.68, then 0. The 0.96 keeps the edge inside the wall.
    const auto floor = [this](float around, float share) {
        const qoVector3 foot = m_hull.Cabin(around, 0);
        return m_hull.Deck(foot.x * 0.96f * (1 - share), foot.z);
    };
    half.AddSheet(Surface::Black, {.u = Even(0, 3, 18), .v = Even(0, 1, 3), .point = floor, .lift = kOverlayLift});
    // Placed 55 % of the way from the roof's front to its rear. Driver uses the same share and the
    // same distance from the middle, so the two must be changed together.
    const qoVector3 seat = m_hull.Deck(3.2f, std::lerp(style.roofFront, style.roofRear, 0.55f));
    half.AddBox(Surface::Black, seat + qoVector3{-1.8f, 0, -0.5f}, seat + qoVector3{1.8f, 1, 0.3f});
    half.AddBox(Surface::Black, seat + qoVector3{-0.9f, 1, -0.5f}, seat + qoVector3{0.9f, 2.2f, 0.2f});
    return half.BothSides();
}

Shape Body::Driver() const {
    const BodyStyle& style = m_hull.GetStyle();
    Shape helmet;
    // Pairs of a place on the axis and the radius there: a ball of radius 1 in four bands.
    helmet.AddTurned(Surface::White, {{-1, 0}, {-0.75f, 0.7f}, {0, 1}, {0.75f, 0.7f}, {1, 0}}, 8);
    // On the negative side only and never mirrored, so the other seat stays empty.
    return helmet.Moved(m_hull.Deck(-3.2f, std::lerp(style.roofFront, style.roofRear, 0.55f)) +
                        qoVector3{0, 1.4f, 1.4f});
}

Shape Body::RollCage() const {
    // Draws a point of the cabin in towards the middle and down a little, so that the tubes do not
    // pierce the roof or the glass.
    const auto inside = [this](float around, float up) {
        const qoVector3 point = m_hull.Cabin(around, up);
        return qoVector3{point.x * 0.86f, point.y - 0.35f, point.z};
    };
    const qoVector3 top = inside(1.8f, 1);
    Shape half;
    half.AddBeam(Surface::Cage, inside(1.7f, 0), top, 0.4f);
    // Half of the crossbar, ending on the middle line, where its mirror image carries on.
    half.AddBeam(Surface::Cage, top, {0, top.y, top.z}, 0.4f);
    // The diagonal goes to the foot on the opposite side; mirroring makes the second one, and the
    // two cross behind the seats.
    const qoVector3 foot = inside(2.4f, 0);
    half.AddBeam(Surface::Cage, top, {-foot.x, foot.y, foot.z}, 0.4f);
    return half.BothSides();
}

// The margin widens the sheet on all four sides and the lift moves it further out, so a larger
// sheet can be laid over the same places.
Shape Body::Plates(Surface surface, float margin, float lift) const {
    const float halfWidth = 1.75f + margin;
    const float halfHeight = 0.85f + margin;
    Shape shape;
    for (const bool isFront : {true, false}) {
        // Turns both the width and the way out for the rear, so that each sheet faces away from
        // the car and its lettering is not mirrored.
        const float facing = isFront ? 1 : -1;
        const qoVector3 middle = m_hull.Body(isFront ? 0 : 3, isFront ? 0.4f : 0.48f);
        Sheet sheet = {
            .u = {-1, 1}, .v = {-1, 1}, .point = [=](float across, float up) {
                return middle + qoVector3{across * halfWidth * facing, up * halfHeight, (0.2f + lift) * facing};
            }};
        if (surface == Surface::Plate) {
            // Uses the upper half of the texture, v from 0.005 at the top to 0.495 at the bottom,
            // kept slightly inside its borders.
            sheet.uv = [](float across, float up, const qoVector3&) {
                return Uv{0.5f + across * 0.495f, 0.25f - up * 0.245f};
            };
        }
        shape.AddSheet(surface, sheet);
    }
    return shape;
}

void Body::AddOpening(Shape& shape, const Patch& patch) const {
    Sheet sheet = Overlay(patch, kOverlayLift);
    sheet.uv = Weave;
    shape.AddSheet(Surface::Grille, sheet);
}

// Hangs a curved strip from the body at height 0.12 down to `drop` below the floor, with its foot
// standing `reach` outside the body. Share 0 is the foot and share 1 the top.
void Body::AddValance(Shape& shape, Surface surface, float from, float to, float drop, float reach) const {
    const auto point = [=, this](float around, float share) {
        const qoVector3 top = m_hull.Body(around, 0.12f);
        // A tiny step along the hull gives its direction in plan; a quarter turn of that points
        // away from the car, forwards at the nose and sideways at the flank. The two points must
        // differ in plan, or the division fails.
        const qoVector3 along = m_hull.Body(around + 0.01f, 0.12f) - top;
        const qoVector3 outwards = qoVector3{-along.z, 0, along.x} * (1 / std::hypot(along.x, along.z));
        const qoVector3 foot = top + outwards * reach;
        // Halfway, the strip has moved three quarters of the way in but risen only a quarter,
        // which gives the foot its outward flare.
        return qoVector3{std::lerp(foot.x, top.x, share * (2 - share)),
                         std::lerp(m_hull.GetFloor() - drop, top.y, share * share),
                         std::lerp(foot.z, top.z, share * (2 - share))};
    };
    Sheet sheet = {.u = Even(from, to, 8), .v = {0, 0.3f, 0.6f, 1}, .point = point, .lift = 0.03f, .uv = Weave};
    if (surface == m_ePaint) {
        // One single place in the paint texture, so the strip gets an even colour with no seams
        // drawn on it.
        sheet.uv = [](float, float, const qoVector3&) { return Uv{kPlainPaint.u, 0.03f}; };
    }
    shape.AddSheet(surface, sheet);
}

Shape Body::Aero(const AeroKit& kit) const {
    const BodyStyle& style = m_hull.GetStyle();
    // Side 1 gives the arch's front edge and -1 its rear edge, turned from a length into the
    // `around` coordinate.
    const auto archEdge = [&](int axle, float side) {
        return m_hull.AroundAt(m_hull.GetWheel(axle).z + side * m_hull.GetArchRadius(axle));
    };
    Shape half;
    AddOpening(half, {0, kit.intakeWidth, 0.16f, 0.16f + kit.intakeHeight});
    for (int duct = 0; duct < kit.ducts; ++duct) {
        // Ducts are 0.13 wide and 0.17 apart, which leaves 0.04 between them. With an intake 0.2
        // wide they cover 0.25 to 0.38, then 0.42 to 0.55.
        const float from = kit.intakeWidth + 0.05f + 0.17f * duct;
        AddOpening(half, {from, from + 0.13f, 0.18f, 0.5f});
    }
    // Three strips, broken off at the arches so that they do not hang across the wheels. Without a
    // skirt the lip is not drawn either.
    if (kit.skirt > 0) {
        AddValance(half, kit.lip > 0.8f ? Surface::Carbon : m_ePaint, 0, archEdge(ProCarParam::kFront, 1), kit.skirt,
                   kit.lip);
        AddValance(half, m_ePaint, archEdge(ProCarParam::kFront, -1), archEdge(ProCarParam::kRear, 1), kit.skirt,
                   0.3f + kit.lip / 3);
        AddValance(half, m_ePaint, archEdge(ProCarParam::kRear, -1), 2.42f, kit.skirt, 0.3f);
    }
    for (int canard = 0; canard < kit.canards; ++canard) {
        const qoVector3 front = m_hull.Body(0.56f, 0.28f + 0.2f * canard);
        const qoVector3 rear = m_hull.Body(0.9f, 0.42f + 0.2f * canard);
        // The first and last corners lie on the hull; the others stand out from it, 0.5 at the
        // front and 1 at the rear.
        const Shape::Quad blade = {front, front + qoVector3{0.5f, 0, 0.3f}, rear + qoVector3{1, 0, 0}, rear};
        const qoVector3 up = {0, 0.1f, 0};
        half.AddBlock(Surface::Black, blade, {blade[0] + up, blade[1] + up, blade[2] + up, blade[3] + up});
    }
    for (int fin = 0; fin < kit.fins; ++fin) {
        // Starts beside the middle line, so mirroring doubles the count. The fins reach down as
        // far as the skirt does.
        const float x = 0.6f + 1.1f * fin;
        half.AddBox(Surface::Carbon, {x, m_hull.GetFloor() - kit.skirt, style.tail - 0.3f},
                    {x + 0.15f, m_hull.GetFloor() + 1, style.tail + 3});
    }
    return half.BothSides();
}

// Three strips 0.7 long, one every 1.1, going rearwards from z. The sheet counts its length
// backwards, hence the changed signs: z 10 gives -10 to -9.3, then -8.9 to -8.2.
void Body::AddDeckVent(Shape& shape, float x, float z, float width) const {
    for (int louvre = 0; louvre < 3; ++louvre) {
        const float front = z - 1.1f * louvre;
        const auto point = [this](float across, float back) { return m_hull.Deck(across, -back); };
        shape.AddSheet(Surface::Black,
                       {.u = {x, x + width}, .v = {-front, 0.7f - front}, .point = point, .lift = kOverlayLift});
    }
}

// Spans the middle line already, so it must be added to a whole shape; in a half it would be
// doubled by the mirroring.
void Body::AddScoop(Shape& shape, Surface surface, float z, float width, float height) const {
    const auto section = [&](float at, float scale, float rise) {
        const qoVector3 foot = m_hull.Deck(width * scale, at);
        return Shape::Quad{
            {{-foot.x, foot.y, at}, foot, {foot.x * 0.8f, foot.y + rise, at}, {-foot.x * 0.8f, foot.y + rise, at}}};
    };
    // A wedge that tapers to 80 % of its width and almost down to the deck over 4.5 units.
    shape.AddBlock(surface, section(z, 1, height), section(z - 4.5f, 0.8f, 0.1f), kPlainPaint);
    // The dark mouth is smaller than the front and stands 0.05 ahead of it, which leaves a painted
    // rim and keeps the faces out of one plane.
    shape.AddBlock(Surface::Black, section(z + 0.05f, 0.88f, height * 0.8f), section(z, 0.88f, height * 0.8f));
}

Shape Body::Bonnet(int variant) const {
    struct Design {
        bool isCarbon;
        bool hasVents;
        float scoopHeight;
    };
    constexpr Design kDesigns[] = {{false, false, 0}, {true, false, 0}, {false, false, 0.8f},
                                   {true, true, 0},   {false, true, 0}, {false, true, 1.3f}};
    // The variant is an unchecked index and must be 0 to 5.
    const Design& design = kDesigns[variant];
    const BodyStyle& style = m_hull.GetStyle();
    const Surface surface = design.isCarbon ? Surface::Carbon : m_ePaint;
    const float middle = std::lerp(style.cowl, style.nose, 0.6f);

    Shape half;
    // The strip along the edge is always painted, even on a carbon bonnet. Both sheets share the
    // step 2.2, where they meet.
    half.AddSheet(m_ePaint, Panel(m_ePaint, {0, GetBonnetEnd(), 2, 3}, {2, 2.2f}));
    half.AddSheet(surface, Panel(surface, {0, GetBonnetEnd(), 2, 3}, {2.2f, 2.6f, 3}));
    if (design.hasVents) {
        AddDeckVent(half, 2.8f, middle, 2.2f);
    }
    Shape shape = half.BothSides();
    if (design.scoopHeight > 0) {
        AddScoop(shape, surface, middle, 2.2f, design.scoopHeight);
    }
    return shape;
}

Shape Body::BootLid(bool isCarbon) const {
    const Surface surface = isCarbon ? Surface::Carbon : m_ePaint;
    Shape half;
    // Split at 2.2 like the bonnet, so a carbon lid keeps a painted edge too.
    half.AddSheet(m_ePaint, Panel(m_ePaint, {GetBootStart(), 3, 2, 3}, {2, 2.2f}));
    half.AddSheet(surface, Panel(surface, {GetBootStart(), 3, 2, 3}, {2.2f, 2.6f, 3}));
    return half.BothSides();
}

Shape Body::Wing(const WingStyle& wing) const {
    const BodyStyle& style = m_hull.GetStyle();
    // Where there is no boot to stand on, it stands on the roof.
    const bool isOnRoof = style.cabinRear - style.tail < 3;
    // `span` is a share of the half width: at width 18 and span 1 the tip is at 9, or at 7.5 on
    // the roof, which is narrower than the body.
    const float tip = wing.span * (style.width / 2 - (isOnRoof ? 1.5f : 0));
    const qoVector3 foot =
        isOnRoof ? qoVector3{3.6f, m_hull.GetRoof() - 0.7f, style.roofRear} : m_hull.Deck(4.6f, style.tail + 2.4f);
    const Surface surface = wing.isCarbon ? Surface::Carbon : m_ePaint;
    const float top = foot.y + wing.height;
    const float front = foot.z + wing.chord * 0.35f;
    const float rear = front - wing.chord;

    Shape half;
    for (int tier = 0; tier < wing.tiers; ++tier) {
        const float y = top - 0.9f * tier;
        // The blade's profile, with its rear edge 0.5 above its front edge. The chord must be
        // greater than 0.9, or the rear edge would come ahead of the lower corner.
        const auto section = [&](float x) {
            return Shape::Quad{
                {{x, y, front}, {x, y + 0.3f, front - 0.7f}, {x, y + 0.5f, rear}, {x, y - 0.05f, front - 0.9f}}};
        };
        half.AddBlock(surface, section(0), section(tip), kPlainPaint);
    }
    const auto stay = [&](float y, float z) {
        return Shape::Quad{
            {{foot.x, y, z + 0.7f}, {foot.x + 0.3f, y, z + 0.7f}, {foot.x + 0.3f, y, z - 0.5f}, {foot.x, y, z - 0.5f}}};
    };
    // Starts 0.2 inside the body, so no gap shows on a curved surface, and leans back by 0.6 on
    // its way up.
    half.AddBlock(wing.isCarbon ? Surface::Chrome : m_ePaint, stay(foot.y - 0.2f, foot.z + 0.3f),
                  stay(top + 0.1f, foot.z - 0.3f), kPlainPaint);
    if (wing.plates > 0) {
        half.AddBox(surface, {tip, top + 0.7f - wing.plates, rear - 0.2f}, {tip + 0.12f, top + 0.7f, front + 0.2f},
                    kPlainPaint);
    }
    return half.BothSides();
}

Shape Body::Mirrors(int variant) const {
    struct Design {
        qoVector3 size;
        float stalk;
    };
    constexpr Design kDesigns[] = {{{1.6f, 0.95f, 0.8f}, 0.5f}, {{1.4f, 0.6f, 1.5f}, 0.9f}, {{0.9f, 0.7f, 1.1f}, 1.7f}};
    // An unchecked index, so the variant must be 0 to 2.
    const Design& design = kDesigns[variant];
    const qoVector3 root = m_hull.Cabin(1.05f, 0.03f);
    const qoVector3 corner = root + qoVector3{design.stalk, design.stalk / 2, 0};
    // Draws the casing's outline in by a share of its size at each side: 1.6 wide with 0.25 gives
    // 0.8. The casing is full size at the rear and narrows forwards.
    const auto section = [&](float z, float shrink) {
        const qoVector3 low = corner + design.size * shrink;
        const qoVector3 high = corner + design.size * (1 - shrink);
        return Shape::Quad{{{low.x, low.y, z}, {high.x, low.y, z}, {high.x, high.y, z}, {low.x, high.y, z}}};
    };
    Shape half;
    half.AddBeam(Surface::Black, root, corner + design.size * 0.25f, 0.25f);
    half.AddBlock(variant == 2 ? Surface::Carbon : m_ePaint, section(corner.z, 0),
                  section(corner.z + design.size.z, 0.25f), kPlainPaint);
    // The glass sits 0.03 behind the casing and is a tenth smaller at each edge, leaving a rim.
    half.AddBlock(Surface::Chrome, section(corner.z - 0.03f, 0.1f), section(corner.z, 0.1f));
    return half.BothSides();
}

Shape Body::Mufflers(bool isTwin) const {
    const float radius = isTwin ? 0.6f : 0.5f;
    Shape pipe;
    // The outer wall and then the rim, in along the radius to 80 %. The black part starts from
    // that inner edge and closes the pipe 0.1 inside the mouth.
    pipe.AddTurned(Surface::Chrome, {{-2.5f, radius}, {0, radius}, {0, radius * 0.8f}}, 10);
    pipe.AddTurned(Surface::Black, {{0, radius * 0.8f}, {-0.1f, 0}}, 10);
    Shape shape;
    // The profile's zero is the mouth, so the pipes end exactly at the points that
    // GetMufflerPoints gives to other callers.
    for (const qoVector3& mouth : GetMufflerPoints(isTwin)) {
        shape.Add(pipe.TurnedRearwards().Moved(mouth));
    }
    return shape;
}

Shape Body::Lamps(Surface surface, const Patch& patch, float lift) const {
    Shape half;
    half.AddSheet(surface, Overlay(patch, lift));
    return half.BothSides();
}

Shape Body::HeadLights() const {
    return Lamps(Surface::HeadLight, kHeadLamp, kLightLift);
}

Shape Body::TailLights() const {
    return Lamps(m_hull.GetStyle().hasRoundLamps ? Surface::RoundTailLight : Surface::BarTailLight, kTailLamp,
                 kLightLift);
}

Shape Body::StopLights() const {
    Shape shape =
        Lamps(m_hull.GetStyle().hasRoundLamps ? Surface::RoundStopLight : Surface::BarStopLight, kTailLamp, kLightLift);
    // A third light at the middle of the rear: it ends at 3, so its mirror image joins it into one
    // bar. It is a bar on cars with round lamps too.
    shape.Add(Lamps(Surface::BarStopLight, {2.87f, 3, 1.05f, 1.35f}, kLightLift));
    return shape;
}

// A flat sheet at one height under the car's outline, wider by the margin on every side. Its
// length is counted backwards: nose 20, tail -20 and margin 1 give -21 to 21.
Shape Body::Ground(Surface surface, float margin, float height) const {
    const BodyStyle& style = m_hull.GetStyle();
    const float side = style.width / 2 + margin;
    Shape shape;
    shape.AddSheet(
        surface,
        {.u = {-side, side}, .v = {-style.nose - margin, margin - style.tail}, .point = [height](float x, float back) {
             return qoVector3{x, height, -back};
         }});
    return shape;
}

// The middle of the patch in hull coordinates, on the body itself without the sheet's lift,
// followed by its mirror image.
std::vector<qoVector3> Body::GetLampPoints(const Patch& patch) const {
    return BothSides({m_hull.Body((patch.fromAround + patch.toAround) / 2, (patch.fromUp + patch.toUp) / 2)});
}

std::vector<qoVector3> Body::GetHeadLightPoints() const {
    return GetLampPoints(kHeadLamp);
}

std::vector<qoVector3> Body::GetTailLampPoints() const {
    return GetLampPoints(kTailLamp);
}

std::vector<qoVector3> Body::GetMufflerPoints(bool isTwin) const {
    // A single pipe stays on the positive side; only a twin is mirrored.
    const qoVector3 mouth = {5.2f, m_hull.GetFloor() + 0.6f, m_hull.GetStyle().tail - 0.2f};
    return isTwin ? BothSides({mouth}) : std::vector{mouth};
}

}  // namespace tools::car
