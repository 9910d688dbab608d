/*
 * Null-tolerant wrappers over singletons that may not stand yet: the queries ask their manager
 * anew on each call and fall back to null, false, 0 or no competition, so callers can poll without
 * checking first. The movie helpers split loading from showing: CreateMovie loads and sets the
 * flags, and ShowMovie later starts the entrance and turns drawing on.
 */
#include "APP/Mode/Target/TargetModeParts.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "engine/Texture/Texture.h"

namespace Mode::target {
namespace {

constexpr int kRenderCount = 50;  ///< The menu scene's texture renders.
constexpr int kMenuCarCount = 16;

}  // namespace

GhostCompetitionTargetResourceInterface* Resource() {
    return GhostCompetitionTargetMgr::GetResource();
}

bool IsResourceLoading() {
    GhostCompetitionTargetResourceInterface* resource = Resource();
    return resource != nullptr && resource->IsLoading();
}

int CompetitionId() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    return manager != nullptr ? static_cast<int>(manager->GetLatestCompetitionId()) : 0;
}

int CompetitionPhase() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    // The braces refuse a narrowing conversion, so this compiles only while the state fits an int;
    // the id above needs a cast instead.
    return manager != nullptr ? int{manager->GetCompetitionStates()} : int{kCompetitionNone};
}

bool IsCarDisplayLoading() {
    CarDispManager* display = CarDispManager::GetInstance();
    return display != nullptr && display->IsLoading();
}

bool HasCarPictures() {
    return CarDispManager::GetInstance() != nullptr && Game::MenuManager::Exists();
}

// Goes through all 50 renders and 16 car slots, whether or not something was made in them. Bank 95
// with the sub-modes' own movies is left alone.
void ClearMenuScene() {
    qoTextureReleaseBank(93);
    qoTextureReleaseBank(94);
    if (Game::MenuManager::Exists()) {
        for (int render = 0; render < kRenderCount; ++render) {
            Game::MenuManager::RemoveTextureRender(render);
        }
    }
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        for (int slot = 0; slot < kMenuCarCount; ++slot) {
            display->MenuCar_Remove(slot);
        }
    }
}

void SetText(const char* name, const char* text) {
    AddMenuLayoutText(name, text != nullptr ? text : "");
}

void CreateMovie(FlashCommonInOut& movie, bool draw) {
    movie.GetLoader().SetBank(kMovieBank);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(draw);
}

void ShowMovie(FlashCommonInOut& movie) {
    movie.In();
    movie.SetDrawEnable(true);
}

}  // namespace Mode::target
