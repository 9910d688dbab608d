// The pages of the login and of the end of a visit, by class name.
#pragma once

#include <memory>
#include <string_view>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// Null for a class that is not one of them.
std::unique_ptr<IPage> MakeLoginPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
