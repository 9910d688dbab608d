#include "APP/Mode/Debug/Card/CardToolSteps.h"

#include <vector>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/RequestBuilders.h"

namespace Mode {

TouchStep StartTouch(tlayout::CICCard& card) {
    int started = 0;
    if (card.waitTouch(started, kCardToolTouchSeconds) != tlayout::kIcOk || started != 1) {
        return {TouchOutcome::Failed, "waitTouch()に失敗しました。"};
    }
    return {TouchOutcome::Done, "ICカードをタッチしてください。"};
}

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

bool IsSuccess(const tlayout::ResResult& result) {
    return result.m_bOk && result.m_usResult == 0;
}

void SendLoadUser(tlayout::RPCCtrlRes<tlayout::pb::LoadUserResponse>& holder, const tlayout::CICCard& card) {
    Sys::Printf(Sys::kLogErrorT, "requestREC \n");
    tlayout::pb::LoadUserRequest request;
    tlayout::makeLoadUserRequest(request, card);
    holder.begin().Send(*Sys::Network::GetRpcStub(), &tlayout::pb::Rpc::load_user, request);
}

void SendSaveTerminalResult(tlayout::RPCCtrlRes<tlayout::pb::SaveTerminalResultResponse>& holder,
                            const tlayout::pb::LoadUserResponse& loadUser) {
    Sys::Printf(Sys::kLogErrorT, "requestREC \n");
    const std::vector<std::uint16_t> noCarOrder;
    tlayout::pb::SaveTerminalResultRequest request;
    tlayout::makeSaveTerminalResultRequest(request, {.loadUser = &loadUser, .carOrder = &noCarOrder});
    holder.begin().Send(*Sys::Network::GetRpcStub(), &tlayout::pb::Rpc::save_terminal_result, request);
}

void CancelTouch(tlayout::CICCard& card) {
    if (Sys::Device::IcCard::IsBusy(0)) {
        card.doCancel();
    }
}

}  // namespace Mode
