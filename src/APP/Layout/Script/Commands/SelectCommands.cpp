// The commands that wait for the player, and the countdown that limits them.
#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/Commands/BuiltIns.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/Log/Log.h"

using Sys::Device::GameInput;

namespace {

constexpr int kMaxBusyConditions = 16;
constexpr int kSkipMaskBits = 32;
// Keeps the number of choices that an earlier select has set.
constexpr int kSameChoiceCount = -1;

/// The arguments of select. All from the first variable to the last one are written into the movie as variables.
enum SelectArgument {
    kChoiceCount = 1,
    kLayoutOrTime = 2,
    kFirstVariable = 3,
    kCancelMode = 5,
    kCancelLabel = 6,
    kCancelNextLabel = 7,
    kLoopMode = 8,
    // The same argument as kLoopMode, so a word such as "LOOPON" is also written as a variable, as
    // are the cancel arguments.
    kLastVariable = 8,
};

bool CanPayForPlay() {
    const Mode::CreditRecord& credits = Mode::GameInfo::GetInstance().GetEventSetting();
    // A credit equal to the cost is enough.
    return credits.freePlay || credits.GetCredit() >= credits.gameCost;
}

}  // namespace

// The first call sets up the choice; each later one moves and shows the cursor, then looks for a
// time-up, a decision and a cancel, in this order.
bool LayoutScript::BuiltIns::Select() {
    if (Enter()) {
        if (Number(kChoiceCount) != kSameChoiceCount) {
            m_cursor.choiceCount = Number(kChoiceCount);
        }
        if (const auto time = After(kLayoutOrTime, "tm:")) {
            // Must come before StartCountdown, which overwrites the count that is saved here.
            SaveCountdown();
            StartCountdown(script::ReadNumber(*time));
        }
        BeginChoice(LastGroupsSlot(kLayoutOrTime));
        m_run.timedOut = false;
        return false;
    }

    // While a busy condition holds, the cursor stands still, but it is still written to the movie
    // below.
    if (m_script.m_pSelected != nullptr && !IsBusy()) {
        MoveCursor();
    }
    ShowCursor();

    bool done = IsCountdownOver();
    if (done) {
        m_run.countdownRunning = false;
        m_run.timedOut = true;
        m_script.PlaySEDecide();
    }
    // A busy movie holds back decision and cancel, but not the time-up. TakeDecision is not
    // called, so a forced decision stays pending.
    if (IsBusy()) {
        return done;
    }
    if (TakeDecision()) {
        m_script.PlaySE(m_script.m_decideBuzzer ? kToneNameBuzzer : kToneSelect);
        done = true;
    }
    // Cancel stands first so that it runs even when the line is done already; the other way round,
    // a brake press in the frame of the time-up would be lost.
    return Cancel() || done;
}

void LayoutScript::BuiltIns::BeginChoice(Slot* layout) {
    // Null is allowed: ShowCursor then writes nothing, and Select does not move the cursor.
    m_script.m_pSelected = layout;
    m_cursor.position = m_cursor.remembered;
}

void LayoutScript::BuiltIns::MoveCursor() {
    const bool wrap = Text(kLoopMode) == "LOOPON";
    // Left is tried only if no step to the right was made, and the sound follows only a real step.
    if ((IsKey(GameInput::kCursorRight) && StepRight(wrap)) || (IsKey(GameInput::kCursorLeft) && StepLeft(wrap))) {
        m_script.PlaySEMove();
    }
}

/// In both directions the cursor comes to rest on the choice at the end, even when that is one to be skipped.
bool LayoutScript::BuiltIns::StepRight(bool wrap) {
    const int count = m_cursor.choiceCount;
    if (count <= 0 || (wrap ? count <= m_cursor.minimum : m_cursor.position >= count - 1)) {
        return false;
    }
    // With 4 choices and wrapping, position 3 goes to 4 % 4 = 0.
    int choice = wrap ? (m_cursor.position + 1) % count : m_cursor.position + 1;
    // Ends at the latest at 32, because IsSkipped is false from there on. The result may lie past
    // the last choice and is brought back below.
    while (IsSkipped(choice)) {
        ++choice;
    }
    m_cursor.position = wrap ? choice % count : std::min(choice, count - 1);
    return true;
}

bool LayoutScript::BuiltIns::StepLeft(bool wrap) {
    if (wrap ? m_cursor.choiceCount <= 0 : m_cursor.position <= m_cursor.minimum) {
        return false;
    }
    const auto bound = [&](int choice) {
        // Below the minimum, wrapping leads to the last choice; without it the cursor stays at the
        // minimum.
        const int end = wrap ? m_cursor.choiceCount - 1 : m_cursor.minimum;
        return choice < m_cursor.minimum ? end : choice;
    };
    int choice = bound(m_cursor.position - 1);
    // Stops at -1 at the latest. With 4 choices, minimum 0 and choice 0 skipped, a step left from
    // 1 reaches -1, which becomes 3 with wrapping and 0 without.
    while (IsSkipped(choice)) {
        --choice;
    }
    m_cursor.position = bound(choice);
    return true;
}

bool LayoutScript::BuiltIns::IsSkipped(int choice) const {
    // The range is tested first, since a shift by a negative number or by the full width is
    // undefined. A mask of 5 skips choices 0 and 2.
    return choice >= 0 && choice < kSkipMaskBits && (m_cursor.skipMask >> choice & 1) != 0;
}

void LayoutScript::BuiltIns::ShowCursor() {
    for (int number = kFirstVariable; number <= kLastVariable && m_script.m_pSelected != nullptr; ++number) {
        if (const std::string variable = Text(number); !variable.empty()) {
            // Each named variable gets the same number, the cursor's position.
            m_script.m_pSelected->movie.SetVariable(variable.c_str(), m_cursor.position);
        }
    }
}

bool LayoutScript::BuiltIns::TakeDecision() {
    // The exchange comes first, so a forced decision is used up even if the key is pressed in the
    // same frame.
    if (!std::exchange(m_script.m_decideForce, false) && !IsKey(GameInput::kCursorAccel)) {
        return false;
    }
    m_cursor.lastDecided = m_cursor.position;
    return true;
}

/// Goes back to a label, without a call, and leaves the cursor on the choice that led here.
bool LayoutScript::BuiltIns::Cancel() {
    if (!IsKey(GameInput::kCursorBrake) || Text(kCancelMode) != "CANCELMODE") {
        return false;
    }
    m_script.PlaySECancel();
    // The cancel is carried out without a label too; the line then ends in the usual way.
    if (const int line = Label(kCancelLabel); line != kNoLine) {
        m_script.m_nowLine = line;
    }
    m_cursor.position = m_cursor.lastDecided;
    // BeginChoice copies this into the position, so the next select opens on that choice.
    m_cursor.remembered = m_cursor.lastDecided;
    m_script.SetNameStr(script::kCancelNextName, Text(kCancelNextLabel));
    return true;
}

/// The countdown stands still while the window is open, and loses a count for it.
bool LayoutScript::BuiltIns::Window() {
    LayoutTimerObject& timer = m_script.m_waitTimer;
    if (Enter()) {
        BeginChoice(nullptr);
        m_run.countdownRunning = false;
        timer.Start(Number(1));
        // Saves the count less one for a later setTimer, while CloseWindow restarts from the count
        // itself.
        SaveCountdown();
        return false;
    }
    timer.Update();
    const bool pressed = IsKey(GameInput::kCursorAccel);
    if (pressed) {
        CloseWindow();
    }
    if (timer.IsTimeUp()) {
        CloseWindow();
    }
    return pressed || timer.IsTimeUp();
}

void LayoutScript::BuiltIns::CloseWindow() {
    m_script.PlaySEDecide();
    m_run.framesToWait = 0;
    StartCountdown(m_script.m_countdown.GetCount() - 1);
}

// A choice without cursor movement or time limit. It ends by a decision or when the layout's
// out-animation is over; with no layout, only a decision ends it.
bool LayoutScript::BuiltIns::Tutorial() {
    if (Enter()) {
        BeginChoice(LastGroupsSlot(1));
        m_run.timedOut = false;
        return false;
    }
    ShowCursor();
    if (TakeDecision()) {
        m_script.PlaySEDecide();
        return true;
    }
    if (m_script.m_pSelected == nullptr || !m_script.m_pSelected->movie.IsOutEnd()) {
        return false;
    }
    // The end of the movie counts as a decision for the choice shown, but without the sound.
    m_cursor.lastDecided = m_cursor.position;
    return true;
}

bool LayoutScript::BuiltIns::SwitchOnButton(bool withCredit) {
    // Unless it jumps on the time-up, the line with a credit label begins as setVal does, whose fourth argument is
    // the first label too.
    const int firstLabel = withCredit ? 4 : 1;

    // Each label is found by its offset from firstLabel. A time-up without a label is passed over,
    // and the countdown keeps its state.
    int line = IsCountdownOver() ? Label(firstLabel + kTimeUp) : kNoLine;
    if (line != kNoLine) {
        m_run.countdownRunning = false;
        m_run.timedOut = true;
    }
    if (withCredit && line == kNoLine) {
        // Runs in every frame that the line waits, so the movie's variable follows the value.
        SetVariable();
    }
    // Busy conditions hold back keys and credit, but not the time-up above.
    if (line == kNoLine && !IsBusy()) {
        line = ChooseKeyLabel(firstLabel);
        // A key's label wins over the credit, which is looked at only if no key led anywhere.
        if (line == kNoLine && withCredit && CanPayForPlay()) {
            line = Label(firstLabel + kCredit);
        }
    }
    return line != kNoLine && Jump(line);
}

/// The panel's buttons win over the wheel and the pedals, even when they have no label.
int LayoutScript::BuiltIns::ChooseKeyLabel(int firstLabel) const {
    constexpr std::pair<std::uint32_t, KeyLabel> kButtons[] = {{GameInput::kCursorVs, kVs},
                                                               {GameInput::kCursorView, kView}};
    constexpr std::pair<std::uint32_t, KeyLabel> kKeys[] = {{GameInput::kCursorRight, kRight},
                                                            {GameInput::kCursorLeft, kLeft},
                                                            {GameInput::kCursorAccel, kAccel},
                                                            {GameInput::kCursorBrake, kBrake}};
    // Without an input there are no pulses, and IsKey is false too, so the result is kNoLine.
    const std::uint32_t pulses = m_script.m_pInput != nullptr ? m_script.m_pInput->GetCursorRepeat() : 0;
    for (const auto& [button, label] : kButtons) {
        if ((pulses & button) != 0) {
            // Returned even when it is kNoLine, so a panel button without a label hides the keys
            // below for this frame.
            return Label(firstLabel + label);
        }
    }
    for (const auto& [key, label] : kKeys) {
        if (IsKey(key)) {
            return Label(firstLabel + label);
        }
    }
    return kNoLine;
}

/// At most one key acts in a frame.
bool LayoutScript::BuiltIns::IsKey(std::uint32_t key) const {
    return m_script.m_pInput != nullptr && m_script.m_pInput->IsMenuKey(key);
}

bool LayoutScript::BuiltIns::IsCountdownOver() const {
    // The timer alone is not enough: a stopped countdown may stand at zero without meaning a
    // time-up.
    return m_run.countdownRunning && m_script.m_countdown.IsTimeUp();
}

void LayoutScript::BuiltIns::StartCountdown(int count) {
    m_script.m_countdown.Start(count);
    m_script.ShowCountdown(count);
    m_run.countdownRunning = true;
}

void LayoutScript::BuiltIns::SaveCountdown() {
    // Raised to 1 before the subtraction, so the result is never negative: 20 saves 19, and both 1
    // and 0 save 0.
    m_script.m_niSavedCountdown = std::max(m_script.m_countdown.GetCount(), 1) - 1;
}

void LayoutScript::BuiltIns::SetTimer() {
    // A negative argument takes up the saved count.
    StartCountdown(Number(1) >= 0 ? Number(1) : m_script.m_niSavedCountdown);
    m_run.timedOut = false;
}

void LayoutScript::BuiltIns::AddBusyCondition() {
    Group lastGroup = kNoGroup;
    for (Slot* slot : AllSlots(1)) {
        // Takes the first slot of each run of equal groups: main, main, back gives the first and
        // the third. Starting from kNoGroup lets the first slot through.
        if (std::exchange(lastGroup, slot->group) == slot->group) {
            continue;
        }
        // When the list is full, the remaining slots are dropped with an error. The warning below
        // comes one step earlier, as the last place is filled.
        if (m_run.busyConditions.size() == kMaxBusyConditions) {
            Sys::Printf(Sys::kLogErrorD, "Error :sync_val_max %d\n", kMaxBusyConditions);
            return;
        }
        m_run.busyConditions.push_back({slot, Text(2), Number(3)});
        if (m_run.busyConditions.size() == kMaxBusyConditions) {
            Sys::Printf(Sys::kLogWarningD, "warning :sync_val_max %d\n", kMaxBusyConditions);
        }
    }
}

bool LayoutScript::BuiltIns::IsBusy() const {
    // One matching condition is enough, and an empty list is never busy. A movie without content
    // does not count as busy.
    return std::ranges::any_of(m_run.busyConditions, [](const BusyCondition& condition) {
        const FlashCommonInOut& movie = condition.slot->movie;
        return movie.GetContent() != nullptr && movie.GetInt(condition.variable.c_str()) == condition.value;
    });
}
