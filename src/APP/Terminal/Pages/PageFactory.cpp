/*
 * Turns a module's page list into page objects. Each entry's class name is looked up in the page
 * table, and then the factories are asked in turn until one returns a page; a null result passes
 * the class on to the next. A class that no factory takes becomes a CStandInPage, so an entry
 * whose class has a row still gets a page.
 */
#include "APP/Terminal/Pages/PageFactory.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/CarCampaign/CampaignPages.h"
#include "APP/Terminal/CarServices/CarServicesPageFactory.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Login/LoginPageFactory.h"
#include "APP/Terminal/Pages/StandInPage.h"
#include "APP/Terminal/PlayerData/PlayerDataPageFactory.h"
#include "APP/Terminal/Teams/NoticePages.h"
#include "APP/Terminal/Teams/TeamCampaignPages.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

PageSet MakeModulePages(const ModuleRow& module, CLocalShared& shared) {
    PageSet pages;
    for (const PageEntry& entry : module.pages) {
        const PageClassRow* row = FindPageClass(entry.className);
        if (row == nullptr) {
            // The name is a string view and need not end in a null character, hence the explicit
            // length. The entry is then skipped, so the set can be shorter than module.pages.
            Sys::Printf(Sys::kLogErrorT, "MakeModulePages() no row for %.*s\n",
                        static_cast<int>(entry.className.size()), entry.className.data());
            continue;
        }
        std::unique_ptr<IPage> page = MakeLoginPage(*row, shared);
        if (page == nullptr) {
            page = MakeCarCampaignPage(*row, shared);
        }
        if (page == nullptr) {
            page = MakeTeamPage(*row, shared);
        }
        if (page == nullptr) {
            page = MakeTeamNoticePage(*row, shared);
        }
        if (page == nullptr) {
            page = MakeTeamCampaignPage(*row, shared);
        }
        if (page == nullptr) {
            page = MakePlayerDataPage(*row, shared);
        }
        if (page == nullptr) {
            page = MakeCarServicesPage(*row, shared);
        }
        if (page == nullptr) {
            page = MakeCompetitionPage(*row, shared);
        }
        if (page == nullptr) {
            page = std::make_unique<CStandInPage>(*row, shared);
        }
        pages.emplace_back(entry.id, std::move(page));
    }
    return pages;
}

}  // namespace tlayout
