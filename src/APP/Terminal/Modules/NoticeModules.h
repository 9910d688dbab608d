// The modules between the login and the top menu: the access code (C051a) and the registration address (C051b) for a
// player known without a personal id, the ghost competition's notices (C051_10) and the team notices (C122), which
// hand over to the top menu. Main thread only.
#pragma once

#include <span>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

/// Offers a phone's player the registration address, and makes sure that its access code is known first.
class CC051a final : public CStateControl<CompiledEvent> {
public:
    CC051a(const ModuleRow& row, PageSet pages, CLocalShared& shared);

    IPage* start(int& reported) override;
    IPage* run(int event, int& reported) override;

    static std::span<const TransRow<CompiledEvent>> Rows();

private:
    CLocalShared& m_rShared;
};

/// Pushes the registration address to the phone at the reader and tells how that went.
class CC051b final : public CStateControl<CompiledEvent> {
public:
    CC051b(const ModuleRow& row, PageSet pages);

    IPage* start(int& reported) override;
    IPage* run(int event, int& reported) override;

    static std::span<const TransRow<CompiledEvent>> Rows();
};

/// The competition's notice and its prize notice; then the team notices.
class CC051_10 final : public CStateControl<TableEvent> {
public:
    CC051_10(const ModuleRow& row, PageSet pages);

    IPage* start(int& reported) override;

    static std::span<const TransRow<TableEvent>> Rows();

protected:
    void selectStartEvent() override;
};

/// The team notices that wait for the player, one after another, each chosen afresh from his team's information and
/// what he has seen of it; then the top menu, through the notice of the teams' suspension while that is announced.
/// Its start takes two runs: the first reports no page (the decision state), the next decides.
class CC122 final : public CStateControl<TableEvent> {
public:
    /// The state in which no page is shown while the next notice is chosen; the controller reads it as no change.
    static constexpr int kDecisionState = kStateNoChange;
    /// m_niSequence: not started, the check due, a re-check due after a notice.
    enum Sequence : int { kNotStarted = 0, kCheck = 1, kRecheck = 3 };

    CC122(const ModuleRow& row, PageSet pages, CLocalShared& shared);

    IPage* start(int& reported) override;
    IPage* run(int event, int& reported) override;

    /// Chooses m_usStartEvent from the team information and the five flags.
    void decideStartEvent();
    int getSequence() const { return m_niSequence; }

    static std::span<const TransRow<TableEvent>> Rows();

protected:
    void selectStartEvent() override;
    void selectStartEvent1() override;

private:
    /// To the top menu, through the suspension's notice while it is announced; the notices count as confirmed.
    void handOver(const char* why);

    CLocalShared& m_rShared;
    int m_niSequence = kNotStarted;
};

}  // namespace tlayout
