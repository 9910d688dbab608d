/*
 * Works out what a play costs in coins and takes it from the credits, keeping count of what was
 * used from each kind.
 */
#include "APP/Game/PlayState/Records/CreditRecord.h"

#include <algorithm>

namespace Mode {

int CreditRecord::GetCreditsPerCoin() const {
    return std::max(coinChute, 1);
}

int CreditRecord::GetCoinsNeeded(int cost) const {
    const int missing = std::max(cost - GetCredit(), 0);
    // Rounds up: 3 missing credits at 2 a coin make (3 + 1) / 2 = 2 coins. GetCreditsPerCoin is at
    // least 1, so the division is defined.
    return (missing + GetCreditsPerCoin() - 1) / GetCreditsPerCoin();
}

bool CreditRecord::Take(int cost) {
    // Free play leaves the used counts alone too.
    if (freePlay) {
        return true;
    }
    if (cost < 0 || cost > GetCredit()) {
        return false;
    }
    const int fromService = std::min(cost, serviceCredits);
    serviceCredits -= fromService;
    serviceCreditsUsed += fromService;
    coinCredits -= cost - fromService;
    coinCreditsUsed += cost - fromService;
    return true;
}

void CreditRecord::ClearCredits() {
    coinCredits = 0;
    serviceCredits = 0;
    ClearPlayCounts();
}

void CreditRecord::ClearPlayCounts() {
    coinCreditsUsed = 0;
    serviceCreditsUsed = 0;
    cardsBought = 0;
}

}  // namespace Mode
