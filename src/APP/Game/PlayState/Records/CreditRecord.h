// The cabinet's credits and prices.
#pragma once

namespace Mode {

/// Everything but `coinChute` is counted in credits.
struct CreditRecord {
    static constexpr int kCoinLockAbove = 254;  ///< With more coin credits than this the acceptor is locked.

    bool freePlay = false;
    int coinCredits = 0;
    int serviceCredits = 0;  ///< Spent first.

    int gameCost = 2;
    int continueCost = 2;
    int cardCost = 3;
    int fullCourseCost = 4;  ///< The charge for the two all-area time-attack courses.
    int coinChute = 1;       ///< Credits that one coin gives.

    int coinCreditsUsed = 0;  ///< In the current play, like the next two.
    int serviceCreditsUsed = 0;
    int cardsBought = 0;

    bool coinLock = false;   ///< A screen has locked the acceptor; see GameInfo::SetCoinLock.
    bool countCoins = true;  ///< Cleared by the test mode and the batch setting, which leave coins on the board.
    bool startingUp = true;  ///< Until the prices are known, coins wait on the board.

    int GetCredit() const { return coinCredits + serviceCredits; }
    bool IsFull() const { return coinCredits > kCoinLockAbove; }

    /// A coin-chute value of 0 counts as 1.
    int GetCreditsPerCoin() const;

    /// Coins that must still be inserted to afford `cost`.
    int GetCoinsNeeded(int cost) const;

    /// False, and nothing changes, when the credits do not cover it. In free play everything costs nothing.
    bool Take(int cost);

    /// Zeroes the credits and the counts of the current play.
    void ClearCredits();
    void ClearPlayCounts();
};

}  // namespace Mode
