/*
 * Takes a screen's movies, and then its parts, through their life cycle, by plain pointers that it
 * does not own. Create and Remove only start something: polling IsLoading moves the loading on,
 * and the Updates after Remove carry out the release. RemoveAtOnce releases the movies within the
 * call instead. The registered draw points back at the screen, so the destructor takes it out.
 */
#include "APP/Layout/Base/LayoutScreen.h"

#include <algorithm>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/System/Log/Log.h"

void layout::LogUnknownMode(const char* owner, int mode) {
    Sys::Printf(Sys::kLogWarning, "Warning: unknown mode [ %d ] in %s::Go()\n", mode, owner);
}

LayoutScreen::~LayoutScreen() {
    // Unregist goes by mark and takes out all draws under it, so screens that live at the same
    // time need marks of their own.
    if (m_bDrawRegistered) {
        LayoutLayerMgr::GetInstance().Unregist(m_niDrawMark);
    }
}

void LayoutScreen::AddMovie(MenuLayoutStartSelFlashBase& movie) {
    m_movies.push_back(&movie);
}

void LayoutScreen::AddPart(LayoutScreen& part) {
    m_parts.push_back(&part);
}

void LayoutScreen::Create() {
    CreateMovies(false);
}

void LayoutScreen::CreateMovies(bool drawn) {
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        movie->Create();
        // Set again on each creation, because RemoveAtOnce leaves the movies with updating off.
        movie->SetUpdateEnable(true);
        movie->SetDrawEnable(drawn);
    }
    for (LayoutScreen* part : m_parts) {
        part->Create();
    }
    m_bEnd = false;
}

void LayoutScreen::SetMoviesDrawn(bool drawn) {
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        movie->SetDrawEnable(drawn);
    }
}

bool LayoutScreen::IsLoading() {
    // Every movie takes its step, also after one that still loads.
    bool loading = false;
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        // The call comes before the or, which would skip it once another movie is loading. The
        // screen's own files are asked first below for the same reason.
        loading = movie->IsLoading() || loading;
    }
    for (LayoutScreen* part : m_parts) {
        loading = part->IsLoading() || loading;
    }
    return IsLoadingFiles() || loading;
}

void LayoutScreen::Remove() {
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        movie->Remove();
    }
    for (LayoutScreen* part : m_parts) {
        part->Remove();
    }
}

bool LayoutScreen::IsRemoving() const {
    return std::ranges::any_of(m_movies,
                               [](const MenuLayoutStartSelFlashBase* movie) { return movie->IsRemoving(); }) ||
           std::ranges::any_of(m_parts, [](const LayoutScreen* part) { return part->IsRemoving(); });
}

namespace {

void ReleaseAtOnce(MenuLayoutStartSelFlashBase& movie) {
    // Remove only makes the request and Update carries it out, so updating is switched off last.
    movie.Remove();
    movie.Update();
    movie.SetUpdateEnable(false);
}

}  // namespace

void LayoutScreen::RemoveAtOnce() {
    RemoveAtOnce({});
}

void LayoutScreen::RemoveAtOnce(std::initializer_list<MenuLayoutStartSelFlashBase*> movies) {
    for (MenuLayoutStartSelFlashBase* movie : movies) {
        ReleaseAtOnce(*movie);
    }
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        // With A, B and C added and {C} given, the order is C, A, B.
        if (std::ranges::find(movies, movie) == movies.end()) {
            ReleaseAtOnce(*movie);
        }
    }
    for (LayoutScreen* part : m_parts) {
        part->Remove();
    }
}

bool LayoutScreen::IsEveryMovieRemoving() const {
    // Without any movie this is true, so a screen that waits for it to turn false needs at least
    // one.
    return std::ranges::all_of(m_movies, [](const MenuLayoutStartSelFlashBase* movie) { return movie->IsRemoving(); });
}

void LayoutScreen::Update() {
    OnStep();
    if (AreMoviesUpdated()) {
        UpdateMovies();
    }
    OnUpdate();
}

void LayoutScreen::UpdateMovies() {
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        movie->Update();
    }
    for (LayoutScreen* part : m_parts) {
        part->Update();
    }
}

void LayoutScreen::Draw() {
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        if (movie->IsDrawEnable()) {
            movie->Draw();
        }
    }
}

void LayoutScreen::DrawUpdateText() {
    for (MenuLayoutStartSelFlashBase* movie : m_movies) {
        movie->DrawUpdateText();
    }
    for (LayoutScreen* part : m_parts) {
        part->DrawUpdateText();
    }
}

void LayoutScreen::RegisterDraw(int layer, int mark) {
    if (m_bDrawRegistered) {
        return;
    }
    // When the manager is full the flag stays false: a later call tries again, and the destructor
    // has nothing to take out.
    m_bDrawRegistered = LayoutLayerMgr::GetInstance().Regist([this] { Draw(); }, layer, mark);
    m_niDrawMark = mark;
}
