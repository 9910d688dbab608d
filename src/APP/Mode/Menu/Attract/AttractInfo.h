// What the attract screens and movies ask between plays: whether a play is to start, which card and coin messages to
// show, which ranking and player screen come next. The menu screens may install a fuller one; the one here starts a
// play by the credits and the first pedal, and has no rankings, players or card sales to tell of. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace Mode {

class AttractInfo {
public:
    enum Role : int { kDrive, kTerminal };
    enum PlayerScreen : int { kNoPlayer, kWelcome, kCoinBoast };
    static constexpr int kRankingTypes = 4;

    /// At most one exists: the first use makes it, Destroy forgets it.
    static AttractInfo& Get();
    static void Destroy();
    static std::function<std::unique_ptr<AttractInfo>()>& Factory();

    virtual ~AttractInfo() = default;

    virtual void Start(int role);
    /// Once a frame: raises the start flag when a play can begin. With free play off that is as soon as the credit
    /// covers a game, or, when it already did as the attract began, at a new press of the first pedal; with free play
    /// on, at a new press of the first pedal.
    virtual void CheckStart();
    virtual bool IsStart() const { return m_bStart; }

    virtual int GetCardSaleState() const { return 1; }  ///< 1: no card sale to speak of.
    virtual int GetMessageNumber() const { return 0; }
    /// Steps through the ranking types 1 to 4.
    virtual int NextRankingType();
    virtual int UpdatePlayerInfo() { return kNoPlayer; }
    virtual bool IsEventErrorHangUp() const { return false; }
    /// A downloaded software update waits to be applied.
    virtual bool IsUpdateWaiting() const { return false; }
    /// A drive cabinet's mode state on the link; a terminal sends none.
    virtual void SetModeState(int state, int argument);

protected:
    int m_niRole = kDrive;
    bool m_bStart = false;
    bool m_bCreditAtStart = false;
    int m_niRanking = 0;
};

}  // namespace Mode
