#include "APP/Terminal/Framework/LayoutTimer.h"

namespace tlayout {

void CLayoutTimer::init(int period, int count) {
    m_niRemain = count;
    m_niPeriod = period;
    m_niFrames = 0;
    m_bPause = 0;
}

bool CLayoutTimer::tick() {
    if (m_niRemain <= 0 || m_bPause != 0) {
        return false;
    }
    if (m_niFrames < m_niPeriod) {
        ++m_niFrames;
        return false;
    }
    m_niFrames = 0;
    --m_niRemain;
    return true;
}

int CLayoutTimer::setRemain(int count, bool clear) {
    m_niRemain = count;
    if (clear) {
        m_niFrames = 0;
    }
    return 1;
}

}  // namespace tlayout
