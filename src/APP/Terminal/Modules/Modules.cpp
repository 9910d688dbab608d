/*
 * Builds the set of modules from the table that Modules() returns. For each row it makes the pages
 * first, then the class that belongs to the row's state, and hands the pages over to it. A row
 * without a class of its own gets a plain CStateControl with an empty transition table, so the set
 * has one entry for each row, in the same order.
 */
#include "APP/Terminal/Modules/Modules.h"

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarCampaignModule.h"
#include "APP/Terminal/Modules/CarModules.h"
#include "APP/Terminal/Modules/CarPresentModule.h"
#include "APP/Terminal/Modules/LoginModules.h"
#include "APP/Terminal/Modules/NoticeModules.h"
#include "APP/Terminal/Modules/TeamModules.h"
#include "APP/Terminal/Pages/PageFactory.h"

namespace tlayout {
namespace {

/// The module of a row whose rules are written; null for the others.
std::unique_ptr<IModule> MakeModule(const ModuleRow& row, PageSet&& pages, CLocalShared& shared) {
    // Adding a module class means adding a case here; without one its row silently falls back to a
    // module with no transitions.
    switch (row.state) {
    case kStateC021:
        return std::make_unique<CC021>(row, std::move(pages), shared);
    case kStateC051:
        return std::make_unique<CC051>(row, std::move(pages));
    case kStateC051a:
        return std::make_unique<CC051a>(row, std::move(pages), shared);
    case kStateC051b:
        return std::make_unique<CC051b>(row, std::move(pages));
    case kStateC051_10:
        return std::make_unique<CC051_10>(row, std::move(pages));
    case kStateC122:
        return std::make_unique<CC122>(row, std::move(pages), shared);
    case kStateC061:
        return std::make_unique<CC061>(row, std::move(pages), shared);
    case kStateC071:
        return std::make_unique<CC071>(row, std::move(pages));
    case kStateC081:
        return std::make_unique<CC081>(row, std::move(pages));
    case kStateC091:
        return std::make_unique<CC091>(row, std::move(pages));
    case kStateC110:
        return std::make_unique<CC110>(row, std::move(pages));
    case kStateC121:
        return std::make_unique<CC121>(row, std::move(pages), shared);
    case kStateC141:
        return std::make_unique<CC141>(row, std::move(pages), shared);
    case kStateC181:
        return std::make_unique<CC181>(row, std::move(pages));
    case kStateC171:
        return std::make_unique<CC171>(row, std::move(pages));
    default:
        // The pages are still untouched on this path, because the parameter is an rvalue reference
        // and nothing has moved from it. The caller relies on that to give them to the fallback
        // module.
        return nullptr;
    }
}

}  // namespace

// Several modules are handed this shared data by reference, so it has to live longer than the
// returned set.
ModuleSet MakeTerminalModules(CLocalShared& shared) {
    ModuleSet modules;
    for (const ModuleRow& row : Modules()) {
        PageSet pages = MakeModulePages(row, shared);
        // std::move is only a cast here; the pages leave this variable when a case in MakeModule()
        // constructs its module.
        if (std::unique_ptr<IModule> module = MakeModule(row, std::move(pages), shared); module != nullptr) {
            modules.push_back(std::move(module));
        } else if (row.numbering == Numbering::Table) {
            // The numbering decides the event type, since table events and compiled events are
            // separate types with their own rows.
            modules.push_back(std::make_unique<CStateControl<TableEvent>>(row, std::move(pages),
                                                                          std::span<const TransRow<TableEvent>>()));
        } else {
            modules.push_back(std::make_unique<CStateControl<CompiledEvent>>(
                row, std::move(pages), std::span<const TransRow<CompiledEvent>>()));
        }
    }
    return modules;
}

}  // namespace tlayout
