// The skin of a body, as functions of two numbers. They give its left half, with the ground at y = 0.
//
// `around` runs from the middle of the nose (0) round its corner (1), along the side (2) and to the middle of the
// tail (3). `up` runs from the lower edge (0) up the wall (1), over the shoulder (2) and to the centre line (3).
#pragma once

#include "APP/Game/Car/Tables/WheelTable.h"
#include "tools/Car/Description.h"
#include "tools/Car/Shape.h"

namespace tools::car {

inline constexpr float kTireHalfWidth = 1.225f;  ///< At a width scale of 1.

class Hull {
public:
    /// `detail` is the share of the full number of steps along the body: a model seen only from afar takes less.
    Hull(const BodyStyle& style, const ProCarParam& tires, float detail = 1.0f);

    qoVector3 Body(float around, float up) const;
    qoVector3 Cabin(float around, float up) const;

    /// The point of the bonnet or the boot above this spot.
    qoVector3 Deck(float x, float z) const;

    /// The `around` of a point of the body's side.
    float AroundAt(float z) const;
    /// The steps of `around` that draw the body between two of its values.
    Steps GetStations(float from, float to) const;
    /// The lowest `up` that the wheel arches leave.
    float GetLowerEdge(float around) const;

    /// In the paint's textures u runs from nose to tail, and v from the sill (0) to the shoulder (0.5) and on to the
    /// centre line (1).
    Uv GetPaintUv(float up, const qoVector3& point) const;

    /// The middle of the left wheel.
    qoVector3 GetWheel(int axle) const;
    float GetArchRadius(int axle) const;
    float GetFloor() const { return m_fFloor; }
    float GetRoof() const { return m_style.roof + m_fLift; }

    /// From the hull's space to the model's, whose origin is as high as the front axle.
    qoVector3 ToModel() const { return {0, -GetWheel(ProCarParam::kFront).y, 0}; }

    /// At less than 1, also the steps across the body's panels are fewer.
    float GetDetail() const { return m_fDetail; }
    /// `count` steps at full detail, fewer at less; never fewer than `fewest`.
    int Scaled(int count, int fewest = 1) const;

    const BodyStyle& GetStyle() const { return m_style; }
    const ProCarParam& GetTires() const { return m_tires; }

private:
    float GetDeckLine(float z) const;
    float GetCrown(float x) const;

    BodyStyle m_style;
    ProCarParam m_tires;
    float m_fLift;  ///< What large tyres add to the style's heights.
    float m_fFloor;
    float m_fDetail;
};

}  // namespace tools::car
