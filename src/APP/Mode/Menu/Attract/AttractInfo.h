// What the attract screens and movies ask between plays: whether a play is to start, which card and coin messages to
// show, which ranking and player screen come next. By default the attract information of the menu screens answers;
// the factory may put another in its place. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace Mode {

class AttractInfo {
public:
    enum Role : int { kDrive, kTerminal };
    enum PlayerScreen : int { kNoPlayer, kWelcome, kCoinBoast };

    /// At most one exists: the first use makes it, Destroy forgets it.
    static AttractInfo& Get();
    static void Destroy();
    static std::function<std::unique_ptr<AttractInfo>()>& Factory();

    virtual ~AttractInfo() = default;

    virtual void Start(int role) = 0;
    /// Once a frame: raises the start flag when a play can begin, and takes the game's credit for it.
    virtual void CheckStart() = 0;
    virtual bool IsStart() const = 0;

    virtual int GetCardSaleState() const = 0;
    virtual int GetMessageNumber() const = 0;
    /// Steps through the ranking types 1 to 4.
    virtual int NextRankingType() = 0;
    virtual int UpdatePlayerInfo() = 0;
    virtual bool IsEventErrorHangUp() const = 0;
    /// A downloaded software update waits to be applied.
    virtual bool IsUpdateWaiting() const = 0;
    /// The next attract movie, once the title has gone.
    virtual void AdvanceMovie() = 0;
    /// A drive cabinet's mode state on the link, with a time count in seconds or -1; a terminal sends none.
    virtual void SetModeState(int state, int timeCount) = 0;
};

}  // namespace Mode
