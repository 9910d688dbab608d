// The data card of one team, which every page that shows a team writes into the page text table: its name, home shop
// and region, founding date and days since, leader, members and cars, the card's titles and the sticker's name.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/System/Protobuf/k529.pb.h"
#include "APP/Terminal/Framework/PageValueStore.h"

namespace tlayout {

/// What a team's card shows.
struct TeamDataDisp {
    std::string shopName;         ///< Of the home shop.
    int regionId = 0;             ///< Of the home shop.
    std::uint32_t createdAt = 0;  ///< Seconds since 1970; 0 for a team founded just now: today and 0 days.
    std::string leader;           ///< The leader's car name.
    int leaderRegionId = 0;       ///< Shown only with the region flag.
    int members = 0;
    int memberCars = 0;
};

/// The card of a team as the server describes it; a team without a home place has the empty one.
TeamDataDisp makeTeamDataDisp(const k529::protobuf::Team& team);

/// Writes every text of the card, replacing what was there. With `withRegion` the leader line names his region too.
void setTeamDataTexts(CPageTextMap& texts, const std::string& teamName, const TeamDataDisp& card, int withRegion);

}  // namespace tlayout
