#include "APP/Terminal/CarServices/CarServicesPageFactory.h"

#include "APP/Terminal/CarServices/CardSalePages.h"
#include "APP/Terminal/CarServices/DressUpPages.h"
#include "APP/Terminal/CarServices/SuccessionPages.h"

namespace tlayout {
namespace {

template <class Page>
std::unique_ptr<IPage> Make(const PageClassRow& row, CLocalShared& shared) {
    return std::make_unique<Page>(row, shared);
}

struct PageMaker {
    std::string_view name;
    std::unique_ptr<IPage> (*make)(const PageClassRow&, CLocalShared&);
};

constexpr PageMaker kMakers[] = {
    {"CC061_1", &Make<CC061_1>},     {"CC061_2", &Make<CC061_2>},     {"CC061_2_1", &Make<CC061_2_1>},
    {"CC061_3", &Make<CC061_3>},     {"CC061_4", &Make<CC061_4>},     {"CC061_5", &Make<CC061_5>},
    {"CC091_1", &Make<CC091_1>},     {"CC091_2", &Make<CC091_2>},     {"CC071_3", &Make<CC071_3>},
    {"CC071_3_1", &Make<CC071_3_1>}, {"CC071_6_1", &Make<CC071_6_1>}, {"CC071_6_2", &Make<CC071_6_2>},
    {"CC071_10", &Make<CC071_10>},   {"CC071_8", &Make<CC071_8>},     {"CC071_7_1", &Make<CC071_7_1>},
};

}  // namespace

std::unique_ptr<IPage> MakeCarServicesPage(const PageClassRow& row, CLocalShared& shared) {
    struct SuccessionRow {
        std::string_view name;
        CC071_1::Role role;
    };
    static constexpr SuccessionRow kSuccession[] = {
        {"CC071_1", CC071_1::Role::First}, {"CC071_1_1", CC071_1::Role::Guide}, {"CC071_1_2", CC071_1::Role::GuideEnd}};
    for (const SuccessionRow& succession : kSuccession) {
        if (succession.name == row.name) {
            return std::make_unique<CC071_1>(row, shared, succession.role);
        }
    }
    if (row.name == "CC071_9_1" || row.name == "CC071_9_2") {
        return std::make_unique<CC071_9>(row, shared, row.name == "CC071_9_2");
    }
    if (row.name == "CC071_4" || row.name == "CC071_5") {
        return std::make_unique<CC071_4>(row, shared, row.name == "CC071_5");
    }
    for (const PageMaker& maker : kMakers) {
        if (maker.name == row.name) {
            return maker.make(row, shared);
        }
    }
    return nullptr;
}

}  // namespace tlayout
