// The car present: a logged-in player touches a friend's IC card and passes his ready-tuned car right to its user, who
// is registered first when the card has none. Main thread only.
#pragma once

#include <span>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

/// Two explanation pages, the touch, the lookup of the touched card and, by what it finds, the registration, the grant
/// or a notice after which another card may be touched. Only the first page's back returns to the top menu; every
/// other way out ends at the card exit. Every way out resets the module and forgets the touch page's retry mark.
class CC141 final : public CStateControl<CompiledEvent> {
public:
    CC141(const ModuleRow& row, PageSet pages, CLocalShared& shared);
    static std::span<const TransRow<CompiledEvent>> Rows();

    IPage* run(int event, int& reported) override;
    IPage* start(int& reported) override;

protected:
    void selectStartEvent() override;
    void onAction(int action) override;

private:
    /// Points the guidance, the touch, the refused cards' and the registration's pages at the confirmation page's
    /// header, window and common buttons.
    void wireSharedWidgets();

    CLocalShared& m_rShared;
};

}  // namespace tlayout
