// Takes a car over from a magnetic card of the previous title into a player's data on the game server, without the
// terminal's screens: the player's IC card is touched and the player loaded, the old card read and judged, its car
// converted and prepared for the take-over, the take-over committed, and the card rewritten as taken over and printed
// with the car's search code. Leaving it saves the loaded player's terminal result. It shows its step and its
// status text. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Mode/Debug/Card/CardToolSteps.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"

namespace Mode {

class CUpDataMC2ICC final : public CardTool {
public:
    static constexpr ModeId kId = static_cast<ModeId>(64);

    enum Step : int {
        kStepStopped = kFailedStep,  ///< Where every failure ends: the hint for leaving is added.
        kStepTouch = kFirstStep,
        kStepWaitTouch = kTouchWaiting,
        kStepLoadUser = kTouchDone,
        kStepWaitRead = 4,
        kStepWaitTakeOut = 5,
        kStepWaitWrite = 6,
        kStepWaitPrintSetting = 7,
        kStepWaitPrint = 8,
        kStepWaitCancel = 9,
        kStepIdle = 10,  ///< Only the exit chord acts.
        kStepWaitLoadUser = 11,
        kStepWaitPrepare = 12,
        kStepWaitSucceed = 13,
        kStepWaitLeaveSave = 14,
        kStepWaitEarlierSave = 15,  ///< The player before is saved before the next one is loaded.
    };

    /// The most cars that the login asks for: a player who has as many can take no car over.
    static constexpr int kMostCars = 100;

    CUpDataMC2ICC();

    void init() override;
    void term() override;

    ModeId Step(const PadWords& words) override;

    bool IsUserLoaded() const { return m_bUserLoaded; }

    /// The car of an old card as this title stores it; the first car codes carried no dress-up.
    static tlayout::Q7p2Q8CarRecord ConvertCar(const tlayout::Q7pCarRecord& previous);
    /// What is printed on a card that has been taken over.
    static std::string MakePrintText(const std::string& searchCode);

private:
    void StepLeaving();
    void StepWork();
    void StepLoadedUser();
    void StepRead();
    void StepPrepared();
    void StepSucceeded();
    /// After a card command: false, with the failure, when the unit reports an error or did not carry it out.
    bool CommandHeld(const char* failure);

    void DumpPrevCardCarData(const tlayout::Q7pCarRecord& previous) const;
    void SendPrepareCarSuccession(const tlayout::Q7pCarRecord& previous, const tlayout::Q7p2Q8CarRecord& converted);

    bool m_bLeaveRequested = false;
    bool m_bUserLoaded = false;
    tlayout::RPCCtrlRes<tlayout::pb::PrepareCarSuccessionResponse> m_prepareCarSuccession;
    tlayout::RPCCtrlRes<tlayout::pb::SucceedCarResponse> m_succeedCar;
    clK527CardData::Image m_image{};  ///< As the card was read.
};

}  // namespace Mode
