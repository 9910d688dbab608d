// Runs a menu script: the text file that says which layouts appear, how the player moves between them, and where the
// flow branches. docs/menu-script.md describes the language. Main thread only.
//
//     script.m_cmnMenu = &commonMenu;
//     script.addCammand("run", ...);      // first: words are looked up when a script is loaded
//     script.LoadScript("game_flow");
//     ...each frame: script.ExecFrame(), until script.IsEnd()...
//
// Layouts and registrations outlive a run; name strings do not.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Game/PlayState/Records/FixedText.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Script/Format/ScriptFormat.h"
#include "APP/Layout/Script/ScriptLinks.h"

namespace Sys::Device {
class GameInput;
}

class LayoutScript;

/// What a host's command is given. The texts last for the call, whatever it does to the script.
struct LAYOUTSCRIPT_CommandArg {
    int count = 0;
    std::array<const char*, script::kMaxArguments> args{};     ///< With name strings put in; "" beyond the count.
    std::array<const char*, script::kMaxArguments> rawArgs{};  ///< As written.
    int* nowLine = nullptr;  ///< Writing it jumps there, in the next frame and as a call that may be returned from.
    LayoutScript* script = nullptr;
};

class LayoutScript {
public:
    static constexpr int kTextureBank = 99;
    static constexpr int kNoLine = -1;
    static constexpr int kLocalCount = 8;
    static constexpr int kLastValue = 7;  ///< The local value in which most readings leave their result.

    /// True when the line is done, and the next may run in the same frame; false to be called again in the next frame.
    using CommandHandler = std::function<bool(LAYOUTSCRIPT_CommandArg*)>;
    using ValueGetter = std::function<int(int* locals)>;
    using ValueSetter = std::function<void(int value)>;

    /// The player's choice. It outlives the run, so that a host can branch on it.
    struct Cursor {
        int position = 0;
        int remembered = 0;  ///< Where the next selection starts.
        int lastDecided = 0;
        int minimum = 0;
        int choiceCount = 0;
        std::uint32_t skipMask = 0;  ///< Bit n: the cursor passes over choice n.
    };

    /// Takes the game input that the play state holds at this moment.
    LayoutScript();
    ~LayoutScript();

    // Registration. A host's word hides a built-in command; a value hides no built-in reader or writer.

    void addCammand(std::string_view name, CommandHandler handler);
    void addGameInfoGetVal(std::string_view name, ValueGetter getter);
    void addGameInfoSetVal(std::string_view name, ValueSetter setter);
    void ClearRegistries();
    /// Called by every EndScript from now on.
    void SetEndHook(std::function<void()> hook) { m_endHook = std::move(hook); }

    // The run.

    /// The flow scripts of a play on a drive cabinet, outside and in the event mode.
    static constexpr const char* kPlayFlowScript = "game_flow";
    static constexpr const char* kEventPlayFlowScript = "event_mode_game_flow";
    /// The file of the script of that name.
    static std::string ScriptPath(std::string_view name);
    /// Whether the script of that name can be read. Reads it whole.
    static bool CanLoad(std::string_view name);

    /// Starts at the LayoutScriptMgr's start label, if it has that. A script that cannot be read has ended at once.
    void LoadScript(std::string_view name);
    void Restart();
    void ExecFrame();
    /// It has run past its last line, or one of its own commands has called EndScript.
    bool IsEnd() const { return m_isEnd; }
    void EndScript();
    /// In between no line runs, but the layouts play on.
    void ScriptStop();
    void ScriptPlay();

    // The parts of ExecFrame.
    void UpdMovie();
    void Update();
    bool ScriptCommandExec(int command, int line);

    /// These four answer -1 for what they do not know.
    int GetLabelLine(std::string_view name) const;
    int GetCommandNo(std::string_view word) const;
    static int GetGameInfoNo(std::string_view name);
    static int GetSENo(std::string_view name);

    /// Calls nest eight deep; a ninth forgets the outermost. Without a call to return from, the current line is popped.
    void PushReturnLine(int line = kNoLine);
    int PopReturnLine();

    // Values.

    /// An argument that equals a name stands for that name's string.
    void SetNameStr(std::string_view name, std::string_view text);
    /// The token itself when it is no name.
    std::string_view GetNameStr(std::string_view token) const;

    /// A name that nobody knows reads 0. Some readings change the play, and some fill the game-info text.
    int GetGameInfoVal(std::string_view name);
    void SetGameInfoVal(std::string_view name, int value);

    // Layouts, by their names in upper case. A layout stays at its address as long as the interpreter lives.

    FlashCommonInOut* GetLayout(std::string_view name) const;
    /// The one that the last selection or tutorial named; or null.
    FlashCommonInOut* GetSelectLayout() const;
    /// The free place that the next load would fill.
    FlashCommonInOut& GetNowLayout();
    /// Fills the rest with null, and answers their number.
    int GetShownLayouts(std::span<FlashCommonInOut*> layouts) const;
    bool IsLayoutLoading();

    void PlaySE(int tone) { GetNowLayout().PlaySE(tone); }
    void PlaySEOfBank(int bank, int tone) { GetNowLayout().PlaySEOfBank(bank, tone); }
    void PlaySELoop(int tone, int loop) { GetNowLayout().PlaySELoop(tone, loop); }
    void PlaySELoopOfBank(int bank, int tone, int loop) { GetNowLayout().PlaySELoopOfBank(bank, tone, loop); }
    void StopSELoop(int loop) { GetNowLayout().StopSELoop(loop); }
    void PlaySEDecide() { GetNowLayout().PlaySEDecide(); }
    void PlaySECancel() { GetNowLayout().PlaySECancel(); }
    void PlaySEMove();  ///< With the wheel's click.

    ScriptCarLoader& GetCarLoader() { return *m_pCarLoader; }
    const LayoutTimerObject& GetCountdown() const { return m_countdown; }
    /// The script last loaded, as LoadScript was given it.
    const std::string& GetName() const { return m_name; }

    // For the host to read and write.

    int m_nowLine = 0;
    ScriptCommonMenu* m_cmnMenu = nullptr;  ///< Without one, the header, footer and background are left out.
    bool m_decideForce = false;             ///< Decides the selection as the pedal would.
    bool m_decideBuzzer = false;            ///< A decision sounds the buzzer.
    Cursor m_cursor;
    std::array<int, kLocalCount> m_locals{};
    Mode::FixedText<128> m_gameInfoText;
    int m_niDefaultCountdown = 0;  ///< For an "In" whose countdown is below -1.

private:
    class BuiltIns;

    /// The number of a group is also the mark of its draws in the layer manager.
    enum Group : int { kNoGroup, kCenterGroup, kTopGroup, kBackGroup, kMainGroup, kGroupCount };

    struct Line {
        int command = 0;
        std::vector<std::string> arguments;
    };

    struct Slot {
        FlashCommonInOut movie;
        std::string name;
        Group group = kNoGroup;
        int index = 0;  ///< In its group.
        int layer = 0;
        bool shown = false;
        bool registered = false;  ///< With the layer manager.
    };

    template <class Target>
    struct Named {
        std::string name;
        Target target;
    };

    /// While the layout's variable has the value, the player's input is not taken.
    struct BusyCondition {
        Slot* slot;
        std::string variable;
        int value;
    };

    /// A picture of a layout that shows a texture render.
    struct RenderTexture {
        enum State { kFree, kWaiting, kPlaced };

        State state = kFree;
        Slot* slot = nullptr;
        int renderId = 0;
        int imageIndex = -1;
    };

    struct Aura {
        bool on = false;
        int raceSlot = 0;
        FlashCommonInOut* layout = nullptr;
    };

    struct SoundCycle {
        bool on = false;
        int tone = 0;
        int period = 0;  ///< Frames.
        int frames = 0;
    };

    /// What EndScript forgets.
    struct Run {
        bool ready = false;
        std::vector<Line> lines;
        std::vector<int> callStack;
        std::vector<Named<std::string>> nameStrings;
        std::vector<BusyCondition> busyConditions;
        std::array<RenderTexture, ScriptCarLoader::kRenderCount> renderTextures;
        SoundCycle soundCycle;
        bool countdownRunning = false;
        bool timedOut = false;
        int framesToWait = 0;
        int registrationPause = 0;  ///< Frames until the next layout may join the screen.
    };

    void Parse(std::string_view text);
    int FindLabel(std::string_view name) const;
    bool RunHostCommand(const CommandHandler& handler, const Line& line);
    void UpdateCountdown();
    void ShowCountdown(int count);
    void UpdateSoundCycle();

    Slot& GetFreeSlot(Group group);
    Slot* FindFirstSlot(std::string_view name) const;
    void LoadLayout(std::string_view name, int mainGroupLayer);
    void UpdateLayouts();
    void UnregistLayouts();
    void ReleaseLayouts();
    static bool PlaceRenderTexture(const RenderTexture& entry, int texture);
    void UpdateAura();

    Run m_run;
    int m_step = 0;  ///< How far the current line has come: 0 on entering it, 1 after a jump.
    bool m_isEnd = false;
    bool m_scriptStop = false;
    std::string m_name;
    std::string m_path;

    std::vector<Named<CommandHandler>> m_commands;
    std::vector<Named<ValueGetter>> m_getters;
    std::vector<Named<ValueSetter>> m_setters;
    std::function<void()> m_endHook;

    std::array<std::vector<std::unique_ptr<Slot>>, kGroupCount> m_slots;  ///< Made on first use, and kept.
    std::array<int, kGroupCount> m_nowReg{};                              ///< How many of each group are in use.
    std::vector<Slot*> m_layouts;                                         ///< Those, group by group.
    Group m_now_dir = kNoGroup;                                           ///< Where a running command loads to.
    std::vector<Named<int>> m_preloads;                                   ///< With their layers.
    size_t m_uiNextPreload = 0;
    Slot* m_pSelected = nullptr;
    Aura m_aura;

    LayoutTimerObject m_countdown;
    LayoutTimerObject m_waitTimer;
    int m_niSavedCountdown = -1;

    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    std::unique_ptr<ScriptCarLoader> m_pCarLoader;
};
