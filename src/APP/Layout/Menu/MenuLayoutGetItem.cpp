/*
 * Presents the music and meter items, each with its own movie and text, and waits for the player's
 * key. SetItem prepares an item's content, and In and Out play its movie. The step table runs
 * beside this, from loading to idle, and from an input step to the end. Item kinds double as step
 * numbers, so one constant selects both.
 */
#include "APP/Layout/Menu/MenuLayoutGetItem.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"

namespace {

constexpr int kMusicPictures[] = {3, 4, 2, 1};
constexpr const char* kTexts[] = {"b0611101_txt00", "b0611201_txt00", "b0611202_txt00"};
constexpr int kMusicMessage = 23082;
constexpr int kMeterMessage = 23083;

}  // namespace

const MenuLayoutGetItem::Steps::Row MenuLayoutGetItem::kStepRows[] = {
    {kStart, &MenuLayoutGetItem::ModeStart},      {kEnd, &MenuLayoutGetItem::ModeEnd},
    {kIdle, &MenuLayoutGetItem::ModeIdle},        {kMusic, &MenuLayoutGetItem::ModeInput},
    {kFirstMeter, &MenuLayoutGetItem::ModeInput}, {kSecondMeter, &MenuLayoutGetItem::ModeInput},
};

MenuLayoutGetItem::MenuLayoutGetItem()
    : m_steps(*this, "MenuLayoutGetItem", kStepRows, kStart), m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    AddMovies(m_movies);
}

MenuLayoutGetItem::~MenuLayoutGetItem() = default;

// Awards 0 to 3 give pictures 3, 4, 2 and 1; other values give 0, which is also what Reset writes.
int MenuLayoutGetItem::MusicPicture(int award) {
    return award >= 0 && award < 4 ? kMusicPictures[award] : 0;
}

void MenuLayoutGetItem::Reset() {
    menu::SetInt(GetMovie(kMusic), "cd_selector", 0);
    for (const char* text : kTexts) {
        AddMenuLayoutText(text, "");
    }
    SetEnd(false);
}

void MenuLayoutGetItem::SetItem(int kind) {
    if (kind == kMusic) {
        menu::SetInt(GetMovie(kMusic), "cd_selector", MusicPicture(MenuStoryInfo::GetFinalClearAward()));
        AddMenuLayoutText(kTexts[0], menu::Message(kMusicMessage));
    } else if (kind == kFirstMeter || kind == kSecondMeter) {
        // Indexing by the distance from kMusic needs the kinds to be consecutive and in the order
        // of kTexts.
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

// An unknown kind counts as finished, so a wait on it ends at once.
bool MenuLayoutGetItem::IsInEnd(int kind) const {
    return !IsKind(kind) || m_movies[kind - kMusic].IsInEnd();
}

bool MenuLayoutGetItem::IsOutEnd(int kind) const {
    return !IsKind(kind) || m_movies[kind - kMusic].IsOutEnd();
}

void MenuLayoutGetItem::ModeStart() {
    if (IsLoading()) {
        return;
    }
    SetMoviesDrawn(true);
    Go(kIdle);
}

// Going back to idle leaves the end flag set until Reset clears it.
void MenuLayoutGetItem::ModeEnd() {
    SetEnd(true);
    Go(kIdle);
}

void MenuLayoutGetItem::ModeInput() {
    if (m_pInput != nullptr && m_pInput->IsMenuKey(Sys::Device::GameInput::kCursorAccel)) {
        // This step serves all three items, and the sound goes through the music movie whichever
        // of them is up.
        GetMovie(kMusic).PlaySEDecide();
        Go(kEnd);
    }
}
