// The pages of the login and of the end of a visit, by class name.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/PageMaker.h"

namespace tlayout {

/// Null for a class that is not one of them.
std::unique_ptr<IPage> MakeLoginPage(const PageClassRow& row, CLocalShared& shared);

/// The pages that each source of the login's defines, which MakeLoginPage reads.
std::span<const PageMaker> CarPresentPageMakers();
std::span<const PageMaker> CardExitPageMakers();
std::span<const PageMaker> CompetitionNoticePageMakers();
std::span<const PageMaker> LoginPageMakers();
std::span<const PageMaker> NewPlayerPageMakers();
std::span<const PageMaker> RegistrationPageMakers();

}  // namespace tlayout
