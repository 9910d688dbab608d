/*
 * Decides which area lies before and after a cursor's current one, for several ways of driving the
 * course. In the route classes the cursor's index is a slot in the route, while in a free run it
 * records which link was chosen. Locate turns a start area and a distance into a cursor and a
 * position, and the steps then move the cursor by one area. The straight route is laid out once by
 * Init, whereas the junction route grows as Update decides the forks that the car reaches.
 */
#include "Vorna/Course/rkAreaProcessor.h"

#include "Vorna/Base/rkRandom.h"
#include "Vorna/Course/rkAreaLookup.h"

#include <algorithm>

namespace rk {
namespace {

constexpr int kNotFound = -1;
constexpr float kEndMargin = 10.0f;          ///< Keeps a placed car inside the last area of an open route.
constexpr float kChoiceZone = 150000.0f;     ///< A free run chooses its links this close to an end of the area,
constexpr float kFreeRunMargin = 153000.0f;  ///< so it must not start there.

// Searching from the cursor's slot finds the current or a later lap when an area occurs more than
// once. Slots before it are not tried, and the route must not be empty, or the clamp bounds cross.
int FindFrom(AreaList route, int from, const SArea& area) {
    const int count = static_cast<int>(route.size());
    for (int i = std::clamp(from, 0, count - 1); i < count; ++i) {
        if (route[i] == &area) {
            return i;
        }
    }
    return kNotFound;
}

// Uses the first occurrence of the area, so later laps give the same value. After areas of 1000
// and 2000, az 500 gives 3500; an area outside the route gives 0.
float RouteOdoIn(AreaList route, const SAreaPosition& position) {
    const auto found = std::ranges::find(route, position.area);
    return found != route.end() ? SumLengths({route.begin(), found}) + position.az : 0.0f;
}

/// Steps the cursor until `distance` lies within its area.
float Walk(const CAreaProcessorBase& processor, SAreaCursor& cursor, float distance) {
    while (distance < 0.0f) {
        // The step comes first because the length to add is that of the area entered: -300 with an
        // area of 1000 behind becomes 700.
        processor.StepBack(cursor);
        distance += cursor.area->length;
    }
    while (distance >= cursor.area->length) {
        distance -= cursor.area->length;
        processor.StepForward(cursor);
    }
    return distance;
}

const SArea* LinkOrFirst(const std::array<const SArea*, 2>& links, int branch) {
    return links[branch] != nullptr ? links[branch] : links[kLeftBranch];
}

/// Null when `taken` is the only link.
const SArea* OtherLink(const std::array<const SArea*, 2>& links, const SArea* taken) {
    return links[links[kLeftBranch] == taken ? kRightBranch : kLeftBranch];
}

int BranchGuideOf(const SArea* area) {
    return area != nullptr ? area->branchGuide : 0;
}

int MergeGuideOf(const SArea* area) {
    return area != nullptr ? area->mergeGuide : 0;
}

}  // namespace

void CAreaProcessorStraight::Init(AreaList areas, std::uint32_t seed) {
    // Slot 0 holds the area before the start, so the given list begins at slot 1 and is cut to
    // fit.
    m_route[0] = areas.front()->prev[kLeftBranch];
    const int given = std::min(static_cast<int>(areas.size()), kCapacity - 1);
    std::copy_n(areas.begin(), given, m_route.begin() + 1);

    CRandom random(seed);
    for (m_count = 1 + given; m_count < kCapacity; ++m_count) {
        const SArea& last = *m_route[m_count - 1];
        const bool goesRight = last.Forks() && random.Uniform() <= 0.5f;
        m_route[m_count] = last.next[goesRight ? kRightBranch : kLeftBranch];
    }
}

void CAreaProcessorStraight::InitFromArea(const SArea& area, std::uint32_t seed) {
    Init(std::array{&area}, seed);
}

void CAreaProcessorStraight::InitFromAreaId(int id, std::uint32_t seed) {
    InitFromArea(*GetAreaById(id), seed);
}

// A negative distance is returned unchanged with the start area. A distance beyond the route ends
// on the last area at 0, and an unknown start gives slot 0 at 0.
float CAreaProcessorStraight::Locate(SAreaCursor& cursor, const SArea& start, float distance) const {
    const int first = FindFrom(GetRoute(), cursor.index, start);
    if (first == kNotFound) {
        cursor = {m_route[0], 0};
        return 0.0f;
    }
    for (int i = first; i < m_count; ++i) {
        cursor = {m_route[i], i};
        if (distance < cursor.area->length) {
            return distance;
        }
        distance -= cursor.area->length;
    }
    return 0.0f;
}

// The steps do not limit the index, so it can leave the route at either end; from there the first
// links are followed.
const SArea* CAreaProcessorStraight::GetPrevArea(const SAreaCursor& cursor) const {
    return cursor.index > 0 && cursor.index < m_count ? m_route[cursor.index - 1] : cursor.area->prev[kLeftBranch];
}

const SArea* CAreaProcessorStraight::GetNextArea(const SAreaCursor& cursor) const {
    return cursor.index >= 0 && cursor.index < m_count - 1 ? m_route[cursor.index + 1] : cursor.area->next[kLeftBranch];
}

void CAreaProcessorStraight::StepBack(SAreaCursor& cursor) const {
    cursor = {GetPrevArea(cursor), cursor.index - 1};
}

void CAreaProcessorStraight::StepForward(SAreaCursor& cursor) const {
    cursor = {GetNextArea(cursor), cursor.index + 1};
}

float CAreaProcessorStraight::GetRouteOdo(const SAreaPosition& position) const {
    return RouteOdoIn(GetRoute(), position);
}

// Wraps a single step past either end: with 5 areas, -1 gives 4 and 5 gives 0. Whole laps are not
// reduced.
SAreaCursor CAreaProcessorLoop::At(int index) const {
    const int count = static_cast<int>(m_route.size());
    const int wrapped = index < 0 ? count - 1 : (index >= count ? 0 : index);
    return {m_route[wrapped], wrapped};
}

float CAreaProcessorLoop::Locate(SAreaCursor& cursor, const SArea& start, float distance) const {
    const int first = FindFrom(m_route, cursor.index, start);
    cursor = At(first != kNotFound ? first : 0);
    return Walk(*this, cursor, distance);
}

float CAreaProcessorLoop::GetRouteOdo(const SAreaPosition& position) const {
    return RouteOdoIn(m_route, position);
}

void CAreaProcessorJunction::Init(const SArea& start) {
    m_route = {start.prev[kLeftBranch], &start};
    m_count = 2;
    Extend();
}

// Leaves the route either full or ending at a fork. Other methods rely on this when they take the
// last area's branch point as the next decision.
void CAreaProcessorJunction::Extend() {
    while (!IsFull() && !Last().Forks()) {
        m_route[m_count] = Last().next[kLeftBranch];
        ++m_count;
    }
}

void CAreaProcessorJunction::ChooseBranch(int branch) {
    if (IsFull()) {
        return;
    }
    m_route[m_count] = LinkOrFirst(Last().next, branch);
    ++m_count;
    Extend();
}

void CAreaProcessorJunction::ChooseBranchBySide(float px) {
    ChooseBranch(px > Last().branchThreshold ? kRightBranch : kLeftBranch);
}

// Choosing makes the route longer, so this index is no longer the last and the same fork is not
// decided twice. On a full route ChooseBranch does nothing.
void CAreaProcessorJunction::Update(int index, float az, float px) {
    if (index >= m_count - 1 && az >= Last().branchPointAz) {
        ChooseBranchBySide(px);
    }
}

bool CAreaProcessorJunction::GetJunctionArrow(SRoadPoints& points) const {
    points = IsFull() ? SRoadPoints{} : GetRoadPoints(Last(), Last().branchPointAz, Last().branchThreshold);
    return !IsFull();
}

float CAreaProcessorJunction::Locate(SAreaCursor& cursor, const SArea& start, float distance) const {
    int index = m_count - 1;
    if (IsFull()) {
        // A ring without forks fills the route at once: start on its first lap.
        index = std::max(FindFrom(GetRoute(), 1, start), 1);
    } else {
        // Searches from the back for the latest lap: with 6 slots and the start in slot 3, the
        // offset is 2 and 5 - 2 = 3. An unknown start leaves the last slot.
        const auto found = std::find(GetRoute().rbegin(), GetRoute().rend(), &start);
        index -= found != GetRoute().rend() ? static_cast<int>(found - GetRoute().rbegin()) : 0;
    }
    cursor = {m_route[index], index};
    return std::clamp(distance, 0.0f, start.length - kEndMargin);
}

// Below slot 0 the first links are followed back, so -2 lies two areas before slot 0.
const SArea* CAreaProcessorJunction::AreaAt(int index) const {
    const SArea* area = m_route[std::max(index, 0)];
    for (; index < 0; ++index) {
        area = area->prev[kLeftBranch];
    }
    return area;
}

const SArea* CAreaProcessorJunction::GetPrevArea(const SAreaCursor& cursor) const {
    return AreaAt(cursor.index - 1);
}

const SArea* CAreaProcessorJunction::GetNextArea(const SAreaCursor& cursor) const {
    // At an undecided fork this assumes the left branch, where GetNextAreaInRoute gives null.
    return IsOnLastArea(cursor) ? cursor.area->next[kLeftBranch] : AreaAt(cursor.index + 1);
}

const SArea* CAreaProcessorJunction::GetNextAreaInRoute(const SAreaCursor& cursor) const {
    return IsOnLastArea(cursor) ? nullptr : AreaAt(cursor.index + 1);
}

void CAreaProcessorJunction::StepBack(SAreaCursor& cursor) const {
    cursor = {GetPrevArea(cursor), cursor.index - 1};
}

void CAreaProcessorJunction::StepForward(SAreaCursor& cursor) const {
    // The cursor stays on the last area until a choice adds another.
    cursor.index = std::min(cursor.index + 1, m_count - 1);
    cursor.area = AreaAt(cursor.index);
}

// `base` belongs to the start of the cursor's area: 500, with areas of 1000 and 2000 before the
// last one, gives 3500.
float CAreaProcessorJunction::GetLastAreaOdo(const SAreaCursor& cursor, float base) const {
    for (int i = cursor.index; i < m_count - 1; ++i) {
        base += AreaAt(i)->length;
    }
    return base;
}

float CAreaProcessorJunction::GetBranchPointOdo(const SAreaCursor& cursor, float base) const {
    return IsFull() ? kFloatMax : GetLastAreaOdo(cursor, base) + Last().branchPointAz;
}

float CAreaProcessorJunction::GetGuidePointOdo(const SAreaCursor& cursor, float base) const {
    return IsFull() ? kFloatMax : GetLastAreaOdo(cursor, base) + Last().guidePointAz;
}

void CAreaProcessorFreeRun::UpdateChoice(SAreaCursor& cursor, float az, float px) const {
    const SArea& area = *cursor.area;
    if (az > area.length - kChoiceZone) {
        // A choice holds until the car leaves the zone, so crossing the middle does not switch
        // roads. In an area of 1000000 the zone begins beyond 850000; where both zones overlap in
        // a short area, the end wins.
        if (cursor.index != kAheadLeft && cursor.index != kAheadRight) {
            cursor.index = area.Forks() && px >= 0.0f ? kAheadRight : kAheadLeft;
        }
    } else if (az < kChoiceZone) {
        if (cursor.index != kBehindLeft && cursor.index != kBehindRight) {
            cursor.index = area.Merges() && px >= 0.0f ? kBehindRight : kBehindLeft;
        }
    } else {
        cursor.index = kNoChoice;
    }
}

float CAreaProcessorFreeRun::Locate(SAreaCursor& cursor, const SArea& start, float distance) const {
    cursor = {&start, kNoChoice};
    // In an area shorter than both margins the upper bound wins.
    const float upper = start.length - kFreeRunMargin;
    return distance > upper ? upper : std::max(distance, kFreeRunMargin);
}

const SArea* CAreaProcessorFreeRun::GetPrevArea(const SAreaCursor& cursor) const {
    return LinkOrFirst(cursor.area->prev, cursor.index == kBehindRight ? kRightBranch : kLeftBranch);
}

const SArea* CAreaProcessorFreeRun::GetNextArea(const SAreaCursor& cursor) const {
    return LinkOrFirst(cursor.area->next, cursor.index == kAheadRight ? kRightBranch : kLeftBranch);
}

const SArea* CAreaProcessorFreeRun::GetNextAreaInRoute(const SAreaCursor& cursor) const {
    return cursor.index == kAheadLeft || cursor.index == kAheadRight ? GetNextArea(cursor) : nullptr;
}

void CAreaProcessorFreeRun::StepBack(SAreaCursor& cursor) const {
    const SArea* behind = GetPrevArea(cursor);
    // Records the link that leads back, so a step forward returns to the area just left.
    // StepForward does the same for a step back.
    cursor = {behind, behind->next[kRightBranch] == cursor.area ? kAheadRight : kAheadLeft};
}

void CAreaProcessorFreeRun::StepForward(SAreaCursor& cursor) const {
    const SArea* ahead = GetNextArea(cursor);
    cursor = {ahead, ahead->prev[kRightBranch] == cursor.area ? kBehindRight : kBehindLeft};
}

float CAreaProcessorUniDirectional::Locate(SAreaCursor& cursor, const SArea& start, float distance) const {
    cursor = {&start, 0};
    return Walk(*this, cursor, distance);
}

const SArea* CAreaProcessorUniDirectional::GetPrevArea(const SAreaCursor& cursor) const {
    // The same side is used for merges here and for forks in GetNextArea.
    return LinkOrFirst(cursor.area->prev, m_direction);
}

const SArea* CAreaProcessorUniDirectional::GetNextArea(const SAreaCursor& cursor) const {
    return LinkOrFirst(cursor.area->next, m_direction);
}

SJunctionGuide GetJunctionGuideIds(const CAreaProcessorBase& processor, const SAreaCursor& cursor) {
    const SArea& area = *cursor.area;
    SJunctionGuide guide;
    // Where two roads merge, the sign is that of the road not driven; otherwise it is that of the
    // other branch of a fork just passed, or 0 if there was none.
    guide.eBehind = area.Merges() ? MergeGuideOf(OtherLink(area.prev, processor.GetPrevArea(cursor)))
                                  : BranchGuideOf(OtherLink(area.prev[kLeftBranch]->next, &area));
    // Without a known next area eAhead keeps its initial value. At a fork the branch not taken
    // supplies the sign, otherwise the other road that joins the next area.
    if (const SArea* ahead = processor.GetNextAreaInRoute(cursor)) {
        guide.eAhead = area.Forks() ? BranchGuideOf(OtherLink(area.next, ahead))
                                    : MergeGuideOf(OtherLink(area.next[kLeftBranch]->prev, &area));
    }
    return guide;
}

}  // namespace rk
