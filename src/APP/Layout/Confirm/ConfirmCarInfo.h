// The data of the car information pages, which the drive cabinet shows before a race and the terminal's data check
// shows as tabs: one owner of eight pages, of which one is current. A page draws nothing and reads no input; its
// user hands it the player's data through the page's interface, makes it current, and writes its tables into a
// movie. Main thread only.
//
//     info.Create(); info.GetBattleInterface()->SetBattleInfo(...); info.ChangeState(ConfirmCarInfo::kBattle);
//     ... write GetBattleItem() and GetBattleDisp() ...; each frame info.Update(); ... info.Release();
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Confirm/ConfirmStateInterface.h"

class ConfirmBasicInterface;
class ConfirmStoryInterface;
class ConfirmBattleInterface;
class ConfirmTargetInterface;
class ConfirmTargetGhostInterface;
class ConfirmRaceSettingInterface;
class ConfirmGameSettingInterface;

/// What a page sees of its owner.
class ConfirmCarInfoInsideInterface {
public:
    virtual ~ConfirmCarInfoInsideInterface() = default;

    /// Kept for the pages' users; nothing here sets it.
    virtual void* GetLayout() const = 0;
};

class ConfirmCarInfo final : public ConfirmCarInfoInsideInterface {
public:
    /// The page numbers, as users ask for them.
    enum Page : int {
        kNoPage = 0,
        kBasic = 1,
        kStory = 2,
        kBattle = 3,
        kTarget = 4,
        kTargetGhost = 5,
        kTimeAttack = 6,
        kRaceSetting = 7,
        kGameSetting = 8,
        kPageCount = 8,
    };

    ConfirmCarInfo();
    ~ConfirmCarInfo() override;
    ConfirmCarInfo(const ConfirmCarInfo&) = delete;
    ConfirmCarInfo& operator=(const ConfirmCarInfo&) = delete;

    /// Builds the eight pages; none is current yet.
    void Create();
    /// Leaves the current page and destroys the pages, last first. A second call does nothing.
    void Release();

    /// Leaves the current page and enters page `page`, 1 to 8. Any other number leaves no page current, without
    /// leaving the old one, keeps the page number and answers false; so does any page before Create.
    bool ChangeState(int page);
    /// Once a frame while the pages are shown.
    void Update();

    void* GetLayout() const override { return m_pLayout; }
    int GetPageNumber() const { return m_niPage; }
    /// Null while no page is current.
    ConfirmStateInterface* GetCurrentPage() const { return m_pCurrent; }

    // Null before Create and after Release.
    ConfirmBasicInterface* GetBasicInterface() const;
    ConfirmStoryInterface* GetStoryInterface() const;
    ConfirmBattleInterface* GetBattleInterface() const;
    ConfirmTargetInterface* GetTargetInterface() const;
    ConfirmTargetGhostInterface* GetTargetGhostInterface() const;
    ConfirmTimeAttackInterface* GetTimeAttackInterface() const;
    ConfirmRaceSettingInterface* GetRaceSettingInterface() const;
    ConfirmGameSettingInterface* GetGameSettingInterface() const;

private:
    template <class Interface>
    Interface* Find(Page page) const;

    void* m_pLayout = nullptr;
    ConfirmStateInterface* m_pCurrent = nullptr;
    std::array<std::unique_ptr<ConfirmStateInterface>, kPageCount> m_pages;  ///< Page n at n - 1.
    int m_niPage = kNoPage;                                                  ///< The page entered last.
};
