// The dotted paths by which the versus screens name the values of a link message.
#pragma once

namespace Mode::LinkPath {

// Integers of the car.
inline constexpr char kCarId[] = "car.car_id";
// The region of the car itself. The region of the place where it was last played is a separate
// value, at kPlaceRegionId; as both are integer paths, taking one for the other still compiles.
inline constexpr char kCarRegionId[] = "car.region_id";
inline constexpr char kCarManufacturer[] = "car.manufacturer";
inline constexpr char kCarModel[] = "car.model";
inline constexpr char kCarVisualModel[] = "car.visual_model";
inline constexpr char kCarDefaultColor[] = "car.default_color";
inline constexpr char kCarCustomColor[] = "car.custom_color";
inline constexpr char kCarWheel[] = "car.wheel";
inline constexpr char kCarWheelColor[] = "car.wheel_color";
inline constexpr char kCarAero[] = "car.aero";
inline constexpr char kCarBonnet[] = "car.bonnet";
inline constexpr char kCarWing[] = "car.wing";
inline constexpr char kCarMirror[] = "car.mirror";
inline constexpr char kCarSticker[] = "car.sticker";
inline constexpr char kCarStickerColor[] = "car.sticker_color";
inline constexpr char kCarNeon[] = "car.neon";
inline constexpr char kCarTrunk[] = "car.trunk";
inline constexpr char kCarPlate[] = "car.plate";
inline constexpr char kCarPlateColor[] = "car.plate_color";
inline constexpr char kCarSpecialSticker[] = "car.special_sticker";
inline constexpr char kCarSpecialStickerColor[] = "car.special_sticker_color";
inline constexpr char kCarTunePower[] = "car.tune_power";
inline constexpr char kCarTuneHandling[] = "car.tune_handling";
inline constexpr char kCarLevel[] = "car.level";
inline constexpr char kCarTitle[] = "car.title";
// An integer, unlike the other two team values: car.team_sticker is a boolean and car.team_name a
// text, so the three cannot be read in one way.
inline constexpr char kCarTeamStickerFont[] = "car.team_sticker_font";
inline constexpr char kCarLastPlayedAt[] = "car.last_played_at";
// Two dots, because the place is a message inside the car. Its other values, from kPlacePlaceId to
// kPlaceCountry, are texts and stand in the last group.
inline constexpr char kPlaceRegionId[] = "car.last_played_place.region_id";

// A boolean, which no lookup reads: take it from the message.
inline constexpr char kCarTeamSticker[] = "car.team_sticker";

// Integers of the course.
inline constexpr char kRunAreaId[] = "course.run_area_id";
inline constexpr char kStartRampId[] = "course.start_ramp_id";
// NetManager::SetTimezone writes this into the own message, and refuses outside Vs_SelectTimezone.
inline constexpr char kTimezone[] = "course.timezone";
inline constexpr char kInnerMode[] = "course.innner_mode";
// NetManager::SetAssist fills this from a bool, which an integer field holds as 0 or 1.
inline constexpr char kAssist[] = "course.assist";
inline constexpr char kPlayerNo[] = "course.player_no";
inline constexpr char kPlayerMax[] = "course.player_max";
// Filled from a bool too, by NetManager::SetAutoSelect, in the same state as the run area:
// Vs_SelectRunArea.
inline constexpr char kAutoSelect[] = "course.auto_select";
inline constexpr char kLampDecision[] = "course.lamp_decision";
inline constexpr char kDistDecision[] = "course.dist_decision";
inline constexpr char kRandomSeed[] = "course.random_seed";

// Other integers.
inline constexpr char kBgm[] = "information.bgm";
inline constexpr char kVsStarCount[] = "information.vs_star_count";
inline constexpr char kVsConsecutiveWins[] = "information.vs_consecutive_wins";
inline constexpr char kOwnedMeters[] = "information.owned_meters";
// No dot: the value sits in the message itself, not in its car, course or information part.
inline constexpr char kVsOk[] = "vs_ok";

// Floats.
inline constexpr char kDistBase[] = "course.dist_base";
inline constexpr char kDistNum[] = "course.dist_num";
inline constexpr char kDistRnd[] = "course.dist_rnd";

// Texts.
inline constexpr char kCarName[] = "car.name";
inline constexpr char kCarSearchCode[] = "car.search_code";
inline constexpr char kCarTeamName[] = "car.team_name";
// A text in spite of its ending: the other paths here that end in _id name integers.
inline constexpr char kPlacePlaceId[] = "car.last_played_place.place_id";
inline constexpr char kPlaceShopName[] = "car.last_played_place.shop_name";
inline constexpr char kPlaceCountry[] = "car.last_played_place.country";

}  // namespace Mode::LinkPath
