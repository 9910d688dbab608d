// The developers' car viewer.
#include <numeric>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Game/Scene/EnvmapManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"

using namespace CarPlan;
using namespace Sys;

namespace {

// Shows one car at a time in race slot 0 and keeps its neighbours in the list loaded, so that
// stepping through need not start from nothing. SetupSelector is called twice: the first call
// requests the data, and the second, once it has been loaded, sets up the displays. ReadOneByOne
// then moves the loaded window by one car, after which the caller sets up the display for the id
// it returns. In each frame UpdateViewer comes before DrawViewer. The setters for vinyl, parts and
// colour work on any race slot, and they meet in setCarVinylType, which fetches a missing vinyl.
constexpr int kViewerCar = 0;

/// Each maker's cars run up to the next entry. None has fewer than the three that the viewer keeps loaded.
constexpr int kGroupStarts[] = {0, 19, 28, 41, 51, 66, 69, 72, kPlayerCarCount};

constexpr int kFirstLoadedVinyl = 1;

// The last entry only closes the group before it. With nine entries the groups are 0 to 7, and 8
// is refused because it has no end.
constexpr bool IsMakerGroup(int group) {
    return group >= 0 && group + 1 < std::ssize(kGroupStarts);
}

// The remainder of a negative number is negative in C++, hence the second step: for 13 cars, -1
// gives -1, then 12, and 12 stays. The count must not be 0.
int Wrap(int position, int count) {
    return (position % count + count) % count;
}

}  // namespace

void CarDispManager::SetupSelector(int carId, int group, bool readOthers) {
    // Any other set-up in progress is left untouched, since nothing has been stored yet at this
    // point.
    if (mSetupType != SetupType::None && mSetupType != SetupType::ViewerRequested) {
        Printf(kLogWarning, "CarDispManager::SetupSelector()  setup type ERORR [ %d ]\n", static_cast<int>(mSetupType));
        return;
    }
    mSelectorCarID = carId;
    mSelectorGroup = group;
    mSelectorReadOthers = readOthers;
    mViewerCarID = carId;
    // Uses mViewerCarID to find the index, so that must be set first; GetViewerCar below needs the
    // filled list.
    ListViewerCars(group);

    // A maker's group opens on its first car.
    const int middle = IsMakerGroup(group) ? 0 : mViewerSetIndex;
    if (mSetupType == SetupType::None) {
        LoadViewer(middle);
        mSetupType = SetupType::ViewerRequested;
    } else {
        // The data requested by the first call must have arrived by now, as nothing here waits for
        // it.
        SetupViewer(GetViewerCar(middle));
        mSetupType = SetupType::ViewerReady;
    }
}

// The ids are consecutive, so a car's index is its id less the first one. Group 2 lists cars 28 to
// 40, and car 30 has index 2. A number that is no maker's group lists everything below kTestCarId,
// and a car outside the list falls back to index 0.
void CarDispManager::ListViewerCars(int group) {
    const int first = IsMakerGroup(group) ? kGroupStarts[group] : 0;
    const int end = IsMakerGroup(group) ? kGroupStarts[group + 1] : kTestCarId;
    mViewerSet.resize(end - first);
    std::iota(mViewerSet.begin(), mViewerSet.end(), first);
    mViewerSetIndex = mViewerCarID >= first && mViewerCarID < end ? mViewerCarID - first : 0;
}

// Takes positions beyond either end, which lets LoadViewer ask for the neighbours of the first and
// last cars. The list must not be empty.
int CarDispManager::GetViewerCar(int position) const {
    return mViewerSet[Wrap(position, mViewerSet.size())];
}

void CarDispManager::LoadViewer(int position) {
    CarModelManager& loader = mCarModelManager;
    loader.readCommonTex(kCommonBank);
    loader.readAllNumberPlates(kPlateBank);
    loader.readWheelTex(WheelColorMap::Full(), kWheelBank);
    loader.readTireModel(kTireModels);
    loader.readWheelModel(WheelColorMap::Full(), kWheelModels);
    // The same window that ReadOneByOne later moves. At position 0 of 13 cars it holds positions
    // 12, 0 and 1.
    for (const int step : {-1, 0, 1}) {
        LoadViewerCar(GetViewerCar(position + step), kFirstLoadedVinyl, 0);
    }
    // The flag is part of the loop's condition, so without it not one of these cars is requested.
    for (int carId = kFirstTrafficCarId; carId < kCarIdCount && mSelectorReadOthers; ++carId) {
        loader.readTexCarBankAsync(carId, kLogoBank);
        loader.readModelOther(carId, ModelBase(carId));
    }
    createCarRenderTextures(kViewerCar);
}

void CarDispManager::LoadViewerCar(int carId, int vinyl, int vinylColor) {
    // A car that already holds a bank group is not read again, and the vinyl asked for is then
    // ignored.
    if (FindBankGroup(carId) != nullptr) {
        return;
    }
    // If no group can be claimed, the car is left unloaded and the caller is not told.
    if (const std::optional<int> bank = ClaimBankGroup(carId, carId)) {
        mCarModelManager.readTexCar(MakeVinylRequest(carId, {.type = vinyl, .color = vinylColor}), carId, *bank, true);
        mCarModelManager.readNumberPlate(MakeStandardCar(carId).np, kPlateBank);
        mCarModelManager.readModel(carId, ModelBase(carId), nullptr);
    }
}

void CarDispManager::SetupViewer(int carId) {
    SetupCarDefault(kViewerCar, carId, true);
    // Replaces the vinyl of the standard look, and has to follow the set-up because that sets the
    // whole look.
    setCarVinylType(kViewerCar, kPlainVinyl, 0);
    for (int other = 0; other < kTrafficModelCount && mSelectorReadOthers; ++other) {
        SetupOtherCar(other, kFirstTrafficCarId + other);
    }
}

// Moves one place, releases the car that drops out of the window and requests the one that enters
// it. From index 5 forward, the index becomes 6, car 4 goes and car 7 comes, so 5 to 7 are held.
// Nothing moves if the list is empty, or if carId is the current car and stands at either end of
// the list. The display is not switched to the new car here.
int CarDispManager::ReadOneByOne(int carId, bool isForward, int vinyl, int vinylColor) {
    if (mViewerSet.empty() || (carId == mViewerCarID && (carId == mViewerSet.front() || carId == mViewerSet.back()))) {
        return mViewerCarID;
    }
    const int step = isForward ? 1 : -1;
    mViewerSetIndex = Wrap(mViewerSetIndex + step, mViewerSet.size());
    mViewerCarID = mViewerSet[mViewerSetIndex];

    const int behind = Wrap(mViewerSetIndex - 2 * step, mViewerSet.size());
    const int ahead = Wrap(mViewerSetIndex + step, mViewerSet.size());
    Printf(kLogInfo, "CarDispManager::ReadOneByOne() : rmNum = %d\n", behind);
    Printf(kLogInfo, "CarDispManager::ReadOneByOne() : setNum= %d\n", ahead);
    Printf(kLogInfo, "CarDispManager::ReadOneByOne() : rmCar[ %s ]\n", getCarIdName(mViewerSet[behind]));
    Printf(kLogInfo, "CarDispManager::ReadOneByOne() : setCar[ %s ]\n", getCarIdName(mViewerSet[ahead]));
    if (mCar[kViewerCar].getCarId() == mViewerSet[behind]) {
        mCar[kViewerCar].reset();  // It must not outlive the car's data.
    }
    // Release comes before load. In a list of three, the cars behind and ahead are the same one,
    // and loading it first would only have the release take it away again.
    ReleaseCarData(mViewerSet[behind]);
    LoadViewerCar(mViewerSet[ahead], vinyl, vinylColor);
    return mViewerCarID;
}

void CarDispManager::SetupCarDefault(int car, int carId, bool isVisible) {
    if (IsRaceCar(car)) {
        // Without a selection of parts, each group shows the first part that has a model.
        SetupDisplay(mCar[car], MakeStandardCar(carId), nullptr, isVisible);
    }
}

int CarDispManager::setCarVinylType(int car, int vinyl, int color) {
    if (!IsRaceCar(car)) {
        return -1;
    }
    const int carId = mCar[car].getCarId();
    // A copy that keeps the aero kit, bonnet and colours now worn, since the vinyl's textures are
    // looked up with those too.
    VinylLayer layer = mCar[car].getVinylLayer();
    layer.type = vinyl;
    layer.color = color;
    if (IsVinylLoaded(carId, layer)) {
        return ApplyVinyl(mCar[car], layer);
    }

    const VinylRequest request = MakeVinylRequest(carId, layer);
    if (CarScene::IsCarViewer()) {
        // The loader alone is waited for: IsLoading might be the caller.
        mCarModelManager.readTexCarVinylRequest(request, carId, GetVinylBank(carId), false);
        // Blocks until the loader reports that it has finished. LoadRequest is updated inside the
        // loop because the caller, held up here, cannot do it meanwhile.
        while (!mCarModelManager.update()) {
            LoadRequest::GetInstance()->Update();
            VXL::Yield();
        }
        Printf(kLogInfo,
               "CarModelManager::setCarVinylType() : Car Viewer Load Check. read Vinyl [ %d %d ] [%s] type = %d\n",
               vinyl, color, getCarIdName(carId), car);
    } else {
        // Outside the viewer nothing is waited for, so the vinyl is applied while its read may
        // still be under way.
        mCarModelManager.readVinylTex(request, carId, GetVinylBank(carId), false);
    }
    return ApplyVinyl(mCar[car], layer);
}

void CarDispManager::ChangeCarParts(int car, int tuning) {
    if (!IsRaceCar(car)) {
        return;
    }
    // An empty answer means that the vinyl need not be applied again.
    if (const std::optional<VinylLayer> vinyl = FitTuning(mCar[car], tuning, true)) {
        setCarVinylType(car, vinyl->type, vinyl->color);
    }
}

void CarDispManager::SetCarPartVisible(int car, int part, bool isShown, int a, int b) {
    if (!IsRaceCar(car) || part == -1) {
        return;
    }
    CarDisp& display = mCar[car];
    ShowPart(display, part, isShown, a, b);
    // Hiding a part, or changing one in the range from tyres to brake effects, leaves the vinyl as
    // it is.
    if (!isShown || isPartIn(part, CAR_PARTS_ID_TIRE_FR, CAR_PARTS_ID_BRAKE_EFF_RR)) {
        return;
    }
    // For neon, the first extra argument is the kind to wear; one out of range leaves the old kind
    // in place.
    if (part == CAR_PARTS_ID_NEON && a >= 1 && a <= kNeonKindCount) {
        display.setNeon(a);
    }
    // The same vinyl is applied again because its layer also names the aero kit and bonnet, which
    // the new part may have changed.
    setCarVinylType(car, display.getLook().vinyl, display.getLook().vinylColor);
}

void CarDispManager::SetCarColor(int car, int defColor, int cusColor) {
    if (IsRaceCar(car)) {
        mCar[car].setColor(defColor, cusColor);
        // Must follow setColor: the layer takes its colours from the look, and would otherwise
        // still carry the old ones.
        setCarVinylType(car, mCar[car].getLook().vinyl, mCar[car].getLook().vinylColor);
    }
}

void CarDispManager::SetCarNumberPlate(int car, const NumberPlateSelection* plate) {
    // CarDisp would read CAR_ID_NON as a wish for the car's own number, but from here such a
    // selection changes nothing.
    if (IsRaceCar(car) && plate != nullptr && plate->carID != CAR_ID_NON) {
        mCar[car].setNumberPlate(GetTextures(mCar[car].getCarId(), {}, *plate), *plate);
    }
}

void CarDispManager::SetCarTeamSticker(int car, const TeamSticker& sticker) {
    if (IsRaceCar(car)) {
        mCar[car].setTeamSticker(sticker);
    }
}

void CarDispManager::UpdateViewer(const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& effect, int carId,
                                  bool areLightsOn, const ViewerPaint& paint) {
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(Game::kSceneRace);
    SetCamera(camera.eye, camera.target, camera.up);

    CarDisp& display = mCar[kViewerCar];
    const bool showsTraffic = carId >= kFirstTrafficCarId;
    if (!showsTraffic) {
        // A null block keeps the present body material and colours.
        display.setBodyBlock(paint.body, paint.defColor, paint.cusColor);
        if (paint.phong != nullptr) {
            display.getMaterials().phong = *paint.phong;
        }
        if (paint.vtxPhong != nullptr) {
            display.getMaterials().vtxPhong = *paint.vtxPhong;
        }
        // Forced in each frame, because setBodyBlock notices a change of colour number only, not
        // an edit to the values inside the block.
        display.setNeedsPaint(true);
        display.renderBodyTex(kViewerCar);
    }
    display.update(pose, effect, !showsTraffic, areLightsOn);

    // The cars that are not shown get the same pose with brake and head lamps off.
    rk::SInfoCarDisp unlit = pose;
    unlit.bBrakeLamp = false;
    unlit.bHeadLamp = false;
    for (int extra = 0; extra < kTrafficModelCount; ++extra) {
        OtherCarDisp& other = mOtherCar[extra];
        // A traffic car shows if it is the chosen one or its flag is set, but none shows while a
        // player car is viewed.
        const bool isShown = showsTraffic && (other.getCarId() == carId || GetExtraCarFlag(extra));
        other.update(isShown ? pose : unlit, isShown);
    }
}

void CarDispManager::SetExtraCarFlag(int extra, bool isShown) {
    if (extra >= 0 && extra < kExtraCarCount) {
        mExtraCarShown[static_cast<std::size_t>(extra)] = isShown;
    }
}

bool CarDispManager::GetExtraCarFlag(int extra) const {
    // An index out of range reads as not shown, which lets UpdateViewer ask for every traffic
    // model without checking.
    return extra >= 0 && extra < kExtraCarCount && mExtraCarShown[static_cast<std::size_t>(extra)];
}

void CarDispManager::DebugShaderUpdateMyCar(int car) {
    if (!IsRaceCar(car)) {
        return;
    }
    Printf(kLogInfo, "CarDispManager::DebugShaderUpdateMyCar() Player:%d\n", car);
    CarDisp::Materials& materials = mCar[car].getMaterials();
    // The car gets copies, so a later change to these blocks needs another call.
    materials.body = EnvmapManager::GetBlock(EnvmapManager::kBodyBlock);
    materials.phong = EnvmapManager::GetBlock(EnvmapManager::kPhongBlock);
    materials.vtxPhong = EnvmapManager::GetBlock(EnvmapManager::kVtxPhongBlock);
    materials.vtxPhongRef = EnvmapManager::GetBlock(EnvmapManager::kVtxPhongRefBlock);
    mCar[car].renderBodyTex(car);
    mReleaseWait = 0;
}

void CarDispManager::DrawViewer(std::uint32_t envMap) {
    mCar[kViewerCar].draw(Game::kSceneRace, envMap);
    // The same stretch of the array that UpdateViewer goes through; displays beyond it are not
    // drawn.
    for (OtherCarDisp& other : std::span(mOtherCar).first(kTrafficModelCount)) {
        other.draw(Game::kSceneRace, envMap);
    }
}

void CarDispManager::PrintCar(int car, int kind, float x, float y, int scene) const {
    if (IsRaceCar(car)) {
        mCar[car].drawBlendDebug(kind, x, y, scene);
    }
}
