// kPageCommunication of every module that talks to the game server: a small notice over the page that sent the request,
// which polls the holder that the pending request number names once a frame and ends with the event that the request's
// result chooses. A number without a rule ends with the module's error exit. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Login/LostAnswers.h"

namespace tlayout {

struct ResResult;

class CC021_6 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// States of the work that follows some results.
    enum ProcState : int {
        kPolling = 0,
        // The take-over of a previous title's card, one step a frame: each command, then its wait.
        kTakeOverStatus = 1,
        kTakeOverStatusWait = 2,
        kTakeOverRead = 3,
        kTakeOverReadWait = 4,
        kTakeOverCompare = 5,
        kTakeOverCompareWait = 6,
        kTakeOverWrite = 7,
        kTakeOverWriteWait = 8,
        kTakeOverPrintSetting = 9,
        kTakeOverPrintSettingWait = 10,
        kTakeOverPrint = 11,
        kTakeOverPrintWait = 12,
        kTakeOverSend = 13,
        kCardError = 15,
        kSendCreateCar = 16,
        kStartLogoPreload = 17,
        kWaitLogoPreload = 18,
        kSendCompetitionTarget = 19,
        // The answer to a request that changes the server was lost: a lookup shows what the server did.
        kAskLostAnswer = 20,
        kWaitLostAnswer = 21,
    };

    /// One poll: runs the rule of the pending request once its holder is done.
    void existsResponseAndSetTranEvent();
    int getProcState() const { return m_niMCardProcSt; }

    void setTransEventIdxAtRPCT051_Net();
    void setTransEventIdxAtRPCT052();
    void setTransEventIdxAtRPCT053();
    void setTransEventIdxAtRPCT053_2();
    void setTransEventIdxAtRPCT054();
    void setTransEventIdxAtRPCT056();
    void setTransEventIdxAtRPCT056_2();
    void setTransEventIdxAtRPCT058();
    void setTransEventIdxAtRPCT071();
    void setTransEventIdxAtRPCT072();
    void setTransEventIdxAtRPCT120();
    void setTransEventIdxAtRPCT121();
    void setTransEventIdxAtRPCT122();
    void setTransEventIdxAtRPCT123();
    void setTransEventIdxAtRPCT124();
    void setTransEventIdxAtRPCT125();
    void setTransEventIdxAtRPCT126();
    void setTransEventIdxAtRPCT128();
    void setTransEventIdxAtRPCT129();
    void setTransEventIdxAtRPCT130();
    void setTransEventIdxAtRPCT131();
    void setTransEventIdxAtRPCT171();
    void setTransEventIdxAtRPCT172();
    void setTransEventIdxAtRPCT173();
    void setTransEventIdxAtRPCT181();
    void setTransEventIdxAtRPCT182();
    void setTransEventIdxAtRPCT183();
    void setTransEventIdxAtRPCT184();
    void setTransEventIdxAtRPCT185();
    void setTransEventIdxAtRPCT110();
    void setTransEventIdxAtRPCT110_2();
    void setTransEventIdxAtRPCT111();
    void setTransEventIdxAtRPCT112();

    // The take-over steps.
    void updateMCardRWSt();
    void readMCard();
    void judgeEqualMCardDataCurAndFst();
    void writeDtorForMCard();
    void printSettingSucceeded();
    void printSucceeded();
    void doMCardProcChgSt();
    /// Rewrites left after a write error, 0 to 2.
    std::uint16_t getWriteRetries() const { return m_usMCardWriteRetry; }

private:
    CNoticePH& m_notice = widgetAt<CNoticePH>(0);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    /// A take-over that the page has recorded and not seen completed is left to the take-over completion.
    void onTermImpl() override;

    /// The module's error exit, in its numbering.
    void errorExit();
    /// Event 55 of a rule that names it, logged with the rule's name, the code and the network status.
    void failRule(const char* rule, const ResResult& result);
    /// Counts an operation once a visit.
    void countOnce(NumberKey key, std::int16_t item);
    /// The pending request has a rule and its holder is done.
    bool isResponseThere() const;
    void showNotice();
    void requestSucceedCar();
    /// A request that changes the server has lost its answer: its rule waits for the lookup. False for any other.
    bool startLostAnswerLookup(const ResResult& result);
    /// One frame of the lookup: its next step, or the rule once it has found what the server did.
    void pollLostAnswerLookup();
    /// The holder's result as the rules read it: an answer that the lookup has found applied reads as a success.
    ResResult answerOf(const RPCCtrlResBase& holder) const;
    void requestCreateCar();

    /// The card step's check that the card is still in the unit; false when the step is to do nothing more.
    bool checkCardInPlace();
    /// A step that failed before the card was written: the card error, or the device stop for a unit in error.
    void failCardStep(const char* what, int answer);
    /// A print step that failed once the card is written: the take-over is completed all the same.
    void skipPrint(const char* what, int answer);
    void stopForDevice();
    /// The take-over that the server has prepared.
    std::uint32_t successionId() const;
    /// The card was certainly not written: the recorded take-over is owed nothing.
    void forgetUnwrittenTakeOver();

    int m_niMCardProcSt = kPolling;
    bool m_bCardWritten = false;           ///< The card is marked taken over: the take-over must be completed.
    bool m_bStopAfterSend = false;         ///< The unit fell into error after the write: stop once SucceedCar is out.
    bool m_bTakeOverRecorded = false;      ///< In the terminal's store, before the card's first write.
    std::uint16_t m_usSucceedCarAsks = 0;  ///< SucceedCar sent for this take-over, answered or not.
    std::uint16_t m_usMCardWriteRetry = 0;
    std::uint32_t m_uiFlgOverride = 0;
    std::uint16_t m_usPending = 0;
    const LostAnswerCheck* m_pLostAnswer = nullptr;  ///< The check of the lost answer that is being looked up.
    RPCCtrlResBase* m_pLookup = nullptr;             ///< The holder of the lookup's step that is out.
    LostAnswerLookup m_lookup;
    /// The request whose lost answer has been looked up, 0 for none. The page may go on to a request of its own (the
    /// campaign's car after its last save), whose answer is then its own.
    std::uint16_t m_usLookedUp = 0;
    bool m_bFoundApplied = false;  ///< The lookup found `m_usLookedUp` applied.
};

}  // namespace tlayout
