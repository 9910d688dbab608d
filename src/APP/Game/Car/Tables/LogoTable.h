// Which badge each car wears, and the names that menus show beside it.
#pragma once

#include <array>

inline constexpr int kLogoCount = 76;
inline constexpr int kNoLogo = kLogoCount;

enum LogoSize : int { kLogoSmall, kLogoLarge, kLogoBothSizes };

/// A car can change its badge with its paint: callers pass the default colour as the `selector`.
struct CarLogos {
    static constexpr int kSelectorCount = 8;
    static constexpr int kUsualMask = 63;

    int GetVariant(int selector) const {
        return selector >= 0 && selector < kSelectorCount && (variantMask >> selector & 1) != 0 ? 0 : 1;
    }
    bool HasTwo() const { return logo[0] != logo[1]; }

    std::array<int, 2> logo = {kNoLogo, kNoLogo};
    int variantMask = kUsualMask;  ///< The selectors that choose the first.
};

/// -1 for a car without a badge.
int getLogoRow(int carId);
CarLogos getCarLogos(int carId);
/// kNoLogo for a car without a badge, or a selector outside 0 to 7.
int getLogoNumber(int carId, int selector);

struct LogoNames {
    int maker;
    int model;
};

/// Message ids, for a logo of 0 to 75.
LogoNames getLogoNames(int logo);

/// Empty for what is no logo.
const char* getMenuCarMakerName(int logo);
const char* getMenuCarName(int logo);
