#include "APP/Device/Jvs/CoinWatch.h"

namespace Sys::Device {
namespace {

constexpr double kJamSeconds = 0.5;
constexpr double kServiceSeconds = 10;

}  // namespace

void CoinWatch::Update(const JvioNodeImage& image) {
    const CoinCondition condition = image.coins[kCoinSlot].condition;
    if (condition == CoinCondition::Jammed) {
        m_bJammed = m_jamTimer.HasReached(kJamSeconds);
    } else if (condition != CoinCondition::Busy) {
        m_bJammed = false;
        m_jamTimer.Restart();
        m_bCounterDisconnected = condition == CoinCondition::CounterDisconnected;
    }

    if ((image.switches[0] & kSwitchService) == 0) {
        m_serviceTimer.Restart();
    }
    m_bServiceStuck = m_serviceTimer.HasReached(kServiceSeconds);
}

}  // namespace Sys::Device
