/*
 * Runs two loading screens for story races: a plain one-movie message, and two pages of tips for
 * the episode about to be driven. Create loads the movies, In fills in their variables and turns
 * drawing on, and SetLoadWait later changes the waiting sign. The tips screen also loads the
 * episode's picture file, whose textures both pages share. Its title, tip lines and counts come
 * from tables indexed by the zero-based episode, with IsEpisode guarding the lookups.
 */
#include "APP/Layout/Hud/Screens/RaceStoryLoading.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceCourseLoading.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

using Mode::GameInfo;

constexpr int kEpisodeCount = 60;
// Fills the unused places of a tip row. In writes a space for it and does not look it up.
constexpr int kBlankTipLine = 50049;
constexpr int kEpisodeTitleFormat = 80070;  ///< Two texts: the number and the name.
constexpr int kMaxEpisodeNumber = 99999;
constexpr int kMaxWins = 99999;
constexpr float kMinimumSeconds = 4.0f;

/// Tip lines in the domestic edition, in the others, and the kind of their text.
struct TipCount {
    // GetTipCount gives this number when the locale is KIND_JP, and the next one otherwise.
    int domestic;
    int other;
    int kind;
};

// A count covers places in the episode's row of tip lines, not lines with text: episode 1 counts
// 9, and its sixth place is blank. Both editions share the row, so episode 7 has 11 lines in the
// domestic edition and the first 8 of them elsewhere.
constexpr TipCount kTipCounts[kEpisodeCount] = {
    {5, 5, 1}, {9, 9, 2}, {10, 10, 0}, {10, 10, 0}, {9, 9, 0}, {9, 8, 0}, {4, 3, 0}, {11, 8, 0}, {5, 4, 0}, {8, 7, 0},
    {6, 3, 0}, {9, 9, 1}, {7, 7, 1},   {6, 5, 0},   {4, 4, 1}, {6, 6, 2}, {8, 8, 1}, {5, 5, 1},  {5, 5, 0}, {6, 6, 1},
    {6, 6, 1}, {3, 3, 0}, {4, 4, 0},   {6, 6, 0},   {5, 5, 0}, {5, 5, 2}, {8, 8, 0}, {5, 5, 0},  {8, 8, 0}, {5, 3, 0},
    {7, 7, 0}, {4, 4, 0}, {8, 8, 1},   {6, 6, 0},   {4, 4, 0}, {6, 6, 2}, {8, 8, 1}, {6, 6, 1},  {8, 8, 1}, {7, 8, 0},
    {2, 2, 0}, {5, 5, 0}, {3, 3, 2},   {5, 5, 0},   {4, 4, 0}, {7, 7, 0}, {4, 4, 0}, {4, 4, 0},  {4, 4, 0}, {4, 4, 0},
    {3, 3, 0}, {6, 6, 0}, {5, 5, 0},   {4, 4, 2},   {4, 5, 2}, {4, 4, 0}, {4, 4, 0}, {5, 5, 0},  {6, 6, 1}, {5, 5, 0},
};

// The ids are not one unbroken run: episode 13 has 284 between 23037 and 23039. A name therefore
// has to be looked up here and cannot be worked out from the episode number.
constexpr int kEpisodeNames[kEpisodeCount] = {
    23025, 23026, 23027, 23028, 23029, 23030, 23031, 23032, 23033, 23034, 23035, 23036, 23037, 284,   23039,
    23040, 23041, 23042, 23043, 23044, 23045, 23046, 23020, 23047, 23048, 23049, 23050, 23051, 23000, 23052,
    86,    23054, 23055, 23056, 23057, 23058, 23059, 23060, 23061, 23062, 23063, 220,   23065, 23066, 23067,
    23068, 23069, 23070, 23071, 23072, 176,   120,   23073, 23074, 23075, 23076, 23077, 23078, 23079, 23080,
};

// The lines of episodes 0, 1, 7 and 59 are the story's own; those marked "ours" were filled in for our tips, in the
// same order of ids.
constexpr int kTipLineIds[kEpisodeCount][RaceLayoutStoryTips::kTipLines] = {
    {51001, 51002, 51003, 51004, 51005, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},
    {51006, 51007, 51008, 51009, 80399, 50049, 51012, 51013, 51014, 50049, 50049, 50049, 50049},
    {51015, 51016, 51017, 51018, 51019, 51020, 51021, 51022, 51023, 51024, 50049, 50049, 50049},  // ours
    {51025, 51026, 51027, 51028, 51029, 51030, 51031, 51032, 51033, 51034, 50049, 50049, 50049},  // ours
    {51035, 51036, 51037, 51038, 51039, 51040, 51041, 51042, 51043, 50049, 50049, 50049, 50049},  // ours
    {51044, 51045, 51046, 51047, 51048, 51049, 51050, 51051, 80391, 50049, 50049, 50049, 50049},  // ours
    {80393, 80394, 80395, 80396, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51052, 51053, 51054, 51055, 80400, 51057, 80392, 51059, 51060, 51061, 51062, 50049, 50049},
    {51063, 51064, 51065, 51066, 51067, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51068, 51069, 51070, 51071, 51072, 51073, 51074, 51075, 50049, 50049, 50049, 50049, 50049},  // ours
    {51076, 51077, 51078, 51079, 51080, 51081, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51082, 51083, 51084, 51085, 51086, 51087, 51088, 51089, 51090, 50049, 50049, 50049, 50049},  // ours
    {51091, 51092, 51093, 51094, 51095, 51096, 51097, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51098, 51099, 51100, 51101, 51102, 51103, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51104, 51105, 51106, 51107, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51108, 51109, 51110, 51111, 51112, 51113, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51114, 51115, 51116, 51117, 51118, 51119, 51120, 51121, 50049, 50049, 50049, 50049, 50049},  // ours
    {51122, 51123, 51124, 51125, 51126, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51127, 51128, 51129, 51130, 51131, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51132, 51133, 51134, 51135, 51136, 51137, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51138, 51139, 51140, 51141, 51142, 51143, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51144, 51145, 51146, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51147, 51148, 51149, 51150, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51151, 51152, 51153, 51154, 51155, 51156, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51157, 51158, 51159, 51160, 51161, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51162, 51163, 51164, 51165, 51166, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51167, 51168, 51169, 51170, 51171, 51172, 51173, 51174, 50049, 50049, 50049, 50049, 50049},  // ours
    {51175, 51176, 51177, 51178, 51179, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51180, 51181, 51182, 51183, 51184, 51185, 51186, 51187, 50049, 50049, 50049, 50049, 50049},  // ours
    {51188, 51189, 51190, 51191, 51192, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51193, 51194, 51195, 51196, 51197, 51198, 51199, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51200, 51201, 51202, 51203, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51204, 51205, 51206, 51207, 51208, 51209, 51210, 51211, 50049, 50049, 50049, 50049, 50049},  // ours
    {51212, 51213, 51214, 51215, 51216, 51217, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51218, 51219, 51220, 51221, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51222, 51223, 51224, 51225, 51226, 51227, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51228, 51229, 51230, 51231, 51232, 51233, 51234, 51235, 50049, 50049, 50049, 50049, 50049},  // ours
    {51236, 51237, 51238, 51239, 51240, 51241, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51242, 51243, 51244, 51245, 51246, 51247, 51248, 51249, 50049, 50049, 50049, 50049, 50049},  // ours
    {51250, 51251, 51252, 51253, 51254, 51255, 51256, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51257, 51258, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51259, 51260, 51261, 51262, 51263, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51264, 51265, 51266, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51267, 51268, 51269, 51270, 51271, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51272, 51273, 51274, 51275, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51276, 51277, 51278, 51279, 51280, 51281, 51282, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51283, 51284, 51285, 51286, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51287, 51288, 51289, 51290, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51291, 51292, 51293, 51294, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51295, 51296, 51297, 51298, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51299, 51300, 51301, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51302, 51303, 51304, 51305, 51306, 51307, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51308, 51309, 51310, 51311, 51312, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51313, 51314, 51315, 80397, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {80398, 80417, 80418, 80404, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {80405, 80406, 80407, 80419, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {80421, 80415, 80416, 80414, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},  // ours
    {51316, 51317, 51318, 51319, 51320, 50049, 50049, 50049, 50049, 50049, 50049, 50049, 50049},
};

// Looks the text up in the message database on every call, so nothing is kept here between
// showings.
const char* Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// Guards the episode tables: an index outside 0 to 59 would read past their ends.
bool IsEpisode(int episode) {
    return episode >= 0 && episode < kEpisodeCount;
}

}  // namespace

// Not a plain query: each poll also updates the movies before it asks the base class.
bool RaceLayoutStoryLoadingStrategyInterface::IsLoading() {
    UpdateMovies();
    return LayoutScreen::IsLoading();
}

// ---- The plain screen
// ------------------------------------------------------------------------------------------------

RaceLayoutStorySuspendLoading::RaceLayoutStorySuspendLoading() {
    AddMovie(m_Flash);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", "RaceLayoutStorySuspendLoading");
}

RaceLayoutStorySuspendLoading::~RaceLayoutStorySuspendLoading() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", "RaceLayoutStorySuspendLoading");
}

void RaceLayoutStorySuspendLoading::Create() {
    m_Flash.SetNames("RACE/CMN_TXLOADING_00");
    CreateMovies(true);
    m_bShow = false;
}

// Drawing is switched off before the base class removes the screen, so Draw queues nothing from
// then on.
void RaceLayoutStorySuspendLoading::Remove() {
    m_bShow = false;
    LayoutScreen::Remove();
}

void RaceLayoutStorySuspendLoading::Draw() {
    if (m_bShow) {
        QueueScreenDraw(&m_Flash, nullptr, true);
    }
}

// The fade in from black belongs to the first showing; a call while the screen is already up plays
// the entry again without it. m_bShow is set only when the movie has content, so Draw does not
// queue an empty one.
void RaceLayoutStorySuspendLoading::In() {
    if (!m_bShow) {
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    }
    if (m_Flash.GetContent() != nullptr) {
        // Put back to 0 before the entry, so that a SetLoadWait from an earlier showing does not
        // carry over.
        SetInt(m_Flash, "loadwait00", 0);
        m_Flash.In();
        m_bShow = true;
    }
}

void RaceLayoutStorySuspendLoading::Out() {
    m_Flash.Out();
    m_bShow = false;  // its exit is not drawn
}

// Has an effect only after In, which sets the same variable back to 0.
void RaceLayoutStorySuspendLoading::SetLoadWait() {
    SetInt(m_Flash, "loadwait00", 1);
}

// ---- The tips
// --------------------------------------------------------------------------------------------------------

RaceLayoutStoryTips::RaceLayoutStoryTips() {
    AddMovie(m_Flash);
    AddMovie(m_FlashPage2);
}

RaceLayoutStoryTips::~RaceLayoutStoryTips() {
    m_Phase.Clear();
}

// Builds the title from the shown episode number and the name, in the order the message format
// expects. An episode outside the table still gets a number, with a space for its name.
std::string RaceLayoutStoryTips::GetEpisodeTitle(int episode, unsigned clearDivisions) {
    int number = episode + 1;
    if (clearDivisions > 2) {
        // Every three cleared divisions add one round of 60 episodes, and the integer division
        // drops the rest. Episode 4 with 7 divisions is 5 + 60 * 2 = 125; with 2 divisions it
        // stays 5.
        number += 60 * static_cast<int>(clearDivisions / 3);
    }
    // The cap applies to the sum, so it covers the added rounds as well as the episode.
    number = std::min(number, kMaxEpisodeNumber);
    Mode::MenuStrUtil digits;
    const std::string numberText = digits.FormatNumber(number, 0);
    const char* name = IsEpisode(episode) ? Message(kEpisodeNames[episode]) : " ";
    // The length limit is applied to the finished text, so a long name loses its tail while the
    // number and the layout of the format are kept.
    return std::string(
        common::CutUtf8(common::FormatMessageText(Message(kEpisodeTitleFormat), {numberText, name}), 255));
}

// Returns a full row of ids in either case: blank ones for an episode outside the table, so the
// caller can loop over the result without checking.
std::array<int, RaceLayoutStoryTips::kTipLines> RaceLayoutStoryTips::GetTipMessages(int episode) {
    std::array<int, kTipLines> ids{};
    ids.fill(kBlankTipLine);
    if (IsEpisode(episode)) {
        std::copy(std::begin(kTipLineIds[episode]), std::end(kTipLineIds[episode]), ids.begin());
    }
    return ids;
}

// An unknown episode has 0 tips, which agrees with the blank row that GetTipMessages gives for it.
int RaceLayoutStoryTips::GetTipCount(int episode, bool domestic) {
    if (!IsEpisode(episode)) {
        return 0;
    }
    return domestic ? kTipCounts[episode].domestic : kTipCounts[episode].other;
}

void RaceLayoutStoryTips::Create() {
    m_Flash.SetNames("RACE/B061_04_TIPS00");
    m_FlashPage2.SetNames("RACE/B061_04_TIPS01");
    CreateMovies(true);
    const int number = GameInfo::GetInstance().GetEpisodeID() + 1;
    char path[128];
    // Folder and file carry the same three-digit number, counted from one: episode 6 reads
    // EpisodeTips_007/EpisodeTips_007.qot.
    std::snprintf(path, sizeof(path), "%s%s%03d/%s%03d.qot", "sim:data/MENU/RaceTex/Story/", "EpisodeTips_", number,
                  "EpisodeTips_", number);
    Sys::Printf(Sys::kLogInfo, "LoadBGTextureFile:%s\n", path);
    // Only starts the read. The textures take consecutive ids from kFirstTexture, which In and
    // InPageTwo rely on when they name their images.
    m_Pictures.Load(path, kFirstTexture, kRaceScreenTextureBank);
    m_bShow = false;
    // Gives the Flash layer the test for race layout text keys and the lookup for their texts. It
    // has to be in place before In brings up the page that uses them.
    Sys::Flash::SetTextResolver(IsRaceLayoutTextKey, GetRaceLayoutText);
    // OnStep starts the minimum time only from kIdle, so a new Create has to return to it.
    m_Phase.Set(kIdle, 0.0f, 0.0f);
}

void RaceLayoutStoryTips::Remove() {
    m_bShow = false;
    LayoutScreen::Remove();
}

// The test for kIdle makes the minimum time start once. Without it, each step after page two's
// entry would set the four seconds anew and they would never run out.
void RaceLayoutStoryTips::OnStep() {
    m_Phase.Update();
    if (m_FlashPage2.IsInEnd() && m_Phase.Is(kIdle)) {
        m_Phase.Set(kMinimumTime, 0.0f, kMinimumSeconds);  // four seconds more once page two has come in
    }
}

// Both pages are queued together from the moment In succeeds, even before InPageTwo has been
// called.
void RaceLayoutStoryTips::Draw() {
    if (m_bShow) {
        QueueScreenDraw(&m_Flash, &m_FlashPage2, false);
    }
}

// Fills page one and starts it. While the race is running or suspended, or when page one has no
// content, it returns early and changes nothing, so m_bShow keeps its value and no fade is
// started.
void RaceLayoutStoryTips::In() {
    rk::SSeqState state;
    RaceReadout::GetInstance().GetState(state);
    if (state.eState == rk::ERaceState::Run || state.eState == rk::ERaceState::Suspend ||
        m_Flash.GetContent() == nullptr) {
        return;
    }
    // Tested before m_bShow is set below, so a repeated In refreshes the page without fading in
    // from black again.
    if (!m_bShow) {
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    }
    const GameInfo& info = GameInfo::GetInstance();
    const int episode = info.GetEpisodeID();
    // The movie takes 0 for night and 1 for day, the reverse of what IsNight returns.
    SetInt(m_Flash, "time_zone", info.IsNight() ? 0 : 1);
    SetInt(m_Flash, "course_name", info.GetRamp());
    const bool domestic = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    SetInt(m_Flash, "tpx_strng_num", GetTipCount(episode, domestic));
    // The table is read directly here, so the episode has to be checked first; one outside the
    // table gets kind 0.
    SetInt(m_Flash, "tips_text_type", IsEpisode(episode) ? kTipCounts[episode].kind : 0);
    const int bgm = info.GetBgmID();
    SetLayoutText(kRaceTextSongName, "text_song_name", GameInfo::GetBgmName(bgm));
    const SoundManager* sound = SoundManager::GetInstance();
    // The track id falls back to 0 when there is no sound manager, and the page is still shown.
    SetInt(m_Flash, "sound_track_id", sound != nullptr ? GetSoundTrackId(sound->GetBGMInfo(bgm).type) : 0);
    SetInt(m_Flash, "loadwait00", 0);
    SetLayoutText(kRaceTextEpisodeName, "stx_epsd_name00",
                  GetEpisodeTitle(episode, info.GetUserData().story.ClearDivCount));
    const auto tips = GetTipMessages(episode);
    // Writes every place and not just the counted ones, so texts from an earlier episode cannot
    // remain behind the new ones. The lines share one name and are told apart by their key,
    // kRaceTextTips + line.
    for (int line = 0; line < kTipLines; ++line) {
        // A blank line is blank whatever the message table holds under its id.
        const char* text = tips[line] == kBlankTipLine ? " " : Message(tips[line]);
        SetLayoutText(kRaceTextTips + line, "tips1_tx_00", text);
    }
    // The order of pictures in the episode's file matters: the first is the background, the second
    // the course name, and the third is taken by page two.
    m_Flash.SetImage("b061_4_tips_bg_tmp.tga", kFirstTexture);
    m_Flash.SetImage("B061_4_tips_coursename_tmp.tga", kFirstTexture + 1);
    m_Flash.In();
    // The limit is applied while the count is still unsigned, so a very large streak cannot turn
    // negative in the cast: 150000 wins show as 99999.
    SetInt(m_Flash, "get_win_num00",
           static_cast<int>(std::min<uint32_t>(info.GetUserData().story.ConsecutiveWins, kMaxWins)));
    m_bShow = true;
}

// Brings in page two over the third picture of the file. The end of this entry is what OnStep
// waits for before it starts the minimum time.
void RaceLayoutStoryTips::InPageTwo() {
    m_FlashPage2.SetImage("st_tips2_selif_onetx.tga", kFirstTexture + 2);
    m_FlashPage2.In();
}

// Resets page one through its scene variable and plays no exit for it. Page two is left alone
// here, and m_bShow stays set, so drawing goes on until Remove.
void RaceLayoutStoryTips::Out() {
    if (m_Flash.GetContent() != nullptr) {
        SetInt(m_Flash, layout::kSceneInOut, layout::kSceneReset);
    }
}

// Follows page two alone. Until that page has content the answer is false, so a caller waiting for
// the exit goes on waiting.
bool RaceLayoutStoryTips::IsOutEnd() const {
    return m_FlashPage2.GetContent() != nullptr && m_FlashPage2.IsOutEnd();
}

// Changes page one only, and has to come after In, which clears the same variable.
void RaceLayoutStoryTips::SetLoadWait() {
    SetInt(m_Flash, "loadwait00", 1);
}
