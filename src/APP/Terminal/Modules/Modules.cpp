#include "APP/Terminal/Modules/Modules.h"

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/LoginModules.h"
#include "APP/Terminal/Pages/PageFactory.h"

namespace tlayout {

ModuleSet MakeTerminalModules(CLocalShared& shared) {
    ModuleSet modules;
    for (const ModuleRow& row : Modules()) {
        PageSet pages = MakeModulePages(row, shared);
        if (row.state == kStateC021) {
            modules.push_back(std::make_unique<CC021>(row, std::move(pages), shared));
        } else if (row.state == kStateC051) {
            modules.push_back(std::make_unique<CC051>(row, std::move(pages)));
        } else if (row.numbering == Numbering::Table) {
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
