// The developers' car viewer and editor: one car alone in a lit scene under a free camera, with ten pages that edit
// the scene light, the car's materials, its parts, wheels, plate and sticker, its effects and its paint, and that save
// the paint to the car's colour files. The pages:
//
//   0 scene light and light direction      5 aero, bonnet, wing, mirror, vinyl and colour choice
//   1 part categories                      6 automatic capture of part pictures
//   2 wheels, plate, logo, dress-up, stickers   7 default colours     8 custom colours     9 colour library
//   3 car choice and effect switches
//   4 car materials
//
// E with Q leaves; Q and E alone step the pages. It draws no text: what a page changes shows on the car and in the
// log. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "APP/Game/Car/Color/BodyColor.h"
#include "APP/Game/Car/Display/Setup/CarLook.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Debug/Car/BodyColorData.h"
#include "APP/Mode/Debug/Car/CarPartTable.h"
#include "APP/Mode/Debug/Car/CarViewCamera.h"
#include "APP/Mode/Debug/Car/CarViewer.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Shader/Params.h"
#include "Vorna/Interface/rkCarRecords.h"

class EffectManager;

namespace Mode {

class DebugCarDisp final : public DeveloperPadMode {
public:
    static constexpr ModeId kId = kModeDebugCarDisplay;

    enum Page : int {
        kPageLight,
        kPageParts,
        kPagePlateSticker,
        kPageEffect,
        kPageShader,
        kPageDressUp,
        kPageCapture,
        kPageDefaultColor,
        kPageCustomColor,
        kPageLibraryColor,
        kPageCount
    };

    /// The car viewer's pad codes beyond the cursor keys.
    enum Key : std::uint32_t {
        kKey1 = 0x0001,  ///< Save, reset or apply, as the page says.
        kKey2 = 0x0002,  ///< Raise the value; switch.
        kKey4 = 0x0004,  ///< Defaults.
        kKey8 = 0x0008,  ///< Lower the value.
        kKeyAeroDown = 0x0010,
        kKeyAeroUp = 0x0020,
        kKeyBack = 0x0040,
        kKeyForward = 0x0080,
        kKeyPageBack = 0x0100,
        kKeyPageForward = 0x0200,
        kKeyShot = 0x0400,
        kKeyWheels = 0x0800,
        kKeyUp = 0x1000,
        kKeyRight = 0x2000,
        kKeyDown = 0x4000,
        kKeyLeft = 0x8000,
    };

    /// The effect switches of page 3.
    enum Effect : int {
        kEffectSpot,
        kEffectAfterFire,
        kEffectHalo,
        kEffectSmoke,
        kEffectTireTrack,
        kEffectTrail,
        kEffectTailLamp,
        kEffectSpark,
        kEffectAura,
        kEffectHighBeam,
        kEffectCount
    };

    /// The items of the colour pages.
    enum ColorItem : int {
        kItemBody1Red,
        kItemSpecularPower = 9,
        kItemReflectPower,
        kItemCosinePower,
        kItemFresnelCoefficient,
        kItemIconId,
        kItemLibraryNum,
        kItemFeelType,
        kItemColorIndex,
        kItemColorCount,
        kColorItemCount
    };

    /// The kinds of pictures that page 6 captures.
    enum CaptureKind : int {
        kCaptureAeroN,
        kCaptureDefaultColor,
        kCaptureCustomColor,
        kCaptureAeroAll,
        kCaptureRollBar,
        kCaptureBonnet,
        kCaptureRearSpoiler,
        kCaptureMuffler,
        kCaptureMirror,
        kCaptureTrunk,
        kCaptureNeon,
        kCaptureWheelCar,
        kCaptureWheel,
        kCapture2dSozai,
        kCaptureVinyl,
        kCaptureVinylWorks,
        kCaptureVinylUp2,
        kCaptureVinylRuf22,
        kCaptureVinylZenkoku,
        kCaptureVinylUp34,
        kCaptureVinylSel,
        kCaptureKindCount
    };
    static constexpr int kCapturePresetCount = 18;
    static constexpr int kCapturePresetWheel = 11;
    static constexpr int kCapturePresetWheelOnly = 12;

    static constexpr int kLastCarId = 188;
    static constexpr int kFirstSpecialCar = 184;
    static constexpr int kLastOrdinaryCar = 182;
    static constexpr int kLastTeamStickerCar = 85;  ///< The cars whose wheels and stickers the page may change.
    static constexpr std::array<int, 9> kSelectorCars = {0, 19, 28, 41, 51, 66, 69, 72, 162};
    static constexpr int kSpecialSelector = 8;  ///< Opens the special cars to the car choice.
    static constexpr int kReflectionCount = 3;
    static constexpr std::uint32_t kReflectionTexture = 0x3000C2EC;
    static constexpr int kReflectionBank = 0;
    static constexpr const char* kReflectionFile = "sim:data/Car/tex/CarTestReflect.qot";
    static constexpr int kDefaultColorLimit = 8;
    static constexpr int kCustomColorLimit = 20;
    static constexpr int kCustomRewriteCars = 86;  ///< Cars 0 to 85 take the library's colours.
    static constexpr int kLightItemCount = 16;
    static constexpr int kShaderItemCount = 41;
    static constexpr int kEffectSlots = 4;
    static constexpr int kExtraCars = 5;  ///< The special cars, which the car display shows as its extra cars.
    static constexpr int kMostAuraLevel = 5;
    static constexpr int kSparkFrames = 30;  ///< The test sparks fly in one frame of these.
    static constexpr qoColor kAuraColor = {192.0f / 255.0f, 192.0f / 255.0f, 1.0f, 1.0f};  ///< A pale blue.

    /// What the effect switches and the light parts hand to the car effect of slot 0 in a frame.
    struct EffectInputs {
        rk::SInfoCarDisp pose;  ///< Its draw flag is the head lamps' halo.
        rk::SInfoCarEffect effect;
        bool isSpotLight = false;
        bool isTrail = false;
        bool isHalo = false;
        bool isTailLamp = false;
        bool isExtraCarEffect = false;  ///< The lamps of the extra cars.
    };

    /// The car display of the game.
    DebugCarDisp();
    /// Tests give their own car display.
    explicit DebugCarDisp(std::unique_ptr<CarViewer> viewer);
    ~DebugCarDisp() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    /// One frame of logic on these pad words.
    ModeId Step(const qoInputPadState& pad) override;

    /// Every member back to its start, the colour library read again.
    void Reset();
    /// Applies the car shown with its parts, plate, sticker, tyre positions and effects, and reloads its colours.
    void SetupCar();
    void SwitchPart(int id);
    void SetWheel(int wheel);
    void SetNumberPlate(const NumberPlateSelection& plate);
    void SetTeamSticker(int index, int font);
    /// Slot 0 to 3: its spot light, trail, halo and tail lamps on or off; also the aura of slot 0 at the aura level.
    void SetupCarEffect(int slot, bool on);
    /// Level 0 turns the aura off; 1 to 5 show it.
    void SetAura(int level, const qoColor& color);

    int GetPage() const { return m_niPage; }
    /// Run since init.
    unsigned GetFrames() const { return m_nuFrames; }
    int GetCarId() const { return m_niCarId; }
    int GetCursor() const { return m_niCursor; }
    int GetColorSet() const { return m_niColorSet; }
    int GetColorIndex() const { return m_niColorIndex; }
    int GetColorCount() const { return m_niColorCount; }
    int GetSelectorGroup() const { return m_niSelector; }
    bool IsSpecialCar() const { return m_bSpecialCar; }
    bool IsEndRequested() const { return m_bEndRequested; }
    bool IsMagentaBackground() const { return m_bMagenta; }
    const CarShaderParam& GetBodyMaterial() const { return m_bodyMaterial; }
    const CarPartTable& GetParts() const { return m_parts; }
    const CarViewCamera& GetCamera() const { return m_camera; }
    const BodyColorData& GetColorData() const { return m_colors; }
    const std::array<float, kLightItemCount>& GetLightValues() const { return m_light; }
    int GetLightYaw() const { return m_niLightYaw; }
    int GetLightPitch() const { return m_niLightPitch; }
    int GetSteering() const { return m_niSteering; }
    int GetWheelRoll() const { return m_niWheelRoll; }
    bool GetEffect(int effect) const { return m_effects[effect]; }
    int GetAuraLevel() const { return m_niAuraLevel; }
    int GetAfterFireKind() const { return m_niAfterFire; }
    bool IsExtraCarShown() const { return m_bExtraCars; }
    /// Those of the last frame.
    const EffectInputs& GetEffectInputs() const { return m_effectInputs; }
    int GetLodMode() const { return m_niLodMode; }
    int GetReflection() const { return m_niReflection; }
    int GetBlendPreview() const { return m_niBlendPreview; }
    const NumberPlateSelection& GetNumberPlate() const { return m_plate; }
    const TeamSticker& GetTeamSticker() const { return m_sticker; }
    const std::array<qoVector3, 4>& GetTirePositions() const { return m_tires; }
    int GetDressUpValue() const { return m_niDressUp; }
    int GetVinylType() const { return m_niVinyl; }
    int GetVinylColor() const { return m_niVinylColor; }
    int GetAero() const { return m_partState.aero; }
    bool IsCapturing() const { return m_bCapturing; }
    int GetCaptureKind() const { return m_niCaptureKind; }
    int GetCapturePreset() const { return m_niCapturePreset; }
    /// The name of the picture of what page 6 shows now.
    std::string GetCapturePictureName() const;
    static const char* GetCaptureKindName(int kind);
    /// The ground's map record: the lamp values of an empty lit floor, the given reflection and no head-light
    /// picture, projected from the given camera.
    static Sys::Shader::MapParam MakeGroundParam(std::uint32_t reflectMap, const qoMatrix& viewProjection);

private:
    struct Materials;

    /// The shaders and the three reflection pictures. The car is set up once it has loaded, in the wait.
    void LoadReflectTexture();
    void EnterPage(int page);
    void MoveCam(const qoInputPadState& pad);
    void PlaceCar(const qoInputPadState& pad);
    void TurnLight(const qoInputPadState& pad);
    void UpdateSceneCameras();
    void UpdateCarPose();
    EffectInputs BuildEffectInputs(const rk::SInfoCarDisp& pose) const;
    void ApplyEffectInputs();
    /// The effect manager's set-up once its files have loaded; false while they load.
    bool SetupEffects();
    void ResetCarEffects(int carId);
    /// Null until init has built the scene: tests run the pages without effects.
    EffectManager* GetEffects() const;
    void SetupLight();
    void DrawScene();
    void DrawSprites();

    // The pages.
    void ctrlLightEdit(std::uint32_t held, std::uint32_t pressed);
    void ctrlPartsView(std::uint32_t held, std::uint32_t pressed);
    void ctrlPlateSticker(std::uint32_t held, std::uint32_t pressed);
    void ctrlEffect(std::uint32_t held, std::uint32_t pressed);
    void ctrlShaderEdit(std::uint32_t held, std::uint32_t pressed);
    void ctrlDressUp(std::uint32_t held, std::uint32_t pressed);
    void ctrlCapture(std::uint32_t held, std::uint32_t pressed);
    void ctrlDefaultColorEdit(std::uint32_t held, std::uint32_t pressed);
    void ctrlCustomColorEdit(std::uint32_t held, std::uint32_t pressed);
    void ctrlLibraryColorEdit(std::uint32_t held, std::uint32_t pressed);

    // Car choice and parts.
    void ChangeCar(int carId, bool isForward);
    void ChooseCarWithSpecials(std::uint32_t pressed);
    void ChooseOrdinaryCar(std::uint32_t pressed);
    void ApplyPartResult(const PartSwitchResult& result);
    void ReadTirePos(bool isSetUp);
    void ApplyAero();
    void StepReflection(const qoInputPadState& pad);

    // The capture of page 6.
    void StartCapture();
    void RunCapture();
    /// False once the capture has ended.
    bool NextCaptureState();
    void ApplyCaptureState();
    void CaptureCarParts();
    void PlaceCapturePreset();
    bool UsesTallPresets() const;
    qoVector3 GetCaptureLight() const;
    void HidePart(int category);
    void HideRollBar();
    void ShowNeon();
    void SwitchPartTimes(int id, int times);
    void FollowCaptureAero();

    // Colours.
    void MoveCursor(int first, int last);
    void EditColorValue(std::uint32_t held);
    void LoadColor(int kind, int index);
    void StoreColor(int kind, bool withLibraryNum);
    /// The icon and the finish items of the default and library pages.
    void StepIconOrFeel(int kind, int step);
    void ApplyFeelType();
    void ShowColor();
    void FollowRollBar();
    void ResetMaterials();

    std::unique_ptr<CarViewer> m_viewer;
    qoInputPadState m_pad{};
    bool m_bSceneUp = false;  ///< Init has built the scene: the frame steps draw and move effects.

    int m_niPage = kPageLight;
    int m_niReflection = 2;
    bool m_bEndRequested = false;
    unsigned m_nuFrames = 0;
    CarViewCamera m_camera;
    qoVector3 m_carOffset = {0.0f, 0.0f, 0.0f};
    bool m_bSpecialCar = false;
    int m_niLodMode = 0;
    bool m_bExtraCars = false;
    int m_niCarId = 0;
    int m_niSelector = kSpecialSelector;
    int m_niCursor = 0;
    int m_niPresetColor = 3;
    bool m_bCapturing = false;
    int m_niCapturePreset = 0;
    int m_niCaptureKind = kCaptureAeroN;
    int m_niCaptureVariant = 0;
    int m_niCaptureSecond = 0;

    // Dress-up choices.
    int m_niVinyl = 0;
    int m_niVinylColor = 0;
    int m_niDressUp = 0;
    int m_niHeightDown = 0;
    int m_niLogoSize = 1;
    int m_niStickerIndex = 0;
    int m_niStickerFont = 0;
    std::array<qoVector3, 4> m_tires{};
    NumberPlateSelection m_plate{.carID = -1, .place = 30, .flame = 0, .color = 0};
    TeamSticker m_sticker;
    CarPartTable m_parts;
    PartSwitchState m_partState;

    std::array<bool, kEffectCount> m_effects{};
    int m_niAuraLevel = 0;
    int m_niAfterFire = 0;
    EffectInputs m_effectInputs;
    bool m_bEffectsSet = false;  ///< The wait has started the car effects.

    // Paint.
    int m_niColorIndex = 0;
    int m_niDefColorIndex = 0;
    int m_niCusColorIndex = 0;
    int m_niColorCount = 1;
    BodyColorData m_colors;
    int m_niColorSet = kDefaultColors;
    int m_niIconId = 0;
    int m_niLibraryNum = 0;
    int m_niFeelType = 0;
    CarShaderParam m_bodyMaterial;
    CarShaderParam m_phongMaterial;
    CarShaderParam m_vtxPhongMaterial;
    bool m_bOwnMaterials = false;  ///< The material page has changed the second or third record.

    // Light.
    qoVector3 m_lightDirection = {0.0f, 0.0f, 1.0f};
    std::array<float, kLightItemCount> m_light{};
    float m_fFogFar = 30000.0f;
    bool m_bMagenta = false;
    int m_niBlendPreview = -1;
    bool m_bOverlay = true;
    int m_niLightYaw = 8192;
    int m_niLightPitch = -8192;
    int m_niWheelRoll = 0;
    int m_niSteering = 0;
};

}  // namespace Mode
