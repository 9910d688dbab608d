#include "APP/Terminal/CarServices/CarServicesPageFactory.h"

#include "APP/Terminal/CarServices/CardSalePages.h"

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
    {"CC061_1", &Make<CC061_1>}, {"CC061_2", &Make<CC061_2>}, {"CC061_2_1", &Make<CC061_2_1>},
    {"CC061_3", &Make<CC061_3>}, {"CC061_4", &Make<CC061_4>}, {"CC061_5", &Make<CC061_5>},
};

}  // namespace

std::unique_ptr<IPage> MakeCarServicesPage(const PageClassRow& row, CLocalShared& shared) {
    for (const PageMaker& maker : kMakers) {
        if (maker.name == row.name) {
            return maker.make(row, shared);
        }
    }
    return nullptr;
}

}  // namespace tlayout
