// The team campaign's pages: the early application for a team name. The explanation with the campaign's period, the
// condition of the nine models, the confirmation that sends the application, the refusal of a name, and the three
// ends: applied now, applied before, and over. They end with the compiled numbering (back 42, finish 51); the pages
// that open the details store the event that brings the player back under "next_idx". Main thread only.
#pragma once

#include <memory>

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// The team campaign's page of that class, or null for a class that is none of them.
std::unique_ptr<IPage> MakeTeamCampaignPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
