// The manager's life, its loading, and its bank groups.
#include "APP/Game/Car/Display/CarDispManager.h"

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"

using namespace Sys;

namespace {

std::unique_ptr<CarDispManager> g_instance;

}  // namespace

bool CarDispManager::Initialize() {
    if (g_instance) {
        // A second call replaces the manager: the old one first gives up its cars, loads and
        // textures.
        Finalize();
    }
    g_instance.reset(new (std::nothrow) CarDispManager);
    if (!g_instance) {
        Printf(kLogError, "CarDispManager::Initialize() : failed construct Game::CarDispManager\n");
        return false;
    }
    Performance::ClearMemory(kCarMemoryCounter);
    Game::CarColorManager::Initialize();
    Game::CarColorManager::IsLoading();
    Printf(kLogInfo, "CarDispManager::Initialize() : finish\n");
    return true;
}

void CarDispManager::Finalize() {
    if (!g_instance) {
        Printf(kLogWarning, "CarDispManager::Finalize() : It has not been generated yet\n");
        return;
    }
    Game::CarColorManager::Finalize();
    Performance::ClearMemory(kCarMemoryCounter);
    // Runs while g_instance is still set, so that code called from here can still reach the
    // manager through GetInstance.
    g_instance->ReleaseAll();
    g_instance.reset();
    Printf(kLogInfo, "CarDispManager::Finalize() : finish\n");
}

// Null before Initialize and after Finalize, so callers must test the answer; every such call
// writes to the log.
CarDispManager* CarDispManager::GetInstance() {
    if (!g_instance) {
        Printf(kLogInfo, "CarDispManager::GetInstance() : It has not been generated yet\n");
    }
    return g_instance.get();
}

// Goes back to the starting state by reset and Forget where ReleaseAll uses release and Reset, and
// leaves the race cars' render textures alone.
void CarDispManager::Init() {
    ResetState();
    SetCamera({}, {}, {});
    std::ranges::for_each(mCar, &CarDisp::reset);
    std::ranges::for_each(mMenuCar, &CarDisp::reset);
    std::ranges::for_each(m_menuTextures, &CarRenderTexRequest::Forget);
    mCarModelManager.term();
}

void CarDispManager::ReleaseAll() {
    ResetState();
    std::ranges::for_each(mCar, &CarDisp::release);
    std::ranges::for_each(mMenuCar, &CarDisp::release);
    std::ranges::for_each(m_menuTextures, &CarRenderTexRequest::Reset);
    mCarModelManager.term();
    // Only the race cars' numbers are released here. The menu slots' numbers start at
    // kRaceCarCount and belong to m_menuTextures, reset above.
    for (int car = 0; car < kRaceCarCount; ++car) {
        releaseCarRenderTextures(car);
    }
}

void CarDispManager::ResetState() {
    mUseCarTexBank = {};
    // ClaimBankGroup takes the group under the cursor without looking at it, so the cursor must
    // name an empty group or be -1. With all groups just emptied, 0 holds to that.
    mTexBankCursor = 0;
    mSetupType = SetupType::None;

    std::ranges::for_each(mOtherCar, &OtherCarDisp::reset);
    mSetupParam.InitArray();
    mReleaseWait = 0;
    mDrawValue = 0;

    mReplaceRequest = false;
    mReplacePlayer = 0;
    mReplaceCarID = CAR_ID_NON;
    mReleaseCarID = CAR_ID_NON;

    mMenuCarParam.fill({});
    mVinylWait = 0;

    mSelectorCarID = CAR_ID_NON;
    mSelectorGroup = -1;
    mSelectorReadOthers = false;
    mViewerCarID = 0;
    mViewerSet.clear();
    mViewerSetIndex = 0;
}

// More than a query: each call moves the loader on, and once it is idle runs the next setup step.
// It has to be called again and again until it returns false, or requested cars never get set up.
bool CarDispManager::IsLoading() {
    const bool isLoaded = mCarModelManager.update();
    std::ranges::for_each(m_menuTextures, &CarRenderTexRequest::Offer);
    if (!isLoaded) {
        return true;
    }
    // Setup waits for the render texture of each created slot; a slot without a car holds nothing
    // up.
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        if (mMenuCarParam[slot].created && !m_menuTextures[slot].IsDone()) {
            return true;
        }
    }
    // A setup step can queue new loads, so a true answer here sends the caller round again
    // although the loader was idle a moment ago.
    if (SetupWaiting()) {
        Printf(kLogInfo, "CarDispManager::IsLoading() Continue\n");
        return true;
    }
    return false;
}

// Called with the loader idle, so a step may look up what was requested earlier. Only the menu can
// ask for another round; the other cases answer false at once.
bool CarDispManager::SetupWaiting() {
    mReleaseWait = 0;
    switch (mSetupType) {
    case SetupType::RaceRequested:
        SetupRaceCars();
        // Later calls now fall into the default case, so one request sets the race cars up once.
        mSetupType = SetupType::RaceReady;
        return false;
    case SetupType::ViewerRequested:
        SetupSelector(mSelectorCarID, mSelectorGroup, mSelectorReadOthers);
        return false;
    case SetupType::Menu:
        return StepMenuCars();
    case SetupType::ReplaceRequested:
        if (mReplaceRequest) {
            CompleteReplacement();
        }
        return false;
    default:
        return false;
    }
}

void CarDispManager::SetCarBodyTex() {
    for (int car = 0; car < kRaceCarCount; ++car) {
        if (!mCar[car].isPainted()) {
            mCar[car].renderBodyTex(car);
        }
    }
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        // PaintMenuCar is tried only for an unpainted car, and the log line follows only if it
        // really painted.
        if (!mMenuCar[slot].isPainted() && PaintMenuCar(slot)) {
            const CarLook& look = mMenuCar[slot].getLook();
            Printf(kLogInfo,
                   "CarDispManager::SetCarBodyTex() : mMenuCar[ %d ] Vinyl Draw [vinyl,color] = [%d,%d] "
                   "[m_DrawCnt,m_VinylDelCnt] = [%d,%d]\n",
                   slot, look.vinyl, look.vinylColor, mMenuCarParam[slot].m_DrawCnt, mMenuCarParam[slot].m_VinylDelCnt);
        }
    }
}

// Searches round the ring from the group after `current`, which is itself tried last. Passing
// kBankGroupCount - 1 therefore starts at group 0. Returns -1 when every group is in use.
int CarDispManager::searchNextCarTexBank(int current) const {
    Printf(kLogInfo, "↓　CarDispManager::searchNextCarTexBank(%d)\n", current);
    LogBankGroups();
    for (int step = 1; step <= kBankGroupCount; ++step) {
        const int group = (current + step) % kBankGroupCount;
        if (mUseCarTexBank[group].IsEmpty()) {
            return group;
        }
    }
    Printf(kLogError, "CarDispManager::searchNextCarTexBank() : mUseCarTexBank has been buried.\n");
    return -1;
}

void CarDispManager::LogBankGroups() const {
    for (int group = 0; group < kBankGroupCount; ++group) {
        const BankGroup& entry = mUseCarTexBank[group];
        if (entry.IsEmpty()) {
            Printf(kLogInfo, "mUseCarTexBank[ %2d ] : Empty         ", group);
            Printf(kLogContinue, "  CAR_ID_NON\n");
        } else {
            Printf(kLogInfo, "mUseCarTexBank[ %2d ] : Use           ", group);
            Printf(kLogContinue, "  %s\n", getCarIdName(entry.carId));
        }
    }
    struct DisplayTexts {
        const char* shown;   ///< With the number, the car's name and its bank group.
        const char* coming;  ///< With the number and the name of the car that it is about to show.
        const char* none;    ///< With the number.
    };
    const auto logDisplay = [this](const DisplayTexts& texts, int number, int carId, int comingCarId) {
        if (carId != CAR_ID_NON) {
            const BankGroup* const entry = FindBankGroup(carId);
            // The entry's distance from the array's start is its group number; a shown car without
            // a group logs -1.
            Printf(kLogInfo, texts.shown, number, getCarIdName(carId),
                   entry != nullptr ? static_cast<int>(entry - mUseCarTexBank.data()) : -1);
        } else if (comingCarId != CAR_ID_NON) {
            Printf(kLogInfo, texts.coming, number, getCarIdName(comingCarId));
        } else {
            Printf(kLogInfo, texts.none, number);
        }
    };
    // The null text is never printed, because the race loop below passes CAR_ID_NON as the coming
    // car.
    constexpr DisplayTexts kRaceCarTexts = {"mCar[ %2d ] : %s, bank = %d\n", nullptr, "mCar[ %2d ] : CAR_ID_NON\n"};
    constexpr DisplayTexts kMenuCarTexts = {"mMenuCar[ %2d ] : %s, bank = %d\n", "mMenuCar[ %2d ] : CAR_ID_NON -> %s\n",
                                            "mMenuCar[ %2d ] : CAR_ID_NON\n"};
    for (int car = 0; car < kRaceCarCount; ++car) {
        logDisplay(kRaceCarTexts, car, mCar[car].getCarId(), CAR_ID_NON);
    }
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        const MenuCarSlot& menuCar = mMenuCarParam[slot];
        logDisplay(kMenuCarTexts, slot, mMenuCar[slot].getCarId(),
                   menuCar.created && !menuCar.setUp ? menuCar.param.carType : CAR_ID_NON);
    }
}

const CarDispManager::BankGroup* CarDispManager::FindBankGroup(int carId) const {
    return CarResource::FindCar(mUseCarTexBank, carId);
}

// Returns the first of the group's three banks: group 2 gives 204 + 3 * 2 = 210. When no group is
// free it returns nothing and records no car, so the caller must give up the load.
std::optional<int> CarDispManager::ClaimBankGroup(int carId, int indexNumber) {
    if (mTexBankCursor == -1) {
        // The last search found nothing, but a group may have been released since, so look once
        // more from group 0.
        mTexBankCursor = searchNextCarTexBank(kBankGroupCount - 1);
        if (mTexBankCursor == -1) {
            return std::nullopt;
        }
    }
    const int group = mTexBankCursor;
    mUseCarTexBank[group] = {carId, indexNumber};
    // The group has to be marked as used before this search, which would otherwise offer it again
    // when no other is free.
    mTexBankCursor = searchNextCarTexBank(group);
    return CarPlan::kFirstGroupBank + CarPlan::kBanksPerGroup * group;
}

// Does nothing for a car without a group. `carId` must stay a copy: StepMenuCars passes the carId
// of the very group that is cleared here.
void CarDispManager::ReleaseCarData(int carId) {
    if (BankGroup* const group = CarResource::FindCar(mUseCarTexBank, carId)) {
        *group = {};
        mCarModelManager.releaseData(carId, true);
    }
}

int CarDispManager::GetTextureBase(int carId) const {
    const BankGroup* const group = FindBankGroup(carId);
    // Without a group the car's id serves as its index number, which is also what menu cars claim
    // their group with. Neighbouring numbers lie 2436 indices apart, so number 2 starts 4872 above
    // number 0.
    return CarPlan::TextureBase(group != nullptr ? group->indexNumber : carId);
}
