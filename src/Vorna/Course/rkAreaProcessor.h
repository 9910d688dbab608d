// Area processors: the routes that cars follow through the network of areas. Distances are in millimetres.
#pragma once

#include "Vorna/Course/rkCourse.h"
#include "Vorna/Interface/rkRecords.h"

#include <array>
#include <cstdint>

namespace rk {

/// A car's place on a route.
struct SAreaCursor {
    const SArea* area = nullptr;
    int index = 0;  ///< Position in the route's list; for a free run, an EFreeRunChoice.
};

struct SAreaPosition {
    const SArea* area = nullptr;
    float az = 0.0f;
};

enum class EProcessorKind { Straight = 1, Loop, Junction, FreeRun, UniDirectional };

class CAreaProcessorBase {
public:
    virtual ~CAreaProcessorBase() = default;

    /// Moves the cursor to `distance` beyond the beginning of `start` and returns the az in the area reached.
    /// Routes with a list look for `start` from the cursor's index on.
    virtual float Locate(SAreaCursor& cursor, const SArea& start, float distance) const = 0;
    const SArea* GetArea(const SAreaCursor& cursor) const { return cursor.area; }
    /// Never null.
    virtual const SArea* GetPrevArea(const SAreaCursor& cursor) const = 0;
    /// Never null: where the route is still open, the left branch.
    virtual const SArea* GetNextArea(const SAreaCursor& cursor) const = 0;
    /// Null where the route is still open.
    virtual const SArea* GetNextAreaInRoute(const SAreaCursor& cursor) const { return GetNextArea(cursor); }
    virtual void StepBack(SAreaCursor& cursor) const = 0;
    virtual void StepForward(SAreaCursor& cursor) const = 0;
    virtual EProcessorKind GetKind() const = 0;

    // Odometers of the next open fork, given the odometer at which the cursor's area begins.
    virtual float GetBranchPointOdo(const SAreaCursor&, float /*base*/) const { return kFloatMax; }
    virtual float GetGuidePointOdo(const SAreaCursor&, float /*base*/) const { return kFloatMax; }

    /// The distance from the beginning of the route's list; 0 for an area that is not in it.
    virtual float GetRouteOdo(const SAreaPosition&) const { return 0.0f; }
    virtual float GetRouteLength() const { return kFloatMax; }
};

/// A given list of areas, led in by the area before it and continued with seeded choices at the forks after it.
class CAreaProcessorStraight final : public CAreaProcessorBase {
public:
    /// The list must not be empty.
    void Init(AreaList areas, std::uint32_t seed);
    void InitFromArea(const SArea& area, std::uint32_t seed);
    /// The id must name an area.
    void InitFromAreaId(int id, std::uint32_t seed);

    float Locate(SAreaCursor& cursor, const SArea& start, float distance) const override;
    const SArea* GetPrevArea(const SAreaCursor& cursor) const override;
    const SArea* GetNextArea(const SAreaCursor& cursor) const override;
    void StepBack(SAreaCursor& cursor) const override;
    void StepForward(SAreaCursor& cursor) const override;
    EProcessorKind GetKind() const override { return EProcessorKind::Straight; }
    float GetRouteOdo(const SAreaPosition& position) const override;
    float GetRouteLength() const override { return SumLengths(GetRoute()); }

    AreaList GetRoute() const { return {m_route.data(), static_cast<std::size_t>(m_count)}; }

private:
    static constexpr int kCapacity = 95;

    std::array<const SArea*, kCapacity> m_route{};
    int m_count = 0;
};

/// A closed list of areas, driven round and round.
class CAreaProcessorLoop final : public CAreaProcessorBase {
public:
    /// The list is not copied and must not be empty.
    void Init(AreaList areas) { m_route = areas; }

    float Locate(SAreaCursor& cursor, const SArea& start, float distance) const override;
    const SArea* GetPrevArea(const SAreaCursor& cursor) const override { return At(cursor.index - 1).area; }
    const SArea* GetNextArea(const SAreaCursor& cursor) const override { return At(cursor.index + 1).area; }
    void StepBack(SAreaCursor& cursor) const override { cursor = At(cursor.index - 1); }
    void StepForward(SAreaCursor& cursor) const override { cursor = At(cursor.index + 1); }
    EProcessorKind GetKind() const override { return EProcessorKind::Loop; }
    float GetRouteOdo(const SAreaPosition& position) const override;
    float GetRouteLength() const override { return SumLengths(m_route); }

private:
    SAreaCursor At(int index) const;

    AreaList m_route;
};

/// A route that ends at the next fork and grows each time a branch is chosen, up to 96 areas.
/// A car that reverses out of its first area stays on the road: negative indexes count the areas before it.
class CAreaProcessorJunction final : public CAreaProcessorBase {
public:
    void Init(const SArea& start);
    /// Follows the road from the last area up to the next fork.
    void Extend();
    /// kLeftBranch or kRightBranch.
    void ChooseBranch(int branch);
    void ChooseBranchBySide(float px);
    /// Lets one car decide: its cursor index, az and px.
    void Update(int index, float az, float px);
    /// Across the road where the open fork is decided. False, with the points cleared, once the route is full.
    bool GetJunctionArrow(SRoadPoints& points) const;

    float Locate(SAreaCursor& cursor, const SArea& start, float distance) const override;
    const SArea* GetPrevArea(const SAreaCursor& cursor) const override;
    const SArea* GetNextArea(const SAreaCursor& cursor) const override;
    const SArea* GetNextAreaInRoute(const SAreaCursor& cursor) const override;
    void StepBack(SAreaCursor& cursor) const override;
    void StepForward(SAreaCursor& cursor) const override;
    EProcessorKind GetKind() const override { return EProcessorKind::Junction; }
    float GetBranchPointOdo(const SAreaCursor& cursor, float base) const override;
    float GetGuidePointOdo(const SAreaCursor& cursor, float base) const override;

    AreaList GetRoute() const { return {m_route.data(), static_cast<std::size_t>(m_count)}; }
    bool IsOnLastArea(const SAreaCursor& cursor) const { return cursor.index >= m_count - 1; }

private:
    static constexpr int kCapacity = 96;

    bool IsFull() const { return m_count >= kCapacity; }
    const SArea& Last() const { return *m_route[m_count - 1]; }
    const SArea* AreaAt(int index) const;
    float GetLastAreaOdo(const SAreaCursor& cursor, float base) const;

    std::array<const SArea*, kCapacity> m_route{};
    int m_count = 0;
};

/// The link through which a free-running car will leave its area, or came into it.
enum EFreeRunChoice : int { kNoChoice = 0, kAheadLeft = 1, kAheadRight = 2, kBehindLeft = 4, kBehindRight = 8 };

/// The whole network: each car takes the branch on whose side it drives.
class CAreaProcessorFreeRun final : public CAreaProcessorBase {
public:
    /// Once a frame.
    void UpdateChoice(SAreaCursor& cursor, float az, float px) const;

    float Locate(SAreaCursor& cursor, const SArea& start, float distance) const override;
    const SArea* GetPrevArea(const SAreaCursor& cursor) const override;
    const SArea* GetNextArea(const SAreaCursor& cursor) const override;
    const SArea* GetNextAreaInRoute(const SAreaCursor& cursor) const override;
    void StepBack(SAreaCursor& cursor) const override;
    void StepForward(SAreaCursor& cursor) const override;
    EProcessorKind GetKind() const override { return EProcessorKind::FreeRun; }
};

/// The whole network, always keeping to one side.
class CAreaProcessorUniDirectional final : public CAreaProcessorBase {
public:
    /// kLeftBranch or kRightBranch.
    explicit CAreaProcessorUniDirectional(int direction) : m_direction(direction) {}

    float Locate(SAreaCursor& cursor, const SArea& start, float distance) const override;
    const SArea* GetPrevArea(const SAreaCursor& cursor) const override;
    const SArea* GetNextArea(const SAreaCursor& cursor) const override;
    void StepBack(SAreaCursor& cursor) const override { cursor = {GetPrevArea(cursor), 0}; }
    void StepForward(SAreaCursor& cursor) const override { cursor = {GetNextArea(cursor), 0}; }
    EProcessorKind GetKind() const override { return EProcessorKind::UniDirectional; }

private:
    int m_direction;
};

/// The guide signs of the roads not taken at the two ends of the cursor's area.
SJunctionGuide GetJunctionGuideIds(const CAreaProcessorBase& processor, const SAreaCursor& cursor);

}  // namespace rk
