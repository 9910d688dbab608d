/*
 * Helpers shared by the start-up steps: they record failures in the run and the error log, hold
 * the power-on timers, and read the operator's touches and panel keys. Both input helpers react to
 * triggers, not to held input.
 */
#include "APP/Mode/StartUp/Checks/Checks.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Input/TouchInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"

namespace Mode::Checks {
namespace {

/// In screen pixels, with its edges. The pictures of content/testmode draw the buttons here.
struct Button {
    Choice choice;
    int left;
    int right;
    int top = 416;
    int bottom = 648;
};

// Edges are inclusive and the buttons leave a gap: x 648 is still Left, 700 is neither, 712 is
// Right, each for y from 416 to 648.
constexpr Button kButtons[] = {{Choice::Left, 184, 648}, {Choice::Right, 712, 1176}};

}  // namespace

Outcome Run::Fail(const boost::system::error_code& why) {
    error = why;
    return Outcome::Fail;
}

Outcome Run::RecordAndFail(const boost::system::error_code& why) {
    Record(why.value());
    return Fail(why);
}

// The flag has to change together with the timers, so that a later step can tell whether they
// still need releasing.
void Run::HoldTimers() {
    Sys::BookKeep::Manager::GetInstance()->StopPowerOnTimers();
    areTimersHeld = true;
}

void Run::ReleaseTimers() {
    Sys::BookKeep::Manager::GetInstance()->StartPowerOnTimers();
    areTimersHeld = false;
}

void Record(int number) {
    Sys::ErrorLog::Manager::GetInstance()->Put(number, GameInfo::GetInstance().GetTime(), Sys::ErrorLog::kBothLists);
}

Choice GetTouchedChoice() {
    const auto touch = GameInfo::GetInstance().GetTouchInput();
    if (!touch->IsTouchTrigger()) {
        return Choice::None;
    }
    for (const Button& button : kButtons) {
        if (touch->GetX() >= button.left && touch->GetX() <= button.right && touch->GetY() >= button.top &&
            touch->GetY() <= button.bottom) {
            return button.choice;
        }
    }
    return Choice::None;
}

// The key may combine several bits; one of them being triggered is enough.
bool IsPanelPressed(uint32_t key) {
    return (GameInfo::GetInstance().GetGameInput()->GetPanelTrigger() & key) != 0;
}

}  // namespace Mode::Checks
