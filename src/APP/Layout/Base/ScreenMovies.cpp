/*
 * Turns a screen's requests into values of the movie's variables. In, Out and ResetInOut only set
 * flags; Update writes at most one of them into the movie and then lets the loader go on, and the
 * queries read back the flags in the movie that tell how far its animation is. Derived classes
 * hold further flags of their own, which they resolve before they call the base's Update.
 */
#include "APP/Layout/Base/ScreenMovies.h"

#include <utility>

#include "APP/System/Log/Log.h"

using namespace layout;

void MenuLayoutStartSelFlashBase::Create() {
    DestroyContent();
    GetDocument().GetInstance().SetName(GetMovieName());
    GetDocument().GetInstance().SetRaceCarUserValues();
    m_data.CreateFromFlash(this);
    m_data.SetKeepDrawing(true);
}

void MenuLayoutStartSelFlashBase::Request(bool& request, int value) {
    if (GetContent() == nullptr) {
        Sys::Printf(Sys::kLogInfo,
                    "==============================call Err MenuLayoutStartSelFlashBase  ostrel::Content == NULL \n");
        Sys::Printf(Sys::kLogInfo, " ==== LayoutData::Update(): Start Create Flash %s.ZQD / %s.QOT \n",
                    m_data.GetMovieName().c_str(), m_data.GetTextureName().c_str());
    } else if (GetInt(kSceneInOut) != value) {
        request = true;
    }
}

void MenuLayoutStartSelFlashBase::In() {
    Request(m_requests.in, kSceneIn);
}

void MenuLayoutStartSelFlashBase::Out() {
    Request(m_requests.out, m_niOutValue);
}

void MenuLayoutStartSelFlashBase::ResetInOut() {
    Request(m_requests.reset, kSceneReset);
}

bool MenuLayoutStartSelFlashBase::IsInOutPlaying() const {
    const int state = GetInt(kSceneInOut);
    if (m_requests.in || m_requests.out || m_requests.reset || state == kSceneReset) {
        return false;
    }
    if (state == kSceneIn) {
        // Any other value of the flag falls through to the last line, which reports playing as
        // long as the out value is a different one.
        if (const int ended = GetInt(kSceneFlagIn); ended == 0 || ended == 1) {
            return ended == 0;
        }
    }
    return state != m_niOutValue || GetInt(kSceneFlagOut) != 1;
}

bool MenuLayoutStartSelFlashBase::IsInEnd() const {
    // The movie's flag may still be 1 from the last time it came in, so a waiting request has to
    // hide it.
    return !m_requests.in && GetInt(kSceneFlagIn) == 1;
}

bool MenuLayoutStartSelFlashBase::IsOutEnd() const {
    return !m_requests.out && GetInt(kSceneFlagOut) == 1;
}

void MenuLayoutStartSelFlashBase::Update() {
    if (GetContent() != nullptr) {
        // All three are taken at once, and reset goes before out and out before in. The losers are
        // dropped, not kept for the next frame.
        const Requests requests = std::exchange(m_requests, {});
        if (requests.reset) {
            SetVariable(kSceneInOut, kSceneReset);
        } else if (requests.out) {
            SetVariable(kSceneInOut, m_niOutValue);
        } else if (requests.in) {
            SetVariable(kSceneInOut, kSceneIn);
        }
    }
    m_data.Update();
}

void FlashCommonCmnLayout::Create() {
    // The base's Create leaves waiting requests as they are.
    ClearRequests();
    MenuLayoutStartSelFlashBase::Create();
    m_flag_in = false;
}

void FlashCommonCmnLayout::In() {
    m_flag_in = true;
    Sys::Printf(Sys::kLogInfo, "FlashCommonCmnLayout::In(): m_flag_in =true \n");
}

void FlashCommonCmnLayout::Update() {
    // If Out and In are both called on a movie that is in, this Update writes only the out value,
    // and the next one finds the state changed and writes in.
    if (m_flag_in && GetContent() != nullptr && GetInt(kSceneInOut) != kSceneIn) {
        MenuLayoutStartSelFlashBase::In();
        m_flag_in = false;
        Sys::Printf(Sys::kLogInfo, "FlashCommonCmnLayout::Update(): in \n");
    }
    MenuLayoutStartSelFlashBase::Update();
}

void FlashCommonCmnLayout::ResetInOutNow() {
    ClearRequests();
    m_flag_in = false;
    // Written directly, with no request left that Update could write over it.
    SetVariable(kSceneInOut, kSceneReset);
    Update();
}

void FlashCommonYesNo::SetSelect0() {
    // Compared with the choice the movie has now, not with one that is still waiting.
    if (GetContent() != nullptr && GetSelect() != 0) {
        m_bSelect0 = true;
    }
}

void FlashCommonYesNo::SetSelect1() {
    if (GetContent() != nullptr && GetSelect() != 1) {
        m_bSelect1 = true;
    }
}

int FlashCommonYesNo::GetSelect() const {
    return GetContent() != nullptr ? GetInt(kSelection) : -1;
}

void FlashCommonYesNo::Update() {
    if (GetContent() != nullptr) {
        if (std::exchange(m_bSelect0, false)) {
            SetVariable(kSelection, 0);
        }
        if (std::exchange(m_bSelect1, false)) {
            SetVariable(kSelection, 1);
        }
    }
    MenuLayoutStartSelFlashBase::Update();
}

void FlashCommonOneOff::Create() {
    MenuLayoutStartSelFlashBase::Create();
    // Has to follow the base's Create, which switches this on.
    GetLoader().SetKeepDrawing(false);
}
