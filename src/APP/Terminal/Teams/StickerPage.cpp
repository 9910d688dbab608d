/*
 * Runs the page as a state machine: m_iWindowState holds which window is in front and m_iAnimState
 * what that window is waiting for. onWaitImpl picks the first window from the answer; a press
 * starts that window's closing and, past the prize, rebuilds the content for the next stage;
 * onCtrlImpl then notices that the closing has ended and opens the next window or frees the list.
 * Content flows one way: getStickerInfo rebuilds the rows in m_stickers, and refreshPage copies
 * the display rows to the page texts and the list movie. A change to m_stickers therefore stays
 * unseen until refreshPage runs.
 */
#include "APP/Terminal/Teams/StickerPage.h"

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "common/Text.h"

namespace tlayout {
namespace {

// Message numbers. The text of kShopAndRegion takes the shop name and then the region name, that
// of kMembersAndCars the members and then the cars.
constexpr int kShopAndRegion = 80622;
constexpr int kMembersAndCars = 80634;
constexpr int kTeamTitle = 80624;
constexpr int kLeaderTitle = 80625;

constexpr int kButtonsSettling = 0;  ///< A window's "set_button_off" while its buttons are not yet at rest.
/// "flg_Anime": the list's lit plates have shone, and the medal has come in.
constexpr int kListShone = 1;
constexpr int kMedalIn = 2;

/// The list's buttons.
enum ListButton : int { kBackFive = 1, kOnFive = 2, kBackOne = 3, kOnOne = 4 };
constexpr int kShortList = 5;  ///< Rows that the list shows at once: a list no longer does not scroll.

}  // namespace

const pb::UpdateTeamStickersResponse& CC121_5_4_1::response() const {
    return *m_pStickerResponse;
}

void CC121_5_4_1::onInitImpl() {
    m_pStickerResponse = &m_rShared.m_rHolders.m_updateTeamStickers.response();
    setBackground(1);
    m_stickers.Initialize();
    // Must follow Initialize, which sets the step to 5.
    m_stickers.m_iScrollStep = 1;
    const pb::Team& team = loginTeam();
    // A team without a home place shows the default place's shop name and region instead of
    // failing.
    const pb::Place& home = team.has_home_place() ? team.home_place() : pb::Place::default_instance();
    setPageText("text_team_data00_00",
                common::FormatMessageText(teamMessage(kShopAndRegion),
                                          {home.shop_name(), getRegionNameText(static_cast<int>(home.region_id()))}));
    setPageText("text_team_data04_00", common::FormatMessageText(teamMessage(kMembersAndCars),
                                                                 {team.num_of_members(), team.num_of_member_cars()}));
    setPageText("text_sticker00_00", team.name());
    setPageText("text_team_title00_01", teamMessage(kTeamTitle));
    setPageText("text_team_title03_01", teamMessage(kLeaderTitle));
    m_stickerFont[0] = playerStickerFont();
    // Without the menu's word the back button keeps where it led before, or the leader's menu.
    if (m_rValueStore.exists(kKeyStickerPrevEvent)) {
        m_usPrevEventIdx = static_cast<std::uint16_t>(m_rValueStore.takeInt(kKeyStickerPrevEvent));
    }
}

bool CC121_5_4_1::onWaitImpl() {
    m_teamPlate.getMovie().SetUserValueTable(m_stickerFont);
    // The stages write only the marks they find, so a medal left from an earlier visit would open
    // the medal window again.
    m_marks = {};
    // The prize goes first even when stickers were earned too; onCtrlImpl opens the earned window
    // after it. Windows that are not first have their in-animation disabled here, and openWindow
    // enables it again.
    if (response().has_notice()) {
        m_iWindowState = Window::Prize;
        m_earnedWindow.disableIn();
        m_medalWindow.disableIn();
        m_bListLocked = false;
    } else if (response().earned_stickers_size() > 0) {
        m_iWindowState = Window::Earned;
        m_prizeWindow.disableIn();
        m_medalWindow.disableIn();
        m_bListLocked = false;
    } else {
        m_iWindowState = Window::List;
        m_prizeWindow.disableIn();
        m_earnedWindow.disableIn();
        m_medalWindow.disableIn();
        // Nothing stands before the list, so the lock counts as done and onCtrlImpl leaves the bar
        // and the list enabled.
        m_bListLocked = true;
    }
    getStickerInfo(StickerStage::First);
    list().setInt("set_start_scroll", kScrollRest);
    refreshPage();
    m_iAnimState = Anim::Idle;
    return true;
}

void CC121_5_4_1::getStickerInfo(StickerStage stage) {
    const StickerCollectionTexts texts = tlayout::getStickerInfo(response(), stage, m_stickers, m_marks);
    for (const TeamListText& text : texts.texts) {
        setPageText(text.key, text.text);
    }
    // An empty text leaves the earned window with the plates it already has.
    if (!texts.earnedPlateStates.empty()) {
        m_earnedWindow.setText("list_plate_states", texts.earnedPlateStates);
    }
    CTLayoutSelectEventInOut& medal = m_medalWindow;
    medal.setBtnStatesText(texts.medalButtonStates);
    medal.setBtnStates(texts.medalButtonStates);
    medal.setText("list_plate_states", texts.medalPlateStates);
}

// Pushes the builder's current display rows to the page without changing them. The header counts
// from one, so start row 0 shows as 1.
void CC121_5_4_1::refreshPage() {
    m_header.setInt("set_header_num00", m_stickers.m_iStartRow + 1);
    std::string plates;
    for (int row = 0; row < m_stickers.GetDispRecordNum(); ++row) {
        const TeamStickerDispRecord* shown = m_stickers.GetTeamStickerInfoDispRecord(static_cast<unsigned>(row));
        // The builder gives either ten rows or, for an empty list, none, so this ends the loop
        // only at row 0.
        if (shown == nullptr) {
            break;
        }
        for (const TeamListText& text : shown->texts) {
            setPageText(text.key, text.text);
        }
        plates += shown->plateStates;
        if (row < m_stickers.GetDispRecordNum() - 1) {
            plates += ",";
        }
    }
    list().getMovie().CleanFontCache();
    // A short list does not scroll. The text ends with a comma, as the movie has always read it.
    const char* state = m_stickers.m_iRowCount <= kShortList ? "1" : "0";
    // Four pairs, such as "1:0,2:0,3:0,4:0," for a list of 20 rows and "1:1,2:1,3:1,4:1," for one
    // of five or fewer.
    std::string buttons;
    for (int button = kBackFive; button <= kOnOne; ++button) {
        buttons += std::to_string(button) + ":" + state + ",";
    }
    list().setText("list_plate_states", plates);
    list().setBtnStates(buttons);
    list().setBtnStatesText(buttons);
}

bool CC121_5_4_1::isBusy(CTLayoutSelectEventInOut& window) {
    return window.isAnimating() || window.getInt(var::kButtonOff) == kButtonsSettling;
}

void CC121_5_4_1::unlockList() {
    m_iWindowState = Window::List;
    m_bar.enableEvent();
    list().enableEvent();
    m_iAnimState = Anim::Idle;
}

void CC121_5_4_1::openWindow(CTLayoutSelectEventInOut& opened, Window window, Anim anim) {
    m_iWindowState = window;
    opened.enableIn();
    opened.startIn();
    m_iAnimState = anim;
}

int CC121_5_4_1::onCtrlImpl(int reason) {
    // Done once a visit. The flag records that the lock was made, not that it still holds:
    // unlockList leaves it true, as otherwise the next call would disable the bar and the list
    // again.
    if (!m_bListLocked) {
        m_bar.disableEvent();
        list().disableEvent();
        m_bListLocked = true;
    }
    if (reason == kReasonCountdown) {
        return pressAtCountdown(reason, m_bar);
    }
    switch (m_iWindowState) {
    case Window::Prize:
        // Idle means that the prize window still waits for its press; only pressWindow moves it
        // on, to Closing.
        if (m_iAnimState != Anim::Idle && !isBusy(m_prizeWindow)) {
            if (response().earned_stickers_size() > 0) {
                openWindow(m_earnedWindow, Window::Earned, Anim::EarnedOpening);
            } else {
                unlockList();
            }
        }
        break;
    case Window::Earned: {
        const int shone = list().getInt("flg_Anime");
        if (m_iAnimState == Anim::EarnedOpening && !isBusy(m_earnedWindow)) {
            m_earnedWindow.enableEvent();
            m_iAnimState = Anim::Idle;
        } else if (m_iAnimState == Anim::Closing && !isBusy(m_earnedWindow)) {
            // With a medal pending, the state stays Closing until the list's flag rises above
            // kListShone, so the highlighted plates play before the medal window covers them.
            if (m_marks.m_iMedalKeta == 0) {
                unlockList();
            } else if (shone > kListShone) {
                openWindow(m_medalWindow, Window::Medal, Anim::MedalOpening);
            }
        }
        break;
    }
    case Window::Medal: {
        CTLayoutSelectEventInOut& medal = m_medalWindow;
        const int medalIn = medal.getInt("flg_Anime");
        if (m_iAnimState == Anim::MedalOpening && !isBusy(m_medalWindow)) {
            medal.enableEvent();
            m_iAnimState = Anim::Idle;
        } else if (m_iAnimState == Anim::Idle && medalIn == kMedalIn) {
            medal.setBtnStates("1:0");
            // The countdown was stopped when the earned window was pressed with a medal pending;
            // it runs again once the medal is in.
            startCountdown();
        } else if (m_iAnimState == Anim::Closing && !isBusy(m_medalWindow)) {
            unlockList();
        }
        break;
    }
    case Window::List:
        ctrlList();
        break;
    }
    return kCtrlNothing;
}

void CC121_5_4_1::ctrlList() {
    // Without m_bScrolling, an end value still standing in the movie would be taken for the end of
    // a new scroll.
    if (list().getInt(var::kButtonOff) != kScrollEnded || !m_bScrolling) {
        return;
    }
    endPageScroll(m_bar, list(), [&] {
        m_bScrolling = false;
        // Back at rest, the rows are rebuilt from the new start row, which replaces the scrolling
        // layout.
        m_stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
        refreshPage();
    });
}

void CC121_5_4_1::onPressImpl() {
    switch (m_iWindowState) {
    case Window::Prize:
        pressWindow(m_prizeWindow);
        return;
    case Window::Earned:
        pressWindow(m_earnedWindow);
        if (m_marks.m_iMedalKeta != 0) {
            stopCountdown();
            getStickerInfo(StickerStage::Conversion);
        } else {
            // Set before the final stage, because that stage refreshes the display rows from the
            // start row.
            m_stickers.m_iStartRow = m_marks.m_ScrollPos_5_4_4;
            getStickerInfo(StickerStage::Final);
        }
        refreshPage();
        return;
    case Window::Medal:
        pressWindow(m_medalWindow);
        m_stickers.m_iStartRow = m_marks.m_ScrollPos_5_4_5;
        getStickerInfo(StickerStage::Final);
        refreshPage();
        return;
    case Window::List:
        pressList();
        return;
    }
}

void CC121_5_4_1::pressWindow(CTLayoutSelectEventInOut& window) {
    takeWindowPress(window);
    window.startOut();
    window.disableEvent();
    m_iAnimState = Anim::Closing;
}

void CC121_5_4_1::pressList() {
    const int id = list().takeSelectedId();
    // Any other id is dropped before the bar and the list are disabled.
    if (id < kBackFive || id > kOnOne) {
        return;
    }
    m_bScrolling = true;
    m_bar.disableEvent();
    list().disableEvent();
    playTerminalSe(kTonePaging);
    const bool isBack = id == kBackFive || id == kBackOne;
    const int step = id == kBackFive || id == kOnFive ? 5 : 1;
    if (isBack) {
        m_stickers.m_iScrollStep = step;
        // Moves first, then shows. With 20 rows, start row 2 and step 5, the start becomes 17: the
        // display holds rows 2 to 6, then 17, 18, 19, 0 and 1.
        m_stickers.PrevPage(step);
        refreshPage();
    } else {
        // Shows first, then moves: the movie scrolls on from the old start row, now with texts on
        // all ten rows. From row 18 of 20, five on gives 23 and so row 3, which the page and its
        // header show only when ctrlList refreshes at the end.
        m_stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 1);
        refreshPage();
        m_stickers.m_iScrollStep = step;
        m_stickers.NextPage();
    }
    list().update();
    list().setInt("set_start_scroll", kScrollStart);
}

}  // namespace tlayout
