#include "APP/Layout/Target/MenuLayoutTargetB072.h"

#include <algorithm>
#include <cstdlib>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/Ghost/Target/TargetWindows.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/Layout/Target/TargetMenuTexts.h"
#include "APP/Mode/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/Mode/MenuUtil/Key/MenuKeyUtil.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"
#include "ostrel/Value.h"

namespace {

namespace pb = k529::protobuf;
using namespace target_screen;
using Sys::Device::GameInput;
using B072 = MenuLayoutTargetB072;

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

// Titles of the cover.
constexpr int kTitleCourse = 3;
constexpr int kTitleMaker = 15;
constexpr int kTitleModel = 16;
constexpr int kTitleName = 19;
constexpr int kTitleList = 26;
constexpr int kTitlePrefecture = 28;
constexpr int kTitleLevel = 29;
constexpr int kTitleTop = 34;
constexpr int kTitleCode = 35;
constexpr int kTitleCountry = 75;

constexpr int kHeaderScreens = 2;
constexpr int kHeaderInput = 0;
constexpr int kFooterChoice = 3;
constexpr int kFooterInput = 17;

constexpr int kFont = 3;
constexpr int kMenuManagerWarmUps = 4;
constexpr int kNoDataFrames = 180;
constexpr int kSkipDelay = 300;
constexpr int kWays = 3;
constexpr int kLevels = 10;
constexpr int kLevelWindowRows = 11;  ///< The level window reads one row past the levels.
constexpr int kMakerShown = 7;
constexpr int kModelRows = 20;
constexpr int kListRows = 11;
constexpr int kFullLevelList = 10;  ///< Entries, the leading row with them, that make a level list worth narrowing.
constexpr int kAllRegionsAbroad = 99;
constexpr int kMakerWithoutPosition = 5;
constexpr int kHighlightFrames = 10;
constexpr int kConfirmFrames = 5;
constexpr int kJumpFrames = 5;
constexpr int kEndKey = 105;
constexpr int kLastCodeKey = 35;
constexpr int kCodeLength = 6;
constexpr int kPositionNone = 0;

// Tones of the text inputs.
constexpr int kToneKeyMove = 32;
constexpr int kToneKeyTyped = 33;

// Flags of the region table beyond its rows.
constexpr int kNoneBefore = 96;
constexpr int kNoneAfter = 97;
constexpr int kSkipDirection = 98;
constexpr int kSkipRunning = 99;

constexpr int kMessageNameGuide = 28051;
constexpr int kMessageCodeGuide = 28053;

/// The maker ids of the maker screen's positions; maker 5 has none.
constexpr std::array<int, B072::kMakerPositions> kMakerOfPosition = {7, 1, 2, 0, 6, 3, 4, 7, 7, 7};
/// The model movie's maker picture, by maker id.
constexpr std::array<int, 8> kMakerPicture = {3, 1, 2, 5, 6, 7, 4, 0};

LayoutTimerObject& Timer() {
    return TargetMenuState::GetTimer();
}

TargetDataAccessor* Accessor() {
    return TargetDataAccessor::GetInstance();
}

std::string Numbered(const char* stem, int number) {
    return common::FormatMessageText("%s%02d", {stem, number});
}

void SetNumbered(FlashCommonInOut& movie, const char* stem, int number, int value) {
    menu::SetInt(movie, Numbered(stem, number).c_str(), value);
}

bool IsCarSummary(int kind) {
    return kind != B072::kRequestGhostList;
}

/// Lists whose first row leads to a narrower search.
bool HasLeadingRow(int kind) {
    return kind == B072::kRequestName || kind == B072::kRequestNameRegion || kind == B072::kRequestNameRegionMaker ||
           kind == B072::kRequestLevel;
}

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

const TargetSearchCountTable::Region* CountsOf(int regionId) {
    const int row = regionId == kAllRegionsAbroad ? 0 : regionId;
    TargetDataAccessor* accessor = Accessor();
    if (accessor == nullptr || row < 0 || row >= TargetSearchCountTable::kRegions) {
        return nullptr;
    }
    return &accessor->GetCarSummaryCountTable().regions[static_cast<size_t>(row)];
}

/// The level total of a region, -1 when none is known.
int LevelTotal(int regionId, int level) {
    const TargetSearchCountTable::Region* region = CountsOf(regionId);
    return region != nullptr && level >= 0 && level < TargetSearchCountTable::kLevels
               ? region->levels[static_cast<size_t>(level)].total
               : -1;
}

int MakerTotal(int regionId, int level, int maker) {
    const TargetSearchCountTable::Region* region = CountsOf(regionId);
    if (region == nullptr || level < 0 || level >= TargetSearchCountTable::kLevels || maker < 0 ||
        maker >= TargetSearchCountTable::kMakers) {
        return -1;
    }
    return region->levels[static_cast<size_t>(level)].makers[static_cast<size_t>(maker)].total;
}

int ModelCount(int regionId, int level, int maker, int model) {
    const TargetSearchCountTable::Region* region = CountsOf(regionId);
    if (region == nullptr || level < 0 || level >= TargetSearchCountTable::kLevels || maker < 0 ||
        maker >= TargetSearchCountTable::kMakers || model < 0 || model >= TargetSearchCountTable::kModels) {
        return -1;
    }
    return region->levels[static_cast<size_t>(level)]
        .makers[static_cast<size_t>(maker)]
        .models[static_cast<size_t>(model)]
        .count;
}

/// A text variable of the movie; empty for anything else.
std::string TextOf(const FlashCommonInOut& movie, const char* name) {
    if (!menu::HasContent(movie)) {
        return {};
    }
    const ostrel::Value value = movie.GetVariable(name);
    return value.kind == ostrel::Value::Kind::String && value.payload.text != nullptr ? value.payload.text : "";
}

std::string RowCountText(int count) {
    std::string text;
    return TargetText::MakeSearchCountTenThousandText(text, count);
}

}  // namespace

/// A result list: its request, its movie, the steps that its rows lead to and its route marker.
struct MenuLayoutTargetB072::ResultListRow {
    Request kind;
    int searchText;  ///< "srch_txt_select00", -1 for none.
    Step narrower;   ///< Row 1 of a list with a leading row; null for a list without.
    Step back;
    int route;
    Step ghostList;
    Step timeUp;
    SelectKind select;
};

/// A result check: its request, and the steps for no hit and for hits.
struct MenuLayoutTargetB072::ResultCheckRow {
    Request kind;
    Step empty;
    Step full;
};

MenuLayoutTargetB072::MenuLayoutTargetB072() {
    m_niRegionListKind =
        Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP ? kPrefectures : kCountries;
    for (auto& region : m_makers) {
        region.fill(1);
    }
    m_levelRows.fill(2);
}

MenuLayoutTargetB072::~MenuLayoutTargetB072() = default;

int MenuLayoutTargetB072::MakerAtPosition(int position) {
    return position >= 0 && position < kMakerPositions ? kMakerOfPosition[static_cast<size_t>(position)] : 0;
}

int MenuLayoutTargetB072::PositionOfMaker(int maker) {
    for (int position = 0; position < kMakerShown; ++position) {
        if (kMakerOfPosition[static_cast<size_t>(position)] == maker) {
            return position;
        }
    }
    return -1;
}

int MenuLayoutTargetB072::RegionRow(int regionId) {
    const int row = regionId == kAllRegionsAbroad ? 0 : regionId;
    return row >= 0 && row < kTableRegions ? row : -1;
}

int MenuLayoutTargetB072::GetMakerAvailability(int region, int position) const {
    const int row = RegionRow(region);
    return row >= 0 && position >= 0 && position < kMakerPositions
               ? m_makers[static_cast<size_t>(row)][static_cast<size_t>(position)]
               : 0;
}

B072::ScratchRow& MenuLayoutTargetB072::ModelRows() {
    const int row = RegionRow(m_SelRegionId);
    const int maker = m_SelFacturer >= 0 && m_SelFacturer < kMakerPositions ? m_SelFacturer : -1;
    if (row < 0 || maker < 0) {
        m_scratch.fill(0);
        return m_scratch;
    }
    return m_SelModelTEST[static_cast<size_t>(row)][static_cast<size_t>(maker)];
}

int* MenuLayoutTargetB072::MakerRow() {
    const int row = RegionRow(m_SelRegionId);
    if (row < 0) {
        m_scratch.fill(0);
        return m_scratch.data();
    }
    return m_makers[static_cast<size_t>(row)].data();
}

std::string MenuLayoutTargetB072::RegionName() const {
    return Mode::GameInfo::GetRegionName(m_SelRegionId);
}

std::string MenuLayoutTargetB072::LevelText() const {
    std::string text;
    return TargetMenuTexts::MakeLevelText(text, m_niSelLevel);
}

std::string MenuLayoutTargetB072::MakerName() const {
    std::string text;
    return TargetText::MakeListedText(text, m_SelFacturer);
}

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
    for (const auto& [movie, name] : movies) {
        CreateMovie(*movie, name, false);
    }
    Sys::Font::Load(kFont);
    m_niTutorialSeen = 0;
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::UserData user = game.GetUserData();
    const bool seen = (user.tutorials & pb::TUTORIAL_GHOST_SEARCH) != 0;
    user.tutorials |= pb::TUTORIAL_GHOST_SEARCH;
    game.SetUserData(user);
    if (seen) {
        m_niTutorialSeen = 1;
    } else {
        CreateMovie(m_tutorial, kTutorialMovie, false);
    }
    m_niListCursor = 2;
    m_niRoute = kRouteName;
    m_bEnd = false;
    m_pParts = parts;
    m_bStarted = false;
    m_pShown = nullptr;
    SetStep(&B072::ModeLoadWait);
}

bool MenuLayoutTargetB072::IsLoading() {
    bool loading = false;
    for (FlashCommonInOut* movie : {&m_top, &m_level, &m_name, &m_region, &m_maker, &m_course, &m_list0, &m_list1,
                                    &m_model, &m_background, &m_code}) {
        loading = movie->IsLoading() || loading;
    }
    if (m_niTutorialSeen == 0) {
        loading = m_tutorial.IsLoading() || loading;
    }
    return loading;
}

void MenuLayoutTargetB072::Update() {
    if (m_pStep != nullptr) {
        (this->*m_pStep)();
    }
    for (FlashCommonInOut* movie : {&m_tutorial, &m_top, &m_name, &m_list1, &m_list0, &m_region, &m_maker, &m_model,
                                    &m_course, &m_background, &m_level, &m_code}) {
        movie->Update();
    }
    CarSetUpdate();
    m_CarUtilEx.UpdateWorks();
}

void MenuLayoutTargetB072::Remove() {
    for (FlashCommonInOut* movie : {&m_tutorial, &m_top, &m_level, &m_name, &m_region, &m_maker, &m_course, &m_list0,
                                    &m_list1, &m_model, &m_background, &m_code}) {
        movie->Remove();
        movie->Update();
        movie->SetUpdateEnable(false);
    }
    Sys::Font::Unload(kFont);
    m_CarUtilEx.RemoveCars();
    m_pKeys.reset();
}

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
    ++m_s_mode;
}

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
    ++m_s_mode;
}

bool MenuLayoutTargetB072::WaitOutEnd(FlashCommonInOut& movie, Step next) {
    const MenuLayoutCover* cover = Cover();
    if ((cover != nullptr && !cover->IsOutEnd()) || !movie.IsOutEnd()) {
        return false;
    }
    SetStep(next);
    return true;
}

void MenuLayoutTargetB072::LeaveToEnd() {
    m_background.Out();
}

void MenuLayoutTargetB072::SelectUpdate(FlashCommonInOut& movie, SelectKind kind) {
    int direction = 0;
    bool decide = false;
    bool back = false;
    if (Key(GameInput::kCursorLeft)) {
        direction = -1;
    } else if (Key(GameInput::kCursorRight)) {
        direction = 1;
    } else if (Key(GameInput::kCursorAccel)) {
        decide = true;
    } else if (Key(GameInput::kCursorBrake)) {
        back = true;
    }
    if (kind == kScreenCursor) {
        const int before = m_SelSelect;
        m_SelSelect = std::clamp(m_SelSelect + direction, 0, kWays - 1);
        if (m_SelSelect != before) {
            PlayMove(movie);
        }
        menu::SetInt(movie, "sel_select00", m_SelSelect);
    } else {
        if (menu::GetInt(movie, "get_scene_scroll") == 1) {
            decide = false;
            back = false;
        } else if (direction != 0) {
            menu::SetInt(movie, "sel_select00_next", direction);
        }
        const int position = menu::GetInt(movie, "get_cur_pos");
        if (position != m_SelSelect) {
            PlayMove(movie);
        }
        m_SelSelect = position;
    }
    if (decide) {
        const bool emptyLevel = kind == kSelectLevelRows && m_SelSelect >= 0 && m_SelSelect < kLevelRows &&
                                m_levelRows[static_cast<size_t>(m_SelSelect)] == 2;
        const TargetGhostCarData* levelList = ListOf(kRequestLevel);
        const bool shortList = kind == kSelectLevelList && m_SelSelect == 1 &&
                               (levelList == nullptr || levelList->GetEntryCount() < kFullLevelList);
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

bool MenuLayoutTargetB072::NoDataMessage(Step next) {
    MenuLayoutStartSelFlashBase* message = m_shared.noData;
    if (message != nullptr) {
        menu::SetInt(*message, "msg_select00", 1);
    }
    switch (m_s_mode) {
    case 0:
        m_s_mode = 1;
        m_niCounter = kNoDataFrames;
        if (message != nullptr) {
            message->In();
            message->SetDrawEnable(true);
        }
        break;
    case 1:
        if (message == nullptr || message->IsInEnd()) {
            m_niCounter = std::max(m_niCounter - 1, -1);
            if (m_niCounter == -1 || Key(GameInput::kCursorAccel)) {
                if (message != nullptr) {
                    message->PlaySE(kToneDecide);
                    message->Out();
                }
                m_s_mode = 2;
            }
        }
        break;
    default:
        if (message == nullptr || message->IsOutEnd()) {
            SetStep(next);
            return true;
        }
        break;
    }
    return false;
}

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

void MenuLayoutTargetB072::NetWait(Request kind, Step next) {
    Sys::Printf(Sys::kLogInfo, "======MenuLayoutTargetB072::NetWait %d====== m_s_mode %d \n", static_cast<int>(kind),
                m_s_mode);
    m_pShown = nullptr;
    MenuLayoutStartSelFlashBase* wait = m_shared.networkWait;
    MenuLayoutStartSelFlashBase* error = m_shared.message;
    TargetDataAccessor* accessor = Accessor();
    switch (m_s_mode) {
    case 0:
        m_s_mode = 1;
        if (wait != nullptr) {
            wait->In();
            wait->SetDrawEnable(true);
        }
        break;
    case 1:
        if (wait == nullptr || wait->IsInEnd()) {
            Send(kind);
            m_s_mode = 2;
        }
        break;
    case 2: {
        if (accessor != nullptr && ListOf(kind) == nullptr) {
            break;
        }
        m_s_mode = 3;
        if (IsCarSummary(kind)) {
            CarCreateStart(kind);
            if (accessor == nullptr || accessor->m_ResultState != TargetDataAccessor::kResultOk) {
                if (wait != nullptr) {
                    wait->Out();
                }
                if (accessor != nullptr) {
                    accessor->m_RootId = TargetDataAccessor::kRootNone;
                }
                m_s_mode = 5;
            }
        }
        break;
    }
    case 3:
        if (kind == kRequestGhostList) {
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
        m_s_mode = 4;
        break;
    case 4:
        if (wait == nullptr || wait->IsOutEnd()) {
            SetStep(next);
        }
        break;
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
    switch (m_s_mode) {
    case 0:
        m_s_mode = 1;
        m_tutorial.In();
        m_tutorial.SetDrawEnable(true);
        m_tutorial.CleanFontCache();
        if (MenuLayoutCover* cover = Cover()) {
            cover->Out();
        }
        break;
    case 1:
        if (m_tutorial.IsInEnd() && Key(GameInput::kCursorAccel)) {
            m_tutorial.PlaySE(kToneDecide);
            m_tutorial.Out();
            m_s_mode = 2;
        } else if (m_tutorial.IsOutEnd()) {
            m_s_mode = 2;
        }
        break;
    default:
        if (m_tutorial.IsOutEnd()) {
            Timer().Start(TargetMenuState::kCountdown);
            Timer().Update();
            SetStep(&B072::ModeTop);
        }
        break;
    }
}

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

void MenuLayoutTargetB072::PrepareRegionMovie() {
    const int own = OwnRegion();
    menu::SetInt(m_region, "get_scene_inout", 0);
    menu::SetInt(m_region, "list_kind00", m_niRegionListKind);
    menu::SetInt(m_region, "default_cur_pos", own - 1);
    menu::SetInt(m_region, "place_select00", own);
    m_SelSelect = own - 1;
    SetCountryStatesInit(m_region);
    m_region.Update();
}

void MenuLayoutTargetB072::ModeTop() {
    m_pShown = &m_top;
    Timer().Update();
    switch (m_s_mode) {
    case 0:
        menu::SetInt(m_top, "sel_select00", m_SelSelect);
        m_top.CleanFontCache();
        m_top.Update();
        ScreenIn(m_top, kHeaderScreens, kFooterChoice, kTitleTop);
        break;
    case 1:
        if (m_top.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        SelectUpdate(m_top, kScreenCursor);
        break;
    default: {
        static constexpr std::array<Step, kWays> kWaySteps = {&B072::Mode20, &B072::ModeNameInput, &B072::Mode40};
        const int way = m_SelSelect;
        const Step next = m_Endid == kEndBack       ? &B072::ModeEnd
                          : way >= 0 && way < kWays ? kWaySteps[static_cast<size_t>(way)]
                                                    : &B072::ModeEnd;
        if (!WaitOutEnd(m_top, next)) {
            break;
        }
        m_niNameLock = 0;
        m_SelSelect = 0;
        m_niKeyHighlight = 0;
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        } else if (next == &B072::ModeNameInput) {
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
        return;
    }
    }
    menu::SetInt(m_top, "sel_select00", m_SelSelect);
}

void MenuLayoutTargetB072::ModeEnd() {
    m_pShown = nullptr;
    if (m_background.IsOutEnd()) {
        Sys::Printf(Sys::kLogInfo, "======ModeEnd  ======= \n");
        m_bEnd = true;
    }
}

// ---- Conditions -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::SetCountryStatesInit(FlashCommonInOut& movie) {
    for (auto& region : m_SelModelTEST) {
        for (ScratchRow& maker : region) {
            maker.fill(0);
        }
    }
    std::array<bool, kRegionRows> available{};
    const std::shared_ptr<Mode::NetService> net = Mode::NetService::GetInstance();
    const std::set<std::uint32_t> regions = net != nullptr ? net->GetPlaceRegions() : std::set<std::uint32_t>{};
    for (const std::uint32_t id : regions) {
        Sys::Printf(Sys::kLogInfo, "===count  %d  \n", static_cast<int>(id));
        if (id < kRegionRows) {
            available[id] = true;
        }
        if (id == kAllRegionsAbroad) {
            available[0] = true;
        }
    }
    if (m_niRegionListKind == kCountries) {
        int position = 0;
        for (int row = 0; row < kRegionRows && row < OwnRegion(); ++row) {
            position += available[static_cast<size_t>(row)] ? 1 : 0;
        }
        menu::SetInt(movie, "default_cur_pos", position);
        m_SelSelect = position;
        Sys::Printf(Sys::kLogInfo, "===test %d ========== \n", position);
    }
    std::string states;
    for (int row = 0; row < kRegionRows; ++row) {
        states += std::to_string(row) + ":" + (available[static_cast<size_t>(row)] ? "1" : "0") + ",";
    }
    menu::SetString(movie, "country_states", states);
    for (int line = 0; line < 3; ++line) {
        Sys::Printf(Sys::kLogInfo, "========================= \n");
    }
    Sys::Printf(Sys::kLogInfo, "===SetCountryStatesInit %s  \n", states.c_str());
    for (int line = 0; line < 3; ++line) {
        Sys::Printf(Sys::kLogInfo, "========================= \n");
    }
}

void MenuLayoutTargetB072::SkipSelectUpdate(FlashCommonInOut& movie, SelectKind kind) {
    ScratchRow& rows = kind == kSkipRegion ? m_TEST : ModelRows();
    int direction = 0;
    bool decide = false;
    bool back = false;
    if (Key(GameInput::kCursorLeft)) {
        direction = -1;
    } else if (Key(GameInput::kCursorRight)) {
        direction = 1;
    } else if (Key(GameInput::kCursorAccel)) {
        decide = true;
    } else if (Key(GameInput::kCursorBrake)) {
        back = true;
    }
    const int position = menu::GetInt(movie, "get_cur_pos");
    if (menu::GetInt(movie, "get_scene_scroll") == 1) {
        decide = false;
        back = false;
    }
    const int row = kRowBase + position;
    const int mark = row >= kRowBase && row < kScratch ? rows[static_cast<size_t>(row)] : 0;
    const int refused = kind == kSkipLevelModel ? 2 : 1;
    if (decide && mark == refused) {
        movie.PlaySE(kToneRefused);
        decide = false;
    }
    if ((direction < 0 && rows[kNoneBefore] == 1) || (direction > 0 && rows[kNoneAfter] == 1)) {
        direction = 0;
    }
    if (direction != 0) {
        menu::SetInt(movie, "sel_select00_next", direction);
    }
    if (position != m_SelSelect) {
        PlayMove(movie);
    }
    m_SelSelect = menu::GetInt(movie, "get_cur_pos");
    if (direction != 0) {
        movie.Update();
    }
    if (decide) {
        SelectEnd(movie, kDecide);
    } else if (back) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
    if (decide || back) {
        menu::SetInt(movie, "skip_select00", 1);
        menu::SetInt(movie, "skip_delay00", 0);
    }
}

void MenuLayoutTargetB072::RegionSkipFrame(FlashCommonInOut& movie) {
    const auto greyed = [this](int row) {
        return row >= 0 && row < kRegionRows && m_TEST[static_cast<size_t>(kRowBase + row)] == 1;
    };
    const int before = m_SelSelect;
    const int position = menu::GetInt(movie, "get_cur_pos");
    Sys::Printf(Sys::kLogInfo, "=============m_TEST[ 99 ] %d   \n", m_TEST[kSkipRunning]);
    if (m_TEST[kSkipRunning] == 1) {
        if (greyed(position)) {
            menu::SetInt(movie, "sel_select00_next", m_TEST[kSkipDirection]);
            movie.Update();
            if (menu::GetInt(movie, "get_cur_pos") != before) {
                PlayMove(movie);
            }
            m_SelSelect = menu::GetInt(movie, "get_cur_pos");
        } else {
            m_TEST[kSkipRunning] = 0;
            menu::SetInt(movie, "skip_select00", 0);
        }
        return;
    }
    bool freeAfter = false;
    for (int row = position + 1; row < kRegionRows; ++row) {
        freeAfter = freeAfter || !greyed(row);
    }
    bool freeBefore = false;
    for (int row = 0; row < position; ++row) {
        freeBefore = freeBefore || !greyed(row);
    }
    m_TEST[kNoneAfter] = freeAfter ? 0 : 1;
    m_TEST[kNoneBefore] = freeBefore ? 0 : 1;
    SkipSelectUpdate(movie, kSkipRegion);
    if (m_s_mode == 2 && m_SelSelect != before && greyed(m_SelSelect)) {
        m_TEST[kSkipRunning] = 1;
        m_TEST[kSkipDirection] = m_SelSelect < before ? -1 : 1;
    }
}

void MenuLayoutTargetB072::PrepareLevelMovie(bool afterBack) {
    TargetDataAccessor* accessor = Accessor();
    int level = accessor != nullptr ? accessor->GetUserGhostLevel() : 0;
    level = std::max(level, 1);
    menu::SetInt(m_level, "get_scene_inout", 0);
    menu::SetInt(m_level, "your_level", level - 1);
    menu::SetInt(m_level, "default_cur_pos", level - 1);
    menu::SetInt(m_level, "power_select00", 0);
    if (Mode::GameInfo::GetInstance().IsSpecialCar(-1)) {
        menu::SetInt(m_level, "power_select00", 1);
    }
    m_level.Update();
    m_SelSelect = afterBack ? 0 : level - 1;
    Sys::Printf(Sys::kLogInfo, "=============:Mode20 LV %d  \n", m_SelSelect);
}

void MenuLayoutTargetB072::RegionSel(bool byName) {
    m_pShown = &m_region;
    Timer().Update();
    if (byName) {
        AddMenuLayoutText("srch_info00", SearchedName());
    }
    switch (m_s_mode) {
    case 0:
        if (byName) {
            m_region.CleanFontCache();
        }
        for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
            SetNumbered(m_region, "search_select", slot, 0);
        }
        m_region.Update();
        menu::SetInt(m_region, "sel_select00_next", 0);
        menu::SetInt(m_region, "title_select00", byName ? 1 : 0);
        menu::SetInt(m_region, "skip_select00", 0);
        menu::SetInt(m_region, "skip_delay00", kSkipDelay);
        m_region.Update();
        m_SelSelect = menu::GetInt(m_region, "get_cur_pos");
        m_TEST[kSkipRunning] = 0;
        m_TEST[kSkipDirection] = 0;
        ScreenIn(m_region, kHeaderScreens, kFooterChoice, IsJapanese() ? kTitlePrefecture : kTitleCountry);
        break;
    case 1:
        if (m_region.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        if (!byName || m_niRegionListKind == kPrefectures) {
            RegionSkipFrame(m_region);
        } else {
            SkipSelectUpdate(m_region, kSkipRegion);
        }
        break;
    default: {
        const bool back = m_Endid == kEndBack;
        const Step next = m_Endid == kEndDecide ? (byName ? &B072::ModeNameRegionSearch : &B072::ModeLevelSel)
                          : back                ? (byName ? &B072::Mode4 : &B072::ModeTop)
                                                : &B072::ModeEnd;
        if (!WaitOutEnd(m_region, next)) {
            break;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        m_TEST[kNoneBefore] = 0;
        m_TEST[kNoneAfter] = 0;
        m_SelRegionId = m_SelSelect + 1;
        if (m_niRegionListKind == kCountries) {
            m_SelRegionId = menu::GetInt(m_region, "country_id04");
            if (byName) {
                m_TEST[kSkipRunning] = m_SelSelect + 1;
            }
        }
        m_SelSelect = 0;
        if (!byName) {
            PrepareLevelMovie(back);
        } else {
            if (back) {
                CarCreateStart(kRequestName);
            }
            m_niListCursor = m_niRegionListKind == kPrefectures && !back ? 2 : 1;
        }
        return;
    }
    }
    const int position = menu::GetInt(m_region, "get_cur_pos");
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        const int row = position - 4 + slot;
        if (row >= 0 && row < kTableRegions) {
            SetNumbered(m_region, "search_select", slot, m_TEST[static_cast<size_t>(kRowBase + row)]);
        }
    }
}

void MenuLayoutTargetB072::Mode20() {
    RegionSel(false);
}

void MenuLayoutTargetB072::ModeNameRegionSel() {
    RegionSel(true);
}

void MenuLayoutTargetB072::ModeLevelSel() {
    m_pShown = &m_level;
    Timer().Update();
    AddMenuLayoutText("srch_info00", RegionName());
    for (int row = 0; row < kLevels; ++row) {
        const int total = LevelTotal(m_SelRegionId, row + 1);
        m_levelRows[static_cast<size_t>(row)] = total == 0 ? 2 : total == -1 ? 0 : 1;
    }
    switch (m_s_mode) {
    case 0:
        menu::SetInt(m_level, "skip_select00", 0);
        menu::SetInt(m_level, "skip_delay00", 0);
        menu::SetInt(m_level, "get_scene_scroll", 0);
        for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
            SetNumbered(m_level, "search_select", slot, 0);
        }
        m_level.Update();
        ScreenIn(m_level, kHeaderScreens, kFooterChoice, kTitleLevel);
        break;
    case 1:
        if (m_level.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        SelectUpdate(m_level, kSelectLevelRows);
        break;
    default: {
        const Step next = m_Endid == kEndDecide ? &B072::ModeLevelSearch
                          : m_Endid == kEndBack ? &B072::Mode20
                                                : &B072::ModeEnd;
        if (!WaitOutEnd(m_level, next)) {
            break;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        m_niSelLevel = m_SelSelect + 1;
        m_SelSelect = 0;
        return;
    }
    }
    const int position = menu::GetInt(m_level, "get_cur_pos");
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        const int row = position - 4 + slot;
        if (row >= 0 && row < kLevelWindowRows) {
            SetNumbered(m_level, "search_select", slot, m_levelRows[static_cast<size_t>(row)]);
        }
    }
    for (int slot = 0; slot < kMakerShown + 1; ++slot) {
        const int row = position - 4 + slot;
        if (row >= 0 && row < kLevels) {
            AddMenuLayoutText(Numbered("srch_num", slot), RowCountText(LevelTotal(m_SelRegionId, row + 1)));
        }
    }
}

void MenuLayoutTargetB072::SetMakerFromUserCar(bool byLevel) {
    const Mode::UserData& user = Mode::GameInfo::GetInstance().GetUserData();
    const int maker = getCarSpec(user.carId).maker;
    int position = maker == kMakerWithoutPosition ? user.makerPosition : PositionOfMaker(maker);
    position = std::clamp(position, 0, kMakerShown - 1);
    if (!byLevel) {
        m_SelSelect = position;
        return;
    }
    int* row = MakerRow();
    std::fill(row, row + kMakerPositions, 1);
    for (int n = 0; n < kMakerShown; ++n) {
        row[n] = MakerTotal(m_SelRegionId, m_niSelLevel, MakerAtPosition(n)) != 0 ? 1 : 0;
    }
    if (row[position] == 0) {
        const int* first = std::find(row, row + kMakerShown, 1);
        position = first != row + kMakerShown ? static_cast<int>(first - row) : 0;
    }
    m_SelSelect = position;
}

void MenuLayoutTargetB072::SetMakerCursor() {
    const int position = PositionOfMaker(m_SelFacturer);
    if (position >= 0) {
        m_SelSelect = position;
    }
}

void MenuLayoutTargetB072::SetMakerFromCursor() {
    m_SelFacturer = MakerAtPosition(m_SelSelect);
}

void MenuLayoutTargetB072::MakerSelectUpdate(FlashCommonInOut& movie) {
    const int* row = MakerRow();
    const auto available = [row](int position) {
        return position >= 0 && position < kMakerShown && row[position] == 1;
    };
    int direction = 0;
    bool decide = false;
    bool back = false;
    if (Key(GameInput::kCursorLeft)) {
        direction = -1;
    } else if (Key(GameInput::kCursorRight)) {
        direction = 1;
    } else if (Key(GameInput::kCursorAccel)) {
        decide = true;
    } else if (Key(GameInput::kCursorBrake)) {
        back = true;
    }
    if (decide && !available(m_SelSelect)) {
        movie.PlaySE(kToneRefused);
        decide = false;
    }
    if (direction != 0) {
        const int before = m_SelSelect;
        for (int position = m_SelSelect + direction; position >= 0 && position < kMakerShown; position += direction) {
            if (available(position)) {
                m_SelSelect = position;
                break;
            }
        }
        if (m_SelSelect != before) {
            PlayMove(movie);
        }
    }
    menu::SetInt(movie, "sel_select00", m_SelSelect);
    if (decide) {
        SelectEnd(movie, kDecide);
    } else if (back) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
}

void MenuLayoutTargetB072::MakerSel(bool byLevel) {
    m_pShown = &m_maker;
    Timer().Update();
    std::array<int, kMakerPositions> flags{};
    int* row = MakerRow();
    const std::string empty;
    AddMenuLayoutText("srch_date00", empty);
    if (!byLevel) {
        AddMenuLayoutText("data_text00", SearchedName());
        AddMenuLayoutText("data_text01", RegionName());
        for (int position = 0; position < kMakerPositions; ++position) {
            flags[static_cast<size_t>(position)] = row[position] == 0 ? 1 : 0;
        }
    } else {
        AddMenuLayoutText("data_text01", LevelText());
        AddMenuLayoutText("data_text00", RegionName());
        flags.fill(1);
        for (int position = 0; position < kMakerShown; ++position) {
            const int total = MakerTotal(m_SelRegionId, m_niSelLevel, MakerAtPosition(position));
            row[position] = total != 0 ? 1 : 0;
            if (total == -1) {
                flags[static_cast<size_t>(position)] = 0;
            } else {
                if (total >= 1) {
                    flags[static_cast<size_t>(position)] = 2;
                }
                std::string text;
                AddMenuLayoutText(Numbered("srch_num", position), TargetText::MakeSearchCountText(text, total));
            }
        }
    }
    switch (m_s_mode) {
    case 0:
        menu::SetInt(m_maker, "sel_select00", m_SelSelect);
        menu::SetInt(m_maker, "default_cur_pos", m_SelSelect);
        menu::SetInt(m_maker, "get_cur_pos", m_SelSelect);
        for (int position = 0; position < 8; ++position) {
            SetNumbered(m_maker, "search_select", position, flags[static_cast<size_t>(position)]);
        }
        Sys::Printf(Sys::kLogError, "========m_SelSelect======== %d  \n", m_SelSelect);
        m_maker.Update();
        ScreenIn(m_maker, kHeaderScreens, kFooterChoice, kTitleMaker);
        break;
    case 1:
        if (m_maker.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        MakerSelectUpdate(m_maker);
        break;
    default: {
        const bool back = m_Endid == kEndBack;
        const Step next = m_Endid == kEndDecide ? (byLevel ? &B072::ModeLevelModelSel : &B072::Mode9_0)
                          : back                ? (byLevel ? &B072::Mode24 : &B072::ModeNameRegionResult)
                                                : &B072::ModeEnd;
        if (!WaitOutEnd(m_maker, next)) {
            break;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        SetMakerFromCursor();
        if (next == &B072::ModeLevelModelSel) {
            ModelSelInit(true);
            for (auto& region : m_SelModelTEST) {
                for (ScratchRow& maker : region) {
                    maker.fill(0);
                }
            }
        }
        if (back) {
            CarCreateStart(byLevel ? kRequestLevel : kRequestNameRegion);
        }
        m_niListCursor = 1;
        return;
    }
    }
}

void MenuLayoutTargetB072::ModeLevelMakerSel() {
    MakerSel(true);
}

void MenuLayoutTargetB072::ModeNameMakerSel() {
    MakerSel(false);
}

void MenuLayoutTargetB072::ModelSelInit(bool byLevel) {
    if (!byLevel) {
        AddMenuLayoutText("data_text00", SearchedName());
        AddMenuLayoutText("data_text01", RegionName());
    } else {
        AddMenuLayoutText("data_text00", RegionName());
        AddMenuLayoutText("data_text01", LevelText());
    }
    AddMenuLayoutText("data_text02", MakerName());
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        SetNumbered(m_model, "search_select", slot, 0);
    }
    const int maker = m_SelFacturer >= 0 && m_SelFacturer < 8 ? m_SelFacturer : 0;
    menu::SetInt(m_model, "maker_select00", kMakerPicture[static_cast<size_t>(maker)]);
    menu::SetInt(m_model, "update_select00", 0);
    const bool released = Mode::GameInfo::GetInstance().IsReleaseTimeReached();
    menu::SetInt(m_model, "pajero_on00", released ? 1 : 0);
    Sys::Printf(Sys::kLogError, released ? "========pajero_onS========  \n" : "========pajero_off========  \n");
    menu::SetInt(m_model, "default_cur_pos", 1);
    menu::SetInt(m_model, "get_cur_pos", 1);
    m_model.Update();
    m_niModelCount = menu::GetInt(m_model, "items_max2") + 1;
}

void MenuLayoutTargetB072::ModelSel(bool byLevel) {
    m_pShown = &m_model;
    Timer().Update();
    if (!byLevel) {
        Sys::Printf(Sys::kLogInfo, "======Mode11======= \n");
    }
    ScratchRow& rows = ModelRows();
    const std::string empty;
    if (!byLevel) {
        AddMenuLayoutText("data_text00", SearchedName());
        AddMenuLayoutText("data_text01", RegionName());
        AddMenuLayoutText("data_text02", MakerName());
    } else {
        AddMenuLayoutText("srch_date00", empty);
        AddMenuLayoutText("data_text01", LevelText());
        AddMenuLayoutText("data_text00", RegionName());
        for (int model = 0; model < kModelRows; ++model) {
            const int count = ModelCount(m_SelRegionId, m_niSelLevel, m_SelFacturer, model);
            rows[static_cast<size_t>(kRowBase + 1 + model)] = count == 0 ? 2 : count == -1 ? 0 : 1;
        }
    }
    switch (m_s_mode) {
    case 0:
        if (byLevel) {
            for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
                SetNumbered(m_model, "search_select", slot, 0);
            }
        }
        menu::SetInt(m_model, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevel());
        menu::SetInt(m_model, "skip_select00", 0);
        menu::SetInt(m_model, "skip_delay00", kSkipDelay);
        m_model.Update();
        m_SelSelect = menu::GetInt(m_model, "get_cur_pos");
        rows[kSkipDirection] = 0;
        rows[kSkipRunning] = 0;
        ScreenIn(m_model, kHeaderScreens, kFooterChoice, kTitleModel);
        break;
    case 1:
        if (m_model.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        SkipSelectUpdate(m_model, byLevel ? kSkipLevelModel : kSkipNameModel);
        break;
    default: {
        const bool back = m_Endid == kEndBack;
        const Step next = m_Endid == kEndDecide ? (byLevel ? &B072::Mode29 : &B072::Mode12_0)
                          : back                ? (byLevel ? &B072::ModeLevelMakerSel : &B072::Mode10)
                                                : &B072::ModeEnd;
        if (!WaitOutEnd(m_model, next)) {
            break;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        const int carId = menu::GetInt(m_model, "car_id_set_info04");
        m_SelModel = getCarModel(carId == 0 ? 0 : carId + 2);
        menu::SetInt(m_model, "default_cur_pos", menu::GetInt(m_model, "get_cur_pos"));
        if (byLevel) {
            const int position = menu::GetInt(m_model, "get_cur_pos");
            const int row = kRowBase + position;
            for (int line = 0; line < 2; ++line) {
                Sys::Printf(Sys::kLogInfo, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n");
            }
            Sys::Printf(Sys::kLogInfo, "=============:CAR_ID  %d  m_SelModel %d \n", carId, m_SelModel);
            Sys::Printf(Sys::kLogInfo,
                        "=============:m_SelModelTEST[m_SelRegionId][m_SelFacturer][ 100+ v.ivalue ] %d \n",
                        row >= 0 && row < kScratch ? rows[static_cast<size_t>(row)] : 0);
            for (int line = 0; line < 2; ++line) {
                Sys::Printf(Sys::kLogInfo, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n");
            }
        }
        m_SelSelect = 0;
        if (!byLevel) {
            m_niListCursor = 1;
            if (back) {
                CarCreateStart(kRequestNameRegionMaker);
            }
        } else if (back) {
            SetMakerCursor();
        }
        return;
    }
    }
    const int position = menu::GetInt(m_model, "get_cur_pos");
    for (int slot = 0; slot < TargetText::kSlotCount; ++slot) {
        const int row = position - 4 + slot;
        if (row >= 0 && row < kTableRegions) {
            const int value = rows[static_cast<size_t>(kRowBase + row)];
            SetNumbered(m_model, "search_select", slot, byLevel ? value : value * 2);
        }
    }
    if (byLevel) {
        for (int slot = 0; slot < kMakerShown + 1; ++slot) {
            const int row = position - 4 + slot;
            if (row >= 1 && row <= kModelRows) {
                AddMenuLayoutText(Numbered("srch_num", slot),
                                  RowCountText(ModelCount(m_SelRegionId, m_niSelLevel, m_SelFacturer, row - 1)));
            }
        }
    }
}

void MenuLayoutTargetB072::ModeLevelModelSel() {
    ModelSel(true);
}

void MenuLayoutTargetB072::Mode11() {
    ModelSel(false);
}

// ---- Requests ---------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::ModeLevelSearch() {
    NetWait(kRequestLevel, &B072::Mode23);
}

void MenuLayoutTargetB072::Mode29() {
    NetWait(kRequestLevelModel, &B072::Mode29_0);
    if (m_pStep != &B072::Mode29) {
        Sys::Printf(Sys::kLogInfo, "=============:Mode29  \n");
    }
}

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

void MenuLayoutTargetB072::DrawAreaSeed() {
    std::array<int, TargetDataAccessor::kFreeAreas> areas{};
    int count = 0;
    if (const TargetGhostCarData* ghosts = ListOf(kRequestGhostList)) {
        for (int index = 0; index < ghosts->GetEntryCount() && count < TargetDataAccessor::kFreeAreas; ++index) {
            const int area = ghosts->GetItem(index)->area;
            if (area >= 0 && area < TargetDataAccessor::kFreeAreas) {
                areas[static_cast<size_t>(count++)] = area;
            }
        }
    }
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
    m_niAreaSeed = GetAvailableAreaID(TargetDataAccessor::DrawUnseeded(0, GetAvailableAreaCount() - 1));
}

// ---- Results ----------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::ResultCheck(const ResultCheckRow& row) {
    m_pShown = nullptr;
    const TargetGhostCarData* list = ListOf(row.kind);
    if (m_s_mode == 0 && list != nullptr && list->GetEntryCount() > 0) {
        switch (row.kind) {
        case kRequestName:
            m_niListCursor = 2;
            m_TEST.fill(0);
            for (auto& region : m_makers) {
                region.fill(1);
            }
            break;
        case kRequestNameRegionMaker:
            m_SelSelect = 0;
            m_niListCursor = 2;
            break;
        case kRequestLevelModel:
        case kRequestCode:
            m_niListCursor = 1;
            break;
        default:
            break;
        }
        SetStep(row.full);
        return;
    }
    // Nothing was found: the choice that made the search is greyed.
    switch (row.kind) {
    case kRequestName:
        if (m_pKeys != nullptr) {
            m_pKeys->PushKey(Mode::MenuKeyUtil::kClear);
            m_pKeys->PushKey(Mode::MenuKeyUtil::kEnd);
        }
        break;
    case kRequestNameRegion: {
        const int greyed = m_niRegionListKind == kPrefectures ? m_SelRegionId - 1 : m_TEST[kSkipRunning] - 1;
        if (greyed >= 0 && greyed < kRegionRows) {
            m_TEST[static_cast<size_t>(kRowBase + greyed)] = 1;
        }
        break;
    }
    case kRequestNameRegionMaker:
        if (m_SelSelect >= 0 && m_SelSelect < kMakerPositions) {
            MakerRow()[m_SelSelect] = 0;
        }
        break;
    case kRequestNameModel: {
        const int modelRow = kRowBase + menu::GetInt(m_model, "get_cur_pos");
        if (modelRow >= kRowBase && modelRow < kScratch) {
            ModelRows()[static_cast<size_t>(modelRow)] = 1;
        }
        break;
    }
    case kRequestCode:
        menu::SetInt(m_code, "get_ng_del", 1);
        menu::SetInt(m_code, "sel_select00", 0);
        break;
    default:
        break;
    }
    if (NoDataMessage(row.empty) && row.kind == kRequestLevel) {
        m_SelSelect = m_niSelLevel - 1;
    }
}

void MenuLayoutTargetB072::ModeNameResultCheck() {
    ResultCheck({kRequestName, &B072::ModeNameInput, &B072::Mode4});
}

void MenuLayoutTargetB072::ModeNameRegionResultCheck() {
    ResultCheck({kRequestNameRegion, &B072::ModeNameRegionSel, &B072::ModeNameRegionResult});
}

void MenuLayoutTargetB072::Mode9() {
    Sys::Printf(Sys::kLogInfo, "======Mode9======= \n");
    ResultCheck({kRequestNameRegionMaker, &B072::ModeNameMakerSel, &B072::Mode10});
}

void MenuLayoutTargetB072::Mode12() {
    Sys::Printf(Sys::kLogInfo, "======Mode12======= \n");
    ResultCheck({kRequestNameModel, &B072::Mode11, &B072::Mode13});
}

void MenuLayoutTargetB072::Mode23() {
    Sys::Printf(Sys::kLogInfo, "=============:Mode23  \n");
    ResultCheck({kRequestLevel, &B072::ModeLevelSel, &B072::Mode24});
}

void MenuLayoutTargetB072::Mode29_0() {
    Sys::Printf(Sys::kLogInfo, "=============:Mode29_0  \n");
    ResultCheck({kRequestLevelModel, &B072::ModeLevelModelSel, &B072::ModeLevelResult});
}

void MenuLayoutTargetB072::ModeCodeResultCheck() {
    ResultCheck({kRequestCode, &B072::Mode40, &B072::ModeCodeResult});
}

void MenuLayoutTargetB072::SetListDataText(Request kind) {
    const auto* summary = dynamic_cast<const TargetCarSummary*>(ListOf(kind));
    if (summary == nullptr) {
        return;
    }
    std::string text;
    if (kind == kRequestCode) {
        AddMenuLayoutText("data_text00", TargetText::MakePrefixedText(text, m_searchCode));
        AddMenuLayoutText("data_text01", "");
    } else {
        AddMenuLayoutText("data_text00", TargetText::MakeDataNumberText(text, summary->hitCount));
        AddMenuLayoutText("data_text01", TargetText::MakeNumberText(text, summary->shownCount));
    }
    AddMenuLayoutText("srch_date00", TargetText::MakeDateTimeText(text, static_cast<std::time_t>(summary->fetchTime)));
}

void MenuLayoutTargetB072::SelectResultCar(TargetGhostCarData& list, int index) {
    m_pSelected = list.GetItem(index);
    m_uiSelectedCarId = m_pSelected != nullptr ? m_pSelected->GetCarId() : 0;
}

void MenuLayoutTargetB072::ResultList(const ResultListRow& row) {
    const bool leading = row.narrower != nullptr;
    FlashCommonInOut& movie = leading ? m_list1 : m_list0;
    m_pShown = &movie;
    Timer().Update();
    TargetGhostCarData* list = ListOf(row.kind);
    const int entries = list != nullptr ? list->GetEntryCount() : 0;
    const int before = m_SelSelect;
    switch (m_s_mode) {
    case 0: {
        const bool waits = row.kind == kRequestName || row.kind == kRequestNameRegion ||
                           row.kind == kRequestNameRegionMaker || row.kind == kRequestLevel;
        if (waits && IsCarSetting()) {
            return;
        }
        if (menu::HasContent(movie)) {
            movie.CleanFontCache();
            if (row.kind == kRequestName || row.kind == kRequestNameRegion || row.kind == kRequestNameRegionMaker) {
                (leading ? m_list0 : m_list1).CleanFontCache();
            }
            if (row.kind == kRequestNameModel) {
                menu::SetInt(movie, "default_cur_pos", 1);
                menu::SetInt(movie, "get_cur_pos", 1);
                movie.Update();
                m_SelSelect = menu::GetInt(movie, "get_cur_pos");
            } else {
                if (row.kind != kRequestNameRegion && row.kind != kRequestNameRegionMaker) {
                    menu::SetInt(movie, "items_max", kListRows);
                }
                if (row.searchText >= 0) {
                    menu::SetInt(movie, "srch_txt_select00", row.searchText);
                }
                // A cursor left by another list or the code input may point past this one.
                m_niListCursor = std::clamp(m_niListCursor, 1, std::max(entries, 1));
                menu::SetInt(movie, "default_cur_pos", m_niListCursor);
                menu::SetInt(movie, "get_cur_pos", m_niListCursor);
                menu::SetInt(movie, "sel_select00_next", 0);
                if (row.kind == kRequestName) {
                    menu::SetInt(movie, "srch_status_select00", 0);
                } else if (row.kind == kRequestLevel) {
                    menu::SetInt(movie, "srch_status_select00", entries < kFullLevelList ? 1 : 0);
                }
                m_SelSelect = m_niListCursor;
                if (row.kind != kRequestNameRegion && row.kind != kRequestNameRegionMaker) {
                    Sys::Printf(Sys::kLogInfo, "===default_cur_pos %d  \n", m_niListCursor);
                }
                movie.Update();
            }
        }
        ScreenIn(movie, kHeaderScreens, kFooterChoice, kTitleList);
        break;
    }
    case 1:
        if (movie.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        SelectUpdate(movie, row.select);
        break;
    default: {
        const int r = m_SelSelect;
        const bool narrowing = leading && r == 1;
        Step next = row.back;
        if (m_Endid == kEndDecide) {
            next = narrowing ? row.narrower : row.ghostList;
        } else if (m_Endid == kEndTimeUp) {
            next = narrowing ? &B072::ModeEnd : row.timeUp;
        }
        if (!WaitOutEnd(movie, next)) {
            break;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        if (m_Endid == kEndDecide && !narrowing) {
            if (row.kind != kRequestLevelModel && row.kind != kRequestCode) {
                m_niListCursor = r;
            }
            m_niRoute = row.route;
            if (list != nullptr) {
                SelectResultCar(*list, r - 1);
            }
            Sys::Printf(Sys::kLogInfo, "===CourseSel  pos %d  car_id %d \n", r, static_cast<int>(m_uiSelectedCarId));
        } else if (m_Endid == kEndDecide) {
            switch (row.kind) {
            case kRequestName:
                PrepareRegionMovie();
                break;
            case kRequestNameRegion:
                m_SelSelect = 0;
                SetMakerFromUserCar(false);
                break;
            case kRequestNameRegionMaker:
                ModelSelInit(false);
                break;
            default:
                SetMakerFromUserCar(true);
                break;
            }
        } else if (m_Endid == kEndTimeUp && !narrowing && list != nullptr) {
            SelectResultCar(*list, r - 1);
            if (row.kind == kRequestName || row.kind == kRequestNameRegion) {
                Sys::Printf(Sys::kLogInfo, "=== m_Endid == END_ID_TIME_UP %d \n", r);
            }
        }
        const bool car = m_Endid != kEndBack && !narrowing;
        switch (row.kind) {
        case kRequestNameRegionMaker:
            m_SelSelect = 0;
            if (m_Endid == kEndBack) {
                SetMakerCursor();
            }
            break;
        case kRequestNameModel:
        case kRequestLevelModel:
        case kRequestCode:
            m_SelSelect = 0;
            break;
        case kRequestName:
            if (car) {
                m_SelSelect = 0;
            }
            break;
        case kRequestLevel:
            if (m_Endid == kEndBack) {
                m_SelSelect = m_niSelLevel - 1;
                m_niListCursor = 2;
            } else if (car || next == &B072::ModeEnd) {
                m_SelSelect = 0;
            }
            break;
        default:
            break;
        }
        return;
    }
    }
    if (!menu::HasContent(movie) || list == nullptr) {
        return;
    }
    if (m_SelSelect != before) {
        movie.CleanFontCache();
    }
    FillListWindow(movie, *list, kListRows);
    FillLogoWindow(movie, *list);
    m_CarUtilEx.Show(movie, entries);
    SetListDataText(row.kind);
    if (row.kind == kRequestName) {
        Sys::Printf(Sys::kLogInfo, "===MenuLayoutTargetB072::Mode4 i_data->m_Data.size() %d  car_id %d \n", entries,
                    static_cast<int>(m_uiSelectedCarId));
    }
}

void MenuLayoutTargetB072::Mode4() {
    ResultList({kRequestName, 1, &B072::ModeNameRegionSel, &B072::ModeNameInput, kRouteName, &B072::Mode14,
                &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::ModeNameRegionResult() {
    ResultList({kRequestNameRegion, 0, &B072::ModeNameMakerSel, &B072::ModeNameRegionSel, kRouteNameRegion,
                &B072::Mode14, &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::Mode10() {
    Sys::Printf(Sys::kLogInfo, "======Mode10======= \n");
    ResultList({kRequestNameRegionMaker, 2, &B072::Mode11, &B072::ModeNameMakerSel, kRouteNarrow, &B072::Mode14,
                &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::Mode13() {
    Sys::Printf(Sys::kLogInfo, "======Mode13======= \n");
    ResultList(
        {kRequestNameModel, -1, nullptr, &B072::Mode11, kRouteModel, &B072::Mode14, &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::Mode24() {
    Sys::Printf(Sys::kLogInfo, "===MenuLayoutTargetB072::Mode24  \n");
    ResultList({kRequestLevel, 0, &B072::ModeLevelMakerSel, &B072::ModeLevelSel, kRouteNarrow,
                &B072::ModeLevelGhostList, &B072::Mode34_0, kSelectLevelList});
}

void MenuLayoutTargetB072::ModeLevelResult() {
    ResultList({kRequestLevelModel, 0, nullptr, &B072::ModeLevelModelSel, kRouteModel, &B072::ModeLevelGhostList,
                &B072::Mode34_0, kMovieCursor});
}

void MenuLayoutTargetB072::ModeCodeResult() {
    ResultList({kRequestCode, 1, nullptr, &B072::Mode40, kRouteModel, &B072::ModeCodeGhostList, &B072::Mode44_0,
                kMovieCursor});
}

bool MenuLayoutTargetB072::CarCreateStart(Request kind) {
    if (IsCarSetting()) {
        Sys::Printf(Sys::kLogInfo, "=============CarCreateStart==false==== \n");
        return false;
    }
    m_niCarSetUp = kCarsStart;
    m_niCarKind = kind;
    return true;
}

void MenuLayoutTargetB072::CarSetUpdate() {
    const TargetGhostCarData* list = ListOf(m_niCarKind);
    switch (m_niCarSetUp) {
    case kCarsStart: {
        const int entries = list != nullptr ? list->GetEntryCount() : 0;
        Sys::Printf(Sys::kLogInfo, "=============CarSetUpdate()==%d==== \n", entries);
        const int cap = HasLeadingRow(m_niCarKind) ? kCarWorks : kCarWorks - 1;
        m_CarUtilEx.RestorePlaceholders(m_list0);
        m_CarUtilEx.RestorePlaceholders(m_list1);
        m_CarUtilEx.Start(std::min(entries, cap));
        m_niCarSetUp = kCarsSetting;
        break;
    }
    case kCarsSetting:
        m_CarUtilEx.LogCreating();
        if (CarDispManager* display = CarDispManager::GetInstance()) {
            Sys::Printf(Sys::kLogInfo, " CarDispManager::IsLoading() %d \n", display->IsLoading() ? 1 : 0);
        }
        if (list == nullptr || m_CarUtilEx.Step(*list)) {
            m_niCarSetUp = kCarsDone;
        }
        break;
    default:
        break;
    }
}

// ---- The course -------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::FlashSelectCouseInit(FlashCommonInOut& movie) {
    Sys::Printf(Sys::kLogInfo, "=====FlashSelectCouseInit =====  \n");
    m_map.ReadLocks();
    for (int area = 0; area < TargetAreaMap::kAreas; ++area) {
        Sys::Printf(Sys::kLogInfo, "=====pos_nonc[ %d ]  %d =====  \n", area, m_map.IsLocked(area) ? 1 : 0);
    }
    Sys::Printf(Sys::kLogInfo, "=====get_pos\u3000%d =====  \n", menu::GetInt(movie, "get_cur_pos"));
    m_map.FixContinuePos(movie);
}

void MenuLayoutTargetB072::CourseSelectUpdate(FlashCommonInOut& movie) {
    m_map.ReadLocks();
    const TargetAreaMap::Frame frame = m_map.Update(movie, m_pInput.get());
    if (frame.direction != 0) {
        m_niLastScroll = frame.direction;
    }
    menu::SetInt(movie, "sel_select00_next", frame.direction);
    const int position = menu::GetInt(movie, "get_cur_pos");
    if (position != m_SelSelect) {
        PlayMove(movie);
    }
    m_SelSelect = position;
    switch (frame.choice) {
    case TargetAreaMap::Choice::Decide:
        SelectEnd(movie, kDecide);
        break;
    case TargetAreaMap::Choice::Back:
        SelectEnd(movie, kBack);
        break;
    case TargetAreaMap::Choice::TimeUp:
        SelectEnd(movie, kTimeUp);
        break;
    case TargetAreaMap::Choice::None:
        break;
    }
}

void MenuLayoutTargetB072::SetRootId(int root, int position) {
    TargetMenuState::SetRootId(root);
    TargetMenuMemory::Get().position = position;
}

void MenuLayoutTargetB072::SelectTargetByDisplayedArea(FlashCommonInOut& movie) {
    TargetDataAccessor* accessor = Accessor();
    if (TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr) {
        root->Select(TargetAreaMap::ShownEntry(movie));
    }
}

void MenuLayoutTargetB072::SelectTargetByArea(int area) {
    TargetDataAccessor* accessor = Accessor();
    TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr;
    for (int index = 0; root != nullptr && index < root->GetEntryCount(); ++index) {
        if (root->GetItem(index)->area == area) {
            root->Select(index);
        }
    }
}

void MenuLayoutTargetB072::CourseSel(int root) {
    m_pShown = &m_course;
    Timer().Update();
    switch (m_s_mode) {
    case 0:
        if (menu::HasContent(m_course)) {
            menu::SetInt(m_course, "get_scene_inout", 0);
            menu::SetInt(m_course, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevelCapped());
            menu::SetInt(m_course, "default_cur_pos", 0);
            menu::SetInt(m_course, "continue_cur_pos", TargetMenuMemory::Get().position);
            m_course.Update();
            FlashSelectCouseInit(m_course);
        }
        ScreenIn(m_course, kHeaderScreens, kFooterChoice, kTitleCourse);
        break;
    case 1:
        if (m_course.IsInEnd()) {
            m_s_mode = 2;
            m_SelSelect = menu::GetInt(m_course, "get_cur_pos");
        }
        break;
    case 2:
        CourseSelectUpdate(m_course);
        break;
    case 3: {
        Sys::Printf(Sys::kLogInfo, "======m_SelCourseId  3============m_Endid  %d ======== \n", m_Endid);
        Step back = &B072::ModeCodeResult;
        if (root == pb::GHOST_SEARCH_BY_AREA) {
            back = m_niRoute == kRouteNarrow ? &B072::Mode24 : &B072::ModeLevelResult;
        } else if (root == pb::GHOST_SEARCH_BY_NAME) {
            static constexpr std::array<Step, 4> kByRoute = {&B072::Mode4, &B072::ModeNameRegionResult, &B072::Mode10,
                                                             &B072::Mode13};
            back = kByRoute[static_cast<size_t>(std::clamp(m_niRoute, 0, 3))];
        }
        const bool isBack = m_Endid == kEndBack;
        const int position = menu::GetInt(m_course, "get_cur_pos");
        if (!WaitOutEnd(m_course, isBack ? back : &B072::ModeEnd)) {
            break;
        }
        if (!isBack) {
            LeaveToEnd();
            SetRootId(root, position);
            SelectTargetByDisplayedArea(m_course);
        }
        return;
    }
    default:
        Sys::Printf(Sys::kLogInfo, "======MODE_ERR %d ======= \n", m_s_mode);
        break;
    }
    FillAreaMap(m_course);
}

void MenuLayoutTargetB072::ModeLevelCourseSel() {
    CourseSel(pb::GHOST_SEARCH_BY_AREA);
}

void MenuLayoutTargetB072::ModeNameCourseSel() {
    CourseSel(pb::GHOST_SEARCH_BY_NAME);
}

void MenuLayoutTargetB072::ModeCodeCourseSel() {
    CourseSel(pb::GHOST_SEARCH_BY_CODE);
}

void MenuLayoutTargetB072::TimeUpGhost(int root) {
    NetWait(kRequestGhostList, &B072::ModeEnd);
    if (m_pStep == &B072::ModeEnd && m_s_mode == 0 && !m_bEnd) {
        LeaveToEnd();
        SetRootId(root, kPositionNone);
        SelectTargetByArea(m_niAreaSeed);
    }
}

void MenuLayoutTargetB072::Mode44_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode44_0======= \n");
    TimeUpGhost(pb::GHOST_SEARCH_BY_CODE);
}

void MenuLayoutTargetB072::Mode34_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode34_0======= \n");
    TimeUpGhost(pb::GHOST_SEARCH_BY_AREA);
}

void MenuLayoutTargetB072::Mode14_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode14_0======= \n");
    TimeUpGhost(pb::GHOST_SEARCH_BY_NAME);
}

// ---- Texts ------------------------------------------------------------------------------------------------------

void MenuLayoutTargetB072::ShowName(FlashCommonInOut& movie) {
    const std::string text = m_pKeys->GetInputString(-1);
    const int length = m_pKeys->GetCount();
    for (int place = 0; place < length; ++place) {
        AddMenuLayoutText(Numbered("text_put_cha", place), m_pKeys->GetInputString(place));
    }
    const std::string label = m_pKeys->GetKeyString(-1, -1);
    AddMenuLayoutText(Numbered("text_put_cha", length), label);
    menu::SetInt(movie, "set_frame00", length);
    AddMenuLayoutText("text_key_button00", label);
    menu::SetInt(movie, "key_page00", m_pKeys->GetPage());
}

void MenuLayoutTargetB072::NameKeyFrame(FlashCommonInOut& movie) {
    if (m_niKeyHighlight != 0) {
        if (--m_niKeyHighlight == 0) {
            menu::SetInt(movie, "push_accel00", 0);
        }
        return;
    }
    if (m_niNameLock != 0) {
        return;
    }
    if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
        m_s_mode = 4;
        return;
    }
    const std::uint32_t repeat = m_pInput != nullptr ? m_pInput->GetCursorRepeat() : 0;
    const std::uint32_t lever = m_pInput != nullptr ? m_pInput->GetLeverRepeat() : 0;
    int direction = -1;
    bool wheel = false;
    if ((repeat & GameInput::kCursorRight) != 0) {
        direction = Mode::MenuKeyUtil::kRight;
        wheel = true;
    } else if ((repeat & GameInput::kCursorLeft) != 0) {
        direction = Mode::MenuKeyUtil::kLeft;
        wheel = true;
    } else if ((lever & GameInput::kLeverRight) != 0) {
        direction = Mode::MenuKeyUtil::kRight;
    } else if ((lever & GameInput::kLeverLeft) != 0) {
        direction = Mode::MenuKeyUtil::kLeft;
    } else if ((lever & GameInput::kLeverUp) != 0) {
        direction = Mode::MenuKeyUtil::kUp;
    } else if ((lever & GameInput::kLeverDown) != 0) {
        direction = Mode::MenuKeyUtil::kDown;
    }
    const bool moved = direction >= 0 && m_pKeys->MoveCursor(direction);
    if (moved) {
        if (wheel) {
            Mode::MenuDriveUtil::GetInstance().ClickHandle();
        }
        movie.PlaySE(kToneKeyMove);
    }
    const int key = m_pKeys->GetCursor();
    if ((key >= 1 && key <= Mode::MenuKeyUtil::kKeyCount) ||
        (key >= Mode::MenuKeyUtil::kClearKey && key <= Mode::MenuKeyUtil::kEndKey)) {
        menu::SetInt(movie, "sel_select00", key);
    }
    if (!moved && direction < 0) {
        const bool pedal = m_pInput != nullptr && m_pInput->IsCursorPedal1Trigger();
        if ((repeat & GameInput::kCursorBrake) != 0) {
            if (m_pKeys->GetCount() > 0) {
                m_pKeys->PushKey(Mode::MenuKeyUtil::kDelete);
                movie.PlaySE(kToneBack);
            } else {
                SelectEnd(movie, kBack);
                m_s_mode = 4;
                menu::SetInt(movie, "get_scene_back", 1);
                return;
            }
        } else if (pedal) {
            const int command = m_pKeys->PushKey(-1);
            if (command == Mode::MenuKeyUtil::kVoicedMark || command == Mode::MenuKeyUtil::kSemiVoicedMark ||
                command == Mode::MenuKeyUtil::kCharacter) {
                movie.PlaySE(kToneKeyTyped);
            } else {
                menu::SetInt(movie, "push_accel00", 1);
                m_niKeyHighlight = kHighlightFrames;
                if (command == Mode::MenuKeyUtil::kEnd) {
                    if (m_pKeys->GetCount() == 0) {
                        movie.PlaySE(kToneBack);
                    } else {
                        m_s_mode = 3;
                    }
                } else if (command == Mode::MenuKeyUtil::kDelete || command == Mode::MenuKeyUtil::kClear) {
                    movie.PlaySE(kToneBack);
                } else {
                    movie.PlaySE(kToneKeyTyped);
                }
            }
        }
    }
    ShowName(movie);
}

void MenuLayoutTargetB072::ModeNameInput() {
    m_pShown = &m_name;
    Timer().Update();
    AddMenuLayoutText("sub_txt00", menu::Message(kMessageNameGuide));
    if (m_pKeys == nullptr) {
        m_pKeys = std::make_unique<Mode::MenuKeyUtil>();
    }
    switch (m_s_mode) {
    case 0:
        if (menu::HasContent(m_name)) {
            menu::SetInt(m_name, "get_scene_back", 0);
            menu::SetInt(m_name, "car_select00", 1);
            menu::SetInt(m_name, "sel_select00", 101);
            menu::SetInt(m_name, "push_accel00", 1);
            m_name.Update();
            menu::SetInt(m_name, "sel_select00", m_pKeys->GetCursor());
            menu::SetInt(m_name, "push_accel00", 0);
            m_name.Update();
            m_name.CleanFontCache();
        }
        m_pKeys->PushKey(IsJapanese() ? Mode::MenuKeyUtil::kPageKatakana : Mode::MenuKeyUtil::kPageKatakana + 2);
        ShowName(m_name);
        ScreenIn(m_name, kHeaderInput, kFooterInput, kTitleName);
        break;
    case 1:
        if (m_name.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        if (menu::HasContent(m_name)) {
            NameKeyFrame(m_name);
        }
        break;
    case 3: {
        const std::string text = m_pKeys->GetInputString(-1);
        Sys::Printf(Sys::kLogInfo, "============ChkString\u3000\u3000::Mode03  %s \n", text.c_str());
        bool clean = false;
        if (m_pKeys->CheckNameString(text, clean)) {
            if (!clean) {
                // A refused name is cleared, and the keyboard stays.
                m_pKeys->PushKey(Mode::MenuKeyUtil::kClear);
                m_s_mode = 2;
            } else {
                SelectEnd(m_name, kDecide);
                m_s_mode = 4;
            }
        }
        break;
    }
    default: {
        const Step next = m_Endid == kEndDecide ? &B072::ModeNameSearch
                          : m_Endid == kEndBack ? &B072::ModeTop
                                                : &B072::ModeEnd;
        if (!WaitOutEnd(m_name, next)) {
            break;
        }
        m_SelSelect = 0;
        if (next == &B072::ModeTop) {
            m_SelSelect = kWayName;
            m_niListCursor = 2;
        }
        for (int place = 0; place < Mode::MenuKeyUtil::kNameLength; ++place) {
            AddMenuLayoutText(Numbered("text_put_cha", place), "");
        }
        AddMenuLayoutText("text_key_button00", "");
        menu::SetInt(m_name, "set_frame00", 0);
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        if (next == &B072::ModeTop) {
            m_pKeys.reset();
        }
        return;
    }
    }
}

void MenuLayoutTargetB072::SearchInputUpdate(FlashCommonInOut& movie) {
    const int key = menu::GetInt(movie, "sel_select00");
    m_SelSelect = key;
    Sys::Printf(Sys::kLogInfo, "=====v.ivalue %d \n", menu::GetInt(movie, "set_button_off"));
    enum Press { kNoPress, kRight, kLeft, kUp, kDown, kBrake, kAccel };
    const std::uint32_t repeat = m_pInput != nullptr ? m_pInput->GetCursorRepeat() : 0;
    const std::uint32_t lever = m_pInput != nullptr ? m_pInput->GetLeverRepeat() : 0;
    Press press = kNoPress;
    bool wheel = false;
    if ((repeat & GameInput::kCursorRight) != 0) {
        press = kRight;
        wheel = true;
    } else if ((repeat & GameInput::kCursorLeft) != 0) {
        press = kLeft;
        wheel = true;
    } else if ((lever & GameInput::kLeverRight) != 0) {
        press = kRight;
    } else if ((lever & GameInput::kLeverLeft) != 0) {
        press = kLeft;
    } else if ((lever & GameInput::kLeverUp) != 0) {
        press = kUp;
    } else if ((lever & GameInput::kLeverDown) != 0) {
        press = kDown;
    } else if ((repeat & GameInput::kCursorBrake) != 0) {
        press = kBrake;
    } else if (m_pInput != nullptr && m_pInput->IsCursorPedal1Trigger()) {
        press = kAccel;
    }
    const bool busy = m_niConfirm != 0 || m_niListCursor != 0;
    if (!busy) {
        const std::pair<const char*, Press> pushes[] = {{"push_accel00", kAccel}, {"push_brake00", kBrake},
                                                        {"push_up00", kUp},       {"push_down00", kDown},
                                                        {"push_right00", kRight}, {"push_left00", kLeft}};
        for (const auto& [name, kind] : pushes) {
            menu::SetInt(movie, name, press == kind ? 1 : 0);
        }
        m_searchCode.clear();
        for (int place = 0; place < kCodeLength; ++place) {
            m_searchCode += TextOf(movie, ("input_mozi_str" + std::to_string(place)).c_str());
        }
        Sys::Printf(Sys::kLogInfo, "=====str.c_str %s \n", m_searchCode.c_str());
        if (press == kRight || press == kLeft) {
            if (wheel) {
                Mode::MenuDriveUtil::GetInstance().ClickHandle();
            }
            movie.PlaySE(kToneKeyMove);
        } else if (press == kUp || press == kDown) {
            movie.PlaySE(kToneKeyMove);
        } else if (press == kBrake) {
            if (!m_searchCode.empty()) {
                movie.PlaySE(kToneBack);
            } else {
                m_niListCursor = 1;
            }
            menu::SetInt(movie, "get_scene_back", 1);
        } else if (press == kAccel && key != kEndKey) {
            movie.PlaySE(kToneKeyTyped);
        }
        if (!TextOf(movie, "input_mozi_str4").empty() && press == kAccel && key >= 1 && key <= kLastCodeKey) {
            m_niRoute = 1;
        }
    }
    if (m_niRoute == kJumpFrames) {
        menu::SetInt(movie, "sel_select00", kEndKey);
        m_niRoute = 0;
    }
    if (m_niRoute > 0) {
        ++m_niRoute;
    }
    if (!busy && press == kAccel && key == kEndKey) {
        if (!TextOf(movie, "input_mozi_str5").empty()) {
            m_niConfirm = 2;
        } else {
            movie.PlaySE(kToneRefused);
        }
    }
    if (m_niConfirm > 0) {
        if (++m_niConfirm == kConfirmFrames) {
            SelectEnd(movie, kDecide);
        }
    } else if (m_niListCursor != 0) {
        SelectEnd(movie, kBack);
    } else if (Timer().IsTimeUp()) {
        SelectEnd(movie, kTimeUp);
    }
}

void MenuLayoutTargetB072::Mode40() {
    m_pShown = &m_code;
    Timer().Update();
    AddMenuLayoutText("sub_txt00", menu::Message(kMessageCodeGuide));
    switch (m_s_mode) {
    case 0:
        if (menu::HasContent(m_code)) {
            m_code.Update();
        }
        m_niConfirm = 0;
        m_niListCursor = 0;
        m_niRoute = 0;
        ScreenIn(m_code, kHeaderInput, kFooterInput, kTitleCode);
        break;
    case 1:
        if (m_code.IsInEnd()) {
            m_s_mode = 2;
        }
        break;
    case 2:
        SearchInputUpdate(m_code);
        break;
    default: {
        const Step next = m_Endid == kEndDecide ? &B072::ModeCodeSearch
                          : m_Endid == kEndBack ? &B072::ModeTop
                                                : &B072::ModeEnd;
        if (!WaitOutEnd(m_code, next)) {
            break;
        }
        if (next == &B072::ModeTop) {
            m_SelSelect = kWayCode;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        break;
    }
    }
    Sys::Printf(Sys::kLogInfo, "======MenuLayoutTargetB072::Mode40======= \n");
}
