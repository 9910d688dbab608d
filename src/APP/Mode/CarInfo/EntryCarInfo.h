// The drive cabinet's car information screen before a race: up to eight pages of the player's and the car's records
// and settings, which the entry flow's script pages through. The owner keeps one confirmation object for the pages'
// data and one page object per page, switches pages only once the old page's movie has played out, keeps the texts
// that the pages register apart from those registered before, and counts the page changes for the date title at the
// end. Main thread only.
//
//     Initialize(script, net, layout); Create(); RequestPage(1); each frame Update(); ... Terminate();
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Layout/Confirm/EntryCarInfoInsideInterface.h"
#include "APP/Mode/Entry/EntryLinks.h"

namespace Mode {

/// One page of the screen.
class EntryCarInfoStateInterface {
public:
    virtual ~EntryCarInfoStateInterface() = default;

    /// Takes the page's confirmation data, and gathers what the page shows.
    virtual void Initialize(EntryCarInfoInsideInterface* owner) = 0;
    /// Writes the page into the owner's current movie.
    virtual void Start() = 0;
    virtual void Terminate() = 0;
    /// Once a frame while the page is shown.
    virtual void Update() = 0;
};

class EntryCarInfo final : public EntryCarInfoInsideInterface, public EntryCarInfoScreen {
public:
    static constexpr int kPageCount = 8;

    EntryCarInfo();
    ~EntryCarInfo() override;
    EntryCarInfo(const EntryCarInfo&) = delete;
    EntryCarInfo& operator=(const EntryCarInfo&) = delete;

    /// Again at every page change: `layout` is the movie of the page asked for next.
    void Initialize(LayoutScript* script, MenuNetUtil* net, FlashCommonInOut* layout) override;
    void Create() override;
    bool IsNowPage(int page) const override { return page == m_niPage; }
    /// A page outside 1 to 8 forgets the current one, without terminating it.
    bool RequestPage(int page) override;
    void Update() override;
    /// The owner is deleted right after.
    void Terminate() override;

    ConfirmCarInfo* GetConfirmCarInfo() const override { return m_pConfirm.get(); }
    std::shared_ptr<Sys::Device::GameInput> GetGameInput() const override;
    LayoutScript* GetScript() const override { return m_pScript; }
    MenuNetUtil* GetNetUtil() const override { return m_pNetUtil; }
    /// Null once the script has released the movie.
    FlashCommonInOut* GetLayout() const override;

    int GetPageNumber() const { return m_niPage; }
    int GetRequestedPage() const { return m_niRequest; }
    int GetPageChangeCount() const { return m_niPageChanges; }

private:
    /// False, with the request kept, while there is no page or no confirmation object.
    bool SetNextPage();

    EntryCarInfoStateInterface* m_pCurrent = nullptr;
    std::unique_ptr<ConfirmCarInfo> m_pConfirm;
    std::array<std::unique_ptr<EntryCarInfoStateInterface>, kPageCount> m_pages;  ///< Page n at n - 1.
    LayoutScript* m_pScript = nullptr;
    MenuNetUtil* m_pNetUtil = nullptr;
    FlashCommonInOut* m_pLayout = nullptr;
    FlashCommonInOut* m_pNextLayout = nullptr;
    std::string m_layoutName;  ///< The movies' names, by which the script is asked whether it still holds them.
    std::string m_nextLayoutName;
    int m_niPage = 0;     ///< 0 until a page has been shown.
    int m_niRequest = 0;  ///< 0 when no switch is pending.
    int m_niPageChanges = 0;
};

/// Has the entry flow build this screen.
void InstallCarInfoScreen();

}  // namespace Mode
