// The one skeleton of a screen: the layout movies that it is made of, taken through their life cycle together, and
// the draw that it registers with the layer manager. Main thread only.
//
//     class MenuLayoutFoo final : public LayoutScreen {
//     public:
//         MenuLayoutFoo() { AddMovie(m_title); AddMovie(m_list); }   // the members, in their order of drawing
//     private:
//         void OnUpdate() override;                                 // the screen's own work of a frame
//         FlashCommonInOut m_title{"MENU/..."};
//         FlashCommonInOut m_list{"MENU/..."};
//     };
//
//     screen.Create();      // then Update() once a frame; it has loaded once IsLoading() answers false
//     screen.Update();      // each frame: the movies, then OnUpdate(); Draw() from its layer, DrawUpdateText()
//     screen.Remove();      // then Update() once a frame until IsRemoving() answers false; then destroy it
//
// A screen whose movies differ from this overrides the call in question and reaches the rest through ForEachMovie.
// One whose step comes before its movies' frame steps in OnStep; one that holds its movies still once it has ended
// answers AreMoviesUpdated; one that loads files beside its movies answers IsLoadingFiles; one whose step of a frame
// is its own calls UpdateMovies from it; one whose movies go together answers IsRemoving with IsEveryMovieRemoving;
// one whose Remove is done within the call makes it RemoveAtOnce, in an order of its own where it has one.
//
// A flow that strings screens together adds them as its parts: they follow its own movies through Create, IsLoading,
// Remove, IsRemoving, Update and DrawUpdateText, in the order in which they were added, but each draws from its own
// layer. A flow whose Part gives another order for one call overrides that call alone.
#pragma once

#include <initializer_list>
#include <vector>

#include "APP/Layout/Base/ScreenMovies.h"

class LayoutScreen {
public:
    virtual ~LayoutScreen();
    LayoutScreen(const LayoutScreen&) = delete;
    LayoutScreen& operator=(const LayoutScreen&) = delete;

    /// Starts loading every movie, updated but not drawn, then creates every part; clears the end.
    virtual void Create();
    /// Takes the loading of every movie and part, then of the screen's own files, a step further; true while one of
    /// them has not loaded.
    virtual bool IsLoading();
    /// The next Updates release the movies, and the parts theirs.
    virtual void Remove();
    virtual bool IsRemoving() const;
    /// OnStep, then every movie and every part unless AreMoviesUpdated says no, then OnUpdate.
    virtual void Update();
    /// Every movie that is drawn, in the order in which they were added; not the parts.
    virtual void Draw();
    virtual void DrawUpdateText();

    /// The screen has done its work; Create clears it. A screen that tells its end by other means answers it itself.
    virtual bool IsEnd() const { return m_bEnd; }

protected:
    LayoutScreen() = default;

    /// A movie of the screen's own, which outlives the screen's use of it.
    void AddMovie(MenuLayoutStartSelFlashBase& movie);
    /// A screen that this one is made of, which outlives the screen's use of it.
    void AddPart(LayoutScreen& part);
    template <class Movies>
    void AddMovies(Movies& movies) {
        for (auto& movie : movies) {
            AddMovie(movie);
        }
    }

    /// The screen's work of a frame, after its movies have been updated.
    virtual void OnUpdate() {}
    /// The screen's work of a frame before its movies are updated, for a screen whose step makes requests that the
    /// same frame's movie update is to carry out.
    virtual void OnStep() {}
    /// Asked after OnStep: false holds the movies and the parts still in this frame, as a screen that has ended may.
    virtual bool AreMoviesUpdated() const { return true; }
    /// What the screen loads beside its movies (pictures, motions), taken a step further after them; true while it
    /// has not loaded.
    virtual bool IsLoadingFiles() { return false; }

    /// Every movie, then every part: the frame's step of Update without the screen's own work, for a screen whose
    /// step of a frame is its own.
    void UpdateMovies();
    /// For a screen whose movies go together: true only while every one of them is still being released.
    bool IsEveryMovieRemoving() const;

    /// Starts loading every movie, updated, and drawn or not, then creates every part; clears the end.
    void CreateMovies(bool drawn);
    void SetMoviesDrawn(bool drawn);
    /// Remove carried out at once: each movie, in the order in which they were added, asks to be released, takes the
    /// one Update that releases it and stops updating; then every part Removes.
    void RemoveAtOnce();
    /// The same for a screen whose movies are released in an order other than that of their frame: `movies` first,
    /// in that order, then any other movie of the screen's.
    void RemoveAtOnce(std::initializer_list<MenuLayoutStartSelFlashBase*> movies);
    template <class Action>
    void ForEachMovie(Action action) const {
        for (MenuLayoutStartSelFlashBase* movie : m_movies) {
            action(*movie);
        }
    }

    /// Draw, under `mark` in `layer` of the layer manager, until the screen is destroyed. Once only.
    void RegisterDraw(int layer, int mark);

    void SetEnd(bool end) { m_bEnd = end; }

private:
    std::vector<MenuLayoutStartSelFlashBase*> m_movies;
    std::vector<LayoutScreen*> m_parts;
    bool m_bEnd = false;
    bool m_bDrawRegistered = false;
    int m_niDrawMark = 0;
};
