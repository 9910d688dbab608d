#include "APP/Layout/Hud/Screens/HudMovie.h"

#include "APP/System/Render/Render.h"

void CreateHudMovie(MenuLayoutStartSelFlashBase& movie, std::string_view name) {
    movie.SetNames(name);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(true);
}

void ResultMovies::Create(std::string_view winName, std::string_view loseName) {
    CreateHudMovie(win, winName);
    CreateHudMovie(lose, loseName);
    shown = nullptr;
}

void ResultMovies::Remove() {
    win.Remove();
    lose.Remove();
    shown = nullptr;
    Update();
}

void ResultMovies::Update() {
    win.Update();
    lose.Update();
}

bool ResultMovies::IsRemoving() const {
    return win.IsRemoving() && lose.IsRemoving();
}

bool ResultMovies::IsLoading() {
    // Both are asked: each steps its own loading.
    const bool winLoading = win.IsLoading();
    const bool loseLoading = lose.IsLoading();
    return winLoading || loseLoading;
}

FlashCommonInOut& ResultMovies::Show(bool won) {
    shown = won ? &win : &lose;
    return *shown;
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

void QueueScreenDraw(MenuLayoutStartSelFlashBase* first, MenuLayoutStartSelFlashBase* second, bool texts) {
    Sys::Render* render = Sys::Render::GetInstance();
    if (render == nullptr) {
        return;
    }
    render->GetPostPacket().Push([first, second, texts] {
        for (MenuLayoutStartSelFlashBase* movie : {first, second}) {
            if (movie != nullptr) {
                movie->Draw();
                if (texts) {
                    movie->DrawUpdateText();
                }
            }
        }
    });
}
