/*
 * Builds a login page from its class row by offering the row to one list of makers after another;
 * the first list that yields a page wins, and the caller owns the result.
 */
#include "APP/Terminal/Login/LoginPageFactory.h"

#include "APP/Terminal/Login/CarSelectPages.h"
#include "APP/Terminal/Login/CommunicationPage.h"
#include "APP/Terminal/Login/TopMenu.h"

namespace tlayout {
namespace {

/// The pages of the sources that define no list of their own.
constexpr PageMaker kOtherLoginPages[] = {
    {"CC021_6", &MakePage<CC021_6>},     {"CC051_4", &MakePage<CC051_4>}, {"CC051_5", &MakePage<CC051_5>},
    {"CC051_5_2", &MakePage<CC051_5_2>}, {"CC051_6", &MakePage<CC051_6>},
};

}  // namespace

std::unique_ptr<IPage> MakeLoginPage(const PageClassRow& row, CLocalShared& shared) {
    const std::span<const PageMaker> families[] = {CardExitPageMakers(),     LoginPageMakers(),
                                                   kOtherLoginPages,         NewPlayerPageMakers(),
                                                   RegistrationPageMakers(), CompetitionNoticePageMakers(),
                                                   CarPresentPageMakers()};
    for (std::span<const PageMaker> makers : families) {
        // A null result moves the search to the next family, so a class name that stood in two
        // lists would be built by the earlier one.
        if (std::unique_ptr<IPage> page = MakeNamedPage(makers, row, shared); page != nullptr) {
            return page;
        }
    }
    return nullptr;
}

}  // namespace tlayout
