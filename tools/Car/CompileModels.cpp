/*
 * Builds the model entries of cars, wheels, tires and the shadow's nodes. CompileModels makes a
 * Hull for each car id and passes it to MakeFullCar or MakeTrafficCar. Both lay a Body on it, file
 * its shapes by part id in an XmdWriter and return the finished bytes. Body parts are in the
 * hull's space and are moved by hull.ToModel() on their way out; the full car's ground sheets and
 * whatever turns about a wheel's own centre are written unmoved. Full cars go through Job's keyed
 * Write, so equal ones are made once, while the rest are written directly.
 */
#include <cmath>
#include <set>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Lighting/CarShadow.h"
#include "APP/Game/Car/Tables/CarParts.h"
#include "common/Text.h"
#include "tools/Car/Body.h"
#include "tools/Car/Compile.h"
#include "tools/Car/Wheels.h"
#include "tools/Motion/MotionWriter.h"
#include "tools/Xmd/XmdWriter.h"

namespace tools::car {
namespace {

// MakeTires files a tire's closed model this far after the open one, so a tire numbered n takes up
// both n and n + 2.
constexpr int kClosedTireOffset = 2;

/// The entry serves the part's run for every aero kit.
constexpr std::uint32_t ForAllKits(int partId) {
    return CarFile::EntryId::Make(partId, CarFile::EntryId::kAllVariants);
}

// Models the left wheel alone and mirrors it for the right. The four speed steps lie at
// consecutive ids from each side's base id.
void AddWheels(Tools::XmdWriter& file, const WheelStyle& style, float rimRadius) {
    for (const int speed : {0, 1, 2, 3}) {
        // The difference of the two ids turns the fast wheel's id into a step, so the flag is set
        // for that step and the others repeat the same shape.
        const Shape left = MakeWheel(style, rimRadius, speed == CAR_PARTS_ID_WHEEL_L_HIGH - CAR_PARTS_ID_WHEEL_L);
        file.Add(left.Reflected().Write(), CAR_PARTS_ID_WHEEL_R + speed);
        file.Add(left.Write(), CAR_PARTS_ID_WHEEL_L + speed);
    }
}

void AddRunningGear(Tools::XmdWriter& file, const WheelStyle& style, const ProCarParam& tires) {
    // The game scales a stock wheel only when the axles' rims differ.
    constexpr float kSameRim = 0.04f;
    // Size 0 is the stock size; MakeTires goes through both.
    const auto [front, rear] = tires.rimScale[0];
    // With rims of 1.0 and 1.03 the gap is below 0.04, so the front's scale is built into the
    // model. With 1.0 and 1.1 the wheel keeps the plain radius, or the game's own scaling would
    // come on top of it.
    AddWheels(file, style, kRimRadius * (std::abs(front - rear) < kSameRim ? front : 1.0f));
    for (int wheel = 0; wheel < 4; ++wheel) {
        // One disc size serves all four corners, taken from the front rim's scale, also where the
        // rear rim differs.
        file.Add(MakeBrake(kRimRadius * front).Write(), CAR_PARTS_ID_BRAKE_FL + wheel);
        file.Add(MakeHotDisc(kRimRadius * front).Write(), CAR_PARTS_ID_BRAKE_EFF_FL + wheel);
    }
}

/// Each corner follows its node part of the way, so that the shadow never leaves the car.
QO::Model::BoneBlock WeighShadowCorner(const qoVector3& corner) {
    // A corner node that moves by 10 takes its corner of the sheet along by 3, as the other 0.7 of
    // the weight stays with node 0. The two weights must add up to 1.
    constexpr float kShare = 0.3f;
    // A negative x adds 1 and a negative z adds 2, which must agree with the order of kCorners in
    // MakeShadowNodes. The corner at (9, -22) gives 0 + 2, and that is the third entry there.
    const std::uint32_t node = CarShadow::kFirstCornerNode + (corner.x < 0 ? 1 : 0) + (corner.z < 0 ? 2 : 0);
    return {.nodes = {node, 0}, .weights = {kShare, 1 - kShare}};
}

// The rest pose of the nodes that WeighShadowCorner binds the cast shadow to. Nodes other than the
// four corners keep their default state.
common::Bytes MakeShadowNodes() {
    // The x sign changes fastest, then the z sign; reordering these would tie the sheet's corners
    // to the wrong nodes.
    constexpr qoVector3 kCorners[] = {{9, 0, 22}, {-9, 0, 22}, {9, 0, -22}, {-9, 0, -22}};
    ActorDescription actor;
    actor.nodes.resize(CarShadow::kNodeCount);
    for (int corner = 0; corner < std::ssize(kCorners); ++corner) {
        actor.nodes[CarShadow::kFirstCornerNode + corner].state.translation = kCorners[corner];
    }
    return buildMotionResource(actor);
}

// Files every part that can be swapped under its own id, so that the game can pick one of each.
// The description must hold a kit for each aero variant and a wing for each wing id, since at()
// throws on a missing one.
common::Bytes MakeFullCar(const Description& description, const Hull& hull, bool isPlayer) {
    // Only a player car has its plate composed.
    const Body body(hull, Surface::Paint, isPlayer ? Surface::Plate : Surface::FixedPlate);
    Tools::XmdWriter file;
    // Hull space ends here: a part filed without this helper stays where the hull has it.
    const auto add = [&](std::uint32_t id, const Shape& shape) { file.Add(shape.Moved(hull.ToModel()).Write(), id); };

    Shape windows = body.Windows(Surface::Glass);
    if (isPlayer) {
        // The sticker shares the entry of the clear windows, so the dark windows below come
        // without it.
        windows.Add(body.TeamSticker());
    }
    add(CAR_PARTS_ID_BODY, body.Shell());
    add(CAR_PARTS_ID_GLASS, windows);
    add(CAR_PARTS_ID_GLASS_LOD_CHG, body.Windows(Surface::DarkGlass));
    add(CAR_PARTS_ID_INNER, body.Interior());
    add(CAR_PARTS_ID_DRIVER, body.Driver());
    for (int kit = 0; kit < kAeroVariantCount; ++kit) {
        add(CAR_PARTS_ID_AERO + kit, body.Aero(description.kits.at(kit)));
    }
    for (int bonnet = 0; bonnet < kBonnetVariantCount; ++bonnet) {
        add(CAR_PARTS_ID_BONNET + bonnet, body.Bonnet(bonnet));
    }
    // The ids of the mirrors are consecutive, as are those of the wings below, so the distance
    // from the first one is the variant.
    for (int mirror = CAR_PARTS_ID_S_MIRROR; mirror <= CAR_PARTS_ID_S_MIRROR_3; ++mirror) {
        add(mirror, body.Mirrors(mirror - CAR_PARTS_ID_S_MIRROR));
    }
    for (int wing = CAR_PARTS_ID_WING_A; wing <= CAR_PARTS_ID_WING_F; ++wing) {
        add(wing, body.Wing(description.wings.at(wing - CAR_PARTS_ID_WING_A)));
    }
    // A style with a spoiler height of 0 has no stock wing, and its file then has no such entry.
    if (const float height = hull.GetStyle().spoiler; height > 0) {
        add(ForAllKits(CAR_PARTS_ID_WING_N_N),
            body.Wing({.span = 0.84f, .height = height, .chord = 2.2f, .plates = 0.7f}));
    }
    add(ForAllKits(CAR_PARTS_ID_MUFFLER_ONE_N), body.Mufflers(false));
    add(ForAllKits(CAR_PARTS_ID_MUFFLER_TWO_N), body.Mufflers(true));
    add(ForAllKits(CAR_PARTS_ID_TRUNK_N_N), body.BootLid(false));
    add(ForAllKits(CAR_PARTS_ID_TRUNK_NC_N), body.BootLid(true));
    // ForAllKits does not fit here, as the cage's id carries half of kAllVariants instead of the
    // whole value.
    add(CarFile::EntryId::Make(CAR_PARTS_ID_ROLLBAR, CarFile::EntryId::kAllVariants >> 1), body.RollCage());
    add(ForAllKits(CAR_PARTS_ID_NUM_COVER), body.Plates(Surface::White, 0.05f, 0.05f));
    add(ForAllKits(CAR_PARTS_ID_LIGHT), body.HeadLights());
    add(ForAllKits(CAR_PARTS_ID_RUN), body.TailLights());
    add(ForAllKits(CAR_PARTS_ID_STOP), body.StopLights());
    add(ForAllKits(CAR_PARTS_ID_FLAME_ILLUMINATION_N), body.Plates(Surface::Glow, 0.4f, 0.08f));

    // These are drawn in a frame that lies on the road.
    file.Add(body.Ground(Surface::Shadow, 3, 0.1f).Write(), CAR_PARTS_ID_SHADOW);
    // The three sheets lie at 0.05, 0.1 and 0.2, so no two share a plane and flicker against each
    // other. This is the one sheet that is written with bone weights.
    file.Add(body.Ground(Surface::CastShadow, 3, 0.05f).Write(WeighShadowCorner), CAR_PARTS_ID_SHADOW_MORPH);
    file.Add(body.Ground(Surface::Glow, 7, 0.2f).Write(), CAR_PARTS_ID_NEON);

    // The stock wheel travels in the car's own file; CompileModels writes the other types to files
    // of their own.
    AddRunningGear(file, description.GetWheel(kStockWheel), hull.GetTires());
    return file.Build();
}

/// Traffic has no textures at a base, so its wheels take the common ones.
Shape MakeTrafficAxle(const Hull& hull, int segments) {
    // The height of the wheel's centre doubles as the tire's radius, so the tire just touches the
    // ground. At a height of 3 the white hub would reach out to 1.86.
    const qoVector3 wheel = hull.GetWheel(ProCarParam::kFront);
    const float hub = wheel.y * 0.62f;
    Shape half;
    half.AddTurned(Surface::Black,
                   {{-kTireHalfWidth, 0}, {-kTireHalfWidth, wheel.y}, {kTireHalfWidth, wheel.y}, {kTireHalfWidth, hub}},
                   segments);
    half.AddTurned(Surface::White, {{kTireHalfWidth, hub}, {kTireHalfWidth - 0.3f, hub * 0.7f}, {kTireHalfWidth, 0}},
                   segments);
    // The half is moved out to its side before it is mirrored; the other way round both wheels
    // would sit in the middle of the car.
    return half.Moved({wheel.x, 0, 0}).BothSides();
}

/// The body as traffic shows it near. `withMirrors`: from afar they are too small to see.
Shape MakeTrafficBody(const Description& description, const Hull& hull, int number, bool withMirrors) {
    // A traffic car's parts are merged into one shape, with kit 0, bonnet 0 and the plain boot lid
    // fixed, as none of them is swapped.
    const Body body(hull, GetTrafficPaint(number), Surface::FixedPlate);
    Shape shape;
    for (const Shape& part : {body.Shell(), body.Windows(Surface::DarkGlass), body.Aero(description.kits.at(0)),
                              body.Bonnet(0), body.BootLid(false)}) {
        shape.Add(part);
    }
    if (withMirrors) {
        shape.Add(body.Mirrors(0));
    }
    return shape;
}

// Files four entries: the near body, the far body with its axles, a single near axle, and the
// ground shadow with the lamps' light.
common::Bytes MakeTrafficCar(const Description& description, const Hull& hull, int number) {
    constexpr int kAxleSegments = 14;
    // Beyond the distance of detail a quarter of the steps draws the car as well: its outline moves by a pixel or two,
    // while the software driver spends its time on every triangle that it sets up, however small.
    constexpr float kFarDetail = 0.25f;
    constexpr int kFarAxleSegments = 6;

    const Shape near = MakeTrafficBody(description, hull, number, true);
    const Shape axle = MakeTrafficAxle(hull, kAxleSegments);
    // From afar the axles are not drawn, so the body brings its own.
    const Hull farHull(hull.GetStyle(), hull.GetTires(), kFarDetail);
    Shape far = MakeTrafficBody(description, farHull, number, false);
    const Shape farAxle = MakeTrafficAxle(farHull, kFarAxleSegments);
    for (const int each : {ProCarParam::kFront, ProCarParam::kRear}) {
        // The axle already holds both wheels at their width, so it is moved just in height and
        // length.
        far.Add(farAxle.Moved({0, hull.GetWheel(each).y, hull.GetWheel(each).z}));
    }
    const Body body(hull, GetTrafficPaint(number), Surface::FixedPlate);
    Shape extra = body.Ground(Surface::Shadow, 3, 0.1f);
    extra.Add(body.HeadLights());
    extra.Add(body.TailLights());

    Tools::XmdWriter file;
    file.Add(near.Moved(hull.ToModel()).Write(), CAR_PARTS_ID_BODY);
    // Flattening maps each surface to its cell in the single far texture that PaintTrafficFarBody
    // paints, so the far body needs one texture for all its surfaces.
    file.Add(far.Flattened(GetTrafficFarBody(number), GetTrafficFarCell).Moved(hull.ToModel()).Write(),
             CAR_PARTS_ID_BODY_2);
    // Left about its own middle, because the traffic car's shape script gives the middles of both
    // axles as its first two tire positions.
    file.Add(axle.Write(), CAR_PARTS_ID_BODY_LOD_CUT);
    file.Add(extra.Moved(hull.ToModel()).Write(), CAR_PARTS_ID_BODY_LOD_CUT_2);
    return file.Build();
}

/// Only the numbers that some car has; the first car with a number gives its size.
common::Bytes MakeTires() {
    Tools::XmdWriter file;
    std::set<int> written;
    for (int carId = 0; carId < kCarIdCount; ++carId) {
        const ProCarParam tires = getProCarParam(carId);
        for (const int size : {0, 1}) {
            for (int tire = 0; tire < std::ssize(tires.tireModel[size]); ++tire) {
                const int number = tires.tireModel[size][tire];
                // Tires are listed in pairs: 0 and 1 are on the front axle, 2 and 3 on the rear
                // one.
                const int axle = tire / 2;
                // The insertion reports true for a new number alone, so no id is filed twice when
                // cars share a tire.
                if (written.insert(number).second) {
                    const float rim = kRimRadius * tires.rimScale[size][axle];
                    file.Add(MakeTire(tires.tireDiameter[axle], rim, false).Write(), number);
                    file.Add(MakeTire(tires.tireDiameter[axle], rim, true).Write(), number + kClosedTireOffset);
                }
            }
        }
    }
    return file.Build();
}

}  // namespace

void CompileModels(Job& job) {
    // A rival is raced against, and seldom seen as near as the player's own car.
    constexpr float kRivalDetail = 0.7f;
    const Description& description = job.description;
    for (int carId = 0; carId < kCarIdCount; ++carId) {
        const Hull hull(description.GetBody(carId), getProCarParam(carId));
        if (!isFullCar(carId)) {
            job.Write(CarFile::Models(getCarIdName(carId)),
                      MakeTrafficCar(description, hull, carId - kFirstTrafficCarId));
            continue;
        }
        // The same style and tires at another level of detail; the first hull served to tell the
        // car's style.
        const Hull bodyHull(hull.GetStyle(), hull.GetTires(), isPlayerCar(carId) ? 1.0f : kRivalDetail);
        // Everything that changes the result of MakeFullCar has to show in this key, or two
        // different cars would end up with the same file. The player flag stands for the detail as
        // well as for the plate's surface.
        const std::string key = common::FormatMessageText(
            "model %s %f %d", {hull.GetStyle().name, hull.GetTires().tireDiameter[0], isPlayerCar(carId)});
        // The set drops the second name where both are equal.
        for (const std::string& name : std::set<std::string>{getCarIdName(carId), getCarIdNameFile_US(carId)}) {
            job.Write(CarFile::Models(name.c_str()), key,
                      [&] { return MakeFullCar(description, bodyHull, isPlayerCar(carId)); });
        }
    }
    for (int wheel = kStockWheel + 1; wheel < kWheelTypeCount; ++wheel) {
        Tools::XmdWriter file;
        AddWheels(file, description.GetWheel(wheel), kRimRadius);
        job.Write(CarFile::WheelModels(wheel), file.Build());
    }
    job.Write(CarFile::kTireModels, MakeTires());
    job.Write(CarFile::kShadow, MakeShadowNodes());
}

}  // namespace tools::car
