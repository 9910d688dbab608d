// The two modules that open and close every visit: the login with its top menu (C051), where the UI begins, and the
// card entry and exit (C021), where every visit ends. Main thread only.
#pragma once

#include <span>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

/// Ends a visit: a card left in the magnetic unit is ejected first, a logged-in player's result is saved, and the
/// closing message ends the UI. Its start waits, one check a frame, until the unit is ready.
class CC021 final : public CStateControl<CompiledEvent> {
public:
    /// The state between the first check of the unit and the first page.
    static constexpr int kCheckingState = kStateNoChange;

    CC021(const ModuleRow& row, PageSet pages, CLocalShared& shared);

    IPage* start(int& reported) override;
    IPage* run(int event, int& reported) override;

    void updateMCardRWSt();
    void doMCardProcChgSt();
    void selectStartEvent() override;

    static std::span<const TransRow<CompiledEvent>> Rows();

private:
    /// Where to begin without asking the unit for a card.
    void selectWithoutCard();

    CLocalShared& m_rShared;
};

/// Opens a visit: the card touch or the notice that the terminal cannot be used, the login, and the top menu that the
/// other modules come back to.
class CC051 final : public CStateControl<CompiledEvent> {
public:
    CC051(const ModuleRow& row, PageSet pages);

    static std::span<const TransRow<CompiledEvent>> Rows();

protected:
    void selectStartEvent() override;
};

}  // namespace tlayout
