/*
 * Steers a menu screen that searches for other players' cars by name, by region and level, or by
 * code, then fetches the ghost list of the chosen car. One member-function pointer holds the
 * current step, which OnStep runs, and m_s_mode holds the sub-state within it. Choice steps bring
 * their movie in with ScreenIn, read keys in SelectUpdate, record the outcome in m_Endid through
 * SelectEnd, and pick the next step once WaitOutEnd sees everything gone. Request steps are thin
 * calls to NetWait, which sends, waits for the list and moves on. The way out starts with
 * LeaveToEnd, and ModeEnd reports the end when the background has gone.
 */
#include "APP/Layout/Target/MenuLayoutTargetB072.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"
#include "APP/Layout/Target/MenuLayoutTargetB072Detail.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

namespace pb = k529::protobuf;
using namespace rival_search;
using namespace target_screen;
using Sys::Device::GameInput;

constexpr const char* kTutorialMovie = "MENU_D/B072/B072_5_TUTORIAL";
constexpr const char* kTopMovie = "MENU_D/B072/B072_01_01_SEL00";
constexpr const char* kLevelMovie = "MENU_D/B072/B072_02_03_SEL00";
constexpr const char* kNameMovie = "MENU_D/B072/B072_03_01_NAME_INPUT00";
constexpr const char* kRegionMovie = "MENU_D/B072/B072_03_04_SEL00";
constexpr const char* kMakerMovie = "MENU_D/B072/B072_02_05_SEL00";
constexpr const char* kCourseMovie = "MENU_D/B071/B071_04_03_02_SEL00";
constexpr const char* kList0Movie = "MENU_D/B072/B072_RIVAL_SEL00";
constexpr const char* kList1Movie = "MENU_D/B072/B072_RIVAL_SEL01";
constexpr const char* kModelMovie = "MENU_D/B072/B072_RIVAL_SEL02";
constexpr const char* kBackgroundMovie = "COM/CMN_BG03";
constexpr const char* kCodeMovie = "MENU_D/B072/B072_04_01_SEARCH_INPUT00";

// A ghost list brings no cars to picture, so NetWait skips car creation and the result check for
// it.
bool IsCarSummary(int kind) {
    return kind != B072::kRequestGhostList;
}

// The code search and unlisted values share the default. kRequestGhostList would land there too,
// so ListOf has to handle it before calling this.
CarSearchKind SearchKindOf(int kind) {
    switch (kind) {
    case B072::kRequestName:
        return CarSearchKind::Name;
    case B072::kRequestNameRegion:
        return CarSearchKind::NameRegion;
    case B072::kRequestNameRegionMaker:
        return CarSearchKind::NameRegionMaker;
    case B072::kRequestNameModel:
        return CarSearchKind::NameRegionMakerModel;
    case B072::kRequestLevel:
        return CarSearchKind::RegionLevel;
    case B072::kRequestLevelModel:
        return CarSearchKind::RegionLevelMakerModel;
    default:
        return CarSearchKind::Code;
    }
}

}  // namespace

MenuLayoutTargetB072::MenuLayoutTargetB072() {
    m_niRegionListKind =
        Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP ? kPrefectures : kCountries;
    // The same start value that ResetSearchTables restores before a name or level search.
    for (auto& region : m_makers) {
        region.fill(1);
    }
    // 2 marks a level row as empty: SelectUpdate answers a decision on such a row with the refusal
    // tone.
    m_levelRows.fill(2);
    // The tutorial is registered even when it has been seen, although Create loads its movie only
    // for a first visit.
    for (FlashCommonInOut* movie : {&m_tutorial, &m_top, &m_name, &m_list1, &m_list0, &m_region, &m_maker, &m_model,
                                    &m_course, &m_background, &m_level, &m_code}) {
        AddMovie(*movie);
    }
}

MenuLayoutTargetB072::~MenuLayoutTargetB072() = default;

// The key input exists only after ModeTop has opened the name route. Send asks for the name with
// every request, so the level and code routes arrive here without one and get an empty string.
std::string MenuLayoutTargetB072::SearchedName() const {
    return m_pKeys != nullptr ? m_pKeys->GetInputString(-1) : std::string();
}

int MenuLayoutTargetB072::OwnRegion() const {
    return Mode::GameInfo::GetInstance().GetUserData().regionId;
}

bool MenuLayoutTargetB072::IsJapanese() const {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

bool MenuLayoutTargetB072::IsBusy() const {
    return IsCarSetting() || m_CarUtilEx.IsBusy();
}

// Null means either that there is no target data or that the reply has not come yet. NetWait tests
// the accessor as well to tell the two apart.
TargetGhostCarData* MenuLayoutTargetB072::ListOf(int kind) const {
    TargetDataAccessor* accessor = Accessor();
    if (accessor == nullptr) {
        return nullptr;
    }
    if (kind == kRequestGhostList) {
        return accessor->GetGhostList();
    }
    return accessor->GetCarSummary(SearchKindOf(kind));
}

// Steps share m_s_mode, so it has to restart with each change; setting m_pStep alone would let the
// new step begin in the middle of its sequence. A caller must not write a sub-state of the old
// step afterwards.
void MenuLayoutTargetB072::SetStep(Step step) {
    m_pStep = step;
    m_s_mode = 0;
}

// ---- Life cycle -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::Create(const MenuCommonParts* parts) {
    Sys::Util::SysTextureReleaseBank(kBank);
    const std::pair<FlashCommonInOut*, const char*> movies[] = {
        {&m_top, kTopMovie},     {&m_level, kLevelMovie},           {&m_name, kNameMovie},   {&m_region, kRegionMovie},
        {&m_maker, kMakerMovie}, {&m_course, kCourseMovie},         {&m_list0, kList0Movie}, {&m_list1, kList1Movie},
        {&m_model, kModelMovie}, {&m_background, kBackgroundMovie}, {&m_code, kCodeMovie},
    };
    // The tutorial is missing from this list because it is loaded further down, and only if
    // needed.
    for (const auto& [movie, name] : movies) {
        CreateMovie(*movie, name, false);
    }
    Sys::Font::Load(kFont);
    m_niTutorialSeen = 0;
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // This is a copy, so the tutorial bit takes effect only through SetUserData below.
    Mode::UserData user = game.GetUserData();
    // Read before the bit is set, or the first visit would already count as seen. The bit is
    // stored here and not after the tutorial, so leaving early still uses up the one showing.
    const bool seen = (user.tutorials & pb::TUTORIAL_GHOST_SEARCH) != 0;
    user.tutorials |= pb::TUTORIAL_GHOST_SEARCH;
    game.SetUserData(user);
    // IsLoading and ModeLoadWait test the same flag. They must agree with this branch, otherwise
    // they would wait for a tutorial movie that was never created.
    if (seen) {
        m_niTutorialSeen = 1;
    } else {
        CreateMovie(m_tutorial, kTutorialMovie, false);
    }
    m_niListCursor = 2;
    m_niRoute = kRouteName;
    SetEnd(false);
    m_pParts = parts;
    // Holds ModeLoadWait even after loading has finished, so the screen does not appear before it
    // is started.
    m_bStarted = false;
    m_pShown = nullptr;
    SetStep(&B072::ModeLoadWait);
}

bool MenuLayoutTargetB072::IsLoading() {
    bool loading = false;
    for (FlashCommonInOut* movie : {&m_top, &m_level, &m_name, &m_region, &m_maker, &m_course, &m_list0, &m_list1,
                                    &m_model, &m_background, &m_code}) {
        // The call stands left of the || so that each movie is asked. The other way round, the
        // first one still loading would short-circuit the rest.
        loading = movie->IsLoading() || loading;
    }
    if (m_niTutorialSeen == 0) {
        loading = m_tutorial.IsLoading() || loading;
    }
    return loading;
}

void MenuLayoutTargetB072::OnStep() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
}

// Car work advances apart from the steps, so it goes on while NetWait sits in Settle until
// IsCarSetting turns false.
void MenuLayoutTargetB072::OnUpdate() {
    CarSetUpdate();
    m_CarUtilEx.UpdateWorks();
}

void MenuLayoutTargetB072::Remove() {
    // In the order of the members, not of their frame.
    RemoveAtOnce({&m_tutorial, &m_top, &m_level, &m_name, &m_region, &m_maker, &m_course, &m_list0, &m_list1, &m_model,
                  &m_background, &m_code});
    Sys::Font::Unload(kFont);
    m_CarUtilEx.RemoveCars();
    // ModeTop creates the key input only when there is none, and Create does not clear it, so it
    // has to go here for the next visit to start with fresh input.
    m_pKeys.reset();
}

// The background comes first so that the current movie lies over it. During a request and at the
// end m_pShown is null and only the background is drawn.
void MenuLayoutTargetB072::Draw() {
    m_background.Draw();
    if (m_pShown != nullptr) {
        m_pShown->Draw();
    }
}

void MenuLayoutTargetB072::DrawUpdateText() {
    m_background.DrawUpdateText();
    if (m_pShown != nullptr) {
        m_pShown->DrawUpdateText();
    }
}

// ---- What every step uses ---------------------------------------------------------------------------------------

void MenuLayoutTargetB072::ScreenIn(FlashCommonInOut& movie, int header, int footerKeys, int title) {
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetSubInfo(0, 0);
        // A locked header keeps its type; the footer, title and countdown are still set.
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(header);
        }
        cover->SetFooterKey(footerKeys, 2);
        cover->SetTitle(title);
        cover->SetTimeCountdown(Timer().GetCount());
        cover->In();
    }
    movie.In();
    movie.SetDrawEnable(true);
    SetSubState(m_s_mode, ChoiceStep::WaitIn);
}

// Only notes the outcome in m_Endid and starts the way out. The next step is chosen later, when
// WaitOutEnd finds the movies gone. A time-up sounds like a decision but stays distinct in
// m_Endid.
void MenuLayoutTargetB072::SelectEnd(FlashCommonInOut& movie, How how) {
    switch (how) {
    case kDecide:
        movie.PlaySE(kToneDecide);
        m_Endid = kEndDecide;
        menu::SetInt(movie, "get_scene_back", 0);
        break;
    case kBack:
        movie.PlaySE(kToneBack);
        m_Endid = kEndBack;
        // Written before Out() below, so the movie already has the direction when it starts to
        // leave. Only going back uses 1.
        menu::SetInt(movie, "get_scene_back", 1);
        break;
    case kTimeUp:
        movie.PlaySE(kToneDecide);
        m_Endid = kEndTimeUp;
        menu::SetInt(movie, "get_scene_back", 0);
        break;
    }
    movie.Out();
    if (MenuLayoutCover* cover = Cover()) {
        cover->Out();
    }
    SetSubState(m_s_mode, ChoiceStep::Leave);
}

// Both the cover and the movie have to be out; a missing cover counts as out. On true the step has
// already changed and its sub-state is reset, so the caller should do its handover work and
// return.
bool MenuLayoutTargetB072::WaitOutEnd(FlashCommonInOut& movie, Step next) {
    const MenuLayoutCover* cover = Cover();
    if ((cover != nullptr && !cover->IsOutEnd()) || !movie.IsOutEnd()) {
        return false;
    }
    SetStep(next);
    return true;
}

bool MenuLayoutTargetB072::HandOver(FlashCommonInOut& movie, Step decided, Step back) {
    // Anything but a decision or a step back, such as a time-up, goes to the end.
    const Step next = m_Endid == kEndDecide ? decided : m_Endid == kEndBack ? back : &B072::ModeEnd;
    if (!WaitOutEnd(movie, next)) {
        return false;
    }
    // Compares the step and not m_Endid, so a caller that passes ModeEnd as its decided or back
    // step gets the background sent out too.
    if (next == &B072::ModeEnd) {
        LeaveToEnd();
    }
    return true;
}

// ModeEnd waits for the background to be out, so this has to go along with every change to that
// step; without it the screen would not report its end.
void MenuLayoutTargetB072::LeaveToEnd() {
    m_background.Out();
}

// The cursor has two possible owners. For kScreenCursor this method moves it and tells the movie;
// for the list kinds the movie moves it and this method follows. Decide goes before back and back
// before time-up, so a decision made as the time runs out still counts.
void MenuLayoutTargetB072::SelectUpdate(FlashCommonInOut& movie, SelectKind kind) {
    auto [direction, decide, back] = ReadMenuKeys(m_pInput.get());
    if (kind == kScreenCursor) {
        const int before = m_SelSelect;
        // Stops at the ends without wrapping: a step of -1 at 0 leaves 0, and no move tone plays.
        m_SelSelect = std::clamp(m_SelSelect + direction, 0, kWays - 1);
        if (m_SelSelect != before) {
            PlayMove(movie);
        }
        menu::SetInt(movie, "sel_select00", m_SelSelect);
    } else {
        // While the list scrolls the selection is still changing, so keys are dropped. A time-up
        // still gets through below.
        if (menu::GetInt(movie, "get_scene_scroll") == 1) {
            decide = false;
            back = false;
        } else if (direction != 0) {
            menu::SetInt(movie, "sel_select00_next", direction);
        }
        // The movie may not follow a requested move, so the tone depends on the position it
        // reports and not on the key.
        const int position = menu::GetInt(movie, "get_cur_pos");
        if (position != m_SelSelect) {
            PlayMove(movie);
        }
        m_SelSelect = position;
    }
    if (decide) {
        // The range is checked before the table is read, because the position comes from the
        // movie.
        const bool emptyLevel = kind == kSelectLevelRows && m_SelSelect >= 0 && m_SelSelect < kLevelRows &&
                                m_levelRows[static_cast<size_t>(m_SelSelect)] == 2;
        const TargetGhostCarData* levelList = ListOf(kRequestLevel);
        // Position 1 of the level list needs a full search result; a missing list, or one entry
        // short of kFullLevelList, refuses it.
        const bool shortList = kind == kSelectLevelList && m_SelSelect == 1 &&
                               (levelList == nullptr || levelList->GetEntryCount() < kFullLevelList);
        // A refused decision leaves the step as it is. A time-up on the same call is not looked at
        // and takes effect on a later call without a decide press.
        if (emptyLevel || shortList) {
            movie.PlaySE(kToneRefused);
        } else {
            SelectEnd(movie, kDecide);
        }
    } else if (back) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
}

// Shows the no-data window until a key or the countdown closes it, then changes to the next step
// and returns true. Without a window it runs through the same states, so the wait still ends.
bool MenuLayoutTargetB072::NoDataMessage(Step next) {
    MenuLayoutStartSelFlashBase* message = m_shared.noData;
    if (message != nullptr) {
        menu::SetInt(*message, "msg_select00", 1);
    }
    switch (SubStateAs<NoticeStep>(m_s_mode)) {
    case NoticeStep::Show:
        SetSubState(m_s_mode, NoticeStep::Read);
        m_niCounter = kNoDataFrames;
        if (message != nullptr) {
            message->In();
            message->SetDrawEnable(true);
        }
        break;
    case NoticeStep::Read:
        if (message == nullptr || message->IsInEnd()) {
            // The countdown starts once the window is fully in and ends at -1, not 0: a start
            // value of 3 gives 2, 1, 0, -1 and closes on the fourth call.
            m_niCounter = std::max(m_niCounter - 1, -1);
            if (m_niCounter == -1 || Key(GameInput::kCursorAccel)) {
                if (message != nullptr) {
                    message->PlaySE(kToneDecide);
                    message->Out();
                }
                SetSubState(m_s_mode, NoticeStep::WaitOut);
            }
        }
        break;
    case NoticeStep::WaitOut:
    default:
        if (message == nullptr || message->IsOutEnd()) {
            SetStep(next);
            return true;
        }
        break;
    }
    return false;
}

// The search terms come from members, so the steps before a request must have set the region,
// level, maker, model, code or car id that its case reads.
void MenuLayoutTargetB072::Send(Request kind) {
    TargetDataAccessor* accessor = Accessor();
    if (accessor == nullptr) {
        Sys::Printf(Sys::kLogError, "MenuLayoutTargetB072: no target data to search with\n");
        return;
    }
    const std::string name = SearchedName();
    switch (kind) {
    case kRequestName:
        accessor->SendCarSummaryByName(name);
        break;
    case kRequestNameRegion:
        accessor->SendCarSummaryByNameRegion(name, m_SelRegionId);
        break;
    case kRequestNameRegionMaker:
        accessor->SendCarSummaryByNameRegionMaker(name, m_SelRegionId, m_SelFacturer);
        break;
    case kRequestNameModel:
        accessor->SendCarSummaryByNameRegionMakerModel(name, m_SelRegionId, m_SelFacturer, m_SelModel);
        break;
    case kRequestGhostList:
        accessor->SendGhostList(m_uiSelectedCarId);
        break;
    case kRequestLevel:
        accessor->SendCarSummaryByRegionLevel(m_SelRegionId, m_niSelLevel);
        break;
    case kRequestLevelModel:
        accessor->SendCarSummaryByRegionLevelMakerModel(m_SelRegionId, m_niSelLevel, m_SelFacturer, m_SelModel);
        break;
    case kRequestCode:
        accessor->SendCarSummaryByCode(m_searchCode);
        break;
    }
    // The reply is worked in on this thread, so the mark reaches it whenever it comes.
    if (HasLeadingRow(kind)) {
        accessor->MarkCarSummaryDummy();
    }
}

// Takes a request from the wait window to the next step. Nothing is sent until the window is in,
// and the next step starts only when it is out again. A failed car search turns off to the error
// notice and from there to the end of the screen.
void MenuLayoutTargetB072::NetWait(Request kind, Step next) {
    Sys::Printf(Sys::kLogInfo, "======MenuLayoutTargetB072::NetWait %d====== m_s_mode %d \n", static_cast<int>(kind),
                m_s_mode);
    m_pShown = nullptr;
    MenuLayoutStartSelFlashBase* wait = m_shared.networkWait;
    MenuLayoutStartSelFlashBase* error = m_shared.message;
    TargetDataAccessor* accessor = Accessor();
    switch (SubStateAs<FetchStep>(m_s_mode)) {
    case FetchStep::ShowWait:
        SetSubState(m_s_mode, FetchStep::Send);
        if (wait != nullptr) {
            wait->In();
            wait->SetDrawEnable(true);
        }
        break;
    case FetchStep::Send:
        if (wait == nullptr || wait->IsInEnd()) {
            Send(kind);
            SetSubState(m_s_mode, FetchStep::Answer);
        }
        break;
    case FetchStep::Answer: {
        // A null list means the reply is still due. Without target data no reply can come, so the
        // wait is not held; a car search then fails below.
        if (accessor != nullptr && ListOf(kind) == nullptr) {
            break;
        }
        SetSubState(m_s_mode, FetchStep::Settle);
        if (IsCarSummary(kind)) {
            CarCreateStart(kind);
            if (accessor == nullptr || accessor->m_ResultState != TargetDataAccessor::kResultOk) {
                if (wait != nullptr) {
                    wait->Out();
                }
                if (accessor != nullptr) {
                    accessor->m_RootId = TargetDataAccessor::kRootNone;
                }
                // Overrides the Settle set above, so a failed search does not go on to wait for
                // cars.
                SetSubState(m_s_mode, FetchStep::Failure);
            }
        }
        break;
    }
    case FetchStep::Settle:
        if (kind == kRequestGhostList) {
            // The seed is drawn before SetGhostListDummy is called, so it rests on the list as it
            // was answered.
            DrawAreaSeed();
            if (accessor != nullptr && m_pSelected != nullptr) {
                accessor->SetGhostListDummy(*m_pSelected);
            }
        } else if (IsCarSetting()) {
            break;
        }
        if (wait != nullptr) {
            wait->Out();
        }
        SetSubState(m_s_mode, FetchStep::HideWait);
        break;
    case FetchStep::HideWait:
        if (wait == nullptr || wait->IsOutEnd()) {
            SetStep(next);
        }
        break;
    case FetchStep::Failure:
    default:
        if (m_notice.Update(wait, error, Key(GameInput::kCursorAccel), true)) {
            LeaveToEnd();
            SetStep(&B072::ModeEnd);
        }
        break;
    }
}

// ---- The spine --------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::ModeLoadWait() {
    const bool loading = IsLoading();
    bool created = true;
    // Not loading is not taken as ready: each movie also has to report that it was created. The
    // list must match the movies in Create and IsLoading.
    for (FlashCommonInOut* movie : {&m_top, &m_level, &m_name, &m_region, &m_maker, &m_course, &m_list0, &m_list1,
                                    &m_model, &m_background, &m_code}) {
        created = created && movie->IsCreated();
    }
    if (m_niTutorialSeen == 0) {
        created = created && m_tutorial.IsCreated();
    }
    if (loading || !created || Sys::Font::IsLoading(kFont) || !m_bStarted) {
        return;
    }
    // Takes effect on the next OnStep; the rest of this call still brings the background in.
    SetStep(m_niTutorialSeen == 0 ? &B072::ModeTutorial : &B072::ModeTop);
    m_background.SetUpdateEnable(true);
    m_background.SetDrawEnable(true);
    m_background.Update();
    m_background.In();
    m_background.Update();
    for (int warmUp = 0; warmUp < kMenuManagerWarmUps; ++warmUp) {
        Game::MenuManager::Update();
    }
    m_CarUtilEx.KeepPlaceholders(m_list1);
}

void MenuLayoutTargetB072::ModeTutorial() {
    m_pShown = &m_tutorial;
    if (SubStateAs<TutorialStep>(m_s_mode) == TutorialStep::In) {
        m_tutorial.CleanFontCache();
    }
    if (TutorialFrame(m_s_mode, m_tutorial, m_tutorial, Cover(), Key(GameInput::kCursorAccel))) {
        SetStep(&B072::ModeTop);
    }
}

// Clears what an earlier search left behind. ModeTop calls it on entering the name or level route,
// but not the code route, which leaves the tables alone.
void MenuLayoutTargetB072::ResetSearchTables() {
    m_TEST.fill(0);
    for (auto& region : m_makers) {
        region.fill(1);
    }
    for (auto& region : m_SelModelTEST) {
        for (ScratchRow& maker : region) {
            maker.fill(0);
        }
    }
}

// ModeTop zeroes m_SelSelect before calling this; in the reverse order the preset cursor would be
// lost.
void MenuLayoutTargetB072::PrepareRegionMovie() {
    const int own = OwnRegion();
    menu::SetInt(m_region, "get_scene_inout", 0);
    menu::SetInt(m_region, "list_kind00", m_niRegionListKind);
    // Region ids count from 1 and list positions from 0: region 5 gives position 4, while
    // place_select00 takes the id itself.
    menu::SetInt(m_region, "default_cur_pos", own - 1);
    menu::SetInt(m_region, "place_select00", own);
    // Kept equal to the movie's start position, so the first SelectUpdate does not take the preset
    // for a move and play the tone.
    m_SelSelect = own - 1;
    SetCountryStatesInit(m_region);
    m_region.Update();
}

void MenuLayoutTargetB072::ModeTop() {
    m_pShown = &m_top;
    Timer().Update();
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        menu::SetInt(m_top, "sel_select00", m_SelSelect);
        m_top.CleanFontCache();
        m_top.Update();
        ScreenIn(m_top, kHeaderScreens, kFooterChoice, kTitleTop);
        break;
    case ChoiceStep::WaitIn:
        if (m_top.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        SelectUpdate(m_top, kScreenCursor);
        break;
    case ChoiceStep::Leave:
    default: {
        // Indexed by the top cursor, so the order has to match the choices in the movie: 0 level
        // search, 1 name, 2 code.
        static constexpr std::array<Step, kWays> kWaySteps = {&B072::Mode20, &B072::ModeNameInput, &B072::Mode40};
        const int way = m_SelSelect;
        // Only going back ends the screen here. Unlike in HandOver, a time-up goes on with the way
        // under the cursor.
        const Step next = m_Endid == kEndBack       ? &B072::ModeEnd
                          : way >= 0 && way < kWays ? kWaySteps[static_cast<size_t>(way)]
                                                    : &B072::ModeEnd;
        if (!WaitOutEnd(m_top, next)) {
            break;
        }
        m_niNameLock = 0;
        // Cleared only after the movies are out, because the way is read from m_SelSelect again on
        // each call until then.
        m_SelSelect = 0;
        m_niKeyHighlight = 0;
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        } else if (next == &B072::ModeNameInput) {
            // The name route expects to create its own key input. One that still exists is kept,
            // with an error in the log, and the tables are then not reset.
            if (m_pKeys == nullptr) {
                m_pKeys = std::make_unique<Mode::MenuKeyUtil>();
                ResetSearchTables();
            } else {
                Sys::Printf(Sys::kLogError, "=============MenuLayoutTargetB072::Create@@@@\n");
            }
        } else if (next == &B072::Mode20) {
            ResetSearchTables();
            PrepareRegionMovie();
        } else {
            menu::SetInt(m_code, "sel_select00", 0);
        }
        // Returns instead of breaking, since m_SelSelect now belongs to the next step and the
        // write below would put it into the top movie.
        return;
    }
    }
    menu::SetInt(m_top, "sel_select00", m_SelSelect);
}

void MenuLayoutTargetB072::ModeEnd() {
    m_pShown = nullptr;
    if (m_background.IsOutEnd()) {
        Sys::Printf(Sys::kLogInfo, "======ModeEnd  ======= \n");
        SetEnd(true);
    }
}

// ---- Requests ---------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::ModeLevelSearch() {
    NetWait(kRequestLevel, &B072::Mode23);
}

void MenuLayoutTargetB072::Mode29() {
    NetWait(kRequestLevelModel, &B072::Mode29_0);
    // NetWait changes the step only when it is done, so this logs once on leaving and not on each
    // call of the wait.
    if (m_pStep != &B072::Mode29) {
        Sys::Printf(Sys::kLogInfo, "=============:Mode29  \n");
    }
}

// The level, name and code routes each have their own ghost-list step. They send the same request
// for m_uiSelectedCarId and differ only in the course step that follows.
void MenuLayoutTargetB072::ModeLevelGhostList() {
    NetWait(kRequestGhostList, &B072::ModeLevelCourseSel);
}

void MenuLayoutTargetB072::ModeNameSearch() {
    NetWait(kRequestName, &B072::ModeNameResultCheck);
}

void MenuLayoutTargetB072::ModeNameRegionSearch() {
    NetWait(kRequestNameRegion, &B072::ModeNameRegionResultCheck);
}

void MenuLayoutTargetB072::Mode9_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode9_0======= \n");
    NetWait(kRequestNameRegionMaker, &B072::Mode9);
}

void MenuLayoutTargetB072::Mode12_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode12_0======= \n");
    NetWait(kRequestNameModel, &B072::Mode12);
}

void MenuLayoutTargetB072::Mode14() {
    Sys::Printf(Sys::kLogInfo, "======Mode14======= \n");
    NetWait(kRequestGhostList, &B072::ModeNameCourseSel);
}

void MenuLayoutTargetB072::ModeCodeSearch() {
    NetWait(kRequestCode, &B072::ModeCodeResultCheck);
}

void MenuLayoutTargetB072::ModeCodeGhostList() {
    NetWait(kRequestGhostList, &B072::ModeCodeCourseSel);
}

// Draws the area that m_niAreaSeed holds: one where the chosen car has a ghost or, if it has none,
// one of the available areas. An area listed twice fills two slots: areas 3, 3 and 7 give a draw
// from 0 to 2, where slots 0 and 1 both lead to 3.
void MenuLayoutTargetB072::DrawAreaSeed() {
    std::array<int, TargetDataAccessor::kFreeAreas> areas{};
    int count = 0;
    if (const TargetGhostCarData* ghosts = ListOf(kRequestGhostList)) {
        for (int index = 0; index < ghosts->GetEntryCount() && count < TargetDataAccessor::kFreeAreas; ++index) {
            const int area = ghosts->GetItem(index)->area;
            // An entry outside the range is passed over without using a slot, so the valid areas
            // stay packed from 0 and the draw below cannot hit a gap.
            if (area >= 0 && area < TargetDataAccessor::kFreeAreas) {
                areas[static_cast<size_t>(count++)] = area;
            }
        }
    }
    // Logs the whole table; slots from count upwards still hold their initial 0 and do not stand
    // for area 0.
    for (int slot = 0; slot < TargetDataAccessor::kFreeAreas; ++slot) {
        Sys::Printf(Sys::kLogInfo, "======area_[ %d ]= %d \n", slot, areas[static_cast<size_t>(slot)]);
    }
    if (count > 0) {
        const int drawn = TargetDataAccessor::DrawUnseeded(0, count - 1);
        Sys::Printf(Sys::kLogInfo, "======area_ seed = %d \n", drawn);
        const int area = areas[static_cast<size_t>(drawn)];
        if (area >= 0 && area < TargetAreaMap::kAreas) {
            m_niAreaSeed = area;
        }
        return;
    }
    // The draw gives an index among the available areas, which is then turned into an area id:
    // with 5 available it runs from 0 to 4.
    m_niAreaSeed = GetAvailableAreaID(TargetDataAccessor::DrawUnseeded(0, GetAvailableAreaCount() - 1));
}
