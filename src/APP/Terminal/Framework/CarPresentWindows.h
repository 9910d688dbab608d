// The windows of the car present: one window of eight screens that the explanation, the guidance, the touch, the
// refused cards and the registration show in turn, and the completion window with the number of car rights left. Both
// confirm only once buttons 1 and 2 have each been pressed. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

class CC141_Multi;

/// Remembers the distinct buttons pressed since its last reset.
class CBothButtons {
public:
    void reset() { m_usPressSum = 0; }
    /// True on the press that completes buttons 1 and 2; `id` 0 is a frame without a press. The same button pressed
    /// again right after itself is ignored.
    bool press(std::uint16_t id);
    /// Takes the window's selection and presses it.
    bool takeBothSelected(CTLayoutSelectEventInOut& window);

private:
    std::uint16_t m_usPressSum = 0;
};

class CC141_Multi final : public CTLayoutSelectEventInOut {
public:
    /// The screens, by the page that shows them.
    enum Screen : int {
        kConfirm = 0,
        kGuidance = 1,
        kTouch = 2,
        kOwnCard = 3,
        kHasCar = 4,
        kFullCard = 5,
        kRegister = 6,
        kTakenOver = 7,
    };

    CC141_Multi(std::string_view layout, CPageTextMap& texts);

    /// Screen 0 also starts a fresh confirmation, with its OK label.
    void showScreen(int screen);
    /// The touch screen, in its retry wording when `error`; the button states stay the bar's.
    void showTouchScreen(bool error);
    void stepIn() { setInt("get_step_inout", 1); }
    void stepOut() { setInt("get_step_inout", 2); }
    bool takeBothSelected() { return m_both.takeBothSelected(*this); }

private:
    CPageTextMap& m_texts;
    CBothButtons m_both;
};

class CC141_4_3Win final : public CTLayoutSelectEventInOut {
public:
    CC141_4_3Win(std::string_view layout, CPageTextMap& texts);

    /// A fresh confirmation, with the OK label and the car rights left.
    void setup(std::uint16_t count);
    void setCardStates(std::uint16_t count);
    /// "card_states": 1:1:3 for three rights left, 1:0:0 for none.
    static std::string cardStatesText(std::uint16_t count);
    bool takeBothSelected() { return m_both.takeBothSelected(*this); }

private:
    CPageTextMap& m_texts;
    CBothButtons m_both;
};

/// The header, window and common buttons that the car present's confirmation page owns and that the guidance, the
/// touch, the refused cards and the registration show in its place. They stay loaded while the module moves between
/// these pages.
struct CarPresentWidgets {
    CHeader* header = nullptr;
    CC141_Multi* window = nullptr;
    CTLayoutSelectEventInOut* bar = nullptr;
};

/// The page that owns the widgets.
class ICarPresentLender {
public:
    virtual ~ICarPresentLender() = default;
    virtual CarPresentWidgets lendWidgets() = 0;
};

/// A page that shows the lender's widgets as its own.
class ICarPresentBorrower {
public:
    virtual ~ICarPresentBorrower() = default;
    virtual void borrowWidgets(const CarPresentWidgets& widgets) = 0;
};

}  // namespace tlayout
