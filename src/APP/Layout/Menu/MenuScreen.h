// What the menu screens of a drive cabinet have in common: the parts that stay on screen across all of them, the
// lines that they log, their tones, and the way they talk to their movies. Main thread only.
//
// A screen is created, updated once a frame (which runs its current step), drawn from the layer manager, and removed;
// it never blocks. Every write to a movie that has no content yet is skipped, and a read of a selection answers -1.
#pragma once

#include <string>
#include <string_view>

class LayoutFlash;

namespace Mode {
class MenuCarUtilEx;
}
class MenuLayoutBG;
class MenuLayoutCover;
class MenuLayoutCredit;
class MenuLayoutFader;
class MenuLayoutNetErrMsg;
class MenuLayoutVSStart;

/// The drive menu's resident parts as a screen reaches them. Any of them may be missing, and every call on a missing
/// one is skipped; a wait on one passes at once.
struct MenuCommonParts {
    MenuLayoutBG* background = nullptr;
    MenuLayoutCover* cover = nullptr;
    MenuLayoutCredit* credit = nullptr;
    MenuLayoutFader* fader1 = nullptr;
    MenuLayoutFader* fader2 = nullptr;
    MenuLayoutNetErrMsg* netErrMsg = nullptr;
    MenuLayoutVSStart* vsStart = nullptr;
};

namespace menu {

/// The layers under which the screens register their draws.
enum ScreenLayer : int {
    kLayerCoinMessage = 6,
    kLayerScreen = 7,
    kLayerMap = 9,
};

/// The marks under which screens register their draws, so that they can take them out again when they go; the menu
/// script's are 1 to 4.
enum DrawMark : int {
    kMarkModeSelect = 11,
    kMarkTimeAttack = 12,
    kMarkContinue = 13,
    kMarkGetTitle = 14,
    kMarkResidentParts = 15,
    kMarkStoryStart = 16,
    kMarkStoryEnd = 17,
    kMarkTargetStart = 18,
    kMarkTargetEnd = 19,
};

/// Tones of the menus' sound bank.
enum Tone : int {
    kToneMove = 15,
    kToneRefused = 21,
    kToneRefusedCoin = 31,
    kToneCount = 34,
    kToneDecide = 47,
    kToneCardDrop = 58,
};

inline constexpr int kMenuSoundBank = 2;
inline constexpr int kFramesPerSecond = 60;

// The texture banks of the menus.
inline constexpr int kBankContinue = 93;
inline constexpr int kBankSelect = 95;
inline constexpr int kBankBackground = 97;  ///< And the next one.

/// The phases of one screen within a sub-mode: coming in, waiting for the player's decision, going out. A screen's
/// Hold parks it in kPhaseHeld, where it does nothing.
enum Phase : int { kPhaseIn = 0, kPhaseMain = 1, kPhaseOut = 2, kPhaseFinished = 3, kPhaseHeld = 999 };

/// Runs one screen's steps in turn, one call a frame: `in` until it answers true, then `main`, then `out`. Answers
/// true once, on the call after `out` has ended, and leaves `phase` at kPhaseIn for the next screen.
template <class Owner>
bool RunPhaseGroup(Owner& owner, int& phase, bool (Owner::*in)(), bool (Owner::*main)(), bool (Owner::*out)()) {
    switch (phase) {
    case kPhaseIn:
        if ((owner.*in)()) {
            phase = kPhaseMain;
        }
        return false;
    case kPhaseMain:
        if ((owner.*main)()) {
            phase = kPhaseOut;
        }
        return false;
    case kPhaseOut:
        if ((owner.*out)()) {
            phase = kPhaseFinished;
        }
        return false;
    default:
        phase = kPhaseIn;
        return true;
    }
}

/// The steps of a screen's in phase.
enum InStep : int { kInPrepare, kInBring, kInWait, kInStart };

/// A screen's in phase, one step a call: `prepare` it, `bring` it in, wait until `isIn`, then `start` its input.
/// Answers true on the call that starts it, and leaves `step` at kInPrepare for the next screen.
template <class Prepare, class Bring, class IsIn, class Start>
bool RunIn(int& step, Prepare prepare, Bring bring, IsIn isIn, Start start) {
    switch (step) {
    case kInPrepare:
        prepare();
        step = kInBring;
        return false;
    case kInBring:
        bring();
        step = kInWait;
        return false;
    case kInWait:
        if (isIn()) {
            step = kInStart;
        }
        return false;
    default:
        start();
        step = kInPrepare;
        return true;
    }
}

/// The steps of a screen's out phase.
enum OutStep : int { kOutLeave, kOutWait, kOutFinish };

/// A screen's out phase, one step a call: `leave`, wait until `isOut`, then `finish`. Answers true on the call that
/// finishes, and leaves `step` at kOutLeave.
template <class Leave, class IsOut, class Finish>
bool RunOut(int& step, Leave leave, IsOut isOut, Finish finish) {
    switch (step) {
    case kOutLeave:
        leave();
        step = kOutWait;
        return false;
    case kOutWait:
        if (isOut()) {
            step = kOutFinish;
        }
        return false;
    default:
        finish();
        step = kOutLeave;
        return true;
    }
}

void PlayTone(int tone);
/// A tone and the wheel's click, for a cursor that has moved.
void PlayMove();

/// Never null.
const char* Message(int id);

bool HasContent(const LayoutFlash& movie);
void SetInt(LayoutFlash& movie, const char* name, int value);
void SetFloat(LayoutFlash& movie, const char* name, float value);
void SetString(LayoutFlash& movie, const char* name, const std::string& value);
int GetInt(const LayoutFlash& movie, const char* name);  ///< 0 without content.
int GetSelection(const LayoutFlash& movie);              ///< "sel_select00", or -1 without content.

/// The player's car, race slot 0, as work 0 in menu car slot 0 of a car work set.
void SetPlayerCar(Mode::MenuCarUtilEx& works);

// The play state's credits, as the screens count them.
int GetCredits();
bool IsFreePlay();
int GetGameModeColor();  ///< The header's and footer's colour: the game mode's number.

}  // namespace menu
