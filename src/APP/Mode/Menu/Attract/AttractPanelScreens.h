// The attract screen of the menu screens, as the attract's sub-menus run it: every panel with its overlays, the
// credits and the link states. The sub-menus make it through AttractScreens::Factory. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Menu/Attract/AttractScreens.h"

class MenuLayoutAttract;

namespace Mode {

class AttractPanelScreens final : public AttractScreens {
public:
    AttractPanelScreens();
    ~AttractPanelScreens() override;

    void SetCommonMenu(MenuDComMenu* common) override { m_pCommon = common; }
    void Create(int layout) override;
    void Remove() override;
    bool IsLoading() override;
    void Setup() override;
    bool IsCreated() const override;

    void UpdateTexts() override;
    void UpdateVisibility() override;
    void UpdateScreens() override;

    bool RunScreen(int screen) override;
    int GetCurrentScreen() const override;
    bool IsScreenShown() const override;
    int GetResult() const override;
    void StartOut() override;

    MenuLayoutAttract& GetScreen() { return *m_pScreen; }

private:
    MenuDComMenu* m_pCommon = nullptr;
    bool m_bBackgroundShown = false;  ///< The common menu's flag, while the screen prepares.
    std::unique_ptr<MenuLayoutAttract> m_pScreen;
};

}  // namespace Mode
