/*
 * Builds the page for a class row by trying the card sale, take-over and dress-up tables in that
 * order; the first table that yields a page ends the search, and null means that none did.
 */
#include "APP/Terminal/CarServices/CarServicesPageFactory.h"

#include "APP/Terminal/CarServices/DressUpPages.h"

namespace tlayout {
namespace {

constexpr PageMaker kDressUpPages[] = {
    {"CC091_1", &MakePage<CC091_1>},
    {"CC091_2", &MakePage<CC091_2>},
};

}  // namespace

std::unique_ptr<IPage> MakeCarServicesPage(const PageClassRow& row, CLocalShared& shared) {
    const std::span<const PageMaker> families[] = {CardSalePageMakers(), SuccessionPageMakers(), kDressUpPages};
    for (std::span<const PageMaker> makers : families) {
        if (std::unique_ptr<IPage> page = MakeNamedPage(makers, row, shared); page != nullptr) {
            return page;
        }
    }
    return nullptr;
}

}  // namespace tlayout
