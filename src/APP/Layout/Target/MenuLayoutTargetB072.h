// The rival search: the player looks up another player's car on the game server, by its region and ghost level
// (narrowed by maker and model), by its owner's name (narrowed by region, maker and model) or by its search code;
// picks one car of the result list, then the area of that car's ghost. The chosen ghost is left in the target data
// with the root id of the way it was found. Empty searches grey the choice that made them. Main thread only.
//
// The object is large (the model table alone holds 127,500 ints): make it once, on the heap, and Create it for
// every visit.
//
// Its steps stand in four files beside this one's: the conditions, the text inputs, the result lists with their cars,
// and the course choice.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetAreaMap.h"
#include "APP/Layout/Target/TargetCarPictures.h"
#include "APP/Layout/Target/TargetMenuScreen.h"

class MenuLayoutCover;
class TargetGhostCarData;
class TargetGhost_Car_data;

namespace Mode {
class MenuKeyUtil;
}
class MenuLayoutTargetB072 final : public TargetMenuScreen {
public:
    enum EndId : int { kEndDecide = 0, kEndTimeUp = 1, kEndBack = 2 };

    /// The server requests of the searches, by the list that each fills.
    enum Request : int {
        kRequestName = 0,
        kRequestNameRegion = 1,
        kRequestNameRegionMaker = 2,
        kRequestNameModel = 3,
        kRequestGhostList = 4,
        kRequestLevel = 6,
        kRequestLevelModel = 8,
        kRequestCode = 9,
    };

    /// The three ways of the top menu, by cursor.
    enum Way : int { kWayRegion = 0, kWayName = 1, kWayCode = 2 };

    enum CarSetUp : int { kCarsIdle = -1, kCarsStart = 0, kCarsSetting = 1, kCarsDone = 2 };

    /// How the region movie lists its rows.
    enum RegionListKind : int { kCountries = 1, kPrefectures = 2 };

    /// Which result list led to the course choice.
    enum Route : int { kRouteName = 0, kRouteNameRegion = 1, kRouteNarrow = 2, kRouteModel = 3 };

    static constexpr int kRegionRows = 47;
    static constexpr int kTableRegions = 50;
    static constexpr int kMakerPositions = 10;
    static constexpr int kScratch = 255;
    static constexpr int kRowBase = 100;  ///< Rows of a scratch table begin here.
    static constexpr int kLevelRows = 100;
    static constexpr int kCarWorks = 11;
    static constexpr std::uint32_t kInitialCarId = 1037;

    using ScratchRow = std::array<int, kScratch>;

    MenuLayoutTargetB072();
    ~MenuLayoutTargetB072() override;

    void Create(const MenuCommonParts* parts) override;
    void Start() override { m_bStarted = true; }
    bool IsLoading() override;
    bool IsBusy() const override;
    int GetEndId() const override { return m_Endid; }
    int GetBackEndId() const override { return kEndBack; }
    void Remove() override;
    void Draw() override;
    void DrawUpdateText() override;
    /// The result cars are being set up.
    bool IsCarSetting() const { return m_niCarSetUp != kCarsIdle && m_niCarSetUp != kCarsDone; }

    // For tests and the probe.
    using Step = void (MenuLayoutTargetB072::*)();
    Step GetStep() const { return m_pStep; }
    int GetSubState() const { return m_s_mode; }
    int GetSelSelect() const { return m_SelSelect; }
    int GetSelRegionId() const { return m_SelRegionId; }
    int GetSelFacturer() const { return m_SelFacturer; }
    int GetSelModel() const { return m_SelModel; }
    int GetSelLevel() const { return m_niSelLevel; }
    int GetRoute() const { return m_niRoute; }
    int GetAreaSeed() const { return m_niAreaSeed; }
    int GetListDefaultCursor() const { return m_niListCursor; }
    std::uint32_t GetSelectedCarId() const { return m_uiSelectedCarId; }
    const std::string& GetSearchCode() const { return m_searchCode; }
    const ScratchRow& GetRegionTable() const { return m_TEST; }
    int GetMakerAvailability(int region, int position) const;
    int GetLevelRowState(int row) const { return m_levelRows[static_cast<size_t>(row)]; }
    const Mode::MenuKeyUtil* GetKeys() const { return m_pKeys.get(); }
    /// The movie that the current step shows, or null.
    FlashCommonInOut* GetShownMovie() const { return m_pShown; }
    FlashCommonInOut& GetTopMovie() { return m_top; }
    FlashCommonInOut& GetTutorialMovie() { return m_tutorial; }
    FlashCommonInOut& GetRegionMovie() { return m_region; }
    FlashCommonInOut& GetLevelMovie() { return m_level; }
    FlashCommonInOut& GetMakerMovie() { return m_maker; }
    FlashCommonInOut& GetModelMovie() { return m_model; }
    FlashCommonInOut& GetNameMovie() { return m_name; }
    FlashCommonInOut& GetCodeMovie() { return m_code; }
    FlashCommonInOut& GetCourseMovie() { return m_course; }
    FlashCommonInOut& GetListMovie(bool leading) { return leading ? m_list1 : m_list0; }

    /// The maker id at a position of the maker screen, and the position of a maker (-1 for maker 5, which has none).
    static int MakerAtPosition(int position);
    static int PositionOfMaker(int maker);

    // ---- Steps
    void ModeLoadWait();
    void ModeTutorial();
    void ModeTop();
    void Mode20();
    void ModeLevelSel();
    void ModeLevelSearch();
    void Mode23();
    void Mode24();
    void ModeLevelMakerSel();
    void ModeLevelModelSel();
    void Mode29();
    void Mode29_0();
    void ModeLevelResult();
    void ModeLevelGhostList();
    void ModeLevelCourseSel();
    void Mode34_0();
    void ModeNameInput();
    void ModeNameSearch();
    void ModeNameResultCheck();
    void Mode4();
    void ModeNameRegionSel();
    void ModeNameRegionSearch();
    void ModeNameRegionResultCheck();
    void ModeNameRegionResult();
    void ModeNameMakerSel();
    void Mode9_0();
    void Mode9();
    void Mode10();
    void Mode11();
    void Mode12_0();
    void Mode12();
    void Mode13();
    void Mode14();
    void ModeNameCourseSel();
    void Mode14_0();
    void Mode40();
    void ModeCodeSearch();
    void ModeCodeResultCheck();
    void ModeCodeResult();
    void ModeCodeGhostList();
    void ModeCodeCourseSel();
    void Mode44_0();
    void ModeEnd();

private:
    /// The step comes before the movies; the result cars follow them.
    void OnStep() override;
    void OnUpdate() override;

    /// How a choice was left, as SelectEnd takes it.
    enum How : int { kDecide = 1, kBack = 2, kTimeUp = 3 };
    /// The kinds of SelectUpdate and SkipSelectUpdate.
    enum SelectKind : int {
        kSkipRegion = 0,
        kSkipNameModel = 1,
        kMovieCursor = 2,
        kSkipLevelModel = 3,
        kScreenCursor = 4,
        kSelectLevelRows = 21,
        kSelectLevelList = 24
    };
    struct ResultListRow;
    struct ResultCheckRow;

    void SetStep(Step step);
    void ScreenIn(FlashCommonInOut& movie, int header, int footerKeys, int title);
    void SelectEnd(FlashCommonInOut& movie, How how);
    bool WaitOutEnd(FlashCommonInOut& movie, Step next);
    /// WaitOutEnd to the step of how the choice ended (time-up ends the screen); true in the frame it hands over.
    bool HandOver(FlashCommonInOut& movie, Step decided, Step back);
    void SelectUpdate(FlashCommonInOut& movie, SelectKind kind);
    bool NoDataMessage(Step next);
    void NetWait(Request kind, Step next);
    void Send(Request kind);
    void LeaveToEnd();

    // Conditions.
    void RegionSel(bool byName);
    /// A condition screen's last sub-state: once it has gone out, the next step and what it needs; true then.
    bool LeaveRegionSel(bool byName);
    /// The marks of the rows around the cursor.
    void ShowRegionRows();
    void RegionSkipFrame(FlashCommonInOut& movie);
    void SkipSelectUpdate(FlashCommonInOut& movie, SelectKind kind);
    void SetCountryStatesInit(FlashCommonInOut& movie);
    void PrepareRegionMovie();
    void PrepareLevelMovie(bool afterBack);
    void MakerSel(bool byLevel);
    bool LeaveMakerSel(bool byLevel);
    void MakerSelectUpdate(FlashCommonInOut& movie);
    void SetMakerFromUserCar(bool byLevel);
    void SetMakerCursor();
    void SetMakerFromCursor();
    void ModelSelInit(bool byLevel);
    void ModelSel(bool byLevel);
    /// The conditions chosen so far, and by level the marks of every model.
    void ShowModelConditions(bool byLevel, ScratchRow& rows);
    bool LeaveModelSel(bool byLevel);
    /// The marks of the rows around the cursor, and by level their counts.
    void ShowModelRows(bool byLevel);
    void ResetSearchTables();

    // Results.
    void ResultCheck(const ResultCheckRow& row);
    void ResultList(const ResultListRow& row);
    void SetListDataText(Request kind);
    void SelectResultCar(TargetGhostCarData& list, int index);
    bool CarCreateStart(Request kind);
    void CarSetUpdate();
    void CourseSel(int root);
    void CourseSelectUpdate(FlashCommonInOut& movie);
    void FlashSelectCouseInit(FlashCommonInOut& movie);
    void SetRootId(int root, int position);
    void SelectTargetByDisplayedArea(FlashCommonInOut& movie);
    void SelectTargetByArea(int area);
    void DrawAreaSeed();
    void TimeUpGhost(int root);

    // Input of texts.
    void NameKeyFrame(FlashCommonInOut& movie);
    void ShowName(FlashCommonInOut& movie);
    void SearchInputUpdate(FlashCommonInOut& movie);

    TargetGhostCarData* ListOf(int kind) const;
    /// The tables' row of a region id: 99 counts as 0; -1 for an id outside the tables.
    static int RegionRow(int regionId);
    ScratchRow& ModelRows();
    int* MakerRow();
    std::string RegionName() const;
    std::string LevelText() const;
    std::string MakerName() const;
    std::string SearchedName() const;
    int OwnRegion() const;
    bool IsJapanese() const;

    Step m_pStep = nullptr;
    int m_niTutorialSeen = 0;
    int m_niCounter = 0;
    int m_s_mode = 0;
    FlashCommonInOut m_tutorial;
    FlashCommonInOut m_top;
    FlashCommonInOut m_level;
    FlashCommonInOut m_name;
    FlashCommonInOut m_region;
    FlashCommonInOut m_maker;
    FlashCommonInOut m_course;
    FlashCommonInOut m_list0;
    FlashCommonInOut m_list1;
    FlashCommonInOut m_model;
    FlashCommonInOut m_background;
    FlashCommonInOut m_code;
    int m_niCarsLeft = 0;
    int m_niConfirm = 0;         ///< Frames since the search code was completed.
    int m_niListCursor = 2;      ///< Where the next list opens; the code input's back request.
    int m_niRoute = kRouteName;  ///< Also the code input's jump-to-end counter.
    int m_niAreaSeed = 0;
    int m_Endid = kEndDecide;
    int m_SelSelect = 0;
    bool m_bStarted = false;
    std::uint32_t m_uiSelectedCarId = kInitialCarId;
    TargetGhost_Car_data* m_pSelected = nullptr;  ///< In the result list, not owned.
    std::unique_ptr<Mode::MenuKeyUtil> m_pKeys;
    TargetCarPictures m_CarUtilEx{kCarWorks};
    int m_niKeyHighlight = 0;
    int m_niNameLock = 0;
    int m_SelRegionId = 0;
    int m_SelFacturer = 0;
    int m_SelModel = 0;
    int m_niSelLevel = 1;
    int m_niCarSetUp = kCarsIdle;
    int m_niCarKind = 0;
    std::string m_searchCode;
    int m_niLastScroll = 0;
    int m_niModelCount = 1;
    int m_niRegionListKind = kCountries;
    FlashCommonInOut* m_pShown = nullptr;
    TargetAreaMap m_map;
    ScratchRow m_TEST{};
    std::array<std::array<int, kMakerPositions>, kTableRegions> m_makers{};
    std::array<std::array<ScratchRow, kMakerPositions>, kTableRegions> m_SelModelTEST{};
    std::array<int, kLevelRows> m_levelRows{};
    ScratchRow m_scratch{};  ///< Takes the writes of a region outside the tables.
    target_screen::FailureNotice m_notice;
};
