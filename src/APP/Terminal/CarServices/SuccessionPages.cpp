/*
 * Takes a player through carrying over the car of an old card: the card is read and judged, the
 * converted car is shown and named, the take-over request goes out, and result windows follow.
 * Pages leave by setting a transition event index and hand data on through the shared value store,
 * while the card image in the shared state is decoded again wherever a page needs the car. A page
 * that opens the guide first stores its own way back, which the guide's last window takes out.
 * Pages that show a new car poll in their wait step until it can be displayed. A time-out on a
 * page with buttons is turned into a press from code, so the player and the clock end in the same
 * press handler.
 */
#include "APP/Terminal/CarServices/SuccessionPages.h"

#include <vector>

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/CarServices/CarServicesPageFactory.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

// The first entry window starts the read with this id; any other id opens the guide.
constexpr int kReadButton = 1;

namespace pb = k529::protobuf;

enum SuccessionMessage : int {
    kMsgGuideFirst = 43000,
    kMsgGuideSecond = 43001,
    kMsgNext = 43002,
    kMsgOk = 18026,
    kMsgCarsLeftPrefix = 80135,
    kMsgCarsLeftSuffix = 80136,
};

/// The reasons for which the card is ejected, under "page", which decide the page after its eject.
enum EjectReason : std::uint16_t { kEjectBack = 713, kEjectRetry = 714, kEjectChosen = 7162 };

constexpr int kMostCars = 99;

std::string message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// A page without a background object goes on without one, so the null check has to stay.
void setBackground(CLocalShared& shared) {
    if (CBg* bg = shared.m_pBackground; bg != nullptr) {
        bg->setInt("set_bg", kSuccessionBackground);
    }
}

// Makes the layout select the button as if it had been pressed, then returns the control code for
// a press. Callers return that code straight from onCtrlImpl, and the page's onPressImpl then does
// the work, so time-out and player share one path.
int pressFromCode(CTLayoutSelectEventInOut& layout, int button) {
    layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
    return kCtrlPressNext;
}

/// kPageNewCarEntry, kPageNewCarHelp and kPageNewCarHelpMore: a window of two buttons over the common buttons and the
/// header.
class CC071_1 final : public CPageBase {
public:
    // One class serves three windows: First opens the attempt, Guide leads on to the next guide
    // window, and GuideEnd goes back to whichever page opened the guide.
    enum class Role { First, Guide, GuideEnd };

    CC071_1(const PageClassRow& row, CLocalShared& shared, Role role) : CPageBase(row, shared), m_eRole(role) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(m_rShared);
        setPageText("but_text00", message(kMsgNext));
        // The guide roles leave here, so reading the guide in the middle of an attempt does not
        // wipe the retry count, the eject reason or the selection.
        if (m_eRole != Role::First) {
            return;
        }
        setPageText("but_text01_00", message(kMsgGuideFirst));
        setPageText("but_text01_01", message(kMsgGuideSecond));
        // A new attempt: no reason to eject, no failed reads, no closing notice pending.
        for (const NumberKey key : {kKeyReturnPage, kKeyRetryCount, kKeySelection}) {
            m_rValueStore.erase(key);
        }
    }

    // Without the common buttons there is nothing to press at the countdown, so the page then
    // waits for the player alone.
    int onCtrlImpl(int reason) override {
        return m_pComButton != nullptr ? pressAtCountdown(reason, *m_pComButton) : kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        switch (m_eRole) {
        case Role::First:
            if (m_window.takeSelectedId() == kReadButton) {
                setTransEventIdx(kCompiledOk);
            } else {
                // The way back for the guide: GuideEnd takes this value out of the store and
                // leaves by it. CC071_6_1 stores kCompiledThirdChoice and CC071_7_1
                // kCompiledFourthChoice in the same way, which is how one guide serves several
                // pages.
                m_rValueStore.setInt(kKeyNextEvent, ToInt(kCompiledOk));
                setTransEventIdx(kCompiledNo);
            }
            break;
        case Role::Guide:
            // The selection is cleared although its id is not needed, since this window leads one
            // way only.
            m_window.clearSelectedId();
            setTransEventIdx(kCompiledOk);
            break;
        case Role::GuideEnd:
            m_window.clearSelectedId();
            // The page that opened the guide named its own way back.
            setTransEventIdx(m_rValueStore.exists(kKeyNextEvent) ? Compiled(m_rValueStore.takeInt(kKeyNextEvent))
                                                                 : kCompiledOk);
            break;
        }
    }

    Role m_eRole;
};

// kPageOldCardRead ----------------------------------------------------------------------------------------------------

/// kPageOldCardRead: asks for the card and reads it; back or finish give up the read while no card is in the reader.
class CC071_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    // The plain read runs LocalStWaitRead, kReadSent, LocalStWaitReadFinish, LocalStNextTran,
    // kEjecting. A press with no card in the reader branches to LocalStWaitCancelFinish, and from
    // there to LocalStNextTran, directly or through kLookForCard. In kEjecting the event is
    // already set and the page only waits to be left.
    enum LocalSt : int {
        kStopped = 0,  ///< After a device error: the page is frozen.
        LocalStWaitRead = 1,
        kReadSent = 2,  ///< Until the reader has nothing pending.
        LocalStWaitReadFinish = 3,
        LocalStWaitCancel = 4,
        LocalStWaitCancelFinish = 5,
        LocalStNextTran = 6,
        kLookForCard = 7,  ///< Back was asked, and the cancel failed.
        kEjecting = 8,
    };
    // Noted when the outcome is known and used later in LocalStNextTran, because the reader may
    // still have a command to finish in between.
    enum Exit : int { kNoExit = 0, kExitRead = 1, kExitBack = 2, kExitFinish = 3 };

    int getLocalState() const { return m_niLocalSt; }

private:
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(2);

    // State, exit and time-out flag are set here as well as in the member initialisers, so
    // entering the page again starts a fresh read.
    void onInitImpl() override {
        setBackground(m_rShared);
        setPageText("but_text01_00", message(kMsgGuideFirst));
        setPageText("but_text01_01", message(kMsgGuideSecond));
        m_niLocalSt = LocalStWaitRead;
        m_niExit = kNoExit;
        m_bTimeoutArmed = true;
    }

    // Runs one step of the state machine per call. The four states that depend on the reader,
    // kReadSent, LocalStWaitReadFinish, LocalStWaitCancelFinish and kLookForCard, fall to the
    // default branch and doMCardProcChgSt.
    int onCtrlImpl(int reason) override {
        // The countdown becomes a press of finish only while a card is still awaited. onPressImpl
        // disarms it, so an exit already under way is not started a second time.
        if (m_bTimeoutArmed && (m_niLocalSt == LocalStWaitRead || m_niLocalSt == LocalStWaitReadFinish) &&
            reason == kReasonCountdown) {
            stopInput();
            return pressFromCode(m_comButtons, BtnIDFinish);
        }
        switch (m_niLocalSt) {
        case LocalStWaitRead:
            if (CMCard::waitRead() == kMgYes) {
                // Input stays closed from here until kReadSent finds nothing pending, where
                // doMCardProcChgSt opens it again.
                stopInput();
                m_niLocalSt = kReadSent;
            } else {
                Sys::Printf(Sys::kLogErrorT, "CC071_3 read refused\n");
                stop();
            }
            break;
        case LocalStWaitCancel:
            doCancel();
            break;
        case LocalStNextTran:
            if (m_niExit == kExitRead) {
                setTransEventIdx(kOpenWindow);
            } else if (m_niExit == kExitBack) {
                setTransEventIdx(kCompiledBack);
            } else {
                // Both the finish button and the countdown arrive here, since onPressImpl records
                // each as kExitFinish.
                m_rValueStore.setInt(kKeyTimeoutFinish, 1);
                setTransEventIdx(kCompiledFinish);
            }
            // Moving on at once keeps the event from being set again on the next call.
            m_niLocalSt = kEjecting;
            break;
        case kStopped:
        case kEjecting:
            break;
        default:
            doMCardProcChgSt();
            break;
        }
        return kCtrlNothing;
    }

    // Whether a card is in the reader decides what a press means: with a card the read wins over
    // the button, and without one the read is cancelled and the button's exit is kept for
    // LocalStNextTran.
    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_bTimeoutArmed = false;
        disableEvents();
        switch (CMCard::isCardInserted()) {
        case kMgYes:
            // The card is on its way in: the read goes on.
            m_niLocalSt = LocalStWaitReadFinish;
            // m_niExit is left alone here, and the finished read sets it to kExitRead, so the
            // player goes on to the card check instead of out of the page.
            return;
        case kMgDeviceError:
            stop();
            return;
        default:
            break;
        }
        disableEvents();
        doCancel();
        // doCancel may have ended in stop(); the frozen state must then stand and no exit be
        // recorded.
        if (m_niLocalSt == kStopped) {
            return;
        }
        // Anything but BtnIDPrev counts as finish, which includes the BtnIDFinish that the
        // countdown presses.
        m_niExit = m_comButtons.takeSelectedId() == BtnIDPrev ? kExitBack : kExitFinish;
    }

    // Polls the reader without blocking. kReadSent is settled first, then a busy reader ends the
    // call, and only an idle one lets the state advance. A device error freezes the page unless it
    // stems from a card that could not be read.
    void doMCardProcChgSt() {
        if (m_niLocalSt == kReadSent) {
            if (m_niExit == kExitBack || m_niExit == kExitFinish) {
                m_niLocalSt = LocalStWaitCancel;
                return;
            }
            const int pending = CMCard::nothing();
            if (pending == kMgNo) {
                return;
            }
            // A device error that goes with a read error is not fatal here: it falls through and
            // is sorted out by the busy check below.
            if (pending == kMgDeviceError && CMCard::occuredReadError() != kMgYes) {
                stop();
                return;
            }
            // From here the player may press back or finish while the reader waits for a card.
            enableEvents();
            m_niLocalSt = LocalStWaitReadFinish;
        }
        const int busy = CMCard::isBusy();
        if (busy == kMgYes) {
            return;
        }
        const auto read = [this] {
            m_niExit = kExitRead;
            m_niLocalSt = LocalStNextTran;
        };
        if (busy == kMgDeviceError) {
            // A card that the reader could not read is a card fault: the check tells the player.
            if (m_niLocalSt == LocalStWaitReadFinish && CMCard::occuredReadError() == kMgYes) {
                // Leaves as a completed read would. CC071_3_1 then finds no valid data, sees the
                // same read error and leaves by kCompiledNo.
                stopInput();
                read();
            } else {
                stop();
            }
            return;
        }
        switch (m_niLocalSt) {
        case LocalStWaitReadFinish:
            stopInput();
            read();
            break;
        case LocalStWaitCancelFinish:
            // kMgNo means that no command failed, so the cancel went through and the chosen exit
            // follows. With a failed cancel, finish leaves all the same, but back first looks for
            // a card that may have gone in meanwhile.
            switch (CMCard::failedCommand()) {
            case kMgDeviceError:
                stop();
                break;
            case kMgNo:
                m_niLocalSt = LocalStNextTran;
                break;
            default:
                m_niLocalSt = m_niExit == kExitBack ? kLookForCard : LocalStNextTran;
                break;
            }
            break;
        case kLookForCard:
            // A card found here has to come out before going back, so the reason kEjectBack is
            // stored and the page leaves by kCompiledDone. With no card the normal back exit is
            // taken.
            switch (CMCard::isCardInserted()) {
            case kMgYes:
                m_rValueStore.setInt(kKeyReturnPage, kEjectBack);
                setTransEventIdx(kCompiledDone);
                // LocalStNextTran is skipped because the event has just been set; passing through
                // it would replace that event with kCompiledBack.
                m_niLocalSt = kEjecting;
                break;
            case kMgNo:
                m_niLocalSt = LocalStNextTran;
                break;
            default:
                if (CMCard::occuredReadError() == kMgYes) {
                    // The read error is cleared before leaving, so that it is not taken for a new
                    // one later.
                    CMCard::clearState();
                    setTransEventIdx(kCompiledFinish);
                    m_niLocalSt = kEjecting;
                } else {
                    stop();
                }
                break;
            }
            break;
        default:
            break;
        }
    }

    // Called from a press and from LocalStWaitCancel. It only asks for the cancel;
    // doMCardProcChgSt sees it through once the reader is no longer busy.
    void doCancel() {
        // Set before the reader is asked, because stop() below overwrites it with kStopped. The
        // other order would bring a frozen page back to life.
        m_niLocalSt = LocalStWaitCancelFinish;
        switch (CMCard::isBusy()) {
        case kMgDeviceError:
            stop();
            break;
        case kMgYes:
            if (CMCard::cancel() != kMgYes) {
                stop();
            }
            break;
        default:
            break;  // Nothing runs that needs a cancel.
        }
    }

    // kStopped makes onCtrlImpl do nothing from now on, and onPressImpl tests for it after a
    // cancel.
    void stop() {
        freeze();
        m_niLocalSt = kStopped;
    }

    int m_niLocalSt = LocalStWaitRead;
    int m_niExit = kNoExit;
    bool m_bTimeoutArmed = true;
};

}  // namespace

// kPageOldCardCheck ---------------------------------------------------------------------------------------------------

std::string CC071_3_1::makeCarName(const std::string& cardName) {
    // Works on whole UTF-8 characters, not bytes. Ideographic spaces are stripped at the end only,
    // and the long vowel mark U+30FC becomes the full-width hyphen U+FF0D: "カー" followed by two
    // such spaces gives "カ－". A name of nothing but these spaces gives an empty string.
    std::vector<std::string> characters;
    splitUtf8EncStr(cardName, characters);
    while (!characters.empty() && characters.back() == "\u3000") {
        characters.pop_back();
    }
    std::string name;
    for (const std::string& character : characters) {
        name += character == "\u30FC" ? std::string("\uFF0D") : character;
    }
    return name;
}

void CC071_3_1::onInitImpl() {
    setBackground(m_rShared);
}

bool CC071_3_1::onWaitImpl() {
    // Joins the notice to the header before the page comes in.
    m_notice.setHeader(m_pHeader);
    return true;
}

int CC071_3_1::onCtrlImpl(int reason) {
    // The card is judged at the time-out, and the second test keeps a later call from judging it
    // again once a way out is set.
    if (reason != kReasonTimeout || isSetItTransEventIdx()) {
        return kCtrlNothing;
    }
    // Without valid data, a read error is the card's fault and leads to kCompiledNo; anything else
    // is logged and freezes the page.
    if (CMCard::chkReadData(m_rShared.m_mgCardImage) != kMgYes) {
        if (CMCard::occuredReadError() == kMgYes) {
            setTransEventIdx(kCompiledNo);
        } else {
            Sys::Printf(Sys::kLogErrorT, "CC071_3_1 no card data\n");
            freeze();
        }
        return kCtrlNothing;
    }
    chkMCardData();
    return kCtrlNothing;
}

// Accepts the verdicts 2 and 3 only and prepares the store for the pages that follow. Verdict 2
// leaves by index 51 and verdict 3 by 53, while a verdict of 1, say, leaves by kCompiledNo with
// nothing stored.
void CC071_3_1::chkMCardData() {
    const int judged = CMCard::judgeSuccessionCard(m_rShared.m_mgCardImage);
    if (judged != 2 && judged != 3) {
        setTransEventIdx(kCompiledNo);
        return;
    }
    // CC071_8 takes this flag on its first visit, to adopt its way back and to top up the
    // countdown.
    m_rValueStore.setInt(kKeyFirstVisit, 1);
    // Asks the next page that shows the car to build it. Only the key's presence counts; the page
    // takes it out when it starts building.
    m_rValueStore.setInt(kKeyMakingCar, 1);
    Q7pCarRecord record;
    readQ7pCarRecord(m_rShared.m_mgCardImage, record);
    m_rValueStore.setStr(kKeyNewCarName, makeCarName(record.name));
    setTransEventIdx(Compiled(judged == 2 ? 51 : 53));
}

// kPageOldCardUnusable and kPageNewCarEnd -----------------------------------------------------------------------------

namespace {

/// kPageOldCardUnusable and kPageNewCarEnd: the card cannot be used. kPageOldCardUnusable counts the attempts and has a
/// card in the reader ejected for the next; kPageNewCarEnd ends the attempt.
class CC071_4 final : public CPageBase {
public:
    // With last set, the page touches neither the reader nor the store and can only finish.
    CC071_4(const PageClassRow& row, CLocalShared& shared, bool last) : CPageBase(row, shared), m_bLast(last) {}

private:
    CNoticeEvent& m_notice = widgetAt<CNoticeEvent>(0);

    void onInitImpl() override {
        setBackground(m_rShared);
        if (!m_bLast) {
            setPageText("but_text00", message(kMsgOk));
        }
    }

    bool onWaitImpl() override {
        if (m_bLast) {
            return true;
        }
        if (m_pHeader != nullptr) {
            m_notice.setHeader(m_pHeader);
        }
        m_rValueStore.setInt(kKeyReturnPage, kEjectRetry);
        // Counts repeats, not visits: the first unusable card stores 0, the second 1, the third 2.
        // CC071_1 in its First role erases the key when a new attempt begins.
        m_rValueStore.setInt(kKeyRetryCount,
                             m_rValueStore.exists(kKeyRetryCount) ? m_rValueStore.getInt(kKeyRetryCount) + 1 : 0);
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout) {
            stopInput();
            return pressFromCode(m_notice, 1);
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        // There is one button, so the id is dropped; taking it clears the selection.
        m_notice.takeSelectedId();
        if (m_bLast) {
            setTransEventIdx(kCompiledFinish);
            return;
        }
        // With a card in the reader the page leaves by kCompiledFinish and the kEjectRetry stored
        // in onWaitImpl applies. With none there is nothing to eject, and it leaves by
        // kCompiledNo.
        switch (CMCard::isCardInserted()) {
        case kMgYes:
            setTransEventIdx(kCompiledFinish);
            break;
        case kMgNo:
            m_rValueStore.eraseFirstOf({kKeyRetryCount, kKeySelection, kKeyNewCarName});
            setTransEventIdx(kCompiledNo);
            break;
        default:
            if (CMCard::occuredReadError() == kMgYes) {
                // A card that cannot be read is still a card in the reader, so the error is
                // cleared and the page leaves as for kMgYes.
                CMCard::clearState();
                setTransEventIdx(kCompiledFinish);
            } else {
                freeze();
            }
            break;
        }
    }

    bool m_bLast;
};

// kPageSuccessionNotice -----------------------------------------------------------------------------------------------

/// kPageSuccessionNotice: the card is accepted; on to the car's name, or the guide.
class CC071_6_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// Calls of onWait before the page comes in.
    static constexpr std::uint16_t kWaitCalls = 5;

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(m_rShared);
        setPageText("but_text01_00", message(kMsgGuideFirst));
        setPageText("but_text00", message(kMsgOk));
        m_usWait = 0;
    }

    bool onWaitImpl() override {
        // The first five calls return false and the sixth lets the page in. onInitImpl sets the
        // count back to 0 so that another entry waits as long.
        if (m_usWait < kWaitCalls) {
            ++m_usWait;
            return false;
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        return m_pComButton != nullptr ? pressAtCountdown(reason, *m_pComButton) : kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        if (m_buttons.takeSelectedId() == 1) {
            // Names the way back for the name page: CC071_8 takes this value in onInitImpl and
            // uses it as its previous event.
            m_rValueStore.setInt(kKeyPrevEvent, ToInt(kCompiledBack));
            setTransEventIdx(kCompiledOk);
        } else {
            m_rValueStore.setInt(kKeyNextEvent, ToInt(kCompiledThirdChoice));
            setTransEventIdx(kCompiledNo);
        }
    }

    std::uint16_t m_usWait = 0;
};

}  // namespace

// kPageSuccessionConfirm ----------------------------------------------------------------------------------------------

void CC071_6_2::onInitImpl() {
    setBackground(m_rShared);
    // An absent name is shown as an empty text.
    setPageText("text_name00",
                m_rValueStore.exists(kKeyNewCarName) ? m_rValueStore.getStr(kKeyNewCarName) : std::string());
}

int CC071_6_2::onCtrlImpl(int reason) {
    return m_pComButton != nullptr ? pressAtCountdown(reason, *m_pComButton) : kCtrlNothing;
}

// Builds the request from the card image at the moment of sending, so it carries the name last
// stored by the name page.
void CC071_6_2::makeRequest(pb::PrepareCarSuccessionRequest& request) {
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const pb::LoadUserResponse& user = holders.m_loadUser.response();
    // A player whose load response has no id takes it from the response that created the user.
    const std::uint32_t userId = user.has_user_id() ? user.user_id() : holders.m_createUser.response().user_id();
    const std::string name = m_rValueStore.exists(kKeyNewCarName) ? m_rValueStore.getStr(kKeyNewCarName) : "";
    Q7pCarRecord previous;
    Q7p2Q8CarRecord converted;
    readSuccessionCar(m_rShared.m_mgCardImage, previous, converted, name, user.has_team_id());
    // The records and the image are handed over by address, and previous and converted live only
    // until this method returns, so the request must not rely on them afterwards.
    makePrepareCarSuccessionRequest(request, {.userId = userId,
                                              .previous = &previous,
                                              .image = m_rShared.m_mgCardImage.data(),
                                              .imageSize = m_rShared.m_mgCardImage.size(),
                                              .converted = &converted});
}

// Button 1 takes the car over and button 2 declines it. Both store kEjectChosen, so kKeySelection,
// 1 or 0, is what tells the two apart later.
void CC071_6_2::onPressImpl() {
    playTerminalSe(kToneDecide);
    switch (m_selector.takeSelectedId()) {
    case 1: {
        m_rShared.m_rHolders.m_prepareCarSuccession.send(
            &pb::Rpc::prepare_car_succession, [&](pb::PrepareCarSuccessionRequest& request) { makeRequest(request); });
        m_rValueStore.setInt(kKeyReturnPage, kEjectChosen);
        m_rValueStore.setInt(kKeySelection, 1);
        setTransEventIdx(kPrepareSuccessionSent);
        break;
    }
    case 2:
        m_rValueStore.setInt(kKeyReturnPage, kEjectChosen);
        m_rValueStore.setInt(kKeySelection, 0);
        setTransEventIdx(kCompiledNo);
        break;
    default:
        // The page's own way back, stored as the other pages do before opening the guide.
        m_rValueStore.setInt(kKeyNextEvent, ToInt(kCompiledLocked));
        setTransEventIdx(kCompiledLocked);
        break;
    }
}

// kPageCarNameEntry ---------------------------------------------------------------------------------------------------

namespace {

struct KeyText {
    const char* key;
    int message;
};
/// The keyboard's captions: the guide, the two delete keys and the four character pages.
constexpr KeyText kNameTexts[] = {{"but_text01_00", 43000},  {"but_text01_01", 43001},  {"text_del_btn00", 43005},
                                  {"text_del_btn01", 28052}, {"text_cha_btn00", 21022}, {"text_cha_btn01", 21023},
                                  {"text_cha_btn02", 21024}, {"text_cha_btn03", 21025}};
constexpr int kTurningMotion = 1;
constexpr std::int16_t kFirstFrame = 20;

/// kPageCarNameEntry: the car's name, at most five characters on the keyboard, beside the car turning; the word filter
/// judges it, and an empty name becomes ＧＵＥＳＴ. Every visit restores the keyboard from the stored name.
class CC071_8 final : public CPageBase {
public:
    CC071_8(const PageClassRow& row, CLocalShared& shared)
        : CPageBase(row, shared), m_name(*this, m_keyboard, "CC071_8") {}

    /// The header's seconds that the first visit tops the countdown up to, in frames.
    static constexpr std::uint16_t kFirstVisitCountdown = 5940;

private:
    CTLayoutSelectEventInOut& m_keyboard = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        setBackground(m_rShared);
        for (const KeyText& text : kNameTexts) {
            setPageText(text.key, message(text.message));
        }
        m_name.start(isJapaneseLocale());
        // The back of the first visit, from the car's preview or from the accepted card, holds for every later visit.
        if (m_rValueStore.exists(kKeyFirstVisit) && m_rValueStore.exists(kKeyPrevEvent)) {
            // kKeyFirstVisit is only tested here. onWaitImpl takes it out once the car is ready,
            // so a later visit finds it gone and keeps the way back adopted now.
            m_usPrevEventIdx = m_rValueStore.takeInt(kKeyPrevEvent);
        }
    }

    // Called until it returns true: the first call may start building the car, later ones poll for
    // it, and the last one registers the picture, tops up the countdown and restores the name.
    bool onWaitImpl() override {
        if (!isJapaneseLocale()) {
            m_keyboard.setBtnStatesText("104:2,105:2");
        }
        if (m_rValueStore.exists(kKeyMakingCar)) {
            // Taking the key out makes the build start once; without that, each call would start
            // over and the car would never be ready.
            m_rValueStore.takeInt(kKeyMakingCar);
            Q7pCarRecord record;
            if (!mkMenuCarAtMCard(m_rShared.m_mgCardImage, m_rCar2D, kFirstViewMenuCar, record,
                                  m_rShared.m_rHolders.m_loadUser.response(), false)) {
                freeze();
            }
            return false;
        }
        if (!isCarDispReady()) {
            return false;
        }
        m_rCar2D.regist(&m_keyboard, {{"cardummy_t00.tga", kFirstViewMenuCar}});
        m_rCar2D.setFrame(kFirstFrame);
        m_rCar2D.setMotion(kTurningMotion);
        if (m_rValueStore.exists(kKeyFirstVisit)) {
            m_rValueStore.takeInt(kKeyFirstVisit);
            // Seconds are compared as frames, 60 to the second: 50 seconds left make 3000, below
            // 5940, so the count is raised to 99 seconds. A header already at 99 gives exactly
            // 5940 and is left alone.
            if (getHeaderTimerRemain(m_pHeader) * 60 < kFirstVisitCountdown) {
                m_rValueStore.setInt(kKeyHeaderCount, kFirstVisitCountdown);
            }
        }
        const std::string stored =
            m_rValueStore.exists(kKeyNewCarName) ? m_rValueStore.getStr(kKeyNewCarName) : std::string();
        // Only a name with content is put back; otherwise the entry stays as start() left it.
        if (!stored.empty()) {
            m_name.setName(stored);
        }
        return true;
    }

    void onPreCtrl() override {
        if (isCarDispReady()) {
            // One frame per call turns the car, and setting the motion after it asks for the new
            // picture.
            m_rCar2D.addFrame(1);
            m_rCar2D.setMotion(kTurningMotion);
        }
    }

    // While a name is being judged or stored the countdown is not looked at, so it cannot press a
    // button in the middle of the check. It acts only in NameCheck::Input.
    int onCtrlImpl(int reason) override {
        switch (m_name.getCheck()) {
        case NameCheck::Checking:
        case NameCheck::Accepted:
            if (m_name.step() == NameStep::Refused) {
                // Input and countdown were halted for the check, so a refused name needs both
                // again before the player can correct it.
                enableEvents();
                startCountdown();
            }
            return kCtrlNothing;
        case NameCheck::Store:
            if (m_name.step() == NameStep::Ready) {
                // Read only once the entry is ready, so the stored name is the one that passed the
                // check.
                m_rValueStore.setStr(kKeyNewCarName, m_name.getInputName());
                setTransEventIdx(kCompiledOk);
            }
            return kCtrlNothing;
        case NameCheck::Input:
            break;
        }
        return pressAtCountdown(reason, m_comButtons);
    }

    void onPressImpl() override {
        const int key = m_keyboard.takeSelectedId();
        // press() returns false for a key that does not belong to the name entry, and that key
        // opens the guide. The unfinished name is stored first, so the keyboard shows it again on
        // return.
        if (!m_name.press(key)) {
            playTerminalSe(kToneDecide);
            m_rValueStore.setInt(kKeyNextEvent, ToInt(kCompiledNo));
            m_rValueStore.setStr(kKeyNewCarName, m_name.getInputName());
            setTransEventIdx(kCompiledNo);
        }
    }

    void onReleaseImpl() override { m_name.release(m_keyboard.takeSelectedId()); }

    int onPrev() override {
        // Keeps what has been typed, so going back and coming forward again does not lose it.
        m_rValueStore.setStr(kKeyNewCarName, m_name.getInputName());
        return 1;
    }

    void onTermImpl() override { m_name.stop(); }

    // Has to stay declared after m_keyboard: members are initialised in order of declaration, and
    // the constructor passes that reference to this one.
    CNameEntry m_name;
};

// kPageMakerChoice ----------------------------------------------------------------------------------------------------

constexpr std::int16_t kPreviewFrame = 27;
constexpr int kPreviewMotion = 5;
constexpr int kResultMotion = 1;

/// kPageMakerChoice: the car of a card below code 15, whose dress-up the take-over clears, with one of three logo
/// variants; on to its name, or the guide.
class CC071_7_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The logo variant of a converted display model: 0 for 71, 1 for 70, 2 for any other.
    static int logoVariantOf(std::uint32_t visualModel) {
        constexpr std::uint32_t kFirstLogoModel = 71;
        constexpr std::uint32_t kSecondLogoModel = 70;
        if (visualModel == kFirstLogoModel) {
            return 0;
        }
        return visualModel == kSecondLogoModel ? 1 : 2;
    }

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(m_rShared);
        setPageText("but_text00", message(kMsgOk));
        setPageText("but_text01_00", message(kMsgGuideFirst));
        setPageText("but_text01_01", message(kMsgGuideSecond));
        m_usWait = 0;
        m_niStillRenders = 0;
    }

    // Goes through four stages over several calls: five waiting calls, the start of the build if
    // one is asked for, polling until the car can be shown, and then registering the picture and
    // picking the logo.
    bool onWaitImpl() override {
        if (m_usWait < CC071_6_1::kWaitCalls) {
            ++m_usWait;
            return false;
        }
        const pb::LoadUserResponse& user = m_rShared.m_rHolders.m_loadUser.response();
        if (m_rValueStore.exists(kKeyMakingCar)) {
            // Taken out so that the build starts once and the following calls go on to the
            // polling.
            m_rValueStore.takeInt(kKeyMakingCar);
            Q7pCarRecord record;
            if (!mkMenuCarAtMCard(m_rShared.m_mgCardImage, m_rCar2D, kFirstViewMenuCar, record, user, false)) {
                freeze();
            }
            return false;
        }
        if (!isCarDispReady()) {
            return false;
        }
        m_rCar2D.regist(&m_window, {{"c071_07_01_car00.tga", kFirstViewMenuCar}});
        m_rCar2D.setFrame(kPreviewFrame);
        m_rCar2D.setMotion(kPreviewMotion);
        m_niStillRenders = kStillRenderFrames;
        Q7pCarRecord previous;
        Q7p2Q8CarRecord converted;
        // The name is left empty because only the display model of the converted record is used
        // here. A result of 0 freezes the page, yet true is returned so that it still comes in.
        if (readSuccessionCar(m_rShared.m_mgCardImage, previous, converted, "", user.has_team_id()) == 0) {
            Sys::Printf(Sys::kLogErrorT, "CC071_7_1::onWaitImpl()() mcard hardware error\n");
            freeze();
            return true;
        }
        m_window.setInt("car_logo_select00", logoVariantOf(converted.visualModel));
        return true;
    }

    void onPreCtrl() override {
        // A car built from the card can finish after the first ask for its picture: it is asked for again, standing
        // still.
        if (m_niStillRenders > 0) {
            // The frame is never advanced here, so the repeated renders show the same pose; the
            // count ends the extra work once the picture has settled.
            --m_niStillRenders;
            m_rCar2D.setMotion(kPreviewMotion);
        }
    }

    int onCtrlImpl(int reason) override {
        return m_pComButton != nullptr ? pressAtCountdown(reason, *m_pComButton) : kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        if (m_window.takeSelectedId() == 1) {
            // Makes back on the name page return to this preview instead of to the notice that
            // CC071_6_1 would name.
            m_rValueStore.setInt(kKeyPrevEvent, ToInt(kCompiledExtraChoice));
            setTransEventIdx(kCompiledOk);
        } else {
            m_rValueStore.setInt(kKeyNextEvent, ToInt(kCompiledFourthChoice));
            setTransEventIdx(kCompiledNo);
        }
    }

    std::uint16_t m_usWait = 0;
    int m_niStillRenders = 0;  ///< Frames left in which the picture is rendered again.
};

// kPageSuccessionPlayerInfo and kPageSuccessionCarInfo ----------------------------------------------------------------

enum ResultMessage : int { kMsgRegion = 21026, kMsgSearchCode = 21027 };
/// The result windows' sounds: the car coming in, and the car's window.
constexpr int kSoundBankResult = 3;
constexpr int kToneCarIn = 17;
constexpr int kToneCarWindow = 16;
constexpr int kToneResultEnd = 36;

/// kPageSuccessionPlayerInfo and kPageSuccessionCarInfo: the result windows of a completed take-over, the player's and
/// then the car's, each with the new car and leaving by its own time.
class CC071_9 final : public CPageBase {
public:
    // The player's window builds the car and the car's window shows it again, so the player's has
    // to come first.
    CC071_9(const PageClassRow& row, CLocalShared& shared, bool carWindow)
        : CPageBase(row, shared), m_bCarWindow(carWindow) {}

private:
    CTLayoutBasic& m_window = widgetAt(0);

    void onInitImpl() override {
        setBackground(m_rShared);
        m_niStillRenders = 0;
        // The car's window has no texts to fill and does not ask for a new build.
        if (m_bCarWindow) {
            return;
        }
        setPageText("data_name00", message(kMsgRegion));
        setPageText("data_name01", message(kMsgSearchCode));
        setPageText("administrative_divisions00", getRegionNameText(getShopRegionId()));
        setPageText("retrieval_num00",
                    toFullWidth(m_rShared.m_rHolders.m_prepareCarSuccession.response().search_code()));
        setPageText("user_name00",
                    m_rValueStore.exists(kKeyNewCarName) ? m_rValueStore.getStr(kKeyNewCarName) : std::string());
        // Makes onWaitImpl build the car anew, even though the earlier pages have already taken
        // the key.
        if (!m_rValueStore.exists(kKeyMakingCar)) {
            m_rValueStore.setInt(kKeyMakingCar, 1);
        }
    }

    bool onWaitImpl() override {
        // Nothing is built or polled here: the car from the player's window is still there and is
        // only tied to this window's picture.
        if (m_bCarWindow) {
            m_rCar2D.regist(&m_window, {{"cmn_car_dummy06.tga", kFirstViewMenuCar}});
            m_rCar2D.setFrame(0);
            m_rCar2D.setMotion(kResultMotion);
            playTerminalSe(kToneCarWindow);
            return true;
        }
        if (m_rValueStore.exists(kKeyMakingCar)) {
            // The new car in the player's team colours, where the picture before had none.
            m_rValueStore.takeInt(kKeyMakingCar);
            Q7pCarRecord record;
            if (!mkMenuCarAtMCard(m_rShared.m_mgCardImage, m_rCar2D, kFirstViewMenuCar, record,
                                  m_rShared.m_rHolders.m_loadUser.response(), true)) {
                freeze();
            }
            return false;
        }
        if (!isCarDispReady()) {
            return false;
        }
        m_rCar2D.regist(&m_window, {{"cmn_car_dummy00.tga", kFirstViewMenuCar}});
        m_rCar2D.setFrame(20);
        m_rCar2D.setMotion(kResultMotion);
        m_niStillRenders = kStillRenderFrames;
        playTerminalSe(kToneCarIn, kSoundBankResult);
        return true;
    }

    void onPreCtrl() override {
        // As on the preview: the picture of the car just built is asked for again for a while, and does not turn.
        if (m_niStillRenders > 0) {
            --m_niStillRenders;
            m_rCar2D.setMotion(kResultMotion);
        }
    }

    int onCtrlImpl(int reason) override {
        // Neither window takes input, so the time-out is the one way on. The closing sound belongs
        // to the car's window, the last of the two.
        if (reason == kReasonTimeout) {
            if (m_bCarWindow) {
                playTerminalSe(kToneResultEnd);
            }
            setTransEventIdx(kCompiledOk);
        }
        return kCtrlNothing;
    }

    bool m_bCarWindow;
    int m_niStillRenders = 0;  ///< Frames left in which the picture is rendered again.
};

}  // namespace

// kPageNewCarCampaignInfo ---------------------------------------------------------------------------------------------

int CC071_10::remainingCars(const CLocalShared& shared) {
    const pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.response();
    // Only the low 16 bits of the owned count are used. With 12 cars owned the result is 87, or 86
    // if a campaign car takes a place; with 99 owned and a campaign car it would be -1 and is
    // returned as 0.
    int remaining = kMostCars - static_cast<int>(user.num_of_owned_cars() & 0xFFFF);
    // A campaign car takes a place if the server already reports it as accepted or if the campaign
    // was entered during this session.
    if (user.car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED ||
        shared.m_valueStore.exists(kKeyCampaignEntered)) {
        --remaining;
    }
    // More cars than the terminal counts with would wrap round below 0.
    return remaining < 0 ? 0 : remaining;
}

void CC071_10::onInitImpl() {
    setBackground(m_rShared);
    setPageText("but_text00", message(kMsgOk));
    setPageText("text_mes_info00",
                message(kMsgCarsLeftPrefix) + intToFullWidth(remainingCars(m_rShared)) + message(kMsgCarsLeftSuffix));
    // The count goes up as the page opens, not when it is confirmed, so the take-over is counted
    // even if the player just lets the time run out.
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kTakeOvers, false);
    }
}

int CC071_10::onCtrlImpl(int reason) {
    // The time-out presses the only button, so the page is left through onPressImpl in either
    // case.
    if (reason == kReasonTimeout) {
        stopInput();
        return pressFromCode(m_window, 1);
    }
    return kCtrlNothing;
}

void CC071_10::onPressImpl() {
    playTerminalSe(kToneDecide);
    m_window.takeSelectedId();
    setTransEventIdx(kCompiledFinish);
}

// ---- The factory
// -----------------------------------------------------------------------------------------------------

namespace {

// Ties page class names to their makers. Some names share a C++ class and differ only in the
// constant passed to its constructor: CC071_4 and CC071_5 are one class with last false and true,
// so swapping these constants swaps the pages' behaviour.
constexpr PageMaker kSuccessionPages[] = {
    {"CC071_1", &MakePage<CC071_1, CC071_1::Role::First>},
    {"CC071_1_1", &MakePage<CC071_1, CC071_1::Role::Guide>},
    {"CC071_1_2", &MakePage<CC071_1, CC071_1::Role::GuideEnd>},
    {"CC071_3", &MakePage<CC071_3>},
    {"CC071_3_1", &MakePage<CC071_3_1>},
    {"CC071_4", &MakePage<CC071_4, false>},
    {"CC071_5", &MakePage<CC071_4, true>},
    {"CC071_6_1", &MakePage<CC071_6_1>},
    {"CC071_6_2", &MakePage<CC071_6_2>},
    {"CC071_7_1", &MakePage<CC071_7_1>},
    {"CC071_8", &MakePage<CC071_8>},
    {"CC071_9_1", &MakePage<CC071_9, false>},
    {"CC071_9_2", &MakePage<CC071_9, true>},
    {"CC071_10", &MakePage<CC071_10>},
};

}  // namespace

std::span<const PageMaker> SuccessionPageMakers() {
    // The span refers to a constant array with static lifetime, so callers may keep it.
    return kSuccessionPages;
}

}  // namespace tlayout
