// The colour pages: the car's default colours, its custom colours and the colour library, saved to the colour files.
#include <algorithm>

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Color/VinylColor.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

// Edits paint live on a working copy, m_bodyMaterial, which is stored in m_colors and reaches a
// file only when key 1 is pressed. The three page handlers share the cursor, the colour index and
// the colour count. Moving to another colour stores the working material under the old index
// before the new colour is loaded over it. The icon, feel type and library number travel beside
// the material in their own members. A custom colour takes its paint from a library entry, so
// saving the library also rewrites the custom files built from it.
constexpr float kColorStep = 0.0025f;
constexpr float kFineFactor = 0.1f;
constexpr float kCoarseFactor = 10.0f;
constexpr int kIconMost = 3;  ///< The page offers one more icon than the files take.
constexpr int kFeelMost = 1;
constexpr float kUnbounded = 1e30f;

/// The value of a colour item 0 to 12, and its top.
float* FindColorValue(CarShaderParam& body, int item, float& most) {
    // The top is set before the switch, so an item without its own limit stays effectively
    // open-ended, and a caller that gets null still has a defined top.
    most = kUnbounded;
    // Components are picked by name: item 4 is 4 - 3 = 1, the y of bodyColor2. The fourth
    // component cannot be reached from here.
    const auto rgb = [](qoVector4& v, int component) { return component == 0 ? &v.x : component == 1 ? &v.y : &v.z; };
    switch (item) {
    case 0:
    case 1:
    case 2:
        return rgb(body.bodyColor1, item);
    case 3:
    case 4:
    case 5:
        return rgb(body.bodyColor2, item - 3);
    case 6:
    case 7:
    case 8:
        return rgb(body.specularColor, item - 6);
    case DebugCarDisp::kItemSpecularPower:
        return &body.scalars[kPaintSpecular];
    case DebugCarDisp::kItemReflectPower:
        return &body.scalars[kPaintReflect];
    case DebugCarDisp::kItemCosinePower:
        most = 1000.0f;
        return &body.scalars[kPaintCosinePower];
    case DebugCarDisp::kItemFresnelCoefficient:
        most = 1.0f;
        return &body.scalars[kPaintFresnel];
    default:
        // Null tells the caller that the cursor is on an item that is not a paint value, such as
        // the colour index or count.
        return nullptr;
    }
}

// The remainder of a negative number is negative in C++, hence the second addition: with 5
// colours, -1 gives (-1 + 5) % 5 = 4, and 5 gives 0. A count of zero or less gives 0 instead of
// dividing by zero.
int Wrap(int value, int count) {
    return count <= 0 ? 0 : (value % count + count) % count;
}

}  // namespace

// Runs on held keys, so a value keeps moving while 8 or 2 is down. Key 8 lowers it and key 2
// raises it; with both down, 8 wins.
void DebugCarDisp::EditColorValue(std::uint32_t held) {
    if ((held & (kKey8 | kKey2)) == 0) {
        return;
    }
    // Left and right only scale the step here: 0.0025 becomes 0.00025 with left and 0.025 with
    // right, and left wins over right.
    float factor = 1.0f;
    if ((held & kKeyLeft) != 0) {
        factor = kFineFactor;
    } else if ((held & kKeyRight) != 0) {
        factor = kCoarseFactor;
    }
    const float step = kColorStep * factor * ((held & kKey8) != 0 ? -1.0f : 1.0f);
    if (m_niCursor == kItemFeelType) {
        // The library page shares the default page's editor, and its warning.
        Sys::Printf(Sys::kLogWarning, "DebugCarDisp::ctrlDefaultColorEdit()　unknown parameter idx...[ %d ]\n",
                    m_niCursor);
        return;
    }
    float most = 0.0f;
    // The clamp keeps a value from falling below zero or passing its top: a fresnel coefficient of
    // 0.99 with a coarse step up stops at 1.0.
    if (float* value = FindColorValue(m_bodyMaterial, m_niCursor, most)) {
        *value = std::clamp(*value + step, 0.0f, most);
    }
}

// Replaces the working material and its companions, so unsaved edits must be stored first. The
// feel type is applied last because it overrides the fresnel values that came with the loaded
// material.
void DebugCarDisp::LoadColor(int kind, int index) {
    m_colors.GetColor(&m_bodyMaterial, kind, index);
    m_niIconId = m_colors.GetIconId(kind, index);
    m_niLibraryNum = m_colors.GetLibraryNum(kind, index);
    m_niFeelType = m_colors.GetFeelType(kind, index);
    ApplyFeelType();
}

// Stores under the current m_niColorIndex, so it must run before the index moves. Nothing is
// written to a file until the caller also calls Write. The flag lets the default page leave the
// library number untouched.
void DebugCarDisp::StoreColor(int kind, bool withLibraryNum) {
    m_colors.SetColor(&m_bodyMaterial, kind, m_niColorIndex);
    m_colors.SetIconId(m_niIconId, kind, m_niColorIndex);
    if (withLibraryNum) {
        m_colors.SetLibraryNum(m_niLibraryNum, kind, m_niColorIndex);
    }
    m_colors.SetFeelType(m_niFeelType, kind, m_niColorIndex);
}

void DebugCarDisp::ApplyFeelType() {
    // A feel type sets the body's fresnel reflect power and constant and the second record's power.
    Game::CarColorManager::GetPaintLight(
        GameInfo::GetInstance().IsNight(), 0, m_bodyMaterial.scalars[kPaintFresnelPower],
        m_bodyMaterial.scalars[kPaintFresnelConstant], m_phongMaterial.scalars[kPaintFresnelPower], m_niFeelType);
}

// The new choice goes into m_colors at once, so stepping to another colour does not lose it. Both
// values stop at their ends and do not wrap.
void DebugCarDisp::StepIconOrFeel(int kind, int step) {
    if (m_niCursor == kItemIconId) {
        m_niIconId = std::clamp(m_niIconId + step, 0, kIconMost);
        m_colors.SetIconId(m_niIconId, kind, m_niColorIndex);
    } else if (m_niCursor == kItemFeelType) {
        m_niFeelType = std::clamp(m_niFeelType + step, 0, kFeelMost);
        m_colors.SetFeelType(m_niFeelType, kind, m_niColorIndex);
        ApplyFeelType();
    }
}

void DebugCarDisp::ShowColor() {
    // On the custom page the default colour stays at m_niDefColorIndex and the custom number is
    // one-based, since 0 stands for no custom colour: index 2 is passed as 3. On the other pages
    // the index itself is the default colour.
    const bool isCustom = m_niColorSet == kCustomColors;
    const int defColor = isCustom ? m_niDefColorIndex : m_niColorIndex;
    const int cusColor = isCustom ? m_niColorIndex + 1 : 0;
    // The variant can be negative when no bonnet is chosen; raising it to 0 keeps the sum below at
    // the category's first entry or later.
    const int bonnet = std::max(0, m_parts.GetVariant(CarPartTable::kBonnet));
    const VinylLayer layer = {.aero = m_partState.aero + CarPartTable::kCategories[CarPartTable::kAero].first,
                              .bonnet = bonnet + CarPartTable::kCategories[CarPartTable::kBonnet].first,
                              .type = m_niVinyl,
                              .color = m_niVinylColor,
                              .defColor = defColor,
                              .cusColor = cusColor};
    getVinylColor(&m_bodyMaterial, m_niCarId, &layer);
    m_viewer->SetColor(defColor, cusColor);
}

// The roll bar variant takes the colour's number, so colour 2 shows variant 2; a colour beyond the
// last variant hides the bar. A car whose bar is not shown is left alone.
void DebugCarDisp::FollowRollBar() {
    if (m_parts.GetVariant(CarPartTable::kRollBar) == CarPartTable::kNone) {
        return;
    }
    if (m_niColorIndex < CarPartTable::kCategories[CarPartTable::kRollBar].count) {
        m_viewer->SetPart(m_parts.Show(CarPartTable::kRollBar, m_niColorIndex));
    } else {
        // A hide names the roll bar's own first id, not the last wing's.
        m_viewer->SetPart(m_parts.Show(CarPartTable::kRollBar, CarPartTable::kNone));
    }
}

void DebugCarDisp::ctrlDefaultColorEdit(std::uint32_t held, std::uint32_t pressed) {
    MoveCursor(0, kColorItemCount - 1);
    EditColorValue(held);
    const int step = (pressed & kKeyLeft) != 0 ? -1 : ((pressed & kKeyRight) != 0 ? 1 : 0);
    if (step != 0) {
        switch (m_niCursor) {
        case kItemColorIndex:
            // Keeps the edited paint under the old index before LoadColor overwrites the working
            // material. Icon and feel type were already stored when they were stepped.
            m_colors.SetColor(&m_bodyMaterial, m_niColorSet, m_niColorIndex);
            m_niColorIndex = Wrap(m_niColorIndex + step, m_niColorCount);
            LoadColor(m_niColorSet, m_niColorIndex);
            FollowRollBar();
            ShowColor();
            break;
        case kItemColorCount:
            // The lower limit of 1 keeps at least one colour for the index to wrap within.
            m_niColorCount = std::clamp(m_niColorCount + step, 1, kDefaultColorLimit);
            m_colors.SetColorCount(m_niColorSet, m_niColorCount);
            break;
        case kItemIconId:
        case kItemFeelType:
            StepIconOrFeel(m_niColorSet, step);
            break;
        default:
            break;
        }
    }
    if ((pressed & kKey1) != 0) {
        StoreColor(m_niColorSet, false);
        m_colors.Write(m_niColorSet);
    }
    if ((pressed & kKey4) != 0) {
        ResetMaterials();
    }
}

void DebugCarDisp::ctrlCustomColorEdit(std::uint32_t /*held*/, std::uint32_t pressed) {
    // The cursor may arrive from a page with paint values; it is lifted past them because this
    // page edits no values, only which library entry a colour uses.
    if (m_niCursor < kItemLibraryNum) {
        m_niCursor = kItemLibraryNum;
    }
    MoveCursor(kItemLibraryNum, kItemColorCount);
    const int step = (pressed & kKeyLeft) != 0 ? -1 : ((pressed & kKeyRight) != 0 ? 1 : 0);
    // Unlike LoadColor, this reads from the library by m_niLibraryNum and leaves that number as it
    // is, so the number must be set before the call.
    const auto loadLibraryColor = [this] {
        m_colors.GetColor(&m_bodyMaterial, kLibraryColors, m_niLibraryNum);
        m_niIconId = m_colors.GetIconId(kLibraryColors, m_niLibraryNum);
        m_niFeelType = m_colors.GetFeelType(kLibraryColors, m_niLibraryNum);
        ApplyFeelType();
    };
    if (step != 0) {
        switch (m_niCursor) {
        case kItemColorIndex:
            m_colors.SetColor(&m_bodyMaterial, m_niColorSet, m_niColorIndex);
            m_niColorIndex = Wrap(m_niColorIndex + step, m_niColorCount);
            m_niLibraryNum = m_colors.GetLibraryNum(m_niColorSet, m_niColorIndex);
            loadLibraryColor();
            ShowColor();
            break;
        case kItemColorCount:
            m_niColorCount = std::clamp(m_niColorCount + step, 1, kCustomColorLimit);
            m_colors.SetColorCount(m_niColorSet, m_niColorCount);
            break;
        case kItemLibraryNum:
            // With an empty library the upper bound would be -1, below the lower one, which
            // std::clamp does not allow; the inner max makes it 0.
            m_niLibraryNum = std::clamp(m_niLibraryNum + step, 0, std::max(0, BodyColorData::GetLibraryColorMax() - 1));
            m_colors.SetLibraryNum(m_niLibraryNum, m_niColorSet, m_niColorIndex);
            loadLibraryColor();
            break;
        default:
            break;
        }
    }
    if ((pressed & kKey1) != 0) {
        StoreColor(m_niColorSet, true);
        m_colors.Write(m_niColorSet);
    }
    if ((pressed & kKey4) != 0) {
        ResetMaterials();
    }
}

void DebugCarDisp::ctrlLibraryColorEdit(std::uint32_t held, std::uint32_t pressed) {
    MoveCursor(0, kColorItemCount - 1);
    EditColorValue(held);
    // Holding left or right repeats here.
    const std::uint32_t repeat = m_pad.repeat;
    const int step = (repeat & kKeyLeft) != 0 ? -1 : ((repeat & kKeyRight) != 0 ? 1 : 0);
    if (step != 0) {
        switch (m_niCursor) {
        case kItemColorIndex:
            // The whole entry is stored, library number included, before the index moves, because
            // LoadColor replaces all of those members.
            StoreColor(kLibraryColors, true);
            m_niColorIndex = Wrap(m_niColorIndex + step, m_niColorCount);
            LoadColor(kLibraryColors, m_niColorIndex);
            break;
        case kItemColorCount:
            // The library only grows here, one entry per step and up to its slot limit. The count
            // and AddLibraryColor must advance together; left does nothing.
            if (step > 0 && m_niColorCount < BodyColorData::kLibrarySlots) {
                ++m_niColorCount;
                m_colors.AddLibraryColor();
            }
            break;
        case kItemIconId:
        case kItemFeelType:
            StepIconOrFeel(kLibraryColors, step);
            break;
        default:
            break;
        }
    }
    if ((pressed & kKey1) != 0) {
        // The entry must be stored before the loop below, so that the custom colours are rebuilt
        // from the new values.
        StoreColor(kLibraryColors, true);
        m_colors.Write(kLibraryColors);
        // The custom colours are references into the library: each car's file follows it. A car whose file names a
        // number that the library lacks, or a library that did not load, keeps its file.
        for (int carId = 0; carId < kCustomRewriteCars; ++carId) {
            // Write takes no car number, so each car's colours are written right after they are
            // loaded, before the next car's turn.
            if (m_colors.LoadCustomFromLibrary(carId)) {
                m_colors.Write(kCustomColors);
            }
        }
        LoadColor(kLibraryColors, m_niColorIndex);
    }
    if ((pressed & kKey4) != 0) {
        ResetMaterials();
    }
}

}  // namespace Mode
