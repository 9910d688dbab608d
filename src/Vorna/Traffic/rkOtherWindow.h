// The spawn window: decides when a traffic car appears. A car belongs to the place where the leader should overtake it,
// so the window's end runs ahead of the spawn point by the distance that the car will have driven by then.
#pragma once

#include "Vorna/Car/Param/rkSpeedWeights.h"
#include "Vorna/Course/rkAreaProcessor.h"
#include "Vorna/Traffic/rkOtherTable.h"

namespace rk {

/// A car around which the traffic lives.
struct SOtherReference {
    float fOdo = 0.0f;
    float fSpeed = 0.0f;  ///< Along the course, mm/s.
    SpeedWeights weights;
    float fScale = 1.0f;  ///< Of the speeds that the weights give.
};

struct SOtherSpawn {
    const SArea* area = nullptr;  ///< Null when no car is due.
    float az = 0.0f;
    float sigma = 0.0f;  ///< The odometer at which the area begins.
    int lane = -1;
    int type = 0;
    int sw = 0;

    void Print() const;
};

class COtherWindow {
public:
    void Init(const SOtherParam& param, std::uint32_t seed, const CAreaProcessorBase& processor, int linkCount,
              int playerNo);
    void Begin(const SAreaCursor& cursor, float areaStart, float distance);
    SOtherSpawn NextSpawn(const SOtherReference& leader);

private:
    float GetAreaEnd() const { return m_fAreaStart + m_cursor.area->length; }
    bool StepArea();
    bool FitsArea() const;
    bool IsInWindow(float az) const;
    bool IsOwnShare(int number) const { return m_nLinkCount == 0 || number % (m_nLinkCount + 1) == m_nPlayerNo; }
    std::optional<SIndexEntry> Advance(float end);
    std::optional<SIndexEntry> PickFixed() const;
    std::optional<SIndexEntry> PickTable() const;
    float GetBendChance(float az) const;

    // These answer nothing, or -1, beyond the window's area.
    SAreaPosition Locate(float odo) const;
    float ExpectedSpeed(float odo, const SOtherReference& car) const;
    float TravelTime(float from, float to, const SOtherReference& car) const;
    float LookAhead(const SOtherReference& car) const;

    SOtherParam m_param;
    const CAreaProcessorBase* m_pProcessor = nullptr;
    int m_nLinkCount = 0;
    int m_nPlayerNo = 0;
    SAreaCursor m_cursor;
    float m_fAreaStart = 0.0f;
    float m_fEnd = 0.0f;
    float m_fPreviousEnd = 0.0f;
    COtherTable m_table;
};

}  // namespace rk
