// The two projectors with which a car's head lights throw their beams on the course.
#pragma once

#include <array>

#include "APP/Game/Car/Tables/CarShapeRecords.h"

namespace rk {
struct SInfoCarDisp;
}

class CarHeadlight {
public:
    static constexpr int kLampCount = 2;

    enum ModeBit : int { kLightsOff = 1, kFirstPerson = 2 };

    void reset() { *this = {}; }

    /// The first two positions serve the outside views, the other two the first-person view.
    void setLightRecord(const CarLampRecord& record) { m_lamps = record; }

    /// Once a frame, before the scene's camera is set: it works through the engine's camera.
    void update(const rk::SInfoCarDisp* car, bool isFirstPerson);

    const qoMatrix& getProjection() const { return m_projection; }
    const qoMatrix& getView(int lamp) const { return m_views[lamp]; }
    /// While the lights are off it reaches nothing.
    const qoMatrix& getViewProjection(int lamp) const { return m_viewProjections[lamp]; }
    int getMode() const { return m_niMode; }

private:
    CarLampRecord m_lamps;
    qoMatrix m_projection = qoMatrix::Identity();
    std::array<qoMatrix, kLampCount> m_views;
    std::array<qoMatrix, kLampCount> m_viewProjections = {qoMatrix::Identity(), qoMatrix::Identity()};
    int m_niMode = 0;  ///< ModeBit.
};
