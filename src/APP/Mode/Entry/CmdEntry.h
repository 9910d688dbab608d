// The flow script's commands and values of the entry: coins and card purchases, the card reader and vendor, the
// network steps that load and save the player, the inner mode of the hub and the driver's name. Both objects work on
// the hub's fields and keep almost nothing of their own. The drive menu registers them on its flow script:
//
//     cmdEntry.Connect(hub, flow);   cmdEntry.Regist(flow);
//     giEntry.Connect(hub, flow);    giEntry.Regist(flow);
//
// Main thread only.
#pragma once

#include "APP/Layout/Script/LayoutScript.h"

namespace Mode {

class MenuKeyUtil;
class MenuNetUtil;
class MenuUtilEntry;
struct PayLogs;

class CmdEntry {
public:
    static constexpr int kCoinFrames = 1200;
    static constexpr int kCommandCount = 40;

    CmdEntry() = default;
    virtual ~CmdEntry() = default;

    void Connect(MenuUtilEntry& hub, LayoutScript& script);
    /// The forty commands, in their order.
    void Regist(LayoutScript& script);

    int GetCrownState() const { return m_niCrownState; }
    /// Whether the answer to a crown lock sends the player to CrownLockCheck's second label, for a crown that another
    /// cabinet is racing.
    static bool IsCrownTaken(int lockState);
    int GetCancelState() const { return m_niCancelState; }

    // The commands. True lets the script go on in the same frame; false calls the command again in the next one.
    bool SetInnerMode(LAYOUTSCRIPT_CommandArg* arg);
    bool SetInnerModeOnly(LAYOUTSCRIPT_CommandArg* arg);
    bool FontLoad(LAYOUTSCRIPT_CommandArg* arg);
    bool DelFont(LAYOUTSCRIPT_CommandArg* arg);
    bool UseCoin(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncCoin(LAYOUTSCRIPT_CommandArg* arg);
    bool SwCoin(LAYOUTSCRIPT_CommandArg* arg);
    bool SwChkCoin(LAYOUTSCRIPT_CommandArg* arg);
    bool StCoinLock(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncNet(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncVSSelect(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncCardVender(LAYOUTSCRIPT_CommandArg* arg);
    bool ChkVInnerICard(LAYOUTSCRIPT_CommandArg* arg);
    bool CancelICCard(LAYOUTSCRIPT_CommandArg* arg);
    bool StartICCard(LAYOUTSCRIPT_CommandArg* arg);
    bool StCardSwLabel(LAYOUTSCRIPT_CommandArg* arg);
    bool StPlayTime(LAYOUTSCRIPT_CommandArg* arg);
    bool ResetUser(LAYOUTSCRIPT_CommandArg* arg);
    bool StRevenge(LAYOUTSCRIPT_CommandArg* arg);
    bool StTermTerget(LAYOUTSCRIPT_CommandArg* arg);
    bool CrownLockCheck(LAYOUTSCRIPT_CommandArg* arg);
    bool SetAllDelName(LAYOUTSCRIPT_CommandArg* arg);
    bool SetDefName(LAYOUTSCRIPT_CommandArg* arg);
    bool SetDicideName(LAYOUTSCRIPT_CommandArg* arg);
    bool SetDefNullName(LAYOUTSCRIPT_CommandArg* arg);
    bool SetGIDefNullName(LAYOUTSCRIPT_CommandArg* arg);
    bool ChkNameString(LAYOUTSCRIPT_CommandArg* arg);
    bool DeciCarID(LAYOUTSCRIPT_CommandArg* arg);
    bool MkLockRestTime(LAYOUTSCRIPT_CommandArg* arg);
    bool InitUserInfo(LAYOUTSCRIPT_CommandArg* arg);
    bool SetChallengeOKNO(LAYOUTSCRIPT_CommandArg* arg);
    bool UseHP600Card(LAYOUTSCRIPT_CommandArg* arg);
    bool StartTTCnt(LAYOUTSCRIPT_CommandArg* arg);
    bool NetStart(LAYOUTSCRIPT_CommandArg* arg);
    bool SwNet(LAYOUTSCRIPT_CommandArg* arg);
    bool TermCarInfo(LAYOUTSCRIPT_CommandArg* arg);
    bool AddCstColNum(LAYOUTSCRIPT_CommandArg* arg);
    bool OpeUnlock(LAYOUTSCRIPT_CommandArg* arg);
    bool TergetGhostAppointmentNo(LAYOUTSCRIPT_CommandArg* arg);
    bool TermMenuCarLogo(LAYOUTSCRIPT_CommandArg* arg);

private:
    enum CoinKind : int { kCoinCard, kCoinPlay };

    /// Jumps when the label exists; answers whether it did.
    bool Jump(LAYOUTSCRIPT_CommandArg* arg, const std::string& label);
    int CreditNeeded(int kind) const;
    bool HasCredit(int kind) const;
    /// Takes a card's or a play's credits, with the command's own log lines.
    bool Pay(int kind, const PayLogs& logs);
    /// The second half of SyncNet, also that of SwNet: the step's result turned into jumps.
    bool EndNetStep(LAYOUTSCRIPT_CommandArg* arg);
    void ApplyLoadedCar();

    MenuNetUtil* m_netUtil = nullptr;
    MenuUtilEntry* m_pHub = nullptr;
    LayoutScript* m_pScript = nullptr;
    int m_niCrownState = 0;
    int m_niCancelState = 0;
    MenuKeyUtil* m_pKeyUtil = nullptr;
};

class GIEntry {
public:
    static constexpr int kValueCount = 18;

    GIEntry() = default;
    virtual ~GIEntry() = default;

    void Connect(MenuUtilEntry& hub, LayoutScript& script);
    /// The eighteen values, in their order.
    void Regist(LayoutScript& script);

    int GetCoinTimeOut() const;
    int GetCardStock() const;
    int GetCardRemain() const;
    int GetRevenge() const;
    int GetHp600Car() const;
    int GetHp600Card() const;
    int GetCarRegMax() const;
    int GetCarRegNum() const;
    int GetSpecialCar() const;
    int GetCustomFlow() const;
    int GetCustomGet() const;
    int GetOffline() const;
    int GetRivalRegion() const;
    int GetTermTarget() const;
    int GetDestCarNum() const;
    int GetCustomChange() const;

private:
    MenuNetUtil* m_netUtil = nullptr;
    MenuUtilEntry* m_pHub = nullptr;
    LayoutScript* m_pScript = nullptr;
    MenuKeyUtil* m_pKeyUtil = nullptr;
};

}  // namespace Mode
