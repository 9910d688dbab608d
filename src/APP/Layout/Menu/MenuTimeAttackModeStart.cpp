/*
 * Takes the player from the course list through the time of day and the music to the end of the
 * time attack menus. Update first advances the movies and parts and then calls the step that
 * m_pStep points to. Each step hands over with StartStep, in the order load wait, course select,
 * setting, setting script, fade wait and end. The course, the night flag and the music go into
 * GameInfo along the way. One countdown serves both screens and is restarted for each. Without a
 * net object, script or fader the waits on them count as done.
 */
#include "APP/Layout/Menu/MenuTimeAttackModeStart.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using Mode::GameInfo;
using Sys::Device::GameInput;

constexpr const char* kClassName = "MenuTimeAttackModeStart";

// Menu text entries.
constexpr int kTextSub = 0;
constexpr int kTextHelp = 2;
constexpr int kTextBgm = 3;

constexpr int kCourseKeySet = 1;
constexpr int kSettingKeySet = 2;

constexpr const char* kDisplayedCourse = "displayed_area_id04";

/// The two whole-area courses count as one for the runs in a row, by their course ids.
constexpr int kFirstAreaCourse = 17;
constexpr int kLastAreaCourse = 18;

// Takes the course id, which is the list position less 1: positions 18 and 19 become 17 and 18,
// the two that count.
bool IsAreaCourse(int course) {
    return course >= kFirstAreaCourse && course <= kLastAreaCourse;
}

}  // namespace

MenuTimeAttackModeStart::MenuTimeAttackModeStart() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_courseSelect);
    AddMovie(m_continueSelect);
    AddMovie(m_timeSelect);
    AddMovie(m_bgmPanel);
    AddPart(m_carSetting);
    AddPart(m_courseMap);
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    const auto regist = [&](std::function<void()> draw, int layer) {
        layers.Regist(std::move(draw), layer, menu::kMarkTimeAttack);
    };
    // The movies are drawn only while enabled, which keeps the course list hidden until it has
    // been placed. The lambdas hold references into this object, so it must not move before its
    // destructor has removed them.
    const auto drawn = [](MenuLayoutStartSelFlashBase& movie) {
        return [&movie] {
            if (movie.IsDrawEnable()) {
                movie.Draw();
            }
        };
    };
    regist([this] { m_carSetting.Draw(); }, menu::kLayerScreen);
    regist(drawn(m_continueSelect), menu::kLayerScreen);
    regist(drawn(m_courseSelect), menu::kLayerScreen);
    regist(drawn(m_timeSelect), menu::kLayerScreen);
    regist(drawn(m_bgmPanel), menu::kLayerScreen);
    regist([this] { m_courseMap.Draw(); }, menu::kLayerMap);
}

MenuTimeAttackModeStart::~MenuTimeAttackModeStart() {
    // The draws go first, so none of them can run once the textures of the bank are released.
    LayoutLayerMgr::GetInstance().Unregist(menu::kMarkTimeAttack);
    Sys::Util::SysTextureReleaseBank(menu::kBankSelect);
}

void MenuTimeAttackModeStart::Create() {
    // The bank is set before the movies are created, since the destructor frees their textures by
    // this bank.
    ForEachMovie([](MenuLayoutStartSelFlashBase& movie) { movie.GetLoader().SetBank(menu::kBankSelect); });
    CreateMovies(true);
    m_courseSelect.SetDrawEnable(false);
    m_niCreditsSeen = menu::GetCredits();
    const int initial = GameInfo::GetInstance().GetTimeAttackInfo().initialCourse;
    for (int line = 0; line < 5; ++line) {
        Sys::Printf(Sys::kLogInfoD, "========================================\n");
    }
    Sys::Printf(Sys::kLogInfoD, "  MenuTimeAttackModeStart::　mInitCourse　%d \n", initial);
    for (int line = 0; line < 5; ++line) {
        Sys::Printf(Sys::kLogInfoD, "========================================\n");
    }
}

void MenuTimeAttackModeStart::Update() {
    m_continueSelect.Update();
    m_timeSelect.Update();
    m_bgmPanel.Update();
    m_courseMap.Update();
    m_carSetting.Update();
    // The course list is advanced before the step runs, so ReadCourse sees the position of this
    // frame and not of the last one.
    m_courseSelect.Update();
    (this->*m_pStep)();
}

void MenuTimeAttackModeStart::StartStep(void (MenuTimeAttackModeStart::*step)()) {
    // A step that calls StartStep still runs to its own end; the new one begins with sub-state 0
    // at the next Update. Setting m_niSubState after the call would make it start in the middle.
    m_niSubState = 0;
    m_pStep = step;
}

void MenuTimeAttackModeStart::ShowCountdown() {
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(m_countdown.GetCount());
    }
}

void MenuTimeAttackModeStart::SetUpCover(int keySet, int title) {
    if (MenuLayoutCover* cover = Cover()) {
        const int color = menu::GetGameModeColor();
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(0);
        }
        cover->SetFooterKey(keySet, color);
        cover->SetTitle(title);
        cover->SetHeaderColor(color);
    }
    SetStrMenuLayoutText(kTextSub, "");
}

int MenuTimeAttackModeStart::MissingCoins() const {
    // Anything above 0 makes ModeCourseSelect refuse a decision by key; free play and courses
    // without a charge give 0.
    if (menu::IsFreePlay() || !IsChargedPosition(m_SelCourseId)) {
        return 0;
    }
    return GameInfo::GetInstance().CalcCourseChargeCoins();
}

void MenuTimeAttackModeStart::ReadCourse() {
    // The movie owns the list position and m_SelCourseId follows it. Positions count from 1, so a
    // 0 leaves the old value standing.
    if (!menu::HasContent(m_courseSelect)) {
        return;
    }
    // The list's position comes from the movie: anything outside the courses keeps the last one.
    const int position = m_courseSelect.GetInt(kDisplayedCourse);
    if (position >= 1 && position <= kCourseCount) {
        m_SelCourseId = position;
    }
}

void MenuTimeAttackModeStart::WriteBgm() {
    menu::SetInt(m_bgmPanel, "bgm_select00", Mode::MenuStrUtil::GetBgmSelectNumber());
}

void MenuTimeAttackModeStart::ModeLoadWait() {
    m_continueSelect.Update();
    m_timeSelect.Update();
    m_carSetting.Update();
    m_courseMap.Update();
    m_bgmPanel.Update();
    if (IsLoading()) {
        return;
    }
    MenuLayoutCover* cover = Cover();
    if (MenuLayoutCredit* credit = Credit()) {
        if (!menu::IsFreePlay()) {
            credit->SetKind(MenuLayoutCredit::kCourseCharge);
            credit->SetDisp(true);
        } else {
            credit->SetDisp(false);
        }
    }
    if (cover != nullptr) {
        cover->SetFooterType(!menu::IsFreePlay());
    }
    SetUpCover(kCourseKeySet, kCourseTitle);
    // Set and shown here but not yet running: ModeCourseSelect counts down once the cover is in.
    m_countdown.Start(kCourseCountdown);
    ShowCountdown();
    if (cover != nullptr) {
        cover->In();
    }
    StartStep(&MenuTimeAttackModeStart::ModeCourseSelect);
}

void MenuTimeAttackModeStart::ModeCourseSelect() {
    GameInfo& game = GameInfo::GetInstance();
    // Works on the difference to the credits last seen. With 5 left, two new credits give 2 *
    // kCountsPerCredit + 5, cut off at kCourseCountdown. When credits fall the difference is
    // negative, and the max stops the count at 0.
    if (const int credits = menu::GetCredits(); credits != m_niCreditsSeen) {
        // Each credit inserted buys more time, up to the full count.
        const int count =
            std::min(kCourseCountdown, (credits - m_niCreditsSeen) * kCountsPerCredit + m_countdown.GetCount());
        m_countdown.Start(std::max(count, 0));
        m_niCreditsSeen = credits;
    }
    switch (m_niSubState) {
    case 0:
        if (!menu::IsCoverInEnd(Cover())) {
            break;
        }
        if (menu::HasContent(m_courseSelect)) {
            menu::SetInt(m_courseSelect, layout::kSceneInOut, layout::kSceneReset);
            menu::SetInt(m_courseSelect, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevelCapped());
            if (const int initial = game.GetTimeAttackInfo().initialCourse; initial != -1) {
                menu::SetInt(m_courseSelect, "continue_cur_pos", initial);
            }
            // This extra update lets the movie take in the values just written, so ReadCourse gets
            // the starting course before the list is shown.
            m_courseSelect.Update();
            ReadCourse();
        }
        m_courseSelect.In();
        m_courseSelect.SetDrawEnable(true);
        m_niSubState = 1;
        break;
    case 1: {
        m_countdown.Update();
        ShowCountdown();
        const int before = m_SelCourseId;
        int direction = 0;
        bool decided = false;
        // While the list is scrolling the keys are ignored, the decision included, so a course
        // cannot be picked halfway between two positions. The end of the time is not held up by
        // this.
        if (m_courseSelect.GetInt("get_scene_scroll") == 0 && m_pInput != nullptr) {
            if (m_pInput->IsMenuKey(GameInput::kCursorLeft)) {
                direction = -1;
            } else if (m_pInput->IsMenuKey(GameInput::kCursorRight)) {
                direction = 1;
            }
            decided = m_pInput->IsMenuKey(GameInput::kCursorAccel);
        }
        bool leaving = false;
        // The press is dropped and the countdown goes on, so the player can still insert coins or
        // pick another course.
        if (decided && MissingCoins() > 0) {
            menu::PlayTone(menu::kToneRefused);
            decided = false;
        } else if (decided || m_countdown.IsTimeUp()) {
            // Taken at the end of the time even when the coins are missing; the charge is paid if it can be.
            menu::PlayTone(menu::kToneDecide);
            m_courseSelect.Out();
            if (MenuLayoutCover* cover = Cover()) {
                cover->Out();
            }
            if (decided) {
                menu::SetInt(m_courseSelect, "get_scene_back", 0);
            }
            if (IsChargedPosition(m_SelCourseId)) {
                game.PayCourseCharge();
            }
            leaving = true;
            m_niSubState = 2;
        }
        // The key is a request to the movie, which moves the list itself. The move sound therefore
        // depends on the position read back, and a key that moves nothing stays silent. Once the
        // screen is leaving no more requests are sent, so the chosen course stands.
        if (menu::HasContent(m_courseSelect) && !leaving && direction != 0) {
            menu::SetInt(m_courseSelect, "sel_select00_next", direction);
        }
        ReadCourse();
        if (m_SelCourseId != before) {
            menu::PlayMove();
        }
        const bool noCharge = menu::IsFreePlay() || game.GetEventSetting().fullCourseCost == 0;
        menu::SetInt(m_courseSelect, "notice_select00", noCharge ? 1 : 0);
        menu::SetInt(m_courseSelect, "coin_select00", MissingCoins());
        Sys::Printf(Sys::kLogInfoD, "  MenuTimeAttackModeStart::　m_SelCourseId %d　\n", m_SelCourseId);
        break;
    }
    case 2: {
        if (!m_courseSelect.IsOutEnd()) {
            break;
        }
        // Read once more after the movie is out. This position is the one the game receives,
        // turned into an id by taking off 1, so position 18 becomes course 17.
        ReadCourse();
        const int course = m_SelCourseId - 1;
        Sys::Printf(Sys::kLogInfoD, "curPos %d\n", course);
        game.SetCourse(course);
        Sys::Printf(Sys::kLogInfoD, "course ID %d %d\n", course, game.GetCourseID());
        game.SetTimeAttackRace(course, false);
        // Has to run before initialCourse is overwritten below. Afterwards the old and the new
        // course would be the same, and each run would count as a repeat.
        checkTimeAttackCourseCount();
        Mode::TimeAttackInfo info = game.GetTimeAttackInfo();
        info.initialCourse = m_SelCourseId;
        game.SetTimeAttackInfo(info);
        m_niSubState = 3;
        break;
    }
    case 3: {
        if (!menu::IsCoverOutEnd(Cover())) {
            break;
        }
        MenuLayoutCover* cover = Cover();
        if (MenuLayoutCredit* credit = Credit()) {
            credit->SetDisp(false);
        }
        if (cover != nullptr) {
            cover->SetFooterType(false);
        }
        m_timeSelect.In();
        m_bgmPanel.In();
        SetUpCover(kSettingKeySet, kSettingTitle);
        m_countdown.Start(kSettingCountdown);
        ShowCountdown();
        if (cover != nullptr) {
            cover->In();
        }
        Mode::TimeAttackInfo info = game.GetTimeAttackInfo();
        info.ClearTimes();
        game.SetTimeAttackInfo(info);
        // Started here; ModeSetting does not leave its screen until the sync point is reached.
        if (m_pNet != nullptr) {
            m_pNet->Start("K081", -1);
        }
        SetStrMenuLayoutText(kTextSub, "");
        SetStrMenuLayoutText(kTextHelp, menu::Message(kPressToGoOnMessage));
        game.SetBgmID(kBgmRandom);
        SetStrMenuLayoutText(kTextBgm, GameInfo::GetBgmName(kBgmRandom));
        if (cover != nullptr) {
            cover->SetSubInfo(0, 0);
        }
        WriteBgm();
        StartStep(&MenuTimeAttackModeStart::ModeSetting);
        // Blinks while the view key can change the music; ModeSetting turns it off in its last
        // sub-state.
        LedManager::SetViewLampBlink(true);
        Sys::Printf(Sys::kLogInfoD, "  CtlBtnLamp VIEW ON\n");
        break;
    }
    default:
        break;
    }
}

void MenuTimeAttackModeStart::checkTimeAttackCourseCount() {
    GameInfo& game = GameInfo::GetInstance();
    Mode::TimeAttackRecord record = game.GetUserData().timeAttack;
    const int initial = game.GetTimeAttackInfo().initialCourse;
    // Turns a list position into an id. An initialCourse of -1 stays -1 and so matches no chosen
    // course, which starts the count at 1.
    const int before = initial > 0 ? initial - 1 : initial;
    const int select = m_SelCourseId > 0 ? m_SelCourseId - 1 : m_SelCourseId;
    const char* verdict = nullptr;
    // Going from position 18 to 19 gives ids 17 and 18 and counts as the same course, as does 5
    // after 5. Going from 5 to 6 sets the count to 1, the new run being the first in its row.
    if (IsAreaCourse(before) && IsAreaCourse(select)) {
        ++record.sameCourseCount;
        verdict = "TOKYOALL And KANAGAWA ALL \n";
    } else if (before == select) {
        ++record.sameCourseCount;
        verdict = "Same Course\n";
    } else {
        record.sameCourseCount = 1;
        verdict = "Different Course\n";
    }
    game.SetTimeAttackRecord(record);
    Sys::Printf(Sys::kLogInfo, "MenuTimeAttackMode::%s BeforeCourseID:%d SelectCouseID:%d mCountSameCourse:%d %s",
                __func__, before, select, record.sameCourseCount, verdict);
}

void MenuTimeAttackModeStart::ModeSetting() {
    GameInfo& game = GameInfo::GetInstance();
    MenuLayoutCover* cover = Cover();
    switch (m_niSubState) {
    case 0:
        if (m_timeSelect.IsInEnd() && m_bgmPanel.IsInEnd() && menu::IsCoverInEnd(Cover())) {
            m_niSubState = 1;
        }
        break;
    case 1: {
        m_countdown.Update();
        ShowCountdown();
        const bool left = m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorLeft);
        const bool right = m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorRight);
        const bool decided = m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel);
        const bool view = m_pInput != nullptr && (m_pInput->GetCursorRepeat() & GameInput::kCursorView) != 0;
        if (left) {
            // Tested before SetSelect0, because afterwards the old choice is gone and a change
            // could not be told from a repeated key.
            if (m_timeSelect.GetSelect() != 0) {
                menu::PlayMove();
            }
            m_timeSelect.SetSelect0();
        } else if (right) {
            if (m_timeSelect.GetSelect() == 0) {
                menu::PlayMove();
            }
            m_timeSelect.SetSelect1();
        }
        if (view) {
            game.SelectNextBgm();
            SetStrMenuLayoutText(kTextBgm, GameInfo::GetBgmName(game.GetBgmID()));
            WriteBgm();
            Sys::Printf(Sys::kLogInfoD, "sound %d\n", game.GetBgmID());
        }
        if (decided || m_countdown.IsTimeUp()) {
            m_timeSelect.PlaySE(menu::kToneDecide);
            m_niSubState = 2;
            if (cover != nullptr) {
                cover->Out();
            }
            m_timeSelect.Out();
            m_bgmPanel.Out();
            // Kept aside here and passed to the game in sub-state 4, after the screen has gone
            // out.
            m_niNight = m_timeSelect.GetSelect() != 0 ? 1 : 0;
        }
        break;
    }
    case 2: {
        const bool synced = m_pNet == nullptr || m_pNet->IsSyncPoint();
        if (!m_timeSelect.IsOutEnd() || !synced || !m_bgmPanel.IsOutEnd() || !menu::IsCoverOutEnd(Cover())) {
            break;
        }
        // A car above 20 steps goes straight to sub-state 4 without a wipe. Otherwise the wipe is
        // started and sub-state 3 waits for it; with no fader, sub-state 3 passes in the next
        // frame.
        if (game.GetUserData().tuning.IsTotalOver20()) {
            m_niSubState = 4;
        } else if (MenuLayoutFader* fader = Fader()) {
            fader->GetMovie().SetDrawEnable(true);
            fader->SetWipe(MenuLayoutFader::kWipeIn);
            m_niSubState = 3;
        } else {
            m_niSubState = 3;
        }
        break;
    }
    case 3:
        if (Fader() == nullptr || Fader()->IsWipeEnd()) {
            m_niSubState = 4;
        }
        break;
    case 4:
        game.SetNight(m_niNight != 0);
        StartStep(&MenuTimeAttackModeStart::ModeSettingScript);
        LedManager::SetViewLampBlink(false);
        Sys::Printf(Sys::kLogInfoD, "  CtlBtnLamp VIEW OFF\n");
        break;
    default:
        break;
    }
}

void MenuTimeAttackModeStart::ModeSettingScript() {
    switch (m_niSubState) {
    case 0:
        // Loaded once, then polled in sub-state 1. Without a script the step still runs through
        // its three sub-states, one in each frame.
        if (m_pScript != nullptr) {
            m_pScript->LoadScript("setting");
        }
        m_niSubState = 1;
        break;
    case 1:
        if (m_pScript == nullptr || m_pScript->IsEnd()) {
            m_niSubState = 2;
        }
        break;
    case 2:
        Sys::Printf(Sys::kLogInfoD, "  MenuTimeAttackModeStart:: Ｂ０２１－２．セッティング画面 \n");
        StartStep(&MenuTimeAttackModeStart::ModeFadeWait);
        break;
    default:
        break;
    }
}

void MenuTimeAttackModeStart::ModeFadeWait() {
    // Normally over already, since ModeSetting waited for its wipe. A car above 20 steps skipped
    // that wait, so a wipe still running at this point is waited for here.
    if (Fader() != nullptr && !Fader()->IsWipeEnd()) {
        return;
    }
    Sys::Printf(Sys::kLogInfoD, "  MenuTimeAttackModeStart:: Ｂ０８１－３．コース決定＆ロード画面 \n");
    StartStep(&MenuTimeAttackModeStart::ModeEnd);
}

void MenuTimeAttackModeStart::ModeEnd() {
    // m_pStep stays on this step, so it runs again in each further Update; the test keeps the log
    // to one line.
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuTimeAttackModeStart:: END \n");
    }
    SetEnd(true);
}
