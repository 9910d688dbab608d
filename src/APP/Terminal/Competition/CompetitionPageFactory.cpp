#include "APP/Terminal/Competition/CompetitionPages.h"

namespace tlayout {

std::unique_ptr<IPage> MakeCompetitionPage(const PageClassRow& row, CLocalShared& shared) {
    if (row.name == "CC110_1") {
        return std::make_unique<CC110_1>(row, shared);
    }
    if (row.name == "CC110_2_1") {
        return std::make_unique<CC110_2_1>(row, shared);
    }
    if (row.name == "CC110_2_2") {
        return std::make_unique<CC110_2_2>(row, shared);
    }
    if (row.name == "CC110_3") {
        return std::make_unique<CC110_3>(row, shared);
    }
    if (row.name == "CC110_5_1") {
        return std::make_unique<CC110_5_1>(row, shared);
    }
    if (row.name == "CC110_5_3") {
        return std::make_unique<CC110_5_3>(row, shared);
    }
    if (row.name == "CC110_6_1") {
        return std::make_unique<CC110_6_1>(row, shared);
    }
    if (row.name == "CC110_6_2") {
        return std::make_unique<CC110_6_2>(row, shared);
    }
    if (row.name == "CC110_6_3") {
        return std::make_unique<CC110_6_3>(row, shared);
    }
    if (row.name == "CC110_6_4") {
        return std::make_unique<CC110_6_4>(row, shared);
    }
    return nullptr;
}

}  // namespace tlayout
