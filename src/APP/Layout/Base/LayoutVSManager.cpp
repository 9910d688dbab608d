/*
 * Runs the one movie COM/B091_01_MSG00 from a state that lives between Initialize and Finalize.
 * CreateFlash starts its loading, update steps it, and Draw pushes its drawing into the renderer's
 * post packet. RequestIn and RequestOut only raise flags, which update takes up once the movie has
 * loaded, so they may come early. On a Terminal the movie is neither updated nor drawn.
 */
#include "APP/Layout/Base/LayoutVSManager.h"

#include <optional>
#include <utility>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"

namespace {

struct State {
    std::optional<FlashCommonInOut> m_Flash;
    bool inRequest = false;
    bool outRequest = false;
    bool drawable = false;  ///< In this frame.
};

/// A plain pointer: at the process's exit the services that a movie needs to end have gone.
State* g_pState = nullptr;

State* GetState() {
    if (g_pState == nullptr) {
        Sys::Printf(Sys::kLogError, "LayoutVSManager::GetInstance() : It has not been generated yet\n");
    }
    return g_pState;
}

// Null without a state, which is logged, and also before CreateFlash, which is not.
FlashCommonInOut* GetMovie() {
    State* const state = GetState();
    return state != nullptr && state->m_Flash ? &*state->m_Flash : nullptr;
}

bool IsTerminal() {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().kind == Mode::CabinetKind::Terminal;
}

}  // namespace

bool LayoutVSManager::Initialize() {
    // A second call deletes the former state, and with it the movie and any waiting request.
    delete std::exchange(g_pState, new State());
    Sys::Printf(Sys::kLogInfo, "LayoutVSManager::Initialize() : finish\n");
    return true;
}

void LayoutVSManager::Finalize() {
    if (g_pState == nullptr) {
        Sys::Printf(Sys::kLogError, "LayoutVSManager::Finalize() : It has not been generated yet\n");
    }
    delete std::exchange(g_pState, nullptr);
}

void LayoutVSManager::CreateFlash() {
    State* const state = GetState();
    if (state == nullptr) {
        return;
    }
    if (state->m_Flash) {
        Sys::Printf(Sys::kLogInfo, "LayoutVSManager::m_Flash alredy create flash data!!!!\n");
        return;
    }
    FlashCommonInOut& movie = state->m_Flash.emplace("COM/B091_01_MSG00");
    // Set before Create, which starts the loading.
    movie.GetLoader().SetBank(Sys::Util::kGlobalTextureBank);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(true);
}

void LayoutVSManager::update() {
    FlashCommonInOut* const movie = GetMovie();
    if (movie == nullptr || IsTerminal()) {
        return;
    }
    movie->Update();
    g_pState->drawable = !movie->IsLoading() && movie->IsCreated();
    // Until the movie is drawable both flags stay up. Then each update takes one, In before Out:
    // with both raised, In plays now and Out at the next update. Asking twice before that counts
    // once.
    if (!g_pState->drawable) {
        Sys::Printf(Sys::kLogInfo, "LayoutVSManager::update() 01\n");
    } else if (std::exchange(g_pState->inRequest, false)) {
        // Undoes an earlier SetDrawEnable(false).
        movie->SetDrawEnable(true);
        movie->In();
    } else if (std::exchange(g_pState->outRequest, false)) {
        movie->Out();
    }
}

void LayoutVSManager::Draw() {
    const State* const state = GetState();
    if (state == nullptr || !state->drawable || IsTerminal()) {
        return;
    }
    if (Sys::Render* render = Sys::Render::GetInstance()) {
        // The closure asks for the movie again when it runs, since a pointer kept from here would
        // dangle if Finalize came in between.
        render->GetPostPacket().Push([] {
            if (FlashCommonInOut* movie = GetMovie()) {
                movie->Draw();
            }
        });
    }
}

void LayoutVSManager::RequestIn() {
    if (State* state = GetState()) {
        state->inRequest = true;
    }
}

void LayoutVSManager::RequestOut() {
    if (State* state = GetState()) {
        state->outRequest = true;
    }
}

bool LayoutVSManager::IsInEnd() {
    const FlashCommonInOut* movie = GetMovie();
    // No movie counts as finished, so that nobody waits for it. A request that update has not yet
    // taken up does not show here.
    return movie == nullptr || movie->IsInEnd();
}

bool LayoutVSManager::IsOutEnd() {
    const FlashCommonInOut* movie = GetMovie();
    return movie == nullptr || movie->IsOutEnd();
}

void LayoutVSManager::SetDrawEnable(bool enable) {
    if (FlashCommonInOut* movie = GetMovie()) {
        movie->SetDrawEnable(enable);
    }
}

void LayoutVSManager::Reset() {
    FlashCommonInOut* const movie = GetMovie();
    if (movie == nullptr) {
        Sys::Printf(Sys::kLogError, "[%s] None pLayout \n", __func__);
    } else if (movie->GetContent() == nullptr) {
        Sys::Printf(Sys::kLogError, "%s None pContent \n", __func__);
    } else {
        // Written straight into the movie, not through update, so a request that is still raised
        // plays afterwards.
        movie->SetVariable(layout::kSceneInOut, layout::kSceneReset);
    }
}
