/*
 * Runs the crown panel as two cooperating halves: steps that Go selects, and IsCreateEnd and
 * IsRemoveEnd, which are called repeatedly until they return true. m_CarState links them, passing
 * from no cars through creating and shown to removing and back. SetCrown has to come before the
 * create step, because the step and IsCreateEnd look the holder up by the index it stores. While
 * the car is shown, Update puts its render into the movie, and the display step counts the frames
 * down and decides whether another holder follows.
 */
#include "APP/Layout/Attract/MenuLayoutShopCrown.h"

#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using Mode::MenuAttractInfo;

// The countdowns test for zero or more before decrementing, so 3 gives four waiting calls (3, 2,
// 1, 0) and the fifth call goes on.
constexpr int kCarFrames = 3;

// Two digits with a leading zero: area 3 gives "screen_select03".
std::string AreaSwitch(int area) {
    char name[24];
    std::snprintf(name, sizeof(name), "screen_select%02d", area);
    return name;
}

}  // namespace

const MenuLayoutShopCrown::Steps::Row MenuLayoutShopCrown::kStepRows[] = {
    {attract::kModeStart, &MenuLayoutShopCrown::ModeStart},   {attract::kModeEnd, &MenuLayoutShopCrown::ModeEnd},
    {attract::kModeIdle, &MenuLayoutShopCrown::ModeIdle},     {attract::kModeCreate, &MenuLayoutShopCrown::ModeCreate},
    {attract::kModeRemove, &MenuLayoutShopCrown::ModeRemove}, {attract::kModeDisp, &MenuLayoutShopCrown::ModeDisp},
};

MenuLayoutShopCrown::MenuLayoutShopCrown()
    : m_steps(*this, "MenuLayoutShopCrown", kStepRows, attract::kModeStart),
      m_pInput(Mode::GameInfo::GetInstance().GetGameInput()),
      m_movie(kMovieName) {}

MenuLayoutShopCrown::~MenuLayoutShopCrown() = default;

// The movie is added once, however often the screen is created again; the names are set each time.
void MenuLayoutShopCrown::Create() {
    if (!m_bCreated) {
        AddMovie(m_movie);
        m_bCreated = true;
    }
    m_movie.SetNames(kMovieName);
    LayoutScreen::Create();
}

void MenuLayoutShopCrown::In() {
    if (m_bCreated) {
        m_movie.In();
    }
}

void MenuLayoutShopCrown::Out() {
    if (m_bCreated) {
        m_movie.Out();
    }
}

// Updating and drawing are switched together, so a hidden movie does not advance either. Before
// Create this does nothing.
void MenuLayoutShopCrown::SetMovieShown(bool shown) {
    if (m_bCreated) {
        m_movie.SetUpdateEnable(shown);
        m_movie.SetDrawEnable(shown);
    }
}

// The car is driven from here only in the shown state; while it loads, IsCreateEnd updates it
// instead. The picture is set before the base update.
void MenuLayoutShopCrown::Update() {
    if (m_CarState == attract::kCarsShown) {
        m_car.ClearCameraSet();
        m_car.Update();
        SetCarTexture();
    }
    LayoutScreen::Update();
}

void MenuLayoutShopCrown::ModeEnd() {
    SetEnd(true);
    Go(attract::kModeIdle);
}

// Clearing the end flag makes IsEndNext and IsEndLast both false, although m_next still holds the
// previous holder's answer.
void MenuLayoutShopCrown::Reset() {
    menu::SetInt(m_movie, "update_select00", 0);
    for (int area = 0; area < kAreas; ++area) {
        menu::SetInt(m_movie, AreaSwitch(area).c_str(), 0);
    }
    for (const char* name : {"aura_display00", "aura_color_r00", "aura_color_g00", "aura_color_b00"}) {
        menu::SetInt(m_movie, name, 0);
    }
    menu::SetInt(m_movie, "aura_alpha00", 100);
    attract::SetText("user_name00", "");
    SetEnd(false);
}

// The count is cut to its low byte, so it lies between 0 and 255. The frame count is consumed by
// ModeDisp.
void MenuLayoutShopCrown::SetCrown(int index, int seconds) {
    m_niFrames = seconds * menu::kFramesPerSecond;
    m_niIndex = index;
    m_niCount = MenuAttractInfo::GetCrownCount() & 0xFF;
    DrawAreaPlayer(index);
}

// Without a record the movie keeps what it showed before, which after Reset is an empty name and
// no areas.
void MenuLayoutShopCrown::DrawAreaPlayer(int index) {
    const MenuAttractInfo::CrownInfo* crown = MenuAttractInfo::GetCrownInfo(index);
    if (crown == nullptr) {
        return;
    }
    menu::SetInt(m_movie, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevelCapped());
    for (int area = 0; area < kAreas; ++area) {
        // Bit n of the mask belongs to area n: a mask of 5 sets screen_select00 and
        // screen_select02 to 1 and the others to 0.
        menu::SetInt(m_movie, AreaSwitch(area).c_str(), (crown->areaMask >> area) & 1);
    }
    attract::SetText("user_name00", crown->car.name());
}

// Only the state without cars starts a creation; the others log and change nothing. Going idle
// afterwards keeps the request from being repeated, and IsCreateEnd carries the work on from
// there.
void MenuLayoutShopCrown::ModeCreate() {
    switch (m_CarState) {
    case attract::kNoCars: {
        const MenuAttractInfo::CrownInfo* crown = MenuAttractInfo::GetCrownInfo(m_niIndex);
        CarDispManager::MenuCarCreateParam param;
        if (crown != nullptr) {
            param.setParamProCar(crown->car, false, true);
        }
        param.allPaintVariants = false;  // The crowns show the car as it is, and dress nothing up.
        m_car.SetRenderSize(kRenderWidth, kRenderHeight);
        m_car.SetMotion(kMotion, Mode::MenuCarUtilEx::kFollowMode);
        m_car.SetMotionFrame(-1);
        m_car.SetCar(0, 0, &param);
        m_car.SetRenderIndex(0);
        m_niCarCountdown = kCarFrames;
        // Hidden until SetCarTexture succeeds, so that the previous holder's picture is not seen
        // with the new name.
        SetMovieShown(false);
        m_CarState = attract::kCarsCreating;
        Go(attract::kModeIdle);
        break;
    }
    case attract::kCarsCreating:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeCreate(). allready Create Car.\n");
        break;
    case attract::kCarsRemoving:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeCreate(). call Remove Car.\n");
        break;
    case attract::kCarsShown:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeCreate(). Car Draw OK.\n");
        break;
    default:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeCreate(). m_CarState[ %d ] is unknown...\n",
                    m_CarState);
        break;
    }
}

// Returns true without waiting when no creation is under way. Otherwise the loading comes first,
// then the countdown, and the aura is read last, from the car that has loaded.
bool MenuLayoutShopCrown::IsCreateEnd() {
    switch (m_CarState) {
    case attract::kNoCars:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsCreateEnd(). None.\n");
        return true;
    case attract::kCarsCreating:
        break;
    case attract::kCarsRemoving:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsCreateEnd(). call Remove Car.\n");
        return true;
    case attract::kCarsShown:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsCreateEnd(). Car Draw OK.\n");
        return true;
    default:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsCreateEnd(). m_CarState[ %d ] is unknown...\n",
                    m_CarState);
        return false;
    }
    m_car.Update();
    if (attract::IsCarWorkLoading(m_car)) {
        return false;
    }
    if (m_niCarCountdown >= 0) {
        --m_niCarCountdown;
        return false;
    }
    const MenuAttractInfo::CrownInfo* crown = MenuAttractInfo::GetCrownInfo(m_niIndex);
    m_car.SetupAura(0, crown != nullptr ? &crown->car : nullptr, 0);
    const qoColor aura = m_car.GetAura(0);
    // The aura's alpha goes to the display switch; aura_alpha00 keeps the 100 that Reset gave it.
    menu::SetInt(m_movie, "aura_display00", static_cast<int>(aura.a));
    menu::SetInt(m_movie, "aura_color_r00", static_cast<int>(aura.r));
    menu::SetInt(m_movie, "aura_color_g00", static_cast<int>(aura.g));
    menu::SetInt(m_movie, "aura_color_b00", static_cast<int>(aura.b));
    m_CarState = attract::kCarsShown;
    if (!Game::MenuManager::Exists()) {
        SetMovieShown(true);  // No picture will come: the holder is shown without the car.
    }
    return true;
}

void MenuLayoutShopCrown::SetCarTexture() {
    if (!m_bCreated) {
        return;
    }
    const int texture = attract::GetDrawnRenderTexture(m_car.GetTextureRenderID());
    // The -1 for no drawn render is ruled out before the cast, which would turn it into a huge
    // unsigned id. The movie appears only once the picture is really in place.
    if (texture != -1 && attract::SetPicture(m_movie, kCarPicture, static_cast<std::uint32_t>(texture))) {
        SetMovieShown(true);
    }
}

// Only hides the movie and starts the countdown; IsRemoveEnd removes the car later. Leaving the
// shown state also stops Update from calling SetCarTexture, which would show the movie again.
void MenuLayoutShopCrown::ModeRemove() {
    switch (m_CarState) {
    case attract::kCarsShown:
        SetMovieShown(false);
        m_niCarCountdown = kCarFrames;
        m_CarState = attract::kCarsRemoving;
        Go(attract::kModeIdle);
        break;
    case attract::kNoCars:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeRemove(). None.\n");
        break;
    case attract::kCarsCreating:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeRemove(). call Create Car.\n");
        break;
    case attract::kCarsRemoving:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeRemove(). allready Remove Car.\n");
        break;
    default:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::ModeRemove(). m_CarState[ %d ] is unknown...\n",
                    m_CarState);
        break;
    }
}

bool MenuLayoutShopCrown::IsRemoveEnd() {
    switch (m_CarState) {
    case attract::kNoCars:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsRemoveEnd(). None.\n");
        return true;
    case attract::kCarsCreating:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsRemoveEnd(). call Create Car.\n");
        return false;
    case attract::kCarsRemoving:
        if (m_niCarCountdown >= 0) {
            --m_niCarCountdown;
            return false;
        }
        // The work's render goes with its car; the next holder's car gets a render of its own.
        m_car.RemoveCars();
        m_car.SetupAura(-1, nullptr, 0);
        m_CarState = attract::kNoCars;
        return true;
    // The remove step has not run yet, so the caller keeps waiting.
    case attract::kCarsShown:
        return false;
    default:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutShopCrown::IsRemoveEnd(). m_CarState[ %d ] is unknown...\n",
                    m_CarState);
        return false;
    }
}

// A count of 2 returns twice and ends on the third run; 0 or a negative count ends on the first.
void MenuLayoutShopCrown::ModeDisp() {
    if (m_niFrames >= 0) {
        --m_niFrames;
        if (m_niFrames != -1) {
            return;
        }
    }
    // Compared as signed numbers, so that a list without records ends at once instead of asking for more.
    m_next = m_niIndex < m_niCount - 1 ? kNextMore : kNextLast;
    Go(attract::kModeEnd);
}
