// Names of the race library's values, and the lengths and positions of its courses.
//
// A name getter answers null outside its table. A find function needs the exact name and answers 0 without a match.
#pragma once

#include "Vorna/Interface/rkEnums.h"

#include <string_view>

const char* rkGetCarTypeName(int carType);
const char* rkGetTransmissionName(rk::ETransmission transmission);
const char* rkGetViewName(rk::EView view);
const char* rkGetGameModeName(rk::EGameMode mode);
const char* rkGetStateName(rk::ERaceState state);
const char* rkGetJctSelectName(rk::EJctSelect select);
const char* rkGetSideName(rk::ESide side);
const char* rkGetArrowName(rk::EArrow arrow);
const char* rkGetRegionName(rk::ERegion region);
const char* rkGetGuideName(int guide);
const char* rkGetStoryCharacterName(int character);
const char* rkGetEpisodeName(int episode);
// These three have no name for 0.
const char* rkGetAreaName(int area);
const char* rkGetStageName(int stage);
const char* rkGetRampName(int ramp);

int rkFindCarType(std::string_view name);
rk::ETransmission rkFindTransmission(std::string_view name);
rk::EView rkFindView(std::string_view name);
rk::EGameMode rkFindGameMode(std::string_view name);
rk::ERaceState rkFindState(std::string_view name);
rk::EJctSelect rkFindJctSelect(std::string_view name);
rk::ESide rkFindSide(std::string_view name);
rk::EArrow rkFindArrow(std::string_view name);
int rkFindGuide(std::string_view name);
int rkFindStoryCharacter(std::string_view name);
int rkFindEpisode(std::string_view name);
int rkFindArea(std::string_view name);
int rkFindStage(std::string_view name);
int rkFindRamp(std::string_view name);

// Millimetres and area ids; 0 outside the tables.
float rkGetAreaLength(int area);
float rkGetStageLength(int stage);
int rkGetStageFirstArea(int stage);
int rkGetRampArea(int ramp);
float rkGetRampAZ(int ramp);
