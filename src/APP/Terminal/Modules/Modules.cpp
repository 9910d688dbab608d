#include "APP/Terminal/Modules/Modules.h"

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Pages/PageFactory.h"

namespace tlayout {

ModuleSet MakeTerminalModules(CLocalShared& shared) {
    ModuleSet modules;
    for (const ModuleRow& row : Modules()) {
        PageSet pages = MakeModulePages(row, shared);
        if (row.numbering == Numbering::Table) {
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
