/*
 * Runs a ghost choice in two branches: a menu leads to a list of revenges or to the battle
 * history, and an opponent taken from the history leads on to an area map. OnStep calls one step
 * method a frame through m_pStep, and each step walks its own sub states in m_niSubState, which
 * SetStep clears. Lists are fetched through TargetListFetch, and the result leaves the screen as a
 * selected entry of the root list, a root id in TargetMenuState and m_Endid. Create must come
 * first, then Start, and ModeLoadWait holds the rest back until the movies are ready. The cursors
 * outlive their steps, so going back resumes where the player was.
 */
#include "APP/Layout/Target/MenuLayoutTargetB071c.h"

#include <algorithm>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Display/CarDispManager.h"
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
#include "common/Text.h"

namespace {

using layout::SetSubState;
using layout::SubStateAs;

namespace pb = k529::protobuf;
using namespace target_screen;
using Sys::Device::GameInput;

constexpr const char* kMenuMovie = "MENU_D/B071/B071_04_01_SEL00";
constexpr const char* kTutorialMovie = "MENU_D/B071/B071_4_4_TUTORIAL";
constexpr const char* kRevengeMovie = "MENU_D/B071/B071_04_02_SEL00";
constexpr const char* kHistoryMovie = "MENU_D/B071/B071_04_03_01_SEL00";
constexpr const char* kAreaMapMovie = "MENU_D/B071/B071_04_03_02_SEL00";

constexpr int kMenuTitle = 31;
constexpr int kRevengeTitle = 32;
constexpr int kHistoryTitle = 26;
constexpr int kAreaMapTitle = 3;
constexpr int kFooterKeys = 3;
constexpr int kMenuManagerWarmUps = 4;
constexpr int kPositionNone = 0;  ///< A remembered course position that points at no area.

// The timer belongs to TargetMenuState and not to this screen, so its count carries on from
// whatever came before. The menu, both lists and the area map tick it once a frame; Mode4_0_1 does
// not, so that wait costs the player no time here.
LayoutTimerObject& Timer() {
    return TargetMenuState::GetTimer();
}

std::uint32_t PlayerCarId() {
    return Mode::GameInfo::GetInstance().GetUserData().netCarId;
}

}  // namespace

// The order of registration is the order of the movies' frame, with the tutorial ahead of the
// menu. Remove lists them in a different order, so the two sequences must not be derived from each
// other.
MenuLayoutTargetB071c::MenuLayoutTargetB071c() {
    AddMovie(m_tutorial);
    AddMovie(m_menu);
    AddMovie(m_revenge);
    AddMovie(m_history);
    AddMovie(m_areaMap);
}

MenuLayoutTargetB071c::~MenuLayoutTargetB071c() = default;

// Answers for the random draw whether an area must not be used at a content level. Rows are
// content levels and columns are areas: area 6 is refused at levels 0 to 2 but allowed at 3, area
// 8 is refused at level 0 alone, and area 4 at all four.
bool MenuLayoutTargetB071c::IsRandomAreaRefused(int area, int contentLevel) {
    // Areas that a content level has no course of, or only a new one.
    static constexpr std::array<std::array<bool, kAreas>, 4> kRefused = {{
        {false, false, false, false, true, false, true, false, true, true},
        {false, false, false, false, true, false, true, false, false, true},
        {false, false, false, false, true, false, true, false, false, true},
        {false, false, false, false, true, false, false, false, false, false},
    }};
    // An area outside the table is not refused, and this test also keeps the index below within
    // bounds.
    if (area < 0 || area >= kAreas) {
        return false;
    }
    // Levels beyond the table take its nearest row, so level 5 is judged like level 3 and a
    // negative level like 0.
    return kRefused[static_cast<size_t>(std::clamp(contentLevel, 0, 3))][static_cast<size_t>(area)];
}

void MenuLayoutTargetB071c::PrepareCover(int title) const {
    MenuLayoutCover* cover = Cover();
    ChooseHeader(cover);
    if (cover != nullptr) {
        cover->SetFooterKey(kFooterKeys, 2);
        cover->SetTitle(title);
        cover->SetSubInfo(0, 0);
        // The cover gets the shared timer's present count, so moving from step to step continues
        // the countdown instead of starting it again.
        cover->SetTimeCountdown(Timer().GetCount());
        cover->In();
    }
}

// Null without an accessor, which callers have to check. The list is asked for again on each call
// and not kept here, so a step sees what the accessor holds at that moment.
TargetGhostCarData* MenuLayoutTargetB071c::Revenges() const {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    return accessor != nullptr ? accessor->GetRevenges() : nullptr;
}

TargetGhostCarData* MenuLayoutTargetB071c::History() const {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    return accessor != nullptr ? accessor->GetBattleHistory() : nullptr;
}

// Clearing the sub state along with the step is what makes the next step begin with its
// preparation. Setting m_pStep alone would start it in the middle, at whatever number the last
// step had reached.
void MenuLayoutTargetB071c::SetStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071c::Create(const MenuCommonParts* parts) {
    m_niTutorialSkip = 0;
    Sys::Util::SysTextureReleaseBank(kBank);
    CreateMovie(m_menu, kMenuMovie, false);
    CreateMovie(m_revenge, kRevengeMovie, false);
    CreateMovie(m_history, kHistoryMovie, false);
    CreateMovie(m_areaMap, kAreaMapMovie, false);

    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::UserData user = game.GetUserData();
    // A tutorial already seen is not created in this run, and the counter then tells IsLoading and
    // ModeLoadWait to leave that movie out. Waiting for it regardless could hold the screen in
    // ModeLoadWait.
    if ((user.tutorials & pb::TUTORIAL_GHOST_REVENGE) != 0) {
        ++m_niTutorialSkip;
    } else {
        // The tutorial keeps its own bank, which the screens never release.
        m_tutorial.SetNames(kTutorialMovie);
        m_tutorial.Create();
        m_tutorial.SetUpdateEnable(true);
        m_tutorial.SetDrawEnable(false);
    }
    // The tutorial counts as seen from Create on, not from its last page, so a later Create goes
    // straight to the menu even if the player never finished it. The variable is a local copy, and
    // the flag takes effect only through SetUserData.
    user.tutorials |= pb::TUTORIAL_GHOST_REVENGE;
    game.SetUserData(user);

    SetEnd(false);
    // A start given before Create is dropped here. One given while the movies are still loading is
    // remembered until ModeLoadWait can act on it.
    m_bStart = false;
    m_Endid = kEndNone;
    m_pParts = parts;
    SetStep(&MenuLayoutTargetB071c::ModeLoadWait);
}

bool MenuLayoutTargetB071c::IsLoading() {
    // The call stands to the left of the || in the lines below, so each movie is asked on every
    // call. With the operands swapped, the first movie still loading would keep the later ones
    // from being asked.
    bool loading = m_menu.IsLoading();
    loading = m_revenge.IsLoading() || loading;
    loading = m_history.IsLoading() || loading;
    loading = m_areaMap.IsLoading() || loading;
    if (m_niTutorialSkip == 0) {
        loading = m_tutorial.IsLoading() || loading;
    }
    return loading;
}

void MenuLayoutTargetB071c::OnStep() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
}

void MenuLayoutTargetB071c::Remove() {
    // In the order of the members, not of their frame.
    RemoveAtOnce({&m_menu, &m_tutorial, &m_revenge, &m_history, &m_areaMap});
    m_pictures.RemoveCars();
}

void MenuLayoutTargetB071c::Draw() {
    m_menu.Draw();
    m_tutorial.Draw();
    if (IsInRevengeList()) {
        m_revenge.Draw();
    } else if (IsInHistoryList()) {
        m_history.Draw();
    } else if (IsInAreaMap()) {
        FillAreaMap(m_areaMap);
        m_areaMap.Draw();
    }
}

void MenuLayoutTargetB071c::DrawUpdateText() {
    m_menu.DrawUpdateText();
    m_tutorial.DrawUpdateText();
    if (IsInRevengeList()) {
        m_revenge.DrawUpdateText();
    } else if (IsInHistoryList()) {
        m_history.DrawUpdateText();
    } else if (IsInAreaMap()) {
        m_areaMap.DrawUpdateText();
    }
}

// Tells the menu movie which entries exist and where its cursor starts. Without revenges, entry 00
// is marked and the cursor goes to the history; with revenges but no history, entry 01 is marked
// and the cursor stays on the revenges. These values reach only the movie: ModeMenu reads the same
// two flags itself before it accepts a choice.
void MenuLayoutTargetB071c::WriteMenuItems() {
    const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const GhostBattleInfo* info = accessor != nullptr ? &accessor->GetBattleInfoRecord() : nullptr;
    const bool revenges = info != nullptr && info->hasRevenges;
    const bool history = info != nullptr && info->hasHistory;
    if (!revenges) {
        menu::SetInt(m_menu, "item_select00", 1);
        menu::SetInt(m_menu, "sel_select00", kItemHistory);
    } else if (history) {
        menu::SetInt(m_menu, "item_select00", 0);
        menu::SetInt(m_menu, "sel_select00", kItemRevenges);
    } else {
        menu::SetInt(m_menu, "item_select01", 1);
        menu::SetInt(m_menu, "sel_select00", kItemRevenges);
    }
}

// ---- Steps ------------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071c::ModeLoadWait() {
    const bool loaded = !IsLoading();
    const bool created = m_menu.IsCreated() && m_revenge.IsCreated() && m_history.IsCreated() &&
                         m_areaMap.IsCreated() && (m_niTutorialSkip != 0 || m_tutorial.IsCreated());
    // Being loaded is not enough: the movies must also be created and Start must have been called.
    // Until all three hold, the step returns without changing anything and tries again next frame.
    if (!created || !m_bStart || !loaded) {
        return;
    }
    // The new step first runs on the next frame, so the preparation below is finished before it
    // does.
    SetStep(m_niTutorialSkip != 0 ? &MenuLayoutTargetB071c::ModeMenu : &MenuLayoutTargetB071c::ModeTutorial);
    m_pictures.KeepPlaceholders(m_history);
    m_menu.Update();
    WriteMenuItems();
    m_menu.Update();
    const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const bool revenges = accessor != nullptr && accessor->GetBattleInfoRecord().hasRevenges;
    // The cursor is set once here and not when ModeMenu prepares itself, so a player who backs out
    // of a list finds the menu on the entry last chosen.
    m_niMenuCursor = revenges ? kItemRevenges : kItemHistory;
    for (int warmUp = 0; warmUp < kMenuManagerWarmUps; ++warmUp) {
        Game::MenuManager::Update();
    }
    m_pictures.RemoveCars();
}

void MenuLayoutTargetB071c::ModeTutorial() {
    if (TutorialFrame(m_niSubState, m_tutorial, m_menu, Cover(), Key(GameInput::kCursorAccel))) {
        m_menu.Update();
        WriteMenuItems();
        m_menu.Update();
        SetStep(&MenuLayoutTargetB071c::ModeMenu);
    }
}

// Shows the menu and turns the choice into the next step. Nothing moves on at the key press:
// m_Endid and the cursor record what was chosen, and the Leave state reads both once the movies
// are out.
void MenuLayoutTargetB071c::ModeMenu() {
    Timer().Update();
    MenuLayoutCover* cover = Cover();
    const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const bool revenges = accessor != nullptr && accessor->GetBattleInfoRecord().hasRevenges;
    const bool history = accessor != nullptr && accessor->GetBattleInfoRecord().hasHistory;
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kMenuTitle);
        // This state is also reached by backing out of a list, whose car pictures would otherwise
        // stay around behind the menu.
        m_pictures.RemoveCars();
        m_menu.In();
        m_menu.SetDrawEnable(true);
        break;
    case ChoiceStep::WaitIn:
        if (m_menu.IsInEnd()) {
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        const int before = m_niMenuCursor;
        // Left wins when both keys are down. At either end the cursor does not change, so no move
        // sound plays and the other keys are still read in that frame.
        if (Key(GameInput::kCursorLeft)) {
            m_niMenuCursor = std::max(m_niMenuCursor - 1, static_cast<int>(kItemRevenges));
        } else if (Key(GameInput::kCursorRight)) {
            m_niMenuCursor = std::min(m_niMenuCursor + 1, static_cast<int>(kItemHistory));
        }
        if (m_niMenuCursor != before) {
            PlayMove(m_menu);
            // A move uses up the frame: a decision made in the same frame is not taken, so it
            // cannot fall on an entry the player has only just reached. The new position is still
            // written to the movie after the switch.
            break;
        }
        if (Key(GameInput::kCursorAccel)) {
            // The refusal leaves the sub state at Choose, so the player can move on at once to the
            // other entry.
            const bool available = m_niMenuCursor == kItemRevenges ? revenges : history;
            if (!available) {
                m_menu.PlaySE(kToneRefused);
                break;
            }
            // This end id is provisional. It separates a decision from going back or running out
            // of time when the Leave state picks the next step, and it stays as the final result
            // unless time runs out later in a list or on the map.
            m_Endid = kEndList;
            LeaveChoice(m_menu, cover, Leave::Decide);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (Key(GameInput::kCursorBrake)) {
            m_Endid = kEndBack;
            LeaveChoice(m_menu, cover, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (Timer().IsTimeUp()) {
            m_Endid = kEndTimeUp;
            LeaveChoice(m_menu, cover, Leave::TimeUp);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        break;
    }
    case ChoiceStep::Leave:
    default:
        // The cover and the menu are both waited for, as they leave on their own schedules. A
        // cover that does not exist counts as gone.
        if ((cover == nullptr || cover->IsOutEnd()) && m_menu.IsOutEnd()) {
            // The pictures' cars are removed before the display manager creates its own, and this
            // happens on the way out for each of the three end ids.
            m_pictures.RemoveCars();
            if (CarDispManager* cars = CarDispManager::GetInstance()) {
                cars->MenuCar_CommonCreate();
            }
            if (m_Endid != kEndList) {
                SetStep(&MenuLayoutTargetB071c::ModeEnd);
            } else if (m_niMenuCursor == kItemHistory) {
                SetStep(&MenuLayoutTargetB071c::ModeHistoryFetch);
            } else {
                SetStep(&MenuLayoutTargetB071c::ModeRevengeFetch);
            }
            return;
        }
        break;
    }
    menu::SetInt(m_menu, "sel_select00", m_niMenuCursor);
}

void MenuLayoutTargetB071c::ModeRevengeFetch() {
    Fetch(false);
}

void MenuLayoutTargetB071c::ModeHistoryFetch() {
    Fetch(true);
}

// One body for both fetches. The request is rebuilt on each frame, so its lambdas capture the flag
// and the car id by value and depend on nothing local to an earlier frame.
void MenuLayoutTargetB071c::Fetch(bool history) {
    const std::uint32_t carId = PlayerCarId();
    const TargetListFetch::Request request{
        .send =
            [history, carId](TargetDataAccessor& accessor) {
                if (history) {
                    accessor.SendBattleHistory(carId);
                } else {
                    accessor.SendRevenges(carId);
                }
            },
        .list = [history](TargetDataAccessor& accessor) -> const TargetGhostCarData* {
            return history ? static_cast<const TargetGhostCarData*>(accessor.GetBattleHistory())
                           : accessor.GetRevenges();
        },
        .listMovie = history ? &m_history : &m_revenge,
        .logCreating = !history,
    };
    switch (m_fetch.Update(m_niSubState, request, m_shared, m_pParts, m_pictures, Key(GameInput::kCursorAccel))) {
    case TargetListFetch::Result::Ready:
        if (history) {
            // List cursors count from 1. The reset belongs to a new fetch and not to the list
            // step, because returning from the area map enters ModeHistoryList without fetching
            // and has to keep the cursor.
            m_niHistoryCursor = 1;
        }
        SetStep(history ? &MenuLayoutTargetB071c::ModeHistoryList : &MenuLayoutTargetB071c::ModeRevengeList);
        break;
    case TargetListFetch::Result::Failed:
        m_Endid = kEndList;
        SetStep(&MenuLayoutTargetB071c::ModeEnd);
        break;
    case TargetListFetch::Result::Running:
        break;
    }
}

// Brings what surrounds the list and its rows in line with the cursor. It is called again on each
// frame a list step stays in, so the place behind the list follows the cursor without any event
// for a move.
void MenuLayoutTargetB071c::SetListData(FlashCommonInOut& movie, const TargetGhostCarData& list, int cursor,
                                        bool logRegion) {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    if (MenuLayoutStartSelFlashBase* place = m_shared.placeBackground) {
        // The cursor counts from 1 and the entries from 0, so cursor 3 reads entry 2. A cursor
        // without an entry shows region 0.
        const TargetGhost_Car_data* entry = list.GetItem(cursor - 1);
        const int region = entry != nullptr ? static_cast<int>(entry->car.region_id()) : 0;
        menu::SetInt(*place, "place_select00", region);
        if (logRegion) {
            Sys::Printf(Sys::kLogInfo, "==place_region_id== %d \n", region);
        }
    }
    if (accessor != nullptr) {
        AddMenuLayoutText("course_title00", accessor->GetCourseTitle());
    }
    FillListWindow(movie, list, kListLength);
    FillLogoWindow(movie, list);
    // No more pictures are asked for than the window has rows: a longer list is cut at
    // kListLength, a shorter one uses its own count.
    m_pictures.Show(movie, std::min(list.GetEntryCount(), kListLength));
}

void MenuLayoutTargetB071c::SetRevengeListData() {
    if (const TargetGhostCarData* list = Revenges()) {
        // The revenge cursor is read from the movie at the moment of drawing, while the history
        // list passes the member that ModeHistoryList has already synchronised.
        SetListData(m_revenge, *list, menu::GetInt(m_revenge, "get_cur_pos"), true);
    }
}

void MenuLayoutTargetB071c::SetHistoryListData() {
    if (const TargetGhostCarData* list = History()) {
        SetListData(m_history, *list, m_niHistoryCursor, false);
    }
}

// Ends a list and swaps the backgrounds: the common one comes in as the list's place goes out.
// ModeAreaMap has to bring the place back when it returns to the history, since it was sent away
// here.
void MenuLayoutTargetB071c::LeaveList(FlashCommonInOut& movie, Leave kind) {
    LeaveChoice(movie, Cover(), kind);
    if (m_pParts != nullptr && m_pParts->background != nullptr) {
        m_pParts->background->In();
    }
    if (m_shared.placeBackground != nullptr) {
        m_shared.placeBackground->Out();
    }
}

void MenuLayoutTargetB071c::ModeRevengeList() {
    Timer().Update();
    MenuLayoutCover* cover = Cover();
    TargetGhostCarData* list = Revenges();
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        m_revenge.CleanFontCache();
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kRevengeTitle);
        if (menu::HasContent(m_revenge) && list != nullptr) {
            m_skip.Prepare(m_revenge, *list);
        }
        m_revenge.Update();
        // The skip list prepares the movie first, the update lets the movie settle its position,
        // and only then is the cursor read back. Read before the update, it could still be the
        // position of the last visit.
        m_skip.SetCursor(menu::GetInt(m_revenge, "get_cur_pos"));
        m_revenge.CleanFontCache();
        SetRevengeListData();
        m_revenge.In();
        m_revenge.SetDrawEnable(true);
        break;
    case ChoiceStep::WaitIn:
        if (m_revenge.IsInEnd()) {
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        if (list == nullptr) {
            break;
        }
        const TargetSkipList::Choice choice = m_skip.Update(m_revenge, *list, m_pInput.get());
        if (choice == TargetSkipList::Choice::Decide) {
            LeaveList(m_revenge, Leave::Decide);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (choice == TargetSkipList::Choice::Back) {
            LeaveList(m_revenge, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::LeaveBack);
        } else if (choice == TargetSkipList::Choice::TimeUp) {
            // Running out of time goes through Leave like a decision, not through LeaveBack, so
            // the ghost under the cursor is still selected. Only the end id tells the two apart.
            LeaveList(m_revenge, Leave::TimeUp);
            m_Endid = kEndTimeUp;
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        break;
    }
    case ChoiceStep::Leave:
        if ((cover == nullptr || cover->IsOutEnd()) && m_revenge.IsOutEnd()) {
            // A revenge involves no area, so the remembered map position is cleared and the next
            // area map does not open on an old one.
            TargetMenuMemory::Get().position = kPositionNone;
            TargetMenuState::SetRootId(pb::GHOST_SELECT_FROM_REVENGES);
            TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
            if (TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr) {
                // The skip list's cursor counts from 1 and the root list from 0: cursor 1 selects
                // entry 0.
                root->Select(m_skip.GetCursor() - 1);
            }
            SetStep(&MenuLayoutTargetB071c::ModeEnd);
            return;
        }
        break;
    case ChoiceStep::LeaveBack:
    default:
        if ((cover == nullptr || cover->IsOutEnd()) && m_revenge.IsOutEnd()) {
            SetStep(&MenuLayoutTargetB071c::ModeMenu);
            return;
        }
        break;
    }
    SetRevengeListData();
    m_pictures.UpdateWorks();
}

// Runs the history list, whose cursor belongs to the movie. Keys only request a direction, the
// movie scrolls, and the position is read back at the end of the frame; the member is a copy that
// survives the step.
void MenuLayoutTargetB071c::ModeHistoryList() {
    Timer().Update();
    int direction = 0;
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        m_history.CleanFontCache();
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kHistoryTitle);
        // Both positions are set from the kept cursor before the update, so a return from the area
        // map opens the list on the opponent chosen before.
        menu::SetInt(m_history, "default_cur_pos", m_niHistoryCursor);
        menu::SetInt(m_history, "get_cur_pos", m_niHistoryCursor);
        menu::SetInt(m_history, "sel_select00_next", 0);
        menu::SetInt(m_history, "items_max", kListLength);
        m_history.Update();
        m_history.CleanFontCache();
        SetHistoryListData();
        m_history.In();
        m_history.SetDrawEnable(true);
        break;
    case ChoiceStep::WaitIn:
        if (m_history.IsInEnd()) {
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        const bool scrolling = menu::GetInt(m_history, "get_scene_scroll") == 1;
        if (Key(GameInput::kCursorLeft)) {
            direction = -1;
        } else if (Key(GameInput::kCursorRight)) {
            direction = 1;
        } else if (!scrolling && Key(GameInput::kCursorAccel)) {
            LeaveList(m_history, Leave::Decide);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (!scrolling && Key(GameInput::kCursorBrake)) {
            LeaveList(m_history, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::LeaveBack);
        }
        // While the list scrolls, moves are dropped, and the conditions above ignore deciding and
        // going back, since the cursor is still between two entries. Time running out is not held
        // back by scrolling.
        if (scrolling) {
            direction = 0;
        }
        // The sub state is read again because a key above may already have started to leave.
        // Without this test a key and the end of time in one frame would call LeaveList twice and
        // turn a way back into a time up.
        if (SubStateAs<ChoiceStep>(m_niSubState) == ChoiceStep::Choose && Timer().IsTimeUp()) {
            direction = 0;
            LeaveList(m_history, Leave::TimeUp);
            m_Endid = kEndTimeUp;
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        break;
    }
    case ChoiceStep::Leave:
        if (m_history.IsOutEnd()) {
            const TargetGhostCarData* list = History();
            const TargetGhost_Car_data* entry = list != nullptr ? list->GetItem(m_niHistoryCursor - 1) : nullptr;
            if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
                // The chosen opponent's ghosts are requested once, on leaving, and Mode4_0_1 waits
                // for the answer. Without an entry the id sent is 0. A time up comes through here
                // too, as it still needs a ghost to be drawn.
                accessor->SendGhostList(entry != nullptr ? entry->GetCarId() : 0);
            }
            SetStep(&MenuLayoutTargetB071c::Mode4_0_1);
            return;
        }
        break;
    case ChoiceStep::LeaveBack:
    default:
        if (m_history.IsOutEnd()) {
            SetStep(&MenuLayoutTargetB071c::ModeMenu);
            return;
        }
        break;
    }
    if (direction != 0) {
        menu::SetInt(m_history, "sel_select00_next", direction);
    }
    const int before = m_niHistoryCursor;
    if (menu::HasContent(m_history)) {
        // The position is taken from the movie and not computed from the direction, so the sound
        // and the cleared font cache follow moves that really happened.
        m_niHistoryCursor = menu::GetInt(m_history, "get_cur_pos");
    }
    if (m_niHistoryCursor != before) {
        PlayMove(m_history);
        m_history.CleanFontCache();
    }
    SetHistoryListData();
    m_pictures.UpdateWorks();
}

// Waits for the chosen opponent's ghosts behind the network message, then goes to the area map, or
// straight to the end when time has run out.
void MenuLayoutTargetB071c::Mode4_0_1() {
    MenuLayoutStartSelFlashBase* wait = m_shared.networkWait;
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    switch (SubStateAs<GhostListStep>(m_niSubState)) {
    case GhostListStep::ShowWait:
        if (wait != nullptr) {
            wait->In();
            wait->SetDrawEnable(true);
        }
        m_niCounter = kNetworkWaitFrames;
        SetSubState(m_niSubState, GhostListStep::WaitShown);
        break;
    case GhostListStep::WaitShown:
        if (wait == nullptr || wait->IsInEnd()) {
            SetSubState(m_niSubState, GhostListStep::WaitList);
        }
        break;
    case GhostListStep::WaitList:
        // The counter stops at -1, so the test below stays true however late the list arrives.
        // Started at 2 it would read 1, 0, -1, -1, which makes the wait one frame longer than the
        // number it starts from, even when the answer is already there.
        m_niCounter = std::max(m_niCounter - 1, -1);
        if (accessor == nullptr || (accessor->GetGhostList() != nullptr && m_niCounter == -1)) {
            SetSubState(m_niSubState, GhostListStep::Draw);
        }
        break;
    case GhostListStep::Draw:
        // The draw runs on both ways out, although only a time up uses its result, because it also
        // hands the opponent to SetGhostListDummy.
        DrawRandomGhost();
        if (wait != nullptr) {
            wait->Out();
        }
        SetSubState(m_niSubState, GhostListStep::WaitHidden);
        break;
    case GhostListStep::WaitHidden:
    default:
        if (wait == nullptr || wait->IsOutEnd()) {
            m_niAreaMapCursor = 1;
            // With no time left for the map, the drawn entry stands in for the player's choice and
            // no map position is remembered. Otherwise the drawn index goes unused and the map
            // sets m_SelCourseId.
            if (m_Endid == kEndTimeUp) {
                TargetMenuState::SetRootId(pb::GHOST_SELECT_FROM_HISTORY);
                TargetMenuMemory::Get().position = kPositionNone;
                if (TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr) {
                    root->Select(m_GhostListRandomId);
                }
                SetStep(&MenuLayoutTargetB071c::ModeEnd);
            } else {
                SetStep(&MenuLayoutTargetB071c::ModeAreaMap);
            }
        }
        break;
    }
}

void MenuLayoutTargetB071c::DrawRandomGhost() {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    TargetGhostCarData* ghosts = accessor != nullptr ? accessor->GetGhostList() : nullptr;
    if (ghosts == nullptr) {
        m_GhostListRandomId = 0;
        return;
    }
    // Counted before the list is filled below, so the later test for 0 still tells whether any
    // ghosts arrived.
    const int arrived = ghosts->GetEntryCount();
    // The upper bound is the last index: 7 arrived ghosts are drawn from 0 to 6. The bound for an
    // empty list only keeps the range valid, as that draw is replaced below.
    m_GhostListRandomId = TargetDataAccessor::DrawUnseeded(0, arrived > 0 ? arrived - 1 : kListLength - 1);
    const TargetGhostCarData* history = History();
    if (const TargetGhost_Car_data* opponent = history != nullptr ? history->GetItem(m_niHistoryCursor - 1) : nullptr) {
        accessor->SetGhostListDummy(*opponent);
    }
    if (arrived == 0) {
        // The filled list holds areas 0 to 9 in order, so an area is its own index.
        m_GhostListRandomId = GetAvailableAreaID(TargetDataAccessor::DrawUnseeded(0, GetAvailableAreaCount() - 1));
    }
    Sys::Printf(Sys::kLogInfo, "======Mode4_0_1 7==== \n");
    const int level = Sys::VersionInfo::GetInstance().GetContentLevelCapped();
    const TargetGhost_Car_data* drawn = ghosts->GetItem(m_GhostListRandomId);
    // The area of the drawn entry is tested and not its index, because the two match only in a
    // filled list. A missing entry or a refused area falls back to entry 0: a draw that lands on
    // area 4 is refused at any content level.
    if (drawn == nullptr || IsRandomAreaRefused(drawn->area, level)) {
        m_GhostListRandomId = 0;
    }
    Sys::Printf(Sys::kLogInfo, "======m_GhostListRandomId %d \n", m_GhostListRandomId);
    if (const TargetGhost_Car_data* chosen = ghosts->GetItem(m_GhostListRandomId)) {
        Sys::Printf(Sys::kLogInfo, "======m_GhostListRandomId area [%d] ramp [%d] \n", chosen->area, chosen->ramp);
    }
}

// Runs the area map on which a ghost of the chosen opponent is picked. Two values are kept apart:
// m_niAreaMapCursor is the position on the map, remembered for the next visit, and m_SelCourseId
// is the list entry shown there, which gets selected.
void MenuLayoutTargetB071c::ModeAreaMap() {
    Timer().Update();
    m_map.ReadLocks();
    MenuLayoutCover* cover = Cover();
    const bool content = menu::HasContent(m_areaMap);
    int direction = 0;
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare:
        m_areaMap.CleanFontCache();
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        PrepareCover(kAreaMapTitle);
        if (content) {
            menu::SetInt(m_areaMap, "get_scene_inout", 0);
            menu::SetInt(m_areaMap, "default_cur_pos", 0);
            FillAreaMap(m_areaMap);
            menu::SetInt(m_areaMap, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevelCapped());
            // The areas, the content level and the remembered position must all be in the movie
            // before its update. The position is corrected after that, and only then is the cursor
            // read, so the member starts out equal to what the map shows.
            menu::SetInt(m_areaMap, "continue_cur_pos", TargetMenuMemory::Get().position);
            m_areaMap.Update();
            m_map.FixContinuePos(m_areaMap);
            m_niAreaMapCursor = menu::GetInt(m_areaMap, "get_cur_pos");
        }
        m_areaMap.In();
        m_areaMap.SetDrawEnable(true);
        break;
    case ChoiceStep::WaitIn:
        if (m_areaMap.IsInEnd()) {
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        const TargetAreaMap::Frame frame = m_map.Update(m_areaMap, m_pInput.get());
        direction = frame.direction;
        if (frame.choice == TargetAreaMap::Choice::Decide) {
            LeaveChoice(m_areaMap, cover, Leave::Decide);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (frame.choice == TargetAreaMap::Choice::Back) {
            LeaveChoice(m_areaMap, cover, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::LeaveBack);
        } else if (frame.choice == TargetAreaMap::Choice::TimeUp) {
            LeaveChoice(m_areaMap, cover, Leave::TimeUp);
            // As in the lists, a time up leaves by way of Leave, so the entry shown on the map is
            // still selected.
            m_Endid = kEndTimeUp;
            SetSubState(m_niSubState, ChoiceStep::Leave);
        }
        break;
    }
    case ChoiceStep::Leave:
        if (m_areaMap.IsOutEnd()) {
            TargetMenuState::SetRootId(pb::GHOST_SELECT_FROM_HISTORY);
            TargetMenuMemory::Get().position = m_niAreaMapCursor;
            TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
            if (TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr) {
                // This is the entry stored at the end of an earlier frame, as the return below
                // skips the lines that refresh it.
                root->Select(m_SelCourseId);
            }
            Sys::Printf(Sys::kLogInfo, "======m_SelCourseId====================== %d ======== \n", m_SelCourseId);
            SetStep(&MenuLayoutTargetB071c::ModeEnd);
            return;
        }
        break;
    case ChoiceStep::LeaveBack:
    default:
        if (m_areaMap.IsOutEnd()) {
            if (m_shared.placeBackground != nullptr) {
                // Leaving the history list sent this background out, and ModeHistoryList does not
                // bring it in by itself.
                m_shared.placeBackground->In();
            }
            SetStep(&MenuLayoutTargetB071c::ModeHistoryList);
            return;
        }
        break;
    }
    // Without content there is no position to read, so the cursor and the selected entry keep
    // their last values.
    if (!content) {
        FillAreaMap(m_areaMap);
        return;
    }
    // Written on each frame with content, 0 included, so a step asked for in one frame is not
    // repeated in the next.
    menu::SetInt(m_areaMap, "sel_select00_next", direction);
    const int before = m_niAreaMapCursor;
    m_niAreaMapCursor = menu::GetInt(m_areaMap, "get_cur_pos");
    if (m_niAreaMapCursor != before) {
        PlayMove(m_areaMap);
    }
    FillAreaMap(m_areaMap);
    // Read after the map has been filled, so the entry belongs to the position the cursor has just
    // reached.
    m_SelCourseId = TargetAreaMap::ShownEntry(m_areaMap);
}

// The end id, the root id and the selected entry are settled by the steps before this one; here
// the screen is only declared finished.
void MenuLayoutTargetB071c::ModeEnd() {
    m_niSubState = 0;
    SetEnd(true);
}
