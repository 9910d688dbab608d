// Jumps, waits, and the moving of values between the script, the game and the movies.
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Script/Commands/BuiltIns.h"
#include "APP/System/Message/MessageDBManager.h"

namespace {

/// The rows of setText's "mi:".
constexpr int kTextMessages[] = {80373, 80374, 80375, 16001, 17000, 32006, 32004, 19006,
                                 20003, 34002, 34003, 80376, 32000, 32002, 32003, 20000};

// Leaves m_waitTimer as it is, so the line waits for what remains of a time started earlier.
constexpr int kRunningTimer = -1;  ///< As a count of wait.

}  // namespace

/// Every jump is a call: the line that it leaves may be returned to.
bool LayoutScript::BuiltIns::Jump(int line) {
    // PushReturnLine is given no line, so it has to run before m_nowLine is overwritten.
    m_script.PushReturnLine();
    m_script.m_nowLine = line;
    m_step = 1;
    return false;
}

/// Without the label, the run goes on after this line in the next frame.
bool LayoutScript::BuiltIns::JumpOrPass(int line) {
    m_step = 1;
    return line != kNoLine && Jump(line);
}

// The counterpart of Jump: it takes its line from those that Jump has pushed, and pushes none
// itself.
bool LayoutScript::BuiltIns::Return() {
    m_script.m_nowLine = m_script.PopReturnLine();
    m_step = 1;
    return false;
}

// The value counts on from the first label: value 3 with firstLabel 2 picks argument 5. A value
// outside the range gives kNoLine, which callers treat as no jump.
int LayoutScript::BuiltIns::LabelByValue(int value, int firstLabel) const {
    return value >= 0 && value < static_cast<int>(script::kMaxArguments) ? Label(firstLabel + value) : kNoLine;
}

// Tests the cursor's position in one of three forms. With "==:2" the line ends at once unless the
// position is 2, and then jumps to the label in argument 2. Without a prefix the position itself
// picks the label: 0 takes argument 1, and 2 takes argument 3.
bool LayoutScript::BuiltIns::Switch() {
    if (const auto choice = After(1, "==:")) {
        return m_cursor.position != script::ReadNumber(*choice) || JumpOrPass(Label(2));
    }
    if (const auto choice = After(1, "!=:")) {
        return m_cursor.position == script::ReadNumber(*choice) || JumpOrPass(Label(2));
    }
    return JumpOrPass(LabelByValue(m_cursor.position, 1));
}

bool LayoutScript::BuiltIns::SwitchOnGameInfo() {
    const int value = m_script.GetGameInfoVal(Text(1));
    if (const auto other = After(2, "==:")) {
        return value != script::ReadNumber(*other) || JumpOrPass(Label(3));
    }
    // The limit itself still jumps: with "<=:5" a value of 5 goes to the label and 6 passes on.
    if (const auto limit = After(2, "<=:")) {
        return value > script::ReadNumber(*limit) || JumpOrPass(Label(3));
    }
    return JumpOrPass(LabelByValue(value, 2));
}

bool LayoutScript::BuiltIns::SwitchOnVariable() {
    const Slot* slot = m_script.FindFirstSlot(Text(1));
    // A layout that is missing or has no content yet takes neither label, not even the one for
    // "unequal".
    if (slot == nullptr || slot->movie.GetContent() == nullptr) {
        return true;
    }
    // Argument 4 is the label for an equal value, argument 5 for any other.
    const int line = Label(slot->movie.GetInt(Text(2).c_str()) == Number(3) ? 4 : 5);
    return line == kNoLine || Jump(line);
}

bool LayoutScript::BuiltIns::SwitchOnTimeUp() {
    const int line = Label(1);
    // The order matters. The flag is cleared only if there is a label to go to, so a line without
    // one leaves the time-up for a later line; and one time-up gives one jump.
    return line == kNoLine || !std::exchange(m_run.timedOut, false) || Jump(line);
}

bool LayoutScript::BuiltIns::Wait() {
    LayoutTimerObject& timer = m_script.m_waitTimer;
    if (Enter() && Number(1) != kRunningTimer) {
        // The timer is updated in this same call, so the frame that starts it counts too.
        timer.Start(Number(1));
    }
    timer.Update();
    return timer.IsTimeUp();
}

bool LayoutScript::BuiltIns::WaitFrames() {
    if (Enter()) {
        m_run.framesToWait = Number(1);
    }
    // This method only sets and tests the count. Zero or less ends the line in its first call.
    return m_run.framesToWait <= 0;
}

int LayoutScript::BuiltIns::NumberOrLocal(int number) const {
    const auto local = After(number, "lv:");
    if (!local) {
        return Number(number);
    }
    const int index = script::ReadNumber(*local);
    // An index outside the locals reads as 0 and not as an error.
    return index >= 0 && index < kLocalCount ? m_script.m_locals[index] : 0;
}

/// Sets the first layout's variable; or, when a second layout is named, copies that variable into one of the second's.
void LayoutScript::BuiltIns::SetVariable() {
    Slot* const first = LastSlot(1);
    if (first == nullptr || first->movie.GetContent() == nullptr) {
        return;
    }
    FlashCommonInOut& movie = first->movie;
    const std::string variable = Text(2);

    // A named second layout decides the form, even if its movie has no content; then nothing is
    // set at all.
    if (Slot* const second = LastSlot(3)) {
        if (second->movie.GetContent() != nullptr) {
            const auto function = After(2, "f:");
            const int value = function ? movie.Call(function->c_str()).as_int() : movie.GetInt(variable.c_str());
            second->movie.SetVariable(Text(4).c_str(), value);
            // Kept so that a later line can use the copied value through "lv:".
            m_script.m_locals[kLastValue] = value;
        }
    } else if (const auto name = After(3, "gi:")) {
        // Needed for NOWTIME as well, though its number is not used: the call is what fills
        // m_gameInfoText.
        const int value = m_script.GetGameInfoVal(*name);
        // The time has more digits than an integer holds.
        movie.SetVariable(variable.c_str(),
                          *name == "NOWTIME" ? ostrel::Value(m_script.m_gameInfoText.c_str()) : ostrel::Value(value));
    } else {
        movie.SetVariable(variable.c_str(), NumberOrLocal(3));
    }
}

void LayoutScript::BuiltIns::SetText() {
    if (const auto name = After(2, "gi:")) {
        // Called for its side effect, the text in m_gameInfoText. The form "ls:" below shows that
        // text again without asking anew.
        m_script.GetGameInfoVal(*name);
        AddMenuLayoutText(Text(1), m_script.m_gameInfoText.View());
    } else if (After(2, "ls:")) {
        AddMenuLayoutText(Text(1), m_script.m_gameInfoText.View());
    } else if (const auto number = After(2, "mi:")) {
        // "mi:3" is the fourth row, message 16001. The rows run from 0 to 15, and any other number
        // adds no text.
        if (const int row = script::ReadNumber(*number); row >= 0 && row < std::ssize(kTextMessages)) {
            AddMenuLayoutText(Text(1), Sys::MessageDBManager::GetInstance().GetMessageText(kTextMessages[row]));
        }
    } else {
        AddMenuLayoutText(Text(1), Text(2));
    }
}
