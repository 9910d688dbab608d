// One shown traffic car: a body and two axles, lit by the course. Main thread only.
#pragma once

#include "APP/Game/Car/Loading/CarModel.h"
#include "APP/Shader/Params.h"
#include "Vorna/Interface/rkCarRecords.h"

class OtherCarDisp {
public:
    void reset() { *this = {}; }
    void setup(int carId, const OtherCarModelIndices* models, const CarPartsPos& partsPos, bool isVisible,
               bool hasWheels);

    void update(const rk::SInfoCarDisp& pose, bool isVisible);

    /// `envMap` is what the car mirrors; 0 for the scene's reflection picture.
    void draw(int scene, std::uint32_t envMap);

    /// For a distant car: its simpler body, and no axles.
    void setReduced(bool isReduced) { m_bReduced = isReduced; }

    int getCarId() const { return m_niCarId; }
    bool isVisible() const { return m_bVisible; }
    const rk::SInfoCarDisp& getPose() const { return m_pose; }

private:
    enum Model { kBody, kFarBody, kAxle, kExtra };

    int m_niCarId = CAR_ID_NON;
    std::uint32_t m_uiVariant = 0;  ///< Of the programs: day or night.
    bool m_bVisible = false;
    bool m_bWheels = false;
    bool m_bReduced = false;
    CarPartsPos m_partsPos;
    OtherCarModelIndices m_models = makeUnsetIndices<4>();
    rk::SInfoCarDisp m_pose;
    Sys::Shader::LightBlock m_light = {{0, 1, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
};
