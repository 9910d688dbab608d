// What the modes that host menu scripts (the warning, the attract and the drive menu) have in common: the delayed reset
// of the common menu, the guard of their texture banks, the commands that all of them give their scripts, and the
// batch-setting request of the shop's terminal. Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "APP/Layout/Script/LayoutScript.h"

namespace Mode {

class MenuDComMenu;

/// Two countdowns of four frames: the first lets the screens go out, then the menu scene is shut down, and the second
/// lets that settle before the flow goes on.
class MenuReset {
public:
    static constexpr int kFrames = 4;
    static constexpr int kNoTarget = -1;

    /// `shutDown` runs between the two countdowns.
    void Schedule(int target, std::function<void()> shutDown);
    /// Once a frame; true while it runs. `reached` gets the target at the end, when there is one.
    bool Step(const std::function<void(int target)>& reached);

    int GetStep() const { return m_niStep; }
    bool IsDone() const { return m_bDone; }

private:
    int m_niStep = 0;
    int m_niCountdown = 0;
    int m_niTarget = kNoTarget;
    bool m_bDone = false;
    std::function<void()> m_shutDown;
};

/// Releases texture banks 90, 91, 92 and 99 when it is made, and its own list when it goes.
class TextureBankGuard {
public:
    explicit TextureBankGuard(std::vector<int> releasedAtEnd = {90, 91, 92, 99}, std::function<void()> atEnd = {});
    ~TextureBankGuard();
    TextureBankGuard(const TextureBankGuard&) = delete;
    TextureBankGuard& operator=(const TextureBankGuard&) = delete;

private:
    std::vector<int> m_banks;
    std::function<void()> m_atEnd;
};

/// The flow command "ldScript": loads the menu script, waits for its end and then four frames more.
class ScriptLoadStep {
public:
    static constexpr int kFramesAfter = 4;

    /// `onLoad` runs just before the load.
    bool Run(LayoutScript& menu, std::string_view name, const std::function<void()>& onLoad = {});
    void Clear() { m_niState = 0; }

private:
    int m_niState = 0;  ///< 0 to load, 1 running, then the frames after.
};

namespace ScriptHost {

/// A numeric argument: decimal, and 0 for what is no number.
int ToInt(const char* text);

/// Moves the script to the label in `labels` at `position`; false, and nothing moves, when that is no label.
bool JumpToLabelAt(LAYOUTSCRIPT_CommandArg& line, int firstLabel, int position);
/// Moves `script` to the label when it has it.
bool JumpToLabel(LayoutScript& script, std::string_view label);

/// The flow commands of every host that behave alike: swScrLastSel, dumpMemory, swIndexVal, setIndexVal, endScript
/// (with the host's next mode) and the getter LOCATE.
void RegistFlowBasics(LayoutScript& flow, LayoutScript& menu, int endScriptNextMode, const char* logName);

/// The handlers that every host gives its menu script, bound to its common menu: the setters SETTZONE, TIMEZONE and
/// COURSE, the getter CMN_GVAL and FadeOut, FadeIn, CreditOn, CreditOff, NetErrMsgIn, InitSetting, SetHedder01 and
/// HeaderSubInfoMode. `before` registers what comes first (setIndexVal).
void RegistSharedMenuCommands(LayoutScript& menu, MenuDComMenu& common);
/// The host's own setIndexVal and gtGFLabel, which moves the flow script.
void RegistSetIndexVal(LayoutScript& script);
void RegistGtGFLabel(LayoutScript& menu, LayoutScript& flow);

/// The layer manager's draws, run by the renderer at the end of the frame.
void DrawLayers();
/// DrawLayers queued into the screen scene when there is one; else run straight away, under the fade, on a screen
/// cleared first when asked.
void QueueLayerDraw(bool clearWhenDirect);
/// The menu texts in place of the movies' keys, and the cached texts printed.
void InstallMenuTexts();

/// The shop's terminal asks for a batch setting: its link message is held and says so.
bool IsLinkBatchRequested();

}  // namespace ScriptHost
}  // namespace Mode
