/*
 * Three story-mode screens: choosing a story, an episode, and the time of day with its music. They
 * share one pattern of steps: start waits for loading, resets the movie and idles; input reads the
 * cursor; end sets the end flag and idles again. None goes to input by itself, so the caller fills
 * the screen with SetUp or Build and then selects input through Go. That filling has to follow the
 * start step, whose Reset overwrites the same variables and texts. Progress and locks come from
 * MenuStoryInfo, and results go out through the cursor, the back flag or MenuStoryInfo.
 */
#include "APP/Layout/Menu/MenuLayoutStorySelect.h"

#include <algorithm>
#include <array>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/Log/Log.h"
#include "common/Text.h"

namespace {

using Mode::GameInfo;
using Sys::Device::GameInput;
using Step = StorySelectStep;
using Info = MenuStoryInfo;

constexpr int kLastStory = Info::kStoriesPerDivision - 1;
constexpr int kLastEpisodeOfStory = Info::kEpisodesPerStory - 1;
constexpr int kRoundsBeforeTimeSelect = 3;  ///< Divisions; ClearDivCount above 2 shows the second lap.
constexpr size_t kMaxText = 255;

// Without an input object no key counts as pressed, so the screens stay up but do not react.
bool Pressed(const std::shared_ptr<GameInput>& input, std::uint32_t key) {
    return input != nullptr && input->IsMenuKey(key);
}

/// -1 left, 1 right, 0 neither.
int Steering(const std::shared_ptr<GameInput>& input) {
    // Left wins when both directions are pressed.
    if (Pressed(input, GameInput::kCursorLeft)) {
        return -1;
    }
    return Pressed(input, GameInput::kCursorRight) ? 1 : 0;
}

unsigned ClearDivCount() {
    return GameInfo::GetInstance().GetUserData().story.ClearDivCount;
}

void UseSelectBank(MenuLayoutStartSelFlashBase& movie) {
    // Create runs this over the movies ahead of CreateMovies, so each loader has its bank before
    // it is put to work.
    movie.GetLoader().SetBank(menu::kBankSelect);
}

/// Course icons by story stage: 0 to 5 the inner loop, up to 26 the far areas (7).
struct IconRun {
    int lastRamp;
    int icon;
};
// Each run begins just after the one before it, so the rows must stay in rising order. Ramp 12 is
// past 5 and 9 and within 15, which gives icon 2.
constexpr IconRun kCourseIcons[] = {{5, 0}, {9, 1}, {15, 2}, {21, 3}, {25, 5}, {26, 7}};

}  // namespace

// ---- Story select -------------------------------------------------------------------------------------------------

const MenuLayoutStorySel::Steps::Row MenuLayoutStorySel::kStepRows[] = {
    {Step::kStart, &MenuLayoutStorySel::ModeStart},
    {Step::kEnd, &MenuLayoutStorySel::ModeEnd},
    {Step::kIdle, &MenuLayoutStorySel::ModeIdle},
    {Step::kInput, &MenuLayoutStorySel::ModeInput},
};

MenuLayoutStorySel::MenuLayoutStorySel()
    : m_steps(*this, "MenuLayoutStorySel", kStepRows, Step::kStart), m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutStorySel::~MenuLayoutStorySel() = default;

void MenuLayoutStorySel::Create() {
    ForEachMovie(UseSelectBank);
    CreateMovies(false);
}

void MenuLayoutStorySel::Reset() {
    for (const char* name :
         {"sel_select00", "sel_select01", "sel_select02", "cleared_select01", "cursor_select00", "cursor_select01"}) {
        menu::SetInt(m_movie, name, 0);
    }
    for (int index = 0; index < Info::kEpisodesPerStory; ++index) {
        const std::string digits = std::to_string(index);
        menu::SetInt(m_movie, ("cleared_select00_0" + digits).c_str(), 0);
        menu::SetInt(m_movie, ("chara_select0" + digits).c_str(), 1);
        menu::SetInt(m_movie, ("chara_bg_select0" + digits).c_str(), 0);
        // The loop counts episodes, so this covers every story only while a division has no more
        // stories than a story has episodes.
        if (index < Info::kStoriesPerDivision) {
            menu::SetInt(m_movie, ("sel_status_select0" + digits).c_str(), 0);
        }
    }
    // Clears what ModeEnd set, so the screen can be used again.
    SetEnd(false);
    m_niCursor = 0;
}

void MenuLayoutStorySel::SetUp(int division) {
    m_niDivision = division;
    const int current = Info::GetCurrentStory();
    // GetCurrentStory can answer one past the last story; the cursor then starts at the first.
    m_niCursor = current == Info::kStoriesPerDivision ? 0 : current;
    menu::SetInt(m_movie, "sel_select01", division);
    if (ClearDivCount() >= kRoundsBeforeTimeSelect) {
        // Only ever set to 1 here; the 0 for the earlier rounds comes from Reset.
        menu::SetInt(m_movie, "sel_select02", 1);
    }
    // Needs m_niDivision, which is why the division is stored first.
    ShowStory(m_niCursor);
}

// Rewrites everything that depends on the story, so SetUp and each cursor move can both use it
// without clearing the old picture first.
void MenuLayoutStorySel::ShowStory(int story) {
    menu::SetInt(m_movie, "sel_select00", story);
    for (int each = 0; each < Info::kStoriesPerDivision; ++each) {
        int status = 0;
        // 2 is cleared, 1 locked, 0 open. Cleared is tested first, so it wins over locked, and the
        // first story is never shown as locked.
        if (Info::GetClearedEpisodeNum(each) >= Info::kEpisodesPerStory) {
            status = 2;
        } else if (each != 0 && Info::IsStoryLocked(each)) {
            status = 1;
        }
        menu::SetInt(m_movie, ("sel_status_select0" + std::to_string(each)).c_str(), status);
    }
    // Episodes are numbered through all divisions: story 2 of division 1 starts at
    // kEpisodesPerDivision + 2 * kEpisodesPerStory.
    const int first = m_niDivision * Mode::kEpisodesPerDivision + story * Info::kEpisodesPerStory;
    for (int index = 0; index < Info::kEpisodesPerStory; ++index) {
        const int episode = first + index;
        const std::string digits = std::to_string(index);
        menu::SetInt(m_movie, ("cleared_select00_0" + digits).c_str(), Info::IsEpisodeCleared(episode) ? 1 : 0);
        // Adding 1 leaves 0 free for a locked episode: episode 0 gives 1, episode 7 gives 8.
        menu::SetInt(m_movie, ("chara_select0" + digits).c_str(), Info::IsEpisodeLocked(episode) ? 0 : episode + 1);
        menu::SetInt(m_movie, ("chara_bg_select0" + digits).c_str(), story);
    }
    menu::SetInt(m_movie, "cleared_select01", Info::GetClearedEpisodeNum(story) >= Info::kEpisodesPerStory ? 1 : 0);
    menu::SetInt(m_movie, "cursor_select00", story == 0 ? 1 : 0);
    // On the last story this asks about an index one past the end, so the mark at the right end
    // rests on what IsStoryLocked answers for it.
    menu::SetInt(m_movie, "cursor_select01", Info::IsStoryLocked(story + 1) ? 1 : 0);
}

void MenuLayoutStorySel::ModeStart() {
    // The step stays current while loading, so the test is repeated on the next update.
    if (IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Reset();
    Go(static_cast<int>(Step::kIdle));
}

void MenuLayoutStorySel::ModeEnd() {
    SetEnd(true);
    // Idles so that the end flag is set once and a later Reset can clear it for good.
    Go(static_cast<int>(Step::kIdle));
}

void MenuLayoutStorySel::ModeInput() {
    if (Pressed(m_pInput, GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        Go(static_cast<int>(Step::kEnd));
    }
    const int direction = Steering(m_pInput);
    const int next = m_niCursor + direction;
    // Leaves before the lock is looked up, so IsStoryLocked gets only stories within the division.
    // No steering also ends here, which saves rewriting the movie on each update.
    if (direction == 0 || next < 0 || next > kLastStory) {
        return;
    }
    // A locked story stops the cursor without a sound; it is not skipped to reach one behind it.
    if (Info::IsStoryLocked(next)) {
        return;
    }
    m_niCursor = next;
    menu::PlayMove();
    ShowStory(m_niCursor);
}

// ---- Episode select -----------------------------------------------------------------------------------------------

const MenuLayoutEpisodeSel::Steps::Row MenuLayoutEpisodeSel::kStepRows[] = {
    {Step::kStart, &MenuLayoutEpisodeSel::ModeStart},
    {Step::kEnd, &MenuLayoutEpisodeSel::ModeEnd},
    {Step::kIdle, &MenuLayoutEpisodeSel::ModeIdle},
    {Step::kInput, &MenuLayoutEpisodeSel::ModeInput},
};

MenuLayoutEpisodeSel::MenuLayoutEpisodeSel()
    : m_steps(*this, "MenuLayoutEpisodeSel", kStepRows, Step::kStart),
      m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutEpisodeSel::~MenuLayoutEpisodeSel() = default;

void MenuLayoutEpisodeSel::Create() {
    ForEachMovie(UseSelectBank);
    CreateMovies(false);
}

// Answers the icon of the first run that reaches the ramp, or -1 for a negative ramp or one above
// 26. The caller must test for -1 before handing the icon to the movie.
int MenuLayoutEpisodeSel::CourseIcon(int ramp) {
    if (ramp < 0) {
        return -1;
    }
    for (const IconRun& run : kCourseIcons) {
        if (ramp <= run.lastRamp) {
            return run.icon;
        }
    }
    return -1;
}

std::string MenuLayoutEpisodeSel::EpisodeName(int number) {
    Mode::MenuStrUtil digits;
    // The clamp keeps the number within what the name can show: -5 becomes 0, and anything above
    // kMaxShownNumber becomes that limit.
    const std::string shown = digits.FormatNumber(std::clamp(number, 0, kMaxShownNumber), 0);
    // The message is data: only its one text argument is filled in, and the result is cut to the text table's size.
    return std::string(
        common::CutUtf8(common::FormatMessageText(menu::Message(kEpisodeNameFormat), {shown}), kMaxText));
}

void MenuLayoutEpisodeSel::Reset() {
    for (const char* name : {"sel_select00", "get_scene_back", "cursor_select00", "cursor_select01"}) {
        menu::SetInt(m_movie, name, 0);
    }
    menu::SetInt(m_movie, "course_icon_select00", 1);
    menu::SetInt(m_movie, "course_map_select00", 1);
    menu::SetInt(m_movie, "level_select00", 0);
    for (int index = 0; index < Info::kEpisodesPerStory; ++index) {
        const std::string digits = std::to_string(index);
        menu::SetInt(m_movie, ("chara_select0" + digits).c_str(), index + 1);
        menu::SetInt(m_movie, ("cleared_select00_0" + digits).c_str(), 0);
        // Empty entries keep the names of an earlier visit from showing until Build fills them in.
        AddMenuLayoutText("episode_name0" + digits, "");
    }
    AddMenuLayoutText("ramp_name00", "");
    SetEnd(false);
    m_bBack = false;
    m_niCursor = 0;
}

void MenuLayoutEpisodeSel::Build(int firstEpisode) {
    if (firstEpisode < 0) {
        Sys::Printf(Sys::kLogError, "MenuLayoutEpisodeSel::Build() : episode index faild....\n");
    }
    m_niFirstEpisode = firstEpisode;
    const int story = firstEpisode / Info::kEpisodesPerStory;
    // The story above counts through all divisions, while this call wants it within its division,
    // hence the remainder: story kStoriesPerDivision + 1 becomes 1. The level variable below takes
    // the full number.
    m_niCursor = Info::GetFirstPlayableEpisode(story % Info::kStoriesPerDivision);
    menu::SetInt(m_movie, "level_select00", story);
    // Only the shown number grows with the laps. The division drops the remainder, so an
    // unfinished round adds nothing and each finished one adds kStoryEpisodeCount.
    const int shownFirst =
        firstEpisode + static_cast<int>(ClearDivCount() / Mode::kDivisionsPerRound) * Mode::kStoryEpisodeCount;
    for (int index = 0; index < Info::kEpisodesPerStory; ++index) {
        const int episode = firstEpisode + index;
        const std::string digits = std::to_string(index);
        // Names count from 1, so the first episode of the first lap shows as 1. Locks and cleared
        // marks below use the plain episode number instead.
        AddMenuLayoutText("episode_name0" + digits, EpisodeName(shownFirst + index + 1));
        menu::SetInt(m_movie, ("chara_select0" + digits).c_str(), Info::IsEpisodeLocked(episode) ? 0 : episode + 1);
        menu::SetInt(m_movie, ("cleared_select00_0" + digits).c_str(), Info::IsEpisodeCleared(episode) ? 1 : 0);
    }
    // The cursor is a place within the story, the second argument the episode's number over all
    // divisions.
    SelAnimation(m_niCursor, firstEpisode + m_niCursor);
}

// Shows the details of one episode: cursor, arrows, place name, map and course icon. Build calls
// it for the first choice and ModeInput after each move.
void MenuLayoutEpisodeSel::SelAnimation(int cursor, int episode) {
    menu::SetInt(m_movie, "sel_select00", cursor);
    menu::SetInt(m_movie, "cursor_select00", cursor == 0 ? 1 : 0);
    menu::SetInt(m_movie, "cursor_select01", Info::IsEpisodeLocked(episode + 1) ? 1 : 0);
    const Mode::StageEntry stage = Info::GetEpisodeStageEntry(episode);
    AddMenuLayoutText("ramp_name00", GameInfo::GetLocationText(stage.rampLocation));
    menu::SetInt(m_movie, "course_map_select00", episode);
    const int ramp = Info::GetEpisodeRampID(episode);
    if (const int icon = CourseIcon(ramp); icon >= 0) {
        menu::SetInt(m_movie, "course_icon_select00", icon);
    } else {
        // An unknown ramp leaves the icon as it was, which is the one of the last known episode or
        // the 1 set by Reset.
        Sys::Printf(Sys::kLogWarning, "Warning: unknown rampID [ %d ] in MenuLayoutEpisodeSel::SelAnimation()\n", ramp);
    }
}

void MenuLayoutEpisodeSel::ModeStart() {
    if (IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Reset();
    Go(static_cast<int>(Step::kIdle));
}

void MenuLayoutEpisodeSel::ModeEnd() {
    SetEnd(true);
    Go(static_cast<int>(Step::kIdle));
}

void MenuLayoutEpisodeSel::ModeInput() {
    // Deciding and going back both finish through the end step, so m_bBack is what tells them
    // apart afterwards. Accel is tested first and wins when both pedals are pressed.
    if (Pressed(m_pInput, GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        m_bBack = false;
        Go(static_cast<int>(Step::kEnd));
    } else if (!m_bBackRefused && Pressed(m_pInput, GameInput::kCursorBrake)) {
        menu::SetInt(m_movie, "get_scene_back", 1);
        m_movie.PlaySECancel();
        m_bBack = true;
        Go(static_cast<int>(Step::kEnd));
    }
    const int direction = Steering(m_pInput);
    const int next = m_niCursor + direction;
    // The cursor cannot leave the story: it stops at the first and last episode and does not wrap.
    if (direction == 0 || next < 0 || next > kLastEpisodeOfStory) {
        return;
    }
    // Locks are looked up by the number over all divisions, so the story's first episode is added
    // to the cursor.
    if (Info::IsEpisodeLocked(m_niFirstEpisode + next)) {
        return;
    }
    m_niCursor = next;
    menu::PlayMove();
    SelAnimation(m_niCursor, m_niFirstEpisode + m_niCursor);
}

// ---- Time select ----------------------------------------------------------------------------------------------------

const MenuLayoutTimeSel::Steps::Row MenuLayoutTimeSel::kStepRows[] = {
    {Step::kStart, &MenuLayoutTimeSel::ModeStart},
    {Step::kEnd, &MenuLayoutTimeSel::ModeEnd},
    {Step::kIdle, &MenuLayoutTimeSel::ModeIdle},
    {Step::kInput, &MenuLayoutTimeSel::ModeInput},
};

MenuLayoutTimeSel::MenuLayoutTimeSel()
    : m_steps(*this, "MenuLayoutTimeSel", kStepRows, Step::kStart), m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_selector);
    AddMovie(m_bgmPanel);
}

MenuLayoutTimeSel::~MenuLayoutTimeSel() = default;

int MenuLayoutTimeSel::BgmPicture(int number) {
    constexpr int kPictures[] = {4, 5, 3, 2, 1};
    // Maps 1 to 5 onto the movie's own order: 1 gives picture 4, 2 gives 5 and 5 gives 1. Any
    // other number gives 0, the same as after Reset.
    return number >= 1 && number <= 5 ? kPictures[number - 1] : 0;
}

void MenuLayoutTimeSel::Create() {
    ForEachMovie(UseSelectBank);
    CreateMovies(true);
}

void MenuLayoutTimeSel::In() {
    m_selector.In();
    m_bgmPanel.In();
}

void MenuLayoutTimeSel::Out() {
    m_selector.Out();
    m_bgmPanel.Out();
}

bool MenuLayoutTimeSel::IsInEnd() const {
    // The selector and the music panel run separate animations, so the screen has come in only
    // when both have finished; IsOutEnd follows the same rule.
    return m_selector.IsInEnd() && m_bgmPanel.IsInEnd();
}

bool MenuLayoutTimeSel::IsOutEnd() const {
    return m_selector.IsOutEnd() && m_bgmPanel.IsOutEnd();
}

void MenuLayoutTimeSel::Reset() {
    menu::SetInt(m_bgmPanel, "bgm_select00", 0);
    // Placeholders, which Build replaces with the song's name and the help message.
    SetStrMenuLayoutText(kBgmTextEntry, "dummy");
    AddMenuLayoutText("help_txt00", "dummy");
    SetEnd(false);
}

void MenuLayoutTimeSel::Build() {
    const int episode = Info::Get().m_nEpisode;
    // The selector starts on the episode's own time of day, night being the second choice, and the
    // player can still change it.
    if (GameInfo::GetStoryEpisodeEntry(episode).night) {
        m_selector.SetSelect1();
    } else {
        m_selector.SetSelect0();
    }
    menu::SetInt(m_bgmPanel, "bgm_select00", BgmPicture(Info::GetUserBgmNumber()));
    const int first = Info::GetEpisodeBgm(episode).first;
    // A negative first song means that the episode brings none, and the random entry is taken.
    // This has to come before ShowBgmName, which reads the stored song back.
    Info::SetBgm(first < 0 ? kBgmRandom : first);
    ShowBgmName();
    AddMenuLayoutText("help_txt00", menu::Message(kHelpMessage));
}

// Takes the song from MenuStoryInfo rather than an argument, so it must follow each change made
// there.
void MenuLayoutTimeSel::ShowBgmName() {
    SetStrMenuLayoutText(kBgmTextEntry, GameInfo::GetBgmName(Info::Get().m_nBgm));
}

void MenuLayoutTimeSel::ModeStart() {
    if (IsLoading()) {
        return;
    }
    for (MenuLayoutStartSelFlashBase* movie : {static_cast<MenuLayoutStartSelFlashBase*>(&m_selector),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&m_bgmPanel)}) {
        movie->SetUpdateEnable(true);
        movie->SetDrawEnable(true);
    }
    Reset();
    Go(static_cast<int>(Step::kIdle));
}

void MenuLayoutTimeSel::ModeEnd() {
    SetEnd(true);
    // A selector without content counts as night.
    Info::SetTime(m_selector.GetSelect() != 0 ? 1 : 0);
    Go(static_cast<int>(Step::kIdle));
}

void MenuLayoutTimeSel::ModeInput() {
    // One chain, so deciding comes before moving, and moving before a change of song, when keys
    // are pressed together.
    if (Pressed(m_pInput, GameInput::kCursorAccel)) {
        m_selector.PlaySEDecide();
        Go(static_cast<int>(Step::kEnd));
    } else if (Pressed(m_pInput, GameInput::kCursorLeft)) {
        // The move sound plays only if the selection is about to change, so it has to be tested
        // before SetSelect0.
        if (m_selector.GetSelect() != 0) {
            menu::PlayMove();
        }
        m_selector.SetSelect0();
    } else if (Pressed(m_pInput, GameInput::kCursorRight)) {
        if (m_selector.GetSelect() == 0) {
            menu::PlayMove();
        }
        m_selector.SetSelect1();
    } else if (m_pInput != nullptr && (m_pInput->GetCursorRepeat() & GameInput::kCursorView) != 0) {
        // The song changes in MenuStoryInfo at once, not when the player decides, so it is kept
        // however the screen ends.
        Info::NextBgm();
        ShowBgmName();
    }
}
