// A flow script with the entry's commands and values, the hub behind them, a card reader and vendor that the test
// plays, and menu cars and car stands that record what they are asked.
#pragma once

#include <optional>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/CmdEntry.h"
#include "APP/Mode/Entry/EntryLinks.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/Setting/SettingData.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Mode/Entry/EntryCarStandIns.h"

namespace test {

/// The car information pages, which have tests of their own: no page is ever shown.
class NoCarInfoPages final : public Mode::EntryCarInfoScreen {
public:
    void Initialize(LayoutScript*, Mode::MenuNetUtil*, FlashCommonInOut*) override {}
    void Create() override {}
    bool IsNowPage(int) const override { return false; }
    bool RequestPage(int page) override { return page >= 1 && page <= 8; }
    void Update() override {}
    void Terminate() override {}
};

/// What the fake devices answer, and what they were asked.
struct DeviceState {
    bool readerBusy = false;
    bool takeTouch = true;
    int touches = 0;
    int cancels = 0;
    int result = 0;
    std::optional<Sys::Device::IcCardResponse> card;
    bool vendorBusy = false;
    bool vendorError = false;
    bool takeControl = true;
    unsigned statusBits = 0;
    std::vector<int> controls;
};

class FakeDevices : public Mode::EntryDevices {
public:
    explicit FakeDevices(DeviceState& state) : m_state(state) {}

    bool IsReaderBusy(int) override { return m_state.readerBusy; }
    bool WaitTouch(int, int, int) override {
        m_state.touches += m_state.takeTouch;
        return m_state.takeTouch;
    }
    int GetReaderResult(int) override { return m_state.result; }
    const Sys::Device::IcCardResponse* GetCard(int) override { return m_state.card ? &*m_state.card : nullptr; }
    bool CancelReader(int) override { return ++m_state.cancels, true; }
    bool SetReaderLed(int, int) override { return true; }
    bool IsVendorBusy() override { return m_state.vendorBusy; }
    bool IsVendorError() override { return m_state.vendorError; }
    int GetVendorErrorValue() override { return 2304; }
    std::string GetVendorErrorText() override { return "IC card read error"; }
    unsigned GetVendorStatusBits() override { return m_state.statusBits; }
    bool StartVendorControl(int control) override {
        if (m_state.takeControl) {
            m_state.controls.push_back(control);
        }
        return m_state.takeControl;
    }

private:
    DeviceState& m_state;
};

inline Sys::Device::IcCardResponse MakeCard(int type) {
    Sys::Device::IcCardResponse card;
    card.cardType = type;
    card.chipId = "0123456789ABCDEF0123456789ABCDEF";
    card.accessCode = "01234567890123456789";
    card.typeCode = 7;
    card.regionCode = 3;
    return card;
}

class EntryFixture : public LayoutFixture {
protected:
    enum Key { kNone, kLeft, kRight, kAccel, kBrake };

    EntryFixture() {
        game.SetGameInput(input);
        script.emplace();
        AddLog();
        Mode::EntryLinks::Get().createDevices = [this] { return std::make_unique<FakeDevices>(devices); };
        Mode::EntryLinks::Get().createCarInfo = [] { return std::make_unique<NoCarInfoPages>(); };
        InstallRecordingCars(cars);
        hub.emplace();
        cmd.Connect(*hub, *script);
        cmd.Regist(*script);
        gi.Connect(*hub, *script);
        gi.Regist(*script);
    }

    ~EntryFixture() override {
        Mode::EntryLinks::Get() = Mode::EntryLinks();
        Mode::GameInfo::Finalize();
    }

    /// Lines are separated by blanks here.
    void Start(std::string text) {
        std::ranges::replace(text, ' ', '\n');
        WriteFile("data/MENU/Script/entry_test.txt", text);
        script->LoadScript("entry_test");
    }

    void Input(Key key) {
        const Sys::Setting::SettingData rest;
        Sys::Device::JvioNodeImage image;
        using namespace Sys::Device;
        image.analogInputs[kAnalogWheel] = rest.mCalibHandleCenter + kWheelTravel * ((key == kRight) - (key == kLeft));
        image.analogInputs[kAnalogAccel] = rest.mCalibAccelCenter + kPedalTravel * (key == kAccel);
        image.analogInputs[kAnalogBrake] = rest.mCalibBrakeCenter + kPedalTravel * (key == kBrake);
        input->Update(image);
    }

    /// One frame of the drive menu: the input, the script, then the hub.
    void Frame(Key key = kNone) {
        Sys::Utility::UpdateManager::Update();
        Input(key);
        script->ExecFrame();
        hub->Update();
    }

    /// Frames until the script has logged `text`: at most `limit` of them, and while loading at most a few seconds.
    bool RunUntilLog(const std::string& text, int limit = 3000) {
        int frames = 0;
        return WaitUntil([&] {
                   if (trace.find(text) != std::string::npos) {
                       return true;
                   }
                   Frame();
                   return ++frames >= limit;
               }) &&
               trace.find(text) != std::string::npos;
    }

    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    std::shared_ptr<Sys::Device::GameInput> input = std::make_shared<Sys::Device::GameInput>();
    DeviceState devices;
    EntryCarRequests cars;
    std::optional<LayoutScript> script;
    std::optional<Mode::MenuUtilEntry> hub;
    Mode::CmdEntry cmd;
    Mode::GIEntry gi;
    std::string trace;

    void AddLog() {
        script->addCammand("log", [this](LAYOUTSCRIPT_CommandArg* line) {
            trace += line->args[0];
            trace += ';';
            return true;
        });
    }
};

}  // namespace test
