// The awards after a play: the class's level-up, then each title won in the play with the question whether it
// becomes the player's, the change of title, and a special title with the same question. The owner hands it what the
// play earned and steps it until it ends. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutGetTitle final : public LayoutScreen {
public:
    static constexpr int kNone = -1;
    static constexpr int kTitleSlots = 3;
    static constexpr int kQuestionCountdown = 10;
    static constexpr int kLevelUpFrames = 120;
    static constexpr int kDisplayFrames = 600;
    static constexpr int kQuestionTitle = 25;

    /// What the play earned: the level-up flag, three won titles, two spare words and the special title; -1 is none.
    struct Award {
        int levelUp = kNone;
        std::array<int, kTitleSlots> titles{kNone, kNone, kNone};
        std::array<int, 2> spare{kNone, kNone};
        int special = kNone;
    };
    /// From the play state: what its class info and title block hold.
    static Award MakeAward();

    MenuLayoutGetTitle();
    ~MenuLayoutGetTitle() override;

    void SetCommonParts(const MenuCommonParts* parts) { m_pCommon = parts; }

    /// Drawn at once, with the menu font; `award` may be null to keep the one before.
    void Create(const Award* award);
    /// Also the font.
    bool IsLoading() override;
    /// The steps wait until every movie has loaded, and the countdown runs while the cover is in.
    void Update() override;
    /// Also the font.
    void Remove() override;

    const char* GetStepName() const { return m_pStepName; }
    int GetChoice() const { return m_niChoice; }
    int GetSubState() const { return m_niSubState; }

    FlashCommonYesNo& GetTitleSelector() { return m_titleSelector; }
    FlashCommonYesNo& GetSpecialSelector() { return m_specialSelector; }
    FlashCommonInOut& GetLevelUp() { return m_levelUp; }
    FlashCommonInOut& GetTitleMovie() { return m_titleMovie; }
    FlashCommonInOut& GetTitleChange() { return m_titleChange; }
    FlashCommonInOut& GetSpecialMovie() { return m_specialMovie; }
    FlashCommonInOut& GetSpecialChange() { return m_specialChange; }

private:
    using Step = void (MenuLayoutGetTitle::*)();
    static constexpr int kWaitSubStates = 10;
    /// The question whether a won title takes the place of the player's.
    enum RewriteStep : int { kRewriteAsk = 0, kRewriteOut = 1 };

    void ModeLevelUp();
    void ModeGetTitle();
    void ModeRewritingTitle();
    void AskRewriting();
    void LeaveRewriting();
    void ModeRewritingShow();
    void ModeEndRewritingTitle();
    void ModeGetSpecialTitle();
    void ModeRewritingSpecialTitle();
    /// Answers whether the player has answered, and the selector goes.
    bool AskSpecialRewriting();
    void ModeEndRewritingSpecialTitle();
    void ModeEndWiat();
    void ModeEnd();

    void StartStep(Step step, const char* name, int subState = 0);
    /// A display of n frames from the end of the movie's in-animation; the pedal ends it. True once it has gone out.
    bool DisplayWait(FlashCommonInOut& movie, int frames, bool skippable = true);
    /// The same after a step's own first sub-state: the wait's sub-states then count from kWaitSubStates.
    bool OffsetWait(FlashCommonInOut& movie, int frames, bool skippable);
    void SetUpQuestion(FlashCommonYesNo& selector);
    void TakeNextTitle(bool accept);
    bool HasTitleLeft() const;
    int WonTitleCode(int index) const;
    static void ShowTitle(int slot, std::uint32_t code);  ///< A title won, in its slot.
    static void ShowOldTitle(std::uint32_t code);         ///< The title that a won one replaces.
    MenuLayoutCover* Cover() const { return m_pCommon != nullptr ? m_pCommon->cover : nullptr; }

    Step m_pStep = &MenuLayoutGetTitle::ModeLevelUp;
    const char* m_pStepName = "ModeLevelUp";
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    LayoutTimerObject m_countdown;
    int m_niSubState = 0;
    int m_niChoice = kNone;
    Award m_award;
    FlashCommonYesNo m_titleSelector{"MENU_D/B021/B021_11_SEL00"};
    FlashCommonInOut m_levelUp{"MENU_D/B021/B021_09_LEVELUP00"};
    FlashCommonYesNo m_specialSelector{"MENU_D/B021/B021_14_SEL00"};
    FlashCommonInOut m_titleMovie{"MENU_D/B021/B021_10_GETTITLE00"};
    FlashCommonInOut m_titleChange{"MENU_D/B021/B021_12_REWRITING00"};
    FlashCommonInOut m_specialMovie{"MENU_D/B021/B021_13_GETTITLE_SP00"};
    FlashCommonInOut m_specialChange{"MENU_D/B021/B021_15_REWRITING_SP00"};
    const MenuCommonParts* m_pCommon = nullptr;
    int m_niFrameCountdown = 0;
    int m_niTitleIndex = 0;
    Mode::MenuStrUtil m_strings;
    bool m_bReleased = false;
};
