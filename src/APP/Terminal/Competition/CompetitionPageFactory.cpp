/*
 * Pairs the class names of the competition's pages with the functions that construct them, and
 * answers a page row by looking its class up in that table.
 */
#include "APP/Terminal/Competition/CompetitionPages.h"

#include "APP/Terminal/Framework/PageMaker.h"

namespace tlayout {
namespace {

// A page class can only be made by MakeCompetitionPage once it has a row here, under its exact
// class name.
constexpr PageMaker kCompetitionPages[] = {
    {"CC110_1", &MakePage<CC110_1>},     {"CC110_2_1", &MakePage<CC110_2_1>}, {"CC110_2_2", &MakePage<CC110_2_2>},
    {"CC110_3", &MakePage<CC110_3>},     {"CC110_5_1", &MakePage<CC110_5_1>}, {"CC110_5_3", &MakePage<CC110_5_3>},
    {"CC110_6_1", &MakePage<CC110_6_1>}, {"CC110_6_2", &MakePage<CC110_6_2>}, {"CC110_6_3", &MakePage<CC110_6_3>},
    {"CC110_6_4", &MakePage<CC110_6_4>},
};

}  // namespace

std::unique_ptr<IPage> MakeCompetitionPage(const PageClassRow& row, CLocalShared& shared) {
    return MakeNamedPage(kCompetitionPages, row, shared);
}

}  // namespace tlayout
