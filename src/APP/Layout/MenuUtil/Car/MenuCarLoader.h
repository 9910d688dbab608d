// The menu scripts' loader of menu cars, over the car works. Main thread only.
#pragma once

#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"
#include "APP/Layout/Script/ScriptLinks.h"

namespace Mode {

class MenuCarLoader final : public ScriptCarLoader {
public:
    void Load() override { m_cars.Load(); }
    void Reset() override { m_cars.Reset(); }
    void Clear() override { m_cars.Stop(); }

    int CreateRenderTexture(const Render& render) override;
    int CreateMotionRenderTexture(const char* motion, const Render& render, int fixedFrame, bool loop) override;
    bool IsMotionLoading() override { return m_cars.IsMotionLoading(); }
    void SetVSStar() override { m_cars.SetVsStar(1); }
    std::optional<int> GetRenderTexture(int id) override;

    void SetCarParam(const k529::protobuf::Car& car) override;
    void SetCar(const k529::protobuf::Car* car) override { m_cars.SetupAura(0, car); }
    Aura GetAura() override;

    MenuCarUtil& GetCars() { return m_cars; }

private:
    MenuCarUtil m_cars;
};

/// Has the menu scripts make their cars with MenuCarLoader and click the wheel with the menus' click.
void InstallMenuCarLinks();

}  // namespace Mode
