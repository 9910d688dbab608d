// Page 6: the pictures of parts, colours and vinyls that the menus use as icons. A capture steps by itself through
// the camera presets, colours and variants of its kind, shows each state for a while and asks the engine for a
// picture named after what is shown.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/System/Log/Log.h"
#include "engine/Engine.h"

namespace Mode {
namespace {

// The shot frame must not exceed the step frames: RunCapture moves on as soon as the counter
// reaches kStepFrames, so a later shot frame would never be reached and no picture would be taken.
// With 70 and 75 the state stays up for five more frames after its picture is asked for.
constexpr unsigned kShotFrame = 70;  ///< The frames that a state is shown before its picture is taken.
constexpr unsigned kStepFrames = 75;
constexpr int kSecondPresetTableCars[] = {39, 59, 60, 163, 187};
constexpr int kDriverId = 7;
constexpr int kShadowId = 105;
constexpr int kNeonId = 107;
constexpr int kAeroId = 8;
constexpr int kPlainCarLast = 85;  ///< The cars whose aero kits and variants the capture steps.
// Types 1 to 6 are the straight lights and 7 to 12 the spot lights, both in the order of
// kNeonColors from its second entry on.
constexpr int kFirstNeonType = 1;
constexpr int kLastStraightNeon = 6;
// The step is taken while the type is at most this value, so the last type shown is 12, not 11.
// With two presets for each type, a neon capture asks for 24 pictures.
constexpr int kLastNeonBeforeStep = 11;
constexpr int kDarkVinylColorAbove = 7;
constexpr int kLightVinylType = 12;  ///< Keeps white paint under every colour.
// The VINYL run goes from type 6 straight to type 8; type 7 has a kind of its own, VINYL_WORKS,
// which shows it under the car's paint colours.
constexpr int kSkippedVinylType = 7;
constexpr int kLastSingleDigit = 9;
constexpr std::size_t kPathSize = 512;
constexpr const char* kPathFormat = "sim:data/TEST/CarScreenShot/%s.bmp";

// A camera place for one picture. The name becomes part of the picture's file name, so renaming a
// preset renames the pictures. The light vectors are handed out by GetCaptureLight alone;
// PlaceCapturePreset takes the scene's light direction from eye and target instead.
struct Preset {
    const char* name;
    qoVector3 eye;
    qoVector3 target;
    qoVector3 light;
    qoVector3 eyeOfTall;  ///< For the cars of the second table.
    qoVector3 targetOfTall;
    qoVector3 lightOfTall;
};
constexpr qoVector3 kFront = {0.5f, 0.7f, 0.5f};
constexpr qoVector3 kBack = {0.5f, 0.7f, -0.5f};
constexpr qoVector3 kZero = {0.0f, 0.0f, 0.0f};
// Rows are addressed by number, from the first and last presets in kKinds and from
// kCapturePresetWheel (11) and kCapturePresetWheelOnly (12). A row put in before the end shifts
// these numbers, and the row count must stay equal to kCapturePresetCount.
constexpr std::array<Preset, DebugCarDisp::kCapturePresetCount> kPresets = {{
    {"SIDE_LEFT", {99.4f, 10.65f, 0.0f}, kZero, kFront, {118, 11, 0}, {0, 5, 0}, kFront},
    {"FRONT", {0.0f, 5.25f, 89.0f}, kZero, kFront, {0, 11, 93}, {0, 8, 23}, kFront},
    {"REAR", {0.0f, 5.25f, -89.0f}, kZero, kBack, {0, 11, -100}, {0, 7, -20}, kBack},
    {"UP", {3.6f, 99.8f, 0.0f}, kZero, kFront, {3, 120, 0}, kZero, kFront},
    {"DIAG_FRONT", {65.5f, 36.1f, 66.3f}, kZero, kFront, {75, 49, 85}, {0, 5, 0}, kFront},
    {"DIAG_REAR", {58.7f, 35.6f, -72.7f}, kZero, kBack, {75, 49, -85}, {0, 5, 0}, kBack},
    {"ROLLBAR_FRONT", {59.0f, 10.6f, 80.0f}, kZero, kFront, {79, 19, 90}, {0, 5, 0}, kFront},
    {"ROLLBAR_REAR", {59.5f, 10.4f, -79.6f}, kZero, kBack, {79, 19, -90}, {0, 5, 0}, kBack},
    {"BONNET", {45.0f, 44.4f, 77.4f}, kZero, kFront, {41, 42, 87}, {-188, -168, -369}, kFront},
    {"REARSPOILER", {44.4f, 31.0f, -86.0f}, kZero, kBack, {30.5f, 34, -92}, {-20, -4, 14}, kBack},
    {"MUFFLER", {46.2f, 1.3f, -88.3f}, kZero, kBack, {54, 1, -112}, {0, 5, 0}, kBack},
    {"WHEEL", {65.0f, 4.7f, 75.6f}, kZero, kFront, {65, 4.7f, 75.6f}, {0, 5, 0}, kFront},
    {"WHEEL_ONLY", {40.8f, 5.0f, 9.6f}, kZero, kFront, {40.8f, 5, 9.6f}, kZero, kFront},
    {"MIRROR", {25.2f, 11.1f, 69.5f}, kZero, kFront, {44.8f, 42.2f, 93.6f}, kZero, kFront},
    {"ICON", {100.554f, 9.907f, 121.112f}, kZero, kFront, {100.554f, 9.907f, 121.112f}, kZero, kFront},
    {"THUMBNAIL", {26.295f, 29.555f, 152.69f}, kZero, kFront, {26.295f, 29.555f, 152.69f}, kZero, kFront},
    {"VINYL_FRONT", {65.5f, 36.1f, 66.3f}, kZero, kFront, {75, 49, 85}, {0, 5, 0}, kFront},
    {"VINYL_REAR",
     {-58.7f, 35.6f, -72.7f},
     kZero,
     {-0.5f, 0.7f, -0.5f},
     {-75, 49, -85},
     {0, 5, 0},
     {-0.5f, 0.7f, -0.5f}},
}};

// The loop bounds of one capture kind. Preset and variant ranges include both ends.
// MUFFLER_ONETWO, for example, has one preset, variants 0 to 1 and second values 0 to 6, which
// makes 14 pictures on a car that steps variants.
struct Kind {
    const char* name;
    int firstPreset;
    int lastPreset;
    // When set, the capture runs through every colour of the chosen colour set and the picture
    // name carries the colour number; otherwise the car wears plain paint.
    bool runsColors;
    int partId;  ///< What its variants switch; the aero's for the kinds that switch none.
    // For a part that is stepped with SwitchPart this is also the number of switches made at the
    // start, so it has to count from the state that SetupCar leaves.
    int firstVariant;
    int lastVariant;
    int lastSecond;  ///< Of the aero kits combined with the part; -1 for none.
};
// Indexed by CaptureKind, so the rows must keep the order of that enum.
constexpr std::array<Kind, DebugCarDisp::kCaptureKindCount> kKinds = {{
    {"AERO_N", 0, 5, false, kAeroId, 0, 0, -1},
    {"DEFAULT_COLOR", 4, 4, true, kAeroId, 0, 0, -1},
    {"CUSTOM_COLOR", 4, 4, true, kAeroId, 0, 0, -1},
    {"AERO_ALL", 4, 5, false, kAeroId, 0, 6, -1},
    {"ROLLBAR", 6, 7, true, 92, 0, 0, -1},
    {"BONNET", 8, 8, false, 22, 1, 5, -1},
    {"REARSPOILER", 9, 9, false, 79, 1, 6, -1},
    {"MUFFLER_ONETWO", 10, 10, false, 34, 0, 1, 6},
    {"MIRROR", 13, 13, false, 48, 1, 2, -1},
    {"TRUNK", 9, 9, false, 51, 1, 1, -1},
    {"NEON", 4, 5, false, kNeonId, 0, 0, -1},
    {"WHEEL_CAR", 11, 11, false, 172, 1, 43, -1},
    {"WHEEL", 12, 12, false, 172, 1, 43, -1},
    {"2D_SOZAI", 14, 15, true, kAeroId, 0, 0, -1},
    {"VINYL", 16, 17, false, kAeroId, 0, 0, -1},
    {"VINYL_WORKS", 16, 17, true, kAeroId, 0, 0, -1},
    {"VINYL_UP2", 16, 17, false, kAeroId, 0, 0, -1},
    {"VINYL_UP2_RUF_22", 16, 17, true, kAeroId, 0, 0, -1},
    {"VINYL_UP2_ZENKOKU", 16, 17, false, kAeroId, 0, 0, -1},
    {"VINYL_UP3_4", 16, 17, false, kAeroId, 0, 0, -1},
    {"VINYL_SEL", 16, 17, false, kAeroId, 0, 0, -1},
}};

/// The vinyl types that a vinyl kind starts at and ends after.
struct VinylRun {
    int first;
    int last;
};
// A first type of 0 means that the kind has no vinyl run; StartCapture tests for it to tell vinyl
// kinds from part kinds.
constexpr VinylRun VinylRunOf(int kind) {
    switch (kind) {
    case DebugCarDisp::kCaptureVinyl:
        return {1, 20};
    case DebugCarDisp::kCaptureVinylWorks:
        return {7, 7};
    case DebugCarDisp::kCaptureVinylUp2:
        return {21, 23};
    case DebugCarDisp::kCaptureVinylRuf22:
        return {22, 22};
    case DebugCarDisp::kCaptureVinylZenkoku:
        return {32, 36};
    case DebugCarDisp::kCaptureVinylUp34:
        return {24, 31};
    default:
        return {0, 0};
    }
}
// These kinds step through vinyl types and vinyl colours over plain paint.
constexpr bool IsSteppedVinylKind(int kind) {
    return kind == DebugCarDisp::kCaptureVinyl || kind == DebugCarDisp::kCaptureVinylUp2 ||
           kind == DebugCarDisp::kCaptureVinylZenkoku || kind == DebugCarDisp::kCaptureVinylUp34;
}
// These kinds hold one vinyl type and step the car's paint instead, first the default colours and
// then the custom ones.
constexpr bool IsWorksVinylKind(int kind) {
    return kind == DebugCarDisp::kCaptureVinylWorks || kind == DebugCarDisp::kCaptureVinylRuf22;
}

// Indexed by the aero value, 0 to 6, so the car without a kit is written as N.
constexpr std::array<const char*, 7> kAeroLetters = {"N", "A", "B", "C", "D", "E", "F"};
constexpr std::array<const char*, 7> kNeonColors = {"WHITE", "GREEN", "BLUE", "PURPLE", "RED", "YELLOW", "D_PURP"};

/// Numbers the pictures of VINYL_SEL for as long as the program runs.
int s_niVinylSelPicture = 0;

// A zero vector comes back unchanged, which avoids a division by zero when eye and target
// coincide.
qoVector3 Normalised(const qoVector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : v;
}

// The format must take exactly one int. Text beyond 31 characters is cut off.
std::string Formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// A number outside the enum gives an empty string rather than a read past the table.
const char* DebugCarDisp::GetCaptureKindName(int kind) {
    return kind >= 0 && kind < kCaptureKindCount ? kKinds[kind].name : "";
}

// Decides between the two sets of eye, target and light in a preset, by car id alone.
bool DebugCarDisp::UsesTallPresets() const {
    return std::ranges::find(kSecondPresetTableCars, m_niCarId) != std::end(kSecondPresetTableCars);
}

qoVector3 DebugCarDisp::GetCaptureLight() const {
    const Preset& preset = kPresets[m_niCapturePreset];
    return UsesTallPresets() ? preset.lightOfTall : preset.light;
}

// Moves the camera to the current preset and makes the light shine along the view, from the eye to
// the target. For FRONT, the eye (0, 5.25, 89) and a target at the origin give about (0, -0.06,
// -1). Callers set m_niCapturePreset first.
void DebugCarDisp::PlaceCapturePreset() {
    const Preset& preset = kPresets[m_niCapturePreset];
    const bool isTall = UsesTallPresets();
    const qoVector3 eye = isTall ? preset.eyeOfTall : preset.eye;
    const qoVector3 target = isTall ? preset.targetOfTall : preset.target;
    m_camera.Place(eye, target);
    m_lightDirection = Normalised(target - eye);
}

// The part table records the category as empty and returns the matching command for the viewer, so
// table and picture stay in step. Nothing happens while the table is inactive.
void DebugCarDisp::HidePart(int category) {
    if (m_parts.IsActive()) {
        m_viewer->SetPart(m_parts.Show(category, CarPartTable::kNone));
    }
}

void DebugCarDisp::HideRollBar() {
    HidePart(CarPartTable::kRollBar);
}

// Sends the type held in m_partState.neonType, so that field must be set before the call; the
// table's own variant stays at 0.
void DebugCarDisp::ShowNeon() {
    if (m_parts.IsActive()) {
        m_parts.SetVariant(CarPartTable::kNeon, 0);
        m_viewer->SetPart({.id = kNeonId, .isShown = true, .a = m_partState.neonType, .b = 0});
    }
}

// SwitchPart is relative, so the variant reached depends on the state before the first call. A
// count of zero or less does nothing.
void DebugCarDisp::SwitchPartTimes(int id, int times) {
    for (int time = 0; time < times; ++time) {
        SwitchPart(id);
    }
}

// Keeps the aero value in line with the capture's counters, since the picture name takes its
// letter from it. Kinds that step the aero use the variant, and a kind with a second loop uses
// that; for the rest the value is left alone. AERO_ALL at variant 2 thus gives the letter B.
void DebugCarDisp::FollowCaptureAero() {
    const Kind& kind = kKinds[m_niCaptureKind];
    if (kind.partId == kAeroId) {
        m_partState.aero = m_niCaptureVariant;
    } else if (m_niCaptureSecond != -1) {
        m_partState.aero = m_niCaptureSecond;
    }
}

// One frame of the page. While a capture runs, it takes the whole frame and the pad is ignored
// until the capture ends. Otherwise the keys choose the car, aero, kind and preset, and the start
// key is handled last so that it sees choices made in the same frame.
void DebugCarDisp::ctrlCapture(std::uint32_t /*held*/, std::uint32_t pressed) {
    if (m_bCapturing) {
        RunCapture();
        return;
    }
    if ((pressed & (kKeyBack | kKeyForward)) != 0) {
        // The test car is not offered here, and only the last selector group reaches the special cars.
        if ((pressed & kKeyForward) != 0 && (pressed & kKeyBack) == 0 && m_niCarId == kLastOrdinaryCar &&
            m_niSelector != kSpecialSelector) {
            m_bSpecialCar = false;
            ChangeCar(0, true);
        } else {
            ChooseCarWithSpecials(pressed);
        }
        // Cars up to 85 keep the chosen kit across a car change. For the others the table's aero
        // variant is emptied before the switch, because the switch starts from what the table
        // holds, and the aero value goes back to 0.
        if (m_niCarId <= kPlainCarLast) {
            ApplyAero();
        } else {
            m_parts.SetVariant(CarPartTable::kAero, CarPartTable::kNone);
            m_partState.aero = 0;
            SwitchPart(kAeroId);
        }
    }
    if ((pressed & kKeyDown) != 0) {
        // The page has two rows. The comparisons, rather than equality tests, also bring a cursor
        // outside 0 and 1 back into range.
        m_niCursor = m_niCursor >= 1 ? 0 : m_niCursor + 1;
    } else if ((pressed & kKeyUp) != 0) {
        m_niCursor = m_niCursor <= 0 ? 1 : m_niCursor - 1;
    }
    if (m_niCarId <= kPlainCarLast && (pressed & (kKeyAeroUp | kKeyAeroDown)) != 0) {
        const int aeroKits = CarPartTable::kAeroKits;
        // Adding one less than the number of kits steps down without going negative: from 0 it
        // lands on the last kit. If both keys are pressed, up wins.
        m_partState.aero = (m_partState.aero + ((pressed & kKeyAeroUp) != 0 ? 1 : aeroKits - 1)) % aeroKits;
        ApplyAero();
    }
    // Left and right change the kind only on the second row, and wrap at both ends.
    if (m_niCursor == 1) {
        if ((pressed & kKeyRight) != 0) {
            m_niCaptureKind = (m_niCaptureKind + 1) % kCaptureKindCount;
        } else if ((pressed & kKeyLeft) != 0) {
            m_niCaptureKind = (m_niCaptureKind + kCaptureKindCount - 1) % kCaptureKindCount;
        }
    }
    if ((pressed & kKey8) != 0) {
        // This walks through all presets whatever the kind; StartCapture puts the preset back to
        // the first one of the kind.
        m_niCapturePreset = (m_niCapturePreset + 1) % kCapturePresetCount;
        PlaceCapturePreset();
    }
    if ((pressed & kKey4) != 0) {
        m_niCapturePreset = 0;
        m_niCaptureKind = 0;
        m_niCaptureVariant = 0;
        m_niCaptureSecond = 0;
        PlaceCapturePreset();
    }
    if ((pressed & kKey1) != 0) {
        StartCapture();
    }
}

// Brings car, paint, part and counters to the first state of the kind, then lets RunCapture take
// over. The frame counter restarts here because it times the first picture.
void DebugCarDisp::StartCapture() {
    m_nuFrames = 0;
    const Kind& kind = kKinds[m_niCaptureKind];
    // VINYL_SEL pictures the car as it is dressed now, so it skips SetupCar and the paint changes;
    // just the driver and the roll bar are hidden.
    if (m_niCaptureKind == kCaptureVinylSel) {
        m_niCapturePreset = kind.firstPreset;
        m_niCaptureSecond = -1;
        HidePart(CarPartTable::kDriver);
        HideRollBar();
    } else {
        // The colour set is chosen before its colour count is read and before SetupCar, which
        // reloads the colours. The aero, colour index and body material are set after SetupCar so
        // that the capture's values are the ones that remain.
        m_niColorSet = m_niCaptureKind == kCaptureCustomColor ? kCustomColors : kDefaultColors;
        m_niColorCount = m_colors.GetColorCount(m_niColorSet);
        SetupCar();
        m_niCapturePreset = kind.firstPreset;
        // 0 opens the second loop over aero kits, -1 marks a kind without one. Of the kinds in the
        // table only MUFFLER_ONETWO gets 0.
        m_niCaptureSecond = kind.lastSecond >= 0 ? 0 : -1;
        m_partState.aero = 0;
        m_niColorIndex = 0;
        if (kind.runsColors) {
            m_colors.GetColor(&m_bodyMaterial, m_niColorSet, 0);
        } else {
            BodyColorData::GetPlainColor(&m_bodyMaterial, true);
        }
        m_niFeelType = m_colors.GetFeelType(m_niColorSet, 0);
        ApplyFeelType();
        // Cars above 85 have no steps over variants or aero kits, so both counters are put to
        // their resting values.
        if (m_niCarId > kPlainCarLast) {
            m_niCaptureVariant = 0;
            m_niCaptureSecond = -1;
        } else {
            m_niCaptureVariant = kind.firstVariant;
            SwitchPartTimes(kAeroId, std::max(0, m_niCaptureSecond));
        }
        // The roll bar shows only in its own kind, where it has to follow the paint; elsewhere it
        // is hidden.
        if (m_niCaptureKind == kCaptureRollBar) {
            FollowRollBar();
        } else {
            HideRollBar();
        }
        if (m_niCaptureKind == kCaptureNeon) {
            m_partState.neonType = kFirstNeonType;
            ShowNeon();
        } else if (m_niCaptureKind == kCaptureWheelCar || m_niCaptureKind == kCaptureWheel) {
            SetWheel(m_niCaptureVariant);
        } else if (VinylRunOf(m_niCaptureKind).first != 0) {
            m_niVinyl = VinylRunOf(m_niCaptureKind).first;
            m_niVinylColor = 0;
            m_viewer->SetVinyl(m_niVinyl, m_niVinylColor);
            ShowColor();
            if (IsWorksVinylKind(m_niCaptureKind)) {
                m_viewer->SetColor(0, 0);
            }
        } else {
            // Switches from the set-up state to the first variant: one switch for BONNET, none for
            // MUFFLER_ONETWO.
            SwitchPartTimes(kind.partId, kind.firstVariant);
        }
        if (m_niCaptureKind == kCapture2dSozai) {
            HidePart(CarPartTable::kShadow);
        }
        HidePart(CarPartTable::kDriver);
        FollowCaptureAero();
    }
    // The presets are fixed points in the scene, so any offset the car was given earlier is
    // cleared; otherwise it would stand off centre in the pictures.
    m_bCapturing = true;
    PlaceCapturePreset();
    m_carOffset = {0.0f, 0.0f, 0.0f};
}

// Called once a frame and timed by m_nuFrames, which it resets but does not advance. The equality
// test asks for one picture per state. After the step the counter returns to 0, so that the next
// state gets its full time on screen too.
void DebugCarDisp::RunCapture() {
    if (m_nuFrames == kShotFrame) {
        CaptureCarParts();
    }
    if (m_nuFrames < kStepFrames) {
        return;
    }
    m_nuFrames = 0;
    if (NextCaptureState()) {
        ApplyCaptureState();
    }
}

// Works like nested loops with the preset innermost, then the paint colour, the kind's own states,
// the part variant and last the second aero loop. Each level that still has a value returns true
// at once; a level that runs out falls through to the next. A ROLLBAR capture with three colours
// gives presets 6 and 7 for each colour, six pictures in all.
bool DebugCarDisp::NextCaptureState() {
    const Kind& kind = kKinds[m_niCaptureKind];
    if (++m_niCapturePreset <= kind.lastPreset) {
        return true;
    }
    m_niCapturePreset = kind.firstPreset;
    if (++m_niColorIndex < m_niColorCount && kind.runsColors) {
        return true;
    }
    // The kind's own states.
    if (m_niCaptureKind == kCaptureNeon && m_partState.neonType <= kLastNeonBeforeStep) {
        ++m_partState.neonType;
        return true;
    }
    // Wheel colours run from 0 to one below the wheel's colour count; after that the next wheel
    // starts again at colour 0.
    if (m_niCaptureKind == kCaptureWheel && m_partState.wheelColor < getWheelColorNum(m_niCaptureVariant) - 1) {
        ++m_partState.wheelColor;
        return true;
    }
    if (IsSteppedVinylKind(m_niCaptureKind)) {
        const VinylRun run = VinylRunOf(m_niCaptureKind);
        // All colours of a vinyl are shown before the type moves on, and the new type starts at
        // colour 0.
        if (m_niVinylColor + 1 < getVinylColorNum(m_niVinyl)) {
            ++m_niVinylColor;
            return true;
        }
        if (m_niVinyl < run.last) {
            m_niVinylColor = 0;
            ++m_niVinyl;
            if (m_niCaptureKind == kCaptureVinyl && m_niVinyl == kSkippedVinylType) {
                ++m_niVinyl;
            }
            return true;
        }
    }
    // The colour set itself marks how far the capture is: it starts on the default colours, and
    // once it is on the custom ones this step is not taken again.
    if (IsWorksVinylKind(m_niCaptureKind) && m_niColorSet == kDefaultColors) {
        m_niColorSet = kCustomColors;
        m_niColorIndex = 0;
        m_niColorCount = m_colors.GetColorCount(kCustomColors);
        return true;
    }
    // The next variant.
    ++m_niCaptureVariant;
    // The inner counters restart for each variant; left as they were, the next variant would begin
    // in the middle of its colours.
    m_niColorIndex = 0;
    m_partState.neonType = 0;
    m_partState.wheelColor = 0;
    // Cars above 85 end here after their first variant, with the car set up afresh.
    if (m_niCarId > kPlainCarLast) {
        SetupCar();
        m_bCapturing = false;
        m_niCaptureVariant = 0;
        return false;
    }
    // A wheel is set by its number, while other parts take one switch from the variant just shown,
    // so the part must not be changed between two states.
    if (m_niCaptureVariant <= kind.lastVariant) {
        if (m_niCaptureKind == kCaptureWheelCar || m_niCaptureKind == kCaptureWheel) {
            SetWheel(m_niCaptureVariant);
        } else {
            SwitchPart(kind.partId);
        }
        return true;
    }
    // The next aero kit starts from a freshly set-up car, since switches count from there. At
    // second value 3 the aero is switched three times and the muffler not at all; the muffler's
    // variant 1 then follows by the single switch above. SetupCar applies the parts again, so the
    // roll bar has to be hidden once more.
    if (kind.lastSecond >= 0 && ++m_niCaptureSecond <= kind.lastSecond) {
        SetupCar();
        m_niColorIndex = 0;
        m_niCapturePreset = kind.firstPreset;
        m_niCaptureVariant = kind.firstVariant;
        SwitchPartTimes(kAeroId, m_niCaptureSecond);
        SwitchPartTimes(kind.partId, kind.firstVariant);
        HideRollBar();
        return true;
    }
    // VINYL_SEL leaves the car as it was dressed, so that the next capture can start from it.
    if (m_niCaptureKind != kCaptureVinylSel) {
        SetupCar();
    }
    m_bCapturing = false;
    m_niCaptureVariant = 0;
    m_niCaptureSecond = 0;
    return false;
}

// Shows the state that NextCaptureState has chosen and must run only when that returned true. The
// camera comes first because it is all that VINYL_SEL changes between its pictures.
void DebugCarDisp::ApplyCaptureState() {
    PlaceCapturePreset();
    if (m_niCaptureKind == kCaptureVinylSel) {
        return;
    }
    const Kind& kind = kKinds[m_niCaptureKind];
    if (kind.runsColors) {
        if (IsWorksVinylKind(m_niCaptureKind)) {
            ShowColor();
        }
        m_colors.GetColor(&m_bodyMaterial, m_niColorSet, m_niColorIndex);
        m_niFeelType = m_colors.GetFeelType(m_niColorSet, m_niColorIndex);
        ApplyFeelType();
    } else {
        const bool isVinyl = IsSteppedVinylKind(m_niCaptureKind);
        if (isVinyl) {
            m_viewer->SetVinyl(m_niVinyl, m_niVinylColor);
            ShowColor();
        }
        // Dark paint under a vinyl's light colours, so that they show.
        const bool isDark = isVinyl && m_niVinyl != kLightVinylType && m_niVinylColor > kDarkVinylColorAbove;
        // The flag asks for light paint. Vinyl 3 in colour 8 gets dark paint, in colour 7 light
        // paint, and vinyl 12 gets light paint in both.
        BodyColorData::GetPlainColor(&m_bodyMaterial, !isDark);
    }
    if (m_niCaptureKind == kCaptureRollBar) {
        FollowRollBar();
    }
    // Runs after the part switches, so that the name built at the shot frame carries the letter of
    // the capture's own counters.
    FollowCaptureAero();
    if (m_niCaptureKind == kCaptureNeon) {
        ShowNeon();
    } else if (m_niCaptureKind == kCaptureWheel && m_partState.wheelColor < getWheelColorNum(m_niCaptureVariant)) {
        SetWheel(m_niCaptureVariant);
    } else if (m_niCaptureKind == kCapture2dSozai) {
        HidePart(CarPartTable::kShadow);
        HidePart(CarPartTable::kDriver);
    }
}

// Builds the name from the car, the aero letter, the colour if the kind runs colours, and a part
// that depends on the kind. AERO_ALL at variant 1 from the rear gives the car's name followed by
// _A_DIAG_REAR; ROLLBAR in default colour 3 from the front adds _N_defcol003_ROLLBAR_FRONT_0. It
// reads the current state, so it must be called before the capture steps on.
std::string DebugCarDisp::GetCapturePictureName() const {
    const Kind& kind = kKinds[m_niCaptureKind];
    const char* carName = getCarIdName(m_niCarId);
    std::string name = std::string(carName != nullptr ? carName : "") + "_" +
                       kAeroLetters[std::clamp(m_partState.aero, 0, static_cast<int>(kAeroLetters.size()) - 1)];
    if (kind.runsColors) {
        name += (m_niColorSet == kCustomColors ? "_custcol" : "_defcol") + std::string("0") +
                Formatted("%02d", m_niColorIndex);
    }
    name += "_";
    const std::string preset = kPresets[m_niCapturePreset].name;
    const auto wheelName = [this] {
        const char* wheel = getWheelName(m_niCaptureVariant);
        return std::string(wheel != nullptr ? wheel : "");
    };
    switch (m_niCaptureKind) {
    case kCaptureNeon: {
        const int type = m_partState.neonType;
        const bool isStraight = type <= kLastStraightNeon;
        // Both groups share the colour list: type 2 is a straight BLUE, and type 8 becomes 8 - 6 =
        // 2, a spot BLUE. The clamp keeps the index inside the seven names.
        const int color = std::clamp(isStraight ? type : type - kLastStraightNeon, 0, 6);
        name += "NEON_" + preset + (isStraight ? "_STR_" : "_SPOT_") + kNeonColors[color];
        break;
    }
    case kCaptureWheelCar:
        name += wheelName();
        break;
    case kCaptureWheel:
        // Assigned, not appended: these names drop the car and the aero and keep the wheel and the
        // last digit of its colour.
        name = wheelName() + "_col_" +
               std::to_string(m_niCaptureVariant > CarPartTable::kWheelMax ? 0 : m_partState.wheelColor % 10);
        break;
    case kCaptureVinyl:
    case kCaptureVinylUp2:
    case kCaptureVinylZenkoku:
    case kCaptureVinylUp34:
        name += "VINYL_" + Formatted("%02d_", m_niVinyl) + "col_" + Formatted("%02d_", m_niVinylColor) + preset;
        break;
    case kCaptureVinylWorks:
        name += "WORKS_VINYL_07_" + preset;
        break;
    case kCaptureVinylRuf22:
        name += "RUF_VINYL_22_" + preset;
        break;
    case kCaptureVinylSel:
        name += "VINYL_" + Formatted("%02d_", m_niVinyl) + "SEL_" + Formatted("%03d_", s_niVinylSelPicture) + preset;
        break;
    default:
        name += preset;
        // Kinds that switch a part of their own end the name with the variant as one digit; values
        // above 9 are written as 0.
        if (kind.partId != kAeroId) {
            name += "_" + std::to_string(m_niCaptureVariant > kLastSingleDigit ? 0 : m_niCaptureVariant);
        }
        break;
    }
    return name;
}

// The name is built before the counter rises, so the first VINYL_SEL picture of a run of the
// program is 000. The counter moves with each picture, not each capture: the front view gets 000
// and the rear view 001.
void DebugCarDisp::CaptureCarParts() {
    const std::string name = GetCapturePictureName();
    if (m_niCaptureKind == kCaptureVinylSel) {
        ++s_niVinylSelPicture;
    }
    char path[kPathSize];
    std::snprintf(path, sizeof path, kPathFormat, name.c_str());
    // The engine's capture writes no file; its answer is not looked at.
    qoCaptureScreenFile(path);
    Sys::Printf(Sys::kLogInfo, " DebugCarDisp::CaptureCarParts() : Save File [%s] \n", path);
}

}  // namespace Mode
