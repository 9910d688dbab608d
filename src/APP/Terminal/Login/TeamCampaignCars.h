// The team campaign's condition: a player applies only with a car of each of its nine models. Main thread only.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "APP/Terminal/Framework/MessageNames.h"

namespace tlayout {

namespace pb = k529::protobuf;

/// The campaign's car models, in the order of their bits and of the pages' list.
inline constexpr std::uint32_t kTeamCampaignModels[] = {55, 13, 22, 35, 43, 6, 5, 4, 50};
/// Every model's bit: the player meets the condition.
inline constexpr std::uint32_t kAllTeamCampaignModels = (1u << std::size(kTeamCampaignModels)) - 1;

/// Bit j for each model j of kTeamCampaignModels that a car of the car order has; `carOrder` holds indexes into the
/// player's cars, and one beyond them counts as no car.
std::uint32_t check_team_car_flag(const pb::LoadUserResponse& player, const std::vector<std::uint16_t>& carOrder);

}  // namespace tlayout
