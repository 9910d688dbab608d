#include "engine/Input/Input.h"

#include <dlfcn.h>

#include <mutex>
#include <span>

#include "engine/Input/Devices.h"

using namespace QO::Input;

namespace {

constexpr const char* kModulePath = "./qinp.dll";
constexpr int kAxisDeadZone = 9546;
constexpr int kHatDeadZone = 4128;

/// The devices of one kind, and the module's entry that samples them.
template <class Device, class Sample, std::size_t Count, int FirstSlot>
class Bank {
public:
    bool Open(void* entry) {
        *this = {};
        m_pRead = reinterpret_cast<Read>(entry);
        for (std::size_t number = 0; number < Count; ++number) {
            m_devices[number] = Device(static_cast<int>(number));
        }
        return IsOpen();
    }

    bool IsOpen() const { return m_pRead != nullptr; }

    /// None while the kind is not open.
    std::span<Device> Devices() { return {m_devices.data(), IsOpen() ? Count : 0}; }
    Device* Find(int number) {
        return static_cast<std::size_t>(number) < Devices().size() ? &m_devices[number] : nullptr;
    }
    int SlotOf(int number) { return Find(number) != nullptr ? FirstSlot + number : -1; }

    /// Calls `poll` with each device, its buffer, and whether the module had a new sample.
    template <class Function>
    bool Poll(Function poll) {
        for (int number = 0; Device* device = Find(number); ++number) {
            const bool isNew = m_pRead(number, &m_samples[number]) != 0;
            poll(*device, m_samples[number], isNew);
        }
        return IsOpen();
    }

    template <class State>
    bool GetState(int slot, State* state) {
        const Device* device = slot >= FirstSlot ? Find(slot - FirstSlot) : nullptr;
        *state = device != nullptr ? device->State() : State{};
        return state->status == kReady;
    }

private:
    using Read = int (*)(int, Sample*);

    Read m_pRead = nullptr;
    std::array<Device, Count> m_devices;
    std::array<Sample, Count> m_samples{};
};

struct qoInput {
    void* module = nullptr;
    Bank<Pad, qinp::PadSample, kPadCount, kFirstPadSlot> pads;
    Bank<Keyboard, qinp::KeyboardSample, kKeyboardCount, kFirstKeyboardSlot> keyboards;
    Bank<Mouse, qinp::MouseSample, 1, kMouseSlot> mice;
};

std::recursive_mutex g_mutex;
qoInput g_input;

void* FindEntry(const char* name) {
    return dlsym(g_input.module, name);
}

bool StartModule() {
    g_input.module = dlopen(kModulePath, RTLD_NOW);
    if (g_input.module == nullptr) {
        return false;
    }
    const auto init = reinterpret_cast<decltype(&qinp_init)>(FindEntry("qinp_init"));
    return init != nullptr && init(0) == 0;
}

}  // namespace

int qoInputInit(std::uint32_t kinds) {
    const std::scoped_lock lock(g_mutex);
    qoInputTerm();
    if (!StartModule()) {
        return kAbsent;
    }
    const bool pads = (kinds & kPad) == 0 || g_input.pads.Open(FindEntry("qinp_pad"));
    const bool keyboards = (kinds & kKeyboard) == 0 || g_input.keyboards.Open(FindEntry("qinp_keyboard"));
    const bool mouse = (kinds & kMouse) == 0 || g_input.mice.Open(FindEntry("qinp_mouse"));
    return pads && keyboards && mouse ? kReady : kAbsent;
}

void qoInputTerm() {
    const std::scoped_lock lock(g_mutex);
    if (g_input.module != nullptr) {
        if (const auto term = reinterpret_cast<decltype(&qinp_term)>(FindEntry("qinp_term"))) {
            term();
        }
        dlclose(g_input.module);
    }
    g_input = {};
}

int qoInputUpdate() {
    return qoInputUpdateSelect(kPad | kKeyboard | kMouse);
}

int qoInputUpdateSelect(std::uint32_t kinds) {
    const auto now = std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
    const auto pollButtons = [now](auto& device, const auto& sample, bool isNew) {
        device.Poll(isNew ? &sample : nullptr, now);
    };
    const auto pollKeys = [](Keyboard& keyboard, const qinp::KeyboardSample& sample, bool) { keyboard.Poll(sample); };

    const std::scoped_lock lock(g_mutex);
    const bool pads = (kinds & kPad) == 0 || g_input.pads.Poll(pollButtons);
    const bool keyboards = (kinds & kKeyboard) == 0 || g_input.keyboards.Poll(pollKeys);
    const bool mouse = (kinds & kMouse) == 0 || g_input.mice.Poll(pollButtons);
    return pads && keyboards && mouse ? kReady : kAbsent;
}

int qoInputGetDeviceIndex(Kind kind, int number) {
    const std::scoped_lock lock(g_mutex);
    switch (kind) {
    case kPad:
        return g_input.pads.SlotOf(number);
    case kKeyboard:
        return g_input.keyboards.SlotOf(number);
    case kMouse:
        return g_input.mice.SlotOf(number);
    default:
        return -1;
    }
}

bool qoInputGetState(int slot, qoInputPadState* state) {
    const std::scoped_lock lock(g_mutex);
    return g_input.pads.GetState(slot, state);
}

bool qoInputGetState(int slot, qoInputKeyboardState* state) {
    const std::scoped_lock lock(g_mutex);
    return g_input.keyboards.GetState(slot, state);
}

bool qoInputGetState(int slot, qoInputMouseState* state) {
    const std::scoped_lock lock(g_mutex);
    return g_input.mice.GetState(slot, state);
}

float qoInputGetAnalog(const qoInputPadState* state, int analogSlot) {
    if (state->kind != kPad || analogSlot < 0 || analogSlot >= kAnalogSlotCount) {
        return 0.0f;
    }
    const int deadZone = analogSlot >= kHatVertical && analogSlot < kAxis0 ? kHatDeadZone : kAxisDeadZone;
    const int excess = state->analog[analogSlot] - deadZone;
    return excess > 0 ? static_cast<float>(excess) / static_cast<float>(INT16_MAX - deadZone) : 0.0f;
}

bool qoInputSetRepeat(std::uint32_t delayMs, std::uint32_t intervalMs) {
    const std::scoped_lock lock(g_mutex);
    for (Pad& pad : g_input.pads.Devices()) {
        pad.SetRepeat(std::chrono::milliseconds(delayMs), std::chrono::milliseconds(intervalMs));
    }
    return g_input.pads.IsOpen();
}

bool qoInputSetRepeatMode(RepeatMode mode) {
    if (mode != RepeatMode::WholeSet && mode != RepeatMode::EachButton) {
        return false;
    }
    const std::scoped_lock lock(g_mutex);
    for (Pad& pad : g_input.pads.Devices()) {
        pad.SetRepeatMode(mode);
    }
    return g_input.pads.IsOpen();
}

bool qoInputSetKeyboardMode(int keyboard, KeyboardMode mode) {
    const std::scoped_lock lock(g_mutex);
    Keyboard* device = g_input.keyboards.Find(keyboard);
    if (device != nullptr) {
        device->SetMode(mode);
    }
    return device != nullptr && (mode == KeyboardMode::KeyList || mode == KeyboardMode::Events);
}

bool qoInputSetDoubleClickTime(int mouse, std::uint32_t milliseconds) {
    const std::scoped_lock lock(g_mutex);
    Mouse* device = g_input.mice.Find(mouse);
    if (device != nullptr) {
        device->SetDoubleClickTime(std::chrono::milliseconds(milliseconds));
    }
    return device != nullptr;
}

int qoInputPadControl(int, int, int) {
    return 0;
}
