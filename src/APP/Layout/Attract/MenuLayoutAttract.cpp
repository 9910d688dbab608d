/*
 * Runs the attract screen of a drive cabinet or the terminal: it builds the movies, shows one
 * panel at a time with the overlays around it, and takes each panel through in, wait and out.
 * Create comes first, then IsLoading is polled until false, then Prepare until it sets
 * m_niPrepared. Each Run call advances the panel by one step through RunPanel, which also sets
 * m_niPanel; Update, UpdateVisibility and DrawUpdateText follow that field. An interrupt such as a
 * play start or test mode lands in m_niEndReason and sends the panel into its out phase.
 */
#include "APP/Layout/Attract/MenuLayoutAttract.h"

#include <algorithm>
#include <cstdio>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using Mode::MenuAttractInfo;

// Credits and cost are capped at this, since their texts are meant for two digits.
constexpr int kShownMax = 99;

constexpr int kToneStart = 25;
constexpr int kToneEventMessage = 89;
constexpr int kToneTouch = 90;

constexpr int kMessageFreePlay = 50034;
constexpr int kMessageCredit = 50035;
constexpr int kMessageCreditSeparator = 50036;
// One message per line of the text window, in order: they go to text_win00 to text_win03, and
// Prepare empties text_win04.
constexpr std::array<int, 4> kUpdateMessages = {80377, 19014, 19015, 19016};

/// The layers of the layer manager under which the parts draw.
enum DrawLayer : int {
    kLayerMessages = 4,
    kLayerOverlays = 5,
    kLayerPanels = 7,
    kLayerCars = 8,
    kLayerBackgrounds = 9
};

std::uint8_t g_uiMessagePosition = 0;  ///< For the process: where the messages stand on this run's screen.

constexpr int kMessagePositions = 3;

// Pads with a zero, so 7 becomes "07". Larger numbers are not cut, which is why the callers cap
// them at kShownMax first.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

bool IsOffline() {
    return Mode::GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode();
}

// Gives the phase and, through the parameter, whether the interval is near. Without a competition
// manager the phase is kCompetitionNone and the flag false, so callers need no null test.
int CompetitionPhase(bool& intervalSoon) {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    intervalSoon = competition != nullptr && competition->IsIntervalTimeSoon();
    return competition != nullptr ? competition->GetCompetitionStatesWithMargin() : kCompetitionNone;
}

}  // namespace

// The names given here are first values. Create replaces those of the common message and the card
// notice once event mode and cabinet kind are known.
MenuLayoutAttract::MenuLayoutAttract()
    : m_connectionWait("MENU_D/B021/B021_17_CNCTWAIT00"),
      m_logo("MENU_D/B041/B041_10_LOGO00"),
      m_commonMessage("MENU_D/B041/B041_11_CMNMSG"),
      m_cardNotice("MENU_D/B041/B041_12_CARD00"),
      m_touchNotice("MENU_D/C041/C041_05_01_TOUCH_MES00"),
      m_textWindow("MENU_D/B041/B041_16_MESSAGE00"),
      m_icon("MENU_D/B041/B041_18_ICON00"),
      m_eventMessage("COM/CMN_MSG_EVENT00") {}

// The registered draws capture this, so they must be gone before the object is. Remove does the
// same earlier and resets the flag, in which case nothing is left to do here.
MenuLayoutAttract::~MenuLayoutAttract() {
    if (m_bRegistered) {
        LayoutLayerMgr::GetInstance().Unregist(kDrawMark);
    }
}

int MenuLayoutAttract::GetMessagePosition() {
    return g_uiMessagePosition;
}

bool MenuLayoutAttract::IsEventMode() const {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().eventMode > 0;
}

// ---- Creation ----------------------------------------------------------------------------------------------------

namespace {

void CreateMovie(FlashCommonInOut& movie, bool update, bool draw) {
    movie.Create();
    movie.SetUpdateEnable(update);
    movie.SetDrawEnable(draw);
}

}  // namespace

// Builds only the parts this cabinet and mode use. The flags set along the way, such as
// m_bRankingsCreated and m_bEventPartsCreated, tell the later methods which parts exist.
void MenuLayoutAttract::Create(std::uint8_t flags) {
    m_uiVariant = flags;
    const bool event = IsEventMode();
    const int titleVariant = IsTerminal() ? MenuLayoutTitleBase::kTerminal : MenuLayoutTitleBase::kDrive;
    m_promotion.Create(kPromotionSeconds);
    if (!event) {
        m_title.Create(titleVariant);
        m_bTitleCreated = true;
        m_niEventSoundPending = 0;
    } else {
        m_eventTitle.Create(titleVariant);
        m_bEventTitleCreated = true;
        // Arms the event message sound, so UpdateVisibility plays it the first time the message
        // appears.
        m_niEventSoundPending = 1;
    }
    if (IsDrive()) {
        m_shopCrown.Create();
        m_teamList.Create();
        m_taRanking.Create();
        m_starRanking.Create();
        m_coinRanking.Create();
        m_bRankingsCreated = true;
    }
    CreateMovie(m_logo, true, true);
    if (IsDrive()) {
        // The names have to be set before CreateMovie, which creates the movie under the names it
        // has then.
        m_commonMessage.SetNames(event ? "MENU_D/B141/B141_01_COINMSG" : "MENU_D/B041/B041_11_CMNMSG");
        // Created with drawing off; Update turns it on, so nothing of it shows while the screen is
        // still loading.
        CreateMovie(m_commonMessage, true, false);
    }
    if (HasCardNotice()) {
        m_cardNotice.SetNames(IsTerminal() ? "MENU_D/C041/C041_05_02_CARD00" : "MENU_D/B041/B041_12_CARD00");
        CreateMovie(m_cardNotice, true, false);
    }
    if (IsTerminal()) {
        CreateMovie(m_touchNotice, true, false);
    }
    CreateMovie(m_textWindow, true, true);

    bool soon = false;
    // Maps the competition phase to the icon: qualifying 0, final 1, and 2 before the final, once
    // closed or when the final's interval is near. Any other phase gives -1, for no icon.
    const int phase = CompetitionPhase(soon);
    switch (phase) {
    case kCompetitionQualifying:
        m_niIconState = 0;
        break;
    case kCompetitionBeforeFinal:
    case kCompetitionClosed:
        m_niIconState = 2;
        break;
    case kCompetitionFinal:
        m_niIconState = soon ? 2 : 1;
        break;
    default:
        m_niIconState = -1;
        break;
    }
    // The icon belongs only to a drive cabinet that is online and not in the event mode. The value
    // -1 also keeps it out of IsLoading, Update and the overlays.
    if (event || IsTerminal() || IsOffline()) {
        m_niIconState = -1;
    }
    if (m_niIconState >= 0) {
        CreateMovie(m_icon, true, true);
    } else {
        m_icon.SetDrawEnable(false);
    }
    if (event) {
        CreateMovie(m_eventMessage, true, false);
        CreateMovie(m_connectionWait, true, false);
        m_bEventPartsCreated = true;
    }
    m_credit.Create();
    m_credit.SetDisp(true);
    RegisterDraws();
}

void MenuLayoutAttract::RegisterDraws() {
    // Each layer is one draw that keeps the parts' order, so that the screen takes five of the layer manager's places
    // and leaves the rest to the common parts and the script.
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    for (int layer : {kLayerPanels, kLayerCars, kLayerBackgrounds, kLayerOverlays, kLayerMessages}) {
        // Regist stands to the left of || so that it runs for every layer; the other way round the
        // first success would skip the rest. The flag becomes true if any layer was registered, so
        // even a partial set is unregistered.
        m_bRegistered = layers.Regist([this, layer] { DrawLayer(layer); }, layer, kDrawMark) || m_bRegistered;
    }
}

// Draws the parts of one layer in a fixed order, without asking which panel is current. What shows
// is left to each part's own draw flag.
void MenuLayoutAttract::DrawLayer(int layer) {
    switch (layer) {
    case kLayerPanels:
        m_promotion.Draw();
        m_title.Draw();
        m_eventTitle.Draw();
        m_connectionWait.Draw();
        // These parts are created on a drive cabinet only, so the terminal must not draw them.
        if (m_bRankingsCreated) {
            m_shopCrown.Draw();
            m_teamList.Draw();
            m_taRanking.Draw();
            m_starRanking.Draw();
            m_coinRanking.Draw();
        }
        m_logo.Draw();
        m_welcome.DrawFront();
        m_coinBoast.DrawFront();
        m_icon.Draw();
        break;
    case kLayerCars:
        m_welcome.DrawMain();
        m_coinBoast.DrawMain();
        break;
    case kLayerBackgrounds:
        m_welcomeBG.Draw();
        m_coinBoastBG.Draw();
        break;
    case kLayerOverlays:
        m_commonMessage.Draw();
        m_cardNotice.Draw();
        m_touchNotice.Draw();
        m_textWindow.Draw();
        break;
    case kLayerMessages:
        m_eventMessage.Draw();
        m_credit.Draw();
        break;
    default:
        break;
    }
}

// Polled until false. Each part's IsLoading is called on the left of ||, so every created part is
// asked on every poll even when an earlier one is still loading. Parts that were not created are
// left out.
bool MenuLayoutAttract::IsLoading() {
    if (m_niIconState >= 0) {
        menu::SetInt(m_icon, "whole_1st_yh_sel00", m_niIconState);
    }
    m_title.SetRegionFlag();
    bool loading = m_promotion.IsLoading();
    loading = m_title.IsLoading() || loading;
    if (m_bRankingsCreated) {
        loading = m_shopCrown.IsLoading() || loading;
        loading = m_teamList.IsLoading() || loading;
        loading = m_taRanking.IsLoading() || loading;
        loading = m_starRanking.IsLoading() || loading;
        loading = m_coinRanking.IsLoading() || loading;
    }
    loading = m_logo.IsLoading() || loading;
    if (IsDrive()) {
        loading = m_commonMessage.IsLoading() || loading;
    }
    if (HasCardNotice()) {
        loading = m_cardNotice.IsLoading() || loading;
    }
    if (IsTerminal()) {
        loading = m_touchNotice.IsLoading() || loading;
    }
    loading = m_textWindow.IsLoading() || loading;
    if (m_niIconState >= 0) {
        loading = m_icon.IsLoading() || loading;
    }
    loading = m_credit.IsLoading() || loading;
    // The event title, connection wait and event message exist only in the event mode and are
    // asked only then.
    if (m_bEventPartsCreated) {
        loading = m_eventTitle.IsLoading() || loading;
        loading = m_connectionWait.IsLoading() || loading;
        loading = m_eventMessage.IsLoading() || loading;
    }
    return loading;
}

// Has to be called again until m_niPrepared is 1: it returns early while the shared background or
// another common part is still loading. Only the pass that gets through sets the movies to their
// start values.
void MenuLayoutAttract::Prepare() {
    m_niPanel = kPanelNone;
    if (m_pCommon != nullptr) {
        if (MenuLayoutBG* background = m_pCommon->background) {
            if (background->IsLoading()) {
                return;
            }
            // When the owner supplies a flag it is used in place of the own one, so whoever shares
            // it sees that the background is already in and In is not started twice.
            bool& shown = m_pBackgroundShown != nullptr ? *m_pBackgroundShown : m_bBackgroundShown;
            if (!shown) {
                background->SetDisp(true);
                background->In();
                shown = true;
            }
        }
        // Common parts are optional; a null one counts as loaded.
        if ((m_pCommon->cover != nullptr && m_pCommon->cover->IsLoading()) ||
            (m_pCommon->credit != nullptr && m_pCommon->credit->IsLoading()) ||
            (m_pCommon->fader1 != nullptr && m_pCommon->fader1->IsLoading()) ||
            (m_pCommon->fader2 != nullptr && m_pCommon->fader2->IsLoading()) ||
            (m_pCommon->vsStart != nullptr && m_pCommon->vsStart->IsLoading())) {
            return;
        }
    }
    m_niPrepared = 1;
    // Moves the messages to the next place on each run: from 2 the sum is 3, and 3 % 3 gives 0.
    // The event mode always uses place 1, and the rotation goes on from there afterwards.
    g_uiMessagePosition = IsEventMode() ? 1 : static_cast<std::uint8_t>((g_uiMessagePosition + 1) % kMessagePositions);

    for (const char* name : {"set_msg00", "set_msg_pos00", "coin_num00", "crdstatus_00"}) {
        menu::SetInt(m_commonMessage, name, 0);
    }
    menu::SetInt(m_cardNotice, "set_card_mes", 0);
    menu::SetInt(m_cardNotice, "set_msg_pos00", 0);
    for (const char* name : {"movieclip_event", "set_msg_pos00", "set_touch_mes"}) {
        menu::SetInt(m_touchNotice, name, 0);
    }
    menu::SetInt(m_textWindow, "nb_line_mode", 0);
    if (MenuAttractInfo::IsUpdateReady() == 1) {
        for (int line = 0; line < static_cast<int>(kUpdateMessages.size()); ++line) {
            attract::SetText("text_win0" + std::to_string(line), menu::Message(kUpdateMessages[line]));
        }
        attract::SetText("text_win04", "");
        // Marks the text window as used. Without it Update, DrawUpdateText and the overlay steps
        // skip the window, although its movie was created.
        m_niTextWindowInUse = 1;
    }
    menu::SetInt(m_eventMessage, "get_select_msg", 0);
    menu::SetInt(m_eventMessage, "get_select_credit", 0);
    for (const char* name : {"credit_txt_b00", "credit_txt_b01", "credit_txt00"}) {
        attract::SetText(name, "");
    }
    SetErrorMessageForceDisp();
    // This layout draws its own credit display, so the common one is switched off to avoid showing
    // both.
    if (m_pCommon != nullptr) {
        if (m_pCommon->credit != nullptr) {
            m_pCommon->credit->SetDisp(false);
        }
        if (m_pCommon->cover != nullptr) {
            m_pCommon->cover->SetFooterType(false);
        }
    }
    m_credit.SetKind(MenuLayoutCredit::kGame);
}

// ---- Every frame -------------------------------------------------------------------------------------------------

int MenuLayoutAttract::CardNoticeNumber(int cardState) const {
    const bool japanese = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    const bool onTitle = m_niPanel == kPanelTitle;
    if (!IsTerminal()) {
        switch (cardState) {
        case 1:
            return 0;
        case 3:
            return 1;
        case 4:
            return IsEventMode() ? 3 : (japanese || onTitle ? 2 : 3);
        default:
            return 3;
        }
    }
    switch (cardState) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 2:
        // Only the terminal has a notice for state 2, and it changes once the succession is
        // closed.
        return Mode::GameInfo::GetInstance().IsSuccessionClosed() ? 6 : 3;
    case 4:
        return IsEventMode() ? 2 : (japanese || onTitle ? 2 : 5);
    case 5:
        // Gives 5 only outside the Japanese locale and away from the title; on the title, or in
        // Japanese anywhere, it is 4.
        return !japanese && !onTitle ? 5 : 4;
    default:
        return 5;
    }
}

// Follows the mapping in Create except that a phase without a competition also gives 2. An icon
// that was created while a competition ran thus keeps a valid frame if the phase changes under it.
int MenuLayoutAttract::IconValue(int phase, bool intervalSoon) {
    if (phase == kCompetitionQualifying) {
        return 0;
    }
    if (phase == kCompetitionFinal) {
        return intervalSoon ? 2 : 1;
    }
    return 2;
}

void MenuLayoutAttract::UpdateIcon() {
    bool soon = false;
    const int phase = CompetitionPhase(soon);
    const int value = IconValue(phase, soon);
    // Written only on a change, so the running movie is not set again each frame.
    if (m_icon.GetInt("whole_1st_yh_sel00") != value) {
        menu::SetInt(m_icon, "whole_1st_yh_sel00", value);
    }
    // Create looked at the network once; this hides the icon when the line is lost during the run
    // and brings it back afterwards.
    const bool shown = !IsOffline();
    if (m_icon.IsDrawEnable() != shown) {
        m_icon.SetDrawEnable(shown);
    }
}

// With 3 credits and a cost of 2 the line is the credit message, a space, "03", the separator and
// "02". Free play replaces the whole line with its own message.
void MenuLayoutAttract::UpdateCreditTexts() {
    const int credits = std::min(MenuAttractInfo::GetCreditCount(), kShownMax);
    const int cost = std::min(MenuAttractInfo::GetGameCost(), kShownMax);
    m_credit.Update();
    if (MenuAttractInfo::IsFreePlay() == 1) {
        attract::SetText("credit_txt00", menu::Message(kMessageFreePlay));
    } else {
        attract::SetText("credit_txt00", std::string(menu::Message(kMessageCredit)) + " " + TwoDigits(credits) +
                                             menu::Message(kMessageCreditSeparator) + TwoDigits(cost));
    }
    // The event message has credit fields of its own, which are filled only while it is shown.
    if (IsEventMessageShown()) {
        attract::SetText("credit_txt_b00", TwoDigits(0));
        attract::SetText("credit_txt_b01", TwoDigits(credits));
        menu::SetInt(m_eventMessage, "get_select_credit", MenuAttractInfo::IsFreePlay() == 1 ? 1 : 0);
    }
}

// Updates the current panel alone, then the overlays. The conditions on the overlays match those
// in Create, so a movie that was never created is not touched.
void MenuLayoutAttract::Update() {
    const bool event = IsEventMode();
    switch (m_niPanel) {
    case kPanelEventWait:
        m_connectionWait.Update();
        break;
    case kPanelPromotion:
        m_promotion.Update();
        break;
    case kPanelTitle:
        if (event) {
            m_eventTitle.Update();
        } else {
            m_title.Update();
        }
        break;
    case kPanelTaRanking:
        m_taRanking.Update();
        break;
    case kPanelStarRanking:
        m_starRanking.Update();
        break;
    case kPanelCoinRanking:
        m_coinRanking.Update();
        break;
    case kPanelShopCrown:
        m_shopCrown.Update();
        break;
    case kPanelWelcome:
        // The intrusion panels are built while the screen runs, so until m_niIntrusionBuilt is 1
        // there is nothing to update.
        if (m_niIntrusionBuilt == 1) {
            m_welcome.Update();
            m_welcomeBG.Update();
        }
        break;
    case kPanelCoinBoast:
        if (m_niIntrusionBuilt == 1) {
            m_coinBoast.Update();
            m_coinBoastBG.Update();
        }
        break;
    case kPanelLogo:
        m_logo.Update();
        break;
    case kPanelTeamList:
        m_teamList.Update();
        break;
    default:
        break;
    }
    const int position = g_uiMessagePosition;
    if (IsDrive()) {
        m_commonMessage.SetDrawEnable(true);
        m_commonMessage.Update();
        // Switches the drawing off again after the line above turned it on, so the coin message
        // disappears as soon as a play start has been triggered.
        if (MenuAttractInfo::IsEventStartup() == 1) {
            m_commonMessage.SetDrawEnable(false);
        }
        // The event mode uses another movie here, whose message is not picked by the number of
        // linked cabinets.
        if (!event) {
            menu::SetInt(m_commonMessage, "set_msg00", MenuAttractInfo::GetAttractMessageType());
        }
        menu::SetInt(m_commonMessage, "coin_num00", MenuAttractInfo::GetNeedCoinCount());
        menu::SetInt(m_commonMessage, "crdstatus_00",
                     MenuAttractInfo::IsFreePlay() == 1 || MenuAttractInfo::HasGameCredit() == 1 ? 1 : 0);
        menu::SetInt(m_commonMessage, "set_msg_pos00", position);
    }
    if (HasCardNotice()) {
        m_cardNotice.SetDrawEnable(true);
        m_cardNotice.Update();
        menu::SetInt(m_cardNotice, "set_card_mes",
                     CardNoticeNumber(MenuAttractInfo::GetCardMessageState(IsTerminal() ? 1 : 0)));
        menu::SetInt(m_cardNotice, "set_msg_pos00", position);
    }
    if (IsTerminal()) {
        m_touchNotice.SetDrawEnable(true);
        m_touchNotice.Update();
        menu::SetInt(m_touchNotice, "set_msg_pos00", position);
        // The value is inverted: a touch setting other than 0 selects message 0, and 0 selects
        // message 1.
        menu::SetInt(m_touchNotice, "set_touch_mes", MenuAttractInfo::GetTouchSetting() != 0 ? 0 : 1);
    } else {
        UpdateCreditTexts();
    }
    if (event) {
        m_eventMessage.Update();
    }
    if (m_niTextWindowInUse == 1) {
        m_textWindow.Update();
    }
    if (m_niIconState >= 0) {
        UpdateIcon();
        m_icon.Update();
    }
}

// True while a panel stands on screen, which is normally its wait phase. The logo is the
// exception: it plays inside its in phase, so step 6 with the in animation ended counts instead.
bool MenuLayoutAttract::IsPanelShown() const {
    constexpr int kLogoPlaying = 6;
    if (m_niPanel == kPanelLogo) {
        return m_niPhase == kPhaseIn && m_niStep == kLogoPlaying && m_logo.IsInEnd();
    }
    return m_niPhase == kPhaseWait;
}

// The order of the tests matters. IsEventErrorHangUp stores counts and may latch and log, so it is
// reached only on the title in the event mode.
bool MenuLayoutAttract::IsEventMessageShown() {
    return m_niPanel == kPanelTitle && IsEventMode() && MenuAttractInfo::IsEventErrorHangUp() && IsDrive() &&
           !IsErrorMessageDisp() && !Mode::GameInfo::GetInstance().IsTestModeRequested();
}

// Hides the panel movies listed here and then shows the current one, so two of them cannot overlap
// after a change. The shop crown, team list and intrusion panels are not in the list and are not
// switched here.
void MenuLayoutAttract::UpdateVisibility() {
    const bool event = IsEventMode();
    for (FlashCommonInOut* movie :
         {&m_connectionWait, &m_eventTitle.GetMovie(), &m_title.GetMovie(), &m_logo, &m_promotion.GetMovie(),
          &m_taRanking.GetMovie(), &m_starRanking.GetMovie(), &m_coinRanking.GetMovie()}) {
        movie->SetDrawEnable(false);
    }
    switch (m_niPanel) {
    case kPanelEventWait:
        m_connectionWait.SetDrawEnable(true);
        break;
    case kPanelPromotion:
        m_promotion.GetMovie().SetDrawEnable(true);
        break;
    case kPanelTitle:
        (event ? m_eventTitle.GetMovie() : m_title.GetMovie()).SetDrawEnable(true);
        break;
    case kPanelTaRanking:
    case kPanelStarRanking:
    case kPanelCoinRanking:
        // While a ranking is leaving it stays hidden even though its panel is still the current
        // one.
        if (m_niRankingLeaving == 0) {
            // The cast gives both inner branches the base type; the derived ranking types have no
            // common type for the conditional operator otherwise.
            MenuLayoutRankingBase& ranking = m_niPanel == kPanelTaRanking ? m_taRanking
                                             : m_niPanel == kPanelStarRanking
                                                 ? static_cast<MenuLayoutRankingBase&>(m_starRanking)
                                                 : m_coinRanking;
            ranking.GetMovie().SetDrawEnable(true);
        }
        break;
    case kPanelLogo:
        m_logo.SetDrawEnable(true);
        break;
    default:
        break;
    }
    if (IsEventMessageShown()) {
        m_eventMessage.SetDrawEnable(true);
        // Plays the sound once per appearance: the flag drops here, and Create or an error message
        // covering the screen raises it again.
        if (m_niEventSoundPending == 1) {
            m_eventMessage.PlaySE(kToneEventMessage);
            m_niEventSoundPending = 0;
        }
    } else {
        m_eventMessage.SetDrawEnable(false);
        if (IsErrorMessageDisp()) {
            m_niEventSoundPending = 1;
        }
    }
}

// Goes by the same panel and overlay conditions as Update, so a movie's texts are refreshed only
// where the movie itself is updated. A panel added to one switch needs its case in the other.
void MenuLayoutAttract::DrawUpdateText() {
    switch (m_niPanel) {
    case kPanelEventWait:
        m_connectionWait.DrawUpdateText();
        break;
    case kPanelPromotion:
        m_promotion.DrawUpdateText();
        break;
    case kPanelTitle:
        if (IsEventMode()) {
            m_eventTitle.DrawUpdateText();
        } else {
            m_title.DrawUpdateText();
        }
        break;
    case kPanelTaRanking:
        m_taRanking.DrawUpdateText();
        break;
    case kPanelStarRanking:
        m_starRanking.DrawUpdateText();
        break;
    case kPanelCoinRanking:
        m_coinRanking.DrawUpdateText();
        break;
    case kPanelShopCrown:
        m_shopCrown.DrawUpdateText();
        break;
    case kPanelWelcome:
        if (m_niIntrusionBuilt == 1) {
            m_welcome.DrawUpdateText();
            m_welcomeBG.GetMovie().DrawUpdateText();
        }
        break;
    case kPanelCoinBoast:
        if (m_niIntrusionBuilt == 1) {
            m_coinBoast.DrawUpdateText();
            m_coinBoastBG.GetMovie().DrawUpdateText();
        }
        break;
    case kPanelLogo:
        m_logo.DrawUpdateText();
        break;
    case kPanelTeamList:
        m_teamList.DrawUpdateText();
        break;
    default:
        break;
    }
    if (IsDrive()) {
        m_commonMessage.DrawUpdateText();
    }
    if (HasCardNotice()) {
        m_cardNotice.DrawUpdateText();
    }
    if (IsTerminal()) {
        m_touchNotice.DrawUpdateText();
    }
    if (m_niTextWindowInUse == 1) {
        m_textWindow.DrawUpdateText();
    }
    if (m_niIconState >= 0) {
        m_icon.DrawUpdateText();
    }
    if (IsEventMessageShown()) {
        m_eventMessage.DrawUpdateText();
    }
    m_credit.DrawUpdateText();
}

// No switch in Update or DrawUpdateText has a case for kPanelFinished, so the panels stop while
// the overlays keep running until Remove.
void MenuLayoutAttract::Finish() {
    m_niPanel = kPanelFinished;
    SetErrorMessageForceDisp();
}

// Overlays are removed under the same cabinet conditions as they were created; the other parts are
// removed in either mode, whether or not this run created them.
void MenuLayoutAttract::Remove() {
    m_promotion.Remove();
    m_title.Remove();
    m_eventTitle.Remove();
    m_connectionWait.Remove();
    m_shopCrown.Remove();
    m_teamList.Remove();
    m_taRanking.Remove();
    m_starRanking.Remove();
    m_coinRanking.Remove();
    m_logo.Remove();
    if (IsDrive()) {
        m_commonMessage.Remove();
    }
    if (HasCardNotice()) {
        m_cardNotice.Remove();
    }
    if (IsTerminal()) {
        m_touchNotice.Remove();
    }
    m_textWindow.Remove();
    m_icon.Remove();
    m_eventMessage.Remove();
    m_credit.Remove();
    if (m_bRegistered) {
        LayoutLayerMgr::GetInstance().Unregist(kDrawMark);
        // Reset so that the destructor does not unregister a second time.
        m_bRegistered = false;
    }
}

// ---- The panel cycle ---------------------------------------------------------------------------------------------

template <class Function>
void MenuLayoutAttract::ForEachOverlay(Function function) {
    if (IsDrive()) {
        function(m_commonMessage);
    }
    if (HasCardNotice()) {
        function(m_cardNotice);
    }
    if (IsTerminal()) {
        function(m_touchNotice);
    }
    if (m_niTextWindowInUse == 1) {
        function(m_textWindow);
    }
    if (m_niIconState >= 0) {
        function(m_icon);
    }
    if (IsEventMode()) {
        function(m_eventMessage);
    }
}

void MenuLayoutAttract::OverlaysIn() {
    ForEachOverlay([](FlashCommonInOut& movie) { movie.In(); });
}

bool MenuLayoutAttract::IsOverlaysInEnd() {
    bool ended = true;
    // Stops asking after the first movie that has not ended; with no movie to visit the result is
    // true.
    ForEachOverlay([&](FlashCommonInOut& movie) { ended = ended && movie.IsInEnd(); });
    return ended;
}

void MenuLayoutAttract::OverlaysOut() {
    ForEachOverlay([](FlashCommonInOut& movie) { movie.Out(); });
}

bool MenuLayoutAttract::IsOverlaysOutEnd() {
    bool ended = true;
    ForEachOverlay([&](FlashCommonInOut& movie) { ended = ended && movie.IsOutEnd(); });
    return ended;
}

bool MenuLayoutAttract::IsSyncWaiting() const {
    // The terminal does not wait for the link's synchronisation, whatever the flag says.
    return !IsTerminal() && MenuAttractInfo::GetSyncFlag();
}

void MenuLayoutAttract::PlayStartSound() {
    (IsEventMode() ? m_eventTitle.GetMovie() : m_title.GetMovie()).PlaySE(kToneStart);
}

void MenuLayoutAttract::PlayTouchSound() {
    m_touchNotice.PlaySE(kToneTouch);
}

void MenuLayoutAttract::SetModeState(int state, int timeCount) {
    MenuAttractInfo::SetModeState(state, timeCount);
}

// Ends a phase: the step goes back to 0 for the next one, and the true it returns makes RunPanel
// move the phase on.
bool MenuLayoutAttract::Done() {
    m_niStep = 0;
    return true;
}

// Looks for a reason to leave the current panel and stores it in m_niEndReason. The order is the
// priority: test mode, then an error message, then the cabinet's own triggers.
bool MenuLayoutAttract::CheckInterrupt() {
    // A reason from kPlay upwards is already an interrupt. Returning false keeps the out phase
    // under way from being started again and the start sound from repeating.
    if (m_niEndReason >= kPlay) {
        return false;
    }
    if (Mode::GameInfo::GetInstance().IsTestModeRequested()) {
        m_niEndReason = kTestMode;
        return true;
    }
    // An error message withdraws the published mode state and holds back both a play start and a
    // batch setting, but the panel itself goes on.
    if (IsErrorMessageDisp()) {
        SetModeState(kStateNone, -1);
        return false;
    }
    if (IsTerminal()) {
        // The terminal starts on the common flag or on the event that the touch movie raises
        // itself.
        if (MenuAttractInfo::IsEventStartup() == 1 || m_touchNotice.GetInt("movieclip_event") == 1) {
            PlayTouchSound();
            m_niEndReason = kPlay;
            return true;
        }
        return false;
    }
    if (MenuAttractInfo::IsBatchSettingAnnounced() == 1) {
        m_niEndReason = kBatchSetting;
        return true;
    }
    // In the event mode no play starts while the cabinets are still gathering or after the link
    // has broken up. On the wait panel the first test spares the hang-up check, which would
    // otherwise latch before all cabinets have joined.
    if (IsEventMode() && (m_niPanel == kPanelEventWait || MenuAttractInfo::IsEventErrorHangUp())) {
        return false;
    }
    if (MenuAttractInfo::IsEventStartup() == 1) {
        PlayStartSound();
        m_niEndReason = kPlay;
        return true;
    }
    return false;
}

// Advances one panel by one step and returns true only once it is completely over. The steps
// return true when their phase is done, so the phases run from in to wait to out, each over as
// many calls as it needs.
bool MenuLayoutAttract::RunPanel(int panel, const Steps& steps) {
    m_niPanel = panel;
    const bool interrupted = CheckInterrupt();
    // A title left by an interrupt in the event mode clears the names in the place information; a
    // normal change of panel keeps them.
    if (interrupted && panel == kPanelTitle && IsEventMode()) {
        Mode::GameInfo& game = Mode::GameInfo::GetInstance();
        Mode::PlaceInfo place = game.GetPlaceInfo();
        place.ClearNames();
        game.SetPlaceInfo(place);
    }
    // Cuts the in or wait phase short. The step must go back to 0 because the out function starts
    // there, and its first step runs in this same call. An interrupt during the out phase just
    // lets it finish.
    if (interrupted && (m_niPhase == kPhaseIn || m_niPhase == kPhaseWait)) {
        m_niStep = 0;
        m_niPhase = kPhaseOut;
        if ((this->*steps.out)()) {
            ++m_niPhase;
        }
        return false;
    }
    switch (m_niPhase) {
    case kPhaseIn:
        if ((this->*steps.in)()) {
            ++m_niPhase;
        }
        return false;
    case kPhaseWait:
        if ((this->*steps.wait)()) {
            ++m_niPhase;
        }
        return false;
    case kPhaseOut:
        if ((this->*steps.out)()) {
            ++m_niPhase;
        }
        return false;
    default:
        // The panel is already out here, but the next one is held back until the error message has
        // gone.
        if (IsErrorMessageDisp()) {
            return false;
        }
        // Phase and step are set back for the next panel, since all panels share these two fields.
        m_niPhase = kPhaseIn;
        m_niStep = 0;
        return true;
    }
}

// One call is one step of the given panel; true tells the caller to choose the next one. An
// unknown panel returns false and does not touch m_niPanel.
bool MenuLayoutAttract::Run(int panel) {
    switch (panel) {
    case kPanelEventWait:
        return RunEventWait();
    case kPanelPromotion:
        return RunPromotion();
    case kPanelTitle:
        return RunTitle();
    case kPanelTaRanking:
        return RunTARanking();
    case kPanelStarRanking:
        return RunStarRanking();
    case kPanelCoinRanking:
        return RunCoinRanking();
    case kPanelShopCrown:
        return RunShopCrown();
    case kPanelWelcome:
        return RunWelcomeIntrusion();
    case kPanelCoinBoast:
        return RunCoinBoast();
    case kPanelLogo:
        return RunLogo();
    case kPanelTeamList:
        return RunTeamList();
    default:
        return false;
    }
}

// ---- Connection wait ---------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunEventWait() {
    // The credit display stays hidden for as long as the cabinets are being waited for.
    m_credit.SetDisp(false);
    return RunPanel(kPanelEventWait, {&MenuLayoutAttract::EventWaitIn, &MenuLayoutAttract::EventWaitWait,
                                      &MenuLayoutAttract::EventWaitOut});
}

bool MenuLayoutAttract::EventWaitIn() {
    // Clears the reason left by the previous panel. RunPanel does not call this function when
    // CheckInterrupt has just found a reason, so a fresh one is not wiped.
    m_niEndReason = kRunning;
    // Step 0 starts the animation and returns; the end is asked for from the next call on.
    if (m_niStep == 0) {
        m_connectionWait.In();
        ++m_niStep;
        return false;
    }
    if (!m_connectionWait.IsInEnd()) {
        return false;
    }
    // Published only after the movie is fully in; EventWaitOut withdraws it with -1.
    SetModeState(kStateEventWait, 10);
    return Done();
}

// Ends by itself once enough cabinets have joined. The reason kEnded sets this apart from leaving
// through an interrupt.
bool MenuLayoutAttract::EventWaitWait() {
    if (MenuAttractInfo::IsEventStartupWaitting()) {
        return false;
    }
    m_niEndReason = kEnded;
    return Done();
}

// Takes at least three calls: start the out animation, see it end, then withdraw the published
// state and finish.
bool MenuLayoutAttract::EventWaitOut() {
    switch (m_niStep) {
    case 0:
        m_connectionWait.Out();
        ++m_niStep;
        return false;
    case 1:
        if (m_connectionWait.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        SetModeState(kStateEventWait, -1);
        return Done();
    }
}
