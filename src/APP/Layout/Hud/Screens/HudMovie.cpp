/*
 * Steps, switches and draws the movies of the race screens: a result screen that loads a win and a
 * loss movie together and points at the one to show, and free helpers that take a movie from
 * outside. The pointer is null from creation until Show, and again after Remove.
 */
#include "APP/Layout/Hud/Screens/HudMovie.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"

// The name is kept as a pointer and read again by the destructor, so it must outlive the screen,
// as a string literal does.
RaceResultScreen::RaceResultScreen(const char* name) : m_pName(name) {
    AddMovie(m_Win);
    AddMovie(m_Lose);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", m_pName);
}

RaceResultScreen::~RaceResultScreen() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", m_pName);
}

void RaceResultScreen::CreateResultMovies(std::string_view winName, std::string_view loseName) {
    m_Win.SetNames(winName);
    m_Lose.SetNames(loseName);
    CreateMovies(true);
    m_pShown = nullptr;
}

void RaceResultScreen::Remove() {
    LayoutScreen::Remove();
    m_pShown = nullptr;
    UpdateMovies();
}

FlashCommonInOut& RaceResultScreen::Show(bool won) {
    m_pShown = won ? &m_Win : &m_Lose;
    return *m_pShown;
}

void UpdateWithSound(MenuLayoutStartSelFlashBase& movie) {
    // Sound that is on stays on; otherwise it is on for this one step and then off again.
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
    // The pointers are copied into the queued job, so both movies must live until the packet has
    // run.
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
