// The controller's modules for a test that drives pages itself.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "APP/Device/Devices.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/StateControl.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/TranMainImpl.h"
#include "APP/Terminal/Modules/Modules.h"
#include "tests/Support/TestSupport.h"

namespace tlayout {

/// A top menu whose start ends the UI at once: the controller then shows no page of its own and only hosts the pages
/// that a test drives, ticking the countdown, updating the common layouts and releasing page banks each frame.
class EndingModule final : public CStateControl<CompiledEvent> {
public:
    EndingModule() : CStateControl(*FindModule(kStateC051), PageSet(), kRows) {}

private:
    static constexpr TransRow<CompiledEvent> kRows[] = {{kFreshState, kCompiledStart, kStateEnd}};
};

/// A module without pages that leaves to `first` when it is entered first, and ends the UI when it is entered again.
/// Counts its entries.
class Doorway final : public IModule {
public:
    Doorway(TranState state, TranState first) : m_row(*FindModule(state)), m_eFirst(first) {}

    IPage* run(int /*event*/, int& reported) override { return start(reported); }
    IPage* start(int& reported) override {
        reported = m_niEntries++ == 0 ? m_eFirst : kStateEnd;
        return nullptr;
    }
    const ModuleRow& getRow() const override { return m_row; }
    int getState() const override { return 0; }
    IPage* findPage(int /*id*/) const override { return nullptr; }
    int entries() const { return m_niEntries; }

private:
    const ModuleRow& m_row;
    TranState m_eFirst;
    int m_niEntries = 0;
};

/// Frames at the cabinet's pace, for tests with the rig's units, which run in real time.
inline bool RunDevicesUntil(const std::function<bool()>& condition) {
    return test::WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Sys::Device::UpdateDevices();
        Sys::Utility::UpdateManager::Update();
        return condition();
    });
}

/// Frames of the controller and of `page`, each followed by `condition`, until it holds.
inline bool RunPageFramesUntil(CTranMain& main, CPageBase& page, const std::function<bool()>& condition) {
    return test::WaitUntil([&] {
        Sys::Utility::UpdateManager::Update();
        main.ctrl();
        page.update();
        return condition();
    });
}

/// Brings `page` in from its init: frames until it has waited, then until it has come in and takes touches.
inline bool ShowPage(CTranMain& main, CPageBase& page) {
    page.onInit();
    return RunPageFramesUntil(main, page, [&] { return page.onWait(); }) &&
           RunPageFramesUntil(main, page, [&] { return page.onCtrl() != kCtrlAnimating && page.isMCEventEnable(); });
}

/// Frames of `page`, pressed each frame, until it has chosen its event: a finish button that the page presses for the
/// player, as at the end of its countdown, is taken in the frame after.
inline bool RunUntilEventChosen(CTranMain& main, CPageBase& page) {
    return RunPageFramesUntil(main, page, [&] {
        page.onCtrl();
        page.onPress();
        return page.isSetItTransEventIdx();
    });
}

/// The controller runs `page`, which has come in and takes touches.
inline bool IsShown(CTranMain& main, CPageBase& page) {
    return main.getImpl().getPage() == &page && main.getImpl().getPageStep() == 2 && page.isMCEventEnable();
}

inline ModuleSet HostModules() {
    ModuleSet modules;
    modules.push_back(std::make_unique<EndingModule>());
    return modules;
}

}  // namespace tlayout
