// The interface's getters for the course around the player.
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Race/rkRace.h"
#include "Vorna/Race/rkSequencer.h"
#include "Vorna/vorna.h"

using namespace rk;

namespace {

// The mountain road has no forks: its signs announce the turning loops at its ends.
constexpr int kUphillArea = 85;
constexpr int kTopLoopArea = 86;
constexpr int kDownhillArea = 87;
constexpr int kTopEntranceSign = 105;
constexpr int kTopExitSign = 106;
constexpr int kFootEntranceSign = 107;
constexpr int kFootExitSign = 108;

SJunctionGuide MountainGuide(const CCourseTracker& player) {
    // The first half of an area counts as entering, so halfway round a loop the sign changes from
    // its exit to its entrance: at a length of 3000, from 1500 on.
    const bool isEntering = player.GetAz() < player.GetArea().length * 0.5f;
    switch (player.GetArea().id) {
    case kUphillArea:
        return {kFootEntranceSign, kTopExitSign};
    case kTopLoopArea:
        return isEntering ? SJunctionGuide{0, kTopExitSign} : SJunctionGuide{kTopEntranceSign, 0};
    case kDownhillArea:
        return {kTopEntranceSign, kFootExitSign};
    // Takes in the loop at the foot and whatever other area gets here.
    default:
        return isEntering ? SJunctionGuide{0, kFootExitSign} : SJunctionGuide{kFootEntranceSign, 0};
    }
}

const CCourseTracker* PlayerTracker() {
    const SRaceField* field = GetRaceField();
    return field != nullptr ? &field->player.GetTracker() : nullptr;
}

/// Null unless the racers choose the route.
const SRaceField* JunctionField() {
    const SRaceField* field = GetRaceField();
    return field != nullptr && field->junctions ? field : nullptr;
}

// Hands out the list itself, not a copy, so the pointer is good only as long as the race keeps
// that list. For an empty list the caller must go by the count.
int HandOut(std::span<const SEffectTriangle> list, const SEffectTriangle** triangles) {
    *triangles = list.data();
    return static_cast<int>(list.size());
}

}  // namespace

bool rkGetPlayerArea(SPlayerArea* area) {
    const CCourseTracker* player = PlayerTracker();
    if (player == nullptr) {
        return false;
    }
    *area = {player->GetArea().id, player->GetAz()};
    return true;
}

bool rkGetPlayerPose(SPlayerPose* pose) {
    const SRaceField* field = GetRaceField();
    if (field == nullptr) {
        return false;
    }
    const SMyCarState& car = field->player.GetState();
    // The position is handed over as z, then x, in display units, and the heading comes from the
    // reversed z axis of the car's rotation.
    const CCourseTracker& tracker = field->player.GetTracker();
    *pose = {tracker.GetArea().id, tracker.GetSection(), car.vPosition.z * kToDisplay, car.vPosition.x * kToDisplay,
             ToRadians(HeadingOf(ToPlane(-car.rotation.z)))};
    return true;
}

bool rkGetStageProgress(SStageProgress* progress) {
    const CCourseTracker* player = PlayerTracker();
    if (player == nullptr) {
        return false;
    }
    // Whatever is not Right, an open choice included, counts as left.
    const ESide side = player->GetBranchSide() == EJctSelect::Right ? ESide::Right : ESide::Left;
    *progress = {GetRaceField()->view, FindKindRange(player->GetArea(), player->GetAz(), side)};
    return true;
}

bool rkGetCoursePoint(Vec3* left, Vec3* right, float odo) {
    const CCourseTracker* player = PlayerTracker();
    if (player == nullptr) {
        return false;
    }
    // Turns the route's odometer into a place in the player's area. With a base of 10000 and a
    // length of 3000, an odo of 12500 gives 2500 here and 13500 gives 500 in the next area.
    SAreaPosition place{&player->GetArea(), odo - player->GetOdoBase()};
    if (place.az >= place.area->length) {
        place = {player->GetProcessor().GetNextAreaInRoute(player->GetCursor()), place.az - place.area->length};
    }
    // The search goes no further than one area ahead: a missing next area, a point beyond it or
    // one behind the player's area gives false and leaves left and right as they were.
    if (place.area == nullptr || !(place.az >= 0.0f && place.az < place.area->length)) {
        return false;
    }
    const SRoadEdges edges = GetRoadEdges(*place.area, place.az);
    *left = edges.left * kToDisplay;
    *right = edges.right * kToDisplay;
    return true;
}

bool rkGetCoursePointCur(Vec3* left, Vec3* right) {
    *left = {};
    *right = {};
    // The points are zeroed first, so a false answer leaves zeros here, unlike in
    // rkGetCoursePoint. In the last section the answer is false; rkGetCoursePointLast gives the
    // goal.
    const SRaceField* field = GetRaceField();
    return field != nullptr && !field->checkpoints.IsLastSection() &&
           rkGetCoursePoint(left, right, field->checkpoints.GetNextOdo());
}

bool rkGetCoursePointLast(Vec3* left, Vec3* right) {
    *left = {};
    *right = {};
    const SRaceField* field = GetRaceField();
    // Succeeds only while the goal lies in the player's area or the one after it.
    return field != nullptr && rkGetCoursePoint(left, right, field->checkpoints.GetGoalOdo());
}

bool rkGetJunctionGuide(SJunctionGuide* guide) {
    const CCourseTracker* player = PlayerTracker();
    if (player == nullptr) {
        return false;
    }
    *guide = player->GetArea().region == ERegion::Hakone
                 ? MountainGuide(*player)
                 : GetJunctionGuideIds(player->GetProcessor(), player->GetCursor());
    return true;
}

bool rkGetJunctionInfo(SJunctionInfo* info) {
    *info = {};
    const SRaceField* field = JunctionField();
    if (field == nullptr) {
        return false;
    }
    const CCourseTracker& player = field->player.GetTracker();
    const SArea& area = player.GetArea();
    // Must come before the reads of area.next below, which need both branches. Without a fork the
    // answer is true, with a blank record.
    if (!area.Forks()) {
        return true;
    }
    info->eLeftAreaId = area.next[kLeftBranch]->id;
    info->eRightAreaId = area.next[kRightBranch]->id;
    // A next area is already chosen: the distance stays blank, and a fixed junction shows None in
    // place of the side.
    if (player.GetNextAreaId() != 0) {
        info->eSelect = field->junctions->IsFixed(player.GetCursor()) ? EJctSelect::None : player.GetBranchSide();
        return true;
    }
    info->fDistance = field->route->GetBranchPointOdo(player.GetCursor(), player.GetOdoBase()) - player.GetOdo();
    // Before the guide point the choice keeps its blank value; past it, it reads Deciding until a
    // next area is set.
    if (player.GetOdo() > field->route->GetGuidePointOdo(player.GetCursor(), player.GetOdoBase())) {
        info->eSelect = EJctSelect::Deciding;
    }
    return true;
}

bool rkGetJunctionArrow(SRoadPoints* points) {
    const SRaceField* field = JunctionField();
    if (field == nullptr) {
        return false;
    }
    const SAreaCursor& cursor = field->player.GetTracker().GetCursor();
    // The cast is unchecked and rests on JunctionField: a race with junctions must have a route of
    // this class.
    const auto& route = static_cast<const CAreaProcessorJunction&>(*field->route);
    // A local record, so that a refusal leaves the caller's points untouched.
    SRoadPoints arrow;
    if (field->junctions->IsFixed(cursor) || !route.IsOnLastArea(cursor) || !route.GetJunctionArrow(arrow)) {
        return false;
    }
    *points = {arrow.left * kToDisplay, arrow.right * kToDisplay, arrow.point * kToDisplay};
    return true;
}

int rkGetEffectPoints(const SEffectTriangle** triangles) {
    const SRaceField* field = GetRaceField();
    // Without a race the count is 0 and the pointer null.
    return HandOut(field != nullptr ? field->edgeMesh.GetRoad() : std::span<const SEffectTriangle>{}, triangles);
}

int rkGetEffectPoints2(const SEffectTriangle** triangles) {
    const SRaceField* field = GetRaceField();
    return HandOut(field != nullptr ? field->edgeMesh.GetWalls() : std::span<const SEffectTriangle>{}, triangles);
}
