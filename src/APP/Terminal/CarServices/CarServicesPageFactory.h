// The pages of the car services, by class name: the card sale, the car take-over and the dress-up.
#pragma once

#include <memory>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// Null for a class that is not one of them.
std::unique_ptr<IPage> MakeCarServicesPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
