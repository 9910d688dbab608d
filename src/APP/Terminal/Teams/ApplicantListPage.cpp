/*
 * Lists the applicants to a team with their cars and keeps a decision for each: approve, reject or
 * hold. On the first wait the applicants are copied from one of two server answers into the row
 * builder and the shared decision table, and an applicant has the same index in all three, which
 * is how a row finds its data. The display rows are then drawn from the builder. A press on a row
 * changes the decision table and redraws, while a press that turns the page starts a scroll whose
 * end onCtrlImpl() waits for. The settings object picks the buttons, the decisions behind them,
 * the redraw rules and the flag that tells whether the list has been built.
 */
#include "APP/Terminal/Teams/ApplicantListPage.h"

#include <algorithm>

#include "APP/Game/Menu/CarListManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/Widgets.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kTeamTitle = 80624;
constexpr int kLoadingCar = 50046;
constexpr int kMostMembers = 50;
constexpr int kPictureRows = 3;     ///< Only the page at rest shows pictures.
constexpr int kPictureWaiting = 7;  ///< The row shows the layout's dummy car until its picture is made.
constexpr int kPictureShown = 0;
constexpr int kSmallLogo = 0;
constexpr int kOkLocked = 4;  ///< OK is there, but not lit.

// Row button states: the current decision lit, the others offered; locked while the row waits off the page.
constexpr int kRowLocked = 1;
constexpr int kRowOffered = 4;
constexpr int kRowChosen = 9;

// Places in the builder's fixed text table: the captions, then the formats of the counts.
constexpr std::size_t kCopiedCaptions = 9;
// Equal to kCopiedCaptions because the formats begin where the captions end: places 0 to 8 are
// copied as they stand, 9 to 12 need a number put in first.
constexpr std::size_t kApprovedFormat = 9;
constexpr std::size_t kRejectedFormat = 10;
constexpr std::size_t kHeldFormat = 11;
constexpr std::size_t kPlacesFormat = 12;

// Puts the comma in front of each item but the first: "1:4" and then "2:9" make "1:4,2:9". An
// empty item still adds a comma to a list that has something in it.
void Append(std::string& list, const std::string& item) {
    list += (list.empty() ? "" : ",") + item;
}

}  // namespace

// User id 0 marks an unused place and is skipped. Whatever is neither approved nor rejected counts
// as held, so the three counts add up to the number of applicants in the table.
DecisionCounts countDecisions(const ApplicantDecisionTable& table) {
    DecisionCounts counts;
    for (const ApplicantDecision& entry : table) {
        if (entry.userId == 0) {
            continue;
        }
        if (entry.decision == DECISION_APPROVE) {
            ++counts.approved;
        } else if (entry.decision == DECISION_REJECT) {
            ++counts.rejected;
        } else {
            ++counts.held;
        }
    }
    return counts;
}

CApplicantListPage::CApplicantListPage(const PageClassRow& row, CLocalShared& shared,
                                       const ApplicantListSettings& settings)
    : CTeamPage(row, shared), m_settings(settings), m_pTerminalTeamCarInfo(std::make_unique<TerminalTeamCarInfo>()) {}

CApplicantListPage::~CApplicantListPage() = default;

// Every index in this page, a row's entry as well as a place in the decision table, refers to the
// order of this list. The source is chosen anew at each call, so code that needs an applicant
// should come through here and not pick an answer itself.
const google::protobuf::RepeatedPtrField<pb::TeamApplicant>& CApplicantListPage::applicants() const {
    if (fromNotices()) {
        return m_rShared.m_rHolders.m_loadTeamInformation.response().applicants();
    }
    return m_rShared.m_rHolders.m_loadTeamApplicants.response().applicants();
}

int CApplicantListPage::memberCount() const {
    return static_cast<int>(m_rShared.m_teamInfo.memberCount);
}

void CApplicantListPage::onInitImpl() {
    setBackground(1);
    // listReady is a pointer to member, so the settings name which flag of the shared team info
    // guards this list. Once that flag is set, the builder is not initialized again here.
    if (m_rShared.m_teamInfo.*m_settings.listReady == 0) {
        m_pTerminalTeamCarInfo->Initialize(m_settings.builderMode, kDisplayRows, kRowsPerPage);
    }
    setPageText("text_team_title00_01", teamMessage(kTeamTitle));
    setPageText("_sc_load_txt00", teamMessage(kLoadingCar));
    setPageText("text_team_data00_00", "");
    setPageText("text_team_data04_00", "");
    setPageText("text_team_title03_01", "");
    setPageText("text_sticker00_00", loginTeam().name());
    m_iStickerFont = playerStickerFont();
    // Every row starts out waiting for its picture; updateCarPictures() clears the mark row by
    // row.
    m_abPicturePending.fill(1);
}

bool CApplicantListPage::onWaitImpl() {
    m_stickerFontValues[0] = m_iStickerFont;
    m_sticker.getMovie().SetUserValueTable(m_stickerFontValues);
    if (m_settings.barFollowsNotices) {
        m_bar.setBtnStatesText(fromNotices() ? "1:2,2:0" : "1:0,2:0");
    }
    // The list is built once per raised flag. With the flag already set, the decision table is not
    // touched, so the decisions made before are still there when the rows are drawn below.
    if (m_rShared.m_teamInfo.*m_settings.listReady == 0) {
        // Emptied before it is filled, so that a shorter list does not leave entries of a longer
        // one behind for countDecisions() to count.
        applicantDecisions().fill({});
        getTeamCarInfo();
        SetTeamCarInfoItem();
        list().setInt("set_start_scroll", kScrollRest);
    }
    updateApplicantRows(true, true);
    return true;
}

void CApplicantListPage::getTeamCarInfo() {
    ApplicantDecisionTable& decisions = applicantDecisions();
    const auto& listed = applicants();
    // The decision table has room for a full team's worth: a longer answer lists its first applicants only.
    const int count = std::min(listed.size(), static_cast<int>(kApplicantDecisions));
    for (int index = 0; index < count; ++index) {
        const pb::TeamApplicant& applicant = listed.Get(index);
        // Everyone starts on hold, so an applicant who gets no press stays undecided. The entry is
        // written at the index that the applicant has in the answer.
        decisions[static_cast<std::size_t>(index)] = {applicant.user_id(), DECISION_HOLD};
        TeamCarInfoRecord record;
        record.userId = applicant.user_id();
        // An applicant without a car gets the empty default car, so the record can be built the
        // same way for everyone.
        record.car = applicant.has_car() ? applicant.car() : pb::Car::default_instance();
        record.ownedCars = static_cast<std::int32_t>(applicant.num_of_owned_cars());
        record.limit = static_cast<std::int32_t>(applicant.expires_at());
        m_pTerminalTeamCarInfo->AddRecord(record);
    }
    m_header.setInt("set_header_num01", m_pTerminalTeamCarInfo->GetPageCount());
    // Runs after the last record has been added, since the rows drawn next are read from the
    // display records that this refreshes.
    m_pTerminalTeamCarInfo->RefreshTeamCarInfoDispRecord(-1, -1);
}

void CApplicantListPage::SetTeamCarInfoItem() {
    const TeamListText* captions = m_pTerminalTeamCarInfo->GetFixedTextTable();
    for (std::size_t index = 0; index < kCopiedCaptions; ++index) {
        setPageText(captions[index].key, captions[index].text);
    }
}

// Gives null for a filler row and for an entry outside the present answer, so callers must check.
// With four applicants the entries 0 to 3 are found and entry 4 is not.
const pb::TeamApplicant* CApplicantListPage::rowApplicant(const TeamCarInfoDispRecord& shown) const {
    const auto& listed = applicants();
    if (shown.filler != 0 || shown.entry < 0 || shown.entry >= listed.size()) {
        return nullptr;
    }
    return &listed.Get(shown.entry);
}

// An empty row is its number counted from 1 followed by the settings' text for empty plates. For
// the others, RowState() is a format that takes the picture state, 7 while waiting or 0 once
// shown, and ":1" or ":0" may follow for the rejection. The early return keeps a filler's entry
// from being used as an index.
std::string CApplicantListPage::plateEntry(int row, const TeamCarInfoDispRecord* shown, bool pending) const {
    if (shown == nullptr || shown->filler != 0) {
        return std::to_string(row + 1) + m_settings.emptyPlate;
    }
    std::string entry = common::FormatMessageText(shown->RowState(), {pending ? kPictureWaiting : kPictureShown});
    if (m_settings.plateShowsRejection) {
        const std::int32_t decision = applicantDecisions()[static_cast<std::size_t>(shown->entry)].decision;
        entry += decision == DECISION_REJECT ? ":1" : ":0";
    }
    return entry;
}

// Texts, logos and counts are written on every call. `bFull` also sends the button states and
// treats every picture as waiting; `bLockOffPage` locks the rows beyond the page at rest.
void CApplicantListPage::updateApplicantRows(bool bFull, bool bLockOffPage) {
    m_header.setInt("set_header_num00", m_pTerminalTeamCarInfo->GetPage() + 1);
    const ApplicantDecisionTable& decisions = applicantDecisions();
    const int rows = m_pTerminalTeamCarInfo->GetDispRecordNum();
    std::string plates;
    std::string buttons;
    for (int row = 0; row < rows; ++row) {
        const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
        if (shown == nullptr) {
            break;
        }
        // Row and offset are packed into one button number, which onPressImpl() takes apart again,
        // so the two must change together. If the step were 10, the button at offset 2 of row 1
        // would be 22.
        const int first = kRowButtonStep * (row + 1);
        // With 8 display rows, 8 / 2 - 1 = 3 locks rows 3 and up. A filler is locked as well,
        // which keeps its entry from being looked up in the decision table below.
        const bool locked = shown->filler != 0 || (bLockOffPage && row >= rows / 2 - 1);
        for (int offset = 0; offset < m_settings.rowButtons; ++offset) {
            int state = kRowLocked;
            if (!locked) {
                const std::int32_t decision = decisions[static_cast<std::size_t>(shown->entry)].decision;
                // A button is lit if its decision is the applicant's present one. Where the
                // settings offer no button for holding, a held applicant has none lit.
                state =
                    decision == m_settings.rowDecisions[static_cast<std::size_t>(offset)] ? kRowChosen : kRowOffered;
            }
            Append(buttons, common::FormatMessageText("%d:%d", {first + offset, state}));
        }
        if (shown->filler == 0) {
            // The loop stops one short on purpose of its bound: the last pair of the record is not
            // written here.
            for (std::size_t pair = 0; pair + 1 < kTeamCarPairs; ++pair) {
                setPageText(shown->texts[pair].key, shown->texts[pair].text);
            }
            if (const pb::TeamApplicant* applicant = rowApplicant(*shown); applicant != nullptr) {
                setCarLogoTexture(list().getMovie(), "cmn_car_logo_s0" + std::to_string(row) + ".tga", applicant->car(),
                                  kSmallLogo);
            }
        }
        // After a press the row may keep its picture, but only if the settings allow it and
        // updateCarPictures() has already found the texture.
        const bool pending =
            bFull || !m_settings.rowsKeepPictures || m_abPicturePending[static_cast<std::size_t>(row)] != 0;
        Append(plates, plateEntry(row, shown, pending));
    }
    list().getMovie().CleanFontCache();
    if (bFull) {
        // A list that just fills one page still counts as one page, and buttons 1 and 2 then get
        // state 1 in place of 0.
        const bool onePage = m_pTerminalTeamCarInfo->GetRecordCount() <= static_cast<std::size_t>(kRowsPerPage);
        std::string states = onePage ? "1:1,2:1" : "1:0,2:0";
        Append(states, common::FormatMessageText("%d:%d", {kOkButton, kOkLocked}));
        Append(states, buttons);
        list().setBtnStates(states);
        // The first full drawing also sends the states as text and then raises the flag, which
        // ends the building: onInitImpl() and onWaitImpl() skip it from here on.
        if (m_rShared.m_teamInfo.*m_settings.listReady == 0) {
            list().setBtnStatesText(states);
            m_rShared.m_teamInfo.*m_settings.listReady = 1;
        }
    }
    if (bFull || m_settings.platesOnEveryRedraw) {
        list().setText("plate_states", plates);
    }
    writeCounts(countDecisions(decisions));
}

// Each format brings its own text key. For the free places, 45 members and 3 approvals leave 50 -
// 45 - 3 = 2, while 49 members and 3 approvals come to -2 and are shown as 0.
void CApplicantListPage::writeCounts(const DecisionCounts& counts) {
    const TeamListText* formats = m_pTerminalTeamCarInfo->GetFixedTextTable();
    const auto put = [&](std::size_t place, int value) {
        setPageText(formats[place].key, common::FormatMessageText(formats[place].text, {value}));
    };
    put(kApprovedFormat, counts.approved);
    put(kRejectedFormat, counts.rejected);
    put(kHeldFormat, counts.held);
    // More approvals than places still go to the server, which decides; the page shows no place below none.
    put(kPlacesFormat, std::max(kMostMembers - memberCount() - counts.approved, 0));
}

// Works in two passes: the first names the cars wanted for the top three rows, the second takes
// the textures that are there. It is called again on each control pass at rest, so a picture that
// is late appears on a later one.
void CApplicantListPage::updateCarPictures() {
    if (Game::CarListManager::MenuCarEntry* request = Game::CarListManager::GetRequest(Game::CarListManager::kNowTab);
        request != nullptr) {
        for (int row = 0; row < kPictureRows; ++row) {
            const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
            const pb::TeamApplicant* applicant = shown != nullptr ? rowApplicant(*shown) : nullptr;
            // Car id 0 goes into the request of a row without an applicant, replacing the car that
            // an earlier page asked for.
            request[row].carId = applicant != nullptr ? applicant->car().car_id() : 0;
            if (applicant != nullptr) {
                request[row].param.setParamProCar(applicant->car(), false, true);
            }
        }
    }
    std::string plates;
    for (int row = 0; row < kDisplayRows; ++row) {
        std::uint16_t& pending = m_abPicturePending[static_cast<std::size_t>(row)];
        // Set again on each pass and cleared only once a texture has been found, so rows 3 and up,
        // which get no picture, stay waiting.
        pending = 1;
        const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
        const pb::TeamApplicant* applicant = shown != nullptr ? rowApplicant(*shown) : nullptr;
        if (row < kPictureRows && applicant != nullptr) {
            const int texture = Game::CarListManager::GetCarTexture(applicant->car().car_id());
            // The result -1 means that there is no texture for the car yet; the row then keeps the
            // dummy car.
            if (texture != -1) {
                setLayoutTexture(list().getMovie(), "c051_05_carinfo_car_dummy0" + std::to_string(row) + ".tga",
                                 static_cast<std::uint32_t>(texture));
                pending = 0;
            }
        }
        Append(plates, plateEntry(row, shown, pending != 0));
    }
    list().setText("plate_states", plates);
    Game::CarListManager::Update();
}

int CApplicantListPage::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown) {
        return pressAtCountdown(reason, m_bar);
    }
    const int buttonOff = list().getInt(var::kButtonOff);
    // Both conditions are needed: the movie's value tells that the scroll has ended, and
    // m_bScrolling that this page has not dealt with it yet. The callback clears the flag, so the
    // end is handled once. While a scroll is running neither branch applies and the pictures are
    // left alone.
    if (buttonOff == kScrollEnded && m_bScrolling != 0) {
        endPageScroll(m_bar, list(), [&] {
            m_bScrolling = 0;
            m_pTerminalTeamCarInfo->RefreshTeamCarInfoDispRecord(-1, -1);
            updateApplicantRows(true, true);
        });
    } else if (buttonOff != kScrollEnded && m_bScrolling == 0) {
        updateCarPictures();
    }
    return kCtrlNothing;
}

void CApplicantListPage::onPressImpl() {
    const int id = list().takeSelectedId();
    // Back, the rows then hold the page left, two spacers and the page coming in; on, the movie is drawn again from
    // the rows of the page being left.
    if (startPageScroll(id, m_bScrolling, m_bar, list(), *m_pTerminalTeamCarInfo, 5,
                        [&] { updateApplicantRows(true, false); })) {
        return;
    }
    if (id == kOkButton) {
        playTerminalSe(kToneDecide);
        setTransEventIdx_no_boost(kTableOpenWindow);
        return;
    }
    // Undoes the numbering of updateApplicantRows(). If the step were 10, id 21 would give row 1
    // and offset 1, while an id below 10 gives row -1 and is dropped.
    const int row = id / kRowButtonStep - 1;
    const int offset = id % kRowButtonStep;
    if (row < 0 || offset >= m_settings.rowButtons) {
        return;
    }
    const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
    // The cast turns a negative entry into a very large number, so the one comparison covers both
    // ends of the decision table.
    if (shown == nullptr || shown->filler != 0 || static_cast<std::size_t>(shown->entry) >= kApplicantDecisions) {
        return;
    }
    playTerminalSe(kTonePaging);
    applicantDecisions()[static_cast<std::size_t>(shown->entry)].decision =
        m_settings.rowDecisions[static_cast<std::size_t>(offset)];
    // A partial redraw: the counts follow the new decision, but the button states are not sent
    // again.
    updateApplicantRows(false, false);
}

}  // namespace tlayout
