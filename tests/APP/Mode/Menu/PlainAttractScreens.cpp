/*
 * Runs a set of attract movies one screen at a time, each going through coming in, showing and
 * going out. After Create, IsLoading is polled until it returns false, which also switches on
 * movie updates. RunScreen is then called repeatedly for one screen until it returns true, while
 * UpdateScreens advances the movies and looks for interrupts. The two meet in m_niResult: a value
 * of kPlay or above makes RunScreen send the current movie out early.
 */
#include "tests/APP/Mode/Menu/PlainAttractScreens.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Mode/Menu/Attract/AttractInfo.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/ScriptHost.h"

namespace Mode {

PlainAttractScreens::PlainAttractScreens()
    : m_movies{Movie{kTitle, kTitleFrames, FlashCommonInOut(kTitleName)},
               Movie{kPromotion, kPromotionFrames, FlashCommonInOut(kPromotionName)},
               Movie{kLogo, 0, FlashCommonInOut(kLogoName)}} {}

// The draw callbacks registered in Create refer to elements of m_movies, so they must not outlive
// this object.
PlainAttractScreens::~PlainAttractScreens() {
    if (m_bRegistered) {
        LayoutLayerMgr::GetInstance().Clear();
    }
}

void PlainAttractScreens::Create(int layout) {
    m_movies[0].movie.SetNames(layout == kTerminalLayout ? kTerminalTitleName : kTitleName);
    for (Movie& entry : m_movies) {
        entry.movie.Create();
        // The lambda captures the element by reference, so m_movies must stay at the same address
        // while the callback is registered.
        LayoutLayerMgr::GetInstance().Regist([&entry] { entry.movie.Draw(); }, LayoutLayerMgr::kUser2);
    }
    m_bRegistered = true;
    m_bCreated = false;
}

void PlainAttractScreens::Remove() {
    for (Movie& entry : m_movies) {
        entry.movie.Remove();
        entry.movie.Update();
    }
}

bool PlainAttractScreens::IsLoading() {
    bool loading = false;
    for (Movie& entry : m_movies) {
        // The call stands left of the || so that every movie is polled, even once one has reported
        // that it is loading.
        loading = entry.movie.IsLoading() || loading;
    }
    if (!loading && !m_bCreated) {
        m_bCreated = true;
        for (Movie& entry : m_movies) {
            entry.movie.SetUpdateEnable(true);
        }
    }
    return loading;
}

void PlainAttractScreens::UpdateTexts() {
    GameInfo& info = GameInfo::GetInstance();
    const int coins = info.GetCoinsForGame();
    // Zero coins per game counts as covered, just like free play.
    const bool covered = info.GetEventSetting().freePlay || coins == 0;
    AddMenuLayoutText("credit_txt00", FormatCreditText());
    for (Movie& entry : m_movies) {
        if (entry.movie.GetContent() != nullptr) {
            entry.movie.SetVariable("coin_num00", coins);
            entry.movie.SetVariable("crdstatus_00", covered ? 1 : 0);
        }
    }
}

void PlainAttractScreens::UpdateVisibility() {
    for (Movie& entry : m_movies) {
        entry.movie.SetDrawEnable(entry.screen == m_niScreen && m_niPhase != kIdle);
    }
}

void PlainAttractScreens::UpdateScreens() {
    InterruptCheck();
    for (Movie& entry : m_movies) {
        entry.movie.Update();
        entry.movie.DrawUpdateText();
    }
}

void PlainAttractScreens::InterruptCheck() {
    // The first interrupt sticks: once the result reaches kPlay, later requests cannot replace it.
    if (m_niResult >= kPlay) {
        return;
    }
    if (GameInfo::GetInstance().IsTestModeRequested()) {
        m_niResult = kTest;
    } else if (ScriptHost::IsLinkBatchRequested()) {
        m_niResult = kBatch;
    } else if (AttractInfo::Get().IsStart()) {
        m_niResult = kPlay;
    }
}

PlainAttractScreens::Movie* PlainAttractScreens::Find(int screen) {
    for (Movie& entry : m_movies) {
        if (entry.screen == screen && entry.movie.GetContent() != nullptr) {
            return &entry;
        }
    }
    return nullptr;
}

// Returns true when the screen is over. The phase is then kIdle, so another call with the same
// screen starts it again from the beginning.
bool PlainAttractScreens::RunScreen(int screen) {
    if (m_niScreen != screen || m_niPhase == kIdle) {
        m_niScreen = screen;
        // A pending interrupt survives the change of screen; only lower results are reset.
        if (m_niResult < kPlay) {
            m_niResult = kNoResult;
        }
        m_niPhase = kComingIn;
        m_niFrames = 0;
        if (Movie* movie = Find(screen)) {
            movie->movie.In();
        }
    }
    Movie* movie = Find(screen);
    if (movie == nullptr) {
        // Nothing to show here: the screen is over as soon as it has begun.
        m_niPhase = kIdle;
        if (m_niResult < kPlay) {
            m_niResult = kGoOn;
        }
        return true;
    }
    FlashCommonInOut& shown = movie->movie;
    const bool interrupted = m_niResult >= kPlay;
    switch (m_niPhase) {
    case kComingIn:
        if (interrupted) {
            shown.Out();
            m_niPhase = kGoingOut;
        } else if (shown.IsInEnd()) {
            m_niPhase = kShowing;
        }
        break;
    case kShowing:
        ++m_niFrames;
        // Counting starts on the call after the movie has come in. With frames at 3, the third
        // call in this phase starts the way out. With frames at 0 there is no limit, and the
        // movie's own end is awaited.
        if (interrupted || (movie->frames > 0 && m_niFrames >= movie->frames)) {
            shown.Out();
            m_niPhase = kGoingOut;
        } else if (movie->frames == 0 && shown.IsOutEnd()) {
            m_niPhase = kIdle;  // It has gone out by itself.
        }
        break;
    case kGoingOut:
        if (shown.IsOutEnd()) {
            m_niPhase = kIdle;
            // This also happens when an interrupt cut the title short, but not when the title has
            // no content.
            if (screen == kTitle) {
                AttractInfo::Get().AdvanceMovie();
            }
        }
        break;
    default:
        break;
    }
    if (m_niPhase != kIdle) {
        return false;
    }
    if (m_niResult < kPlay) {
        m_niResult = kGoOn;
    }
    return true;
}

void PlainAttractScreens::StartOut() {
    if (Movie* movie = Find(m_niScreen)) {
        movie->movie.Out();
    }
}

}  // namespace Mode
