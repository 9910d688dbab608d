#include "APP/Terminal/CarServices/CarServicesPageFactory.h"

#include "APP/Terminal/CarServices/CardSalePages.h"
#include "APP/Terminal/CarServices/DressUpPages.h"
#include "APP/Terminal/CarServices/SuccessionPages.h"

namespace tlayout {
namespace {

using PageMaker = std::unique_ptr<IPage> (*)(const PageClassRow&, CLocalShared&);

/// A page class of its own, or one of a family built with the family's argument.
template <class Page, auto... kArguments>
std::unique_ptr<IPage> Make(const PageClassRow& row, CLocalShared& shared) {
    return std::make_unique<Page>(row, shared, kArguments...);
}

struct PageRow {
    std::string_view name;
    PageMaker make;
};

constexpr PageRow kPages[] = {
    {"CC061_1", &Make<CC061_1>},
    {"CC061_2", &Make<CC061_2>},
    {"CC061_2_1", &Make<CC061_2_1>},
    {"CC061_3", &Make<CC061_3>},
    {"CC061_4", &Make<CC061_4>},
    {"CC061_5", &Make<CC061_5>},
    {"CC071_1", &Make<CC071_1, CC071_1::Role::First>},
    {"CC071_1_1", &Make<CC071_1, CC071_1::Role::Guide>},
    {"CC071_1_2", &Make<CC071_1, CC071_1::Role::GuideEnd>},
    {"CC071_3", &Make<CC071_3>},
    {"CC071_3_1", &Make<CC071_3_1>},
    {"CC071_4", &Make<CC071_4, false>},
    {"CC071_5", &Make<CC071_4, true>},
    {"CC071_6_1", &Make<CC071_6_1>},
    {"CC071_6_2", &Make<CC071_6_2>},
    {"CC071_7_1", &Make<CC071_7_1>},
    {"CC071_8", &Make<CC071_8>},
    {"CC071_9_1", &Make<CC071_9, false>},
    {"CC071_9_2", &Make<CC071_9, true>},
    {"CC071_10", &Make<CC071_10>},
    {"CC091_1", &Make<CC091_1>},
    {"CC091_2", &Make<CC091_2>},
};

}  // namespace

std::unique_ptr<IPage> MakeCarServicesPage(const PageClassRow& row, CLocalShared& shared) {
    for (const PageRow& page : kPages) {
        if (page.name == row.name) {
            return page.make(row, shared);
        }
    }
    return nullptr;
}

}  // namespace tlayout
