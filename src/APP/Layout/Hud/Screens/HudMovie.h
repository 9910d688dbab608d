// What the race screens do alike with their movies.
#pragma once

#include <string_view>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"

inline constexpr int kRaceScreenTextureBank = 94;  ///< Loading and introduction screens, and their pictures.
inline constexpr int kStoryFaceTextureBank = 93;

/// A race result of two movies, the win's and the loss's, of which one is shown once the result is known.
class RaceResultScreen : public LayoutScreen {
public:
    /// Starts removing both, shows neither, and takes the release a step at once.
    void Remove() override;
    /// Until either has been released.
    bool IsRemoving() const override { return IsEveryMovieRemoving(); }
    void UpdateFlash() { UpdateMovies(); }

protected:
    /// Logs the screen's making and, when it goes, its end, under `name`.
    explicit RaceResultScreen(const char* name);
    ~RaceResultScreen() override;

    /// Starts loading both; neither is shown.
    void CreateResultMovies(std::string_view winName, std::string_view loseName);
    /// Makes the win's or the loss's the one shown, and answers it.
    FlashCommonInOut& Show(bool won);

    FlashCommonInOut m_Win;
    FlashCommonInOut m_Lose;
    FlashCommonInOut* m_pShown = nullptr;

private:
    const char* m_pName;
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
