// What the target screens share beyond the host's protocol: the movies that the sub-mode lends them, leaving a choice,
// and the cover's calls. Main thread only.
#pragma once

class MenuLayoutCover;
class MenuLayoutStartSelFlashBase;
struct MenuCommonParts;

namespace Sys::Device {
class GameInput;
}

/// The sub-mode's movies, drawn by the sub-mode; a screen only asks them in and out.
struct TargetSharedMovies {
    MenuLayoutStartSelFlashBase* networkWait = nullptr;  ///< "MENU_D/B021/B021_17_CNCTWAIT01"
    MenuLayoutStartSelFlashBase* message = nullptr;      ///< "COM/CMN_MSG_B021_00"
    MenuLayoutStartSelFlashBase* placeBackground = nullptr;
    MenuLayoutStartSelFlashBase* noData = nullptr;  ///< "COM/CMN_MSG_GVB00", also the crown holder's notice
};

namespace target_screen {

/// How a choice is left.
enum class Leave : int { Decide = 0, Back = 1, TimeUp = 2 };

/// The steps of a choice: its movie comes in, takes the keys and goes out.
enum class ChoiceStep : int {
    Prepare = 0,
    WaitIn = 1,
    Choose = 2,
    Leave = 3,      ///< Out forward; where a choice has no way back, out by any key.
    LeaveBack = 4,  ///< Out back to the step before.
};

inline constexpr int kBank = 94;  ///< The target screens' movies.
inline constexpr int kToneMove = 15;
inline constexpr int kToneRefused = 21;
inline constexpr int kToneBack = 7;
inline constexpr int kToneDecide = 47;
inline constexpr int kHeaderType = 2;
inline constexpr int kNetworkWaitFrames = 60;  ///< The network wait shows at least this long.
inline constexpr int kMessageFrames = 1800;    ///< A failure's message closes by itself after these.

/// One frame's menu keys, one at most, in their order of precedence: left or right, else decide, else back.
struct MenuKeys {
    int direction = 0;  ///< -1 left, +1 right.
    bool decide = false;
    bool back = false;
};
MenuKeys ReadMenuKeys(const Sys::Device::GameInput* input);

/// The movie and the cover go out, and the movie hears which way.
void LeaveChoice(MenuLayoutStartSelFlashBase& movie, MenuLayoutCover* cover, Leave kind);
/// Header type 2 unless a menu script holds the header.
void ChooseHeader(MenuLayoutCover* cover);
/// The tone of a moved cursor and the wheel's click.
void PlayMove(MenuLayoutStartSelFlashBase& movie);
/// The steps of a screen's tutorial.
enum class TutorialStep : int { In = 0, Read = 1, WaitOut = 2 };

/// One frame of a screen's tutorial, driven by the step's sub-state: the tutorial comes in (and the cover, when
/// given, goes out); decide once it is in plays the decide tone on `toneMovie` and takes it out; once it is out the
/// shared countdown starts again. True in the frame in which it is over.
bool TutorialFrame(int& subState, MenuLayoutStartSelFlashBase& tutorial, MenuLayoutStartSelFlashBase& toneMovie,
                   MenuLayoutCover* cover, bool decide);
/// Names the movie and its bank, starts its load, and sets its update and draw flags.
void CreateMovie(MenuLayoutStartSelFlashBase& movie, const char* name, bool draw = true);

/// The message of a failed request, once the network wait has gone: shown until decide or for kMessageFrames, then
/// taken out. Either movie may be missing.
class FailureNotice {
public:
    /// Once a frame from the one in which the network wait is sent out; true once the message has gone again.
    bool Update(MenuLayoutStartSelFlashBase* wait, MenuLayoutStartSelFlashBase* message, bool decide,
                bool closingTone = false);

private:
    enum class Phase { WaitOut, Shown, Closing };
    Phase m_phase = Phase::WaitOut;
    int m_niCounter = 0;
};

}  // namespace target_screen
