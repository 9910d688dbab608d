/*
 * Leads the player from a block of courses to a map and on to a ghost of a chosen level, and
 * writes the result to the challenge record and the target data. Each stage is a step held in
 * m_pStep: loading, an optional tutorial, the block list, the map list, the fetching of ghosts,
 * the ghost list and the end. The saved progress steers the path: a block already begun skips the
 * block list, and cleared items are scrolled over. m_niBlock, m_niMap and m_niGhost are -1 until
 * chosen, which is how the time-up path knows what it still has to fill in. The two lists share
 * Walk and WalkAndLeave, which tell them apart by the address of their movie.
 */
#include "APP/Layout/Target/MenuLayoutTargetB071a.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/Layout/Target/TargetMenuTexts.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Text/Encoding.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

using layout::SetSubState;
using layout::SubStateAs;

namespace pb = k529::protobuf;
using namespace target_screen;
using Sys::Device::GameInput;

constexpr const char* kBlockMovie = "MENU_D/B071/B071_02_01_SEL00";
constexpr const char* kMapMovie = "MENU_D/B071/B071_02_02_SEL00";
constexpr const char* kGhostMovie = "MENU_D/B071/B071_02_03_SEL00";
constexpr const char* kTutorialMovie = "MENU_D/B071/B071_02_04_TUTORIAL";
constexpr const char* kTutorialMovieR35 = "MENU_D/B071/B071_02_04_TUTORIAL_R35";

constexpr int kBlockTitle = 27;
constexpr int kMapTitle = 28;
constexpr int kGhostTitle = 26;
constexpr int kFooterKeys = 3;
constexpr int kClearedLabel = 26013;
constexpr int kMenuManagerWarmUps = 4;  ///< Menu scene updates before the first list shows.
constexpr int kGhostListLength = 10;
constexpr int kFirstExtraCourse = 47;  ///< Courses 47 to 49 belong to no region.
constexpr int kTokyoExtraCode = 13;
constexpr int kKanagawaExtraCode = 14;
constexpr int kMarkedCourse = 48;

struct Colour {
    int r, g, b;
};
// CountCleared picks the entry by the number of finished rounds modulo 5, and WriteColour indexes
// without a check, so the length of this table and that modulus must change together.
constexpr Colour kCycleColours[] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 255}, {255, 128, 0}, {0, 255, 255}};

bool IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

/// The block of a region id, or -1.
int BlockOfRegion(int regionId) {
    // Region ids start at 1 and run on through the blocks. If the first two blocks had 7 and 6
    // regions, region 8 would miss the range 1 to 7, first would become 8, and block 1 would be
    // the answer. Id 0 fits no block.
    int first = 1;
    for (int block = 0; block < MenuLayoutTargetB071a::kBlockCount; ++block) {
        const int count = MenuLayoutTargetB071a::kRegionsPerBlock[static_cast<size_t>(block)];
        if (regionId >= first && regionId < first + count) {
            return block;
        }
        first += count;
    }
    return -1;
}

LayoutTimerObject& Timer() {
    // This is the same countdown that the menu above this screen uses, so a pause or a time-up
    // here holds there too.
    return TargetMenuState::GetTimer();
}

}  // namespace

// All four movies are registered, though Create loads the tutorial and the block list only when
// they are needed. IsLoading and IsCreated therefore leave out the ones not in use.
MenuLayoutTargetB071a::MenuLayoutTargetB071a() {
    AddMovie(m_tutorial);
    AddMovie(m_block);
    AddMovie(m_map);
    AddMovie(m_ghost);
}

MenuLayoutTargetB071a::~MenuLayoutTargetB071a() {
    Sys::Printf(Sys::kLogInfo, "=============~MenuLayoutTargetB071a  \n");
}

bool MenuLayoutTargetB071a::IsDecide() const {
    return m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel);
}

bool MenuLayoutTargetB071a::IsBack() const {
    return m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorBrake);
}

int MenuLayoutTargetB071a::RegionId() const {
    return Mode::GameInfo::GetInstance().GetUserData().regionId;
}

void MenuLayoutTargetB071a::SetStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071a::Create(const MenuCommonParts* parts) {
    if (parts == nullptr) {
        Sys::Printf(Sys::kLogError, "MenuLayoutTargetB071a::Create : No CommonMenu\n");
    }
    Sys::Util::SysTextureReleaseBank(kBank);

    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::UserData user = game.GetUserData();
    // The flag is read before the bit is set. The bit is stored at once, so the tutorial counts as
    // seen from the creation of the screen, not from its end.
    m_bTutorial = (user.tutorials & pb::TUTORIAL_GHOST_CHALLENGE) == 0;
    user.tutorials |= pb::TUTORIAL_GHOST_CHALLENGE;
    game.SetUserData(user);

    // Must precede the creation of the movies, since m_bBlockInProgress decides whether the block
    // list is loaded at all.
    EvaluateBlocks();
    CountCleared();
    if (m_bTutorial) {
        CreateMovie(m_tutorial, game.IsSpecialCar(-1) ? kTutorialMovieR35 : kTutorialMovie);
    }
    if (!m_bBlockInProgress) {
        CreateMovie(m_block, kBlockMovie);
    }
    CreateMovie(m_map, kMapMovie);
    CreateMovie(m_ghost, kGhostMovie);

    m_bActive = false;
    m_pParts = parts;
    SetEnd(false);
    // The end id starts as a choice made; the ways back and the time-up during the fetch replace
    // it.
    m_Endid = kEndChosen;
    SetStep(&MenuLayoutTargetB071a::ModeLoadWait);
}

// Each call stands to the left of its ||, so all the needed movies are asked every time. With the
// operands swapped, one movie still loading would keep the later ones from being asked.
bool MenuLayoutTargetB071a::IsLoading() {
    bool loading = m_map.IsLoading();
    loading = m_ghost.IsLoading() || loading;
    if (!m_bBlockInProgress) {
        loading = m_block.IsLoading() || loading;
    }
    if (m_bTutorial) {
        loading = m_tutorial.IsLoading() || loading;
    }
    return loading;
}

bool MenuLayoutTargetB071a::IsCreated() const {
    return m_map.IsCreated() && m_ghost.IsCreated() && (m_bBlockInProgress || m_block.IsCreated()) &&
           (!m_bTutorial || m_tutorial.IsCreated());
}

// Frozen until the screen is made active, and again once it has ended, so ModeEnd takes effect
// once.
void MenuLayoutTargetB071a::Update() {
    if (m_bActive && !IsEnd()) {
        LayoutScreen::Update();
    }
}

void MenuLayoutTargetB071a::OnStep() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
}

void MenuLayoutTargetB071a::Remove() {
    RemoveAtOnce();
    m_pictures.RemoveCars();
    m_bActive = false;
}

// Draws the movie of the current step alone. While loading, fetching ghosts or at the end, nothing
// of this screen is drawn.
void MenuLayoutTargetB071a::Draw() {
    if (m_pStep == &MenuLayoutTargetB071a::ModeBlockSel) {
        m_block.Draw();
    } else if (m_pStep == &MenuLayoutTargetB071a::ModeMapSel) {
        m_map.Draw();
    } else if (m_pStep == &MenuLayoutTargetB071a::ModeGhostList) {
        m_ghost.Draw();
    } else if (m_pStep == &MenuLayoutTargetB071a::ModeTutorial) {
        m_tutorial.Draw();
    }
}

void MenuLayoutTargetB071a::DrawUpdateText() {
    if (m_pStep == &MenuLayoutTargetB071a::ModeBlockSel) {
        m_block.DrawUpdateText();
    } else if (m_pStep == &MenuLayoutTargetB071a::ModeMapSel) {
        m_map.DrawUpdateText();
    } else if (m_pStep == &MenuLayoutTargetB071a::ModeGhostList) {
        m_ghost.DrawUpdateText();
    } else if (m_pStep == &MenuLayoutTargetB071a::ModeTutorial) {
        m_tutorial.DrawUpdateText();
    }
}

// ---- The record -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071a::EvaluateBlocks() {
    // Derives each block's status from its courses. With four maps, four cleared ones make the
    // block cleared, whereas a single one cleared or started makes it in progress.
    const Mode::ChallengeInfo& record = Mode::GameInfo::GetInstance().GetUserData().challenge;
    m_niClearedBlocks = 0;
    m_bBlockInProgress = false;
    for (int block = 0; block < kBlockCount; ++block) {
        const int maps = kMapsPerBlock[static_cast<size_t>(block)];
        int started = 0;
        int cleared = 0;
        for (int map = 0; map < maps; ++map) {
            const int status = record.RgProgress[static_cast<size_t>(kCourses[static_cast<size_t>(block)][map])];
            started += status == kInProgress;
            cleared += status == kCleared;
        }
        int& status = m_blockStatus[static_cast<size_t>(block)];
        if (cleared == maps) {
            status = kCleared;
            ++m_niClearedBlocks;
        } else if (started > 0 || cleared > 0) {
            // With several blocks in progress the last one wins m_niBlock. If there is none,
            // m_niBlock is left alone, so a -1 survives for DefaultBlock to replace.
            status = kInProgress;
            m_bBlockInProgress = true;
            m_niBlock = block;
        } else {
            status = kUntouched;
        }
    }
}

// The total joins finished rounds and the current one: two rounds and 5 cleared courses give 2 *
// kCourseCount + 5. The product is formed in long long so that a huge round count is clamped and
// does not overflow.
void MenuLayoutTargetB071a::CountCleared() {
    const Mode::ChallengeInfo& record = Mode::GameInfo::GetInstance().GetUserData().challenge;
    const auto cleared = std::ranges::count(record.RgProgress, static_cast<int>(kCleared));
    const long long total = static_cast<long long>(record.RgClearCount) * kCourseCount + cleared;
    m_niClearedTotal = static_cast<int>(std::clamp<long long>(total, 0, kMaxClearedTotal));
    // The extra + 5 keeps the index valid for a negative count as well: 7 gives 2, and -1 gives 4.
    m_niColour = ((record.RgClearCount % 5) + 5) % 5;
}

// Reads the block in m_niBlock, so it has to run after that is settled and before DefaultMap.
// Slots beyond the block's own maps are marked untouched.
void MenuLayoutTargetB071a::FillMapStatus() {
    const Mode::ChallengeInfo& record = Mode::GameInfo::GetInstance().GetUserData().challenge;
    const int block = std::clamp(m_niBlock, 0, kBlockCount - 1);
    for (int slot = 0; slot < kMapSlots; ++slot) {
        m_mapStatus[static_cast<size_t>(slot)] =
            slot < kMapsPerBlock[static_cast<size_t>(block)]
                ? record.RgProgress[static_cast<size_t>(kCourses[static_cast<size_t>(block)][slot])]
                : kUntouched;
    }
}

// Looks for the nearest block not yet cleared, the lower one first at equal distance: from 3 the
// order is 3, 2, 4, 1, 5. The search starts at the player's home block in the Japanese locale and
// at 0 elsewhere or for an unknown region. If all are cleared, the answer is 0.
int MenuLayoutTargetB071a::DefaultBlock(int regionId) const {
    int start = 0;
    if (IsJapanese()) {
        start = std::max(BlockOfRegion(regionId), 0);
    }
    for (int distance = 0; distance < kBlockCount; ++distance) {
        for (const int block : {start - distance, start + distance}) {
            if (block >= 0 && block < kBlockCount && m_blockStatus[static_cast<size_t>(block)] != kCleared) {
                return block;
            }
        }
    }
    return 0;
}

// Prefers the player's home course, then the first one not cleared. Course numbers are one below
// region ids, so region 13 looks for course 12. Region 0, or a block with every map cleared, gives
// map 0, which may itself be cleared.
int MenuLayoutTargetB071a::DefaultMap(int regionId) const {
    if (regionId == 0) {
        return 0;
    }
    const int block = std::clamp(m_niBlock, 0, kBlockCount - 1);
    const int maps = kMapsPerBlock[static_cast<size_t>(block)];
    if (IsJapanese()) {
        for (int map = 0; map < maps; ++map) {
            if (kCourses[static_cast<size_t>(block)][map] == regionId - 1 &&
                m_mapStatus[static_cast<size_t>(map)] != kCleared) {
                return map;
            }
        }
    }
    for (int map = 0; map < maps; ++map) {
        if (m_mapStatus[static_cast<size_t>(map)] != kCleared) {
            return map;
        }
    }
    return 0;
}

// Turns a course into the code that is sent: course 0 gives 1, courses 47 and 48 both give 13, and
// 49 gives 14. Course 12 gives 13 too, so the code alone does not identify the course. The call
// also sets or clears m_bDefaultChallenge for course 48, so it is more than a lookup.
int MenuLayoutTargetB071a::QueryCode(int course) {
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->m_bDefaultChallenge = course == kMarkedCourse;
    }
    if (course == kFirstExtraCourse || course == kMarkedCourse) {
        return kTokyoExtraCode;
    }
    return course == kFirstExtraCourse + 2 ? kKanagawaExtraCode : course + 1;
}

std::string MenuLayoutTargetB071a::FullWidthNumber(int number) {
    return Sys::Utility::AsciiToFullWidth(std::to_string(std::clamp(number, 0, kMaxClearedTotal)));
}

// Fills only what is still open when the time is up. If the count ends in the block list on block
// 2, block 2 stays, the map becomes its default and the ghost the one of the player's own level.
// The order matters, because the map's default is read from the chosen block.
void MenuLayoutTargetB071a::CommitDefaults() {
    if (m_niBlock < 0) {
        EvaluateBlocks();
        if (m_niBlock < 0) {
            m_niBlock = DefaultBlock(RegionId());
        }
    }
    if (m_niMap < 0) {
        FillMapStatus();
        m_niMap = DefaultMap(RegionId());
    }
    if (m_niGhost < 0) {
        const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
        m_niOwnLevel = accessor != nullptr ? accessor->GetUserGhostLevel() : 1;
        m_niGhost = m_niOwnLevel;
    }
}

// Hands the choice over and must run before ModeEnd resets the three cursors. The whole record is
// copied, changed and set back, so its other fields survive.
void MenuLayoutTargetB071a::Decide() {
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::ChallengeInfo record = game.GetUserData().challenge;
    const int block = std::clamp(m_niBlock, 0, kBlockCount - 1);
    const int map = std::clamp(m_niMap, 0, kMapSlots - 1);
    // The id counts from 1 and the position from 0: the third block is stored as id 3 and position
    // 2.
    record.SelectedBlockID = block + 1;
    record.SelectedBlockPos = block;
    record.SelectedPrefId = kCourses[static_cast<size_t>(block)][static_cast<size_t>(map)];
    record.SelectedPrefPos = map;
    std::ranges::copy(kCourses[static_cast<size_t>(block)], record.PrefIdInBlock.begin());
    record.NumOfPrefInBlock = kMapsPerBlock[static_cast<size_t>(block)];
    // A ghost counts as weak only below the player's own level; an equal one does not.
    record.IsWeakRival = m_niGhost < m_niOwnLevel;
    record.TotalBlockNum = kBlockCount;
    record.CompletedBlockNum = m_niClearedBlocks;
    game.SetChallengeInfo(record);

    TargetMenuState::SetRootId(pb::GHOST_CHALLENGE);
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        if (TargetGhostCarData* list = accessor->GetRootList()) {
            // The ghost cursor counts from 1 like the levels, the list's entries from 0, so cursor
            // 5 selects entry 4.
            list->Select(m_niGhost - 1);
        }
    }
}

// ---- The block and map lists ------------------------------------------------------------------------------------

int MenuLayoutTargetB071a::ItemCount(const FlashCommonInOut& movie) const {
    // Any movie other than m_block is taken for the map list, so these helpers must not be called
    // with the ghost or tutorial movie.
    return &movie == &m_block ? kBlockCount : kMapsPerBlock[static_cast<size_t>(std::clamp(m_niBlock, 0, 9))];
}

int MenuLayoutTargetB071a::ItemStatus(const FlashCommonInOut& movie, int item) const {
    if (item < 0 || item >= ItemCount(movie)) {
        return kUntouched;
    }
    return &movie == &m_block ? m_blockStatus[static_cast<size_t>(item)] : m_mapStatus[static_cast<size_t>(item)];
}

// Returns the member itself, so Walk moves the right cursor by assigning to it.
int& MenuLayoutTargetB071a::Cursor(const FlashCommonInOut& movie) {
    return &movie == &m_block ? m_niBlock : m_niMap;
}

void MenuLayoutTargetB071a::WriteCompletion(FlashCommonInOut& movie) {
    const int cursor = Cursor(movie);
    for (int slot = 0; slot < kWindowSlots; ++slot) {
        // Slot 4 is the item under the cursor. At cursor 2, slot 2 shows item 0, and slots 0 and 1
        // would be items -2 and -1; such slots are not written.
        const int item = cursor - 4 + slot;
        if (item >= 0 && item < ItemCount(movie)) {
            menu::SetInt(movie, common::FormatMessageText("sel_complete0%d", {slot}).c_str(),
                         ItemStatus(movie, item) / 2);
        }
    }
}

// Also plans the next walk: each count is the distance to the nearest item not cleared on that
// side, 0 if there is none. At cursor 2 with items 3 and 4 cleared and 5 open, the right count is
// 3. Resetting the direction ends a walk in progress.
void MenuLayoutTargetB071a::WriteArrows(FlashCommonInOut& movie) {
    const int cursor = Cursor(movie);
    m_niDirection = 0;
    m_niLeftSteps = 0;
    m_niRightSteps = 0;
    for (int item = cursor + 1; item < ItemCount(movie); ++item) {
        if (ItemStatus(movie, item) != kCleared) {
            m_niRightSteps = item - cursor;
            break;
        }
    }
    for (int item = cursor - 1; item >= 0; --item) {
        if (ItemStatus(movie, item) != kCleared) {
            m_niLeftSteps = cursor - item;
            break;
        }
    }
    menu::SetInt(movie, "cursor_select01", m_niRightSteps != 0 ? 0 : 1);
    menu::SetInt(movie, "cursor_select00", m_niLeftSteps != 0 ? 0 : 1);
}

void MenuLayoutTargetB071a::WriteColour(FlashCommonInOut& movie) const {
    const Colour& colour = kCycleColours[m_niColour];
    menu::SetInt(movie, "map_color_r00", colour.r);
    menu::SetInt(movie, "map_color_g00", colour.g);
    menu::SetInt(movie, "map_color_b00", colour.b);
}

// The movie owns the position: keys only request a scroll, and the cursor follows once get_cur_pos
// has changed. A move onto a cleared item continues by itself. With 3 steps to the right, the key
// causes the first move, two more are requested here, and on arrival the count is 1, so
// WriteArrows stops the walk and plans anew.
MenuLayoutTargetB071a::Walked MenuLayoutTargetB071a::Walk(FlashCommonInOut& movie) {
    // While the list scrolls, neither keys nor the automatic walk act. During a walk the direction
    // branches come first, so the player cannot stop or decide on a cleared item.
    if (menu::GetInt(movie, "get_scene_scroll") == 0) {
        if (m_niDirection > 0) {
            if (m_niRightSteps-- == 1) {
                WriteArrows(movie);
            } else {
                menu::SetInt(movie, "sel_select00_next", 1);
            }
        } else if (m_niDirection < 0) {
            if (m_niLeftSteps-- == 1) {
                WriteArrows(movie);
            } else {
                menu::SetInt(movie, "sel_select00_next", -1);
            }
        } else if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorLeft) && m_niLeftSteps != 0) {
            menu::SetInt(movie, "sel_select00_next", -1);
        } else if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorRight) && m_niRightSteps != 0) {
            menu::SetInt(movie, "sel_select00_next", 1);
        } else if (IsDecide()) {
            m_bDecideNoted = true;
        } else if (IsBack()) {
            m_bBackNoted = true;
        }
    }
    const int position = menu::GetInt(movie, "get_cur_pos");
    int& cursor = Cursor(movie);
    if (position != cursor) {
        // A move wins over a decision in the same frame, which is then not taken.
        m_niDirection = position > cursor ? 1 : -1;
        cursor = position;
        WriteCompletion(movie);
        PlayMove(movie);
        m_bDecideNoted = false;
        m_bBackNoted = false;
        return Walked::Nothing;
    }
    // Reading and clearing at once makes a press count for one frame only. A decision outranks a
    // time-up in the same frame, and a time-up outranks going back.
    const bool decide = std::exchange(m_bDecideNoted, false);
    const bool back = std::exchange(m_bBackNoted, false);
    if (decide) {
        // Only a decision taken stops the count while the screens change.
        Timer().SetPause(true);
        LeaveChoice(movie, Cover(), Leave::Decide);
        return Walked::Decide;
    }
    if (Timer().IsTimeUp()) {
        // Time-up always leaves, also on a cleared item: the defaults are raced.
        LeaveChoice(movie, Cover(), Leave::TimeUp);
        return Walked::TimeUp;
    }
    if (back) {
        LeaveChoice(movie, Cover(), Leave::Back);
        return Walked::Back;
    }
    return Walked::Nothing;
}

// ---- Steps ------------------------------------------------------------------------------------------------------

void MenuLayoutTargetB071a::ModeLoadWait() {
    if (IsLoading() || !IsCreated()) {
        return;
    }
    m_pictures.KeepPlaceholders(m_ghost);
    // Cleared before the step changes, so the tutorial movie no longer counts in IsLoading and
    // IsCreated.
    if (m_bTutorial) {
        m_bTutorial = false;
        SetStep(&MenuLayoutTargetB071a::ModeTutorial);
    } else if (m_bBlockInProgress) {
        SetStep(&MenuLayoutTargetB071a::ModeMapSel);
    } else {
        SetStep(&MenuLayoutTargetB071a::ModeBlockSel);
    }
    if (TargetDataAccessor* accessor = TargetDataAccessor::GetInstance()) {
        accessor->ResetChallenge();
    }
    MenuLayoutCover* cover = Cover();
    ChooseHeader(cover);
    if (cover != nullptr) {
        cover->SetFooterKey(kFooterKeys, 2);
        cover->SetSubInfo(0, 0);
    }
    for (int warmUp = 0; warmUp < kMenuManagerWarmUps; ++warmUp) {
        Game::MenuManager::Update();
    }
}

void MenuLayoutTargetB071a::ModeTutorial() {
    // The tutorial keeps its progress in the same m_niSubState; SetStep zeroes it for the list
    // that follows.
    if (TutorialFrame(m_niSubState, m_tutorial, m_tutorial, nullptr, IsDecide())) {
        SetStep(m_bBlockInProgress ? &MenuLayoutTargetB071a::ModeMapSel : &MenuLayoutTargetB071a::ModeBlockSel);
    }
}

void MenuLayoutTargetB071a::ModeBlockSel() {
    Timer().Update();
    switch (SubStateAs<WalkStep>(m_niSubState)) {
    case WalkStep::Prepare:
        // A block kept from before is used again, so coming back from the maps reopens the list
        // where the player left it.
        if (m_niBlock < 0) {
            m_niBlock = DefaultBlock(RegionId());
        }
        menu::SetInt(m_block, "default_cur_pos", m_niBlock);
        menu::SetInt(m_block, "items_max", kBlockCount);
        WriteColour(m_block);
        for (int block = 0; block < kBlockCount; ++block) {
            menu::SetInt(m_block, common::FormatMessageText("block_complete0%d", {block}).c_str(),
                         m_blockStatus[static_cast<size_t>(block)] / 2);
        }
        WriteCompletion(m_block);
        menu::SetInt(m_block, "sel_select00_next", 0);
        WriteArrows(m_block);
        // A press noted during an earlier showing must not decide in this one.
        m_bDecideNoted = false;
        m_bBackNoted = false;
        AddMenuLayoutText("sub_txt00", "");
        BringIn(m_block, kBlockTitle);
        SetSubState(m_niSubState, WalkStep::WaitIn);
        break;
    case WalkStep::WaitIn:
        if (m_block.IsInEnd()) {
            SetSubState(m_niSubState, WalkStep::Walk);
        }
        break;
    // Walking and all the ways out are handled by WalkAndLeave, which reads the same sub-state.
    default:
        WalkAndLeave(m_block, &MenuLayoutTargetB071a::ModeMapSel, &MenuLayoutTargetB071a::BackFromBlocks);
        break;
    }
}

// Call it after the variables are written: the movie gets one update with them before it comes in.
void MenuLayoutTargetB071a::BringIn(FlashCommonInOut& movie, int title) {
    movie.Update();
    movie.In();
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTitle(title);
        cover->SetTimeCountdown(Timer().GetCount());
        cover->In();
    }
}

// Counterpart of the pause that a decision sets in Walk. The count resumes only when the next list
// stands, so the change of screens costs the player no time, and the cover is given the current
// count again.
bool MenuLayoutTargetB071a::IsInAndCounting(FlashCommonInOut& movie) {
    if (!movie.IsInEnd()) {
        return false;
    }
    if (Timer().IsPaused()) {
        Timer().SetPause(false);
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetTimeCountdown(Timer().GetCount());
        }
    }
    return true;
}

// The back end id makes the menu skip the ghost lock and show its items again.
void MenuLayoutTargetB071a::BackFromBlocks() {
    m_niBlock = -1;
    m_Endid = kEndBack;
    SetStep(&MenuLayoutTargetB071a::ModeEnd);
}

// Forgets the map, so the next block starts at its own default. A block in progress was entered
// without the block list, so from there the way back leaves the screen.
void MenuLayoutTargetB071a::BackFromMaps() {
    m_niMap = -1;
    if (m_bBlockInProgress) {
        m_Endid = kEndBack;
        SetStep(&MenuLayoutTargetB071a::ModeEnd);
    } else {
        SetStep(&MenuLayoutTargetB071a::ModeBlockSel);
    }
}

// Each way out waits until the movie has gone before the step changes, since Draw follows the step
// and would cut the movie off. The decided argument becomes the next step, whereas the back
// argument is called at once, because it picks the next step itself.
void MenuLayoutTargetB071a::WalkAndLeave(FlashCommonInOut& movie, Step decided, Step back) {
    switch (SubStateAs<WalkStep>(m_niSubState)) {
    case WalkStep::Walk:
        switch (Walk(movie)) {
        case Walked::Decide:
            SetSubState(m_niSubState, WalkStep::LeaveDecided);
            break;
        case Walked::TimeUp:
            SetSubState(m_niSubState, WalkStep::LeaveTimeUp);
            break;
        case Walked::Back:
            SetSubState(m_niSubState, WalkStep::LeaveBack);
            break;
        case Walked::Nothing:
            break;
        }
        break;
    case WalkStep::LeaveTimeUp:
        if (movie.IsOutEnd()) {
            // A time-up goes straight to the ghosts from either list, so what the skipped stages
            // would have chosen is filled in here.
            CommitDefaults();
            SetStep(&MenuLayoutTargetB071a::ModeGhostFetch);
        }
        break;
    case WalkStep::LeaveDecided:
        if (movie.IsOutEnd()) {
            SetStep(decided);
        }
        break;
    case WalkStep::LeaveBack:
    default:
        if (movie.IsOutEnd()) {
            (this->*back)();
        }
        break;
    }
}

void MenuLayoutTargetB071a::ModeMapSel() {
    Timer().Update();
    switch (SubStateAs<WalkStep>(m_niSubState)) {
    case WalkStep::Prepare: {
        // Comes before DefaultMap, which would otherwise judge the maps by the previous block's
        // status.
        FillMapStatus();
        if (m_niMap < 0) {
            m_niMap = DefaultMap(RegionId());
        }
        WriteColour(m_map);
        const int maps = ItemCount(m_map);
        for (int map = 0; map < maps; ++map) {
            menu::SetInt(m_map, common::FormatMessageText("map_complete0%d", {map}).c_str(),
                         m_mapStatus[static_cast<size_t>(map)]);
        }
        menu::SetInt(m_map, "default_cur_pos", m_niMap);
        menu::SetInt(m_map, "items_max", maps);
        menu::SetInt(m_map, "block_select00", m_niBlock);
        menu::SetInt(m_map, "sel_select00_next", 0);
        WriteCompletion(m_map);
        WriteArrows(m_map);
        m_bDecideNoted = false;
        m_bBackNoted = false;
        AddMenuLayoutText("title_txt02", FullWidthNumber(m_niClearedTotal));
        AddMenuLayoutText("title_txt01", menu::Message(kClearedLabel));
        AddMenuLayoutText("title_txt00", TargetMenuTexts::MakeChallengeTitleText(m_text, m_niBlock, -1));
        BringIn(m_map, kMapTitle);
        SetSubState(m_niSubState, WalkStep::WaitIn);
        break;
    }
    case WalkStep::WaitIn:
        if (IsInAndCounting(m_map)) {
            SetSubState(m_niSubState, WalkStep::Walk);
        }
        break;
    default:
        WalkAndLeave(m_map, &MenuLayoutTargetB071a::ModeGhostFetch, &MenuLayoutTargetB071a::BackFromMaps);
        break;
    }
}

// Requests the ghosts of the chosen course and waits for them. The step does not update the
// countdown itself, so the time-up asked for below was normally reached in the list before.
void MenuLayoutTargetB071a::ModeGhostFetch() {
    const int block = std::clamp(m_niBlock, 0, kBlockCount - 1);
    const int course = kCourses[static_cast<size_t>(block)][static_cast<size_t>(std::clamp(m_niMap, 0, 7))];
    // The challenge's summary is filled with default ghosts where the server has none, so it is never empty.
    const TargetListFetch::Request request{
        .send = [this, course](
                    TargetDataAccessor& accessor) { accessor.SendGhostSummaryForChallenge(QueryCode(course), course); },
        .list = [](TargetDataAccessor& accessor) { return accessor.GetGhostSummary(); },
        .listMovie = &m_ghost,
        .placeBackground = false,
        .emptyFails = false,
        .reportedCount = true,
    };
    switch (m_fetch.Update(m_niSubState, request, m_shared, m_pParts, m_pictures, IsDecide())) {
    case TargetListFetch::Result::Ready:
        // After a time-up the ghost list is never shown: CommitDefaults has already set the ghost,
        // so the choice is written at once. This is the path that reports the time-up end id.
        if (Timer().IsTimeUp()) {
            Decide();
            m_Endid = kEndTimeUp;
            SetStep(&MenuLayoutTargetB071a::ModeEnd);
        } else {
            SetStep(&MenuLayoutTargetB071a::ModeGhostList);
        }
        break;
    case TargetListFetch::Result::Failed:
        SetStep(&MenuLayoutTargetB071a::ModeEnd);
        break;
    case TargetListFetch::Result::Running:
        break;
    }
}

// Runs when the list opens and after every move, because the visible window depends on the
// position. A missing summary leaves the movie as it is, and more than 10 entries are cut to 10.
void MenuLayoutTargetB071a::FillGhostList() {
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    const TargetGhostSummary* list = accessor != nullptr ? accessor->GetGhostSummary() : nullptr;
    if (list == nullptr) {
        return;
    }
    const int count = std::min(list->GetEntryCount(), kGhostListLength);
    for (int n = 0; n < count; ++n) {
        const TargetGhost_Car_data* entry = list->GetItem(n);
        Sys::Printf(Sys::kLogInfo, "***** GHOST:%d, LEVEL:%d, DEFAULT:%d *********\n", n, entry->ghostLevel,
                    entry->nonhuman ? 1 : 0);
    }
    menu::SetInt(m_ghost, "items_max", count);
    m_ghost.CleanFontCache();
    const int course =
        kCourses[static_cast<size_t>(std::clamp(m_niBlock, 0, 9))][static_cast<size_t>(std::clamp(m_niMap, 0, 7))];
    FillChallengeListWindow(m_ghost, *list, course, kGhostListLength);
    FillLogoWindow(m_ghost, *list);
    m_pictures.Show(m_ghost, count);
    m_pictures.UpdateWorks();
}

// Offers one ghost for each level and begins at the player's own. Unlike the two lists before,
// nothing is skipped, so each key moves by a single entry.
void MenuLayoutTargetB071a::ModeGhostList() {
    Timer().Update();
    MenuLayoutCover* cover = Cover();
    const int block = std::clamp(m_niBlock, 0, kBlockCount - 1);
    const int course = kCourses[static_cast<size_t>(block)][static_cast<size_t>(std::clamp(m_niMap, 0, 7))];
    switch (SubStateAs<ChoiceStep>(m_niSubState)) {
    case ChoiceStep::Prepare: {
        m_ghost.CleanFontCache();
        const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
        m_niOwnLevel = accessor != nullptr ? accessor->GetUserGhostLevel() : 1;
        // Set on every entry, so a return from the map list starts at the own level again and not
        // at the last position.
        m_niGhost = m_niOwnLevel;
        menu::SetInt(m_ghost, "map_select00", course);
        menu::SetInt(m_ghost, "default_cur_pos", m_niGhost);
        // The current position is written as well as the default. Choose compares it with
        // m_niGhost, and a value left from an earlier showing would be taken for a move.
        menu::SetInt(m_ghost, "get_cur_pos", m_niGhost);
        menu::SetInt(m_ghost, "sel_select00_next", 0);
        menu::SetInt(m_ghost, "yl_select00", m_niOwnLevel);
        AddMenuLayoutText("title_txt00", TargetMenuTexts::MakeChallengeTitleText(m_text, block, course));
        FillGhostList();
        m_bDecideNoted = false;
        m_bBackNoted = false;
        BringIn(m_ghost, kGhostTitle);
        SetSubState(m_niSubState, ChoiceStep::WaitIn);
        break;
    }
    case ChoiceStep::WaitIn:
        if (IsInAndCounting(m_ghost)) {
            SetSubState(m_niSubState, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose: {
        if (menu::GetInt(m_ghost, "get_scene_scroll") == 0) {
            if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorLeft)) {
                menu::SetInt(m_ghost, "sel_select00_next", -1);
            } else if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorRight)) {
                menu::SetInt(m_ghost, "sel_select00_next", 1);
            } else if (IsDecide()) {
                m_bDecideNoted = true;
            } else if (IsBack()) {
                m_bBackNoted = true;
            }
        }
        const int position = menu::GetInt(m_ghost, "get_cur_pos");
        // A move discards a press noted in the same frame, so the player never races a ghost that
        // had just scrolled away.
        if (position != m_niGhost) {
            m_niGhost = position;
            PlayMove(m_ghost);
            FillGhostList();
            m_bDecideNoted = false;
            m_bBackNoted = false;
            break;
        }
        const bool decide = std::exchange(m_bDecideNoted, false);
        const bool back = std::exchange(m_bBackNoted, false);
        // Time-up takes the ghost under the cursor and ends exactly like a decision, with the end
        // id still saying that a choice was made. Both pause the count, and both win over going
        // back.
        if (decide || Timer().IsTimeUp()) {
            Timer().SetPause(true);
            LeaveChoice(m_ghost, cover, decide ? Leave::Decide : Leave::TimeUp);
            SetSubState(m_niSubState, ChoiceStep::Leave);
        } else if (back) {
            LeaveChoice(m_ghost, cover, Leave::Back);
            SetSubState(m_niSubState, ChoiceStep::LeaveBack);
        }
        break;
    }
    case ChoiceStep::Leave:
        if (m_ghost.IsOutEnd()) {
            // The cursors are still valid here; the step that follows clears them.
            Decide();
            SetStep(&MenuLayoutTargetB071a::ModeEnd);
        }
        break;
    case ChoiceStep::LeaveBack:
    default:
        if (m_ghost.IsOutEnd()) {
            // The map is kept, so the map list reopens on the course just left.
            m_niGhost = -1;
            SetStep(&MenuLayoutTargetB071a::ModeMapSel);
        }
        break;
    }
}

// Sets the end flag, which stops further updates. The cursors return to -1 because Create does not
// reset them, and the next visit would otherwise take them for choices already made.
void MenuLayoutTargetB071a::ModeEnd() {
    SetEnd(true);
    m_niSubState = 0;
    m_niBlock = -1;
    m_niMap = -1;
    m_niGhost = -1;
}
