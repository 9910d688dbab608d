// The car campaign: the player joins, scratches lotteries for the pieces of the campaign car and, with a whole set,
// chooses its colour and name; the server then makes the car. Main thread only.
#pragma once

#include <span>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

/// Every entry begins with the campaign information from the server, whose state leads to the campaign top or to one
/// of the two status pages. The backs of the first pages return to the top menu; finishing, a failed request and the
/// end of the car's creation go to the card exit. Every way out resets the module.
class CC181 final : public CStateControl<CompiledEvent> {
public:
    CC181(const ModuleRow& row, PageSet pages);
    static std::span<const TransRow<CompiledEvent>> Rows();

protected:
    void selectStartEvent() override;
};

}  // namespace tlayout
