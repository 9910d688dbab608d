// The versus menu of linked drive cabinets: the players see each other, choose the run area, the start ramp and the
// time of day together, and the race is configured from what the link agreed. It is no mode: the warning and the
// drive menu modes each embed one, point it at their menu script, register its commands and values, start it from
// their "InitNet" and update it once a frame while it is started. What other cabinets send is checked before it is
// used. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct LAYOUTSCRIPT_CommandArg;
class LayoutScript;

namespace k529::protobuf {
class Message;
}

namespace Mode {

/// What the menu reads and writes of the cabinet link.
class VersusLink {
public:
    virtual ~VersusLink() = default;

    virtual int GetOwnPcbId() const = 0;
    virtual int GetModeState() const = 0;
    virtual void SetInnerMode(int innerMode) = 0;
    virtual int GetInnerMode() const = 0;
    virtual bool IsSyncInnerMode() = 0;
    /// The cabinets of the versus group, this one included, by rising id.
    virtual std::vector<int> GetJoinList() const = 0;
    /// The cabinets that are choosing a battle, by rising id.
    virtual std::vector<int> GetEntryList() const = 0;
    /// Those between allowing a match and a race's end.
    virtual int CountVersusCabinets() const = 0;
    /// The p-th other cabinet of the group by rising id, or -1.
    virtual int GetOpponentPcbId(int p) const = 0;
    /// The latest message of a cabinet, or null.
    virtual const k529::protobuf::Message* GetMessage(int pcbId) const = 0;
    /// What this cabinet sends, with the leader's decisions once they are made.
    virtual const k529::protobuf::Message& GetOwnMessage() const = 0;

    // This cabinet's wishes; each is taken only in the state in which it is chosen.
    virtual void SelectRunAreaByPosition(int position) = 0;  ///< Among the areas on offer, from 1; 0 is none.
    virtual void SetAutoSelect(bool automatic) = 0;
    virtual void SetTimezone(int timezone) = 0;
    virtual void SetAssist(bool assist) = 0;
    virtual void SetBgm(int bgm) = 0;

    /// Empties the list of received messages.
    virtual void ClearReceived() = 0;
};

/// The shop's link.
std::unique_ptr<VersusLink> MakeShopVersusLink();

class MenuVS {
public:
    static constexpr int kMaxLayoutValues = 16;
    static constexpr int kNameLength = 127;  ///< Of a layout value's names; longer ones are cut.
    static constexpr int kMaxRivals = 3;

    /// What a layout value shows; three kinds of one row address rivals 0, 1 and 2.
    enum LayoutKind : int {
        kRivalArea = 0,
        kRivalAutoSelect = 3,
        kRivalTimezone = 6,
        kRivalNumber = 9,
        kLampPosition = 12,
        kRivalAssist = 13,
        kOwnAssist = 16,
        kVersusCount = 20,
        kRivalClassGroup = 21,
        kRivalClassIndex = 24,
        kRivalLogo = 27,
        kRivalPcbId = 30,
        kLastKind = 32,
    };

    explicit MenuVS(std::unique_ptr<VersusLink> link = MakeShopVersusLink());
    ~MenuVS();
    MenuVS(const MenuVS&) = delete;
    MenuVS& operator=(const MenuVS&) = delete;

    void SetScript(LayoutScript* script) { m_pScript = script; }
    /// Registers the commands and values on the script.
    void Regist(LayoutScript& script);

    /// `type` is only logged.
    void Start(int type);
    bool IsStarted() const { return m_bStarted; }
    /// "NetOff" and "TermNet"; the latter also empties the received messages.
    void Stop(bool clearReceived);
    /// Once a frame while started.
    void Update();

    VersusLink& GetLink() { return *m_pLink; }
    int GetLayoutValueCount() const { return m_niLayoutValueCount; }

    // The commands.
    bool SetNetParamLAYVal(LAYOUTSCRIPT_CommandArg* arg);
    bool SetDelayModeNPLA(LAYOUTSCRIPT_CommandArg* arg);
    bool ResetLAYVal(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncNetParam(LAYOUTSCRIPT_CommandArg* arg);
    bool SetNetInnnerMode(LAYOUTSCRIPT_CommandArg* arg);
    bool SetNetPlayerNo(LAYOUTSCRIPT_CommandArg* arg);
    bool swNetAllPlayerSel(LAYOUTSCRIPT_CommandArg* arg);
    bool SetOmksSel(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncLampDeci(LAYOUTSCRIPT_CommandArg* arg);
    bool SyncDistDeci(LAYOUTSCRIPT_CommandArg* arg);
    bool swArea(LAYOUTSCRIPT_CommandArg* arg);
    bool CorseAdd(LAYOUTSCRIPT_CommandArg* arg);
    bool EndVSMenu(LAYOUTSCRIPT_CommandArg* arg);
    bool ResetCarLogo(LAYOUTSCRIPT_CommandArg* arg);
    bool SetCarLogo(LAYOUTSCRIPT_CommandArg* arg);

    // The values.
    int GetStar();
    int GetDeciLamp();
    int GetDeciArea() const;
    int GetDeciTimeZone() const;
    int IsFirstPlayer() const;
    int GetHaveStar() const;

    /// Writes the battle, the rivals' cars and the shared settings into the play state.
    void SetBattleConfig();

private:
    struct LayoutValue {
        std::string layout;
        std::string variable;
        std::string position;
        int kind = -1;
    };

    void Reset();
    void UpdateEntryTexts();
    void CheckOtherPlayer();
    void UpdateCourseTexts();
    void UpdateLinkSettings(int innerMode);
    void UpdateLayoutValues();
    int RivalInt(int p, const char* path) const;
    /// The value of a layout value, or nothing for one that sets a picture.
    bool LayoutValueOf(const LayoutValue& entry, int position, const std::array<int, kMaxRivals>& rivals, int& value);
    void SetRivalLogo(const LayoutValue& entry, int p, int pcbId);
    bool IsFirstInJoinList() const;
    int ChooseRaceBgm();
    bool JumpTo(LAYOUTSCRIPT_CommandArg* arg, const char* label);

    LayoutScript* m_pScript = nullptr;
    int m_niPlaceGroup = 0;  ///< The place record's link group and this cabinet's id, copied at every start.
    int m_niPlacePcbId = 0;
    int m_niAreaCursor = -1;      ///< The area selector's cursor minus 2.
    int m_niTimezoneCursor = -1;  ///< The time-zone selector's cursor.
    int m_niAssistNow = 0;        ///< 1 while the assist pedal is held on the time-zone screen.
    bool m_bStarted = false;
    std::array<int, kMaxRivals + 1> m_logoCache{-1, -1, -1, -1};  ///< The car whose logo was last asked for, by rival.
    int m_niLampPosition = 0;
    int m_niStarGain = 0;
    int m_niAssistLast = 0;
    bool m_bDelayMode = false;
    int m_niDelayCount = 0;
    int m_niLayoutValueCount = 0;
    std::array<LayoutValue, kMaxLayoutValues> m_layoutValues;
    std::unique_ptr<VersusLink> m_pLink;
    std::minstd_rand m_random{std::random_device{}()};
};

}  // namespace Mode
