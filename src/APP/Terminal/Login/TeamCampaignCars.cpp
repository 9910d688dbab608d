/*
 * Turns the player's cars into a bit mask of campaign models: a car of model 22 sets bit 2, 0x4, a
 * second one changes nothing, and all nine give 0x1FF.
 */
#include "APP/Terminal/Login/TeamCampaignCars.h"

#include "APP/System/Protobuf/service.pb.h"

namespace tlayout {

std::uint32_t check_team_car_flag(const pb::LoadUserResponse& player, const std::vector<std::uint16_t>& carOrder) {
    std::uint32_t mask = 0;
    for (const std::uint16_t place : carOrder) {
        if (place >= player.cars_size()) {
            continue;
        }
        for (std::size_t model = 0; model < std::size(kTeamCampaignModels); ++model) {
            if (player.cars(place).model() == kTeamCampaignModels[model]) {
                mask |= 1u << model;
            }
        }
    }
    return mask;
}

}  // namespace tlayout
