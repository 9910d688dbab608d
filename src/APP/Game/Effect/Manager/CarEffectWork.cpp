#include "APP/Game/Effect/Manager/CarEffectWork.h"

void CarEffectWork::SetCar(int car, int carId) {
    if (IsCar(car)) {
        m_carIds[car] = carId;
    }
}

void CarEffectWork::ResetCar(int car) {
    if (IsCar(car)) {
        m_carIds[car] = kNoCar;
        ResetAura(car);
    }
}

void CarEffectWork::ResetAura(int car) {
    if (IsCar(car)) {
        m_auras[car] = {};
    }
}

void CarEffectWork::SetAuraMatrix(int car, const qoMatrix& matrix) {
    if (IsCar(car)) {
        m_auras[car].matrix = matrix;
    }
}

void CarEffectWork::SetAuraColor(int car, const qoColor& color) {
    if (IsCar(car)) {
        m_auras[car].color = color;
    }
}

void CarEffectWork::SetAuraValue(int car, int value) {
    if (IsCar(car)) {
        m_auras[car].value = value;
    }
}

void CarEffectWork::SetAuraTarget(int car, TextureRender* target) {
    if (IsCar(car)) {
        m_auras[car].target = target;
    }
}

void CarEffectWork::SetAuraDisp(int car, bool display) {
    if (IsCar(car)) {
        m_auras[car].display = display;
    }
}

void CarEffectWork::ForgetRender(const TextureRender* render) {
    for (Aura& aura : m_auras) {
        if (aura.target == render) {
            aura.target = nullptr;
            aura.display = false;
        }
    }
}

int CarEffectWork::GetCarId(int car) const {
    return IsCar(car) ? m_carIds[car] : kNoCar;
}

const CarEffectWork::Aura* CarEffectWork::GetAura(int car) const {
    return IsCar(car) ? &m_auras[car] : nullptr;
}
