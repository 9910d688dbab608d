// What the race screens do alike with their movies.
#pragma once

#include <string_view>

#include "APP/Layout/Base/ScreenMovies.h"

inline constexpr int kRaceScreenTextureBank = 94;  ///< Loading and introduction screens, and their pictures.
inline constexpr int kStoryFaceTextureBank = 93;

/// Names the movie (movie and texture alike), starts loading it, and lets it update and draw again.
void CreateHudMovie(MenuLayoutStartSelFlashBase& movie, std::string_view name);

/// A race result's two movies, the win's and the loss's, of which one is shown once the result is known.
struct ResultMovies {
    /// Starts loading both; neither is shown.
    void Create(std::string_view winName, std::string_view loseName);
    /// Starts removing both, and shows neither.
    void Remove();
    void Update();
    bool IsRemoving() const;
    bool IsLoading();
    /// Makes the win's or the loss's the one shown, and answers it.
    FlashCommonInOut& Show(bool won);

    FlashCommonInOut win;
    FlashCommonInOut lose;
    FlashCommonInOut* shown = nullptr;
};

/// One step of the movie with its own sound effects on, even while the movies' sound switch is off.
void UpdateWithSound(MenuLayoutStartSelFlashBase& movie);

/// Queues the draw of one or two movies on the renderer's screen packet, which draws over everything else; with
/// `texts` also their changed texts. Dropped, for this frame, when the packet is full.
void QueueScreenDraw(MenuLayoutStartSelFlashBase* first, MenuLayoutStartSelFlashBase* second, bool texts);

/// "get_scene_inout" as read back: 1 or 2, anything else 0.
int GetInOutState(const LayoutFlash& movie);

inline void SetInt(LayoutFlash& movie, const char* name, int value) {
    movie.SetVariable(name, ostrel::Value(value));
}
inline void SetFloat(LayoutFlash& movie, const char* name, float value) {
    movie.SetVariable(name, ostrel::Value(value));
}
