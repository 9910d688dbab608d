// How a screen takes part in a versus match. Any number of screens may own one; all speak for the same cabinet.
//
// A match: SetVSStart; the inner modes from kVSInnerSelectRunArea to kVSInnerSettingEnd, each followed by
// IsSyncVSInnerMode until it is true; SetBusy, SetIntroduction and SetRace, each with true and then false;
// setStartContinue; setContinueFlag; IsSyncVSInnerMode. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "APP/Game/Link/NetManager.h"

namespace Mode {

/// The steps of the versus menu, as its script numbers them.
enum VSInnerMode : int {
    kVSInnerNone = -1,
    kVSInnerSelectRunArea = 0,
    kVSInnerDecideRunArea = 1,
    kVSInnerDecideRamp = 2,
    kVSInnerSelectTimezone = 3,
    kVSInnerDecideTimezone = 4,
    kVSInnerSetting = 5,
    kVSInnerSettingEnd = 6,
    kVSInnerSelectBattle = 10,
    kVSInnerContinue = 30,
    kVSInnerSelectRamp = 100,
    kVSInnerAwaitTimezone = 101,
    kVSInnerSyncEntry = 120,
};

class VSNetCommon {
public:
    virtual ~VSNetCommon() = default;

    // ---- Steps

    /// While a new challenger is shown, only the end of that and the entry are taken. Always true.
    bool set_state(int state);

    void SetVSStart(bool start);
    void SetBusy(bool loading);  ///< False does nothing unless this object was told true before.
    void SetIntroduction(bool running);
    void SetRace(bool running);
    void setStartContinue();
    void setContinueFlag(bool continues);

    /// After a continue: on to the next entry, or back to waiting for challengers when no rival is left.
    void NextState();

    /// One that is no VSInnerMode is only stored.
    void setSelInnerMode(int innerMode);
    int GetSelInnerMode() const { return m_niInnerMode; }

    /// False while the step waits for the others. True also runs NextState.
    bool IsSyncVSInnerMode();

    /// For the owner's one-time start; choosing kVSInnerSelectRunArea clears it.
    void SetVSStartOnceFlag(int flag) { m_vsstart_once_flag = flag; }
    int GetVSStartOnceFlag() const { return m_vsstart_once_flag; }

    // ---- Where things stand

    bool IsWaitingSync() const;  ///< Also true in every state that does not wait.
    bool IsNewChallenger() const;
    bool IsSelectBattle() const;
    bool IsLoadingState() const;  ///< In ModeState_Vs_Loading or ModeState_Vs_LoadingEnd.
    bool HasPartners() const;
    bool IsVersusAccepted() const;    ///< A match is forming, and this player takes challengers.
    bool IsVersusInProgress() const;  ///< Somebody is open to a match or in one, and none has just ended.

    bool IsJoined() const { return m_pManager->IsJoined(); }
    int GetJoinCount() const { return m_pManager->GetJoinCount(); }
    int CountCabinetsInVersusFlow() const { return m_pManager->CountCabinetsInVersusFlow(); }

    // ---- This cabinet's wishes. A position counts the run areas on offer from 1; 0 is no choice

    void SelectRunAreaByPosition(int position);
    bool SetAutoSelect(bool automatic) { return m_pManager->SetAutoSelect(automatic); }
    bool SetTimezone(int timezone) { return m_pManager->SetTimezone(timezone); }
    bool SetAssist(bool assist) { return m_pManager->SetAssist(assist); }
    bool SetBgm(int bgm) { return m_pManager->SetBgm(bgm); }

    // ---- The own course: the wishes until the leader has decided. -1, or 0 for a distance, while not set

    int GetRunAreaPosition() const;
    int GetRunAreaId() const;
    int GetStartRampId() const;
    int GetTimezone() const;
    int GetRandomSeed() const;
    int GetBgm() const;
    bool IsAssist() const;  ///< True while not set.
    float GetDistBase() const;
    float GetDistNum() const;
    float GetDistRnd() const;

    // ---- The opponents, counted from 0 by rising pcb id. Failures are those of NetMgr's lookups

    /// While a battle is being chosen, those that allow one count too. -1 when there is none.
    int GetOpponentPcbId(int index) const;
    int GetOpponentIntData(int index, std::string_view path) const;  ///< The run area comes as a position.
    float GetOpponentFloatData(int index, std::string_view path) const;
    std::string GetOpponentStrData(int index, std::string_view path) const;

private:
    void TakeStep(const char* name, int state);
    const k529::protobuf::Message* FindOpponent(int index) const;

    std::shared_ptr<NetManager> m_pManager = NetManager::GetInstance();
    int m_vsstart_once_flag = 0;
    int m_niInnerMode = kVSInnerNone;
    bool m_bBusy = false;
};

}  // namespace Mode
