// The player's wheel, pedals, lever and buttons and the operator's panel, sampled once a frame. Every user creates one
// of its own; what is held at that moment counts only after it has been released. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/System/Frame/ButtonState.h"

namespace Sys::Device {

class GameInput {
public:
    /// The cursor word, for menus.
    enum Cursor : std::uint32_t {
        kCursorLeft = 0x04,
        kCursorRight = 0x08,
        kCursorAccel = 0x10,
        kCursorBrake = 0x20,
        kCursorView = 0x40,
        kCursorVs = 0x80,
    };

    /// The lever word. Its upper four bits are the cursor word's.
    enum Lever : std::uint32_t { kLeverUp = 0x01, kLeverDown = 0x02, kLeverLeft = 0x04, kLeverRight = 0x08 };

    /// The panel word.
    enum Panel : std::uint32_t {
        kPanelEnter = kSwitchEnter,
        kPanelDown = kSwitchDown,
        kPanelUp = kSwitchUp,
        kPanelService = kSwitchService,
    };

    /// The pad word, for the developer modes: the controls in the engine's pad codes.
    enum Pad : std::uint32_t {
        kPadView = 0x0001,
        kPadVs = 0x0002,
        kPadAccel = 0x0004,
        kPadBrake = 0x0008,
        kPadUp = 0x1000,
        kPadRight = 0x2000,
        kPadDown = 0x4000,
        kPadLeft = 0x8000,
    };

    /// Takes a first sample, and has InputControl take one every frame.
    static std::shared_ptr<GameInput> Create();

    /// Samples the I/O board.
    void Update();
    /// Samples a given image instead.
    void Update(const JvioNodeImage& image);

    // The wheel and the pedals lose a twentieth of their travel at either end to a dead band (kDeadBandDivisor); the
    // race's input filter adds one of its own at the pedals' rest.
    float GetHandle() const { return m_fHandle; }               ///< -1, left, to 1.
    float GetAccel() const { return m_fAccel; }                 ///< 0 to 1.
    float GetBrake() const { return m_fBrake; }                 ///< 0 to 1.
    int GetShiftPosition() const { return m_niShiftPosition; }  ///< 0 to 5, or kNeutralGear.
    bool IsTestSwitch() const { return m_bTestSwitch; }

    /// Whether the wheel and the pedals set pad bits too, as they do at first.
    void SetPadAnalog(bool on) { m_bPadAnalog = on; }

    /// On: held. Trigger: newly pressed. Repeat: when pressed, 30 frames later, and then every 10 frames.
    std::uint32_t GetPadOn() const { return m_pad.GetCurrent(); }
    std::uint32_t GetPadTrigger() const { return m_pad.GetTrigger(); }
    std::uint32_t GetPadRepeat() const { return m_pad.GetRepeat(); }
    std::uint32_t GetPanelOn() const { return m_panel.GetCurrent(); }
    std::uint32_t GetPanelTrigger() const { return m_panel.GetTrigger(); }
    std::uint32_t GetPanelRepeat() const { return m_panel.GetRepeat(); }
    std::uint32_t GetCursorOn() const { return m_cursor.GetCurrent(); }
    std::uint32_t GetCursorTrigger() const { return m_cursor.GetTrigger(); }
    std::uint32_t GetCursorRepeat() const { return m_cursor.GetRepeat(); }
    std::uint32_t GetLeverOn() const { return m_lever.GetCurrent(); }
    std::uint32_t GetLeverRepeat() const { return m_lever.GetRepeat(); }

    bool IsCursorPedal1Trigger() const { return (GetCursorTrigger() & kCursorAccel) != 0; }
    bool IsCursorSwitch1Trigger() const { return (GetCursorTrigger() & kCursorView) != 0; }
    bool IsCursorSwitch0Trigger() const { return (GetCursorTrigger() & kCursorVs) != 0; }

    /// At most one key acts in a frame: kCursorBrake, else kCursorAccel, when newly pressed; else kCursorLeft, else
    /// kCursorRight, with auto-repeat.
    bool IsMenuKey(std::uint32_t key) const;

private:
    static constexpr int kRepeatDelay = 30;     ///< Frames.
    static constexpr int kRepeatInterval = 10;  ///< Frames.

    struct Word : Utility::ButtonState {
        Word() : ButtonState(kRepeatDelay, kRepeatInterval, kAllButtons) {}
    };

    void UpdateWords(std::uint16_t switches);

    float m_fHandle = 0;
    float m_fAccel = 0;
    float m_fBrake = 0;
    int m_niShiftPosition = kNeutralGear;
    bool m_bTestSwitch = false;
    bool m_bPadAnalog = true;
    std::uint16_t m_uiLastSwitches = 0;
    Word m_pad;
    Word m_panel;
    Word m_cursor;
    Word m_lever;
};

}  // namespace Sys::Device
