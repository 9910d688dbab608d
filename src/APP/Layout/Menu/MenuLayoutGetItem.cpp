#include "APP/Layout/Menu/MenuLayoutGetItem.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr int kMusicPictures[] = {3, 4, 2, 1};
constexpr const char* kTexts[] = {"b0611101_txt00", "b0611201_txt00", "b0611202_txt00"};
constexpr int kMusicMessage = 23082;
constexpr int kMeterMessage = 23083;

}  // namespace

MenuLayoutGetItem::MenuLayoutGetItem() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {}

MenuLayoutGetItem::~MenuLayoutGetItem() = default;

int MenuLayoutGetItem::MusicPicture(int award) {
    return award >= 0 && award < 4 ? kMusicPictures[award] : 0;
}

void MenuLayoutGetItem::Create() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Create();
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(false);
    }
    m_bEnd = false;
}

bool MenuLayoutGetItem::IsLoading() {
    bool loading = false;
    for (FlashCommonInOut& movie : m_movies) {
        loading = movie.IsLoading() || loading;
    }
    return loading;
}

void MenuLayoutGetItem::Remove() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Remove();
    }
}

bool MenuLayoutGetItem::IsRemoving() const {
    return std::ranges::any_of(m_movies, [](const FlashCommonInOut& movie) { return movie.IsRemoving(); });
}

void MenuLayoutGetItem::Update() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.Update();
    }
    (this->*m_pStep)();
}

void MenuLayoutGetItem::Draw() {
    for (FlashCommonInOut& movie : m_movies) {
        if (movie.IsDrawEnable()) {
            movie.Draw();
        }
    }
}

void MenuLayoutGetItem::DrawUpdateText() {
    for (FlashCommonInOut& movie : m_movies) {
        movie.DrawUpdateText();
    }
}

void MenuLayoutGetItem::Reset() {
    menu::SetInt(GetMovie(kMusic), "cd_selector", 0);
    for (const char* text : kTexts) {
        AddMenuLayoutText(text, "");
    }
    m_bEnd = false;
}

void MenuLayoutGetItem::SetItem(int kind) {
    if (kind == kMusic) {
        menu::SetInt(GetMovie(kMusic), "cd_selector", MusicPicture(MenuStoryInfo::GetFinalClearAward()));
        AddMenuLayoutText(kTexts[0], menu::Message(kMusicMessage));
    } else if (kind == kFirstMeter || kind == kSecondMeter) {
        AddMenuLayoutText(kTexts[kind - kMusic], menu::Message(kMeterMessage));
    }
}

void MenuLayoutGetItem::In(int kind) {
    if (IsKind(kind)) {
        GetMovie(kind).In();
    }
}

void MenuLayoutGetItem::Out(int kind) {
    if (IsKind(kind)) {
        GetMovie(kind).Out();
    }
}

bool MenuLayoutGetItem::IsInEnd(int kind) const {
    return !IsKind(kind) || m_movies[kind - kMusic].IsInEnd();
}

bool MenuLayoutGetItem::IsOutEnd(int kind) const {
    return !IsKind(kind) || m_movies[kind - kMusic].IsOutEnd();
}

void MenuLayoutGetItem::Go(int mode) {
    switch (mode) {
    case kStart:
        m_pStep = &MenuLayoutGetItem::ModeStart;
        break;
    case kEnd:
        m_pStep = &MenuLayoutGetItem::ModeEnd;
        break;
    case kIdle:
        m_pStep = &MenuLayoutGetItem::ModeIdle;
        break;
    case kMusic:
    case kFirstMeter:
    case kSecondMeter:
        m_pStep = &MenuLayoutGetItem::ModeInput;
        break;
    default:
        Sys::Printf(Sys::kLogWarning, "Warning: unknown mode [ %d ] in MenuLayoutGetItem::Go()\n", mode);
        break;
    }
}

void MenuLayoutGetItem::ModeStart() {
    if (IsLoading()) {
        return;
    }
    for (FlashCommonInOut& movie : m_movies) {
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(true);
    }
    Go(kIdle);
}

void MenuLayoutGetItem::ModeEnd() {
    m_bEnd = true;
    Go(kIdle);
}

void MenuLayoutGetItem::ModeInput() {
    if (m_pInput != nullptr && m_pInput->IsMenuKey(Sys::Device::GameInput::kCursorAccel)) {
        GetMovie(kMusic).PlaySEDecide();
        Go(kEnd);
    }
}
