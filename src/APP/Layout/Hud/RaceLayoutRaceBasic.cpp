/*
 * Writes the race library's readings into the panel's movie as named variables in each frame, and
 * the texts, class and nameplate just once. Update collects the readings and hands them to
 * WriteRunning until a play result exists; the first WriteRunning ends with WriteTexts, which also
 * settles the rival icon and opens Draw. A nameplate of the player's own passes through the
 * competition resource: Create requests it, IsLoading waits for it, SetCustomNamePlate places it
 * and Remove releases it. As it is placed only once, together with the texts, loading should be
 * over before the first Update.
 */
#include "APP/Layout/Hud/RaceLayoutRaceBasic.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/RaceEventLink.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "Vorna/vorna.h"

// Stands outside the unnamed namespace because the header names this struct in the declaration of
// WriteRunning; inside, it would be a different type. It is used only when all three records have
// been read.
struct RaceBasicReadings {
    rk::SRaceStatus status;
    rk::SMeterInfo meter;
    rk::SStageProgress progress;
};

namespace {

/// The course map's pictures of the stage positions 1 to 14.
constexpr int kCoursePictures[] = {9, 10, 13, 14, 7, 8, 11, 12, 5, 6, 1, 2, 3, 4};

constexpr int kModeStateDeny = 1;           ///< The link's ModeState_Vs_Deny.
constexpr int kModeStateAllow = 2;          ///< ModeState_Vs_Allow.
constexpr int kModeStateNewChallenger = 4;  ///< ModeState_Vs_NewChallenger.
constexpr int kNamePlateStandard = 2;       ///< The nameplate state without a plate of the player's own.
constexpr int kRivalIconEvent = 2;          ///< While an event draws over the race.
constexpr int kRivalIconCountDown = 3;      ///< In the last 3 s of the count-down.
constexpr const char* kCustomPlateImage = "digital_spbase_00d.tga";
constexpr const char* kBlank = " ";
constexpr const char* kBanner = "@-@-@-@-@-@-@-@-@-@-@";

// Null when there is no manager or no resource, so each caller tests the result and does without a
// plate of the player's own.
GhostCompetitionTargetResourceInterface* GetCompetitionResource() {
    return GhostCompetitionTargetMgr::GetInstance() != nullptr ? GhostCompetitionTargetMgr::GetResource() : nullptr;
}

// A single cabinet with an event state above 0 is enough; the challenge prompt then ignores the
// button.
bool IsAnyCabinetInEvent(const Mode::NetManager& manager) {
    for (int cabinet = 0; cabinet < 4; ++cabinet) {
        if (manager.GetCabinetEventState(cabinet) > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Position 1 gives picture 9, 5 gives 7 and 14 gives 4; 0 or 15 gives 0.
int RaceLayoutRaceBasic::GetCoursePicture(int position) {
    return position >= 1 && position <= static_cast<int>(std::size(kCoursePictures)) ? kCoursePictures[position - 1]
                                                                                     : 0;
}

// In view 0 the mark follows the stop flag, unless a new challenger is there, which forces {1, 0}.
// In view 1 the point appears only for size classes 1 to 3: class 2 gives {1, 1}, class 4 gives
// {1, 0}.
RaceLayoutRaceBasic::ViewMark RaceLayoutRaceBasic::GetViewMark(int modeState, int view, bool stop, int sizeClass) {
    if (modeState != kModeStateNewChallenger && view == 0) {
        return {stop ? 1 : 0, 0};
    }
    if (view == 1) {
        return {1, sizeClass >= 1 && sizeClass <= 3 ? 1 : 0};
    }
    return {1, 0};
}

void RaceLayoutRaceBasic::Create() {
    m_bStop = 0;
    CreateMovie("RACE/B021-4_RACE00");
    m_bCustomNamePlate = 0;
    const Mode::CarSetting& setting = Mode::GameInfo::GetInstance().GetUserData().setting;
    if (setting.nameplate <= 0) {
        m_niNamePlateState = kNamePlateStandard;
    } else if (GhostCompetitionTargetResourceInterface* resource = GetCompetitionResource()) {
        resource->LoadNamePlateTexture(kCompetitionLoadRaceNamePlate, setting.nameplate, setting.nameplateColor);
        // Set only when a load has really been requested. With no resource it stays 0, and
        // WriteTexts falls back to passing the plate's number to the movie.
        m_bCustomNamePlate = 1;
    }
    m_bTextsWritten = 0;
    m_niRivalIcon = 0;
}

void RaceLayoutRaceBasic::Remove() {
    // The base goes first, because the movie's texture table may still hold the plate's texture
    // that is unloaded next.
    RaceLayoutFrame::Remove();
    if (GhostCompetitionTargetResourceInterface* resource = GetCompetitionResource()) {
        resource->UnloadNamePlateTexture(kCompetitionLoadRaceNamePlate);
        m_bCustomNamePlate = 0;
    }
}

// Waits for the shared resource as a whole, whether or not this panel requested a plate from it.
bool RaceLayoutRaceBasic::IsLoading() {
    if (GhostCompetitionTargetResourceInterface* resource = GetCompetitionResource()) {
        return RaceLayoutFrame::IsLoading() || resource->IsLoading();
    }
    return RaceLayoutFrame::IsLoading();
}

void RaceLayoutRaceBasic::SetCustomNamePlate() {
    GhostCompetitionTargetResourceInterface* resource = GetCompetitionResource();
    if (resource == nullptr) {
        return;
    }
    const Mode::CarSetting& setting = Mode::GameInfo::GetInstance().GetUserData().setting;
    const std::uint32_t texture = resource->GetNamePlateTextureIndex(0, setting.nameplate, setting.nameplateColor);
    // The movie's placeholder image is found by name and its entry in the texture table replaced.
    // A negative index means that the movie has no such image, and the table is left as it is.
    const int index = GetMovieImageIndex(m_Flash.GetDocument(), kCustomPlateImage);
    if (index >= 0) {
        m_Flash.GetTextureTable()[index] = texture;
    }
    Sys::Printf(Sys::kLogInfo, "%s Set CustomNamePlate %s\n", kBanner, kBanner);
    Sys::Printf(Sys::kLogInfo, "nameplatePatternID:%d\n", setting.nameplate);
    Sys::Printf(Sys::kLogInfo, "nameplateColorID:%d\n", setting.nameplateColor);
    Sys::Printf(Sys::kLogInfo, "pImageData:0x%x\n", static_cast<unsigned>(texture));
    Sys::Printf(Sys::kLogInfo, "%s Set CustomNamePlate End %s\n", kBanner, kBanner);
}

void RaceLayoutRaceBasic::Update() {
    if (HasContent()) {
        rk::SSeqState state;
        rkGetState(&state);
        RaceBasicReadings readings;
        // If one reading fails, nothing is written in this frame and the movie keeps its former
        // values, but it is still stepped below.
        const bool read = rkGetRaceStatus(&readings.status) && rkGetMeterInfo(&readings.meter) &&
                          rkGetStageProgress(&readings.progress);
        rk::SPlayResult result;
        if (read && !rkGetPlayResult(&result)) {
            WriteRunning(static_cast<int>(state.eState), readings);
        } else if (read) {
            // A play result means that the race is over: the map's picture is cleared and the view
            // mark fixed, while time and speed keep the values last written.
            SetInt("get_coursepict", 0);
            SetInt("get_view", 1);
        }
    }
    UpdateFlash();
}

void RaceLayoutRaceBasic::WriteRunning(int state, const RaceBasicReadings& readings) {
    const int kRun = static_cast<int>(rk::ERaceState::Run);
    const int kCountDown = static_cast<int>(rk::ERaceState::CountDown);
    const rk::SRaceStatus& status = readings.status;
    // Seconds become milliseconds: 83.25 is written as 83250. The time left is cut to whole
    // seconds, so 12.9 shows as 12.
    SetFloat("get_total_time", status.fRaceTime * 1000.0f);
    SetInt("get_remain_time", static_cast<int>(status.fRestTime));
    SetFloat("get_speed_rate", readings.meter.fSpeed);

    const int position = static_cast<int>(readings.progress.eProgress);
    // Outside the run, or during a retire warning, the picture last written stays.
    if (state == kRun && !status.bRetireWarning) {
        int picture = GetCoursePicture(position);
        rk::SJunctionInfo junction;
        // While the junction is still being decided, positions 12 to 14 show no picture instead of
        // 2, 3 or 4.
        if (rkGetJunctionInfo(&junction) && junction.eSelect == rk::EJctSelect::Deciding && position >= 12 &&
            position <= 14) {
            picture = 0;
        }
        SetInt("get_coursepict", picture);
    }

    // The view mark.
    auto manager = Mode::NetManager::GetInstance();
    // Without a link the state is 0, which equals none of the mode states tested here, so the view
    // mark follows the view alone.
    const int modeState = manager != nullptr ? manager->GetModeState() : 0;
    const int view = static_cast<int>(readings.progress.eView);
    const ViewMark mark =
        GetViewMark(modeState, view, m_bStop != 0, getCarSizeClass(Mode::GameInfo::GetInstance().GetCarID(0)));
    SetInt("get_view", mark.view);
    SetInt("pict_point", mark.point);

    rk::SBattleInfo battle;
    StepChallengePrompt(state, rkGetBattleInfo(&battle));

    if (m_niRivalIcon != 0) {
        // An event takes precedence over the count-down. During the count-down the icon is hidden
        // at 3 s or more and changes to its count-down form below that; otherwise it is 1.
        int icon = m_niRivalIcon;
        if (Game::RaceEventLink::Get().IsDisplayed()) {
            icon = kRivalIconEvent;
        } else if (state == kCountDown) {
            icon = status.fCountDown >= 3.0f ? 0 : kRivalIconCountDown;
        }
        SetInt("quomby_icon", icon);
    }

    // Comes last, so the rival icon that WriteTexts settles is first written by the block above in
    // the following frame. Whether the story gap can be read decides if this is a story race.
    if (m_bTextsWritten == 0) {
        rk::SStoryRivalGap gaps;
        WriteTexts(rkGetStoryRivalGap(&gaps));
    }
}

// Lets the cursor button switch the versus-continue flag during a run without a battle. In other
// states it returns early, and the prompt keeps its last value.
void RaceLayoutRaceBasic::StepChallengePrompt(int state, bool battle) {
    if (state != static_cast<int>(rk::ERaceState::Run) || battle) {
        return;
    }
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    auto manager = Mode::NetManager::GetInstance();
    const auto input = info.GetGameInput();
    if (manager != nullptr && !IsAnyCabinetInEvent(*manager) && input != nullptr && input->IsCursorSwitch0Trigger() &&
        !manager->IsJoined()) {
        const int modeState = manager->GetModeState();
        // The flag changes only when it agrees with the link's state: set with Allow, it is
        // cleared; clear with Deny, it is set. In any other pairing the press has no effect.
        if (info.IsVersusContinue() && modeState == kModeStateAllow) {
            info.SetVersusContinue(false);
        } else if (!info.IsVersusContinue() && modeState == kModeStateDeny) {
            info.SetVersusContinue(true);
        }
    }
    // Written in each frame that gets this far, pressed or not, so the prompt also follows changes
    // made to the flag elsewhere.
    SetInt("get_race_pwait", info.IsVersusContinue() ? 0 : 1);
}

void RaceLayoutRaceBasic::WriteTexts(bool story) {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const Mode::UserData& user = info.GetUserData();
    Mode::MenuStrUtil text;
    const Mode::MenuStrUtil::RankClass rank = text.ClassifyRankCode(user.classInfo.mClassID);
    SetInt("class_select00", rank.group);
    SetInt("class_select01", rank.index);
    if (story) {
        // Only a story race whose rival car, number 1, carries the flag gets an icon. Then nothing
        // is written here, as WriteRunning takes over the variable.
        m_niRivalIcon = Mode::GameInfo::TestCarSpecFlag(info.GetCarID(1), Mode::GameInfo::kCarHasRivalIcon) ? 1 : 0;
        if (m_niRivalIcon == 0) {
            SetInt("quomby_icon", 0);
        }
    } else {
        SetInt("quomby_icon", 0);
    }
    // Base 0 goes with the replaced image; otherwise the movie gets the plate's number and picks
    // the plate by it.
    if (m_bCustomNamePlate != 0 && user.setting.nameplate != 0) {
        SetInt("get_rds_base", 0);
        SetCustomNamePlate();
    } else {
        SetInt("get_rds_base", user.setting.nameplate);
    }
    SetLayoutText(kRaceTextUserName, "_sc_user_00", user.name.View());
    // Titles are written for the Japanese region only. The other regions get blanks in all three
    // consecutive text slots.
    if (Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP) {
        SetLayoutTextList(kRaceTextUserTitle, kRaceTextUserTitle + 1, kRaceTextUserTitle + 2, user.titles.current.code,
                          "_sc_shogo00", "_sc_shogo00_00", "_sc_shogo00_01");
    } else {
        SetLayoutText(kRaceTextUserTitle, "_sc_shogo00", kBlank);
        SetLayoutText(kRaceTextUserTitle + 1, "_sc_shogo00_00", kBlank);
        SetLayoutText(kRaceTextUserTitle + 2, "_sc_shogo00_01", kBlank);
    }
    SetLayoutText(kRaceTextUserCarStatus, "_sc_car_status_00",
                  text.GetHorsePowerString(info.GetCarID(0), user.tuning.power, user.tuning.handling));
    SetLayoutText(kRaceTextCachedTeamName, "team_name00", kBlank);
    m_Flash.CleanFontCache();
    // Opens Draw and keeps WriteRunning from calling this again, so later changes to the user's
    // data appear only after another Create.
    m_bTextsWritten = 1;
}

void RaceLayoutRaceBasic::Draw() {
    if (m_bTextsWritten != 0) {
        m_Flash.Draw();
    }
}
