// kPageTeamStickers: the team's sticker collection. Before the list takes touches it shows, each only when it has
// something to show, the team's prize, the stickers earned since the last update, and a medal that the update reached;
// then the list of medals and plates scrolls by one row or five, without end. Main thread only.
#pragma once

#include <array>

#include "APP/Terminal/Teams/StickerCollection.h"
#include "APP/Terminal/Teams/StickerListBuilder.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

class CC121_5_4_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    enum class Window : int { List = 0, Prize = 1, Earned = 2, Medal = 3 };
    enum class Anim : int { Idle = 0, Closing = 1, EarnedOpening = 2, MedalOpening = 3 };

    const TerminalTeamStickerInfo& stickers() const { return m_stickers; }
    Window window() const { return m_iWindowState; }
    Anim anim() const { return m_iAnimState; }
    const StickerCollectionMarks& marks() const { return m_marks; }

private:
    CTLayoutBasic& m_header = widgetAt(kHeader);
    CTLayoutSelectEventInOut& m_list = widgetAt<CTLayoutSelectEventInOut>(kList);
    CTLayoutBasic& m_teamPlate = widgetAt(kTeamPlate);
    CTLayoutSelectEventInOut& m_prizeWindow = widgetAt<CTLayoutSelectEventInOut>(kPrizeWindow);
    CTLayoutSelectEventInOut& m_earnedWindow = widgetAt<CTLayoutSelectEventInOut>(kEarnedWindow);
    CTLayoutSelectEventInOut& m_medalWindow = widgetAt<CTLayoutSelectEventInOut>(kMedalWindow);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    void getStickerInfo(StickerStage stage);
    void refreshPage();
    /// Its in- or out-animation runs, or its buttons are not yet at rest.
    bool isBusy(CTLayoutSelectEventInOut& window);
    void unlockList();
    void openWindow(CTLayoutSelectEventInOut& opened, Window window, Anim anim);
    void ctrlList();
    void pressWindow(CTLayoutSelectEventInOut& window);
    void pressList();
    const pb::UpdateTeamStickersResponse& response() const;

    CTLayoutSelectEventInOut& list() { return m_list; }

    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kList = 1;
    static constexpr std::size_t kTeamPlate = 2;
    static constexpr std::size_t kPrizeWindow = 3;
    static constexpr std::size_t kEarnedWindow = 4;
    static constexpr std::size_t kMedalWindow = 5;
    static constexpr std::size_t kBar = 6;

    TerminalTeamStickerInfo m_stickers;
    /// The answer of the sticker update, which its holder keeps unchanged through the visit.
    const pb::UpdateTeamStickersResponse* m_pStickerResponse = &pb::UpdateTeamStickersResponse::default_instance();
    StickerCollectionMarks m_marks;
    std::array<int, 1> m_stickerFont{};  ///< The team plate keeps a pointer to it.
    Window m_iWindowState = Window::List;
    Anim m_iAnimState = Anim::Idle;
    bool m_bListLocked = false;
    bool m_bScrolling = false;
};

}  // namespace tlayout
