/*
 * Leads the player from the question about the registration address to the address on the phone.
 * CC051_8_2 asks and, on a yes, goes on with a known access code or requests one; CC051_9_1 pushes
 * the address with that code through CReaderSteps and turns the outcome into a transition;
 * CC051_9_2 follows a push and can lead back to another. The pages meet in CLocalShared, whose
 * request holders carry the access code and the user id.
 */
#include "APP/Terminal/Login/RegistrationPages.h"

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Login/LoginPageFactory.h"
#include "APP/Terminal/Login/NewPlayerPages.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;
using Sys::kLogWarningT;

constexpr int kYes = 1;
constexpr int kOkMessage = 18026;
constexpr int kSendAgainMessage = 41006;
constexpr std::int16_t kItemAddressSent = 7;

// The reader's answers to a push.
constexpr int kReaderSent = 0;
constexpr int kReaderRefused400 = -400;
constexpr int kReaderRefused401 = -401;

// Looks at the login's response alone, while getAccessCode also considers a created user. The
// answer picks the exit for the back of CC051_9_1 and for the yes of CC051_9_2.
bool HasUserId(const CLocalShared& shared) {
    return shared.m_rHolders.m_loadUser.response().has_user_id();
}

/// kPageAccessCodeQuestion of the access code module: yes sends on (asking the server for the access code when none is
/// known yet).
class CC051_8_2 final : public CPageBase {
public:
    CC051_8_2(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(2);

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_buttons); }

    void onPressImpl() override {
        const int selected = m_window.takeSelectedId();
        playTerminalSe(kToneDecide);
        if (selected != kYes) {
            setTransEventIdx(kCompiledNo);
        } else if (hasAccessCode()) {
            setTransEventIdx(kCompiledOk);
        } else {
            // No code yet: it is requested first and the page leaves by another event, since
            // startSend pushes nothing without one.
            sendAskAccessCode(m_rShared);
            setTransEventIdx(kAskAccessCodeSent);
        }
    }
};

}  // namespace

// ---- The push ------------------------------------------------------------------------------------------------------

std::string CC051_9_1::getAccessCode() const {
    // has_access_code decides, not the content: a response that carries an empty code ends the
    // search, and startSend then treats it as none.
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    if (holders.m_loadUser.response().has_access_code()) {
        return holders.m_loadUser.response().access_code();
    }
    if (holders.m_createUser.response().has_access_code()) {
        return holders.m_createUser.response().access_code();
    }
    if (holders.m_askAccessCode.response().has_access_code()) {
        return holders.m_askAccessCode.response().access_code();
    }
    return {};
}

CC051_9_1::CC051_9_1(const PageClassRow& row, CLocalShared& shared)
    : CPageBase(row, shared),
      m_steps(shared.m_icCard,
              {.waiting = "CC051_9_1::onCtrlImpl()(2) touch failed %d\n",
               .waitingLed = "CC051_9_1::doICCardProcChgSt() iccard hardware error %d\n",
               .cancelling = "CC051_9_1::doICCardProcChgSt() iccard cancel hardware error %d\n",
               .pressBusy = "CC051_9_1::doWaitSendURLCancel()(1) iccard wait touch hardware error %d\n",
               .pressCancel = "CC051_9_1::doWaitSendURLCancel()(3) iccard wait touch hardware error %d\n"}) {}

void CC051_9_1::onInitImpl() {
    // m_niResult needs no reset, because each way to kEnd assigns it before endWithResult reads
    // it.
    m_steps.set(CReaderSteps::kStart);
}

void CC051_9_1::startSend() {
    const std::string accessCode = getAccessCode();
    const bool noSite = CICCard::getRegistrationSite().host.empty();
    if (accessCode.empty() || noSite) {
        // An address without the code, or without the site, registers nothing, and the phone would show it as done:
        // back instead.
        Sys::Printf(kLogErrorT, noSite ? "CC051_9_1::onCtrlImpl() no registration.host in the site's settings\n"
                                       : "CC051_9_1::getAccessCode() error : none accesscode \n");
        // No request was started, so nothing has to be cancelled: a later frame runs endWithResult
        // from kEnd and turns kBack into the transition.
        m_niResult = kBack;
        m_steps.set(CReaderSteps::kEnd);
        return;
    }
    // Zero means that the request did not start; the page freezes with the step still at kStart.
    if (m_rShared.m_icCard.waitSendURL(accessCode, kRegistrationId) == 0) {
        Sys::Printf(kLogWarningT, "CC051_9_1::onCtrlImpl()(1) touch failed %d\n", 0);
        freeze();
        return;
    }
    m_steps.set(CReaderSteps::kWaiting);
}

int CC051_9_1::onCtrlImpl(int reason) {
    switch (m_steps.get()) {
    case CReaderSteps::kStart:
        // The countdown can be over before anything was sent. No push is started then: the step
        // becomes kWaiting, where the next frame with this reason has ctrl press the finish.
        if (reason == kReasonCountdown) {
            stopInput();
            m_steps.set(CReaderSteps::kWaiting);
        } else {
            startSend();
        }
        return kCtrlNothing;
    default:
        return m_steps.ctrl(
            *this, reason, m_buttons, [this] { return doAfterTouched(); }, [this] { endWithResult(); });
    }
}

bool CC051_9_1::doAfterTouched() {
    int result = 0;
    // Two answers to keep apart: the return value tells whether the reader gave a result, `result`
    // how the push went. Only the first freezes the page; a refused push is an ordinary outcome,
    // so -401 becomes kRefused401 and ends in kCardTouched.
    const int answer = m_rShared.m_icCard.getResult(result);
    if (answer != kIcOk) {
        Sys::Printf(kLogWarningT, "CC051_9_1::onCtrlImpl()(3) touch failed %d\n", answer);
        freeze();
        return false;
    }
    switch (result) {
    case kReaderSent:
        m_niResult = kDone;
        break;
    case kReaderRefused400:
        m_niResult = kRefused400;
        break;
    case kReaderRefused401:
        m_niResult = kRefused401;
        break;
    // Any other number, say -5, is logged and becomes kOther, which endWithResult sends to
    // kOpenWindow.
    default:
        Sys::Printf(kLogInfoT, "CC051_9_1::doAfterTouched() %d\n", result);
        m_niResult = kOther;
        break;
    }
    return true;
}

void CC051_9_1::endWithResult() {
    switch (m_niResult) {
    case kDone:
        setTransEventIdx(kToAccessCode);
        break;
    case kRefused400:
        setTransEventIdx(kTouchRetry);
        break;
    case kRefused401:
        setTransEventIdx(kCardTouched);
        break;
    case kBack:
        setTransEventIdx(HasUserId(m_rShared) ? kCompiledExtraChoice : kCompiledBack);
        break;
    case kFinish:
        setTransEventIdx(kCompiledFinish);
        break;
    default:
        setTransEventIdx(kOpenWindow);
        break;
    }
}

void CC051_9_1::onPressImpl() {
    playTerminalSe(kToneDecide);
    disableEvents();
    const int selected = m_buttons.takeSelectedId();
    m_steps.cancel(*this);
    // Setting the result after cancel is soon enough, since cancel only moves the step and
    // endWithResult runs from onCtrlImpl. Every id but BtnIDPrev counts as finish.
    m_niResult = selected == BtnIDPrev ? kBack : kFinish;
}

namespace {

/// kPageAddressSent: the address is on the phone; go on, or send it again.
class CC051_9_2 final : public CPageBase {
public:
    CC051_9_2(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        const Sys::MessageDBManager& messages = Sys::MessageDBManager::GetInstance();
        setPageText("but_text00", messages.GetMessageText(kOkMessage));
        setPageText("but_text02", messages.GetMessageText(kSendAgainMessage));
        // Counted each time the page is initialised, so an address sent twice counts twice;
        // without a bookkeeping manager nothing is counted.
        if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
            bookkeeping->CountUp(Sys::BookKeep::kTTOpe, kItemAddressSent, false);
        }
    }

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_buttons); }

    void onPressImpl() override {
        Sys::Printf(kLogInfoT, "onPressImpl() fire!!\n");
        playTerminalSe(kToneDecide);
        if (m_window.takeSelectedId() != kYes) {
            setTransEventIdx(kCompiledSecondChoice);
            return;
        }
        setTransEventIdx(HasUserId(m_rShared) ? kCompiledThirdChoice : kCompiledOk);
    }
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kRegistrationPages[] = {
    {"CC051_8_2", &MakePage<CC051_8_2>},
    {"CC051_9_1", &MakePage<CC051_9_1>},
    {"CC051_9_2", &MakePage<CC051_9_2>},
};

}  // namespace

// The span points into a table with static lifetime, so callers may keep it. CC051_8_2 and
// CC051_9_2 are local to this file and can be made only through their rows.
std::span<const PageMaker> RegistrationPageMakers() {
    return kRegistrationPages;
}

}  // namespace tlayout
