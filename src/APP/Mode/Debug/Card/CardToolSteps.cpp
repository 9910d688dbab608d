/*
 * Runs the touch and the login that the card tools begin with, one step a frame, and draws their
 * step and status. A tool calls StepTouchAndLogin ahead of its own switch and does its own work
 * when that answers false. A failed touch ends at the same step 0 that Fail sets. The touched card
 * stays in m_icCard, from which the login request is built.
 */
#include "APP/Mode/Debug/Card/CardToolSteps.h"

#include <vector>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/RequestBuilders.h"

namespace Mode {
namespace {

/// How a step of the touch came out.
enum class TouchOutcome {
    Waiting,  ///< Still going on.
    Failed,   ///< The text says why.
    Done,     ///< Started, or a card was read.
};

struct TouchStep {
    TouchOutcome outcome;
    const char* text;  ///< The status text, or null while waiting.
};

// The call must succeed and also report a started wait: a good return code with started at 0 still
// counts as a failure.
TouchStep StartTouch(tlayout::CICCard& card) {
    int started = 0;
    if (card.waitTouch(started, kCardToolTouchSeconds) != tlayout::kIcOk || started != 1) {
        return {TouchOutcome::Failed, "waitTouch()に失敗しました。"};
    }
    return {TouchOutcome::Done, "ICカードをタッチしてください。"};
}

// The response is fetched only after the card reader is no longer busy. The numbers 1 and 2 in the
// failure texts tell which of the two calls failed.
TouchStep PollTouch(tlayout::CICCard& card) {
    bool busy = false;
    if (card.isBusy(busy) != tlayout::kIcOk) {
        return {TouchOutcome::Failed, "障害が発生しました。1"};
    }
    if (busy) {
        return {TouchOutcome::Waiting, nullptr};
    }
    int result = 0;
    if (card.getResponse(result) != tlayout::kIcOk) {
        return {TouchOutcome::Failed, "障害が発生しました。2"};
    }
    if (result != 0) {
        return {TouchOutcome::Failed, "タッチ失敗。"};  // No card in time, or it could not be read.
    }
    return {TouchOutcome::Done, "タッチ成功。"};
}

}  // namespace

// Any step but kTouchStart is polled as a running wait. While waiting, the status is left as it
// was, since the text is null then.
int StepTouch(tlayout::CICCard& card, int step, std::string& status) {
    const TouchStep touch = step == kTouchStart ? StartTouch(card) : PollTouch(card);
    if (touch.outcome == TouchOutcome::Waiting) {
        return step;
    }
    status = touch.text;
    if (touch.outcome == TouchOutcome::Failed) {
        return kTouchStopped;
    }
    return step == kTouchStart ? kTouchWaiting : kTouchDone;
}

bool IsSuccess(const tlayout::ResResult& result) {
    return result.m_bOk && result.m_usResult == 0;
}

void SendLoadUser(tlayout::RPCCtrlRes<tlayout::pb::LoadUserResponse>& holder, const tlayout::CICCard& card) {
    holder.send(&tlayout::pb::Rpc::load_user,
                [&](tlayout::pb::LoadUserRequest& request) { tlayout::makeLoadUserRequest(request, card); });
}

void SendSaveTerminalResult(tlayout::RPCCtrlRes<tlayout::pb::SaveTerminalResultResponse>& holder,
                            const tlayout::pb::LoadUserResponse& loadUser) {
    // Passed by pointer and local to this function, so the request must be built before send
    // returns.
    const std::vector<std::uint16_t> noCarOrder;
    holder.send(&tlayout::pb::Rpc::save_terminal_result, [&](tlayout::pb::SaveTerminalResultRequest& request) {
        tlayout::makeSaveTerminalResultRequest(request, {.loadUser = &loadUser, .carOrder = &noCarOrder});
    });
}

void CancelTouch(tlayout::CICCard& card) {
    if (Sys::Device::IcCard::IsBusy(0)) {
        card.doCancel();
    }
}

void CardTool::draw() {
    ToolPage page(m_title);
    page.AddRow("STEP", std::to_string(m_niStep), false);
    page.AddRow("STATUS", m_statusText, false);
    ToolPage::DrawText(page.GetText());
}

void CardTool::Restart() {
    m_niStep = kFirstStep;
    m_statusText = "...";
}

// True means that the frame has been spent here. The login is sent just once, because the step
// moves to waitLoadUser in the same call.
bool CardTool::StepTouchAndLogin(int waitLoadUser) {
    switch (m_niStep) {
    case kTouchStart:
    case kTouchWaiting:
        m_niStep = StepTouch(m_icCard, m_niStep, m_statusText);
        return true;
    case kTouchDone:
        SendLoadUser(m_loadUser, m_icCard);
        m_statusText = "LoadUserレスポンス待ち。";
        m_niStep = waitLoadUser;
        return true;
    default:
        return false;
    }
}

void CardTool::LetGo() {
    CancelTouch(m_icCard);
    m_loadUser.prepare();
    m_saveTerminalResult.prepare();
}

// Replaces the status, so a text meant to be added has to follow in a later step.
void CardTool::Fail(const char* text) {
    m_statusText = text;
    m_niStep = kFailedStep;
}

}  // namespace Mode
