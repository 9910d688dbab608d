// The layout viewer's layers: three sets of movies, drawn back set first, then the centre set and the top set, each
// filled from its first layer upward and emptied only as a whole. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/ScreenMovies.h"

namespace Mode {

class ViewerLayers {
public:
    /// Set 0 stands for the script list and is never loaded.
    enum Set : int { kSetList, kSetCenter, kSetTop, kSetBack, kSetCount };
    static constexpr int kLayersPerSet = 128;
    static constexpr std::size_t kMaxName = 127;  ///< Bytes of a layer's name.
    /// The viewer's own draw, which shows nothing but holds its place in the layer manager.
    static constexpr int kHookDrawId = LayoutLayerMgr::kTop;

    /// Where a layer came from: the script line that loaded it.
    struct LoadRecord {
        int line = 0;
        int layer = 0;
        int set = 0;
    };

    struct Layer {
        std::unique_ptr<FlashCommonInOut> movie;  ///< Made at the first load into the slot, and kept for the next.
        std::string name;                         ///< Upper case, as loaded.
        bool ready = false;                       ///< Loaded, and its draw registered.
        int drawId = 0;
        LoadRecord record;
    };

    /// The draw id that a set's layers take when they are loaded.
    static int DefaultDrawId(int set);
    /// "test/NAME", "test/top/NAME" or "test/back/NAME", below the movies' folder.
    static std::string MoviePath(int set, std::string_view upperName);

    /// Starts loading the movie into the set's next layer. A full set, or a set that cannot be loaded, is refused with
    /// a log line; the answer is the new layer's index, or -1.
    int Load(int set, std::string_view name, int line);
    /// Releases every layer of the set; it is empty afterwards.
    void ReleaseSet(int set);
    void ReleaseAll();

    /// Once a frame: the movies advance unless paused, and a movie that has finished loading has its draw registered.
    void Update(bool paused);

    /// The layer manager holds the hook and then every loaded layer, by draw id.
    void RebuildDrawList();
    /// The layer manager holds only the hook.
    void RegistHookOnly();
    /// What the hook draws; nothing unless it is set.
    void SetHook(std::function<void()> hook) { m_hook = std::move(hook); }

    int GetCount(int set) const { return m_counts[set]; }
    Layer& GetLayer(int set, int index) { return m_sets[set][index]; }
    const Layer& GetLayer(int set, int index) const { return m_sets[set][index]; }
    /// Each loaded layer of the loadable sets, in set and index order.
    template <class Function>
    void ForEachLoaded(Function&& function) {
        for (int set = kSetCenter; set < kSetCount; ++set) {
            for (int index = 0; index < m_counts[set]; ++index) {
                function(set, m_sets[set][index]);
            }
        }
    }

private:
    void Release(int set, int index);

    std::array<std::array<Layer, kLayersPerSet>, kSetCount> m_sets;
    std::array<int, kSetCount> m_counts{};
    std::function<void()> m_hook;
};

}  // namespace Mode
