#include "APP/Layout/Attract/MenuLayoutTeamList.h"

#include <algorithm>
#include <cstdio>
#include <ranges>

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

constexpr int kUpdatedMessage = 80605;
constexpr int kCountryRegion = 99;  ///< Export editions name this region; others show as a flag.

std::string Numbered(const char* stem, int column, int row) {
    char name[48];
    std::snprintf(name, sizeof(name), "%s%02d_%02d", stem, column, row);
    return name;
}

std::string Number(std::uint32_t value) {
    return std::to_string(value);
}

}  // namespace

const MenuLayoutTeamList::Steps::Row MenuLayoutTeamList::kStepRows[] = {
    {attract::kModeStart, &MenuLayoutTeamList::ModeStart},   {attract::kModeEnd, &MenuLayoutTeamList::ModeEnd},
    {attract::kModeIdle, &MenuLayoutTeamList::ModeIdle},     {attract::kModeCreate, &MenuLayoutTeamList::ModeCreate},
    {attract::kModeRemove, &MenuLayoutTeamList::ModeRemove}, {attract::kModeDisp, &MenuLayoutTeamList::ModeDisp},
};

MenuLayoutTeamList::MenuLayoutTeamList()
    : m_steps(*this, "MenuLayoutTeamList", kStepRows, attract::kModeStart),
      m_pInput(Mode::GameInfo::GetInstance().GetGameInput()),
      m_movie(kMovieName) {
    AddMovie(m_movie);
}

MenuLayoutTeamList::~MenuLayoutTeamList() = default;

void MenuLayoutTeamList::Create() {
    m_movie.SetNames(kMovieName);
    LayoutScreen::Create();
}

void MenuLayoutTeamList::Update() {
    m_cars.Update();
    SetCarTexture();
    LayoutScreen::Update();
}

void MenuLayoutTeamList::Reset() {
    menu::SetInt(m_movie, "flg_credit_inout00", 0);
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < kNames; ++row) {
            menu::SetInt(m_movie, Numbered("flg_leader_icon", column, row).c_str(), 0);
            attract::SetText(Numbered("_sl_user_name", column, row), "");
        }
    }
    menu::SetInt(m_movie, "flg_setting_comp00", 0);
    menu::SetInt(m_movie, "flg_setting_comp01", 0);
    menu::SetInt(m_movie, "rcd_country_icon0", 0);
    for (const char* text : {"_sr_credit_text00", "_sl_date_text00", "_sr_sticker_num00",
                             "_sc_administrative_divisions00", "_sc_shop_name00", "_sl_creation_date00",
                             "_sc_team_name00", "_sc_activity_days00", "_sc_member_num00", "_sc_team_car_num00"}) {
        attract::SetText(text, "");
    }
    SetEnd(false);
}

void MenuLayoutTeamList::Build(int slot, int seconds) {
    if (MenuAttractInfo::GetTeamListInfo(slot) == nullptr) {
        Sys::Printf(Sys::kLogError, "Error: pTeamListInfo is NULL!! in  MenuLayoutTeamList::Build\n");
        return;
    }
    m_niSlot = slot;
    m_niCountdown = seconds * menu::kFramesPerSecond;
    BuildLayout();
    menu::SetInt(m_movie, "flg_credit_inout00", 1);
}

void MenuLayoutTeamList::BuildLayout() {
    const MenuAttractInfo::TeamListInfo* team = MenuAttractInfo::GetTeamListInfo(m_niSlot);
    if (team == nullptr) {
        Sys::Printf(Sys::kLogError, "Error: pTeamListInfo is NULL!! in MenuLayoutTeamList::BuildLayout()\n");
        return;
    }
    const Sys::VersionInfo::LocaleKind locale = Sys::VersionInfo::GetInstance().GetLocale();
    menu::SetInt(m_movie, "flg_leader_icon00_00", 1);

    const std::string date = m_text.FormatDateTime(team->updatedAt);
    const std::string updated = menu::Message(kUpdatedMessage);
    attract::SetText("_sl_date_text00", locale == Sys::VersionInfo::KIND_EN ? updated + date : date + updated);
    attract::SetText(
        "_sr_sticker_num00",
        m_text.FormatNumber(static_cast<int>(std::min<std::uint32_t>(team->stickerCount, kStickerMax)), 0));

    if (locale == Sys::VersionInfo::KIND_JP) {
        attract::SetText("_sc_administrative_divisions00",
                         Mode::GameInfo::GetRegionName(static_cast<int>(team->leaderRegionId), 0));
    } else if (team->leaderRegionId == kCountryRegion) {
        menu::SetInt(m_movie, "rcd_country_icon0", kCountryRegion);
        attract::SetText("_sc_administrative_divisions00", Mode::GameInfo::GetRegionName(kCountryRegion, locale));
    } else {
        menu::SetInt(m_movie, "rcd_country_icon0", static_cast<int>(team->leaderRegionId));
        attract::SetText("_sc_administrative_divisions00", "");
    }
    attract::SetText("_sl_creation_date00", m_text.FormatDate(team->createdAt));
    attract::SetText("_sc_shop_name00", team->shopName);
    attract::SetText("_sc_team_name00", team->teamName);
    attract::SetText("_sc_activity_days00", Number(team->activityDays));
    attract::SetText("_sc_member_num00", Number(team->memberCount));
    attract::SetText("_sc_team_car_num00", Number(team->memberCarCount));
    for (int row = 0; row < kNames; ++row) {
        attract::SetText(Numbered("_sl_user_name", 0, row), team->members[row].name);
    }
    menu::SetInt(m_movie, "flg_setting_comp00", 1);
    m_movie.SetDrawEnable(true);
    m_movie.CleanFontCache();
}

void MenuLayoutTeamList::ModeEnd() {
    SetEnd(true);
    Go(attract::kModeIdle);
}

void MenuLayoutTeamList::ModeCreate() {
    const MenuAttractInfo::TeamListInfo* team = MenuAttractInfo::GetTeamListInfo(m_niSlot);
    if (team == nullptr) {
        Sys::Printf(Sys::kLogError, "Error: pTeamListInfo is NULL!! in MenuLayoutTeamList::ModeCreate()\n");
        Go(attract::kModeIdle);
        return;
    }
    m_movie.SetDrawEnable(false);
    // The server's member count may exceed the members that it sent; only cars that came can be shown.
    int received = 0;
    while (received < kCars && team->members[received].car.has_visual_model()) {
        ++received;
    }
    m_niCarCount = std::min({static_cast<int>(team->memberCount), kCars, received});
    m_cars.Reset();
    m_cars.SetRenderSize(kRenderWidth, kRenderHeight);
    m_cars.SetMotion(kMotion, Mode::MenuCarUtilEx::kFollowMode);
    m_cars.SetMotionFrame(1);
    // The flight's four places stand side by side across the picture; fewer cars take the middle ones, so that they
    // stand as near its centre as those places allow.
    const int firstPlace = (kCars - m_niCarCount) / 2;
    for (int i = 0; i < m_niCarCount; ++i) {
        CarDispManager::MenuCarCreateParam param;
        param.setParamProCar(team->members[i].car, false, true);
        param.allPaintVariants = false;  // The members' cars are shown as they are, and nothing is dressed up.
        m_cars.SetCar(firstPlace + i, i, &param);
    }
    m_cars.SetRenderIndex(0);
    Go(attract::kModeIdle);
}

void MenuLayoutTeamList::SetCarTexture() {
    const int texture = attract::GetDrawnRenderTexture(m_cars.GetTextureRenderID());
    if (texture != -1 && attract::SetPicture(m_movie, kCarPicture, static_cast<std::uint32_t>(texture))) {
        m_movie.SetDrawEnable(true);
    }
}

void MenuLayoutTeamList::ModeDisp() {
    if (m_niCountdown >= 0) {
        const bool running = m_niCountdown > 0;
        --m_niCountdown;
        if (running) {
            return;
        }
    }
    m_niNext = m_niSlot < kLastSlot ? kNextMore : kNextLast;
    Go(attract::kModeEnd);
}

void MenuLayoutTeamList::ModeRemove() {
    m_movie.SetDrawEnable(false);
    Go(attract::kModeIdle);
}

bool MenuLayoutTeamList::IsCreateEnd() {
    m_cars.Update();
    if (attract::IsCarWorkLoading(m_cars)) {
        return false;
    }
    if (!Game::MenuManager::Exists()) {
        m_movie.SetDrawEnable(true);  // No picture will come: the team is shown without its cars.
    }
    return true;
}

bool MenuLayoutTeamList::IsRemoveEnd() {
    m_cars.RemoveCars();
    // The works let go of the render at once, but they leave created cars to the car display manager until their slots
    // are wanted again. After the last team the crowns take slot 0 alone, so the other members' models and textures
    // would stay loaded for the rest of the attract: the panel removes its cars itself, once the frames that drew them
    // are over. A paused menu scene counts no frames; after half a second the panel goes on and leaves them there.
    CarDispManager* const display = CarDispManager::GetInstance();
    const auto drawn = [&](int slot) { return !display->IsMenuCarNoDraw(slot); };
    if (display != nullptr && std::ranges::any_of(std::views::iota(0, m_niCarCount), drawn) &&
        ++m_niRemoveFrames <= kRemoveFramesMost) {
        return false;
    }
    for (int slot = 0; display != nullptr && slot < m_niCarCount; ++slot) {
        if (!drawn(slot) && display->GetMenuCarSlot(slot)->created) {
            display->MenuCar_Remove(slot);
        }
    }
    m_niRemoveFrames = 0;
    return true;
}
