/*
 * Runs the choice of a ghost by level as a chain of steps: an optional tutorial, the level scale,
 * then either the area choice, the fetch and the ghost list, or the loading of the crown cars and
 * the crown list. `m_pStep` holds the step under way and `m_niSubState` the progress inside it. A
 * choice typically prepares its movie, waits until it is in, reads the keys, and changes step once
 * the movie is out. The countdown in `TargetMenuState` is shared by the choices, and running out
 * of time leads to the end from each of them. The result is left in `m_Endid`, the root id and the
 * selected entry of the list, which have to be set before `ModeEnd` raises the end flag.
 */
#include "APP/Layout/Target/MenuLayoutTargetB071b.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using layout::SetSubState;
using layout::SubStateAs;

namespace pb = k529::protobuf;
using namespace target_screen;
using Sys::Device::GameInput;

constexpr const char* kLevelMovie = "MENU_D/B071/B071_03_01_SEL00";
constexpr const char* kTutorialMovie = "MENU_D/B071/B071_3_5_TUTORIAL";
constexpr const char* kAreaMovie = "MENU_D/B071/B071_03_02_SEL00";
constexpr const char* kGhostMovie = "MENU_D/B071/B071_03_03_SEL00";
constexpr const char* kCrownMovie = "MENU_D/B071/B071_03_04_SEL00";

constexpr int kLevelTitle = 29;
constexpr int kAreaTitle = 3;
constexpr int kGhostTitle = 26;
constexpr int kCrownTitle = 30;
constexpr int kFooterKeys = 3;
constexpr int kMenuManagerWarmUps = 4;

LayoutTimerObject& Timer() {
    return TargetMenuState::GetTimer();
}

}  // namespace

MenuLayoutTargetB071b::MenuLayoutTargetB071b() {
    AddMovie(m_level);
    AddMovie(m_tutorial);
    AddMovie(m_area);
    AddMovie(m_ghost);
    AddMovie(m_crown);
}

MenuLayoutTargetB071b::~MenuLayoutTargetB071b() = default;

// Sets the cover's contents only; the caller brings it in with `In()`. The time shown is the count
// at this moment, so a step calls this on entry.
void MenuLayoutTargetB071b::PrepareCover(int title) const {
    MenuLayoutCover* cover = Cover();
    ChooseHeader(cover);
    if (cover != nullptr) {
        cover->SetFooterKey(kFooterKeys, 2);
        cover->SetTitle(title);
        cover->SetTimeCountdown(Timer().GetCount());
    }
}

// Null without an accessor, so callers check the result. The steps ask again on each frame instead
// of keeping the pointer.
TargetGhostCarData* MenuLayoutTargetB071b::GhostSummary() const {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    return accessor != nullptr ? accessor->GetGhostSummary() : nullptr;
}

TargetGhostCarData* MenuLayoutTargetB071b::CrownList() const {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    return accessor != nullptr ? &accessor->GetCrownList() : nullptr;
}

// Takes effect at the next `OnStep`: the running step still finishes its body, which is why the
// list steps compare `m_pStep` again after their switch. A `SetSubState` placed after this call
// would start the new step in the middle.
void MenuLayoutTargetB071b::SetStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071b::Create(const MenuCommonParts* parts) {
    Sys::Util::SysTextureReleaseBank(kBank);
    CreateMovie(m_level, kLevelMovie, false);

    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // `user` is a copy, so the new tutorial bit reaches the game only through `SetUserData` below.
    Mode::UserData user = game.GetUserData();
    // The bit is tested before it is set, so the tutorial movie is made only for a user without
    // it. From here on a skip count other than 0 means that `m_tutorial` was never created, and
    // the later checks leave it out.
    if ((user.tutorials & pb::TUTORIAL_GHOST_LEVEL) != 0) {
        ++m_niTutorialSkip;
    } else {
        CreateMovie(m_tutorial, kTutorialMovie, false);
    }
    user.tutorials |= pb::TUTORIAL_GHOST_LEVEL;
    game.SetUserData(user);

    CreateMovie(m_area, kAreaMovie, false);
    CreateMovie(m_ghost, kGhostMovie, false);
    CreateMovie(m_crown, kCrownMovie, false);
    m_bStart = false;
    m_pParts = parts;
    SetEnd(false);
    m_Endid = kEndNone;
    SetStep(&MenuLayoutTargetB071b::ModeLoadWait);
}

bool MenuLayoutTargetB071b::IsLoading() {
    // The call stands to the left of `||` in the lines that follow, so a movie is asked even when
    // an earlier one is still loading. With the operands swapped, the first loading movie would
    // cut off the calls to the rest.
    bool loading = m_level.IsLoading();
    loading = m_area.IsLoading() || loading;
    loading = m_ghost.IsLoading() || loading;
    loading = m_crown.IsLoading() || loading;
    if (m_niTutorialSkip == 0) {
        loading = m_tutorial.IsLoading() || loading;
    }
    return loading;
}

void MenuLayoutTargetB071b::OnStep() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
}

void MenuLayoutTargetB071b::Remove() {
    // The area choice last, after the lists, which their frame takes after it.
    RemoveAtOnce({&m_level, &m_tutorial, &m_ghost, &m_crown, &m_area});
    m_pictures.RemoveCars();
}

void MenuLayoutTargetB071b::Draw() {
    // The two list steps draw their own movie alone. Any other step, the fetch, the crown car load
    // and the end included, falls to the last branch with the scale, tutorial and area movies.
    if (m_pStep == &MenuLayoutTargetB071b::ModeGhostList) {
        m_ghost.Draw();
    } else if (m_pStep == &MenuLayoutTargetB071b::ModeCrownList) {
        m_crown.Draw();
    } else {
        if (!m_level.IsLoading()) {
            m_level.Draw();
        }
        if (!m_tutorial.IsLoading()) {
            m_tutorial.Draw();
        }
        m_area.Draw();
    }
}

void MenuLayoutTargetB071b::DrawUpdateText() {
    // Chooses by step just as `Draw` does; a new list step needs its branch in both.
    if (m_pStep == &MenuLayoutTargetB071b::ModeGhostList) {
        m_ghost.DrawUpdateText();
    } else if (m_pStep == &MenuLayoutTargetB071b::ModeCrownList) {
        m_crown.DrawUpdateText();
    } else {
        m_level.DrawUpdateText();
        m_tutorial.DrawUpdateText();
        m_area.DrawUpdateText();
    }
}

void MenuLayoutTargetB071b::SelectEnd(FlashCommonInOut& movie, Leave kind) {
    // Only starts the way out. The caller then moves to a leaving sub-state, which waits for the
    // movie's `IsOutEnd`.
    LeaveChoice(movie, Cover(), kind);
}

// ---- Steps ------------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071b::ModeLoadWait() {
    bool loaded = true;
    // From a skip count of 2 on, loading is not waited for; the created movies and `m_bStart`
    // still are.
    if (m_niTutorialSkip < 2) {
        loaded = !IsLoading();
    }
    const bool created = m_level.IsCreated() && m_area.IsCreated() && m_ghost.IsCreated() && m_crown.IsCreated() &&
                         (m_niTutorialSkip != 0 || m_tutorial.IsCreated());
    // Nothing has been changed up to here, so the step simply tries again on the next frame.
    if (!created || !m_bStart || !loaded) {
        return;
    }
    // Without the tutorial the cover is left alone here, because the level choice prepares it and
    // brings it in itself.
    if (m_niTutorialSkip != 0) {
        SetStep(&MenuLayoutTargetB071b::ModeLevelSel);
    } else {
        MenuLayoutCover* cover = Cover();
        if (cover != nullptr) {
            cover->SetSubInfo(0, 0);
        }
        PrepareCover(kLevelTitle);
        if (cover != nullptr) {
            cover->In();
        }
        m_tutorial.In();
        m_tutorial.SetDrawEnable(true);
        SetStep(&MenuLayoutTargetB071b::ModeTutorial);
    }
    // Runs once, on the frame that passes the checks above, since the step has already been
    // replaced. The manager's updates have to stay between `KeepPlaceholders` and `RemoveCars`.
    m_pictures.KeepPlaceholders(m_ghost);
    for (int warmUp = 0; warmUp < kMenuManagerWarmUps; ++warmUp) {
        Game::MenuManager::Update();
    }
    m_pictures.RemoveCars();
    // Clears a crown choice left from before; the mark becomes 1 only when the crown entry of the
    // scale is decided.
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->SetCrownListSelected(0);
    }
}

void MenuLayoutTargetB071b::ModeTutorial() {
    if (TutorialFrame(m_niSubState, m_tutorial, m_level, Cover(), Key(GameInput::kCursorAccel))) {
        SetStep(&MenuLayoutTargetB071b::ModeLevelSel);
    }
}

void MenuLayoutTargetB071b::ModeLevelSel() {
    Timer().Update();
    AddMenuLayoutText("sub_txt00", "");
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare: {
        // Stays in `Prepare` and asks again on the next frame until the movie has content.
        if (!menu::HasContent(m_level)) {
            break;
        }
        TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
        int level = accessor != nullptr ? accessor->GetUserGhostLevel() : 0;
        // Ghost levels count from 1 and the scale's positions from 0, so level 5 puts the cursor
        // on 4. A level of 0 would give -1; it is logged and taken as 1, which gives position 0.
        if (level == 0) {
            Sys::Printf(Sys::kLogError, "==GetTarget_UserGhostLV == 0  \n");
            level = 1;
        }
        menu::SetInt(m_level, "power_select00", Mode::GameInfo::GetInstance().IsSpecialCar(-1) ? 1 : 0);
        menu::SetInt(m_level, "your_level", level - 1);
        menu::SetInt(m_level, "default_cur_pos", level - 1);
        menu::SetInt(m_level, "sel_select00_next", 0);
        m_level.Update();
        m_SelLevel = level - 1;
        PrepareCover(kLevelTitle);
        if (MenuLayoutCover* cover = Cover()) {
            cover->In();
        }
        m_level.In();
        m_level.SetDrawEnable(true);
        // Also reached on the way back from the crown list, so a crown battle is marked only while
        // a decision from that list stands.
        if (accessor != nullptr) {
            accessor->m_bCrownBattle = false;
        }
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        break;
    }
    case ChoiceStep::WaitIn:
        // Follows the cursor while the movie comes in, so that the first comparison in `Choose`
        // does not take the starting position for a move.
        m_SelLevel = menu::GetInt(m_level, "get_cur_pos");
        if (m_level.IsInEnd()) {
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        // Keys count only while the scale stands still; otherwise a decision could fall on a level
        // that is just scrolling past.
        const bool resting = menu::GetInt(m_level, "get_scene_scroll") == 0;
        // A move blocks decide and back for the same frame: with left and accel pressed together,
        // only the move happens.
        bool moved = false;
        if (resting && Key(GameInput::kCursorLeft)) {
            menu::SetInt(m_level, "sel_select00_next", -1);
            moved = true;
        } else if (resting && Key(GameInput::kCursorRight)) {
            menu::SetInt(m_level, "sel_select00_next", 1);
            moved = true;
        }
        const int before = m_SelLevel;
        m_SelLevel = menu::GetInt(m_level, "get_cur_pos");
        // The move is told from the cursor, not from the key, so a press that leaves the position
        // unchanged does not call `PlayMove`.
        if (m_SelLevel != before) {
            PlayMove(m_level);
            moved = true;
        }
        // Time-up is tested before the keys and ends with the ghost list id even when the cursor
        // rests on the crown entry.
        if (Timer().IsTimeUp()) {
            m_Endid = kEndGhostList;
            SelectEnd(m_level, Leave::TimeUp);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (!moved && resting && Key(GameInput::kCursorAccel)) {
            m_Endid = m_SelLevel == kCrownEntry ? kEndCrownList : kEndGhostList;
            SelectEnd(m_level, Leave::Decide);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (!moved && resting && Key(GameInput::kCursorBrake)) {
            m_Endid = kEndBack;
            SelectEnd(m_level, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        break;
    }
    case ChoiceStep::Leave:
    default:
        if (m_level.IsOutEnd()) {
            TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
            // The time can still run out while the movie goes out, and then it overrules the
            // choice: a back pressed just before turns from `kEndBack` into `kEndGhostList`.
            if (Timer().IsTimeUp()) {
                m_Endid = kEndGhostList;
                SetStep(&MenuLayoutTargetB071b::ModeEnd);
            } else if (m_Endid == kEndGhostList) {
                if (accessor != nullptr) {
                    accessor->SetCrownListSelected(0);
                }
                SetStep(&MenuLayoutTargetB071b::ModeAreaSel);
            } else if (m_Endid == kEndCrownList) {
                if (accessor != nullptr) {
                    accessor->SetCrownListSelected(1);
                }
                SetStep(&MenuLayoutTargetB071b::ModeCrownCarLoad);
            } else {
                SetStep(&MenuLayoutTargetB071b::ModeEnd);
            }
        }
        break;
    }
}

void MenuLayoutTargetB071b::ModeAreaSel() {
    Timer().Update();
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        m_area.CleanFontCache();
        // Unlike the level choice, this one moves on even when the movie has no content; the
        // settings below are then skipped.
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kAreaTitle);
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetSubInfo(0, 0);
        }
        if (menu::HasContent(m_area)) {
            menu::SetInt(m_area, "get_scene_inout", 0);
            menu::SetInt(m_area, "default_cur_pos", 0);
            menu::SetInt(m_area, "sel_select00_next", 0);
            menu::SetInt(m_area, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevelCapped());
            menu::SetInt(m_area, "items_max", GetAvailableAreaCount());
            // Coming back from the ghost list, the cursor returns to the position held in this
            // screen, once. Otherwise it starts from the remembered position, which is written
            // when a ghost is taken.
            if (m_bRestore) {
                m_bRestore = false;
                Sys::Printf(Sys::kLogInfo, "======m_SelCoursePos============= %d", m_SelCoursePos);
                menu::SetInt(m_area, "continue_cur_pos", m_SelCoursePos);
            } else {
                menu::SetInt(m_area, "continue_cur_pos", TargetMenuMemory::Get().position);
            }
            // The update must come between the settings and the read below, so that the area id
            // belongs to the position just set.
            m_area.Update();
            m_SelAreaId = menu::GetInt(m_area, "displayed_area_id04");
        }
        if (MenuLayoutCover* cover = Cover()) {
            cover->In();
        }
        m_area.In();
        m_area.SetDrawEnable(true);
        break;
    case ChoiceStep::WaitIn:
        if (m_area.IsInEnd()) {
            if (menu::HasContent(m_area)) {
                m_SelAreaId = menu::GetInt(m_area, "displayed_area_id04");
                m_SelCoursePos = menu::GetInt(m_area, "get_cur_pos");
            }
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        m_bAreaTimeUp = false;
        // One key counts per frame, in the order left, right, accel, brake.
        if (Key(GameInput::kCursorLeft)) {
            menu::SetInt(m_area, "sel_select00_next", -1);
        } else if (Key(GameInput::kCursorRight)) {
            menu::SetInt(m_area, "sel_select00_next", 1);
        } else if (Key(GameInput::kCursorAccel)) {
            m_bAreaBack = false;
            SelectEnd(m_area, Leave::Decide);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (Key(GameInput::kCursorBrake)) {
            m_bAreaBack = true;
            SelectEnd(m_area, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        // Here a decide or back key wins over time-up in the same frame, because the sub-state is
        // no longer `Choose`. The screen still ends, as `Leave` asks the timer again.
        if (SubStateAs<ChoiceStep>(m_niSubState) == ChoiceStep::Choose && Timer().IsTimeUp()) {
            m_bAreaBack = false;
            m_bAreaTimeUp = true;
            SelectEnd(m_area, Leave::TimeUp);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        // Read after the keys and also on the frame that leaves, so the fetch gets the area the
        // movie shows at the decision.
        const int before = m_SelAreaId;
        m_SelAreaId = menu::GetInt(m_area, "displayed_area_id04");
        m_SelCoursePos = menu::GetInt(m_area, "get_cur_pos");
        if (m_SelAreaId != before) {
            PlayMove(m_area);
        }
        break;
    }
    case ChoiceStep::Leave:
    default:
        if (m_area.IsOutEnd()) {
            if (m_bAreaTimeUp || Timer().IsTimeUp()) {
                SetStep(&MenuLayoutTargetB071b::ModeEnd);
            } else if (m_bAreaBack) {
                SetStep(&MenuLayoutTargetB071b::ModeLevelSel);
            } else {
                // The cars of an earlier list go before the fetch, which is handed the same
                // `m_pictures`.
                m_pictures.RemoveCars();
                SetStep(&MenuLayoutTargetB071b::ModeGhostFetch);
            }
        }
        break;
    }
}

void MenuLayoutTargetB071b::ModeGhostFetch() {
    const TargetListFetch::Request request{
        .send =
            [this](TargetDataAccessor& accessor) {
                // `m_SelLevel` is the position on the scale, from 0, while the request takes the
                // level from 1: position 4 asks for level 5. Both members are read when the lambda
                // is called, not when the request is built.
                accessor.SendGhostSummary(m_SelLevel + 1, TargetDataAccessor::GetAreaIndexOfEntry(m_SelAreaId));
            },
        .list = [](TargetDataAccessor& accessor) { return accessor.GetGhostSummary(); },
        .listMovie = &m_ghost,
    };
    switch (m_fetch.Update(m_niSubState, request, m_shared, m_pParts, m_pictures, Key(GameInput::kCursorAccel))) {
    case TargetListFetch::Result::Ready:
        SetStep(&MenuLayoutTargetB071b::ModeGhostList);
        break;
    case TargetListFetch::Result::Failed:
        // A failed fetch ends the screen instead of returning to the area choice; `m_Endid` keeps
        // the value from the level choice.
        SetStep(&MenuLayoutTargetB071b::ModeEnd);
        break;
    case TargetListFetch::Result::Running:
        break;
    }
}

void MenuLayoutTargetB071b::SetListCars(FlashCommonInOut& movie, const TargetGhostCarData& list) {
    // A longer list shows pictures for its first `kListLength` entries only, a shorter one for as
    // many as it has.
    const int count = std::min(list.GetEntryCount(), kListLength);
    FillListWindow(movie, list, kListLength);
    FillLogoWindow(movie, list);
    m_pictures.Show(movie, count);
}

void MenuLayoutTargetB071b::SetGhostListData() {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const TargetGhostCarData* list = GhostSummary();
    if (accessor == nullptr || list == nullptr) {
        return;
    }
    AddMenuLayoutText("course_title00", accessor->GetCourseTitle());
    AddMenuLayoutText("course_name00", accessor->GetAreaNameOfEntry(m_SelAreaId));
    // Area ids count from 1 and the icons from 0: area 3 shows icon 2.
    menu::SetInt(m_ghost, "course_title_icon_select00", m_SelAreaId - 1);
    if (MenuLayoutStartSelFlashBase* place = m_shared.placeBackground) {
        // The movie's cursor counts from 1 and the items from 0, so cursor 1 reads item 0. With no
        // entry there, the place falls back to 0.
        const TargetGhost_Car_data* entry = list->GetItem(menu::GetInt(m_ghost, "get_cur_pos") - 1);
        menu::SetInt(*place, "place_select00", entry != nullptr ? static_cast<int>(entry->car.region_id()) : 0);
    }
    SetListCars(m_ghost, *list);
}

void MenuLayoutTargetB071b::ModeGhostList() {
    Timer().Update();
    MenuLayoutCover* cover = Cover();
    const TargetGhostCarData* list = GhostSummary();
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        m_ghost.CleanFontCache();
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kGhostTitle);
        if (cover != nullptr) {
            cover->In();
        }
        if (menu::HasContent(m_ghost) && list != nullptr) {
            m_skip.Prepare(m_ghost, *list);
        }
        // Filled before the first update and `In()`, so that the movie comes in with this list's
        // entries.
        SetGhostListData();
        m_ghost.Update();
        m_ghost.In();
        m_ghost.SetDrawEnable(true);
        break;
    case ChoiceStep::WaitIn:
        if (m_ghost.IsInEnd()) {
            m_skip.SetCursor(menu::GetInt(m_ghost, "get_cur_pos"));
            // A paused countdown goes on only now, when the list is in and the player can act.
            if (Timer().IsPaused()) {
                Timer().SetPause(false);
            }
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        if (list == nullptr) {
            break;
        }
        const Choice choice = m_skip.Update(m_ghost, *list, m_pInput.get());
        if (choice == Choice::None) {
            break;
        }
        SelectEnd(m_ghost, choice == Choice::Decide ? Leave::Decide
                           : choice == Choice::Back ? Leave::Back
                                                    : Leave::TimeUp);
        // Decide and time-up share `Leave`, so when the time runs out the ghost under the cursor
        // is taken. Only back has a way out of its own.
        SetSubState(m_niSubState, choice == Choice::Back ? ChoiceStep::LeaveBack : ChoiceStep::Leave);
        if (m_pParts != nullptr && m_pParts->background != nullptr) {
            m_pParts->background->In();
        }
        if (m_shared.placeBackground != nullptr) {
            m_shared.placeBackground->Out();
        }
        break;
    }
    case ChoiceStep::Leave:
        if (m_ghost.IsOutEnd()) {
            if (cover != nullptr) {
                cover->Out();
            }
            SelectGhost();
            SetStep(&MenuLayoutTargetB071b::ModeEnd);
        }
        break;
    case ChoiceStep::LeaveBack:
    default:
        if (m_ghost.IsOutEnd()) {
            // Tells the area choice to return to the position the player left.
            m_bRestore = true;
            SetStep(&MenuLayoutTargetB071b::ModeAreaSel);
        }
        break;
    }
    // The switch may have just left this step; the list is then no longer filled.
    if (m_pStep == &MenuLayoutTargetB071b::ModeGhostList) {
        SetGhostListData();
        m_pictures.UpdateWorks();
    }
}

void MenuLayoutTargetB071b::SelectGhost() {
    // Set before the root list is asked for below. The cursor counts from 1 there too, so cursor 3
    // selects entry 2.
    TargetMenuState::SetRootId(pb::GHOST_SELECT_BY_LEVEL);
    if (menu::HasContent(m_area)) {
        TargetMenuMemory::Get().position = menu::GetInt(m_area, "get_cur_pos");
    }
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    if (TargetGhostCarData* list = accessor != nullptr ? accessor->GetRootList() : nullptr) {
        list->Select(m_skip.GetCursor() - 1);
    }
}

void MenuLayoutTargetB071b::ModeCrownCarLoad() {
    switch (SubStateAs<CrownLoadStep>(m_niSubState)) {
    case CrownLoadStep::RemoveCars:
        m_pictures.RemoveCars();
        SetSubState(m_niSubState, CrownLoadStep::Pause);
        break;
    // Leaves a frame between removing the old cars and starting the new ones.
    case CrownLoadStep::Pause:
        SetSubState(m_niSubState, CrownLoadStep::Start);
        break;
    case CrownLoadStep::Start: {
        const TargetGhostCarData* list = CrownList();
        m_pictures.Start(list != nullptr ? std::min(list->GetEntryCount(), kListLength) : 0);
        SetSubState(m_niSubState, CrownLoadStep::Load);
        break;
    }
    case CrownLoadStep::Load: {
        const TargetGhostCarData* list = CrownList();
        // One call per frame until the pictures report that they are done. A missing list ends the
        // wait as well, and `ModeCrownList` then goes back to the scale.
        if (list == nullptr || m_pictures.Step(*list)) {
            SetSubState(m_niSubState, CrownLoadStep::Done);
        }
        break;
    }
    case CrownLoadStep::Done:
    default:
        SetStep(&MenuLayoutTargetB071b::ModeCrownList);
        break;
    }
}

void MenuLayoutTargetB071b::ModeCrownList() {
    Timer().Update();
    MenuLayoutCover* cover = Cover();
    // Fetched and checked on each frame ahead of the switch, so the cases below may use `list`
    // without a check of their own.
    TargetGhostCarData* list = CrownList();
    if (list == nullptr || list->GetEntryCount() == 0) {
        // Without crown holders there is nothing to choose: back to the scale.
        Sys::Printf(Sys::kLogError, "MenuLayoutTargetB071b: no crown list\n");
        SetStep(&MenuLayoutTargetB071b::ModeLevelSel);
        return;
    }
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        m_crown.CleanFontCache();
        TargetDataAccessor::UpdateCrownFlags(*list);
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kCrownTitle);
        if (cover != nullptr) {
            cover->In();
        }
        if (menu::HasContent(m_crown)) {
            m_skip.Prepare(m_crown, *list);
        }
        m_crown.Update();
        m_crown.SetDrawEnable(true);
        m_crown.In();
        break;
    case ChoiceStep::WaitIn:
        if (m_crown.IsInEnd()) {
            m_skip.SetCursor(menu::GetInt(m_crown, "get_cur_pos"));
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        const Choice choice = m_skip.Update(m_crown, *list, m_pInput.get());
        if (choice == Choice::None) {
            break;
        }
        SelectEnd(m_crown, choice == Choice::Decide ? Leave::Decide
                           : choice == Choice::Back ? Leave::Back
                                                    : Leave::TimeUp);
        SetSubState(m_niSubState, choice == Choice::Back ? ChoiceStep::LeaveBack : ChoiceStep::Leave);
        break;
    }
    case ChoiceStep::Leave:
        if (m_crown.IsOutEnd()) {
            if (cover != nullptr) {
                cover->Out();
            }
            // This path skips the area choice, so the area id and the position to remember come
            // from the crown movie.
            m_SelAreaId = menu::GetInt(m_crown, "displayed_area_id04");
            TargetMenuMemory::Get().position = menu::GetInt(m_crown, "get_cur_pos");
            TargetMenuState::SetRootId(pb::GHOST_SELECT_BY_LEVEL);
            TargetDataAccessor::GetInstance()->m_bCrownBattle = true;
            list->Select(m_skip.GetCursor() - 1);
            SetStep(&MenuLayoutTargetB071b::ModeEnd);
        }
        break;
    case ChoiceStep::LeaveBack:
    default:
        // Back leads to the level scale, not to an area choice, and takes the crown battle mark
        // away.
        if (m_crown.IsOutEnd()) {
            TargetDataAccessor::GetInstance()->m_bCrownBattle = false;
            SetStep(&MenuLayoutTargetB071b::ModeLevelSel);
        }
        break;
    }
    if (m_pStep == &MenuLayoutTargetB071b::ModeCrownList) {
        // Two shifts by one: cursor 2 reads the crown of entry 1, and a crown value of 7 there
        // shows icon 6.
        menu::SetInt(m_crown, "course_title_icon_select00",
                     list->GetCrown(menu::GetInt(m_crown, "get_cur_pos") - 1) - 1);
        SetListCars(m_crown, *list);
        m_pictures.UpdateWorks();
    }
}

// Leaves `m_Endid` as it is, so the step that leads here must have set it.
void MenuLayoutTargetB071b::ModeEnd() {
    m_niSubState = 0;
    SetEnd(true);
}
