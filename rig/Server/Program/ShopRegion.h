// How the rig tells the game server program the region of its shop, which depends on the edition of the cabinets.
#pragma once

namespace rig {

/// The environment variable that holds the region id in decimal; without it the shop is in Tokyo.
inline constexpr char kShopRegionVariable[] = "GAME_SERVER_REGION_ID";

/// The shop stands in Tokyo. The domestic edition numbers regions by prefecture, an export edition by country.
inline constexpr int kShopRegionDomestic = 13;
inline constexpr int kShopRegionExport = 20;  ///< Japan.

}  // namespace rig
