/*
 * Runs the terminal pages of the car campaign: entry, lottery, collected pieces, colour, name and
 * the new car. A page prepares itself in onInitImpl, answers false from onWaitImpl until its
 * picture is ready, then works in onCtrlImpl and onPressImpl until setTransEventIdx names the way
 * out. The pages pass state on through the value store, the shared car record and the held network
 * answers. kKeyCampaignCarBuilt says that a build of the car picture has been started, so erasing
 * that key is what brings about a new picture.
 */
#include "APP/Terminal/CarCampaign/CampaignPages.h"

#include <array>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageMaker.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/CampaignDates.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

/// kKeyCampaignLotterySave once the save has answered.
constexpr std::uint16_t kLotterySaved = 2;

constexpr int kBackgroundQuiet = 5;
// The one slot in which the pages here build their car and from which they show it.
constexpr std::uint16_t kCarSlot = kFirstViewMenuCar;
constexpr int kMenuCarSlots = 16;
/// Rotation motions of the car view: the turning car, and the campaign car's parts.
constexpr int kTurningMotion = 1;
constexpr int kPartsMotion = 9;
/// Frames in which a still picture is rendered again after it has been shown.
constexpr int kStillRenderFrames = 60;

// Written as the level of the campaign car, whose tuning values start at 0.
constexpr std::uint32_t kNewCarClass = 47;
constexpr const char* kGuestName = "ＧＵＥＳＴ";

// Header titles.
constexpr int kTitleCampaign = 21;
constexpr int kTitleCampaignWeeks = 22;
constexpr int kTitleCampaignSecond = 23;

/// The campaign car of each stage: its maker and display car.
struct StageCar {
    std::uint32_t maker;
    std::uint32_t visualModel;
};
// The stage is the index. Stage 0 has no car: fillCampaignCar returns before it reads the first
// row.
constexpr std::array<StageCar, 3> kStageCars = {{{0, 0}, {7, 75}, {4, 64}}};

/// The colour page's header countdown floor, and the name page's, in frames.
constexpr int kColourCountdownFloor = 1800;
// At the 60 frames a second that countdownFrames counts with, 1800 frames are 30 seconds and 5940
// are 99.
constexpr int kNameCountdownFloor = 5940;
/// The extra time of the player's lock while he chooses the colour and the name, in seconds.
constexpr std::uint32_t kLockSeconds = 180;

// Messages.
constexpr int kNextText = 43002;
constexpr int kOkText = 18026;
constexpr int kDriveText = 50045;
constexpr int kSpeedText = 50044;
constexpr int kRegionLabel = 21026;
constexpr int kSearchCodeLabel = 21027;
constexpr int kEndFirst = 80420;
constexpr int kEndSecond = 80423;
// The index is the drive layout from getCarSpec, so the order matters; it does not follow the
// message numbers.
constexpr std::array<int, 4> kDriveTypeTexts = {52572, 52574, 52575, 52573};
// The index is the gearbox from getCarSpec: 2 gives the digit 6, which stands before the text of
// kSpeedText.
constexpr std::array<const char*, 4> kGearboxDigits = {"4", "5", "6", "7"};

/// Values of "flg_Anime".
enum Animation : int { kAnimationIdle = 0, kAnimationRunning = 1, kAnimationEnded = 2 };

std::string message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

ostrel::Value Int(int value) {
    return ostrel::Value(static_cast<ostrel::si32>(value));
}

// Tells whether an old picture is still on show. Pages ask this before they start a new build.
// Without a display manager the loop does not run and the answer is false.
bool AnyMenuCarDrawn() {
    CarDispManager* cars = CarDispManager::GetInstance();
    for (int slot = 0; cars != nullptr && slot < kMenuCarSlots; ++slot) {
        if (!cars->IsMenuCarNoDraw(slot)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A player who was loaded has a user id in the load answer. A player created during this visit has
// none there, so all three values come from the creation answer instead; the two answers are never
// mixed.
CampaignPlayer campaignPlayer(const pb::LoadUserResponse& loadUser, const pb::CreateUserResponse& createUser) {
    if (loadUser.has_user_id()) {
        return {loadUser.user_id(), loadUser.quilcard_am_id(), loadUser.access_code()};
    }
    return {createUser.user_id(), createUser.quilcard_am_id(), createUser.access_code()};
}

// Writes a factory-state car of the given stage over the whole look and tuning of `car`. For a
// stage other than 1 or 2 the car is left exactly as it was, which the player info page relies on
// at stage 0. The name is overwritten too, so a name chosen by the player has to be set after this
// call.
void fillCampaignCar(pb::Car& car, int stage, std::uint32_t defaultColour) {
    if (stage <= 0 || stage >= static_cast<int>(kStageCars.size())) {
        return;
    }
    const StageCar& stageCar = kStageCars[static_cast<std::size_t>(stage)];
    car.set_name(kGuestName);
    car.set_manufacturer(stageCar.maker);
    car.set_visual_model(stageCar.visualModel);
    car.set_model(static_cast<std::uint32_t>(getCarModel(static_cast<int>(stageCar.visualModel))));
    car.set_default_color(defaultColour);
    car.set_custom_color(0);
    car.set_wheel(0);
    car.set_wheel_color(0);
    car.set_aero(0);
    car.set_bonnet(0);
    car.set_wing(0);
    car.set_mirror(0);
    car.set_sticker(0);
    car.set_sticker_color(0);
    car.set_neon(0);
    car.set_trunk(0);
    car.set_plate(0);
    car.set_plate_color(0);
    car.set_special_sticker(0);
    car.set_special_sticker_color(0);
    car.set_tune_power(0);
    car.set_tune_handling(0);
    car.set_title(0);
    car.set_level(kNewCarClass);
}

// ---- What the pages share -------------------------------------------------------------------------------------------

int CCampaignPage::stage() const {
    return contentStage();
}

pb::Car& CCampaignPage::campaignCar() {
    return m_rShared.m_rCarCampaignCar.car;
}

// Reads the held answer and sends nothing: the counts stay as they were until
// m_loadCarCampaignInfo takes a new answer.
const pb::LoadCarCampaignInfoResponse& CCampaignPage::progress() const {
    return m_rShared.m_rHolders.m_loadCarCampaignInfo.response();
}

CampaignPlayer CCampaignPage::player() const {
    return campaignPlayer(m_rShared.m_rHolders.m_loadUser.response(), m_rShared.m_rHolders.m_createUser.response());
}

void CCampaignPage::showCampaignBackground() {
    if (CBg* background = m_rShared.m_pBackground; background != nullptr) {
        background->setNumber(kBackgroundQuiet);
        background->setInt("set_bg", kBackgroundQuiet);
    }
}

// Only starts the build. The callers set kKeyCampaignCarBuilt after it and then ask isCarDispReady
// in later frames before they show the picture.
void CCampaignPage::makeCarPicture(const pb::Car& car) {
    MenuCarEntry entry;
    entry.slot = kCarSlot;
    entry.param.setParamProCar(car, true, true);
    m_rCar2D.mkMenuCars({entry}, 0);
}

// Meant to be called again until it answers true. The first call starts the build and answers
// false, and later calls answer whether the picture is ready. At stage 0 there is nothing to wait
// for. The colour is read from the store at the first call, so a page must set
// kKeyCampaignCarColour before it.
bool CCampaignPage::waitCampaignCar() {
    if (stage() == 0) {
        return true;
    }
    // The key outlives the page, so a following page that does not erase it goes on with the same
    // picture and no second build.
    if (!m_rValueStore.exists(kKeyCampaignCarBuilt)) {
        fillCampaignCar(campaignCar(), stage(), m_rValueStore.getInt(kKeyCampaignCarColour));
        makeCarPicture(campaignCar());
        m_rValueStore.setInt(kKeyCampaignCarBuilt, 1);
        return false;
    }
    return isCarDispReady();
}

// At stage 0 no campaign car has been built, so nothing is registered with the layout. Pages that
// show a car at every stage call showAnyCarPicture directly.
void CCampaignPage::showCarPicture(CTLayoutBasic& layout, const char* image, int frame, int motion) {
    if (stage() != 0) {
        showAnyCarPicture(layout, image, frame, motion);
    }
}

// The image in the layout is tied to the car slot first, then the view is posed. The two members
// at the end make onPreCtrl repeat the motion for the next 60 calls.
void CCampaignPage::showAnyCarPicture(CTLayoutBasic& layout, const char* image, int frame, int motion) {
    m_rCar2D.regist(&layout, {{image, kCarSlot}});
    m_rCar2D.setFrame(static_cast<std::int16_t>(frame));
    m_rCar2D.setMotion(motion);
    m_niStillRenders = kStillRenderFrames;
    m_niStillMotion = motion;
}

// Renders a still picture again until the count set by showAnyCarPicture runs out. The colour and
// name pages override this, because their car keeps turning and is rendered at each call.
void CCampaignPage::onPreCtrl() {
    if (m_niStillRenders > 0) {
        --m_niStillRenders;
        m_rCar2D.setMotion(m_niStillMotion);
    }
}

void CCampaignPage::setHeaderTitle(int title) {
    if (m_pHeader != nullptr) {
        m_pHeader->setTitle(title);
        m_pHeader->setTitleText(title);
    }
}

// Sets the header title for the stage, and on the layout, when there is one, which car type it
// draws. A null layout changes the header alone. With `readWeeks` the stage 1 title depends on a
// variable read back from the layout, so that variable must be set before this call. Stage 0
// leaves the title as it is.
void CCampaignPage::showCampaignTitle(CTLayoutBasic* layout, bool readWeeks) {
    switch (stage()) {
    case 2:
        if (layout != nullptr) {
            layout->setInt("camp_car_type00", 1);
        }
        setHeaderTitle(kTitleCampaignSecond);
        break;
    case 1: {
        if (layout != nullptr) {
            layout->setInt("camp_car_type00", 0);
        }
        const bool weeks = readWeeks && layout != nullptr && layout->getInt("camp_syuukai_cnt00") == 1;
        setHeaderTitle(weeks ? kTitleCampaignWeeks : kTitleCampaign);
        break;
    }
    default:
        break;
    }
}

// The header counts in seconds and the stored countdown in frames: 30 seconds left give 1800.
int CCampaignPage::countdownFrames() const {
    return getHeaderTimerRemain(m_pHeader) * 60;
}

void CCampaignPage::forget(NumberKey key) {
    m_rValueStore.erase(key);
}

// Puts back the countdown that the page of the complete set saved before the colour and name pages
// could raise it. Without a saved value the running countdown goes on.
void CCampaignPage::restoreSavedCountdown() {
    if (m_rValueStore.exists(kKeyCampaignSavedCountdown)) {
        m_rValueStore.setInt(kKeyHeaderCount, m_rValueStore.takeInt(kKeyCampaignSavedCountdown));
    }
}

// For pages whose window plays an animation first: while the header is stopped, or when there is
// none, the countdown presses nothing. Otherwise button 1 of the layout is the one pressed.
int CCampaignPage::pressAtUnpausedCountdown(int reason, CTLayoutSelectEventInOut& layout) {
    if (m_pHeader == nullptr || m_pHeader->isStopped()) {
        return kCtrlNothing;
    }
    return pressAtCountdown(reason, layout, {2, 1});
}

// Refreshes what progress() answers. Each caller follows it with a load event through
// setTransEventIdx, so that the page is left with the request under way.
void CCampaignPage::sendLoadCampaign() {
    m_rShared.m_rHolders.m_loadCarCampaignInfo.send(
        &pb::Rpc::load_car_campaign_info,
        [&](pb::LoadCarCampaignInfoRequest& request) { makeLoadCarCampaignInfoRequest(request, player().userId); });
}

// ---- kPageCarCampaignMain: the campaign's top -----------------------------------------------------------------------

void CC181_1_0::onInitImpl() {
    // Forces a new build, so that a picture left by another page, perhaps in another colour, is
    // not shown here.
    forget(kKeyCampaignCarBuilt);
    showCampaignBackground();
}

bool CC181_1_0::onWaitImpl() {
    // Has to come before waitCampaignCar, which reads the colour when it starts the build.
    m_rValueStore.setInt(kKeyCampaignCarColour, 0);
    if (!waitCampaignCar()) {
        return false;
    }
    showCarPicture(m_window, "check_camaroAngle01.tga", 0, kPartsMotion);
    showCampaignTitle(&m_window, false);
    setPageText("but_text00", message(kNextText));
    return true;
}

int CC181_1_0::onCtrlImpl(int reason) {
    if (stage() == 0) {
        // No campaign car at this level: the player goes back to the top menu.
        Sys::Printf(kLogErrorT, "CC181_1_0 no campaign car at this content level\n");
        setTransEventIdx(kCompiledBack);
        return kCtrlNothing;
    }
    return pressAtCountdown(reason, m_buttons, {2, BtnIDFinish});
}

// Handles the common buttons first and the window's own button last. Going back depends on the
// entry mark: without it the player returns by kCompiledBack, and with it he goes to the confirm
// page's event while lotteries remain, or to the choice page's event at 0.
void CC181_1_0::onPressImpl() {
    const int common = m_buttons.takeSelectedId();
    const int button = m_window.takeSelectedId();
    if (common == BtnIDPrev) {
        playTerminalSe(kToneBack);
        if (!m_rValueStore.exists(kKeyCampaignEntered)) {
            setTransEventIdx(kCompiledBack);
        } else {
            setTransEventIdx(progress().num_of_remaining_lotteries() > 0 ? kCompiledSecondChoice
                                                                         : kCompiledThirdChoice);
        }
        return;
    }
    if (common == BtnIDFinish) {
        playTerminalSe(kToneDecide);
        // The finish mark is left for a logged-in player only; the car selection is cleared for
        // everyone.
        if (m_rLoggedIn != 0) {
            m_rValueStore.setInt(kKeyTimeoutFinish, 1);
        }
        m_rSelectedCar.chosen = 0;
        setTransEventIdx(kCompiledFinish);
        return;
    }
    if (button == 1) {
        playTerminalSe(kToneDecide);
        setTransEventIdx(kCompiledOk);
    }
}

namespace {

/// kPageCarCampaignEntry: the campaign's period and its days left. Before the start every press returns to the top
/// menu.
class CC181_1_1 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;
    bool isClosed() const { return m_bClosed != 0; }

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        showCampaignBackground();
        m_bClosed = 0;
    }

    bool onWaitImpl() override {
        restoreSavedCountdown();
        switch (car_get_campaign_status()) {
        case CARGETCAMPAIGN_NOW:
            setCampaignDateText(m_rShared.m_pageTexts);
            m_window.setInt("camp_date_layout", 0);
            m_window.setBtnStatesText("1:0");
            break;
        // Shows the same window as a running campaign, but drops the entry mark and sets
        // m_bClosed, which changes where a press leads.
        case CARGETCAMPAIGN_NON:
            setCampaignDateText(m_rShared.m_pageTexts);
            m_window.setInt("camp_date_layout", 0);
            m_window.setBtnStatesText("1:0");
            forget(kKeyCampaignEntered);
            m_bClosed = 1;
            break;
        default:
            break;
        }
        m_window.setInt("camp_syuukai_cnt00", 0);
        setCampaignDaysLeftVar(&m_window, "camp_date_cnt");
        showCampaignTitle(&m_window, true);
        setPageText("but_text00", "ＯＫ");
        return true;
    }

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_buttons, {2, BtnIDFinish}); }

    void onPressImpl() override {
        // 0 means that no button was decided, so the page stays.
        if (takeDecidedButton(m_window) == 0) {
            return;
        }
        // Tested first: the entry mark has been erased for a closed campaign, so without this
        // branch a press would fall through to kCompiledOk and on to the entry.
        if (m_bClosed != 0) {
            setTransEventIdx(kCompiledFourthChoice);
        } else if (m_rValueStore.exists(kKeyCampaignEntered)) {
            setTransEventIdx(progress().num_of_remaining_lotteries() > 0 ? kCompiledSecondChoice
                                                                         : kCompiledThirdChoice);
        } else {
            setTransEventIdx(kCompiledOk);
        }
    }

    int m_bClosed = 0;  ///< The campaign has not begun.
};

/// kPageCarCampaignAccept: the entry, yes or no; yes sends the acceptance.
class CC181_1_2 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    bool onWaitImpl() override {
        restoreSavedCountdown();
        // No layout is passed, so this sets the header title alone.
        showCampaignTitle(nullptr, false);
        return true;
    }

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_buttons, {2, BtnIDFinish}); }

    // Yes sends the acceptance before it names the event, so the page is left with the request
    // under way. No leaves without any request, and 0 from takeDecidedButton keeps the page.
    void onPressImpl() override {
        const int button = takeDecidedButton(m_window);
        if (button == 1) {
            m_rShared.m_rHolders.m_acceptCarCampaign.send(
                &pb::Rpc::accept_car_campaign,
                [&](pb::AcceptCarCampaignRequest& request) { makeAcceptCarCampaignRequest(request, player().userId); });
            setTransEventIdx(kAcceptCarCampaignSent);
        } else if (button == 2) {
            setTransEventIdx(kCompiledNo);
        }
    }
};

/// kPageCarCampaignEnd: the campaign's end, with the pieces collected.
class CC181_2 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    bool onWaitImpl() override {
        m_window.setInt("camp_syuukai_cnt00", 0);
        // The number of pieces stands between two message halves, so both texts have to fit around
        // a bare number.
        setPageText("text_end_msg00",
                    message(kEndFirst) + std::to_string(progress().num_of_pieces()) + message(kEndSecond));
        return true;
    }

    // At the timeout, input is stopped before selectBtn shows button 2 as pressed, so that a touch
    // does not mix with it. The page does not leave from here: it answers kCtrlPressNext, and
    // onPressImpl names the way out.
    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            stopInput();
            m_window.callFunc("selectBtn", Int(2), Int(1));
            return kCtrlPressNext;
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        if (takeDecidedButton(m_window) != 0) {
            setTransEventIdx(kCompiledFinish);
        }
    }
};

/// kPageCarCampaignChoice (no lottery left: the lottery's button is locked) and kPageCarCampaignConfirm: the pieces
/// held and the lotteries left.
class CC181_3 final : public CCampaignPage {
public:
    // One class serves both pages; the factory table passes false for CC181_3_1 and true for
    // CC181_3_2.
    CC181_3(const PageClassRow& row, CLocalShared& shared, bool lotteriesLeft)
        : CCampaignPage(row, shared), m_bLotteriesLeft(lotteriesLeft) {}
    std::uint32_t getPieceBits() const { return m_uiPieceBits; }

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        // Cleared so that getPieceBits answers nothing of an earlier visit until onWaitImpl has
        // read the progress again.
        m_uiPieceBits = 0;
        forget(kKeyCampaignCarBuilt);
        m_rValueStore.setInt(kKeyCampaignCarColour, 0);
        showCampaignBackground();
    }

    bool onWaitImpl() override {
        restoreSavedCountdown();
        m_rValueStore.setInt(kKeyCampaignCarColour, 0);
        // A new build waits here until no menu car is drawn any more. The test is skipped once the
        // build has started, since the page's own car may then be the one that is drawn and the
        // page would never get ready.
        if (m_bLotteriesLeft && stage() != 0 && !m_rValueStore.exists(kKeyCampaignCarBuilt) && AnyMenuCarDrawn()) {
            return false;
        }
        if (!waitCampaignCar()) {
            return false;
        }
        const pb::LoadCarCampaignInfoResponse& info = progress();
        m_window.setInt("camp_syuukai_cnt00", 0);
        m_window.setInt("kuzi_cnt_num", static_cast<int>(info.num_of_remaining_lotteries()));
        setCampaignDaysLeftVar(&m_window, "camp_date_cnt");
        showCampaignTitle(&m_window, true);
        // The number of pieces is turned into one bit for each piece held in the current set; the
        // window's states and the count text are both made from these bits.
        m_uiPieceBits = campaign::HeldPieceBits(info.num_of_pieces());
        m_window.setText("piece_states", campaign::PieceStates(m_uiPieceBits));
        setPageText("text_camp_piece_info00", campaign::PieceCount(m_uiPieceBits));
        // State 1 locks the lottery button. onCtrlImpl opens it with state 0 on the other page
        // only, so the lock holds while no lottery is left.
        if (!m_bLotteriesLeft) {
            m_window.setBtnStatesText("1:1");
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (m_bLotteriesLeft) {
            m_window.setBtnStates("1:0");
        }
        return pressAtCountdown(reason, m_buttons, {2, BtnIDFinish});
    }

    // Both buttons only choose an event; the lottery itself is drawn on its own page.
    void onPressImpl() override {
        const int button = takeDecidedButton(m_window);
        if (button == 1) {
            setTransEventIdx(kCompiledOk);
        } else if (button == 2) {
            setTransEventIdx(kCompiledNo);
        }
    }

    const bool m_bLotteriesLeft;
    std::uint32_t m_uiPieceBits = 0;
};

}  // namespace

// ---- kPageCarCampaignLottery: the lottery ---------------------------------------------------------------------------

void CC181_4::onInitImpl() {
    m_bFinalPiece = 0;
    showCampaignBackground();
}

// Runs on the first entry and again after the save of a pick, and the key kKeyCampaignLotterySave
// tells the two apart. The bits of opened fields are read from the held progress in both cases.
bool CC181_4::onWaitImpl() {
    const pb::LoadCarCampaignInfoResponse& info = progress();
    const std::uint32_t pieces = info.num_of_pieces();
    m_uiOpenBits = info.lottery_open_bits();
    m_selector.setInt("camp_syuukai_cnt00", campaign::IsFourFieldCard(pieces) ? 1 : 0);
    m_bFinalPiece = campaign::IsFinalPieceLottery(pieces) ? 1 : 0;
    if (m_rValueStore.exists(kKeyCampaignLotterySave)) {
        // Back from the save of the pick: the draw stands, the result is revealed next.
        m_buttons.setBtnStatesText("1:2,2:2");
        m_selector.setBtnStatesText("1:1,2:1,3:1,4:1,5:1,6:1");
    } else {
        // Only a fresh visit resets the sequence and places the prize. After a save these members
        // must stay, or the picked field and its result would be lost before the reveal.
        m_niSequence = State_Wait;
        m_niPicked = -1;
        m_bWon = 0;
        m_fields = campaign::PlacePrize(pieces, m_uiOpenBits, player().quilcardAmId, m_draw);
        m_buttons.setBtnStatesText("1:0,2:0");
        std::string states;
        for (int field = 1; field <= campaign::kFields; ++field) {
            if (field > 1) {
                states += ',';
            }
            // Fields are numbered from 1 and stored from 0, so field 3 is element 2. A field
            // scratched in an earlier draw gets state 1 and cannot be picked; the others get 0, as
            // in 1:0,2:1,3:0.
            const bool scratched = m_fields[static_cast<std::size_t>(field - 1)] == campaign::kScratched;
            states += std::to_string(field) + (scratched ? ":1" : ":0");
        }
        m_selector.setBtnStatesText(states);
        showCampaignTitle(nullptr, false);
    }
    showScratch(campaign::ScratchDisplay::Pick);
    return true;
}

// The states text depends on the fields, the pick and the phase of the display, so it is made anew
// at each step: Pick, then Reveal, then Out.
void CC181_4::showScratch(campaign::ScratchDisplay display) {
    for (int field = 1; field <= campaign::kFields; ++field) {
        if (m_fields[static_cast<std::size_t>(field - 1)] == campaign::kPrize) {
            Sys::Printf(kLogInfoT, "CC181_4 prize in field %d\n", field);
        }
    }
    m_selector.setText("scratch_states", campaign::ScratchStates(m_fields, m_niPicked, display));
}

// Takes one pick for each draw: a second touch is refused because m_niPicked is no longer -1. The
// result is settled here and kept in members, while onCtrlImpl sends it and shows it in later
// frames.
void CC181_4::onPressImpl() {
    const int field = m_selector.takeSelectedId();
    if (field < 1 || field > campaign::kFields || m_niPicked != -1) {
        return;
    }
    playTerminalSe(kToneDecide);
    m_niPicked = field;
    m_buttons.setBtnStates("1:2,2:2");
    const campaign::PickResult result = campaign::Pick(m_fields, field, m_uiOpenBits);
    m_bWon = result.won ? 1 : 0;
    // Includes the field just picked, and is what the save request carries.
    m_uiOpenBits = result.openBits;
    std::string states;
    for (int k = 1; k <= campaign::kFields; ++k) {
        if (k > 1) {
            states += ',';
        }
        // The picked field keeps state 0 and the others get 1, so picking field 2 gives
        // 1:1,2:0,3:1 and so on.
        states += std::to_string(k) + (k == field ? ":0" : ":1");
    }
    m_selector.setBtnStates(states);
}

// Steps through three states. State_Wait lasts until a field is picked and then sends the save;
// State_Judge waits for the answer and reveals the result; State_Out waits for the end of the
// animation and leaves the page. A final win skips the save and is revealed on the next call. The
// countdown is looked at in State_Wait only, so it no longer presses Finish once a field has been
// picked.
int CC181_4::onCtrlImpl(int reason) {
    switch (m_niSequence) {
    case State_Wait:
        if (m_niPicked != -1) {
            showScratch(campaign::ScratchDisplay::Pick);
            m_niSequence = State_Judge;
            if (isFinalWin()) {
                // The set's last piece is not saved here: the car's creation completes the set.
                showScratch(campaign::ScratchDisplay::Pick);
                return kCtrlNothing;
            }
            m_rShared.m_rHolders.m_saveCarCampaignInfo.send(
                &pb::Rpc::save_car_campaign_info, [&](pb::SaveCarCampaignInfoRequest& request) {
                    makeSaveCarCampaignInfoRequest(request, player().userId, m_uiOpenBits);
                });
            // 1 marks a save that has been sent. State_Judge goes on when the value has become
            // kLotterySaved, and onWaitImpl takes the mere presence of the key as a return from
            // the save.
            m_rValueStore.setInt(kKeyCampaignLotterySave, 1);
            setTransEventIdx(kSaveLotterySent);
            return kCtrlNothing;
        }
        if (reason == kReasonCountdown) {
            // The player leaves without a pick, so no mark may remain that would make the next
            // visit look like a return from a save.
            forget(kKeyCampaignLotterySave);
            return pressAtCountdown(reason, m_buttons, {2, BtnIDFinish});
        }
        break;
    case State_Judge:
        // The result is held back until the save has answered, so that a prize is not shown before
        // it is stored. A final win has no save to wait for.
        if (isFinalWin() || (m_rValueStore.exists(kKeyCampaignLotterySave) &&
                             m_rValueStore.getInt(kKeyCampaignLotterySave) == kLotterySaved)) {
            playTerminalSe(64);
            showScratch(campaign::ScratchDisplay::Reveal);
            m_niSequence = State_Out;
        }
        break;
    case State_Out:
        if (m_selector.getInt("flg_Anime") == kAnimationEnded) {
            showScratch(campaign::ScratchDisplay::Out);
            // Erased before the page is left, so that the next lottery starts with a new draw.
            forget(kKeyCampaignLotterySave);
            // A win goes on to the page of the piece and leaves the progress as it was, since that
            // page works out the new piece from the old count. Without a win the progress is
            // loaded again at once.
            if (m_bWon != 0) {
                setTransEventIdx(kCompiledDone);
            } else {
                sendLoadCampaign();
                setTransEventIdx(kLoadCarCampaignHanded);
            }
        }
        break;
    default:
        break;
    }
    return kCtrlNothing;
}

// ---- kPageCarCampaignPieces: the piece won --------------------------------------------------------------------------

void CC181_5::onInitImpl() {
    m_uiHeldBits = 0;
    // onWaitImpl only adds a bit to this, so it has to start empty or a piece of an earlier visit
    // would be marked as new.
    m_uiNewBits = 0;
    showCampaignBackground();
}

bool CC181_5::onWaitImpl() {
    if (!waitCampaignCar()) {
        return false;
    }
    showCarPicture(m_window, "check_camaroAngle.tga", 0, kPartsMotion);
    m_window.setInt("camp_syuukai_cnt00", 0);
    showCampaignTitle(nullptr, false);
    if (stage() == 1 && m_window.getInt("camp_syuukai_cnt00") == 1) {
        setHeaderTitle(kTitleCampaignWeeks);
    }
    const std::uint32_t pieces = progress().num_of_pieces();
    // The progress has not been loaded again since the win, so the count is still that from before
    // it and the position in the set is that of the new piece.
    m_uiHeldBits = campaign::HeldPieceBits(pieces);
    const int position = campaign::SetPosition(pieces);
    if (position < campaign::kPiecesOfASet) {
        // Position 2 sets the value 4, which the loop below writes as piece 3. A position at the
        // size of the set adds no piece.
        m_uiNewBits |= 1u << position;
    }
    std::string states;
    for (int k = 1; k <= campaign::kPiecesOfASet; ++k) {
        const std::uint32_t bit = 1u << (k - 1);
        // Each piece is written as number, held, new and a comma: a third piece that has just been
        // won is 3:0:1, and the comma also follows the last one.
        states += std::to_string(k) + ':' + ((m_uiHeldBits & bit) != 0 ? '1' : '0') + ':' +
                  ((m_uiNewBits & bit) != 0 ? '1' : '0') + ',';
    }
    m_window.setText("piece_states", states);
    setPageText("text_camp_piece_info00", campaign::PieceCount(m_uiHeldBits));
    setPageText("but_text00", message(kOkText));
    return true;
}

// The last piece of a set goes on without a load, as the set is completed only by the creation of
// the car. After any other piece the progress is loaded again, so that the next page counts the
// new one.
void CC181_5::goOn() {
    if (campaign::IsFinalPieceLottery(progress().num_of_pieces())) {
        setTransEventIdx(kCompiledOk);
        return;
    }
    sendLoadCampaign();
    setTransEventIdx(kLoadCarCampaignHanded);
}

// Follows the window's animation: it starts it when idle, waits while it runs, and at its end adds
// the new piece to the count and goes on with no press needed. Any other value of the flag leaves
// the page to its button and the countdown.
int CC181_5::onCtrlImpl(int reason) {
    switch (m_window.getInt("flg_Anime")) {
    case kAnimationIdle:
        m_window.setInt("anime_start00", 1);
        break;
    case kAnimationRunning:
        break;
    case kAnimationEnded:
        setPageText("text_camp_piece_info00", campaign::PieceCount(m_uiHeldBits | m_uiNewBits));
        goOn();
        break;
    default:
        return pressAtUnpausedCountdown(reason, m_window);
    }
    return kCtrlNothing;
}

// Button 1 does the same as the end of the animation.
void CC181_5::onPressImpl() {
    if (m_window.takeSelectedId() == 1) {
        playTerminalSe(kToneDecide);
        goOn();
    }
}

// ---- kPageCarCampaignComplete: the whole set ------------------------------------------------------------------------

bool CC181_6::onWaitImpl() {
    // onWaitImpl is called again while the picture is built, so the test keeps the countdown of
    // the first call. restoreSavedCountdown puts it back when the player returns to an earlier
    // page.
    if (!m_rValueStore.exists(kKeyCampaignSavedCountdown)) {
        m_rValueStore.setInt(kKeyCampaignSavedCountdown, static_cast<std::uint16_t>(countdownFrames()));
    }
    if (!waitCampaignCar()) {
        return false;
    }
    showCarPicture(m_window, "check_camaroAngle.tga", 0, kPartsMotion);
    showCampaignTitle(&m_window, false);
    setPageText("but_text00", message(kOkText));
    return true;
}

// Leaves the mark that lets the colour page raise a short countdown, and asks for a longer lock on
// the player, because choosing a colour and a name takes time. The event follows the request.
void CC181_6::goOn() {
    m_rValueStore.setInt(kKeyCampaignFirstVisit, 1);
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    sendUserLock(holders.m_loadUser.response(), holders.m_createUser.response(), m_rShared.m_icCard,
                 m_rShared.m_rHolders, kLockSeconds);
    setTransEventIdx(kUpdateUserLockSent);
}

// The countdown stands still while the animation is idle or running, so it cannot run out under
// it. At the end the page goes on by itself and the countdown is started again for the pages that
// follow.
int CC181_6::onCtrlImpl(int reason) {
    switch (m_window.getInt("flg_Anime")) {
    case kAnimationIdle:
    case kAnimationRunning:
        stopCountdown();
        break;
    case kAnimationEnded:
        goOn();
        startCountdown();
        break;
    default:
        return pressAtUnpausedCountdown(reason, m_window);
    }
    return kCtrlNothing;
}

void CC181_6::onPressImpl() {
    if (m_window.takeSelectedId() == 1) {
        playTerminalSe(kToneDecide);
        goOn();
    }
}

// ---- kPageCarCampaignColour: the colour -----------------------------------------------------------------------------

void CC181_7::onInitImpl() {
    m_vecColours.clear();
    // Buttons count from 1, so the first colour is the one selected on entry.
    m_niSelected = 1;
    showCampaignBackground();
}

// Asks for the number of colours first, then reads them one by one for the maker and model of the
// campaign car. An index without a body colour yields no entry, and a missing name becomes an
// empty text. The car has to be filled before, which waitCampaignCar does.
void CC181_7::readColours() {
    const pb::Car& car = campaignCar();
    const int carId = static_cast<int>(car.visual_model());
    const int maker = static_cast<int>(car.manufacturer());
    CarColorRequest count{maker, carId, 0, 0};
    m_vecColours = campaign::ReadColours(Game::CarColorManager::GetColorMax(&count), [&](int index) {
        CarColorRequest request{maker, carId, index, 0};
        CarShaderParam body;
        if (!Game::CarColorManager::GetCarBodyColor(&body, &request)) {
            return std::optional<campaign::ColourEntry>();
        }
        campaign::ColourEntry entry;
        entry.material = Game::CarColorManager::GetShaderInt(&request, Game::CarColorManager::kIconId);
        entry.colour1 = {body.bodyColor1.x, body.bodyColor1.y, body.bodyColor1.z, body.bodyColor1.w};
        entry.colour2 = {body.bodyColor2.x, body.bodyColor2.y, body.bodyColor2.z, body.bodyColor2.w};
        const char* name = Game::CarColorManager::GetColorName(&request);
        entry.name = name != nullptr ? name : "";
        return std::optional<campaign::ColourEntry>(std::move(entry));
    });
}

void CC181_7::showColourName() {
    setPageText("text_color_name00", campaign::ColourNameOfButton(m_vecColours, m_niSelected));
}

bool CC181_7::onWaitImpl() {
    if (m_rValueStore.exists(kKeyCampaignFirstVisit)) {
        m_rValueStore.takeInt(kKeyCampaignFirstVisit);
        // Done once for each mark, so repeated calls during the build do not raise the countdown
        // again. With 20 seconds left, 1200 frames are raised to 1800, while 40 seconds are 2400
        // frames and stay.
        if (countdownFrames() < kColourCountdownFloor - 3) {
            m_rValueStore.setInt(kKeyHeaderCount, kColourCountdownFloor);
        }
    }
    m_rValueStore.setInt(kKeyCampaignCarColour, 0);
    if (!waitCampaignCar()) {
        return false;
    }
    showCarPicture(m_selector, "c051_06_car_dummy00.tga", 20, kTurningMotion);
    // The colours belong to the campaign car, so at stage 0 none are read.
    if (stage() != 0) {
        m_selector.setInt("camp_car_type00", stage() == 2 ? 1 : 0);
        readColours();
    }
    m_selector.setBtnStatesText(campaign::ColourButtonsText(m_vecColours));
    if (campaign::ColourOfButton(m_vecColours, m_niSelected) != nullptr) {
        showColourName();
        const CarSpec spec = getCarSpec(static_cast<int>(campaignCar().visual_model()));
        // The cast to an unsigned type makes a negative value very large, so the size tests below
        // catch both ends and leave that part of the text empty.
        const auto drive = static_cast<std::size_t>(spec.driveLayout);
        const auto gearbox = static_cast<std::size_t>(spec.gearbox);
        setPageText("text_drive_type00", message(kDriveText) + " " +
                                             (drive < kDriveTypeTexts.size() ? message(kDriveTypeTexts[drive]) : ""));
        setPageText("text_drive_speed00",
                    std::string(gearbox < kGearboxDigits.size() ? kGearboxDigits[gearbox] : "") + message(kSpeedText));
    }
    return true;
}

// Turns the car by one frame at each call. It waits for a finished picture, because after a new
// choice of colour the slot is being built again.
void CC181_7::onPreCtrl() {
    if (stage() != 0 && m_rValueStore.exists(kKeyCampaignCarBuilt) && isCarDispReady()) {
        m_rCar2D.addFrame(1);
        m_rCar2D.setMotion(kTurningMotion);
    }
}

// A new colour is only noted here: erasing the build key makes onCtrlImpl paint the car in later
// frames, and the selector stays off until then. A button without a colour and the colour already
// selected change nothing.
void CC181_7::onPressImpl() {
    const int button = m_selector.takeSelectedId();
    if (button >= 1 && button <= campaign::kColourButtons && button != m_niSelected) {
        if (campaign::ColourOfButton(m_vecColours, button) == nullptr) {
            return;
        }
        playTerminalSe(kTonePaging);
        m_niSelected = button;
        m_selector.disableEvent();
        forget(kKeyCampaignCarBuilt);
        return;
    }
    if (button == campaign::kDecideButton) {
        playTerminalSe(kToneDecide);
        // The mark lets the name page raise a short countdown, as the complete set did for this
        // page.
        if (!m_rValueStore.exists(kKeyCampaignFirstVisit)) {
            m_rValueStore.setInt(kKeyCampaignFirstVisit, 1);
        }
        setTransEventIdx(kCompiledOk);
    }
}

// Repaints the car over several frames. After a choice the build key is gone and m_niPicture is 0:
// the page waits until no car is drawn, then starts the build and sets the key. Once the picture
// is ready m_niPicture becomes 2, and the call after that enables the selector and returns to 0.
// The two waits return early, so the countdown presses nothing during them.
int CC181_7::onCtrlImpl(int reason) {
    if (stage() != 0) {
        if (m_niPicture == 0 && m_rValueStore.exists(kKeyCampaignCarBuilt)) {
            if (!isCarDispReady()) {
                m_selector.disableEvent();
                return kCtrlNothing;
            }
            m_rCar2D.setMotion(kTurningMotion);
            m_niPicture = 2;
        } else if (m_niPicture == 0) {
            // The old picture has to be gone before the same slot is built again.
            if (AnyMenuCarDrawn()) {
                return kCtrlNothing;
            }
            // A colour has just been chosen: the car is painted in it. Its number is the entry's own.
            const int colour = campaign::ColourNumberOfButton(m_vecColours, m_niSelected);
            pb::Car car;
            fillCampaignCar(car, stage(), static_cast<std::uint32_t>(colour));
            // Kept in the store, because the car painted here is a local one. The name and player
            // info pages take the colour from this key.
            m_rValueStore.setInt(kKeyCampaignCarColour, static_cast<std::uint16_t>(colour));
            makeCarPicture(car);
            m_rValueStore.setInt(kKeyCampaignCarBuilt, 1);
            m_selector.disableEvent();
        } else {
            // A colour pressed in this frame keeps the selector off until its picture is ready.
            if (m_rValueStore.exists(kKeyCampaignCarBuilt)) {
                m_selector.enableEvent();
            }
            m_niPicture = 0;
        }
    }
    showColourName();
    // Leaves the same mark as the decide button, so that a player whose time ran out also gets the
    // name page's full countdown.
    if (reason == kReasonCountdown && !m_rValueStore.exists(kKeyCampaignFirstVisit)) {
        m_rValueStore.setInt(kKeyCampaignFirstVisit, 1);
    }
    return pressAtCountdown(reason, m_selector, {2, campaign::kDecideButton});
}

// ---- kPageCarCampaignName: the name ---------------------------------------------------------------------------------

CC181_9::CC181_9(const PageClassRow& row, CLocalShared& shared)
    : CCampaignPage(row, shared), m_name(*this, m_keyboard, "CC181_9") {}

void CC181_9::onInitImpl() {
    showCampaignBackground();
    setPageText("but_text01_00", message(43000));
    setPageText("but_text01_01", message(43001));
    setPageText("text_del_btn00", message(43005));
    setPageText("text_del_btn01", message(28052));
    setPageText("text_cha_btn00", message(21022));
    setPageText("text_cha_btn01", message(21023));
    setPageText("text_cha_btn02", message(21024));
    setPageText("text_cha_btn03", message(21025));
    // The name entry is told whether the locale is Japanese; onWaitImpl uses the same test to
    // choose the keys' states.
    m_name.start(isJapaneseLocale());
}

// Gathers the player and the card in the shared record from which sendCreateCar builds its
// request. It does not touch the car in that record, which is filled by waitCampaignCar.
void CC181_9::fillCreationRecord() {
    CarCampaignCarRecord& record = m_rShared.m_rCarCampaignCar;
    const CampaignPlayer who = player();
    const CICCard& card = m_rShared.m_icCard;
    record.userId = who.userId;
    record.quilcardAmId = who.quilcardAmId;
    record.accessCode = who.accessCode;
    record.chipId = card.getCardChipId();
    record.typeCode = card.getIdType();
    record.regionCode = card.getRegionCode();
    record.device = card.isMobile() ? 1 : 0;
    record.method = pb::CAR_CAMPAIGN;
}

bool CC181_9::onWaitImpl() {
    m_keyboard.setBtnStatesText(isJapaneseLocale() ? "101:2" : "104:2,105:2,101:2");
    fillCreationRecord();
    // Needed when the picture is already built: waitCampaignCar then does not fill the car again,
    // and the colour page painted a local car, so the shared one would still have its old colour.
    campaignCar().set_default_color(m_rValueStore.getInt(kKeyCampaignCarColour));
    if (!waitCampaignCar()) {
        return false;
    }
    showCarPicture(m_keyboard, "cardummy_t00.tga", 20, kTurningMotion);
    if (m_rValueStore.exists(kKeyCampaignFirstVisit)) {
        m_rValueStore.takeInt(kKeyCampaignFirstVisit);
        // 50 seconds left are 3000 frames and are raised to 5940; 99 seconds or more stay.
        if (countdownFrames() <= kNameCountdownFloor - 1) {
            m_rValueStore.setInt(kKeyHeaderCount, kNameCountdownFloor);
        }
    }
    return true;
}

// Turns the finished car while the player types, one frame at each call.
void CC181_9::onPreCtrl() {
    if (stage() != 0 && m_rValueStore.exists(kKeyCampaignCarBuilt) && isCarDispReady()) {
        m_rCar2D.addFrame(1);
        m_rCar2D.setMotion(kTurningMotion);
    }
}

void CC181_9::onPressImpl() {
    const int key = m_keyboard.takeSelectedId();
    if (m_name.getCheck() != NameCheck::Input) {
        // The decide key that the countdown showed pressed, or a touch while the name is judged.
        return;
    }
    // press answers false when the key leads out of the page. The text typed so far is stored, so
    // that it is not lost with the page.
    if (!m_name.press(key)) {
        playTerminalSe(kToneDecide);
        setTransEventIdx(kCompiledNo);
        m_rValueStore.setInt(kKeyNextEvent, ToInt(kCompiledNo));
        m_rValueStore.setStr(kKeyCampaignCarName, m_name.getInputName());
    }
}

void CC181_9::onReleaseImpl() {
    m_name.release(m_keyboard.takeSelectedId());
}

// The name goes into the car only here, after waitCampaignCar, because fillCampaignCar writes the
// guest name. The request is then built from the whole shared record, and the event follows it.
void CC181_9::sendCreateCar() {
    m_rValueStore.setStr(kKeyCampaignCarName, m_name.getInputName());
    campaignCar().set_name(m_rValueStore.getStr(kKeyCampaignCarName));
    if (stage() == 0) {
        // There is no campaign car to make at this level, and no row leads away from here: the page stands still.
        Sys::Printf(kLogErrorT, "CC181_9 no campaign car at this content level\n");
        freeze();
        return;
    }
    m_rShared.m_rHolders.m_createCar.send(&pb::Rpc::create_car, [&](pb::CreateCarRequest& request) {
        makeCreateCarRequestC181(request, m_rShared.m_rCarCampaignCar);
    });
    setTransEventIdx(kCreateCarSent);
}

// Follows the state of the name. While it is checked, input stays off and step() moves the check
// on at each call; a refusal gives input and countdown back to the player. In Store the car is
// created as soon as step() answers Ready. In Input only the countdown matters.
int CC181_9::onCtrlImpl(int reason) {
    switch (m_name.getCheck()) {
    case NameCheck::Checking:
    case NameCheck::Accepted:
        stopInput();
        if (m_name.step() == NameStep::Refused) {
            enableEvents();
            startCountdown();
        }
        break;
    case NameCheck::Store:
        stopInput();
        if (m_name.step() == NameStep::Ready) {
            sendCreateCar();
        }
        break;
    case NameCheck::Input:
        if (reason == kReasonCountdown) {
            stopInput();
            // Stopped, so that the countdown does not run out a second time while the name is
            // judged; a refusal starts it again.
            stopCountdown();
            m_name.decideAtTimeUp();
            m_keyboard.callFunc("selectBtn", Int(kNameDecideKey));
        }
        break;
    }
    return kCtrlNothing;
}

// Keeps the typed text in the store when the player goes back.
int CC181_9::onPrev() {
    m_rValueStore.setStr(kKeyCampaignCarName, m_name.getInputName());
    return 1;
}

void CC181_9::onTermImpl() {
    m_name.stop();
}

namespace {

/// kPageCarCampaignPlayerInfo: the new car's papers; then the player's data are loaded again.
class CC181_10_1 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutBasic& m_window = widgetAt(0);

    void onInitImpl() override {
        showCampaignBackground();
        setPageText("data_name00", message(kRegionLabel));
        setPageText("data_name01", message(kSearchCodeLabel));
        // Read from the store and not from the car, since fillCampaignCar puts the guest name into
        // the car when onWaitImpl builds it.
        setPageText("user_name00", m_rValueStore.getStr(kKeyCampaignCarName));
        setPageText("administrative_divisions00", getRegionNameText(getShopRegionId()));
        setPageText("retrieval_num00", toFullWidth(m_rShared.m_rHolders.m_createCar.response().search_code()));
        // The car is built again here because it may now carry the team sticker.
        forget(kKeyCampaignCarBuilt);
    }

    bool onWaitImpl() override {
        if (!m_rValueStore.exists(kKeyCampaignCarBuilt)) {
            pb::Car& car = campaignCar();
            fillCampaignCar(car, stage(), m_rValueStore.getInt(kKeyCampaignCarColour));
            const pb::LoadUserResponse& user = m_rShared.m_rHolders.m_loadUser.response();
            // The team is added after fillCampaignCar and only for a player who has a team name.
            if (user.has_team_name()) {
                car.set_team_sticker(true);
                car.set_team_id(user.team_id());
                car.set_team_name(user.team_name());
                car.set_team_sticker_font(user.team_sticker_font());
            }
            // At stage 0 the car is the one that the earlier pages left.
            makeCarPicture(car);
            m_rValueStore.setInt(kKeyCampaignCarBuilt, 1);
            return false;
        }
        if (!isCarDispReady()) {
            return false;
        }
        // The picture is shown at stage 0 as well, so the test of showCarPicture must not apply.
        showAnyCarPicture(m_window, "cmn_car_dummy00.tga", 20, kTurningMotion);
        playTerminalSe(17, 3);
        m_window.setInt("title_type00", 1);
        return true;
    }

    // The page has no button and ends at its timeout. The player is then loaded again, and the
    // mark in the store records that this load has been asked for here.
    int onCtrlImpl(int reason) override {
        if (reason != kReasonTimeout) {
            return kCtrlNothing;
        }
        if (!m_rValueStore.exists(kKeyCampaignUserReloaded)) {
            m_rValueStore.setInt(kKeyCampaignUserReloaded, 1);
        }
        m_rShared.m_rHolders.m_loadUser.send(&pb::Rpc::load_user, [&](pb::LoadUserRequest& request) {
            makeLoadUserRequest(request, m_rShared.m_icCard);
        });
        setTransEventIdx(kLoadUserSent);
        return kCtrlNothing;
    }
};

/// kPageCarCampaignCarInfo: the new car turning, before the visit ends.
class CC181_10_2 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutBasic& m_window = widgetAt(0);

    // Starts no build and does not wait: it shows the car that is already in the slot, in a
    // different image of the layout.
    bool onWaitImpl() override {
        showAnyCarPicture(m_window, "cmn_car_dummy06.tga", 0, kTurningMotion);
        playTerminalSe(16);
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            playTerminalSe(36);
            setTransEventIdx(kCompiledSecondChoice);
        }
        return kCtrlNothing;
    }
};

/// kPageCarCampaignResult: the end window with the campaign car.
class CC181_11 final : public CCampaignPage {
public:
    using CCampaignPage::CCampaignPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    // Uses a local car in colour 0, so the shared record stays as it is. The key is set at stage 0
    // too; otherwise this branch would answer false at every call and the page would never open.
    bool onWaitImpl() override {
        if (!m_rValueStore.exists(kKeyCampaignCarBuilt)) {
            if (stage() != 0) {
                pb::Car car;
                fillCampaignCar(car, stage(), 0);
                makeCarPicture(car);
            }
            m_rValueStore.setInt(kKeyCampaignCarBuilt, 1);
            return false;
        }
        if (stage() != 0 && !isCarDispReady()) {
            return false;
        }
        showCarPicture(m_window, "cmn_car_dummy00.tga", 20, kTurningMotion);
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            playTerminalSe(36);
            leave();
        }
        return kCtrlNothing;
    }

    // A press and the timeout leave in the same way, but the sound here comes with the timeout
    // alone.
    void onPressImpl() override {
        if (takeDecidedButton(m_window) != 0) {
            leave();
        }
    }

    // The progress is loaded again on the way out, so that the next page does not work with the
    // counts from before the car was made.
    void leave() {
        sendLoadCampaign();
        setTransEventIdx(kLoadCarCampaignNoHeader);
    }
};

// ---- The factory ----------------------------------------------------------------------------------------------------

constexpr PageMaker kCampaignPages[] = {
    {"CC181_1_0", &MakePage<CC181_1_0>},      {"CC181_1_1", &MakePage<CC181_1_1>},
    {"CC181_1_2", &MakePage<CC181_1_2>},      {"CC181_2", &MakePage<CC181_2>},
    {"CC181_3_1", &MakePage<CC181_3, false>}, {"CC181_3_2", &MakePage<CC181_3, true>},
    {"CC181_4", &MakePage<CC181_4>},          {"CC181_5", &MakePage<CC181_5>},
    {"CC181_6", &MakePage<CC181_6>},          {"CC181_7", &MakePage<CC181_7>},
    {"CC181_9", &MakePage<CC181_9>},          {"CC181_10_1", &MakePage<CC181_10_1>},
    {"CC181_10_2", &MakePage<CC181_10_2>},    {"CC181_11", &MakePage<CC181_11>},
};

}  // namespace

// Finds the class by its name in the table, so a page class that is added needs a row there.
// CC181_3 has two rows, which differ in the flag passed to its constructor.
std::unique_ptr<IPage> MakeCarCampaignPage(const PageClassRow& row, CLocalShared& shared) {
    return MakeNamedPage(kCampaignPages, row, shared);
}

}  // namespace tlayout
