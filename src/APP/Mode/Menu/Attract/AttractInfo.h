// What the attract screens and movies ask between plays: whether a play is to start, which card and coin messages to
// show, which ranking and player screen come next. The menu screens' attract information answers, for the role that
// the cabinet plays. Main thread only.
#pragma once

namespace Mode {

class AttractInfo {
public:
    enum Role : int { kDrive, kTerminal };
    enum PlayerScreen : int { kNoPlayer, kWelcome, kCoinBoast };

    /// At most one exists: the first use makes it, Destroy forgets it.
    static AttractInfo& Get();
    static void Destroy();

    ~AttractInfo();

    void Start(int role);
    /// Once a frame: raises the start flag when a play can begin, and takes the game's credit for it.
    void CheckStart();
    bool IsStart() const;

    int GetCardSaleState() const;
    int GetMessageNumber() const;
    /// Steps through the ranking types 1 to 4, on from the type that the last attract showed.
    int NextRankingType();
    int UpdatePlayerInfo();
    bool IsEventErrorHangUp() const;
    /// A downloaded software update waits to be applied.
    bool IsUpdateWaiting() const;
    /// The next attract movie, once the title has gone.
    void AdvanceMovie();
    /// A drive cabinet's mode state on the link, with a time count in seconds or -1; a terminal sends none.
    void SetModeState(int state, int timeCount);

private:
    int m_niRole = kDrive;
};

}  // namespace Mode
