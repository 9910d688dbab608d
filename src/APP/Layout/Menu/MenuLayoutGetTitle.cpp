/*
 * Runs the award screens as a chain of step functions: Update calls the one in m_pStep, and
 * START_STEP picks the next and resets m_niSubState. The chain goes from the level-up to the won
 * titles, the special title and the end, and passes over what m_award holds as kNone. Steps set an
 * entry to kNone once it is dealt with, so the entries that remain decide the way on. Accepted
 * titles are written to the play state through GameInfo, and the later texts are read back from
 * there. Create comes first, since no step runs until the movies report that they are created.
 */
#include "APP/Layout/Menu/MenuLayoutGetTitle.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/System/Log/Log.h"

namespace {

using Mode::GameInfo;
using Sys::Device::GameInput;

// Both question steps use 0 for "no answer yet", so the answers start at 1. After the special
// title's question m_niChoice holds the same two numbers.
constexpr int kAnswerYes = 1;
constexpr int kAnswerNo = 2;
constexpr int kQuestionHeader = 0;
constexpr int kQuestionKeySet = 1;

void Log(const char* line) {
    Sys::Printf(Sys::kLogInfoD, "%s", line);
}

}  // namespace

// The step's name is kept as text for GetStepName. __VA_OPT__ adds the comma only when a sub-state
// is given: START_STEP(ModeEnd) starts at 0, START_STEP(ModeGetTitle, 2) at 2.
#define START_STEP(step, ...) StartStep(&MenuLayoutGetTitle::step, #step __VA_OPT__(, ) __VA_ARGS__)

// Turns the play state's zero codes into kNone, because the steps test for kNone and not for 0.
// Won codes 12, 7, 0 give the titles 12, 7, -1. The spare words keep their -1.
MenuLayoutGetTitle::Award MenuLayoutGetTitle::MakeAward() {
    const Mode::UserData& user = GameInfo::GetInstance().GetUserData();
    Award award;
    award.levelUp = user.classInfo.mLevelCount > 0 ? 1 : kNone;
    for (int slot = 0; slot < kTitleSlots; ++slot) {
        const std::uint32_t code = user.titles.won[slot].code;
        award.titles[slot] = code > 0 ? static_cast<int>(code) : kNone;
    }
    award.special = user.titles.special > 0 ? static_cast<int>(user.titles.special) : kNone;
    return award;
}

MenuLayoutGetTitle::MenuLayoutGetTitle() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_titleSelector);
    AddMovie(m_levelUp);
    AddMovie(m_specialSelector);
    AddMovie(m_titleMovie);
    AddMovie(m_titleChange);
    AddMovie(m_specialMovie);
    AddMovie(m_specialChange);
}

MenuLayoutGetTitle::~MenuLayoutGetTitle() {
    // Its owner destroys it without a release, and the menu font must not stay loaded.
    if (!m_bReleased) {
        m_strings.ReleaseFont();
    }
}

// A null award leaves m_award as it stands, including entries that earlier steps have already set
// to kNone. The current step is not reset here.
void MenuLayoutGetTitle::Create(const Award* award) {
    if (award != nullptr) {
        m_award = *award;
    }
    CreateMovies(true);
    RegisterDraw(menu::kLayerScreen, menu::kMarkGetTitle);
    m_strings.LoadFont(Mode::MenuStrUtil::kMenuFont);
    // After a Remove and a new Create, this makes the destructor release the font again.
    m_bReleased = false;
}

// A query with a side effect: each call also runs UpdateFont, which Update does not do. The screen
// counts as loading until both the movies and the font are there.
bool MenuLayoutGetTitle::IsLoading() {
    m_strings.UpdateFont();
    const bool loading = LayoutScreen::IsLoading();
    return loading || !m_strings.IsFontLoaded();
}

void MenuLayoutGetTitle::Remove() {
    Log(" MenuLayoutGetTitle::CallRelease \n");
    LayoutScreen::Remove();
    m_strings.ReleaseFont();
    m_bReleased = true;
    Log(" MenuLayoutGetTitle::CallRelease end \n");
}

void MenuLayoutGetTitle::Update() {
    bool ready = true;
    // Each movie is updated before it is asked, even after another has turned out not to be ready,
    // so one slow movie does not keep the rest from their update.
    ForEachMovie([&](MenuLayoutStartSelFlashBase& movie) {
        movie.Update();
        ready = ready && !movie.IsLoading() && movie.IsCreated();
    });
    if (!ready) {
        return;
    }
    // The countdown stands still until the cover is fully in, so no answer time is lost to its
    // animation. It runs ahead of the step, which therefore sees the new count in the same Update.
    if (menu::IsCoverInEnd(Cover())) {
        m_countdown.Update();
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetTimeCountdown(m_countdown.GetCount());
        }
    }
    (this->*m_pStep)();
}

// The new step first runs at the next Update; the calling step still runs on to its own end. The
// sub-state returns to 0 unless a value is passed, so a step does not inherit the one before.
void MenuLayoutGetTitle::StartStep(Step step, const char* name, int subState) {
    m_pStep = step;
    m_pStepName = name;
    m_niSubState = subState;
}

// Sub-state 0 waits for the in-animation, 1 counts frames and 2 waits for the out-animation. With
// 120 frames, the 120th call in sub-state 1 brings the count to 0 and sends the movie out. The
// pedal is read only in sub-state 1, so a press during the in-animation has no effect. The caller
// starts the movie with In beforehand, and moves the sub-state on after true, since it stays at 2.
bool MenuLayoutGetTitle::DisplayWait(FlashCommonInOut& movie, int frames, bool skippable) {
    switch (m_niSubState) {
    case 0:
        if (movie.IsInEnd()) {
            m_niFrameCountdown = frames;
            m_niSubState = 1;
        }
        return false;
    case 1:
        if (--m_niFrameCountdown <= 0 || (skippable && m_pInput != nullptr && m_pInput->IsCursorPedal1Trigger())) {
            movie.Out();
            m_niSubState = 2;
        }
        return false;
    case 2:
        return movie.IsOutEnd();
    default:
        return false;
    }
}

// Shifts the sub-state down for the call and back up after it, so 10, 11 and 12 act as
// DisplayWait's 0, 1 and 2. That leaves 0 free for a step's own set-up; the step enters the wait
// by setting kWaitSubStates.
bool MenuLayoutGetTitle::OffsetWait(FlashCommonInOut& movie, int frames, bool skippable) {
    m_niSubState -= kWaitSubStates;
    const bool gone = DisplayWait(movie, frames, skippable);
    m_niSubState += kWaitSubStates;
    return gone;
}

// Slot 1 fills title_new01, title_new01_00 and title_new01_01. The questions and the movies after
// them use slot 0.
void MenuLayoutGetTitle::ShowTitle(int slot, std::uint32_t code) {
    char lines[3][24];
    std::snprintf(lines[0], sizeof lines[0], "title_new%02d", slot);
    std::snprintf(lines[1], sizeof lines[1], "title_new%02d_00", slot);
    std::snprintf(lines[2], sizeof lines[2], "title_new%02d_01", slot);
    SetMenuLayoutTextList(code, lines[0], lines[1], lines[2]);
}

void MenuLayoutGetTitle::ShowOldTitle(std::uint32_t code) {
    SetMenuLayoutTextList(code, "title_old00", "title_old00_00", "title_old00_01");
}

// An index past the end reads the last slot, so 3 gives slot 2. The result may be kNone, which
// callers raise to 0 before the cast to unsigned.
int MenuLayoutGetTitle::WonTitleCode(int index) const {
    return m_award.titles[std::clamp(index, 0, kTitleSlots - 1)];
}

bool MenuLayoutGetTitle::HasTitleLeft() const {
    return std::ranges::any_of(m_award.titles, [](int title) { return title != kNone; });
}

// Clears the first filled slot whatever the answer, so HasTitleLeft turns false after the last
// question. An accepted title leaves its code in m_niChoice, and a refusal keeps the earlier
// choice: with titles 12, 7, -1, a yes and then a no end with 12.
void MenuLayoutGetTitle::TakeNextTitle(bool accept) {
    const auto slot = std::ranges::find_if(m_award.titles, [](int title) { return title != kNone; });
    if (slot == m_award.titles.end()) {
        return;
    }
    if (accept) {
        m_niChoice = *slot;
    }
    *slot = kNone;
}

// Opens a question with answer 0, the yes, selected and a full countdown. The callers set the
// title texts after this call.
void MenuLayoutGetTitle::SetUpQuestion(FlashCommonYesNo& selector) {
    selector.SetSelect0();
    selector.In();
    selector.SetSelect0();
    if (MenuLayoutCover* cover = Cover()) {
        const int color = menu::GetGameModeColor();
        cover->SetHeaderLock(false);
        cover->Reset();
        // Cover() is non-null only when m_pCommon is set, so m_pCommon needs no check of its own
        // here.
        if (m_pCommon->credit != nullptr) {
            m_pCommon->credit->SetDisp(false);
        }
        cover->SetFooterType(false);
        cover->SetHeaderType(kQuestionHeader);
        cover->SetFooterKey(kQuestionKeySet, color);
        cover->SetTitle(kQuestionTitle);
        cover->SetHeaderColor(color);
        SetStrMenuLayoutText(0, "");
    }
    m_countdown.Start(kQuestionCountdown);
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(kQuestionCountdown);
        cover->In();
    }
}

// The level-up comes first and returns to this same step: levelUp is then kNone, so the next
// Update goes on to the lower part and picks the step for whatever is left.
void MenuLayoutGetTitle::ModeLevelUp() {
    GameInfo& game = GameInfo::GetInstance();
    if (m_award.levelUp != kNone) {
        if (m_niSubState == 0) {
            // A copy, so changes reach the play state only through StoreClassInfo. The names and
            // class IDs are read from it before Reset is called on it.
            Mode::ClassInfo info = game.GetUserData().classInfo;
            info.LevelUp();
            game.StoreClassInfo(info);
            AddMenuLayoutText("level_new00", info.mClassName.c_str());
            AddMenuLayoutText("level_old00", info.mOldClassName.c_str());
            if (menu::HasContent(m_levelUp)) {
                menu::SetInt(m_levelUp, "set_level_old", m_strings.ClassifyRankCode(info.mOldClassID).group);
                menu::SetInt(m_levelUp, "set_level_new", m_strings.ClassifyRankCode(info.mClassID).group);
            }
            info.Reset();
            game.StoreClassInfo(info);
            m_levelUp.In();
            // From here OffsetWait owns the sub-state, so the set-up above, with its LevelUp, runs
            // only once.
            m_niSubState = kWaitSubStates;
        } else if (OffsetWait(m_levelUp, kLevelUpFrames, false)) {
            m_award.levelUp = kNone;
            m_niSubState = 0;
        }
        return;
    }
    if (HasTitleLeft()) {
        Log(" MenuLayoutGetTitle:: ModeLevelUp  END  MODE1 \n");
        int count = 0;
        for (int slot = 0; slot < kTitleSlots; ++slot) {
            // Empty slots are written too, with code 0.
            ShowTitle(slot, m_award.titles[slot] != kNone ? static_cast<std::uint32_t>(m_award.titles[slot]) : 0);
            count += m_award.titles[slot] != kNone ? 1 : 0;
        }
        // The number passed is zero-based: one title gives 0, three give 2.
        menu::SetInt(m_titleMovie, "title_select00", count - 1);
        m_niTitleIndex = 0;
        m_titleMovie.In();
        START_STEP(ModeGetTitle);
    } else if (m_award.special != kNone) {
        ShowTitle(0, static_cast<std::uint32_t>(m_award.special));
        m_specialMovie.In();
        START_STEP(ModeGetSpecialTitle);
        Log(" MenuLayoutGetTitle:: ModeLevelUp  END  MODE4 \n");
    } else {
        START_STEP(ModeEnd);
        Log(" MenuLayoutGetTitle:: ModeLevelUp  END  END \n");
    }
}

void MenuLayoutGetTitle::ModeGetTitle() {
    // Sub-states 0 to 2 belong to DisplayWait, and 3 opens the question one Update later.
    // LeaveRewriting enters at 2 for each further title: the award movie is already out, so it is
    // not played again.
    if (m_niSubState < 3) {
        if (DisplayWait(m_titleMovie, kDisplayFrames)) {
            m_niSubState = 3;
        }
        return;
    }
    SetUpQuestion(m_titleSelector);
    const Mode::UserData& user = GameInfo::GetInstance().GetUserData();
    // Cast directly, kNone would become 4294967295; max makes it 0.
    ShowTitle(0, static_cast<std::uint32_t>(std::max(WonTitleCode(m_niTitleIndex), 0)));
    ShowOldTitle(user.titles.current.code);
    START_STEP(ModeRewritingTitle);
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutGetTitle:: ModeGetTitle  STEP 2 END [%d] \n", m_niTitleIndex);
}

void MenuLayoutGetTitle::ModeRewritingTitle() {
    switch (m_niSubState) {
    case kRewriteAsk:
        AskRewriting();
        break;
    case kRewriteOut:
        LeaveRewriting();
        break;
    default:
        break;
    }
}

// Runs once per Update until there is an answer. A sideways move and the pedal can both count in
// the same Update. The pedal is checked before the countdown, so a press as time runs out still
// answers with the selected side.
void MenuLayoutGetTitle::AskRewriting() {
    GameInfo& game = GameInfo::GetInstance();
    MenuLayoutCover* cover = Cover();
    if (!menu::IsCoverInEnd(Cover()) || m_pInput == nullptr) {
        return;
    }
    if (m_pInput->IsMenuKey(GameInput::kCursorLeft)) {
        if (m_titleSelector.GetSelect() != 0) {
            menu::PlayMove();
        }
        m_titleSelector.SetSelect0();
    } else if (m_pInput->IsMenuKey(GameInput::kCursorRight)) {
        if (m_titleSelector.GetSelect() != 1) {
            menu::PlayMove();
        }
        m_titleSelector.SetSelect1();
    }
    int answer = 0;
    if (m_pInput->IsMenuKey(GameInput::kCursorAccel)) {
        menu::PlayTone(menu::kToneDecide);
        answer = m_titleSelector.GetSelect() == 0 ? kAnswerYes : kAnswerNo;
    } else if (m_countdown.IsTimeUp()) {
        menu::PlayTone(menu::kToneDecide);
        // Running out of time counts as a no, and the cursor moves there to match.
        m_titleSelector.SetSelect1();
        answer = kAnswerNo;
    }
    if (answer == 0) {
        return;
    }
    if (answer == kAnswerYes) {
        // The title and its lines become the player's at once.
        Mode::UserData user = game.GetUserData();
        // The won entry is picked by question number, while TakeNextTitle clears the first filled
        // slot. Both mean the same title as long as the titles fill the slots from 0 without a
        // gap.
        const int index = std::clamp(m_niTitleIndex, 0, kTitleSlots - 1);
        user.titles.current = user.titles.won[index];
        game.SetUserData(user);
    }
    TakeNextTitle(answer == kAnswerYes);
    m_titleSelector.Out();
    if (cover != nullptr) {
        cover->Out();
    }
    // The change movie plays once, after the last question, and only if a title was accepted.
    // Otherwise LeaveRewriting waits for the selector to go, then asks about the next title or
    // moves on.
    if (!HasTitleLeft() && m_niChoice != kNone) {
        Log(" MenuLayoutGetTitle:: ModeRewritingTitle  STEP 3 END MODE3 \n");
        START_STEP(ModeRewritingShow);
    } else {
        m_niSubState = kRewriteOut;
    }
}

void MenuLayoutGetTitle::LeaveRewriting() {
    GameInfo& game = GameInfo::GetInstance();
    if (!m_titleSelector.IsOutEnd()) {
        return;
    }
    const Mode::UserData& user = game.GetUserData();
    if (HasTitleLeft()) {
        START_STEP(ModeGetTitle, 2);
        Log(" MenuLayoutGetTitle:: ModeRewritingTitle  STEP 3 END  MODE1 \n");
        // Still in time after START_STEP, because ModeGetTitle reads the index only at a later
        // Update.
        m_niTitleIndex = std::min(m_niTitleIndex + 1, kTitleSlots);
        ShowTitle(0, static_cast<std::uint32_t>(std::max(WonTitleCode(m_niTitleIndex), 0)));
        ShowOldTitle(user.titles.current.code);
        return;
    }
    ShowTitle(0, user.titles.current.code);
    if (m_award.special != kNone) {
        ShowTitle(0, static_cast<std::uint32_t>(m_award.special));
        m_specialMovie.In();
        START_STEP(ModeGetSpecialTitle);
        Log(" MenuLayoutGetTitle:: ModeRewritingTitle  STEP 3 END  MODE4 \n");
    } else {
        START_STEP(ModeEnd);
        Log(" MenuLayoutGetTitle:: ModeRewritingTitle  STEP 3 END  MODE7 \n");
    }
}

// The change movie comes in only after the selector has gone out. The text is read from the play
// state, where AskRewriting has already stored the accepted title.
void MenuLayoutGetTitle::ModeRewritingShow() {
    if (m_niSubState == 0) {
        if (m_titleSelector.IsOutEnd()) {
            ShowTitle(0, GameInfo::GetInstance().GetUserData().titles.current.code);
            m_titleChange.In();
            m_niSubState = kWaitSubStates;
        }
        return;
    }
    if (OffsetWait(m_titleChange, kDisplayFrames, true)) {
        START_STEP(ModeEndRewritingTitle);
    }
}

void MenuLayoutGetTitle::ModeEndRewritingTitle() {
    ShowTitle(0, GameInfo::GetInstance().GetUserData().titles.current.code);
    if (m_award.special != kNone) {
        ShowTitle(0, static_cast<std::uint32_t>(m_award.special));
        m_specialMovie.In();
        START_STEP(ModeGetSpecialTitle);
        Log(" MenuLayoutGetTitle:: ModeEndRewritingTitle  STEP 4 END MODE 4 \n");
    } else {
        START_STEP(ModeEnd);
        Log(" MenuLayoutGetTitle:: ModeEndRewritingTitle  STEP 4 END MODE 7 \n");
    }
}

// The question opens in the same Update in which the wait ends, so no sub-state beyond
// DisplayWait's own is needed.
void MenuLayoutGetTitle::ModeGetSpecialTitle() {
    if (!DisplayWait(m_specialMovie, kDisplayFrames)) {
        return;
    }
    Log(" MenuLayoutGetTitle:: ModeGetSpecialTitle  STEP 5 \n");
    SetUpQuestion(m_specialSelector);
    ShowTitle(0, static_cast<std::uint32_t>(std::max(m_award.special, 0)));
    ShowOldTitle(GameInfo::GetInstance().GetUserData().titles.current.code);
    START_STEP(ModeRewritingSpecialTitle);
}

void MenuLayoutGetTitle::ModeRewritingSpecialTitle() {
    switch (m_niSubState) {
    case kRewriteAsk:
        if (AskSpecialRewriting()) {
            m_niSubState = kRewriteOut;
        }
        break;
    case kRewriteOut:
        if (m_specialSelector.IsOutEnd()) {
            m_niSubState = kRewriteAsk;
            // AskSpecialRewriting has just written 1 or 2 over any title code, so 1 can only mean
            // a yes to the special title.
            if (m_niChoice == 1) {
                START_STEP(ModeEndRewritingSpecialTitle);
            } else {
                START_STEP(ModeEnd);
            }
        }
        break;
    default:
        break;
    }
}

// A held direction takes precedence over the pedal in the same Update, and left wins when both
// directions are held. The countdown is checked in either case, so holding a direction does not
// stop the time from running out.
bool MenuLayoutGetTitle::AskSpecialRewriting() {
    GameInfo& game = GameInfo::GetInstance();
    MenuLayoutCover* cover = Cover();
    if (!menu::IsCoverInEnd(Cover()) || m_pInput == nullptr) {
        return false;
    }
    const std::uint32_t held = m_pInput->GetCursorOn();
    int answer = 0;
    if ((held & (GameInput::kCursorLeft | GameInput::kCursorRight)) != 0) {
        const int wanted = (held & GameInput::kCursorLeft) != 0 ? 0 : 1;
        if (m_specialSelector.GetSelect() != wanted) {
            menu::PlayMove();
        }
        if (wanted == 0) {
            m_specialSelector.SetSelect0();
        } else {
            m_specialSelector.SetSelect1();
        }
    } else if (m_pInput->IsCursorPedal1Trigger()) {
        menu::PlayTone(menu::kToneDecide);
        answer = m_specialSelector.GetSelect() == 0 ? kAnswerYes : kAnswerNo;
    }
    if (answer == 0 && m_countdown.IsTimeUp()) {
        menu::PlayTone(menu::kToneDecide);
        m_specialSelector.SetSelect1();
        answer = kAnswerNo;
    }
    if (answer == 0) {
        return false;
    }
    Mode::TitleInfo titles = game.GetUserData().titles;
    if (answer == kAnswerYes) {
        Log(" MenuLayoutGetTitle:: ModeRewritingTitle  STEP 6 END MODE6 \n");
        titles.current.code = static_cast<std::uint32_t>(std::max(m_award.special, 0));
        m_niChoice = 1;
    } else {
        Log(" MenuLayoutGetTitle:: ModeRewritingSpecialTitle  STEP 6  END\n");
        m_niChoice = 2;
    }
    // Cleared after a yes and a no alike, both in the play state and in the award, so the same
    // special title is not offered twice.
    titles.special = 0;
    m_award.special = kNone;
    game.StoreTitleInfo(titles);
    m_specialSelector.Out();
    if (cover != nullptr) {
        cover->Out();
    }
    return true;
}

// The change movie is sent out as soon as it is fully in, without a frame count or the pedal,
// unlike the one for the won titles.
void MenuLayoutGetTitle::ModeEndRewritingSpecialTitle() {
    switch (m_niSubState) {
    case 0:
        if (m_specialSelector.IsOutEnd()) {
            ShowTitle(0, GameInfo::GetInstance().GetUserData().titles.current.code);
            m_specialChange.In();
            m_niSubState = 1;
        }
        break;
    case 1:
        if (m_specialChange.IsInEnd()) {
            m_specialChange.Out();
            m_niSubState = 2;
        }
        break;
    case 2:
        if (m_specialChange.IsOutEnd()) {
            Log(" MenuLayoutGetTitle:: ModeEndRewritingSpecialTitle  STEP 8 \n");
            START_STEP(ModeEndWiat);
        }
        break;
    default:
        break;
    }
}

void MenuLayoutGetTitle::ModeEndWiat() {
    START_STEP(ModeEnd);
    Log(" MenuLayoutGetTitle:: ModeEndWiat  STEP 8  \n");
}

// Remains the current step and runs again at each later Update; the IsEnd test keeps the log to a
// single line.
void MenuLayoutGetTitle::ModeEnd() {
    if (!IsEnd()) {
        Log(" 終了しましたよと  STEP ８ \n");
    }
    m_niSubState = 10;
    SetEnd(true);
}
