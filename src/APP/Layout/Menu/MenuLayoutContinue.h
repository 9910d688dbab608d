// The screen that closes every play of a drive cabinet after its race: the results are saved while the run result
// counts this play's distance into the car's total; then the question whether the player continues (with coins
// inserted on the spot), the card purchase and the custom-colour scripts, the card-out messages, and the game over,
// which resets the play state. Main thread only.
//
// Its outcome reaches the drive menu's script as the script manager's index value 0: 1 continue, 2 versus with no
// partner left, 0 after the game over.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

class LayoutScript;

namespace k529::protobuf {
class Message;
}

namespace Mode {
class MenuNetUtil;
struct PlaceInfo;
}  // namespace Mode

namespace Sys::Device {
class GameInput;
}

class MenuLayoutContinue final : public LayoutScreen {
public:
    enum Result : int { kResultNone = 0, kResultContinue = 1, kResultNoContinue = 2 };
    enum Choice : int { kChoiceNone = 0, kChoiceYes = 1, kChoiceNo = 2 };
    /// "get_rr_alertmsg": what comes after the run result.
    enum Alert : int { kAlertNone = 0, kAlertWinnerStays = 1, kAlertCustomColor = 2, kAlertNoContinue = 3 };
    /// "msg_select00" of the message panel.
    enum Message : int { kMessageCardOut = 0, kMessageCardTaken = 1, kMessageCardNotice1 = 3, kMessageCardNotice2 = 4 };

    static constexpr int kFrameLimit = 240;
    static constexpr int kContinueCountdown = 10;
    static constexpr int kResultWaitFrames = 30;
    static constexpr int kRecordWaitFrames = 120;
    static constexpr int kMaxShownDistance = 99999999;
    static constexpr int kDistanceDigits = 8;
    static constexpr int kPlaysPerAward = 60;
    static constexpr int kContinueTitle = 37;

    /// What the owner hands over before Create, and keeps.
    struct Setup {
        bool cardUser = false;
        FlashCommonInOut* backgroundCar = nullptr;  ///< The owner's car-model background.
        const MenuCommonParts* common = nullptr;
        LayoutScript* script = nullptr;
        Mode::MenuNetUtil* net = nullptr;
        /// Whether the drive menu's versus menu has been started in this play.
        std::function<bool()> isVersusStarted;
    };

    explicit MenuLayoutContinue(const Setup& setup);
    ~MenuLayoutContinue() override;

    /// Also the player's car for the run result, and the play counted.
    void Create() override;
    /// Also the car and, in the event mode, the names' font.
    bool IsLoading() override;
    /// The steps wait until every movie has loaded.
    void Update() override;
    void Remove() override;

    int GetResult() const { return m_niResult; }
    int GetContinueChoice() const { return m_niChoice; }
    bool IsNetworkError() const { return m_bNetworkError; }
    const char* GetStepName() const { return m_pStepName; }
    Mode::VSNetCommon& GetVersusLink() { return m_versus; }

    // The versus rules.
    static bool IsWinner();
    static bool IsWinsAndRemains();

    /// The total distance, digit by digit from the least, and its number of digits less one.
    void SetTotalDistance(int distance);
    /// Shows the car's picture once its render has been drawn. Answers whether it did.
    bool SetCarPicture();
    static void ResetTargetGhost();
    /// Counts the play, and grants a custom colour and the ready-tuned car every 60 plays with a card.
    void AddPlayCount();
    /// In the event mode, the names of the linked players who are racing or have just raced.
    static void GatherEventNames();
    /// The names that the linked cabinets' `messages`, by pcb id, give to the slots of `place`; answers how many.
    static int CollectEventNames(const std::vector<k529::protobuf::Message>& messages, Mode::PlaceInfo& place);

    FlashCommonInOut& GetRunResult() { return m_runResult; }
    FlashCommonYesNo& GetSelector() { return m_selector; }
    FlashCommonInOut& GetInsertCoin() { return m_insertCoin; }
    FlashCommonInOut& GetMessagePanel() { return m_messagePanel; }
    FlashCommonInOut& GetGameOver() { return m_gameOver; }
    FlashCommonInOut& GetConnectionWait() { return m_connectionWait; }

private:
    using Step = void (MenuLayoutContinue::*)();

    // The numbered sub-states of the steps.
    /// The first check of an event play: the event's record saved for a card.
    enum EventCheckStep : int {
        kEventCheckStart = 0,
        kEventCheckSaving = 1,
        kEventCheckSaved = 2,
        kEventCheckNoCard = 3
    };
    /// The first check of a play: the record saved for a card, which goes on while the run result is shown.
    enum TitleCheckStep : int {
        kTitleCheckStart = 0,
        kTitleCheckCard = 1,
        kTitleCheckRecord = 2,
        kTitleCheckRecording = 3,
        kTitleCheckDone = 5,
    };
    /// The run result: in, the distance counted into the total, held, out.
    enum RunResultStep : int { kRunResultIn = 0, kRunResultCount = 1, kRunResultHold = 2, kRunResultOut = 3 };
    /// The wait for a save that has not ended: the connection notice, the error message if it failed, out.
    enum RecordWaitStep : int { kRecordWaitIn = 0, kRecordWaitSync = 1, kRecordWaitError = 2, kRecordWaitOut = 3 };
    /// The game over: in, shown, out, and the fade to black.
    enum GameOverStep : int { kGameOverIn = 0, kGameOverShown = 1, kGameOverOut = 2, kGameOverFade = 3 };
    /// The continue question, and the coins that it asks for.
    enum QuestionStep : int { kQuestionIn = 0, kQuestionChoose = 1, kQuestionOut = 2 };
    /// A menu script that a step runs: the card purchase, the custom colour, the versus wait.
    enum ScriptStep : int { kScriptLoad = 0, kScriptRun = 1, kScriptDone = 2 };
    /// The two card notices, one after the other.
    enum NoticeStep : int {
        kNoticeFirstIn = 0,
        kNoticeFirstComing = 1,
        kNoticeFirstShown = 2,
        kNoticeSecondIn = 3,
        kNoticeSecondComing = 4,
        kNoticeSecondShown = 5,
        kNoticeSecondOut = 6,
    };
    /// A card-out message: brought in, shown for the frame limit, taken out.
    enum MessageStep : int { kMessageIn = 0, kMessageShown = 1, kMessageOut = 2 };

    // Before the question.
    void ModeEventModeCheck();
    void ModeGetTitleCheck();
    void ModeGetTitleCheck2();
    void ModeRanResult();
    void ShowRunResult();
    /// What the run result says comes after it.
    int RunResultAlert() const;
    void CountDistance(bool pedal);
    void LeaveRunResult();
    void ModeRecordWait();
    /// Once the save has ended, the connection notice goes, or the error message comes when it failed.
    void CheckRecordSaved();
    // The question and the card.
    void ModeContinue();
    /// Where a play that may not be asked goes instead; answers whether it went.
    bool SkipQuestion();
    void AskContinue();
    void ChooseContinue(bool creditsCame);
    void LeaveContinue();
    void ModeContinueCoin();
    void AskCoins();
    void ChooseCoins();
    void LeaveCoins();
    void ModeCardBuy();
    void ModeCostumColorAnd600Car();
    void ModeCardNotice();
    void ModeCardDrop();
    void ModeCardDropOk();
    void ModeWaitTuusin();
    // The end.
    void ModeGameOver();
    void ShowGameOver();
    void ModeEnd();

    void StartStep(Step step, const char* name);
    void FinishCheck(Step next, const char* nextName, const char* startLog,
                     const char* endLog);  ///< Each log has a "%d".
    void GrantContinue(bool fromCoin);
    void CustomColorCheck();
    bool UpdCreditTimer();
    void UpdTimerSkip();
    void MoveSelector();
    void UpdCardDropSound();
    void ShowCountdown();
    void HideCredit();
    bool IsVersusWinnerStaying() const { return m_bVersus && IsWinsAndRemains() && IsWinner(); }
    bool IsVersusStarted() const { return m_setup.isVersusStarted && m_setup.isVersusStarted(); }
    MenuLayoutCover* Cover() const { return m_setup.common != nullptr ? m_setup.common->cover : nullptr; }
    MenuLayoutCredit* Credit() const { return m_setup.common != nullptr ? m_setup.common->credit : nullptr; }

    Step m_pStep;
    const char* m_pStepName;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niResult = kResultNone;
    int m_niSubState = 0;
    int m_niFrames = 0;
    int m_niFrameLimit = kFrameLimit;
    FlashCommonInOut m_insertCoin{"MENU_D/B111/B111_2_1_INSERTCOIN_MSG00"};
    FlashCommonYesNo m_selector{"MENU_D/B111/B111_2_CONTINUE_YNSEL00"};
    FlashCommonInOut m_runResult{"MENU_D/B111/B111_1_RUNRESULT01"};
    FlashCommonInOut m_messagePanel{"COM/CMN_MSG_CONTINUE00"};
    FlashCommonInOut m_gameOver;
    FlashCommonInOut m_connectionWait{"MENU_D/B021/B021_17_CNCTWAIT00"};
    Setup m_setup;
    bool m_bEventMode = false;
    int m_niDistanceAdded = 0;
    int m_niTotalShown = 0;
    bool m_bVersus = false;
    int m_niChoice = kChoiceNone;
    LayoutTimerObject m_countdown;
    int m_niResultWait = 0;
    int m_niCheckSubState = 0;
    Mode::MenuCarUtilEx m_carWorks;
    bool m_bPaid = false;
    int m_niRecordWait = 0;
    int m_niMessageKind = 0;
    int m_niCreditsSeen = 0;
    Mode::VSNetCommon m_versus;
    bool m_bCardDropSound = false;
    int m_niCardDropCounter = 0;
    bool m_bNetworkError = false;
    bool m_bEnoughCredits = false;
    bool m_bCardDropChecked = false;
    bool m_bCardDropFailed = false;
    bool m_bDrawsRegistered = false;
    Mode::MenuStrUtil m_strings;
};
