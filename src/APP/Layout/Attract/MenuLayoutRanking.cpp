/*
 * Runs three attract ranking panels on one base: one lists times for a course and can turn to the
 * next course, the other two list counts with a unit. A style of rows, headings, unit message and
 * movie name tells them apart, and a unit message of 0 selects the time layout. Texts, marks and
 * logos are read from MenuAttractInfo by row each time they are set. The prepare steps queue the
 * logos and the course background, and the load checks later put the loaded textures into the
 * movie. Releasing starts a short countdown that IsReleaseEnd counts down before it frees them.
 */
#include "APP/Layout/Attract/MenuLayoutRanking.h"

#include <algorithm>
#include <cstdio>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Loading/CarLogoTexlManager.h"
#include "APP/Game/Car/Tables/LogoTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

using Mode::MenuAttractInfo;

// Decides both the picture's name in LogoPicture and the texture's size in IsLoadTexEnd, so the
// two stay matched.
constexpr int kLargeLogoRows = 3;
constexpr int kCarModels = 86;
constexpr int kResultMax = 999999;
// Counts bytes, not characters, and covers the number and its unit together.
constexpr size_t kMaxResultBytes = 31;
// Counted in calls of IsReleaseEnd: with 2, the first call answers false and the second releases.
constexpr int kReleaseFrames = 2;
constexpr std::uint32_t kLoadNumbered = 1;  ///< The bank's loader numbers the file's textures from the first id.

/// A row's text name: "%s%02d" for the row's own, "%s%02d_00" and "%s%02d_01" for its title's other lines.
std::string RowName(const char* stem, int row, const char* pattern = "%s%02d") {
    // The pattern must take a string and then an int. Row 4 of "txt_name" gives "txt_name04";
    // snprintf would cut a name longer than 47 bytes.
    char name[48];
    std::snprintf(name, sizeof(name), pattern, stem, row);
    return name;
}

// The small logos are numbered from 0 again: row 2 gives "cmn_car_logo_l02.tga", row 3 gives
// "cmn_car_logo_s00.tga".
std::string LogoPicture(int row) {
    char name[40];
    if (row < kLargeLogoRows) {
        std::snprintf(name, sizeof(name), "cmn_car_logo_l%02d.tga", row);
    } else {
        std::snprintf(name, sizeof(name), "cmn_car_logo_s%02d.tga", row - kLargeLogoRows);
    }
    return name;
}

/// Minutes, an apostrophe, seconds and a double quote, thousandths; the minutes are not capped.
std::string FormatRankTime(std::uint32_t milliseconds) {
    // 83456 ms gives 1 minute, 83 % 60 = 23 seconds and 456 thousandths, so 1'23"456. The largest
    // 32-bit value has 71582 minutes and still fits.
    char text[32];
    std::snprintf(text, sizeof(text), "%u'%02u\"%03u", milliseconds / 60000, milliseconds / 1000 % 60,
                  milliseconds % 1000);
    return text;
}

std::string Cut(std::string text, size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    // text[end] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut
    // moves back so that no character is split. With a limit of 31 and a three-byte character in
    // bytes 30 to 32, end goes from 31 to 30 and the whole character goes.
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

}  // namespace

// ---- The family --------------------------------------------------------------------------------------------------

const MenuLayoutRankingBase::Steps::Row MenuLayoutRankingBase::kStepRows[] = {
    {attract::kModeStart, &MenuLayoutRankingBase::ModeStart},
    {attract::kModeEnd, &MenuLayoutRankingBase::ModeEnd},
    {attract::kModeIdle, &MenuLayoutRankingBase::ModeIdle},
    {attract::kModeCreate, &MenuLayoutRankingBase::StepPrepare},
    {attract::kModeRemove, &MenuLayoutRankingBase::ModeRelease},
    {attract::kModeDisp, &MenuLayoutRankingBase::StepShow},
};

MenuLayoutRankingBase::MenuLayoutRankingBase(const Style& style)
    : m_style(style),
      m_pInput(Mode::GameInfo::GetInstance().GetGameInput()),
      m_movie(style.movieName),
      m_steps(*this, style.name, kStepRows, attract::kModeStart) {}

MenuLayoutRankingBase::~MenuLayoutRankingBase() = default;

void MenuLayoutRankingBase::Create() {
    // The movie is added to the screen once, however often Create is called; the names and the
    // content are set again on each call.
    if (!m_bCreated) {
        AddMovie(m_movie);
        m_bCreated = true;
    }
    m_movie.SetNames(m_style.movieName);
    CreateMovies(true);
}

void MenuLayoutRankingBase::In() {
    if (m_bCreated) {
        m_movie.In();
    }
}

void MenuLayoutRankingBase::Out() {
    if (m_bCreated) {
        m_movie.Out();
    }
}

// The end flag stays set until Reset clears it.
void MenuLayoutRankingBase::ModeEnd() {
    SetEnd(true);
    Go(attract::kModeIdle);
}

// Only arms the countdown; the textures are freed by the IsReleaseEnd call that finishes it.
void MenuLayoutRankingBase::ModeRelease() {
    m_niReleaseCountdown = kReleaseFrames;
    Go(attract::kModeIdle);
}

// Blanks the same text names that SetRankingText and SetRows fill. The unit message picks between
// them, so a new text in one place needs its counterpart here.
void MenuLayoutRankingBase::Reset() {
    menu::SetInt(m_movie, "get_course_sel", 0);
    menu::SetInt(m_movie, "set_head_color", 0);
    menu::SetInt(m_movie, "btn_states", 0);
    // A heading of 0 ends the list early: the star and coin panels have five headings and a 0,
    // while time attack uses all six.
    for (int i = 0; i < static_cast<int>(m_style.headings.size()) && m_style.headings[i] != 0; ++i) {
        attract::SetText(RowName("txt_rank_head", i), "");
    }
    for (int row = 0; row < m_style.rows; ++row) {
        attract::SetText(RowName("txt_name", row), "");
        attract::SetText(RowName(m_style.unitMessage == 0 ? "txt_time" : "txt_shoot", row), "");
        if (m_style.unitMessage == 0) {
            attract::SetText(RowName("txt_setting", row), "");
        }
        for (const char* pattern : {"%s%02d", "%s%02d_00", "%s%02d_01"}) {
            attract::SetText(RowName("txt_title", row, pattern), "");
        }
    }
    SetEnd(false);
}

void MenuLayoutRankingBase::SetRankingText() {
    for (int i = 0; i < static_cast<int>(m_style.headings.size()) && m_style.headings[i] != 0; ++i) {
        attract::SetText(RowName("txt_rank_head", i), menu::Message(m_style.headings[i]));
    }
    SetRows();
    SetCourseView();
}

void MenuLayoutRankingBase::SetRows() {
    for (int row = 0; row < m_style.rows; ++row) {
        const MenuAttractInfo::RankInfo* record = MenuAttractInfo::GetRankInfo(row);
        if (record == nullptr) {
            continue;
        }
        attract::SetText(RowName("txt_name", row), record->name);
        if (m_style.unitMessage == 0) {
            attract::SetText(RowName("txt_time", row), FormatRankTime(record->result));
            attract::SetText(
                RowName("txt_setting", row),
                m_text.GetHorsePowerString(static_cast<int>(record->visualModel), static_cast<int>(record->tunePower),
                                           static_cast<int>(record->tuneHandling)));
        } else {
            // The cap is applied while the value is still unsigned. A result of 4000000000 becomes
            // 999999 instead of turning negative in the cast to int.
            const int result = static_cast<int>(std::min<std::uint32_t>(record->result, kResultMax));
            attract::SetText(
                RowName("txt_shoot", row),
                Cut(m_text.FormatNumberWithComma(result) + menu::Message(m_style.unitMessage), kMaxResultBytes));
        }
        const std::string title = RowName("txt_title", row);
        const std::string line1 = RowName("txt_title", row, "%s%02d_00");
        const std::string line2 = RowName("txt_title", row, "%s%02d_01");
        SetMenuLayoutTextList(record->title, title.c_str(), line1.c_str(), line2.c_str());
    }
}

// Builds one "row:group:index," entry for each row, with rows counted from 1 but records from 0.
// Group 2 and index 3 in the first row give "1:2:3,". A row without a record is still listed,
// classified from kNoLevel, so the number of entries always equals the number of rows.
std::string MenuLayoutRankingBase::MakeRankMarks() {
    std::string marks;
    for (int row = 1; row <= m_style.rows; ++row) {
        const MenuAttractInfo::RankInfo* record = MenuAttractInfo::GetRankInfo(row - 1);
        const Mode::MenuStrUtil::RankClass rank =
            m_text.ClassifyRankCode(record != nullptr ? static_cast<int>(record->level) : MenuAttractInfo::kNoLevel);
        marks += std::to_string(row) + ":" + std::to_string(rank.group) + ":" + std::to_string(rank.index) + ",";
    }
    return marks;
}

void MenuLayoutRankingBase::SetRankMarks() {
    menu::SetString(m_movie, "btn_states", MakeRankMarks());
}

// Puts each row's logo into its picture in the movie. False means that the pictures or a logo are
// missing, not that a load is still running; the load checks and the page turn below ignore the
// answer, so a missing logo does not hold them up.
bool MenuLayoutRankingBase::IsLoadTexEnd() {
    // A movie without content has no pictures to take the logos.
    if (!m_bCreated || !attract::HasPictures(m_movie)) {
        return true;
    }
    if (m_movie.GetTextureTable().empty()) {
        Sys::Printf(Sys::kLogWarningD, "%s", m_style.noImagesLog);
        return false;
    }
    const CarDispManager* display = CarDispManager::GetInstance();
    for (int row = 0; row < m_style.rows; ++row) {
        const MenuAttractInfo::RankInfo* record = MenuAttractInfo::GetRankInfo(row);
        const int logo =
            display != nullptr && record != nullptr
                ? display->GetCarLogoTex(static_cast<int>(record->visualModel), static_cast<int>(record->defaultColor),
                                         row < kLargeLogoRows ? kLogoLarge : kLogoSmall, kMenuLogos)
                : -1;
        // A missing record counts as a missing logo. The first such row ends the loop: earlier
        // rows already have their logos, later ones are not touched.
        if (logo == -1) {
            Sys::Printf(Sys::kLogWarningD, "%s", m_style.logoMissingLog);
            return false;
        }
        attract::SetPicture(m_movie, LogoPicture(row), static_cast<std::uint32_t>(logo));
    }
    return true;
}

// Has to be polled after ModeRelease, since each call takes one off the countdown.
bool MenuLayoutRankingBase::IsReleaseEnd() {
    if (--m_niReleaseCountdown >= 1) {
        return false;
    }
    // Back to 0, so that further calls do not count ever lower. They answer true again and repeat
    // the release.
    m_niReleaseCountdown = 0;
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->ReleaseLogoTex();
    }
    return true;
}

// Without a model list, the index itself is the model number. The count grows even when there is
// no display manager; the load checks only ask whether it is above 0.
void MenuLayoutRankingBase::RequestLogos(int count, const int* models) {
    CarDispManager* display = CarDispManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        if (display != nullptr) {
            display->RequestReadLogoTex(models != nullptr ? models[i] : i, true);
        }
        ++m_niLogoRequests;
    }
}

namespace {

/// The load wait of the star and coin panels. A logo that never comes would hold the panel for ever, also on its way
/// out, so once nothing loads any more the panel goes on without it.
bool LogosSettled(int requests) {
    if (requests == 0) {
        return true;
    }
    CarDispManager* display = CarDispManager::GetInstance();
    return display == nullptr || !display->IsLoading();
}

// A row without a record asks for model 0, so the list always has kRankCount usable entries.
std::array<int, MenuAttractInfo::kRankCount> RecordModels() {
    std::array<int, MenuAttractInfo::kRankCount> models{};
    for (int row = 0; row < MenuAttractInfo::kRankCount; ++row) {
        const MenuAttractInfo::RankInfo* record = MenuAttractInfo::GetRankInfo(row);
        models[row] = record != nullptr ? static_cast<int>(record->visualModel) : 0;
    }
    return models;
}

}  // namespace

// ---- Time attack -------------------------------------------------------------------------------------------------

MenuLayoutTARanking::MenuLayoutTARanking()
    : MenuLayoutRankingBase({.name = "MenuLayoutTARanking",
                             .logoMissingLog = "MenuLayoutTARanking::IsLoadTexEnd(). logo Texture not read\n",
                             .noImagesLog = "MenuLayoutTARanking::IsLoadTexEnd(). data is NULL\n",
                             .movieName = "MENU_D/B041/B041_04_TA_RANKING00",
                             .rows = 10,
                             .headings = {19002, 19003, 19004, 19005, 16000, 55004},
                             .unitMessage = 0}) {
    // The destructor looks at the handle's data, so the handle must be valid even if no background
    // is ever requested.
    Sys::File::InitHandle(m_background);
}

MenuLayoutTARanking::~MenuLayoutTARanking() {
    // Covers both a load not yet collected by IsLoadBGEnd and a buffer still held by the handle.
    if (m_bBackgroundLoading || m_background.data != nullptr) {
        Sys::File::FreeData(m_background);
    }
}

void MenuLayoutTARanking::Remove() {
    Sys::Util::SysTextureReleaseBank(kBackgroundBank);
    // The mask must be cleared together with the bank. A bit left set would make RequestCourseBG
    // skip the load and IsLoadBGEnd set a texture that is gone.
    m_uiBackgrounds = 0;
    LayoutScreen::Remove();
}

void MenuLayoutTARanking::Draw() {
    // The marks are rebuilt from the current records before each draw, so they follow a page turn
    // without a call in UpdatePage.
    SetRankMarks();
    LayoutScreen::Draw();
}

void MenuLayoutTARanking::SetCourseView() {
    menu::SetInt(m_movie, "get_course_sel", m_niCourse);
    // Only an answer of exactly 1 gives colour 0; any other gives 1.
    menu::SetInt(m_movie, "set_head_color", MenuAttractInfo::IsRankingIncomplete() == 1 ? 0 : 1);
}

// Gives the course after this one, wrapping to 0 at kCourses. At content level 2 or below it
// passes over 8, 9 and 11: from 7, next becomes 8 and then 10; from 10 it becomes 11 and then 12.
// At level 3 both simply advance by one.
int MenuLayoutTARanking::NextCourse(int course, int contentLevel) {
    int next = course + 1;
    if (contentLevel <= 2) {
        if (next == 8 || next == 9) {
            next = 10;
        } else if (next == 11) {
            next = 12;
        }
    }
    // Tested after the skips, because they can also move next past the last course.
    return next >= kCourses ? 0 : next;
}

// Starts at most one load at a time, and none for a course whose bit is set in m_uiBackgrounds.
// True means only that the panel was created, not that a load began; IsLoadBGEnd tells when it is
// over.
bool MenuLayoutTARanking::RequestCourseBG() {
    if (!m_bCreated) {
        return false;
    }
    if ((m_uiBackgrounds & (1u << m_niCourse)) == 0 && !m_bBackgroundLoading) {
        char folder[16];
        std::snprintf(folder, sizeof(folder), "Course_%02d", m_niCourse);
        char path[256];
        std::snprintf(path, sizeof(path), "sim:data/MENU/RaceTex/TimeAttack/%s/MorningBG.qot", folder);
        Sys::File::InitHandle(m_background);
        m_bBackgroundLoading = Sys::File::Load(path, m_background);
        // Remembered apart from m_niCourse, so that the finished file is stored under the course
        // it was requested for.
        m_niBackgroundCourse = m_niCourse;
    }
    return true;
}

// Collects a finished load and shows the current course's background. It also answers true when
// the load failed: the course's bit then stays clear, the picture is left as it was and a later
// request tries again.
bool MenuLayoutTARanking::IsLoadBGEnd() {
    if (!m_bCreated) {
        return false;
    }
    if (m_bBackgroundLoading) {
        if (Sys::File::IsLoading(m_background)) {
            return false;
        }
        m_bBackgroundLoading = false;
        if (m_background.result == Sys::File::Handle::kSucceeded && m_background.data != nullptr) {
            const int course = m_niBackgroundCourse;
            const int textures = Sys::Util::SysTextureLoadBank(m_background.GetBytes(), kFirstBackground + course,
                                                               kLoadNumbered, kBackgroundBank);
            // One bit for each course whose texture is in the bank; course 10 is 0x400. The
            // texture's id is kFirstBackground plus the course.
            if (textures >= 1) {
                m_uiBackgrounds |= 1u << course;
            }
        }
        // The file's buffer is freed whether or not its textures could be made, after the bank
        // loader has read it.
        Sys::File::FreeData(m_background);
    }
    // A movie's pictures come with its content, so a movie without content has none to take the background.
    if ((m_uiBackgrounds & (1u << m_niCourse)) != 0 && attract::HasPictures(m_movie)) {
        if (m_movie.GetTextureTable().empty()) {
            // Logged, but not waited for: no frame would bring the pictures, and the panel would never come in.
            Sys::Printf(Sys::kLogWarningD, "%s", m_style.noImagesLog);
        } else {
            attract::SetPicture(m_movie, kBackgroundPicture, kFirstBackground + m_niCourse);
        }
    }
    return true;
}

// Waits for the background first, then for the logos, and sets the logos only once nothing loads
// any more.
bool MenuLayoutTARanking::IsLoadEnd() {
    if (!IsLoadBGEnd()) {
        return false;
    }
    if (m_niLogoRequests > 0) {
        CarDispManager* display = CarDispManager::GetInstance();
        if (display != nullptr && display->IsLoading()) {
            return false;
        }
        IsLoadTexEnd();
    }
    return true;
}

// The backgrounds go in the same call that frees the logos, once the base's countdown has run out.
bool MenuLayoutTARanking::IsReleaseEnd() {
    if (!MenuLayoutRankingBase::IsReleaseEnd()) {
        return false;
    }
    Sys::Util::SysTextureReleaseBank(kBackgroundBank);
    m_uiBackgrounds = 0;
    return true;
}

// Requests models 0 to 85 at once, whatever the records hold. A page turn brings other records but
// requests no logos, so it relies on these.
void MenuLayoutTARanking::ModePrepare() {
    RequestLogos(kCarModels, nullptr);
    RequestCourseBG();
    Go(attract::kModeIdle);
}

void MenuLayoutTARanking::ModePage() {
    // The cursor counts only while no page turn is running (state below 0); presses during a turn
    // are dropped.
    if ((m_pInput != nullptr && (m_pInput->GetCursorTrigger() & Sys::Device::GameInput::kCursorVs) != 0) &&
        m_niPageState < 0) {
        m_niPageState = 0;
        m_bPageChanged = true;
    }
    UpdatePage();
}

// Does one state of the page turn a call: 0 picks the course and its records, 1 requests the
// background, 2 waits for it and then sets logos and rows, 3 goes back to -1. A turn thus takes at
// least four calls, and the first runs in the same call as the press.
void MenuLayoutTARanking::UpdatePage() {
    switch (m_niPageState) {
    case 0: {
        m_niCourse = NextCourse(m_niCourse, Sys::VersionInfo::GetInstance().GetContentLevelCapped());
        int kind = 0;
        MenuAttractInfo::UpdateNextRanking(&kind, m_niCourse);
        // Comes after the records' update, because the heading colour depends on whether the new
        // ranking is complete.
        SetCourseView();
        m_niPageState = 1;
        break;
    }
    case 1:
        RequestCourseBG();
        m_niPageState = 2;
        break;
    case 2:
        if (IsLoadBGEnd()) {
            IsLoadTexEnd();
            SetRows();
            m_niPageState = 3;
        }
        break;
    default:
        m_niPageState = -1;
        break;
    }
}

// ---- Versus stars and coins --------------------------------------------------------------------------------------

MenuLayoutVSRanking::MenuLayoutVSRanking()
    : MenuLayoutRankingBase({.name = "MenuLayoutVSRanking",
                             .logoMissingLog = "MenuLayoutVSRanking::IsLoadTexEnd(). logo Texture not read\n",
                             .noImagesLog = "MenuLayoutVSRanking::IsLoadTexEnd(). data is NULL\n",
                             .movieName = "MENU_D/B041/B041_05_SHOOT_RANKING00",
                             .rows = 20,
                             .headings = {19002, 19003, 19007, 19005, 55004, 0},
                             .unitMessage = 80460}) {}

// Sets the logos once nothing loads any more. IsLoadTexEnd's answer is dropped, so a missing logo
// is logged and the panel still goes on.
bool MenuLayoutVSRanking::IsLoadWaitEnd() {
    if (!LogosSettled(m_niLogoRequests)) {
        return false;
    }
    if (m_niLogoRequests > 0) {
        IsLoadTexEnd();
    }
    return true;
}

// Requests only the models in the records, so the records must be there before this step. A model
// that appears in several rows is requested once for each.
void MenuLayoutVSRanking::ModePrepare() {
    const auto models = RecordModels();
    RequestLogos(static_cast<int>(models.size()), models.data());
    Go(attract::kModeIdle);
}

MenuLayoutTargetRanking::MenuLayoutTargetRanking()
    : MenuLayoutRankingBase({.name = "MenuLayoutTargetRanking",
                             .logoMissingLog = "MenuLayoutTargetRanking::IsLoadTexEnd(). logo Texture not read\n",
                             .noImagesLog = "MenuLayoutTargetRanking::IsLoadTexEnd(). data is NULL\n",
                             .movieName = "MENU_D/B041/B041_06_COIN_RANKING00",
                             .rows = 20,
                             .headings = {19002, 19003, 19009, 19005, 55004, 0},
                             .unitMessage = 80706}) {}

// Waits in the same way as the star panel, with the coin panel's own log texts.
bool MenuLayoutTargetRanking::IsLoadWaitEnd() {
    if (!LogosSettled(m_niLogoRequests)) {
        return false;
    }
    if (m_niLogoRequests > 0) {
        IsLoadTexEnd();
    }
    return true;
}

// The models are taken from the records at this moment; records that change later get no new logo
// request here.
void MenuLayoutTargetRanking::ModePrepare() {
    const auto models = RecordModels();
    RequestLogos(static_cast<int>(models.size()), models.data());
    Go(attract::kModeIdle);
}
