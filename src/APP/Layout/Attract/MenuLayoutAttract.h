// The screen that a cabinet shows between plays. It owns every panel of the attract (promotion, title or event title,
// three rankings, shop crown, team list, welcome, coin boast, logo and the event mode's connection wait), the
// overlays that stay across the panels (the credit and versus message, the card and touch notices, the text window,
// the competition icon, the event message) and a credit display, and it writes the credits and messages into them.
//
// The attract mode constructs it, hands it the common parts, Creates it, waits for IsLoading to end and Prepares it;
// then each frame calls Update, UpdateVisibility, DrawUpdateText and the Run operation of one panel, which answers
// true in the frame in which the panel has ended and left its end reason. The parts draw from the layer manager.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Layout/Attract/MenuLayoutPlayers.h"
#include "APP/Layout/Attract/MenuLayoutRanking.h"
#include "APP/Layout/Attract/MenuLayoutShopCrown.h"
#include "APP/Layout/Attract/MenuLayoutTeamList.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutPromotion.h"
#include "APP/Layout/Menu/MenuLayoutTitle.h"
#include "APP/Layout/Menu/MenuScreen.h"

class MenuLayoutAttract {
public:
    /// The panels, by the ids that the attract mode runs them by.
    enum Panel : int {
        kPanelNone = 0,
        kPanelEventWait = 1,
        kPanelPromotion = 2,
        kPanelTitle = 4,
        kPanelTaRanking = 5,
        kPanelStarRanking = 6,
        kPanelCoinRanking = 7,
        kPanelShopCrown = 8,
        kPanelWelcome = 9,
        kPanelCoinBoast = 10,
        kPanelLogo = 11,
        kPanelTeamList = 12,
        kPanelFinished = 13,
    };

    /// Why the last panel ended.
    enum EndReason : int {
        kRunning = 0,
        kAgain = 1,  ///< The panel has more to show.
        kEnded = 2,
        kPlay = 3,
        kTestMode = 4,
        kBatchSetting = 5,
    };

    /// The bits of Create.
    enum Variant : std::uint8_t {
        kVariantDrive = 0x01,  ///< The drive cabinet's panels and the common message.
        kVariantTerminal = 0x02,
        kVariantCard = 0x04,
        kDriveFlags = kVariantDrive | kVariantCard,
        kTerminalFlags = kVariantTerminal | kVariantCard,
    };

    /// The mark under which the screen's draws stand in the layer manager.
    static constexpr int kDrawMark = 15;
    /// How long the promotion panel stands, in seconds.
    static constexpr int kPromotionSeconds = 15;

    MenuLayoutAttract();
    virtual ~MenuLayoutAttract();
    MenuLayoutAttract(const MenuLayoutAttract&) = delete;
    MenuLayoutAttract& operator=(const MenuLayoutAttract&) = delete;

    /// Before Create; may stay null. The flag says whether the background has come in already for this chain of
    /// menus; without one the screen brings it in once.
    void SetCommonParts(const MenuCommonParts* parts, bool* backgroundShown = nullptr) {
        m_pCommon = parts;
        m_pBackgroundShown = backgroundShown;
    }
    void Create(std::uint8_t flags);
    bool IsLoading();
    /// Every frame until IsPrepared.
    void Prepare();
    bool IsPrepared() const { return m_niPrepared == 1; }
    void Update();
    void UpdateVisibility();
    void DrawUpdateText();
    int GetEndReason() const { return m_niEndReason; }
    void Finish();
    void Remove();

    // The panels: each answers true in the frame in which its panel has ended.
    bool RunEventWait();
    bool RunPromotion();
    bool RunTitle();
    bool RunTARanking();
    bool RunStarRanking();
    bool RunCoinRanking();
    bool RunShopCrown();
    bool RunWelcomeIntrusion();
    bool RunCoinBoast();
    bool RunLogo();
    bool RunTeamList();
    /// The Run operation of a panel id; false for an id that is none.
    bool Run(int panel);

    int GetCurrentPanel() const { return m_niPanel; }
    int GetPanelPhase() const { return m_niPhase; }
    /// The panel has come in and does not yet go out; the logo, which goes out by itself, while it plays.
    bool IsPanelShown() const;
    int GetIconState() const { return m_niIconState; }
    std::uint8_t GetVariant() const { return m_uiVariant; }
    /// 0 to 2; advanced by each Prepare.
    static int GetMessagePosition();
    /// The value of "set_card_mes" for a card message state.
    int CardNoticeNumber(int cardState) const;
    /// The icon's value for a competition phase.
    static int IconValue(int phase, bool intervalSoon);

    // For the attract mode's probe and the tests.
    FlashCommonInOut& GetCommonMessage() { return m_commonMessage; }
    FlashCommonInOut& GetCardNotice() { return m_cardNotice; }
    FlashCommonInOut& GetTouchNotice() { return m_touchNotice; }
    FlashCommonInOut& GetTextWindow() { return m_textWindow; }
    FlashCommonInOut& GetIcon() { return m_icon; }
    FlashCommonInOut& GetEventMessage() { return m_eventMessage; }
    FlashCommonInOut& GetLogo() { return m_logo; }
    MenuLayoutTitle& GetTitle() { return m_title; }
    MenuLayoutTARanking& GetTaRanking() { return m_taRanking; }
    MenuLayoutTeamList& GetTeamList() { return m_teamList; }
    MenuLayoutShopCrown& GetShopCrown() { return m_shopCrown; }

private:
    enum Phase : int { kPhaseIn = 0, kPhaseWait = 1, kPhaseOut = 2, kPhaseSettle = 3 };

    using Step = bool (MenuLayoutAttract::*)();
    struct Steps {
        Step in;
        Step wait;
        Step out;
    };

    bool RunPanel(int panel, const Steps& steps);
    bool CheckInterrupt();
    void OverlaysIn();
    bool IsOverlaysInEnd();
    void OverlaysOut();
    bool IsOverlaysOutEnd();
    bool IsSyncWaiting() const;
    void PlayStartSound();
    void PlayTouchSound();
    bool Done();  ///< Ends a step: the panel step returns to 0.
    void SetModeState(int state, int timeCount);
    template <class Function>
    void ForEachOverlay(Function function);

    bool IsEventMode() const;
    bool IsDrive() const { return (m_uiVariant & kVariantDrive) != 0; }
    bool IsTerminal() const { return (m_uiVariant & kVariantTerminal) != 0; }
    bool HasCardNotice() const { return (m_uiVariant & kVariantCard) != 0; }
    bool IsEventMessageShown();
    void UpdateCreditTexts();
    void UpdateIcon();
    void RegisterDraws();
    void DrawLayer(int layer);

    // The steps of the panels.
    bool EventWaitIn();
    bool EventWaitWait();
    bool EventWaitOut();
    bool PromotionIn();
    bool PromotionWait();
    bool PromotionOut();
    bool TitleIn();
    bool TitleWait();
    bool TitleOut();
    bool RankingIn(MenuLayoutRankingBase& panel, int state);
    bool RankingWait(MenuLayoutRankingBase& panel);
    bool RankingOut(MenuLayoutRankingBase& panel, int state);
    bool TaRankingIn() { return RankingIn(m_taRanking, kStateTaRanking); }
    bool TaRankingWait() { return RankingWait(m_taRanking); }
    bool TaRankingOut() { return RankingOut(m_taRanking, kStateTaRanking); }
    bool StarRankingIn() { return RankingIn(m_starRanking, kStateStarRanking); }
    bool StarRankingWait() { return RankingWait(m_starRanking); }
    bool StarRankingOut() { return RankingOut(m_starRanking, kStateStarRanking); }
    bool CoinRankingIn() { return RankingIn(m_coinRanking, kStateCoinRanking); }
    bool CoinRankingWait() { return RankingWait(m_coinRanking); }
    bool CoinRankingOut() { return RankingOut(m_coinRanking, kStateCoinRanking); }
    bool ShopCrownIn();
    bool ShopCrownWait();
    bool ShopCrownOut();
    bool PlayersIn(MenuLayoutPlayersBase& panel, MenuLayoutPlayersBGBase& background);
    bool PlayersWait();
    bool PlayersOut(MenuLayoutPlayersBase& panel, MenuLayoutPlayersBGBase& background);
    bool WelcomeIn() { return PlayersIn(m_welcome, m_welcomeBG); }
    bool WelcomeOut() { return PlayersOut(m_welcome, m_welcomeBG); }
    bool CoinBoastIn() { return PlayersIn(m_coinBoast, m_coinBoastBG); }
    bool CoinBoastOut() { return PlayersOut(m_coinBoast, m_coinBoastBG); }
    bool LogoIn();
    bool LogoEnd();
    bool TeamListIn();
    bool TeamListWait();
    bool TeamListOut();

    /// The link states that the panels announce.
    enum LinkState : int {
        kStateNone = -1,
        kStateEventWait = 100,
        kStatePromotion = 101,
        kStateTitle = 104,
        kStateTeamSync = 105,
        kStateTeam = 106,
        kStateTaRanking = 107,
        kStateStarRanking = 108,
        kStateCoinRanking = 109,
        kStateCrownSync = 110,
        kStateCrown = 111,
        kStateLogoSync = 112,
        kStateLogo = 113,
    };

    int m_niPrepared = 0;
    int m_niEndReason = kRunning;
    int m_niPanel = kPanelNone;
    int m_niPhase = kPhaseIn;
    int m_niStep = 0;
    std::uint8_t m_uiVariant = 0;
    int m_niPromotionCount = 0;
    int m_niCrownCounter = 0;
    int m_niTeamPageCounter = 0;
    int m_niHoldCounter = 0;
    int m_niRankingLeaving = 0;
    int m_niIntrusionBuilt = 0;
    int m_niEventSoundPending = 0;
    int m_niIconState = -1;
    int m_niTextWindowInUse = 0;
    int m_niTitleRequestsPending = 0;
    LayoutTimerObject m_timer;
    const MenuCommonParts* m_pCommon = nullptr;
    bool* m_pBackgroundShown = nullptr;
    bool m_bBackgroundShown = false;  ///< Where no flag was given.
    MenuLayoutPromotion m_promotion;
    MenuLayoutTitle m_title;
    MenuLayoutEventTitle m_eventTitle;
    FlashCommonInOut m_connectionWait;
    MenuLayoutShopCrown m_shopCrown;
    MenuLayoutWelcomIntrusion m_welcome;
    MenuLayoutWelcomIntrusionBG m_welcomeBG;
    MenuLayoutCoinJiman m_coinBoast;
    MenuLayoutCoinJimanBG m_coinBoastBG;
    MenuLayoutTARanking m_taRanking;
    MenuLayoutVSRanking m_starRanking;
    MenuLayoutTargetRanking m_coinRanking;
    MenuLayoutTeamList m_teamList;
    FlashCommonInOut m_logo;
    FlashCommonInOut m_commonMessage;
    FlashCommonInOut m_cardNotice;
    FlashCommonInOut m_touchNotice;
    FlashCommonInOut m_textWindow;
    FlashCommonInOut m_icon;
    FlashCommonInOut m_eventMessage;
    MenuLayoutCredit m_credit;
    bool m_bRegistered = false;
    bool m_bTitleCreated = false;
    bool m_bEventTitleCreated = false;
    bool m_bRankingsCreated = false;
    bool m_bEventPartsCreated = false;
};
