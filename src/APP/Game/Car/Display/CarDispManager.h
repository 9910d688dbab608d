// Owns every car on the screen: the four of a race with their traffic, and the sixteen that menus show. Main thread
// only.
//
// A race:  Initialize, Setup, IsLoading until false, SetCarBodyTex; each frame Update, Draw and DrawSecond; Finalize.
// Menus:   Initialize, MenuCar_CommonCreate, MenuCar_Create; each frame UpdateMenu, UpdateMenu2 and
//          ReleaseMenuCarVinylTex; DrawMenuCar once IsMenuCarReady; MenuCar_Remove once IsMenuCarNoDraw.
//
// `car` is a race car's number, `slot` a menu car's, `other` a traffic car's; a call with one that is none does nothing
// and answers false, null or -1. `carId` is a number of the catalogue.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "APP/Game/Car/Display/Object/CarDisp.h"
#include "APP/Game/Car/Display/Object/OtherCarDisp.h"
#include "APP/Game/Car/Display/Paint/CarRenderTexRequest.h"

namespace Mode {
struct DressUp;
struct RaceCarInfo;
}  // namespace Mode

namespace rk {
struct SConfigCarInfo;
}

inline constexpr int MENU_MANAGER_SET_CAR_MAX = 16;

/// Where one front and one rear tyre stand in the car's model; y is 0.
struct CarTirePos {
    qoVector3 front;
    qoVector3 rear;
};

class CarDispManager {
public:
    static constexpr int kRaceCarCount = 4;  ///< Car 0 is the player's.
    static constexpr int kOtherCarCount = 18;
    static constexpr int kMenuHoldFrames = 5;            ///< For which the frames in flight may still use a menu car.
    static constexpr int kFirstGroupOtherCarCount = 12;  ///< These drive on the player's road.

    /// The cars of a race.
    struct SetupParam {
        SetupParam() { InitArray(); }

        void InitArray();
        /// Frees the team names.
        void DestroyArray();

        void setParamProCar(int car, const k529::protobuf::Car& stored);
        void setParamProCarIfAny(int car, const k529::protobuf::Car* stored);

        std::array<CarSetup, kRaceCarCount> cars;
    };

    /// One menu car. In a showroom it has a cover over its plate, and no driver.
    struct MenuCarCreateParam : CarSetup {
        void setParamProCar(const k529::protobuf::Car& stored, bool isShowroom, bool withTeam);
        void setParamProCarIfAny(const k529::protobuf::Car* stored, bool isShowroom);
        /// Keeps the car, its tuning, its place and its team.
        void setParamDressUp(const DressUpRecord& record, bool isShowroom);

        /// Logs each field that is out of range.
        bool checkParam() const;

        /// The paint sources of every aero kit and bonnet of the car, so that a dress-up can change them without a
        /// load; a screen that never changes them asks for the worn ones only, which also leaves out the large size
        /// of the maker's logo that the car's textures bring (GetCarLogoTex answers -1 for it). The first car of a
        /// model that is created decides: another of the same model shares its textures.
        bool allPaintVariants = true;
    };

    struct MenuCarSlot {
        bool IsPending() const { return vinylPending || flamePending; }
        bool IsSettled() const { return setUp && !IsPending() && m_VinylDelCnt != kMenuHoldFrames; }

        bool created = false;
        bool setUp = false;
        int m_DrawCnt = 0;      ///< Frames until the car may be removed.
        int m_VinylDelCnt = 0;  ///< Frames until its vinyl's sources may be released.
        bool isVinylReleased = false;
        bool vinylPending = false;
        int pendingVinyl = 0;
        int pendingVinylColor = 0;
        bool flamePending = false;
        int pendingFlame = 0;
        /// What has been asked of the loader. When a load does not bring it, the change is made without it.
        std::optional<VinylLayer> requestedVinyl;
        std::optional<int> requestedFlame;
        MenuCarCreateParam param;
    };

    static bool Initialize();
    static void Finalize();
    /// Null, with a log line, outside those two.
    static CarDispManager* GetInstance();

    /// Both empty the manager; the first leaves the render textures to whoever releases them.
    void Init();
    void ReleaseAll();

    /// Once a frame while anything loads: carries the loads on, and sets up the cars whose data have arrived.
    bool IsLoading();

    /// Paints the cars that have not been painted yet.
    void SetCarBodyTex();

    // ---- A race -----------------------------------------------------------------------------------------------------

    /// Both ask for the data; IsLoading completes them. A replacement is a standard car.
    void Setup(const SetupParam& param);
    void SetupReplace(int car, int carId);

    /// Moves and lights the cars, and feeds their effects.
    void Update();

    /// With `withMirror` the view is the driver's: the others also go into the mirror, and the player's car is left
    /// out. `isForced` is for event scenes: every race car in full, and no traffic.
    void Draw(bool withMirror, bool isForced);
    /// The neon, on the one map that needs it drawn after the course.
    void DrawSecond(bool withMirror, bool isForced);
    /// At once, into the target that the caller has begun, with a cube map to mirror.
    void DrawCar(int car, std::uint32_t envMap);

    int GetCarID(int car) const;
    int GetCarDefColor(int car) const;
    /// True for a car that is none.
    bool HasTwinMuffler(int car) const;
    /// Whether it has a dress-up wheel.
    bool HasWheelModel(int car) const;
    bool GetCarDressUp(DressUpRecord& record, int car) const;

    void GetPlayerCarRecord(rk::SInfoCarDisp& pose) const;
    /// Answers whether the car is on the road.
    bool GetOtherCarRecord(rk::SInfoCarDisp& pose, int other) const;
    int GetOtherCarID(int other) const;
    int CountOtherCars(int carId, bool isSecondGroup) const;

    /// Places a car without the race library.
    void SetCarRecord(int car, const rk::SInfoCarDisp& pose, const CarLightRecord* light);
    void SetCamera(const qoVector3& position, const qoVector3& direction, const qoVector3& up);

    // See CarDisp::Switches.
    void SetCarPartsMode(int car, int mode);
    void SetOtherCarPartsMode(int other, bool isReduced);
    void SetCarKind(int car, int kind);
    /// Turns the kind's display lighting on or off, and answers the new kind.
    int SwitchCarKind(int car, bool isOn);
    void SetRaceCarEventFlag(bool isOn);
    void SetCarsLightFlag(bool isOn);
    void SetCarDrawMode(int car, int mode);
    void SetCarLampFlag(int car, bool isOn);
    void SetCarFadeOff(int car, bool isOn);
    void SetCarAmbient(int car, const qoVector4& color);
    /// What forced draws mirror; 0 for the scene's reflection picture.
    void SetDrawValue(std::uint32_t envMap) { mDrawValue = envMap; }

    // ---- Menus ------------------------------------------------------------------------------------------------------

    void MenuCar_CommonCreate();
    /// Refused for a slot in use, and for a thirteenth different car.
    void MenuCar_Create(int slot, const MenuCarCreateParam* param);
    void MenuCar_Remove(int slot);

    /// Paints each car set up since the last call, so that cars set up one by one are painted one by one rather than
    /// all with their first poses; answers IsLoading.
    bool UpdateMenu();
    /// Places the car, and paints it when it has changed.
    void UpdateMenu2(int slot, const rk::SInfoCarDisp& pose, const CarLightRecord* light);
    /// Frees the vinyl sources of the cars that are painted.
    void ReleaseMenuCarVinylTex();
    /// As DrawCar.
    void DrawMenuCar(int slot, std::uint32_t envMap);
    /// For a car that a kept picture still shows: counts as a draw, without drawing.
    void KeepMenuCar(int slot);

    bool IsMenuCarReady(int slot) const;
    /// True too for a slot that is none.
    bool IsMenuCarNoDraw(int slot) const;
    const MenuCarSlot* GetMenuCarSlot(int slot) const;

    /// Both answer false when the change must wait for its textures; IsLoading then makes it.
    bool SetMenuCarVinylType(int slot, int vinyl, int color);
    bool SetMenuCarNumberFlame(int slot, int frame);

    bool SetMenuCarDressUp(int slot, const DressUpRecord* record, bool forceRepaint = false);
    /// Fits one row of the tuning table; without `withModel` a part is taken off instead.
    void applyCarParts(int slot, int tuning, bool withModel);
    /// For a tyre `a` is its size; for a wheel `a` and `b` are its type and colour.
    void SetMenuCarPartVisible(int slot, int part, bool isShown, int a, int b);
    void SetMenuCarTeamSticker(int slot, const TeamSticker& sticker);
    void SetMenuCarKind(int slot, int kind);
    void SetMenuCarDrawMode(int slot, int mode);

    // What the car wears now.
    bool GetMenuCarDressUp(int slot, DressUpRecord& record) const;
    bool GetMenuCarParam(MenuCarCreateParam& param, int slot) const;
    bool GetMenuCarCarFields(Mode::DressUp& fields, int slot) const;
    /// The player's car, wearing that.
    bool GetMenuCarAsCar(Mode::RaceCarInfo& info, int slot) const;
    void GetMenuCarPartsPos(CarTirePos& tires, int slot) const;

    // ---- Shapes and badges. But for the first, the shapes are those of loaded cars, and else zeros ------------------

    static void GetTirePosUseLua(CarTirePos& tires, int carId, int aero, bool isInchUp);
    bool GetCarPartsPos(CarTirePos& tires, int carId, int aero, bool isInchUp) const;
    bool GetCarHeadLight(CarLampRecord& lamps, int carId, int aero) const;
    bool GetCarTailLamp(CarLampRecord& lamps, int carId, int aero) const;
    bool GetCarMuffler(CarMufflerRecord& pipes, int carId, int aero, bool isTwin) const;
    bool GetCarBodySize(qoVector3& size, int carId) const;
    bool GetCarBodyBound(qoVector4& bound, int carId) const;
    /// Where cameras aim when they look at or follow the car: an offset from its origin in world axes, the same for
    /// every model; zeros outside ids 0 to 183.
    static void GetCarTargetOffset(qoVector3& offset, int carId);
    static int GetCarDriveType(int carId);

    /// Global texture indices, or -1. `size` is a LogoSize, `range` a LogoRange.
    int GetCarLogoTex(int carId, int selector, int size, int range) const;
    int GetRaceCarLogoTex(int car, int size, int range) const;
    /// The logo's number; nothing need be loaded.
    static int GetCarLogoTexDefault(int carId, int selector);
    /// For the menus' range.
    void RequestReadLogoTex(int carId, bool bothSizes);
    void ReleaseLogoTex();

    // ---- The developers' car viewer, which shows its car as race car 0 ----------------------------------------------

    /// Loads three cars of a maker's group, or those around `carId` for a group that is none. IsLoading completes it.
    void SetupSelector(int carId, int group, bool readOthers);
    /// Steps on, loading the car ahead and releasing the one behind. Answers the new current car.
    int ReadOneByOne(int carId, bool isForward, int vinyl, int vinylColor);
    void SetupCarDefault(int car, int carId, bool isVisible);

    /// Waits for textures that are missing. Answers the vinyl's model, or -1.
    int setCarVinylType(int car, int vinyl, int color);
    void ChangeCarParts(int car, int tuning);
    /// As SetMenuCarPartVisible; for the neon `a` is its kind.
    void SetCarPartVisible(int car, int part, bool isShown, int a, int b);
    void SetCarColor(int car, int defColor, int cusColor);
    void SetCarNumberPlate(int car, const NumberPlateSelection* plate);
    void SetCarTeamSticker(int car, const TeamSticker& sticker);

    /// What the colour editor tries on the shown car; null leaves a material as it is.
    struct ViewerPaint {
        const CarShaderParam* body = nullptr;
        int defColor = 0;
        int cusColor = 0;
        const CarShaderParam* phong = nullptr;
        const CarShaderParam* vtxPhong = nullptr;
    };

    static constexpr int kExtraCarCount = 12;
    /// Beside the traffic car whose id is shown, the viewer shows every extra car whose flag is set. Extra cars beyond
    /// the last are passed over.
    void SetExtraCarFlag(int extra, bool isShown);
    bool GetExtraCarFlag(int extra) const;
    /// A traffic car's id shows that car in place of race car 0.
    void UpdateViewer(const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& effect, int carId, bool areLightsOn,
                      const ViewerPaint& paint);
    /// Gives the car the environment map manager's materials.
    void DebugShaderUpdateMyCar(int car);
    void DrawViewer(std::uint32_t envMap);
    /// Shows one of the car's paint textures, a CarBlendRender::DisplayKind.
    void PrintCar(int car, int kind, float x, float y, int scene) const;

private:
    enum class SetupType {
        None = 0,
        RaceRequested = 1,
        RaceReady = 2,
        ViewerRequested = 3,
        ViewerReady = 5,
        Menu = 6,
        ReplaceRequested = 7,
        ReplaceDone = 8,
    };

    /// Three texture banks, which hold one car however many displays show it.
    struct BankGroup {
        bool IsEmpty() const { return carId == CAR_ID_NON; }

        int carId = CAR_ID_NON;
        int indexNumber = 0;  ///< Which range of global indices the car has.
    };

    static constexpr int kBankGroupCount = CarResource::kSlotCount;

    static constexpr bool IsRaceCar(int car) { return car >= 0 && car < kRaceCarCount; }
    static constexpr bool IsOtherCar(int other) { return other >= 0 && other < kOtherCarCount; }
    static constexpr bool IsMenuSlot(int slot) { return slot >= 0 && slot < MENU_MANAGER_SET_CAR_MAX; }

    CarDispManager() = default;

    /// The step that the state waits for; true when it had to ask for more data.
    bool SetupWaiting();
    void ResetState();

    int searchNextCarTexBank(int current) const;
    void LogBankGroups() const;
    const BankGroup* FindBankGroup(int carId) const;
    /// Answers the group's first bank; nothing when all are taken.
    std::optional<int> ClaimBankGroup(int carId, int indexNumber);
    void ReleaseCarData(int carId);
    int GetTextureBase(int carId) const;

    CarModelIndices GetModels(int carId, const WheelSelection& wheels = {}, int vinyl = kPlainVinyl) const;
    CarVinylTexIndices GetTextures(int carId, const VinylLayer& layer, const NumberPlateSelection& plate = {}) const;
    WheelSelection SelectWheel(int wheel, int color) const;
    void SetupDisplay(CarDisp& display, const CarSetup& setup, const CarPartsSelection* parts, bool isVisible) const;
    void SetupOtherCar(int other, int carId);

    bool IsVinylLoaded(int carId, const VinylLayer& layer) const;
    int GetVinylBank(int carId) const;
    VinylRequest MakeVinylRequest(int carId, const VinylLayer& layer) const;
    int ApplyVinyl(CarDisp& display, const VinylLayer& layer) const;
    void FitWheel(CarDisp& display, int wheel, int color) const;
    /// Answers the vinyl that the caller must then apply, if any.
    std::optional<VinylLayer> FitTuning(CarDisp& display, int tuning, bool withModel) const;
    void ShowPart(CarDisp& display, int part, bool isShown, int a, int b) const;

    void RequestRaceCars();
    void RequestRaceCarTextures(int car);
    void SetupRaceCars();
    void RequestReplacement(int car, int carId);
    void CompleteReplacement();
    int FindReplacementIndexNumber(int carId) const;
    bool IsRaceCarShown(int carId) const;

    void UpdateRaceCar(int car);
    void UpdateOtherCar(int other);
    std::optional<CarLightRecord> FindFollowingLight(int car, const qoVector3& position) const;
    void UpdateCarEffect(int car, const rk::SInfoCarDisp& pose, rk::SInfoCarEffect effect, bool isVisible) const;
    void DrawOtherCars(bool withMirror);
    /// Calls `draw(car, scene, envMap)` for each race car and each scene that is to show it.
    template <class Function>
    void ForEachRaceCarView(bool withMirror, bool isForced, const Function& draw);

    void RequestMenuCar(int slot, std::optional<int> bank);
    void MenuCar_Setup(int slot);
    bool StepMenuCars();
    bool StepMenuCar(int slot);
    VinylLayer GetPendingLayer(int slot) const;
    void ApplyMenuCarVinyl(int slot);
    void ApplyMenuCarFrame(int slot);
    bool PaintMenuCar(int slot);
    bool IsMenuCarWanted(int carId) const;
    bool AreMenuCarsPainted(int carId) const;
    void ReleaseVinylSources(int carId, int position);

    void ListViewerCars(int group);
    void LoadViewer(int position);
    void LoadViewerCar(int carId, int vinyl, int vinylColor);
    void SetupViewer(int carId);
    /// The list wraps round.
    int GetViewerCar(int position) const;

    // Declared first, so that it outlives the displays that use its data.
    CarModelManager mCarModelManager;
    std::array<BankGroup, kBankGroupCount> mUseCarTexBank;
    int mTexBankCursor = 0;  ///< The next group to take; -1 after a search in vain.
    SetupType mSetupType = SetupType::None;

    std::array<CarDisp, kRaceCarCount> mCar;
    std::array<OtherCarDisp, kOtherCarCount> mOtherCar;
    SetupParam mSetupParam;
    int mReleaseWait = 0;  ///< Frames since the last set-up step; the paint's sources are kept for a few.
    std::uint32_t mDrawValue = 0;
    qoVector3 mCameraPos;
    qoVector3 mCameraDir;
    qoVector3 mCameraUp;

    bool mReplaceRequest = false;
    int mReplacePlayer = 0;
    int mReplaceCarID = CAR_ID_NON;
    int mReleaseCarID = CAR_ID_NON;  ///< Goes once its replacement is set up.

    std::array<MenuCarSlot, MENU_MANAGER_SET_CAR_MAX> mMenuCarParam;
    std::array<CarDisp, MENU_MANAGER_SET_CAR_MAX> mMenuCar;
    std::array<CarRenderTexRequest, MENU_MANAGER_SET_CAR_MAX> m_menuTextures;  ///< They outlast a slot's cars.
    int mVinylWait = 0;  ///< Frames until any vinyl source may be released.

    int mSelectorCarID = CAR_ID_NON;
    int mSelectorGroup = -1;
    bool mSelectorReadOthers = false;
    int mViewerCarID = 0;
    std::array<bool, kExtraCarCount> mExtraCarShown{};
    std::vector<int> mViewerSet;
    int mViewerSetIndex = 0;
};

/// For the race library: the car's type and its tyres, with their radii as heights. `aero` changes nothing, nor does
/// `isInchUp` for a player car, so that dress-up parts have no bearing on the race.
void getCarShapeInfo(rk::SConfigCarInfo& shape, int carId, int aero, bool isInchUp);

int getCarGearType(int carId);

/// 0 for an ordinary car, 1 to 3 for ever taller ones.
int getCarSizeClass(int carId);
