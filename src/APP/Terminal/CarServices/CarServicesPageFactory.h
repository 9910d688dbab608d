// The pages of the car services, by class name: the card sale, the car take-over and the dress-up.
#pragma once

#include <memory>
#include <span>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/PageMaker.h"

namespace tlayout {

/// Null for a class that is not one of them.
std::unique_ptr<IPage> MakeCarServicesPage(const PageClassRow& row, CLocalShared& shared);

/// The pages that the card sale's and the take-over's sources define, which MakeCarServicesPage reads.
std::span<const PageMaker> CardSalePageMakers();
std::span<const PageMaker> SuccessionPageMakers();

}  // namespace tlayout
