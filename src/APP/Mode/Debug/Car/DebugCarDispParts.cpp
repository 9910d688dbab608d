// The car's set-up, its parts, wheels, plate and sticker, and the pages that choose the car and what it wears.
#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/System/Lua/Query.h"

namespace Mode {
namespace {

constexpr const char* kStickerFile = "data/TEST/vell-y4/lua/TeamSticker_Test.lua";
// Places count from 1, so this is also the highest one. SetNumberPlate wraps 0 to 47 and 48 to 1.
constexpr int kPlaceCount = 47;
// Names ending in Most are the highest value allowed, itself included, and 0 is the lowest: 97
// values here. Those ending in Count are one past the highest, which is why the font wraps at
// kFontCount - 1.
constexpr int kFlameMost = 96;
constexpr int kFontCount = 5;
constexpr int kDressUpMost = 105;
constexpr int kHeightDownMost = 3;
constexpr int kVinylTypeMost = 36;
constexpr int kBonnetMost = 5;
constexpr int kMirrorMost = 2;
constexpr int kAeroMost = 6;
constexpr int kBlendPreviewMost = 15;
constexpr int kLodModes = 3;
constexpr int kFirstTireId = 172;
/// Half the width of a tyre at the width scale 1: narrower tyres stand further in by the difference.
constexpr float kHalfTireWidth = 2.45f * 0.5f;
// Indices above this one ask the script for a name; 0 leaves the car without a sticker.
constexpr int kStickerIndexNone = 0;

/// The part categories that page 1's cursor passes over: the levels of detail and the copies of a run.
constexpr bool IsSkippedCategory(int category) {
    // Moving down from category 2 passes 3 and stops at 4. Category 0 must stay out of this list:
    // it is the place that sure to exist ends the cursor's search in ctrlPartsView.
    constexpr int kSkipped[] = {1,  3,  7,  9,  13, 18, 20, 22, 25, 27, 29, 30,
                                31, 33, 34, 35, 37, 38, 39, 41, 42, 43, 45, 46};
    return std::ranges::find(kSkipped, category) != std::end(kSkipped);
}

/// The lights whose switches set-up applies, with their category.
struct LightPart {
    // Indexes m_partState.lights, whereas the field below indexes the part categories; the two
    // numberings are separate.
    int light;
    int category;
};
// The rear light is not listed, as it has no switch of its own here: SetupCar makes it follow the
// brake light.
constexpr LightPart kLightParts[] = {
    {PartSwitchState::kHeadLight, CarPartTable::kHeadLight},
    {PartSwitchState::kRightBlinker, CarPartTable::kRightBlinker},
    {PartSwitchState::kLeftBlinker, CarPartTable::kLeftBlinker},
    {PartSwitchState::kRunningLight, CarPartTable::kRunningLight},
    {PartSwitchState::kBrakeLight, CarPartTable::kBrakeLight},
};

// Jumps to the opposite end and does not carry the remainder over, which suits steps of one. With
// a top of 6, 7 gives 0 and -1 gives 6, but -3 gives 6 as well.
int WrapTo(int value, int most) {
    return value < 0 ? most : (value > most ? 0 : value);
}

// Opens the script anew on each call and answers 0 if it does not load or gives no number.
int StickerCount() {
    LuaObject script(kStickerFile);
    return script.isError() ? 0 : Sys::Lua::AskInt(script, "GetTeamStickerListMax").value_or(0);
}

}  // namespace

// Carries out what a part switch asked for, in a fixed order: the part requests, then the tyre
// positions, then the vinyl. The tyres come after the requests because ReadTirePos asks the viewer
// whether the car is set up.
void DebugCarDisp::ApplyPartResult(const PartSwitchResult& result) {
    for (const PartRequest& request : result.requests) {
        m_viewer->SetPart(request);
    }
    if (result.readsTires) {
        ReadTirePos(m_viewer->IsCarSetup());
    }
    if (result.appliesVinyl) {
        m_viewer->SetVinyl(m_niVinyl, m_niVinylColor);
    }
}

// Takes a part id, not a category, so callers look it up as kCategories[category].first. m_parts
// decides what changes and ApplyPartResult hands it to the viewer. Nothing happens while the parts
// are inactive.
void DebugCarDisp::SwitchPart(int id) {
    if (!m_parts.IsActive()) {
        return;
    }
    ApplyPartResult(m_parts.Switch(id, m_partState));
}

// Brings the viewer, the part variants, the tyres, the effects and the paint in line with
// m_niCarId. Callers set m_niCarId and m_bSpecialCar first. The light switches, vinyl, plate and
// height chosen on the pages are applied again to an ordinary car, so they outlast a change of
// car; the part variants start over from 0.
void DebugCarDisp::SetupCar() {
    m_parts.SetVariants(0, CarPartTable::kCategoryCount - 1, 0);
    // Reads the flag as the caller left it. A special car has its part table reset and skips the
    // rest of this branch: no wing, lights, vinyl, plate or sticker is sent.
    if (m_bSpecialCar) {
        m_parts.Reset(true);
    } else {
        m_viewer->ResetCar(m_niCarId);
        m_parts.Reset(false);
        m_viewer->SetPart(m_parts.Show(CarPartTable::kWing, 0));
        // These start hidden. The vinyl chosen on the page is given back by the SetVinyl call
        // below.
        for (const int category : {int{CarPartTable::kNeon}, int{CarPartTable::kNeonBase}, int{CarPartTable::kVinyl}}) {
            m_viewer->SetPart(m_parts.Show(category, CarPartTable::kNone));
        }
        if (!m_partState.isOpeningShown) {
            m_viewer->SetPart(m_parts.Show(CarPartTable::kOpen, CarPartTable::kNone));
        }
        // Shows or hides each light by its kept switch, so the viewer agrees with m_partState
        // after ResetCar.
        for (const LightPart& part : kLightParts) {
            m_viewer->SetPart(m_parts.Show(part.category, m_partState.lights[part.light] ? 0 : CarPartTable::kNone));
        }
        const bool brakes = m_partState.lights[PartSwitchState::kBrakeLight];
        m_viewer->SetPart(m_parts.Show(CarPartTable::kRearLight, brakes ? 0 : CarPartTable::kNone));
        m_viewer->SetVinyl(m_niVinyl, m_niVinylColor);
        ShowColor();
        // The plate needs the car's id before the call, since SetNumberPlate takes the plate's
        // colour from that car's spec.
        m_plate.carID = m_viewer->GetCarId();
        SetNumberPlate(m_plate);
        m_viewer->SetHeightDown(m_niHeightDown);
        // Two ranges keep the chosen sticker: the cars up to kLastTeamStickerCar and those past
        // kLastOrdinaryCar. The cars in between go to the other branch.
        if (m_niCarId <= kLastTeamStickerCar || m_niCarId > kLastOrdinaryCar) {
            SetTeamSticker(m_niStickerIndex, m_niStickerFont);
        } else {
            // The rivals' cars wear what they race with, and no sticker.
            const ProCarParam preset = getProCarParam(m_niCarId);
            // A preset wheel of 0 leaves the wheels as they are.
            if (preset.wheel != 0) {
                // Has to be stored before SetWheel, which limits it to the wheel's colours and
                // sends it along with the wheel.
                m_partState.wheelColor = preset.wheelColor;
                SetWheel(preset.wheel);
                SwitchPart(kFirstTireId);
            }
            // The choice itself is cleared, not just the display, so the next car that may wear a
            // sticker starts without one.
            m_niStickerIndex = 0;
            m_niStickerFont = 0;
            m_sticker = {};
            m_viewer->SetTeamSticker(m_sticker);
        }
    }
    // From here on the flag follows the car's id, whatever the caller had set. ReadTirePos, just
    // below, uses it to tell whether the width corrections apply.
    m_bSpecialCar = m_niCarId >= kFirstSpecialCar;
    // False leaves out the second width correction, the one meant for a car that is already set
    // up.
    ReadTirePos(false);
    for (int slot = 0; slot < kEffectSlots; ++slot) {
        SetupCarEffect(slot, false);
    }

    m_colors.Load(m_niCarId);
    m_niIconId = m_colors.GetIconId(m_niColorSet, m_niColorIndex);
    m_niLibraryNum = m_colors.GetLibraryNum(m_niColorSet, m_niColorIndex);
    m_niFeelType = m_colors.GetFeelType(m_niColorSet, m_niColorIndex);
    ApplyFeelType();
    // The colour index is carried over from the previous car, which may have had more colours:
    // index 5 in a set of 4 falls back to 0.
    if (m_niColorIndex >= m_colors.GetColorCount(m_niColorSet)) {
        m_niColorIndex = 0;
    }
    m_colors.GetColor(&m_bodyMaterial, m_niColorSet, m_niColorIndex);
    FollowRollBar();
    m_niColorCount = std::max(1, m_colors.GetColorCount(m_niColorSet));
}

// Limits the wheel, gives the same variant to the whole range of wheel categories, and sends one
// request under the right wheel's id. Below 0 the wheel stays at 0; above kWheelMax it becomes
// kNone and is hidden. The tyres are read again at the end, since the wheel has changed.
void DebugCarDisp::SetWheel(int wheel) {
    const int shown = wheel < 0 ? 0 : (wheel > CarPartTable::kWheelMax ? CarPartTable::kNone : wheel);
    m_parts.SetVariants(CarPartTable::kWheelRight, CarPartTable::kWheelLeftHigh, shown);
    const int colors = shown == CarPartTable::kNone ? 0 : getWheelColorNum(shown);
    // With 3 colours, a wanted colour of 5 becomes 2. The inner max matters for a wheel without
    // colours: the top would otherwise be -1, below the lower bound, which std::clamp does not
    // allow.
    m_partState.wheelColor = std::clamp(m_partState.wheelColor, 0, std::max(0, colors - 1));
    m_viewer->SetPart({.id = CarPartTable::kCategories[CarPartTable::kWheelRight].first,
                       .isShown = shown != CarPartTable::kNone,
                       .a = shown,
                       .b = m_partState.wheelColor});
    ReadTirePos(m_viewer->IsCarSetup());
}

// Reads the positions afresh from the script and then moves them, so that repeated calls do not
// add the corrections up. Wheels 0 and 1 are the front pair, 2 and 3 the rear pair, and the x of
// each pair moves in opposite directions. A failed script or a missing answer counts as 0.
void DebugCarDisp::ReadTirePos(bool isSetUp) {
    const char* name = getCarIdName(m_niCarId);
    LuaObject tires(CarFile::TireScript(name).c_str());
    for (int wheel = 0; wheel < 4; ++wheel) {
        float* axes[] = {&m_tires[wheel].x, &m_tires[wheel].y, &m_tires[wheel].z};
        for (int axis = 0; axis < 3; ++axis) {
            *axes[axis] = tires.isError() ? 0.0f
                                          : Sys::Lua::AskFloat(tires, "GetTirePos", name, static_cast<double>(wheel),
                                                               static_cast<double>(axis))
                                                .value_or(0.0f);
        }
    }
    // Special cars keep the script's plain positions, without the aero offset or the width
    // corrections.
    if (m_bSpecialCar) {
        return;
    }
    const ProCarParam preset = getProCarParam(m_niCarId);
    LuaObject heights(CarFile::HeightScript(getCarHightDownName(m_niCarId)).c_str());
    // A negative variant counts as the first aero, so the index below cannot fall under 0.
    const int aero = std::max(0, m_parts.GetVariant(CarPartTable::kAero));
    // The offsets lie in pairs, front and then rear, for each aero: aero 2 reads entries 4 and 5.
    const auto offset = [&](int index) {
        return heights.isError()
                   ? 0.0f
                   : Sys::Lua::AskFloat(heights, "GetCarAeroTireOffset", static_cast<double>(index)).value_or(0.0f);
    };
    // A width scale of 0.8 adds (1 - 0.8) * 1.225 = 0.245 to the aero's own offset; a scale of 1
    // adds nothing.
    const float front = offset(2 * aero) + (1.0f - preset.widthScale[ProCarParam::kFront][0]) * kHalfTireWidth;
    const float rear = offset(2 * aero + 1) + (1.0f - preset.widthScale[ProCarParam::kRear][0]) * kHalfTireWidth;
    m_tires[0].x += front;
    m_tires[1].x -= front;
    m_tires[2].x += rear;
    m_tires[3].x -= rear;
    if (isSetUp) {
        // Takes the correction from the first width scale on to the second. With scales 0.9 and
        // 0.8, the 0.1 counted above and the 0.1 counted here make 0.2, which is the distance of
        // the second scale from 1.
        const float frontFit =
            (preset.widthScale[ProCarParam::kFront][0] - preset.widthScale[ProCarParam::kFront][1]) * kHalfTireWidth;
        const float rearFit =
            (preset.widthScale[ProCarParam::kRear][0] - preset.widthScale[ProCarParam::kRear][1]) * kHalfTireWidth;
        m_tires[0].x += frontFit;
        m_tires[1].x -= frontFit;
        m_tires[2].x += rearFit;
        m_tires[3].x -= rearFit;
    }
}

// Keeps the selection in m_plate, wrapped into range, and shows it. Callers may therefore step a
// field one past its end and leave the wrapping to this method.
void DebugCarDisp::SetNumberPlate(const NumberPlateSelection& plate) {
    m_plate = plate;
    m_plate.place = m_plate.place <= 0 ? kPlaceCount : (m_plate.place > kPlaceCount ? 1 : m_plate.place);
    // Unlike the place, 0 is a valid value here: -1 gives 96 and 97 gives 0.
    m_plate.flame = m_plate.flame < 0 ? kFlameMost : (m_plate.flame > kFlameMost ? 0 : m_plate.flame);
    // A plate with a car takes its colour from the car's spec, overriding the one passed in. With
    // CAR_ID_NON the colour passed in stays.
    if (m_plate.carID != CAR_ID_NON) {
        m_plate.color = getCarSpec(m_plate.carID).plateKind;
    }
    m_viewer->SetNumberPlate(m_plate);
}

void DebugCarDisp::SetTeamSticker(int index, int font) {
    // Starts from an empty sticker, so index 0, an empty list or a failed script takes the old one
    // off the car when the result is sent.
    m_sticker = {};
    LuaObject script(kStickerFile);
    const int count = script.isError() ? 0 : Sys::Lua::AskInt(script, "GetTeamStickerListMax").value_or(0);
    if (count > 0 && index > kStickerIndexNone) {
        m_sticker.teamSticker = true;
        // A font of 5 or more falls back to 0.
        m_sticker.teamFont = font < kFontCount ? font : 0;
        m_sticker.teamName = Sys::Lua::AskText(script, "GetTeamSticker", static_cast<double>(index)).value_or("");
    }
    m_viewer->SetTeamSticker(m_sticker);
}

// The id that StepCar returns becomes the current car, not the one asked for. The effects are
// reset for that id before SetupCar, which sets up the effect slots.
void DebugCarDisp::ChangeCar(int carId, bool isForward) {
    m_niCarId = m_viewer->StepCar(carId, isForward, m_niVinyl, m_niVinylColor);
    ResetCarEffects(m_niCarId);
    SetupCar();
}

void DebugCarDisp::ChooseCarWithSpecials(std::uint32_t pressed) {
    // The selector matters at the ends of the ordinary cars: in the special group, stepping back
    // from car 0 leads to kLastCarId, elsewhere to kLastOrdinaryCar.
    const bool inSpecialGroup = m_niSelector == kSpecialSelector;
    if ((pressed & kKeyBack) != 0) {
        const int car = m_niCarId;
        if (car == 0 && inSpecialGroup) {
            m_niCarId = kLastCarId;
            // Set before SetupCar, which picks its branch by this flag. Special cars are set up
            // directly, without ChangeCar, so StepCar and ResetCarEffects do not run for them.
            m_bSpecialCar = true;
            SetupCar();
        } else if (car == 0) {
            m_bSpecialCar = false;
            ChangeCar(kLastOrdinaryCar, false);
        } else if (car > kFirstSpecialCar) {
            m_niCarId = car - 1;
            m_bSpecialCar = inSpecialGroup || m_bSpecialCar;
            SetupCar();
        } else if (car == kFirstSpecialCar) {
            // Leaving the special cars clears the flag first, so that the SetupCar inside
            // ChangeCar does the full set-up of an ordinary car.
            m_bSpecialCar = false;
            ChangeCar(kLastOrdinaryCar, false);  // The test car is passed over.
        } else {
            m_bSpecialCar = false;
            ChangeCar(car - 1, false);
        }
    }
    if ((pressed & kKeyForward) != 0) {
        // Read again here, because the back key may already have changed the car in this call.
        const int car = m_niCarId;
        if (car == kLastCarId) {
            // Forward from the last car returns to car 0, which is an ordinary one, so the flag is
            // cleared and ChangeCar is used.
            m_bSpecialCar = false;
            ChangeCar(0, true);
        } else if (car > kLastOrdinaryCar) {
            m_niCarId = car + 1;
            m_bSpecialCar = true;
            SetupCar();
        } else if (car == kLastOrdinaryCar && inSpecialGroup) {
            m_niCarId = kFirstSpecialCar;  // The test car is passed over.
            m_bSpecialCar = true;
            SetupCar();
        } else {
            m_bSpecialCar = false;
            ChangeCar(car + 1, true);
        }
    }
}

// Steps through 0 to kLastOrdinaryCar and wraps at both ends, without entering the special cars.
// Back wins if both keys are pressed.
void DebugCarDisp::ChooseOrdinaryCar(std::uint32_t pressed) {
    if ((pressed & kKeyBack) != 0) {
        ChangeCar(m_niCarId - 1 < 0 ? kLastOrdinaryCar : m_niCarId - 1, false);
    } else if ((pressed & kKeyForward) != 0) {
        ChangeCar(m_niCarId + 1 > kLastOrdinaryCar ? 0 : m_niCarId + 1, true);
    }
}

// Shows m_partState.aero through the normal switch, which moves one variant on. Hence the 1 taken
// off: for aero 3 the variant is set to 2 and the switch arrives at 3.
void DebugCarDisp::ApplyAero() {
    m_parts.SetVariant(CarPartTable::kAero, m_partState.aero - 1);
    SwitchPart(CarPartTable::kCategories[CarPartTable::kAero].first);
}

// The shot key must be newly pressed while the second stick is pushed, so holding both changes the
// reflection once. Left goes forward through the reflections and right goes back, wrapping at both
// ends.
void DebugCarDisp::StepReflection(const qoInputPadState& pad) {
    if ((pad.pressed & kKeyShot) == 0) {
        return;
    }
    if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Left)) {
        m_niReflection = (m_niReflection + 1) % kReflectionCount;
    } else if (CarViewCamera::IsPushed(pad, CarViewCamera::kStick2Right)) {
        m_niReflection = (m_niReflection + kReflectionCount - 1) % kReflectionCount;
    }
}

void DebugCarDisp::ctrlPartsView(std::uint32_t /*held*/, std::uint32_t pressed) {
    ChooseCarWithSpecials(pressed);
    // Checked after the car choice, which may have changed whether there are parts to switch. A
    // cursor of -1 marks that there is nothing to choose.
    if (!m_parts.IsActive()) {
        m_niCursor = -1;
    } else {
        const int count = m_parts.GetActiveCount();
        const int step = (m_pad.repeat & kKeyDown) != 0 ? 1 : ((m_pad.repeat & kKeyUp) != 0 ? -1 : 0);
        // Also entered without a key when the cursor is still -1, to put it on category 0 once the
        // parts are active again.
        if (step != 0 || m_niCursor < 0) {
            int cursor = std::max(0, m_niCursor);
            // Moves at least once, then goes on past the skipped categories: up from 8 passes 7
            // and stops at 6. With a step of 0 it ends after one pass, as it would otherwise stay
            // on the same place for ever.
            do {
                cursor += step;
                cursor = cursor < 0 ? count - 1 : (cursor >= count ? 0 : cursor);
            } while (step != 0 && IsSkippedCategory(cursor));
            m_niCursor = cursor;
        }
        if ((pressed & kKey2) != 0) {
            // The cursor is the category's number itself, so it can index kCategories directly.
            SwitchPart(CarPartTable::kCategories[m_niCursor].first);
        }
    }
    if ((pressed & kKey1) != 0) {
        SetupCar();
    }
    if ((pressed & kKey4) != 0) {
        for (int category = 0; category < CarPartTable::kCategoryCount; ++category) {
            // Picks the categories at the two ends of the table. Those between the front right
            // tyre and the head light are not hidden in this loop; the wheel and the front left
            // brake get their own requests after it.
            const bool isHidden = category <= CarPartTable::kTireFrontRight || category >= CarPartTable::kHeadLight;
            if (isHidden && m_parts.IsActive()) {
                m_viewer->SetPart({.id = CarPartTable::kCategories[category].first, .isShown = false});
            }
        }
        m_viewer->SetPart({.id = CarPartTable::kCategories[CarPartTable::kWheelRight].first, .isShown = false});
        m_viewer->SetPart({.id = CarPartTable::kCategories[CarPartTable::kBrakeFrontLeft].first, .isShown = false});
        // Records the parts as not shown, so that the next switch starts from what is on the
        // screen.
        m_parts.SetVariants(0, CarPartTable::kCategoryCount - 1, CarPartTable::kNone);
        // The switches are cleared too, otherwise the next SetupCar would light them again.
        m_partState.lights = {};
    }
    if ((pressed & kKey8) != 0) {
        // The same key has two uses: an ordinary car goes through the detail modes 0, 1, 2 and
        // back to 0, while a special car has its extra cars switched on or off together.
        if (m_niCarId < kFirstSpecialCar) {
            m_niLodMode = (m_niLodMode + 1) % kLodModes;
            m_viewer->SetLodMode(m_niLodMode);
        } else {
            m_bExtraCars = !m_bExtraCars;
            for (int extra = 0; extra < kExtraCars; ++extra) {
                m_viewer->SetExtraCarFlag(extra, m_bExtraCars);
            }
        }
    }
    StepReflection(m_pad);
}

void DebugCarDisp::ctrlPlateSticker(std::uint32_t /*held*/, std::uint32_t pressed) {
    enum Item : int { kCover, kWheel, kWheelColor, kPlace, kPlateColor, kFlame, kLogo, kDress, kDown, kSticker, kFont };
    constexpr int kItemMost = kFont;
    ChooseCarWithSpecials(pressed);
    if (!m_parts.IsActive()) {
        m_niCursor = -1;
    } else {
        // Lifts the cursor from -1 even when no key is pressed, since MoveCursor changes it on a
        // key repeat only.
        if (m_niCursor < 0) {
            m_niCursor = 0;
        }
        MoveCursor(0, kItemMost);
    }
    // Handles left and then right, so one switch serves both directions. If both are pressed, both
    // steps are taken.
    for (const int step : {-1, 1}) {
        if (m_niCursor < 0 || (pressed & (step < 0 ? kKeyLeft : kKeyRight)) == 0) {
            continue;
        }
        // Read again for each direction, as the first step may have changed the wheel. The wheel
        // and wheel colour items both start from it.
        const int wheel = m_parts.GetVariant(CarPartTable::kWheelRight);
        switch (m_niCursor) {
        // The cover has no order to step through, so left and right do the same switch.
        case kCover:
            SwitchPart(CarPartTable::kCategories[CarPartTable::kBonnetCover].first);
            break;
        case kWheel:
            // Cars past this one do not take a wheel from the page.
            if (m_niCarId <= kLastTeamStickerCar) {
                SetWheel(wheel + step);
            }
            break;
        case kWheelColor:
            if (m_niCarId <= kLastTeamStickerCar) {
                // May go one past either end here; SetWheel, called with the same wheel, brings it
                // back, so the colour stops at its ends and does not wrap.
                m_partState.wheelColor += step;
                SetWheel(wheel);
            }
            break;
        case kPlace:
        case kFlame: {
            // Steps a copy and lets SetNumberPlate do the wrapping: place 47 plus 1 is passed as
            // 48 and stored as 1. The current car's id goes in as well, so the plate's colour fits
            // the car.
            NumberPlateSelection plate = m_plate;
            (m_niCursor == kPlace ? plate.place : plate.flame) += step;
            plate.carID = m_niCarId;
            SetNumberPlate(plate);
            break;
        }
        case kLogo:
            // With a top of 1, a step either way swaps 0 and 1.
            m_niLogoSize = WrapTo(m_niLogoSize + step, 1);
            break;
        case kDress:
            m_niDressUp = WrapTo(m_niDressUp + step, kDressUpMost);
            m_viewer->ChangeParts(m_niDressUp);
            break;
        case kDown:
            m_niHeightDown = WrapTo(m_niHeightDown + step, kHeightDownMost);
            m_viewer->SetHeightDown(m_niHeightDown);
            break;
        case kSticker: {
            const int count = StickerCount();
            m_niStickerIndex += step;
            if (step < 0 && m_niStickerIndex < 0) {
                m_niStickerIndex = count - 1;
            } else if (step > 0 && m_niStickerIndex >= count) {
                m_niStickerIndex = 0;
            }
            SetTeamSticker(m_niStickerIndex, m_niStickerFont);
            break;
        }
        case kFont:
            m_niStickerFont = WrapTo(m_niStickerFont + step, kFontCount - 1);
            // The font is part of the sticker's data, so a new font means building and sending the
            // sticker again.
            SetTeamSticker(m_niStickerIndex, m_niStickerFont);
            break;
        default:
            break;
        }
    }
    if (m_niCursor == kCover && (pressed & kKey2) != 0) {
        SwitchPart(CarPartTable::kCategories[CarPartTable::kBonnetCover].first);
    }
    if ((pressed & kKey1) != 0) {
        SetupCar();
    }
    StepReflection(m_pad);
}

void DebugCarDisp::ctrlDressUp(std::uint32_t /*held*/, std::uint32_t pressed) {
    enum Item : int { kAero, kBonnet, kWing, kMirror, kOpening, kVinylType, kVinylColor, kDefault, kCustom };
    constexpr int kItemMost = kCustom;
    if ((pressed & (kKeyBack | kKeyForward)) != 0) {
        ChooseOrdinaryCar(pressed);
        // A change of car sets the variants back to 0, while m_partState.aero is kept; this puts
        // the chosen aero on the new car.
        ApplyAero();
    }
    MoveCursor(0, kItemMost);
    const int step = (pressed & kKeyRight) != 0 ? 1 : ((pressed & kKeyLeft) != 0 ? -1 : 0);
    // Steps a part's variant with wrapping. A part that is not shown enters at 0 on right and at
    // its top on left. For the bonnet, right from 5 wants 0, so -1 is stored before the switch.
    const auto stepVariant = [&](int category, int most) {
        const int variant = m_parts.GetVariant(category);
        int wanted = variant == CarPartTable::kNone ? (step > 0 ? 0 : most) : WrapTo(variant + step, most);
        // The switch steps on from one below the wanted variant.
        m_parts.SetVariant(category, wanted - 1);
        SwitchPart(CarPartTable::kCategories[category].first);
    };
    // Sends the vinyl and then the colour. Vinyls differ in how many colours they have, so a
    // colour index too high for the new vinyl goes back to 0 first.
    const auto applyVinyl = [&] {
        if (m_niVinylColor >= getVinylColorNum(m_niVinyl)) {
            m_niVinylColor = 0;
        }
        m_viewer->SetVinyl(m_niVinyl, m_niVinylColor);
        ShowColor();
    };
    if (step != 0) {
        switch (m_niCursor) {
        case kAero:
            m_partState.aero = WrapTo(m_partState.aero + step, kAeroMost);
            ApplyAero();
            break;
        case kBonnet:
            stepVariant(CarPartTable::kBonnet, kBonnetMost);
            break;
        case kWing:
            // The switch can only move forward, so stepping left goes back two and lets it move on
            // one: from wing 3, 1 is stored and the switch arrives at 2.
            if (step < 0) {
                const int wing = m_parts.GetVariant(CarPartTable::kWing);
                m_parts.SetVariant(CarPartTable::kWing, wing == 0 || wing == CarPartTable::kNone ? 6 : wing - 2);
            }
            SwitchPart(CarPartTable::kCategories[CarPartTable::kWing].first);
            break;
        case kMirror:
            stepVariant(CarPartTable::kMirror, kMirrorMost);
            break;
        case kOpening:
            SwitchPart(CarPartTable::kCategories[CarPartTable::kOpen].first);
            break;
        case kVinylType:
            m_niVinyl = WrapTo(m_niVinyl + step, kVinylTypeMost);
            applyVinyl();
            break;
        case kVinylColor: {
            // At least 1, because it is used as a divisor. With 4 colours, left from 0 gives (0 -
            // 1 + 4) % 4 = 3.
            const int colors = std::max(1, getVinylColorNum(m_niVinyl));
            m_niVinylColor = (m_niVinylColor + step + colors) % colors;
            applyVinyl();
            break;
        }
        case kDefault:
            // Clears the custom position, so a later move to the custom colours starts from their
            // first one.
            m_niCusColorIndex = 0;
            m_niColorSet = kDefaultColors;
            m_niColorCount = std::max(1, m_colors.GetColorCount(kDefaultColors));
            m_niDefColorIndex = (m_niDefColorIndex + step + m_niColorCount) % m_niColorCount;
            m_niColorIndex = m_niDefColorIndex;
            LoadColor(kDefaultColors, m_niColorIndex);
            FollowRollBar();
            ShowColor();
            break;
        case kCustom: {
            // Taken before the set is changed below. The first press coming from the default
            // colours shows the current custom colour without stepping; the presses after it step.
            const bool wasDefault = m_niColorSet == kDefaultColors;
            m_niColorSet = kCustomColors;
            m_niColorCount = std::max(1, m_colors.GetColorCount(kCustomColors));
            if (!wasDefault) {
                m_niCusColorIndex = (m_niCusColorIndex + step + m_niColorCount) % m_niColorCount;
            }
            m_niColorIndex = m_niCusColorIndex;
            // A custom colour is an entry that points into the library. Its library number is
            // found first, and the paint, icon and feel are then looked up in the library set with
            // that number.
            m_niLibraryNum = m_colors.GetLibraryNum(kCustomColors, m_niColorIndex);
            m_colors.GetColor(&m_bodyMaterial, kLibraryColors, m_niLibraryNum);
            m_niIconId = m_colors.GetIconId(kLibraryColors, m_niLibraryNum);
            m_niFeelType = m_colors.GetFeelType(kLibraryColors, m_niLibraryNum);
            ApplyFeelType();
            ShowColor();
            break;
        }
        default:
            break;
        }
    }
    // Steps the vinyl type wherever the cursor stands, and wraps from 36 to 0.
    if ((pressed & kKey8) != 0) {
        m_niVinyl = WrapTo(m_niVinyl + 1, kVinylTypeMost);
        applyVinyl();
    }
    if ((pressed & kKey4) != 0) {
        SetupCar();
        // SetupCar has put the aero variant back to 0, so the chosen aero is applied again.
        ApplyAero();
        // Cleared after SetupCar, which sends the vinyl that was chosen until now; the SetVinyl
        // call below then replaces it with 0.
        m_niVinyl = 0;
        m_niVinylColor = 0;
        m_viewer->SetVinyl(0, 0);
        ShowColor();
    }
    if ((pressed & kKeyWheels) != 0) {
        // Runs from -1 to 15, and the press after 15 returns to -1.
        m_niBlendPreview = m_niBlendPreview >= kBlendPreviewMost ? -1 : m_niBlendPreview + 1;
    }
}

void DebugCarDisp::ctrlEffect(std::uint32_t /*held*/, std::uint32_t pressed) {
    constexpr int kFullAura = 4;
    // For a special car the page does nothing at all, not even the choice of another car.
    if (m_bSpecialCar) {
        return;
    }
    ChooseOrdinaryCar(pressed);
    MoveCursor(0, kEffectCount - 1);
    if ((pressed & kKey2) != 0) {
        if (m_niCursor == kEffectAura) {
            // The aura steps through levels instead of going on and off. The flag is raised first
            // and taken back when the level passes kMostAuraLevel, so that level 0 and an aura
            // that is off go together.
            m_effects[kEffectAura] = true;
            if (++m_niAuraLevel > kMostAuraLevel) {
                m_niAuraLevel = 0;
                m_effects[kEffectAura] = false;
            }
            SetAura(m_niAuraLevel, kAuraColor);
        } else {
            m_effects[m_niCursor] = !m_effects[m_niCursor];
        }
    }
    if ((pressed & kKey8) != 0 && m_niCursor == kEffectAfterFire) {
        // Swaps 0 and 1, and only while the cursor is on the after fire.
        m_niAfterFire = 1 - m_niAfterFire;
    }
    if ((pressed & kKey1) != 0) {
        // The level is set along with the flags, so that the aura is not switched on at level 0.
        m_niAuraLevel = kFullAura;
        m_effects.fill(true);
    }
    // Tested after key 1, so switching off wins if both are pressed.
    if ((pressed & kKey4) != 0) {
        m_niAuraLevel = 0;
        m_effects.fill(false);
    }
}

}  // namespace Mode
