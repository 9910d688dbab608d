// The effects of the four race cars and of the traffic that are drawn as billboards round the cars. What stands here
// is each car's aura setting, which the aura's particles follow: where the car is, the colour, the strength, the
// render it is shown in and whether it is on. Owned by the effect manager. Main thread only.
#pragma once

#include <array>

#include "engine/Math/Types.h"

class TextureRender;

class CarEffectWork {
public:
    static constexpr int kCarCount = 4;
    static constexpr int kNoCar = -1;

    struct Aura {
        qoMatrix matrix = qoMatrix::Identity();
        qoColor color;
        int value = 0;  ///< Strength, 0 to 4.
        TextureRender* target = nullptr;
        bool display = false;
    };

    /// Each ignores a car outside 0 to 3.
    void SetCar(int car, int carId);
    void ResetCar(int car);
    void ResetAura(int car);
    void SetAuraMatrix(int car, const qoMatrix& matrix);
    void SetAuraColor(int car, const qoColor& color);
    void SetAuraValue(int car, int value);
    void SetAuraTarget(int car, TextureRender* target);
    void SetAuraDisp(int car, bool display);
    /// Forgets a render that is going away.
    void ForgetRender(const TextureRender* render);

    int GetCarId(int car) const;
    /// Null for a car outside 0 to 3.
    const Aura* GetAura(int car) const;

private:
    static bool IsCar(int car) { return car >= 0 && car < kCarCount; }

    std::array<int, kCarCount> m_carIds = {kNoCar, kNoCar, kNoCar, kNoCar};
    std::array<Aura, kCarCount> m_auras;
};
