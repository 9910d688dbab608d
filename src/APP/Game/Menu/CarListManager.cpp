/*
 * Makes the menu's car pictures one at a time, each in the texture render of its entry. The menu
 * fills the request blocks in place; Update locks the entries still wanted, gives free ones to new
 * cars and takes one entry through its steps: create the car, wait for loading, draw, release. A
 * finished picture stays until its entry goes to another car or the car is forgotten, and
 * GetCarTexture finds it by car id. The state lives in one Manager from Initialize to Finalize;
 * without it the calls log an error and do no work.
 */
#include "APP/Game/Menu/CarListManager.h"

#include <memory>
#include <new>
#include <vector>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/System/Log/Log.h"

namespace Game::CarListManager {
namespace {

constexpr int kDrawFrames = 3;     ///< Frames of step 5.
constexpr int kReleaseFrames = 4;  ///< Frames of step 8.
constexpr int kCarSlot = 0;
constexpr qoVector4 kLightDirection = {0.4f, 1.6f, -0.4f, 0.0f};
constexpr float kLightAmbient = 0.55f;

// The blocks keep their size, so pointers from GetRequest hold until the manager goes. The active
// pointer leads into entries. Camera, pose and motion are copied into an entry when it is
// assigned, so a later change reaches just the entries assigned after it.
struct Manager {
    std::array<std::vector<MenuCarEntry>, 3> requests = {std::vector<MenuCarEntry>(kRequestSizes[0]),
                                                         std::vector<MenuCarEntry>(kRequestSizes[1]),
                                                         std::vector<MenuCarEntry>(kRequestSizes[2])};
    std::array<CarList, kEntryCount> entries;
    CarList* active = nullptr;
    int nextMenuCar = kFirstMenuCar;
    qoMatrix camera = qoMatrix::Identity();
    rk::SInfoCarDisp pose;
    rk::SInfoCarEffect motion;
};

std::unique_ptr<Manager> g_pManager;

Manager* Find(const char* missing) {
    if (!g_pManager) {
        Sys::Printf(Sys::kLogError, "%s", missing);
    }
    return g_pManager.get();
}

bool IsRequested(const Manager& manager, std::uint32_t carId) {
    for (const auto& block : manager.requests) {
        for (const MenuCarEntry& entry : block) {
            if (entry.carId != 0 && entry.carId == carId) {
                return true;
            }
        }
    }
    return false;
}

// A car that has an entry keeps it at whatever step it is, and the request's param is not
// compared: a changed look needs ForgetCar first. Otherwise the first unlocked entry with a render
// is taken and its old picture given up. Null when there is none.
CarList* Take(Manager& manager, const MenuCarEntry& request) {
    for (CarList& entry : manager.entries) {
        if (entry.carId == request.carId) {
            return &entry;
        }
    }
    // An entry without a render of its own would draw over another's picture.
    for (CarList& entry : manager.entries) {
        if (entry.locked == 0 && entry.render >= 0) {
            entry.Set(request.carId, request.param, manager.camera, manager.pose, manager.motion);
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// Starts the entry over for another car. The lock keeps the next request in the same Update from
// taking it again. The render is left alone, since it belongs to the entry and not to the car.
void CarList::Set(std::uint32_t car, const CarDispManager::MenuCarCreateParam& parameters, const qoMatrix& view,
                  const rk::SInfoCarDisp& placed, const rk::SInfoCarEffect& block) {
    carId = car;
    locked = 1;
    step = kAssigned;
    frames = 0;
    param = parameters;
    menuCar = kNoMenuCar;
    camera = view;
    pose = placed;
    motion = block;
}

void CarList::Draw() {
    MenuManager::MenuManager* const scene = MenuManager::GetInstance();
    if (scene == nullptr) {
        return;
    }
    MenuManager::SetCamera(*scene, render, camera);
    MenuManager::Light light;
    // Read first, so that the parts of the light not set below keep their values.
    MenuManager::GetLight(*scene, light);
    light.direction = kLightDirection;
    light.ambient.x = light.ambient.y = light.ambient.z = kLightAmbient;
    MenuManager::SetLight(*scene, render, light);
    MenuManager::SetCarPose(*scene, render, kCarSlot, menuCar, &pose, &motion);
}

void CarList::Update() {
    CarDispManager* const display = CarDispManager::GetInstance();
    // A missing display counts as loading, so steps 1 and 4 may use the pointer once loading is
    // false, and wait without one.
    const bool loading = display == nullptr || display->IsLoading();
    switch (step) {
    case 1:
        if (!loading) {
            Sys::Printf(Sys::kLogInfo, "CarList::Update : MenuCar_Create[%d]\n", menuCar);
            display->MenuCar_Create(menuCar, &param);
            step = 2;
        }
        break;
    case 2:
        step = loading ? 2 : 3;
        break;
    case 3:
        step = 4;
        break;
    case 4: {
        if (loading) {
            break;
        }
        // Its vinyl's sources may have gone while it waited: they are fetched again before the picture is made.
        const CarDispManager::MenuCarSlot* slot = display->GetMenuCarSlot(menuCar);
        if (slot != nullptr && slot->isVinylReleased && !display->IsMenuCarReady(menuCar)) {
            Sys::Printf(Sys::kLogInfo, "CarList::Update : Render Before[%d] TexRender=%d\n", menuCar, render);
            // The step stays at 4, so a later update looks again before it draws.
            display->SetMenuCarVinylType(menuCar, param.vinyl, param.vinylColor);
            break;
        }
        Sys::Printf(Sys::kLogInfo, "CarList::Update : Render Start[%d] TexRender=%d\n", menuCar, render);
        Draw();
        frames = 0;
        step = 5;
        break;
    }
    case 5:
        Draw();
        // Together with the draw in step 4 the car is drawn in four updates in a row: frames goes
        // 1, 2, 3 and the step ends at 3.
        if (++frames >= kDrawFrames) {
            frames = 0;
            step = 6;
        }
        break;
    case 6:
        step = 7;
        break;
    case 7:
        Sys::Printf(Sys::kLogInfo, "CarList::Update : Release Start[%d]\n", menuCar);
        // The car has to be out of the drawing before it is removed; until then this step repeats.
        if (display != nullptr && display->IsMenuCarNoDraw(menuCar)) {
            display->MenuCar_Remove(menuCar);
            frames = 0;
            step = 8;
        }
        break;
    case 8:
        Sys::Printf(Sys::kLogInfo, "CarList::Update : Release Wait[%d]\n", menuCar);
        if (++frames >= kReleaseFrames) {
            menuCar = kNoMenuCar;
            step = 9;
        }
        break;
    case 9:
        Sys::Printf(Sys::kLogInfo, "CarList::Update : Release End[%d]\n", menuCar);
        step = kDone;
        break;
    default:
        break;
    }
}

int Initialize() {
    try {
        g_pManager = std::make_unique<Manager>();
    } catch (const std::bad_alloc&) {
        Sys::Printf(Sys::kLogError, "Game::CarListManager::Initialize() : failed construct Game::CarListManager\n");
        return 0;
    }
    for (int entry = 0; entry < kEntryCount; ++entry) {
        CarList& list = g_pManager->entries[entry];
        // Take passes over an entry with -1, so those from kRenderedEntries on are not given a
        // car.
        list.render = -1;
        if (entry < kRenderedEntries) {
            TextureRender::Param param;
            TextureRender::InitParam(param);
            param.texture = kFirstTexture + static_cast<std::uint32_t>(entry);
            param.width = kPictureWidth;
            param.height = kPictureHeight;
            param.fov = 48.0f;
            param.clearColor = {0.0f, 0.0f, 0.0f, 0.0f};
            list.render = MenuManager::CreateTextureRender(param);
        }
    }
    return 1;
}

void Finalize() {
    if (Find("Game::CarListManager::Finalize() : It has not been generated yet\n") == nullptr) {
        return;
    }
    for (const CarList& entry : g_pManager->entries) {
        // The menu manager may be gone already, and then there is nothing to give the render back
        // to.
        if (entry.render >= 0 && MenuManager::Exists()) {
            MenuManager::RemoveTextureRender(entry.render);
        }
    }
    g_pManager.reset();
}

int IsLoading() {
    Find("Game::CarListManager::IsLoading() : It has not been generated yet\n");
    return 0;
}

void DispInfo(int, int) {
    Find("Game::CarListManager::DispInfo() : It has not been generated yet\n");
}

void PutLog() {
    Manager* const manager = Find("Game::CarListManager::DispInfo() : It has not been generated yet\n");
    if (manager == nullptr) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "Game::CarListManager::PutLog() Start-----------------------\n");
    constexpr const char* kNames[] = {"NowTab", "1stTab", "Page"};
    for (int kind = 0; kind < 3; ++kind) {
        Sys::Printf(Sys::kLogInfo, "Request %s\n", kNames[kind]);
        for (std::size_t i = 0; i < manager->requests[kind].size(); ++i) {
            Sys::Printf(Sys::kLogInfo, "%2d:%d\n", static_cast<int>(i),
                        static_cast<int>(manager->requests[kind][i].carId));
        }
    }
    Sys::Printf(Sys::kLogInfo, "CarList\n");
    for (int i = 0; i < kEntryCount; ++i) {
        const CarList& entry = manager->entries[i];
        Sys::Printf(Sys::kLogInfo, entry.locked != 0 ? "%2d:%d LOCK\n" : "%2d:%d UNLOCK\n", i,
                    static_cast<int>(entry.carId));
    }
    Sys::Printf(Sys::kLogInfo, "Game::CarListManager::PutLog() End  ------------------------\n");
}

// The caller writes into the block itself, and Update reads it when no entry is at work. A car id
// of 0 leaves a place empty. Staying within kRequestSizes for the kind is up to the caller.
MenuCarEntry* GetRequest(int kind) {
    Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n");
    if (manager == nullptr || kind < kNowTab || kind > kPage) {
        return nullptr;
    }
    return manager->requests[kind].data();
}

void SetCamera(const qoMatrix& camera) {
    if (Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n")) {
        manager->camera = camera;
    }
}

void SetPose(const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& motion) {
    if (Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n")) {
        manager->pose = pose;
        manager->motion = motion;
    }
}

void Update() {
    Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n");
    if (manager == nullptr) {
        return;
    }
    // While an entry is at work, nothing is locked, assigned or started. The call after step 9
    // lets go of it, and the next car is chosen in the call after that.
    if (manager->active != nullptr) {
        if (manager->active->step > 9) {
            manager->active = nullptr;
        } else {
            manager->active->Update();
        }
        return;
    }
    // The locks come before Take and look at all three blocks, so that a picture still wanted
    // elsewhere is not given away. A car that has left the requests keeps its picture until the
    // entry is needed.
    for (CarList& entry : manager->entries) {
        entry.locked = entry.carId != 0 && IsRequested(*manager, entry.carId) ? 1 : 0;
    }
    CarList* started = nullptr;
    // Just this block starts new pictures; the other two hold on to those that exist.
    for (const MenuCarEntry& request : manager->requests[kNowTab]) {
        if (request.carId == 0) {
            continue;
        }
        CarList* const entry = Take(*manager, request);
        // The request stays in its block for a later Update. Going on lets the remaining requests
        // find entries they already have.
        if (entry == nullptr) {
            PutLog();
            Sys::Printf(Sys::kLogError, "Game::CarListManager::Update() : Cannot get FreeCarList\n");
            continue;
        }
        // Several cars may be assigned in one pass, but the first in request order starts; the
        // rest wait at kAssigned without a menu car.
        if (started == nullptr && entry->step == CarList::kAssigned) {
            started = entry;
        }
    }
    if (started != nullptr) {
        manager->active = started;
        started->step = CarList::kCreate;
        started->menuCar = manager->nextMenuCar;
        // Goes round through the numbers, so that the one just released is not taken again at
        // once.
        manager->nextMenuCar = manager->nextMenuCar == kLastMenuCar ? kFirstMenuCar : manager->nextMenuCar + 1;
    }
}

int GetCarTexture(std::uint32_t carId) {
    Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n");
    if (manager == nullptr || carId == 0) {
        return -1;
    }
    for (const CarList& entry : manager->entries) {
        // Before kDone the texture may still show the entry's last car, so it is not handed out.
        if (entry.carId == carId && entry.step == CarList::kDone) {
            const TextureRender* render = entry.render >= 0 ? MenuManager::GetTextureRender(entry.render) : nullptr;
            return render != nullptr && render->GetTexture() != TextureRender::kNone
                       ? static_cast<int>(render->GetTexture())
                       : -1;
        }
    }
    return -1;
}

int ForgetCar(std::uint32_t carId) {
    Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n");
    if (manager == nullptr || carId == 0) {
        return 0;
    }
    int forgotten = 0;
    for (CarList& entry : manager->entries) {
        if (entry.carId == carId) {
            // A later request for the car then gets a new picture. An entry at work still runs to
            // its end, so its menu car is removed as usual.
            entry.carId = 0;
            ++forgotten;
        }
    }
    return forgotten;
}

const CarList* FindEntry(std::uint32_t carId) {
    Manager* const manager = Find("Game::CarListManager::Update() : It has not been generated yet\n");
    if (manager == nullptr) {
        return nullptr;
    }
    for (const CarList& entry : manager->entries) {
        // Free entries carry the id 0, so asking for 0 must not find one. The entry found may pass
        // to another car in a later Update.
        if (entry.carId == carId && carId != 0) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace Game::CarListManager
