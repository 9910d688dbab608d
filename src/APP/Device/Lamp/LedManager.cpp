#include "APP/Device/Lamp/LedManager.h"

#include <algorithm>
#include <utility>

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Device/Wire/Wiring.h"

using Sys::Device::Instance;
using Sys::Device::kMaxLampLevel;
using Sys::Device::LampIO;

namespace {

constexpr int kFadeFrames = 300;
constexpr int kBlinkFrames = 30;  ///< Lit for so long, and dark for as long.
constexpr int kErrorColorFrames = 60;

struct Color {
    int red;
    int green;
    int blue;
};

constexpr Color kCabinetColor = {0, 6, kMaxLampLevel};

/// Two halves of equal length, over and over.
class Flasher {
public:
    explicit Flasher(int halfFrames) : m_niHalfFrames(halfFrames) {}

    void Restart() { m_niFrame = 0; }

    /// Once a frame; true in the first half.
    bool Advance() { return std::exchange(m_niFrame, (m_niFrame + 1) % (2 * m_niHalfFrames)) < m_niHalfFrames; }

private:
    int m_niHalfFrames;
    int m_niFrame = 0;
};

class ButtonLamp {
public:
    ButtonLamp(void (*switchOn)(), void (*switchOff)()) : m_pSwitchOn(switchOn), m_pSwitchOff(switchOff) {}

    bool SetBlink(bool on) {
        if (!on) {
            m_pSwitchOff();
            m_flasher.Restart();
        }
        return std::exchange(m_bBlinking, on);
    }

    void Update() {
        if (m_bBlinking) {
            (m_flasher.Advance() ? m_pSwitchOn : m_pSwitchOff)();
        }
    }

private:
    void (*m_pSwitchOn)();
    void (*m_pSwitchOff)();
    bool m_bBlinking = false;
    Flasher m_flasher{kBlinkFrames};
};

}  // namespace

class LedManager::impl {
public:
    void Update() {
        view.Update();
        vs.Update();
        if (m_mode != Mode::Off) {
            UpdateMode();
        }
        if (m_bErrorLamp) {
            LampIO::ColorOn();
            LampIO::SetColor(kMaxLampLevel, m_errorFlasher.Advance() ? 0 : kMaxLampLevel, 0);
        }
    }

    Mode GetMode() const { return m_mode; }

    void SetMode(Mode mode) {
        m_mode = mode;
        m_modeFlasher.Restart();
        if (mode == Mode::Off) {
            m_niBrightness = 0;
            LampIO::ColorOff();
            LampIO::LampOff();
        }
    }

    void SetErrorLamp(bool on) {
        if (std::exchange(m_bErrorLamp, on) && !on) {
            m_errorFlasher.Restart();
            LampIO::ColorOff();
        }
    }

    bool running = false;
    ButtonLamp view{LampIO::ViewLampOn, LampIO::ViewLampOff};
    ButtonLamp vs{LampIO::VsLampOn, LampIO::VsLampOff};

private:
    int NextBrightness() {
        switch (m_mode) {
        case Mode::Brighten:
            return std::min(m_niBrightness + 1, kFadeFrames);
        case Mode::Dim:
            return std::max(m_niBrightness - 1, 0);
        case Mode::Blink:
            return m_modeFlasher.Advance() ? kFadeFrames : 0;
        default:
            return kFadeFrames;
        }
    }

    void UpdateMode() {
        m_niBrightness = NextBrightness();
        const auto scaled = [this](int level) { return level * m_niBrightness / kFadeFrames; };
        LampIO::ColorOn();
        LampIO::SetColor(scaled(kCabinetColor.red), scaled(kCabinetColor.green), scaled(kCabinetColor.blue));
        LampIO::LampOn();
        LampIO::SetLevel(scaled(kMaxLampLevel));
    }

    Mode m_mode = Mode::Off;
    int m_niBrightness = 0;  ///< 0 to kFadeFrames.
    Flasher m_modeFlasher{kBlinkFrames};
    bool m_bErrorLamp = false;
    Flasher m_errorFlasher{kErrorColorFrames};
};

void LedManager::Initialize() {
    LampIO::Initialize();
    Sys::Device::EnsureInstance<impl>();
}

void LedManager::Finalize() {
    AllOff();
    LampIO::Update();
    Instance<impl>().reset();
    LampIO::Finalize();
}

void LedManager::Start() {
    if (Instance<impl>()) {
        Instance<impl>()->running = true;
    }
}

void LedManager::Update() {
    if (Instance<impl>() && Instance<impl>()->running) {
        Instance<impl>()->Update();
    }
}

void LedManager::AllOff() {
    SetViewLampBlink(false);
    SetVsLampBlink(false);
    SetErrorLamp(false);
    SetMode(Mode::Off);
}

bool LedManager::SetViewLampBlink(bool on) {
    return Instance<impl>() && Instance<impl>()->view.SetBlink(on);
}

bool LedManager::SetVsLampBlink(bool on) {
    return Instance<impl>() && Instance<impl>()->vs.SetBlink(on);
}

void LedManager::SetMode(Mode mode) {
    if (Instance<impl>()) {
        Instance<impl>()->SetMode(mode);
    }
}

LedManager::Mode LedManager::GetMode() {
    return Instance<impl>() ? Instance<impl>()->GetMode() : Mode::Off;
}

void LedManager::SetErrorLamp(bool on) {
    if (Instance<impl>()) {
        Instance<impl>()->SetErrorLamp(on);
    }
}
