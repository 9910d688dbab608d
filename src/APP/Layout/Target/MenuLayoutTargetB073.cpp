/*
 * Presents the ghost competition's target: a tutorial at first sight of a phase, a title with the
 * competition's period and name plates, then a yes/no choice beside the rival's car. OnStep calls
 * the current step through m_pStep, and the steps hand over in the order ModeLoadWait,
 * ModeTutorial if wanted, ModeTitle, Mode4, ModeEnd. Mode4 makes the competition's ghost the
 * target in the shared TargetDataAccessor before the player answers and keeps the former one in
 * m_saved. Decide and Finish put that one back on a no, so the save has to come before the
 * replacement.
 */
#include "APP/Layout/Target/MenuLayoutTargetB073.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

using layout::SetSubState;
using layout::SubStateAs;

namespace pb = k529::protobuf;
using namespace target_screen;
using Sys::Device::GameInput;

constexpr const char* kTutorialMovie = "MENU_D/B074/B074_02_TUTORIAL";
constexpr const char* kTitleMovie = "MENU_D/B074/B074_03_01_WHOLE_1ST_TITLE00";
constexpr const char* kViewMovie = "MENU_D/B074/B074_03_02_SEL00";

constexpr int kViewTitle = 73;
constexpr int kViewFooterKeys = 1;
constexpr int kFirstHeader = 0;
constexpr int kTitleAnimationDone = 2;  ///< The title's "flg_anime" once its animation has played.
constexpr int kMotionFrame = 20;
constexpr int kMaxPeriodText = 511;  ///< Bytes.
// The stride between two competitions' plates in the mask. Only the first kShownPlates of each
// group appear on the title.
constexpr int kPlateGroup = 6;       ///< Plates a competition takes of the earned-plate mask.
constexpr int kPlateGroups = 4;      ///< Competitions cycle through the mask's groups.
constexpr int kShownPlates = 4;

/// The title's marks of the competition's plates, each with its log line for not earned and for earned; mark n
/// shows the group's plate kShownPlates - 1 - n.
struct PlateMark {
    const char* name;
    const char* logs[2];
};
constexpr PlateMark kPlateMarks[kShownPlates] = {
    {"n_plate_st00", {"n_plate_st00 == 0 \n", "n_plate_st00 == 1 \n"}},
    {"n_plate_st01", {"n_plate_st01 == 0 \n", "n_plate_st01 == 1 \n"}},
    {"n_plate_st02", {"n_plate_st02 == 0 \n", "n_plate_st02 == 1 \n"}},
    {"n_plate_st03", {"n_plate_st03 == 0 \n", "n_plate_st03 == 1 \n"}},
};
/// The title's pictures of the competition's first plates, in the order of its award list.
constexpr const char* kPlatePictures[kShownPlates] = {
    "cmn_dressp_xs_nameplate00_03_00.tga",
    "cmn_dressp_xs_nameplate00_02_00.tga",
    "cmn_dressp_xs_nameplate00_01_00.tga",
    "cmn_dressp_xs_nameplate00_00_00.tga",
};
constexpr int kNamePlateSize = 4;  ///< The smallest plate pictures.
constexpr int kAbroadAll = 99;     ///< A region id that names every region abroad.
constexpr unsigned kQualifyingTitle = 0;
constexpr unsigned kFinalTitle = 1;

constexpr int kMessageStart = 80472;
constexpr int kMessageClose = 80473;
constexpr int kMessageLastPlayed = 80471;
constexpr int kMessageFirstWeekday = 80192;  ///< Sunday; Saturday is six later.
constexpr int kMessageQualifyingPrefix = 54000;
constexpr int kMessageFinalPrefix = 54001;

// Hands out the timer that TargetMenuState holds, so the time is shared with the other users of
// that state rather than started anew here.
LayoutTimerObject& Timer() {
    return TargetMenuState::GetTimer();
}

// Without a manager the result is kCompetitionNone, which neither phase test below accepts, so no
// tutorial is chosen.
int Phase() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    return manager != nullptr ? manager->GetCompetitionStates() : kCompetitionNone;
}

// The gap between qualifying and final counts as qualifying, so the title keeps showing the
// qualifying period until the final starts.
bool IsQualifyingPhase(int phase) {
    return phase == kCompetitionQualifying || phase == kCompetitionBeforeFinal;
}

// A closed competition still counts as the final and keeps the final's title and period.
bool IsFinalPhase(int phase) {
    return phase == kCompetitionFinal || phase == kCompetitionClosed;
}

/// A schedule time in the cabinet's local time, as message `id` gives it with the weekday's name.
std::string ScheduleText(int id, std::int32_t seconds) {
    const std::time_t time = seconds;
    std::tm fields{};
    Sys::Utility::LocalTime(&time, &fields);
    // The weekday selects the message directly, so it is held within 0 to 6: Wednesday is 3 and
    // gives 80192 + 3 = 80195.
    const int weekday = std::clamp(fields.tm_wday, 0, 6);
    // The argument order is what the message text relies on: year, month, day, weekday name, hour,
    // minute. The tm fields count years from 1900 and months from 0, hence the two additions.
    return common::FormatMessageText(
        menu::Message(id), {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                            std::string(menu::Message(kMessageFirstWeekday + weekday)), fields.tm_hour, fields.tm_min});
}

}  // namespace

MenuLayoutTargetB073::MenuLayoutTargetB073() {
    AddMovie(m_tutorial);
    AddMovie(m_title);
    AddMovie(m_view);
}

MenuLayoutTargetB073::~MenuLayoutTargetB073() = default;

// All steps share m_niSubState, each reading it as its own enum. Resetting it here keeps a new
// step from starting at the stage where the previous one stopped.
void MenuLayoutTargetB073::SetStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB073::Create(const MenuCommonParts* parts) {
    // Empties this screen's texture bank before the movies below are created.
    Sys::Util::SysTextureReleaseBank(kBank);
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // This is a copy, so the tutorial bits set below count only once SetUserData has written it
    // back.
    Mode::UserData user = game.GetUserData();
    const int phase = Phase();
    m_niTutorial = kTutorialNone;
    // Each phase has its own bit in the user data, and its tutorial is chosen only while that bit
    // is clear. At most one is chosen per visit, and its bit is set at once.
    if (IsQualifyingPhase(phase) && (user.tutorials & pb::TUTORIAL_GHOST_COMPETITION) == 0) {
        m_niTutorial = kTutorialQualifying;
        user.tutorials |= pb::TUTORIAL_GHOST_COMPETITION;
    } else if (IsFinalPhase(phase) && (user.tutorials & pb::TUTORIAL_COMPETITION_QUALIFIED) == 0) {
        m_niTutorial = kTutorialFinal;
        user.tutorials |= pb::TUTORIAL_COMPETITION_QUALIFIED;
    }
    game.SetUserData(user);
    // The tutorial movie exists only when it will be shown. IsLoading and ModeLoadWait test
    // m_niTutorial in the same way, since waiting for a movie that was never created would not
    // end.
    if (m_niTutorial != kTutorialNone) {
        CreateMovie(m_tutorial, kTutorialMovie, false);
    }
    CreateMovie(m_title, kTitleMovie, false);
    CreateMovie(m_view, kViewMovie, false);
    // ModeLoadWait holds the screen until this becomes true, even when everything has loaded.
    m_bStart = false;
    m_pParts = parts;
    SetEnd(false);
    m_Endid = kEndYes;
    // Yes is the preselected answer, so a time-up without any input accepts the competition's
    // target.
    m_SelSelect = kYes;
    SetStep(&MenuLayoutTargetB073::ModeLoadWait);
}

bool MenuLayoutTargetB073::IsLoading() {
    bool loading = m_title.IsLoading();
    // The call stands before the || so that each movie is asked even when an earlier one is still
    // loading; the other order would skip it.
    loading = m_view.IsLoading() || loading;
    if (m_niTutorial != kTutorialNone) {
        loading = m_tutorial.IsLoading() || loading;
    }
    GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
    return (resource != nullptr && resource->IsLoading()) || loading;
}

void MenuLayoutTargetB073::OnStep() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
}

void MenuLayoutTargetB073::Remove() {
    RemoveAtOnce();
    m_CarUtilEx.RemoveCars();
}

// Draws at most one movie. The order of the tests decides which, and DrawUpdateText has to keep
// the same order so that texts and picture belong to the same movie.
void MenuLayoutTargetB073::Draw() {
    if (IsInTutorial()) {
        m_tutorial.Draw();
    } else if (IsInTitle()) {
        m_title.Draw();
    } else if (IsInView()) {
        m_view.Draw();
    }
}

void MenuLayoutTargetB073::DrawUpdateText() {
    if (IsInTutorial()) {
        m_tutorial.DrawUpdateText();
    } else if (IsInTitle()) {
        m_title.DrawUpdateText();
    } else if (IsInView()) {
        m_view.DrawUpdateText();
    }
}

// ---- Steps ------------------------------------------------------------------------------------------------------

void MenuLayoutTargetB073::ModeLoadWait() {
    // The tutorial counts only if one was chosen. A missing resource does not hold the screen up
    // either; the title then keeps its built-in pictures.
    const bool created =
        m_title.IsCreated() && m_view.IsCreated() && (m_niTutorial == kTutorialNone || m_tutorial.IsCreated());
    GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
    if (!created || (resource != nullptr && resource->IsLoading()) || !m_bStart) {
        return;
    }
    if (m_niTutorial != kTutorialNone) {
        // Has to wait until here because the value goes into the movie, which is known to be
        // created only after the check above.
        menu::SetInt(m_tutorial, "scene_type_sel00", m_niTutorial);
        SetStep(&MenuLayoutTargetB073::ModeTutorial);
    } else {
        SetStep(&MenuLayoutTargetB073::ModeTitle);
    }
    // Clears out cars left from before, ahead of Mode4 putting the rival's car in slot 0.
    m_CarUtilEx.RemoveCars();
}

void MenuLayoutTargetB073::ModeTutorial() {
    // TutorialFrame advances the sub-state itself and returns true once the tutorial is over; the
    // accelerator key is its input.
    if (TutorialFrame(m_niSubState, m_tutorial, m_tutorial, Cover(), Key(GameInput::kCursorAccel))) {
        SetStep(&MenuLayoutTargetB073::ModeTitle);
    }
}

// Fills the title movie once, before it comes in. Without a manager everything stays as the movie
// has it; without a resource the values and texts are set but the pictures are not.
void MenuLayoutTargetB073::PrepareTitle() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    if (manager == nullptr) {
        return;
    }
    const int phase = manager->GetCompetitionStates();
    const CompetitionSchedule& schedule = manager->GetCompetitionSchedule();
    if (IsQualifyingPhase(phase) || IsFinalPhase(phase)) {
        menu::SetInt(m_title, "whole_1st_yh_sel00", IsFinalPhase(phase) ? 1 : 0);
    }
    // Sign and size go to the movie separately: -3 gives flag 1 and 3, +3 gives flag 0 and 3. For
    // 0 the flag is 2 and the number is not written.
    const int result = manager->GetLGCIR_Result();
    if (result != 0) {
        menu::SetInt(m_title, "flg_minus", result < 0 ? 1 : 0);
        menu::SetInt(m_title, "whole_1st_adv00", std::abs(result));
        Sys::Printf(Sys::kLogInfo, " abs( adv )    %d\n", std::abs(result));
    } else {
        menu::SetInt(m_title, "flg_minus", 2);
    }
    menu::SetInt(m_title, "select_bg00", schedule.area);
    menu::SetInt(m_title, "whole_1st_select00", 0);

    // Each competition shows its own group of plates, four competitions to the mask.
    const int k = schedule.competition_id > 0 ? schedule.competition_id - 1 : 0;
    const int first = (k % kPlateGroups) * kPlateGroup;
    const std::uint32_t mask = manager->GetEarnedNamePlateBits();
    // Yields exactly 0 or 1, because the result also indexes the two log lines of a mark. The
    // range check keeps the shift below 32.
    const auto bit = [mask](int n) { return n >= 0 && n < 32 && ((mask >> n) & 1u) != 0 ? 1 : 0; };
    Sys::Printf(Sys::kLogInfo, " whole_1st_select          %d\n", k);
    Sys::Printf(Sys::kLogInfo, " bg\t\t\t\t\t       %d\n", schedule.area);
    Sys::Printf(Sys::kLogInfo, " Bit rog　nbit              %d\n", static_cast<int>(mask));
    for (int plate = 0; plate < kShownPlates; ++plate) {
        const PlateMark& mark = kPlateMarks[plate];
        // Marks run against the bits: with first = 6, mark 0 reads bit 9 and mark 3 reads bit 6.
        const int earned = bit(first + kShownPlates - 1 - plate);
        menu::SetInt(m_title, mark.name, earned);
        Sys::Printf(Sys::kLogInfo, mark.logs[earned]);
    }
    menu::SetInt(m_title, "whole_1st_rank00", manager->GetLGCIR_Rank());

    // Any phase that is not a final one, including none, gets the qualifying period and its
    // prefix.
    const bool final = IsFinalPhase(phase);
    const std::int32_t start = final ? schedule.competition_start_at : schedule.qualifying_period_start_at;
    const std::int32_t close = final ? schedule.competition_close_at : schedule.qualifying_period_close_at;
    std::string period = menu::Message(final ? kMessageFinalPrefix : kMessageQualifyingPrefix);
    period += ScheduleText(kMessageStart, start);
    period += ScheduleText(kMessageClose, close);
    AddMenuLayoutText("whole_1st_date_text00", common::CutUtf8(period, kMaxPeriodText));

    GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
    if (resource == nullptr) {
        return;
    }
    // The two phases replace different pictures in the movie, so each title goes to its own name;
    // outside both phases neither picture changes.
    if (final) {
        m_title.SetImage("b074_03_01_title_txt01_00_01.tga",
                         resource->GetConventionTextureIndex(kFinalTitle, schedule.competition_id));
    } else if (IsQualifyingPhase(phase)) {
        m_title.SetImage("b074_03_01_title_txt01_00_00.tga",
                         resource->GetConventionTextureIndex(kQualifyingTitle, schedule.competition_id));
    }
    if (const ConventionDispInfo* info = resource->GetConventionDispInfo(schedule.competition_id)) {
        // The award list may be shorter than the four pictures; those beyond its end keep what the
        // movie shows.
        const int count = std::min(static_cast<int>(info->awardPatterns.size()), kShownPlates);
        for (int n = 0; n < count; ++n) {
            m_title.SetImage(kPlatePictures[n], resource->GetNamePlateTextureIndex(
                                                    kNamePlateSize, info->awardPatterns[static_cast<size_t>(n)], 0));
        }
    }
}

// Shows the title for a minimum time and until its animation has played, then goes on to the
// choice without any input.
void MenuLayoutTargetB073::ModeTitle() {
    switch (SubStateAs<TitleStep>(m_niSubState)) {
    case TitleStep::Show:
        SetSubState(m_niSubState, TitleStep::Play);
        // Comes before In() so that the movie enters with its values already set.
        PrepareTitle();
        m_title.In();
        m_title.SetDrawEnable(true);
        if (MenuLayoutCover* cover = Cover()) {
            cover->Out();
        }
        m_niCounter = kTitleFrames;
        break;
    case TitleStep::Play: {
        const int animation = menu::GetInt(m_title, "flg_anime");
        // Tested before the count goes down. A start value of 3 would be seen as 3, 2, 1, so the
        // third Play call is the first that may close the title.
        const bool long_enough = m_niCounter <= 1;
        --m_niCounter;
        // The time alone is not enough: the movie must also have come in fully and have reported
        // the end of its animation, or Out() would cut it short.
        if (long_enough && m_title.IsInEnd() && animation == kTitleAnimationDone) {
            m_title.Out();
            SetSubState(m_niSubState, TitleStep::WaitOut);
        } else if (m_title.IsOutEnd()) {
            SetSubState(m_niSubState, TitleStep::WaitOut);
        }
        break;
    }
    case TitleStep::WaitOut:
    default:
        if (m_title.IsOutEnd()) {
            SetStep(&MenuLayoutTargetB073::Mode4);
        }
        break;
    }
}

// Refreshes the ghost on display, once per Mode4 call. A schedule with start time 0 has no final
// to take a ghost from, so the selected ghost is shown instead; if none is selected, m_shown keeps
// its contents. Otherwise the fields are taken from the manager's competition ghost.
void MenuLayoutTargetB073::FillShown() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    if (manager != nullptr && manager->GetCompetitionSchedule().competition_start_at == 0 && accessor != nullptr) {
        if (const TargetGhost_Car_data* selected = accessor->GetSelectedGhost()) {
            m_shown = *selected;
        }
        return;
    }
    if (manager != nullptr) {
        const pb::GhostCar& ghost = manager->GetGCT_GhostCar();
        m_shown.SetCar(ghost.car());
        m_shown.area = static_cast<int>(ghost.area());
        m_shown.ramp = static_cast<int>(ghost.ramp());
        m_shown.revengeLevel = static_cast<int>(ghost.revenge_level());
        m_shown.nonhuman = ghost.nonhuman();
        m_shown.ghostLevel = static_cast<int>(ghost.ghost_level());
    }
}

// Writes the rival's data into the choice movie on every frame of the Choose stage. The texts come
// partly from the accessor and partly from the game's target info, so Mode4 has to have set the
// accessor's ghost beforehand.
void MenuLayoutTargetB073::WriteViewTexts() {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const Mode::TargetInfo& info = Mode::GameInfo::GetInstance().GetTargetInfo();
    if (accessor != nullptr) {
        AddMenuLayoutText("area_name00", accessor->GetAreaName());
        AddMenuLayoutText("cource_name00", accessor->GetCourseName());
        AddMenuLayoutText("ramp_name00", accessor->GetRampName());
        AddMenuLayoutText("team_name00", accessor->GetSelectedGhostTeamName());
    }
    AddMenuLayoutText("user_name00", info.mOpponent_Name.c_str());
    SetMenuLayoutTextList(info.mOpponent_HonorValue, "user_shogo00", "user_shogo00_00", "user_shogo00_01");
    AddMenuLayoutText("user_car_status00", info.mOpponent_CarSpec.c_str());
    AddMenuLayoutText("date00", info.mOpponent_UpdateDateTime.c_str());
    AddMenuLayoutText("shop_name00", info.mOpponent_ShopName.c_str());
    const TargetGhost_Car_data* selected = accessor != nullptr ? accessor->GetSelectedGhost() : nullptr;
    // Without a selected ghost the region is 0, which also goes to the country icon.
    const int region = selected != nullptr ? static_cast<int>(selected->car.region_id()) : 0;
    const bool domestic = Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
    // Cabinets outside Japan show the region name only for ids from kAbroadAll up: id 13 gives an
    // empty text there, while a Japanese cabinet shows its name.
    AddMenuLayoutText("administrative_divisions00",
                      !domestic && region < kAbroadAll ? "" : info.mOpponent_RegionName.c_str());

    menu::SetInt(m_view, "rcd_country_icon0", region);
    menu::SetInt(m_view, "class_select00", info.mOpponent_ClassID01);
    menu::SetInt(m_view, "class_select01", info.mOpponent_ClassID02);
    menu::SetInt(m_view, "bg_select00", 0);
    menu::SetInt(m_view, "pos_select00", 1);
    menu::SetInt(m_view, "rival_crown_select00", 0);
    menu::SetInt(m_view, "area_crown_select00", 0);
    const int area = accessor != nullptr ? accessor->GetSelectedGhostArea() : 0;
    // Crown values are the area plus one because 0 stands for no crown; area 0 therefore shows
    // crown 1. The plain values written above are overwritten only for a crown holder.
    if (info.mOpponent_Crown) {
        menu::SetInt(m_view, "pos_select00", 0);
        menu::SetInt(m_view, "rival_crown_select00", area + 1);
        menu::SetInt(m_view, "area_crown_select00", area + 1);
    }
    menu::SetInt(m_view, "cource_icon_select00", area);
    menu::SetInt(m_view, "username_bg_select00", Mode::MenuStrUtil::GetSeatNumber());
    // Reads the aura of slot 0, the slot that Mode4 sets up just before calling this method.
    const qoColor aura = m_CarUtilEx.GetAura(0);
    menu::SetFloat(m_view, "aura_display00", aura.a);
    menu::SetFloat(m_view, "aura_color_r00", aura.r);
    menu::SetFloat(m_view, "aura_color_g00", aura.g);
    menu::SetFloat(m_view, "aura_color_b00", aura.b);
    menu::SetInt(m_view, "aura_alpha00", 100);

    // An id of -1 means that no car picture has been rendered; the lookup is then skipped and the
    // movie keeps its dummy car.
    const int renderId = m_CarUtilEx.GetTextureRenderID();
    if (const TextureRender* render = renderId != -1 ? Game::MenuManager::GetTextureRender(renderId) : nullptr) {
        m_view.SetImage("cmn_car_dummy00.tga", render->GetTexture());
    }
    if (const CarDispManager* cars = CarDispManager::GetInstance()) {
        const int logo = cars->GetCarLogoTex(info.mOpponent_car_id, info.mOpponent_car_color_id, 0, 2);
        if (logo != -1) {
            m_view.SetImage("cmn_car_logo_s00.tga", static_cast<std::uint32_t>(logo));
        }
    }
}

// Runs the choice screen: it sets the target, loads the car, waits for its picture, takes the
// answer and leaves. The ghost, the timer, the last-played text and the car are updated on every
// call, whatever the stage.
void MenuLayoutTargetB073::Mode4() {
    FillShown();
    Timer().Update();
    {
        const std::time_t played = m_shown.car.last_played_at();
        std::tm fields{};
        Sys::Utility::LocalTime(&played, &fields);
        AddMenuLayoutText("sub_txt00", common::FormatMessageText(menu::Message(kMessageLastPlayed),
                                                                 {fields.tm_year + 1900, fields.tm_mon + 1,
                                                                  fields.tm_mday, fields.tm_hour, fields.tm_min}));
    }
    m_CarUtilEx.Update();
    MenuLayoutCover* cover = Cover();
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    switch (SubStateAs<ViewStep>(m_niSubState)) {
    case ViewStep::Prepare:
        if (cover != nullptr) {
            // The header lock is lifted for these changes and put back after them; it stays on
            // until Decide releases it.
            cover->SetHeaderLock(false);
            cover->SetHeaderType(kFirstHeader);
            cover->SetTitle(kViewTitle);
            cover->SetFooterKey(kViewFooterKeys, 2);
            cover->SetHeaderLock(true);
        }
        m_pCar = nullptr;
        if (accessor != nullptr) {
            // The selected ghost has to be saved before SetGhostCar below replaces it, since a no
            // brings this copy back.
            if (const TargetGhost_Car_data* selected = accessor->GetSelectedGhost()) {
                m_saved = *selected;
            }
            accessor->m_RootId = pb::GHOST_COMPETITION;
            if (const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance()) {
                accessor->SetGhostCar(manager->GetGCT_GhostCar());
            }
        }
        m_param.setParamProCar(m_shown.car, false, true);
        // Points into the member m_shown, which FillShown refreshes in place, so the pointer stays
        // valid and follows the current data.
        m_pCar = &m_shown.car;
        SetSubState(m_niSubState, ViewStep::SetCar);
        break;
    case ViewStep::SetCar:
        m_CarUtilEx.SetMotionFrame(kMotionFrame);
        m_CarUtilEx.SetMotion(kMotion, 1);
        // Takes m_param as the previous stage filled it from m_shown; slot 0 is also the one used
        // for the aura.
        m_CarUtilEx.SetCar(0, 0, &m_param);
        m_CarUtilEx.SetRenderIndex(0);
        SetSubState(m_niSubState, ViewStep::WaitCar);
        break;
    case ViewStep::WaitCar: {
        CarDispManager* cars = CarDispManager::GetInstance();
        // Without a car display there is no picture to wait for; the choice is shown all the same.
        if (cars == nullptr || (!cars->IsLoading() && m_CarUtilEx.GetTextureRenderID() != -1)) {
            m_view.In();
            m_view.SetDrawEnable(true);
            if (cover != nullptr) {
                cover->In();
            }
            SetSubState(m_niSubState, ViewStep::Choose);
        }
        break;
    }
    case ViewStep::Choose: {
        // The aura is set before the texts are written, because WriteViewTexts reads it back from
        // the same slot.
        if (m_pCar != nullptr) {
            m_CarUtilEx.SetupAura(0, m_pCar, 0);
        }
        if (menu::HasContent(m_view)) {
            WriteViewTexts();
        }
        // Keys and time-up are looked at only once the movie has come in fully; until then just
        // the contents are kept current.
        if (!m_view.IsInEnd()) {
            break;
        }
        const int before = m_SelSelect;
        bool decide = false;
        // A direction key takes precedence: the accelerator is not read in a frame that moves the
        // cursor, so an answer cannot change and be confirmed at once.
        if (Key(GameInput::kCursorLeft)) {
            --m_SelSelect;
        } else if (Key(GameInput::kCursorRight)) {
            ++m_SelSelect;
        } else {
            decide = Key(GameInput::kCursorAccel);
        }
        // Time-up confirms whichever answer the cursor is on, including a move made in this same
        // frame.
        const bool timeUp = Timer().IsTimeUp();
        if (timeUp) {
            m_Endid = kEndTimeUp;
            decide = true;
        }
        // The cursor stops at both ends instead of wrapping. As the comparison follows the clamp,
        // pushing left on yes causes no move effect.
        m_SelSelect = std::clamp(m_SelSelect, static_cast<int>(kYes), static_cast<int>(kNo));
        if (m_SelSelect != before) {
            PlayMove(m_view);
        }
        if (decide) {
            Decide(timeUp);
        }
        break;
    }
    case ViewStep::Leave:
    default:
        if (m_view.IsOutEnd()) {
            Finish();
        }
        break;
    }
    // Done after every stage, so the movie shows the current answer while it comes in and goes out
    // too.
    if (menu::HasContent(m_view)) {
        menu::SetInt(m_view, "sel_select00", m_SelSelect);
    }
}

// Settles the answer and starts the way out. A yes needs no change to the accessor, as Prepare has
// already set the competition's ghost; a no restores the root and the saved car and sends its data
// to the game info.
void MenuLayoutTargetB073::Decide(bool timeUp) {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    if (m_SelSelect == kNo) {
        m_Endid = kEndNo;
        if (accessor != nullptr) {
            accessor->m_RootId = TargetDataAccessor::kRootInitial;
            accessor->m_def_Car = m_saved;
            accessor->m_def_Car.SendGameInfoVsDataCarData();
        }
    } else {
        m_Endid = kEndYes;
    }
    // Overrides the yes or no just stored. After a time-up only m_SelSelect still tells which
    // answer it was, and Finish relies on that.
    if (timeUp) {
        m_Endid = kEndTimeUp;
    }
    MenuLayoutCover* cover = Cover();
    if (cover != nullptr) {
        cover->Out();
    }
    m_view.Out();
    m_view.PlaySE(kToneDecide);
    SetSubState(m_niSubState, ViewStep::Leave);
    if (cover != nullptr) {
        cover->SetHeaderLock(false);
    }
}

// Records the outcome for the target menu once the movie has gone. A chosen no changes nothing
// more here; a yes, or a time-up on yes, makes the competition the root; a time-up on no sets the
// initial root and the saved car.
void MenuLayoutTargetB073::Finish() {
    SetStep(&MenuLayoutTargetB073::ModeEnd);
    m_CarUtilEx.SetupAura(-1, nullptr, 0);
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    if (m_Endid == kEndNo) {
        // The earlier target was brought back at the decision; the menu remembers the way it was found.
        return;
    }
    // Reached by a yes and by any time-up, so the menu's remembered position is dropped in both; a
    // chosen no has returned above and keeps it.
    TargetMenuMemory::Get().position = TargetMenuMemory::kNone;
    if (m_Endid == kEndTimeUp && m_SelSelect == kNo) {
        TargetMenuState::SetRootId(TargetDataAccessor::kRootInitial);
        if (accessor != nullptr) {
            accessor->m_def_Car = m_saved;
            accessor->m_def_Car.SendGameInfoVsDataCarData();
        }
        Sys::Printf(Sys::kLogInfo,
                    "MenuLayoutTargetB073::%s() Timeup and Selected of No m_Endid:%d m_SelSelect:%d RootID:%d\n",
                    "Mode4", m_Endid, m_SelSelect, TargetDataAccessor::kRootInitial);
        return;
    }
    TargetMenuState::SetRootId(pb::GHOST_COMPETITION);
}

// Stays the current step, so OnStep may call it again; repeating the two assignments changes
// nothing.
void MenuLayoutTargetB073::ModeEnd() {
    m_niSubState = 0;
    SetEnd(true);
}
