#include "APP/Layout/Hud/Screens/HudMovie.h"

void CreateHudMovie(MenuLayoutStartSelFlashBase& movie, std::string_view name) {
    movie.SetNames(name);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(true);
}

void UpdateWithSound(MenuLayoutStartSelFlashBase& movie) {
    if (movie.IsSEEnable()) {
        movie.Update();
        return;
    }
    movie.SetSEEnable(true);
    movie.Update();
    movie.SetSEEnable(false);
}

int GetInOutState(const LayoutFlash& movie) {
    const int state = movie.GetInt(layout::kSceneInOut);
    return state == layout::kSceneIn || state == layout::kSceneOut ? state : 0;
}
