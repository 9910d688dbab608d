// The kinds of a section's models. A model's name holds the token of its kind.
#pragma once

#include <array>
#include <string_view>

namespace Game {

enum ModelCategory : int {
    kCategoryLong,
    kCategoryNear,
    kCategoryLowDetail,  ///< All that is drawn of a neighbour that is marked low-detail.
    kCategoryRoad,
    kCategoryOnRoad,
    kCategoryBack,        ///< For the developer views.
    kCategoryCast,        ///< Listed, but never drawn.
    kCategoryMirrored,    ///< In the rear-view mirror and on the cars.
    kCategoryBackdrop,    ///< On the cars; it moves with the camera.
    kCategoryRoadLights,  ///< Mirrored in a wet road.
    kCategoryCount,
    kCategoryResident = kCategoryCount,  ///< The models that belong to no section.
};

inline constexpr std::array<std::string_view, kCategoryCount> kCategoryTokens = {
    "_LONG_", "_NEAR_", "_LODM_", "_ROAD_", "_ONRD_", "_BACK_", "_CAST_", "_REFC_", "_RFBG_", "_REFR_"};

/// Clip distances are listed in this order too.
inline constexpr std::array<ModelCategory, kCategoryCount> kDrawOrder = {
    kCategoryRoad, kCategoryOnRoad, kCategoryLong,     kCategoryNear,       kCategoryLowDetail,
    kCategoryCast, kCategoryBack,   kCategoryMirrored, kCategoryRoadLights, kCategoryBackdrop};

using ClipDistances = std::array<float, kCategoryCount>;

}  // namespace Game
