// Number plates: their kinds, the places that they name, and the frames around them.
#pragma once

inline constexpr int kPlateKindCount = 3;
inline constexpr int kAllPlateKinds = 3;  ///< As the kind of a selection to be loaded.
inline constexpr int kPlatePlaceCount = 48;
inline constexpr int kPlateFrameCount = 97;
inline constexpr int kPlateFrameDesignCount = 16;  ///< With design 0, the plain frame.
inline constexpr int kPlateIlluminationCount = 18;

struct NumberPlateSelection {
    int carID = -1;  ///< Whose number the plate shows.
    int place = 30;
    int flame = 0;
    int color = 0;  ///< The plate's kind: CarSpec::plateKind.

    bool operator==(const NumberPlateSelection&) const = default;
};

/// For a kind of 0 to 2.
const char* getPlateKindName(int plateKind);
/// For a place of 1 to 47, in the domestic data set.
const char* getPrefectureName(int place);
/// A place of the export data set, as a country code.
const char* getRegionCountryName(int place);

/// 1 for what is no design.
int getPlateFrameColorNum(int design);
/// 0 unless the design is 1 to 15. The colour is not checked.
int getPlateFrameId(int design, int color);
/// Both answer 0 unless the frame is 1 to 96.
int getPlateFrameDesign(int frame);
int getPlateFrameColor(int frame);
/// Which of the light textures the frame takes; -1 for an unlit frame.
int getPlateFrameIllumination(int frame);
