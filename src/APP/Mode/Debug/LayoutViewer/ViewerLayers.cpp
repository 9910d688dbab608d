/*
 * Holds the movies of the three layer sets and registers their draws with the layer manager. Load
 * starts a movie in the next slot, Update registers its draw once loading is over, and releasing a
 * set puts its count back to 0 but keeps the movie objects for reuse. Only slots below the count
 * are loaded. The registered draws point at the movies and at this object, so the manager has to
 * be cleared before the object is destroyed.
 */
#include "APP/Mode/Debug/LayoutViewer/ViewerLayers.h"

#include <algorithm>
#include <cctype>

#include "APP/System/Log/Log.h"
#include "common/Text.h"

namespace Mode {
namespace {

constexpr const char* kSetFolders[ViewerLayers::kSetCount] = {"", "test/", "test/top/", "test/back/"};
constexpr int kSetDrawIds[ViewerLayers::kSetCount] = {0, LayoutLayerMgr::kUser2, LayoutLayerMgr::kUser1,
                                                      LayoutLayerMgr::kBG};

bool IsLoadable(int set) {
    return set > ViewerLayers::kSetList && set < ViewerLayers::kSetCount;
}

}  // namespace

int ViewerLayers::DefaultDrawId(int set) {
    return IsLoadable(set) ? kSetDrawIds[set] : 0;
}

std::string ViewerLayers::MoviePath(int set, std::string_view upperName) {
    return std::string(IsLoadable(set) ? kSetFolders[set] : "") + std::string(upperName);
}

int ViewerLayers::Load(int set, std::string_view name, int line) {
    if (!IsLoadable(set)) {
        return -1;
    }
    const int index = m_counts[set];
    if (index >= kLayersPerSet) {
        Sys::Printf(Sys::kLogError, "DebugLayoutViewer: set %d holds %d layers; \"%.*s\" is not loaded\n", set,
                    kLayersPerSet, static_cast<int>(name.size()), name.data());
        return -1;
    }
    std::string upper(name);
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    Layer& layer = m_sets[set][index];
    if (!layer.movie) {
        layer.movie = std::make_unique<FlashCommonInOut>();
    }
    layer.movie->SetNames(MoviePath(set, upper));
    layer.movie->Create();
    layer.movie->SetUpdateEnable(true);
    layer.movie->SetDrawEnable(true);
    layer.name = std::string(common::CutUtf8(upper, kMaxName));
    layer.ready = false;
    layer.drawId = DefaultDrawId(set);
    layer.record = {.line = line, .layer = index, .set = set};
    ++m_counts[set];
    return index;
}

void ViewerLayers::Release(int set, int index) {
    Layer& layer = m_sets[set][index];
    layer.movie->Remove();
    // Once the count is 0, ForEachLoaded no longer reaches this movie, so the removal gets its
    // update here.
    layer.movie->Update();
    if (!layer.movie->IsRemoving()) {
        Sys::Printf(Sys::kLogInfoD, "GetCallRelease %d %d\n", set, index);
    }
    layer.ready = false;
}

// Leaves the registered draws alone: the script's Out rebuilds the list afterwards, and its End
// clears the list first.
void ViewerLayers::ReleaseSet(int set) {
    for (int index = 0; index < m_counts[set]; ++index) {
        Release(set, index);
    }
    m_counts[set] = 0;
}

void ViewerLayers::ReleaseAll() {
    for (int set = kSetCenter; set < kSetCount; ++set) {
        ReleaseSet(set);
    }
}

void ViewerLayers::Update(bool paused) {
    ForEachLoaded([paused](int, Layer& layer) {
        if (!paused) {
            layer.movie->Update();
        }
        // Checked while paused too; the ready flag lets each load register its draw here only
        // once.
        if (!layer.movie->IsLoading() && !layer.ready) {
            FlashCommonInOut* movie = layer.movie.get();
            LayoutLayerMgr::GetInstance().Regist([movie] { movie->Draw(); }, layer.drawId);
            layer.ready = true;
        }
    });
}

void ViewerLayers::RegistHookOnly() {
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Clear();
    // Clear has dropped the hook as well. m_hook is looked up at each draw, so SetHook also takes
    // effect after this.
    layers.Regist(
        [this] {
            if (m_hook) {
                m_hook();
            }
        },
        kHookDrawId);
}

// Has to come after ReleaseSet, whose count of 0 is what keeps the released movies out of the new
// list.
void ViewerLayers::RebuildDrawList() {
    RegistHookOnly();
    ForEachLoaded([](int, Layer& layer) {
        FlashCommonInOut* movie = layer.movie.get();
        LayoutLayerMgr::GetInstance().Regist([movie] { movie->Draw(); }, layer.drawId);
    });
}

}  // namespace Mode
