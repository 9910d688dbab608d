// The rival search's text inputs: the owner name on the key utility's keyboard, the search code on the movie's.
#include "APP/Layout/Target/MenuLayoutTargetB072.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"
#include "APP/Layout/Target/MenuLayoutTargetB072Detail.h"
#include "APP/System/Log/Log.h"
#include "ostrel/Value.h"

namespace {

using namespace rival_search;
using namespace target_screen;
using Sys::Device::GameInput;

/// The name movie's character places: the typed characters, then the key under the cursor.
constexpr const char* kNamePlaces[Mode::MenuKeyUtil::kNameLength + 1] = {
    "text_put_cha00", "text_put_cha01", "text_put_cha02", "text_put_cha03", "text_put_cha04", "text_put_cha05",
};
/// The code movie's six characters, in their order in the code.
constexpr const char* kCodePlaces[kCodeLength] = {
    "input_mozi_str0", "input_mozi_str1", "input_mozi_str2", "input_mozi_str3", "input_mozi_str4", "input_mozi_str5",
};
constexpr int kCodeFifth = 4;  ///< Once it is typed, the movie's cursor jumps to the end key.
// The end key is refused while this place is empty, so a code of five characters cannot be sent.
constexpr int kCodeLast = 5;

/// A text variable of the movie; empty for anything else.
std::string TextOf(const FlashCommonInOut& movie, const char* name) {
    if (!menu::HasContent(movie)) {
        return {};
    }
    const ostrel::Value value = movie.GetVariable(name);
    // Testing the kind first keeps the payload from being read as text when it holds something
    // else, and the null test keeps a std::string from being built on a null pointer.
    return value.kind == ostrel::Value::Kind::String && value.payload.text != nullptr ? value.payload.text : "";
}

}  // namespace

// Puts the typed characters in the first places and the label of the current key in the one after
// them. With three characters, places 0 to 2 hold them, place 3 holds the label and set_frame00 is
// 3. A full name still has room for the label, because kNamePlaces has one place more than
// kNameLength.
void MenuLayoutTargetB072::ShowName(FlashCommonInOut& movie) {
    const int length = std::clamp(m_pKeys->GetCount(), 0, Mode::MenuKeyUtil::kNameLength);
    for (int place = 0; place < length; ++place) {
        AddMenuLayoutText(kNamePlaces[place], m_pKeys->GetInputString(place));
    }
    const std::string label = m_pKeys->GetKeyString(-1, -1);
    AddMenuLayoutText(kNamePlaces[length], label);
    menu::SetInt(movie, "set_frame00", length);
    AddMenuLayoutText("text_key_button00", label);
    menu::SetInt(movie, "key_page00", m_pKeys->GetPage());
    menu::SetInt(movie, "key_kana00", Mode::MenuKeyUtil::IsJapanese() ? 1 : 0);
}

// One frame of the Type step. A running highlight or a name lock ends the frame before the time-up
// and the input are looked at, so a time-up that falls in a highlight is acted on after it.
void MenuLayoutTargetB072::NameKeyFrame(FlashCommonInOut& movie) {
    if (m_niKeyHighlight != 0) {
        // A highlight set to 10 swallows the next ten frames, and the tenth takes the pressed look
        // off the key.
        if (--m_niKeyHighlight == 0) {
            menu::SetInt(movie, "push_accel00", 0);
        }
        return;
    }
    if (m_niNameLock != 0) {
        return;
    }
    if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
        // SelectEnd goes on to the Leave of ChoiceStep, while this input counts its steps by
        // NameStep. The step is therefore set after the call, which would otherwise overwrite it.
        SetSubState(m_s_mode, NameStep::Leave);
        return;
    }
    const std::uint32_t repeat = m_pInput != nullptr ? m_pInput->GetCursorRepeat() : 0;
    const std::uint32_t lever = m_pInput != nullptr ? m_pInput->GetLeverRepeat() : 0;
    int direction = -1;
    bool wheel = false;
    // The first match wins, so a frame moves in one direction at most: the wheel comes before the
    // lever, and sideways before up and down.
    if ((repeat & GameInput::kCursorRight) != 0) {
        direction = Mode::MenuKeyUtil::kRight;
        wheel = true;
    } else if ((repeat & GameInput::kCursorLeft) != 0) {
        direction = Mode::MenuKeyUtil::kLeft;
        wheel = true;
    } else if ((lever & GameInput::kLeverRight) != 0) {
        direction = Mode::MenuKeyUtil::kRight;
    } else if ((lever & GameInput::kLeverLeft) != 0) {
        direction = Mode::MenuKeyUtil::kLeft;
    } else if ((lever & GameInput::kLeverUp) != 0) {
        direction = Mode::MenuKeyUtil::kUp;
    } else if ((lever & GameInput::kLeverDown) != 0) {
        direction = Mode::MenuKeyUtil::kDown;
    }
    // A direction of -1 means no input and never reaches MoveCursor. A move that the keyboard
    // turns down counts as no move, which leaves the pedals open below.
    const bool moved = direction >= 0 && m_pKeys->MoveCursor(direction);
    if (moved) {
        if (wheel) {
            Mode::MenuDriveUtil::GetInstance().ClickHandle();
        }
        movie.PlaySE(kToneKeyMove);
    }
    const int key = m_pKeys->GetCursor();
    // A cursor value outside both ranges is not passed on, so the movie keeps the key it was last
    // given.
    if ((key >= 1 && key <= Mode::MenuKeyUtil::kKeyCount) ||
        (key >= Mode::MenuKeyUtil::kClearKey && key <= Mode::MenuKeyUtil::kEndKey)) {
        menu::SetInt(movie, "sel_select00", key);
    }
    // The pedals act in any frame without a move, also when the wheel pushes against the keyboard's edge.
    if (!moved) {
        const bool pedal = m_pInput != nullptr && m_pInput->IsCursorPedal1Trigger();
        // The brake goes before the accelerator when both come in one frame. It deletes while
        // there are characters, and with an empty name it leaves for the top menu.
        if ((repeat & GameInput::kCursorBrake) != 0) {
            if (m_pKeys->GetCount() > 0) {
                m_pKeys->PushKey(Mode::MenuKeyUtil::kDelete);
                movie.PlaySE(kToneBack);
            } else {
                SelectEnd(movie, kBack);
                SetSubState(m_s_mode, NameStep::Leave);
                menu::SetInt(movie, "get_scene_back", 1);
                return;
            }
        } else if (pedal) {
            const int command = m_pKeys->PushKey(-1);
            // Characters and voicing marks start no highlight, so typing can go on in the next
            // frame. The other keys are shown pressed and hold the input for kHighlightFrames.
            if (command == Mode::MenuKeyUtil::kVoicedMark || command == Mode::MenuKeyUtil::kSemiVoicedMark ||
                command == Mode::MenuKeyUtil::kCharacter) {
                movie.PlaySE(kToneKeyTyped);
            } else {
                menu::SetInt(movie, "push_accel00", 1);
                m_niKeyHighlight = kHighlightFrames;
                if (command == Mode::MenuKeyUtil::kEnd) {
                    // An empty name is not sent to the check; the end key then just sounds the
                    // back tone and the keyboard stays.
                    if (m_pKeys->GetCount() == 0) {
                        movie.PlaySE(kToneBack);
                    } else {
                        SetSubState(m_s_mode, NameStep::Check);
                    }
                } else if (command == Mode::MenuKeyUtil::kDelete || command == Mode::MenuKeyUtil::kClear) {
                    movie.PlaySE(kToneBack);
                } else {
                    movie.PlaySE(kToneKeyTyped);
                }
            }
        }
    }
    ShowName(movie);
}

void MenuLayoutTargetB072::ModeNameInput() {
    m_pShown = &m_name;
    Timer().Update();
    AddMenuLayoutText("sub_txt00", menu::Message(kMessageNameGuide));
    // The keyboard is made on the first visit and outlives a decision or a time-up; the Leave step
    // drops it when the player goes back, so the next visit starts with a new one.
    if (m_pKeys == nullptr) {
        m_pKeys = std::make_unique<Mode::MenuKeyUtil>();
    }
    switch (SubStateAs<NameStep>(m_s_mode)) {
    case NameStep::Prepare:
        if (menu::HasContent(m_name)) {
            // The movie is updated twice: first with key 101 and the press flag up, then with the
            // keyboard's own cursor and the flag down. Typing thus begins on the real key with no
            // press left over.
            menu::SetInt(m_name, "get_scene_back", 0);
            menu::SetInt(m_name, "car_select00", 1);
            menu::SetInt(m_name, "sel_select00", 101);
            menu::SetInt(m_name, "push_accel00", 1);
            m_name.Update();
            menu::SetInt(m_name, "sel_select00", m_pKeys->GetCursor());
            menu::SetInt(m_name, "push_accel00", 0);
            m_name.Update();
            m_name.CleanFontCache();
        }
        m_pKeys->PushKey(IsJapanese() ? Mode::MenuKeyUtil::kPageKatakana : Mode::MenuKeyUtil::kPageKatakana + 2);
        ShowName(m_name);
        // ScreenIn sets the WaitIn of ChoiceStep, which NameStep can share because both have the
        // same value.
        ScreenIn(m_name, kHeaderInput, kFooterInput, kTitleName);
        break;
    case NameStep::WaitIn:
        if (m_name.IsInEnd()) {
            SetSubState(m_s_mode, NameStep::Type);
        }
        break;
    case NameStep::Type:
        if (menu::HasContent(m_name)) {
            NameKeyFrame(m_name);
        }
        break;
    case NameStep::Check: {
        const std::string text = m_pKeys->GetInputString(-1);
        Sys::Printf(Sys::kLogInfo, "============ChkString　　::Mode03  %s \n", text.c_str());
        bool clean = false;
        // While CheckNameString returns false there is no answer yet, and the step asks again in
        // the next frame. The clean flag is read only once it returns true. The time-up is not
        // looked at during this wait.
        if (m_pKeys->CheckNameString(text, clean)) {
            if (!clean) {
                // A refused name is cleared, and the keyboard stays.
                m_pKeys->PushKey(Mode::MenuKeyUtil::kClear);
                SetSubState(m_s_mode, NameStep::Type);
            } else {
                SelectEnd(m_name, kDecide);
                SetSubState(m_s_mode, NameStep::Leave);
            }
        }
        break;
    }
    case NameStep::Leave:
    default: {
        if (!HandOver(m_name, &B072::ModeNameSearch, &B072::ModeTop)) {
            break;
        }
        const bool back = m_Endid == kEndBack;
        m_SelSelect = 0;
        // Going back puts the top menu's selection on the name search; the other ways out leave it
        // at 0.
        if (back) {
            m_SelSelect = kWayName;
            m_niListCursor = 2;
        }
        // The texts were set by name through AddMenuLayoutText, so they are blanked here by the
        // same names.
        for (int place = 0; place < Mode::MenuKeyUtil::kNameLength; ++place) {
            AddMenuLayoutText(kNamePlaces[place], "");
        }
        AddMenuLayoutText("text_key_button00", "");
        menu::SetInt(m_name, "set_frame00", 0);
        if (back) {
            m_pKeys.reset();
        }
        return;
    }
    }
}

// Here the movie keeps the keyboard, unlike the name input: this method passes the presses on as
// push flags and reads the key and the characters back from the movie's variables. m_niConfirm,
// m_niListCursor and m_niRoute serve as the confirm counter, the mark for going back and the delay
// before the jump to the end key.
void MenuLayoutTargetB072::SearchInputUpdate(FlashCommonInOut& movie) {
    const int key = menu::GetInt(movie, "sel_select00");
    m_SelSelect = key;
    Sys::Printf(Sys::kLogInfo, "=====v.ivalue %d \n", menu::GetInt(movie, "set_button_off"));
    enum Press { kNoPress, kRight, kLeft, kUp, kDown, kBrake, kAccel };
    const std::uint32_t repeat = m_pInput != nullptr ? m_pInput->GetCursorRepeat() : 0;
    const std::uint32_t lever = m_pInput != nullptr ? m_pInput->GetLeverRepeat() : 0;
    Press press = kNoPress;
    bool wheel = false;
    // One press is taken per frame, and the pedals come last, so a brake or accelerator counts
    // only when neither wheel nor lever gives a direction.
    if ((repeat & GameInput::kCursorRight) != 0) {
        press = kRight;
        wheel = true;
    } else if ((repeat & GameInput::kCursorLeft) != 0) {
        press = kLeft;
        wheel = true;
    } else if ((lever & GameInput::kLeverRight) != 0) {
        press = kRight;
    } else if ((lever & GameInput::kLeverLeft) != 0) {
        press = kLeft;
    } else if ((lever & GameInput::kLeverUp) != 0) {
        press = kUp;
    } else if ((lever & GameInput::kLeverDown) != 0) {
        press = kDown;
    } else if ((repeat & GameInput::kCursorBrake) != 0) {
        press = kBrake;
    } else if (m_pInput != nullptr && m_pInput->IsCursorPedal1Trigger()) {
        press = kAccel;
    }
    // Taken once, before the frame changes the counters. While it holds, the push flags are not
    // written, so push_accel00 stays at 1 while a code is being confirmed.
    const bool busy = m_niConfirm != 0 || m_niListCursor != 0;
    if (!busy) {
        const std::pair<const char*, Press> pushes[] = {{"push_accel00", kAccel}, {"push_brake00", kBrake},
                                                        {"push_up00", kUp},       {"push_down00", kDown},
                                                        {"push_right00", kRight}, {"push_left00", kLeft}};
        // Each flag is written, 0 as well as 1, so a press from the frame before does not stay
        // set.
        for (const auto& [name, kind] : pushes) {
            menu::SetInt(movie, name, press == kind ? 1 : 0);
        }
        // The code is rebuilt from the movie in each frame that is not busy, so it follows typing
        // and deleting without a copy of its own to keep in step.
        m_searchCode.clear();
        for (const char* place : kCodePlaces) {
            m_searchCode += TextOf(movie, place);
        }
        Sys::Printf(Sys::kLogInfo, "=====str.c_str %s \n", m_searchCode.c_str());
        if (press == kRight || press == kLeft) {
            if (wheel) {
                Mode::MenuDriveUtil::GetInstance().ClickHandle();
            }
            movie.PlaySE(kToneKeyMove);
        } else if (press == kUp || press == kDown) {
            movie.PlaySE(kToneKeyMove);
        } else if (press == kBrake) {
            // With characters present the brake is left to the movie, through push_brake00. With
            // none it marks the way back, which ends the choice further down in this same frame.
            if (!m_searchCode.empty()) {
                movie.PlaySE(kToneBack);
            } else {
                m_niListCursor = 1;
            }
            menu::SetInt(movie, "get_scene_back", 1);
        } else if (press == kAccel && key != kEndKey) {
            movie.PlaySE(kToneKeyTyped);
        }
        // The fifth character was already there when the key was pressed, so this press types the
        // last one. The delay starts at 1 and is raised to 2 in this frame; it reaches 5 three
        // frames later, and the frame after that moves the cursor to the end key.
        if (!TextOf(movie, kCodePlaces[kCodeFifth]).empty() && press == kAccel && key >= 1 && key <= kLastCodeKey) {
            m_niRoute = 1;
        }
    }
    if (m_niRoute == kJumpFrames) {
        menu::SetInt(movie, "sel_select00", kEndKey);
        m_niRoute = 0;
    }
    if (m_niRoute > 0) {
        ++m_niRoute;
    }
    // The code is taken three frames after its end key, which lets the movie show the key pressed.
    const bool confirming = m_niConfirm > 0;
    // This follows the reading of confirming, so the frame of the press does not count itself. A
    // code whose last place is empty sounds the refusal and stays open.
    if (!busy && press == kAccel && key == kEndKey) {
        if (!TextOf(movie, kCodePlaces[kCodeLast]).empty()) {
            m_niConfirm = kConfirmStart;
        } else {
            movie.PlaySE(kToneRefused);
        }
    }
    // A confirmation goes before the way back and the time-up, so a time-up during it does not
    // discard the code. The counter goes from 2 to 3, 4 and 5, and the choice ends at 5.
    if (confirming) {
        if (++m_niConfirm == kConfirmFrames) {
            SelectEnd(movie, kDecide);
        }
    } else if (m_niListCursor != 0) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
}

void MenuLayoutTargetB072::Mode40() {
    m_pShown = &m_code;
    Timer().Update();
    AddMenuLayoutText("sub_txt00", menu::Message(kMessageCodeGuide));
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        if (menu::HasContent(m_code)) {
            m_code.Update();
        }
        // Other steps use these members too, so they are cleared before the first frame of typing.
        // The name input, for one, leaves m_niListCursor at 2 when the player goes back; kept
        // here, that would end the choice as a way back at once.
        m_niConfirm = 0;
        m_niListCursor = 0;
        m_niRoute = 0;
        ScreenIn(m_code, kHeaderInput, kFooterInput, kTitleCode);
        break;
    case ChoiceStep::WaitIn:
        if (m_code.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        SearchInputUpdate(m_code);
        break;
    case ChoiceStep::Leave:
    default: {
        // HandOver returns true once the step is handed on. After a way back the top menu's
        // selection is then put on the code search.
        if (HandOver(m_code, &B072::ModeCodeSearch, &B072::ModeTop) && m_Endid == kEndBack) {
            m_SelSelect = kWayCode;
        }
        break;
    }
    }
    Sys::Printf(Sys::kLogInfo, "======MenuLayoutTargetB072::Mode40======= \n");
}
