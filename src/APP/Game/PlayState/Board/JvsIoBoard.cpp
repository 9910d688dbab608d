/*
 * Answers the play state's questions about coins, service presses, the test switch and errors. It
 * keeps no state of its own: each call reads JvioControl afresh, except that the test switch comes
 * from the GameInput held by GameInfo.
 */
#include "APP/Game/PlayState/Board/JvsIoBoard.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Error/DeviceCategories.h"

namespace Mode {
namespace {

using Sys::Device::JvioControl;
using Sys::Device::kCoinSlot;
using Sys::Device::kIoBoardNode;

}  // namespace

// Adding lowers the board's counts.

bool JvsIoBoard::TakeCoin() {
    // One call takes at most one coin. The tests run left to right, so nothing is taken unless the
    // board is ready and its count is above zero.
    return JvioControl::IsReady() && JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot) > 0 &&
           JvioControl::AddCoin(kIoBoardNode, kCoinSlot, 1) != 0;
}

bool JvsIoBoard::TakeServicePress() {
    return JvioControl::IsReady() && JvioControl::GetServiceCount(kIoBoardNode, kCoinSlot) > 0 &&
           JvioControl::AddService(kIoBoardNode, kCoinSlot, 1) != 0;
}

void JvsIoBoard::SetCoinLock(bool locked) {
    JvioControl::SetCoinLock(locked);
}

bool JvsIoBoard::IsTestSwitchOn() const {
    const auto input = GameInfo::GetInstance().GetGameInput();
    return input && input->IsTestSwitch();
}

boost::system::error_code JvsIoBoard::GetError() const {
    using Sys::Error::CoinError;
    // The first match wins, so a general error hides the coin errors.
    if (JvioControl::IsError()) {
        return JvioControl::GetErrorCode();
    }
    if (JvioControl::IsCoinError1()) {
        return CoinError::Jam;
    }
    if (JvioControl::IsCoinError2()) {
        return CoinError::ServiceSwitch;
    }
    if (JvioControl::IsCoinError3()) {
        return CoinError::CounterDisconnected;
    }
    return {};
}

}  // namespace Mode
