// The sub-menus that come after a race: the continue screen over the car-model background, and the level-up and
// title awards. Each drives a screen that is built with the menu screens, and ends with it.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"

namespace Mode {

class MenuVS;

class MenuDContinue final : public Base {
public:
    static constexpr const char* kBackgroundName = "COM/BG_CAR_MODEL_OBJ01";

    MenuDContinue(MenuDComMenu* commonMenu, LayoutScript* menuScript, MenuNetUtil* net, const MenuVS* versus = nullptr);
    ~MenuDContinue() override;

    void init() override;
    void term() override;
    ModeId ctrl() override;
    bool IsEnd() override;

    /// The continue screen and its background have loaded, and the screen runs.
    bool IsLoaded() const { return m_niStep >= 1; }

private:
    bool IsScreenFinished() const { return m_pScreen->IsFinished(); }
    bool IsScreenLoading() const { return m_pScreen->IsLoading(); }

    int m_niStep = 0;
    MenuDComMenu* m_pCommon;
    LayoutScript* m_pMenuScript;
    MenuNetUtil* m_pNet;
    const MenuVS* m_pVersus;
    FlashCommonInOut m_background{kBackgroundName};
    std::unique_ptr<FlowScreen> m_pScreen;
};

class MenuDGetTitle final : public Base {
public:
    explicit MenuDGetTitle(MenuDComMenu* commonMenu);
    ~MenuDGetTitle() override;

    void init() override;
    bool wait() override;
    ModeId ctrl() override;
    bool IsEnd() override { return !m_pScreen->IsLoading(); }

    const std::array<int, ScreenLinks::kTitleEntries>& GetEntries() const { return m_entries; }
    /// The title screen and the background have loaded, and the awards run.
    bool IsLoaded() const { return m_niStep >= 2; }

private:
    int m_niStep = 0;
    std::array<int, ScreenLinks::kTitleEntries> m_entries{};
    MenuDComMenu* m_pCommon;
    std::unique_ptr<FlowScreen> m_pScreen;
};

}  // namespace Mode
