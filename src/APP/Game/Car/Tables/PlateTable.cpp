/*
 * Names plate kinds and places, and converts between a frame number and its design and colour. The
 * frames of all designs are numbered in one run, described by kDesigns. Colour and illumination
 * are both worked out from the design that getPlateFrameDesign finds.
 */
#include "APP/Game/Car/Tables/PlateTable.h"

#include <iterator>

#include "APP/System/Log/Log.h"

namespace {

constexpr const char* kKindNames[kPlateKindCount] = {"normal", "green", "yellow"};

constexpr const char* kPrefectures[] = {
    "Hokkaido", "Aomori",    "Iwate",     "Miyagi",    "Akita",    "Yamagata",  "Fukushima", "Ibaraki",
    "Tochigi",  "Gunma",     "Saitama",   "Chiba",     "Tokyo",    "Kanagawa",  "Niigata",   "Toyama",
    "Ishikawa", "Fukui",     "Yamanashi", "Nagano",    "Gifu",     "Shizuoka",  "Aichi",     "Mie",
    "Shiga",    "Kyoto",     "Osaka",     "Hyogo",     "Nara",     "Wakayama",  "Tottori",   "Shimane",
    "Okayama",  "Hiroshima", "Yamaguchi", "Tokushima", "Kagawa",   "Ehime",     "Kochi",     "Fukuoka",
    "Saga",     "Nagasaki",  "Kumamoto",  "Oita",      "Miyazaki", "Kagoshima", "Okinawa"};
static_assert(std::size(kPrefectures) == kPlatePlaceCount - 1);

constexpr const char* kCountries[] = {
    "OCR", "ARG", "AUS", "AUT", "BHR", "BEL", "BRA", "BRN", "CAN", "CHL", "CHN", "DNK", "FIN", "FRA", "DEU", "HKG",
    "HUN", "IND", "IDN", "ITA", "JPN", "KOR", "KWT", "MYS", "MEX", "NLD", "NZL", "OMN", "PRY", "PER", "PHL", "QAT",
    "RUS", "SAU", "SGP", "ZAF", "ESP", "SWE", "CHE", "TWN", "THA", "TUR", "ARE", "GBR", "USA", "URY", "VNM"};

// A design owns colorCount consecutive frames from firstFrame. A lit one has as many light
// textures, from firstIllumination.
struct FrameDesign {
    int firstFrame;
    int colorCount;
    int firstIllumination = -1;
};

// Each firstFrame must be the previous one plus its colorCount, because the search looks only at
// where a design ends. The last ends at 91 + 6 = 97, which is kPlateFrameCount.
constexpr FrameDesign kDesigns[kPlateFrameDesignCount] = {
    {0, 1},  {1, 6, 0},  {7, 8},  {15, 10}, {25, 8}, {33, 1}, {34, 8}, {42, 8},
    {50, 1}, {51, 6, 6}, {57, 2}, {59, 8},  {67, 8}, {75, 8}, {83, 8}, {91, 6, 12},
};

constexpr bool IsDecorated(int design) {
    return design > 0 && design < kPlateFrameDesignCount;
}

}  // namespace

const char* getPlateKindName(int plateKind) {
    return kKindNames[plateKind];
}

const char* getPrefectureName(int place) {
    // Places count from 1 here, whereas the country list is indexed from 0.
    return kPrefectures[place - 1];
}

const char* getRegionCountryName(int place) {
    if (place >= 0 && place < std::ssize(kCountries)) {
        return kCountries[place];
    }
    Sys::Printf(Sys::kLogInfo, "getRegionCountryName(): id is Out -> %s [%d]\n", kCountries[0], place);
    return kCountries[0];
}

int getPlateFrameColorNum(int design) {
    return IsDecorated(design) ? kDesigns[design].colorCount : 1;
}

int getPlateFrameId(int design, int color) {
    // Design 2 with colour 7 is frame 14, its last; a colour of 8 would already be the first frame
    // of design 3.
    return IsDecorated(design) ? kDesigns[design].firstFrame + color : 0;
}

int getPlateFrameDesign(int frame) {
    for (int design = 0; design < kPlateFrameDesignCount; ++design) {
        // The first design that ends beyond the frame holds it: frame 53 is below 51 + 6, so it is
        // design 9. Negative frames stop at design 0.
        if (frame < kDesigns[design].firstFrame + kDesigns[design].colorCount) {
            return design;
        }
    }
    return 0;
}

int getPlateFrameColor(int frame) {
    const int design = getPlateFrameDesign(frame);
    return IsDecorated(design) ? frame - kDesigns[design].firstFrame : 0;
}

int getPlateFrameIllumination(int frame) {
    const int first = kDesigns[getPlateFrameDesign(frame)].firstIllumination;
    // Frame 53 has colour 2 in design 9, whose lights start at 6, so it takes texture 8.
    return first == -1 ? -1 : first + getPlateFrameColor(frame);
}
