/*
 * Turns a car's packed aura integer into colours and a strength, packs a new one from style values
 * and a total, and hands the decoded result to the effect manager. The colours come from tables
 * worked out at compile time, so a lookup is only a range check and an index. Setup gives the aura
 * model and the billboards the same work number and strength, and afterwards SetAuraMatrix has to
 * move both. The draw switch behind SetMenuDraw is shared by the works, not kept for each.
 */
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"

#include <algorithm>
#include <array>

#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace MenuAuraEffect {
namespace {

constexpr int kSteps = kStyleMax - kStyleMin + 1;  ///< Nine values on each axis.
constexpr float kByteScale = 255.0f;

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

/// The colours at -4, 0 and +4: rows by smooth/rough, columns by cool/wild.
using Controls = std::array<std::array<Rgb, 3>, 3>;
using Table = std::array<std::array<Rgb, kSteps>, kSteps>;

// Indexed by ColorType, so the blocks must stay in the order background, model, billboards. All
// three are in 0 to 1 here; GetAuraColor scales the background later.
constexpr Controls kControls[] = {
    // Background.
    {{{{{0.0f, 0.4f, 0.4f}, {0.0f, 0.0f, 0.4f}, {0.2f, 0.0f, 0.4f}}},
      {{{0.0f, 0.4f, 0.0f}, {0.2f, 0.2f, 0.2f}, {0.4f, 0.0f, 0.4f}}},
      {{{0.4f, 0.4f, 0.0f}, {0.4f, 0.2f, 0.0f}, {0.4f, 0.0f, 0.0f}}}}},
    // The aura model.
    {{{{{0.29f, 1.0f, 0.91f}, {0.17f, 0.29f, 1.0f}, {0.21f, 0.0f, 1.0f}}},
      {{{0.38f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.31f, 1.0f}}},
      {{{1.0f, 1.0f, 0.25f}, {1.0f, 0.36f, 0.0f}, {1.0f, 0.1f, 0.0f}}}}},
    // The billboards.
    {{{{{0.65f, 0.98f, 0.92f}, {0.15f, 0.46f, 1.0f}, {1.0f, 0.22f, 1.0f}}},
      {{{1.0f, 0.67f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.61f, 1.0f}}},
      {{{1.0f, 0.54f, 0.0f}, {0.89f, 1.0f, 0.22f}, {1.0f, 0.65f, 0.0f}}}}},
};

constexpr Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

/// Each entry is the bilinear mix of the four control colours of its quadrant.
constexpr Table Interpolate(const Controls& controls) {
    Table table{};
    constexpr int kHalf = kStyleMax;
    for (int row = 0; row < kSteps; ++row) {
        // Rows 0 to 3 belong to the first quadrant and 4 to 8 to the second. Row 8 gets the share
        // (8 - 4) / 4 = 1, which lands exactly on the last control row.
        const int rowQuadrant = row < kHalf ? 0 : 1;
        const float rowShare = static_cast<float>(row - rowQuadrant * kHalf) / kHalf;
        for (int column = 0; column < kSteps; ++column) {
            const int columnQuadrant = column < kHalf ? 0 : 1;
            const float columnShare = static_cast<float>(column - columnQuadrant * kHalf) / kHalf;
            const auto& upper = controls[rowQuadrant];
            const auto& lower = controls[std::min(rowQuadrant + 1, 2)];
            const Rgb top = Mix(upper[columnQuadrant], upper[std::min(columnQuadrant + 1, 2)], columnShare);
            const Rgb bottom = Mix(lower[columnQuadrant], lower[std::min(columnQuadrant + 1, 2)], columnShare);
            // For the background at row 0, column 2, the column share 0.5 mixes {0, 0.4, 0.4} and
            // {0, 0, 0.4} to {0, 0.2, 0.4}, and the row share 0 keeps that.
            table[row][column] = Mix(top, bottom, rowShare);
        }
    }
    return table;
}

constexpr std::array<Table, 3> kTables = {Interpolate(kControls[0]), Interpolate(kControls[1]),
                                          Interpolate(kControls[2])};

/// Total points from which a level begins, highest first; the comparisons are strict.
struct LevelRow {
    std::uint32_t above;
    std::uint32_t level;
};
// A total of 5000 is the first with level 1; 10000 is still level 1 and 10001 is level 2.
constexpr LevelRow kLevels[] = {{500000, 5}, {100000, 4}, {30000, 3}, {10000, 2}, {4999, 1}};

// Stored styles run from 4 to 12. The four bits can also hold 0 to 3 and 13 to 15, which would
// index outside the tables.
constexpr int kLowestIndex = kStyleBias + kStyleMin;
constexpr int kHighestIndex = kStyleBias + kStyleMax;
constexpr int kHighestLevel = 5;

bool IsStyleIndex(int index) {
    return index >= kLowestIndex && index <= kHighestIndex;
}

}  // namespace

// An aura of 0 is rejected here too: its stored styles are 0, which stands for -8.
qoColor GetAuraColor(std::uint32_t aura, int type) {
    const int coolWild = static_cast<int>((aura >> kCoolWildShift) & 0xF);
    if (!IsStyleIndex(coolWild)) {
        Sys::Printf(Sys::kLogWarningD,
                    "MenuAuraEffect::GetAuraColor(). cool_wild[ %d ] is not normal value...by aura[ %d ]\n",
                    coolWild - kStyleBias, static_cast<int>(aura));
        return {};
    }
    const int smoothRough = static_cast<int>((aura >> kSmoothRoughShift) & 0xF);
    if (!IsStyleIndex(smoothRough)) {
        Sys::Printf(Sys::kLogWarningD,
                    "MenuAuraEffect::GetAuraColor(). smooth_rough[ %d ] is not normal value...by aura[ %d ]\n",
                    smoothRough - kStyleBias, static_cast<int>(aura));
        return {};
    }
    if (type < kBackground || type > kBillboard) {
        Sys::Printf(Sys::kLogWarningD, "MenuAuraEffect::GetAuraColor(). unknown type... iType[ %d ]\n", type);
        return {};
    }
    // Smooth/rough picks the row and cool/wild the column, as in the control colours.
    const Rgb& entry = kTables[type][smoothRough - kLowestIndex][coolWild - kLowestIndex];
    // A background component of 0.4 becomes 102. Alpha stays 1 for each type, and Setup reads it
    // as the sign that the styles were valid.
    const float scale = type == kBackground ? kByteScale : 1.0f;
    return {entry.r * scale, entry.g * scale, entry.b * scale, 1.0f};
}

// Levels 1 to 5 become powers 0 to 4. Level 0 gives -1 without a warning, 6 and 7 give -1 with
// one.
int GetAuraPower(std::uint32_t aura) {
    const int level = static_cast<int>(aura & kLevelMask);
    if (level > kHighestLevel) {
        Sys::Printf(Sys::kLogWarningD,
                    "MenuAuraEffect::GetAuraPower(). level[ %d ] is not normal value...by aura[ %d ]\n", level - 1,
                    static_cast<int>(aura));
        return -1;
    }
    return level - 1;
}

// Styles 2 and -3 with a total of 30001 give (10 << 7) + 40 + 3 = 1323, which decodes to stored
// styles 10 and 5 and level 3. The styles are not checked, so one outside its range would spill
// into the other bits or be refused when read.
std::uint32_t MakeAuraCode(int coolWild, int smoothRough, std::uint32_t total) {
    std::uint32_t level = 0;
    for (const LevelRow& row : kLevels) {
        if (total > row.above) {
            level = row.level;
            break;
        }
    }
    // The middle term is the smooth/rough value plus 8, shifted left by 3; it has to change along
    // with kSmoothRoughShift and kStyleBias.
    return (static_cast<std::uint32_t>(coolWild + kStyleBias) << kCoolWildShift) |
           static_cast<std::uint32_t>(smoothRough * 8 + 64) | level;
}

qoColor Setup(int work, TextureRender* render, const k529::protobuf::Car& car, std::uint32_t drawFlags) {
    EffectManager* const effects = EffectManager::GetInstance();
    // Cleared before the car is looked at, so that a car without an aura does not keep the glow of
    // the one shown before it in this work.
    if (effects != nullptr) {
        effects->GetAuraModel().ResetWork(work);
        effects->GetCarEffectWork().ResetAura(work);
    }
    if (!car.has_aura()) {
        return {};
    }
    qoColor result = GetAuraColor(car.aura(), kBackground);
    const qoColor model = GetAuraColor(car.aura(), kModel);
    const qoColor billboard = GetAuraColor(car.aura(), kBillboard);
    const int power = GetAuraPower(car.aura());
    // A car of level 0 also ends here, since its power is -1. The result keeps its colour but gets
    // alpha 0, which callers take as not shown.
    if (power < 0 || work < 0 || result.a <= 0.0f) {
        Sys::Printf(Sys::kLogWarning, "MenuAuraEffect::Setup(). faild.... iWorkID: %d, power: %d, colorBG.a: %.2f\n",
                    work, power, static_cast<double>(result.a));
        result.a = 0.0f;
        return result;
    }
    if (effects == nullptr) {
        result.a = 0.0f;
        return result;
    }
    // The matrix is only a start value; SetAuraMatrix replaces it once the car's pose is known.
    const qoMatrix identity = qoMatrix::Identity();
    const int carId = static_cast<int>(car.visual_model());
    SetMenuDraw(1);
    effects->GetAuraModel().SetAura(work, carId, 0, identity, model, power, render, drawFlags);
    effects->GetAuraModel().SetDisp(work, 1);
    effects->SetCarEffect(static_cast<unsigned>(work), carId, false);
    CarEffectWork& billboards = effects->GetCarEffectWork();
    billboards.SetAuraMatrix(work, identity);
    billboards.SetAuraColor(work, billboard);
    billboards.SetAuraValue(work, power);
    billboards.SetAuraTextureRender(work, render);
    billboards.SetAuraDisp(work, true);
    result.a = 1.0f;
    return result;
}

void SetMenuDraw(int flag) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        effects->SetDrawSwitch(EffectManager::kCarAura, flag == 1);
    }
}

void SetAuraMatrix(int work, const qoMatrix& matrix) {
    if (EffectManager* const effects = EffectManager::GetInstance()) {
        // The model and the billboards hold separate matrices, and updating just one would pull
        // the glow apart.
        effects->GetAuraModel().SetMatrix(work, matrix);
        effects->GetCarEffectWork().SetAuraMatrix(work, matrix);
    }
}

}  // namespace MenuAuraEffect
