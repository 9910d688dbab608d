// The values of the running play that scripts read and write by name.
#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Layout/Script/Values/LinkValues.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

using common::FormatMessageText;
using namespace k529::protobuf;

// Ids in the message database. The serial and revision texts serve as format strings, so their
// placeholders must fit the arguments that DescribeSerial and DescribeRevision pass.
enum MessageId {
    kMessageFreePlay = 50034,
    kMessageCredits = 50035,
    kMessageCreditsOf = 50036,
    kMessageRevision = 50051,
    kMessageSerial = 50054,
};

// Names for the numbers that getCompetitionStates answers. Phases 0 and 1 have none, and end in
// the default case of GetCompetitionPopup.
enum CompetitionPhase { kQualifying = 2, kBeforeFinal = 3, kFinal = 4, kAfterFinal = 5, kEnded = 6 };

Mode::GameInfo& Game() {
    return Mode::GameInfo::GetInstance();
}

const Mode::UserData& User() {
    return Game().GetUserData();
}

const char* Message(MessageId id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// Works on a copy and stores the whole record once `change` has returned. Until then User() still
// shows the old values, so a change must work on its argument and not on User().
void ChangeUser(const std::function<void(Mode::UserData&)>& change) {
    Mode::UserData user = User();
    change(user);
    Game().SetUserData(user);
}

// Tutorials.

bool IsUnseen(TutorialType tutorial) {
    // Each tutorial is a bit of the mask, set once it has been seen.
    return (User().tutorials & tutorial) == 0;
}

void MarkSeen(TutorialType tutorial) {
    ChangeUser([tutorial](Mode::UserData& user) { user.tutorials |= tutorial; });
}

/// Reading it is what marks the notice as given.
int TakeCompetitionEndNotice(LayoutScript&) {
    // Settled before the bit is set, as MarkSeen would turn the answer round. In phase 6 the first
    // reading gives 1 and sets the bit, so the next gives 0. Outside that phase nothing is marked,
    // and the notice stays due for later.
    const bool due = ScriptLinks::Get().getCompetitionStates() == kEnded && IsUnseen(TUTORIAL_COMPETITION_END_NOTICE);
    if (due) {
        MarkSeen(TUTORIAL_COMPETITION_END_NOTICE);
    }
    return due;
}

// Tuning.

/// Leaves power, handling, horsepower and balance in the local values 0 to 3.
int WithTuning(LayoutScript& script, bool result) {
    // `result` passes through untouched, so a table row can answer its own question and fill the
    // four locals in one reading. The locals are overwritten even when the result is false.
    const Mode::SettingInfo& tuning = User().tuning;
    script.m_locals[0] = tuning.power;
    script.m_locals[1] = tuning.handling;
    // A special car shows the total of its tuning in place of the horsepower.
    script.m_locals[2] = Game().IsSpecialCar() ? tuning.GetTotal() : tuning.horsePower;
    script.m_locals[3] = tuning.balance;
    return result;
}

// `made` comes from HandlingUp or PowerUp, which has run before this body starts, so the tuning
// read here already includes the step. The class is set before the locals are filled, so that the
// script sees the values as they stand after both.
int AfterTuningStep(LayoutScript& script, bool made) {
    Game().SetClassInfo(Mode::SettingInfo(User().tuning));
    return WithTuning(script, made);
}

// Music.

int ChooseRandomMusic(LayoutScript& script) {
    // Reading NXTBGM changes the play: it selects the random entry and leaves its name as the
    // text. The number answered is 0 and carries nothing.
    Game().SetBgmID(kBgmRandom);
    script.m_gameInfoText = Mode::GameInfo::GetBgmName(Game().GetBgmID());
    return 0;
}

void ResolveMusic(LayoutScript& script, int) {
    constexpr const char* kName = "NXTBGM";

    // Must come before the log and the name, which both ask for the id again and would otherwise
    // show the unresolved choice. The value that the script writes is ignored.
    Game().ResolveBgmID();
    Sys::Printf(Sys::kLogInfoD, "SetGameInfoVal [%s:%d] %d\n", kName, LayoutScript::GetGameInfoNo(kName),
                Game().GetBgmID());
    script.m_gameInfoText = Mode::GameInfo::GetBgmName(Game().GetBgmID());
}

/// The picture by which the menus show the player's music collection.
int GetMusicType(LayoutScript&) {
    constexpr int kTypes[] = {4, 5, 3, 2, 1};

    // The collection number counts from 1, the table from 0. Number 1 gives picture 4, number 3
    // gives 3 and number 5 gives 1; a number of 0 or above 5 gives 0.
    const int collection = Game().GetUserBgmNumber() - 1;
    return collection >= 0 && collection < std::ssize(kTypes) ? kTypes[collection] : 0;
}

// Texts.

int DescribeSerial(LayoutScript& script) {
    constexpr size_t kHalf = 6;

    const std::string_view serial = Game().GetPlaceInfo().serial.View();
    // Splits the serial after six characters, so "ABCDEF123456" fills the message with "ABCDEF"
    // and "123456". The start of the second half is capped at the length because substr throws
    // when it starts beyond the end; a serial of four characters gives those four and an empty
    // half.
    script.m_gameInfoText = FormatMessageText(Message(kMessageSerial),
                                              {serial.substr(0, kHalf), serial.substr(std::min(kHalf, serial.size()))});
    return 0;
}

int DescribeRevision(LayoutScript& script) {
    constexpr size_t kMaxBytes = 8;

    // The limit applies to the finished text, message wording included, and counts bytes rather
    // than characters.
    script.m_gameInfoText = common::CutUtf8(
        FormatMessageText(Message(kMessageRevision), {Sys::VersionInfo::GetInstance().GetVersionText()}), kMaxBytes);
    return 0;
}

/// As a number its twelve digits saturate.
int DescribeTime(LayoutScript& script) {
    constexpr int kCentury = 2000;

    const Sys::Utility::DateTime now = Game().GetLocalTime();
    // Counting the year from 2000 keeps it to two digits, so 2031 is written as 31. Each field is
    // padded with zeros, which keeps the text at twelve digits.
    script.m_gameInfoText = FormatMessageText(
        "%02d%02d%02d%02d%02d%02d",
        {now.GetYear() - kCentury, now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond()});
    return script::ReadNumber(script.m_gameInfoText.View());
}

int DescribeCredits(LayoutScript& script) {
    const Mode::CreditRecord& credits = Game().GetEventSetting();
    // In free play the message stands alone. Otherwise 3 credits at a game cost of 2 give the
    // credits message, "03", the second message and "02". The script takes the text; the number is
    // always 0.
    script.m_gameInfoText = credits.freePlay
                                ? Message(kMessageFreePlay)
                                : FormatMessageText("%s %02d%s%02d", {Message(kMessageCredits), credits.GetCredit(),
                                                                      Message(kMessageCreditsOf), credits.gameCost});
    return 0;
}

int WithTwoDigits(LayoutScript& script, int count) {
    constexpr int kMost = 99;

    // The cap applies to the text and the number alike: 7 gives "07" and 7, 120 gives "99" and 99.
    count = std::min(count, kMost);
    script.m_gameInfoText = FormatMessageText("%02d", {count});
    return count;
}

// The rest.

int GetStars(LayoutScript& script) {
    constexpr std::uint32_t kMost = 9999999;

    const std::uint32_t stars = User().battle.StarCount;
    // Capped while still unsigned, so that a count beyond the range of int cannot turn negative in
    // the cast.
    const int shown = static_cast<int>(std::min(stars, kMost));
    // The last local still holds the previous reading here, as GetGameInfoVal replaces it after
    // this function has returned.
    Sys::Printf(Sys::kLogInfoD, "LayoutScript::GetGameInfoVal HAVESTAR Val[%s] ret=%d, VS_Star=%d, prelast=%d\n",
                "HAVESTAR", shown, static_cast<int>(stars), script.m_locals[LayoutScript::kLastValue]);
    return shown;
}

int IsFadedOut(LayoutScript&) {
    const Sys::Fade::Type type = Sys::Fade::GetType();
    Sys::Printf(Sys::kLogInfoD, "LayoutScript::GetGameInfoVal(): LT_GAMEINFO_NM_FADE_TYPE_OUT tFadeType[%d]\n", type);
    // Goes by the type of the fade alone, not by how far it has come.
    return type == Sys::Fade::kWhiteOut || type == Sys::Fade::kBlackOut;
}

void SetBatchState(LayoutScript&, int state) {
    Mode::PlaceInfo place = Game().GetPlaceInfo();
    // Cast without a range check, so the script must write a number that is a BatchSettingState.
    place.mBatchSettingState = static_cast<Mode::BatchSettingState>(state);
    Game().SetPlaceInfo(place);
}

void UpdateEventRanking(LayoutScript&, int) {
    Mode::PlaceInfo place = Game().GetPlaceInfo();
    // Outside event mode nothing is changed or stored. The written value is ignored; the write
    // itself is the request.
    if (place.IsEventMode()) {
        place.UpdateEventNames();
        Game().SetPlaceInfo(place);
    }
}

int GetCompetitionPopup(int phase) {
    // The movie receives these as plain numbers through its variable, so their order must not
    // change.
    enum Popup { kNone, kQualifyingOpen, kFinalOpen, kNotQualified, kResults, kPaused };

    const ScriptLinks& links = ScriptLinks::Get();
    switch (phase) {
    case kQualifying:
        return kQualifyingOpen;
    case kFinal:
        // Asked before the interval: a car that has not taken part gets kNotQualified even during
        // a pause. In phase 4 a car that has taken part gets 5 during the interval and 2 outside
        // it.
        if (links.isCarOutOfCompetition()) {
            return kNotQualified;
        }
        return links.isCompetitionInterval() ? kPaused : kFinalOpen;
    case kBeforeFinal:
    case kAfterFinal:
        return kPaused;
    case kEnded:
        return kResults;
    default:
        return kNone;
    }
}

/// In the movie that offers the game modes.
int ShowCompetitionPopup(LayoutScript& script) {
    FlashCommonInOut* movie = script.GetLayout("MENU_D/B051/B051_15_SEL00");
    // The variable can be set only in a movie that exists and has its content. Until then the
    // reading does nothing and still answers 0, so a script cannot tell the two cases apart by the
    // number.
    if (movie != nullptr && movie->GetContent() != nullptr) {
        const int phase = ScriptLinks::Get().getCompetitionStates();
        const int popup = GetCompetitionPopup(phase);
        movie->SetVariable("whole_1st_popup_select00", popup);
        Sys::Printf(Sys::kLogInfoD, "  whole_1st_popup_select00 %d　cs %d \n", popup, phase);
    }
    return 0;
}

// One row of the table that GetGameInfoVal and SetGameInfoVal search. A row's place in the table
// is the number that GetGameInfoNo answers, so inserting a row shifts the numbers after it. The
// functions are plain pointers, so a lambda placed directly in a row must capture nothing.
struct BuiltInValue {
    std::string_view name;
    int (*read)(LayoutScript&) = nullptr;  ///< Without one, the host's getters are asked; likewise the next.
    void (*write)(LayoutScript&, int value) = nullptr;
    bool kept = false;  ///< A reading is also left in the last local value.
};

using Script = LayoutScript&;

// clang-format off
constexpr BuiltInValue kValues[] = {
    {"GAMEMODE", [](Script) { return static_cast<int>(Game().GetPlayMode()); },
        [](Script, int mode) { Game().SetDevModeKind(static_cast<Mode::PlayMode>(mode)); }, true},
    {"CARDHAVE", [](Script) -> int { return User().cardPlay; },
        [](Script, int card) { ChangeUser([card](auto& user) { user.cardPlay = card != 0; }); }, true},
    {"T_HNDLUP", [](Script script) { return AfterTuningStep(script, Game().HandlingUp(false)); }},
    {"T_PWRUP", [](Script script) { return AfterTuningStep(script, Game().PowerUp(false)); }},
    {"BASICTUNE", [](Script script) { return WithTuning(script, User().tuning.IsTotalOver20()); }, nullptr, true},
    {"LASTTUNE", [](Script script) { return WithTuning(script, User().tuning.IsTotalOver30()); }, nullptr, true},
    {"NXTBGM", ChooseRandomMusic, ResolveMusic},
    {"BATTLESIGN", [](Script) -> int { return ScriptLinks::Get().isBattleSign(); },
        [](Script, int wanted) { Game().SetVersusContinue(wanted != 0); }, true},
    {"TMISSION", nullptr,
        [](Script, int manual) { ChangeUser([manual](auto& user) { user.setting.transmission = manual != 0; }); }},
    {"SERIAL", DescribeSerial},
    {"REVISION", DescribeRevision},
    {"NOWTIME", DescribeTime},
    {"TERMMODE", [](Script) -> int { return Game().GetPlaceInfo().kind == Mode::CabinetKind::Terminal; }},
    {"STORYFIRST", [](Script) -> int { return User().cardPlay && IsUnseen(TUTORIAL_STORY); },
        [](Script, int) { MarkSeen(TUTORIAL_STORY); }},
    {"TAFIRST", [](Script) -> int { return User().cardPlay && IsUnseen(TUTORIAL_TIME_ATTACK); },
        [](Script, int) { MarkSeen(TUTORIAL_TIME_ATTACK); }},
    {"TARGETFIRST", [](Script) -> int { return IsUnseen(TUTORIAL_GHOST); },
        [](Script, int) { MarkSeen(TUTORIAL_GHOST); }},
    {"CMPCAR", [](Script) -> int { return Game().IsSpecialCar(); }},
    {"NOOTHERDRIVE", [](Script) -> int { return script::IsNoOtherDrive(); }},
    {"HP600FIRST", [](Script) -> int { return IsUnseen(TUTORIAL_HP600_CAR); },
        [](Script, int) { MarkSeen(TUTORIAL_HP600_CAR); }},
    {"BGMTYPE", GetMusicType},
    {"RND1000", [](Script) { return Sys::Utility::Random::Create(0, 1000).Next(); }},
    {"HAVESTAR", GetStars, nullptr, true},
    {"EARNED_CUSCOL", [](Script) -> int { return User().earnedCustomColor; },
        [](Script, int earned) { ChangeUser([earned](auto& user) { user.earnedCustomColor = earned != 0; }); }},
    {"USE_CREDIT", [](Script script) { return WithTwoDigits(script, Game().GetEventSetting().coinCreditsUsed); }},
    {"CREDIT_DISP", [](Script script) { return WithTwoDigits(script, Game().GetCredit()); }},
    {"CREDIT_NCE_COIN", [](Script script) { return WithTwoDigits(script, Game().GetCoinsForGame()); }},
    {"FREE_PLAY", [](Script) -> int { return Game().GetEventSetting().freePlay; }},
    {"EVENT_ENTRY", [](Script) -> int { return script::IsEventEntry(); }},
    {"EVENT_CANCEL", [](Script) -> int { return script::IsEventCancel(); }},
    {"EVENT_RACEEND", [](Script) -> int { return script::IsEventRaceEnd(); }},
    {"CONNECT_DRIVE", [](Script) { return script::GetConnectedDrives(); }},
    {"CREDIT_STR", DescribeCredits},
    {"UPDATE_VER", [](Script) { return Sys::VersionInfo::GetInstance().GetContentLevelCapped(); }},
    {"BATCH_TYPE", [](Script) -> int { return Game().GetPlaceInfo().mBatchSettingState; }, SetBatchState},
    {"EVENT_RANKING", nullptr, UpdateEventRanking},
    {"EVENT_ENTRY_END", [](Script) -> int { return script::IsEventEntryEnd(); }},
    {"ERROR_MESS_DISP", [](Script) -> int { return IsErrorMessageDisp(); }},
    {"FADE_TYPE_OUT", IsFadedOut},
    {"COMP_T", TakeCompetitionEndNotice, [](Script, int) { MarkSeen(TUTORIAL_COMPETITION_FINISHED); }},
    {"51_COMP_F", ShowCompetitionPopup},
    {"GETHP600CRD", [](Script) -> int { return LayoutScriptMgr::GetInstance().IsHp600Card(); },
        [](Script, int earned) { LayoutScriptMgr::GetInstance().SetHp600Card(earned != 0); }},
};
// clang-format on

}  // namespace

// Knows the built-in table alone: a name that just the host's getters or setters serve gives -1,
// as does an unknown one. Both callers check for that before they use the number as an index.
int LayoutScript::GetGameInfoNo(std::string_view name) {
    const auto found = std::ranges::find(kValues, name, &BuiltInValue::name);
    return found != std::end(kValues) ? static_cast<int>(found - kValues) : -1;
}

int LayoutScript::GetGameInfoVal(std::string_view name) {
    // A built-in reader comes before a host's getter of the same name. A row without a reader,
    // such as TMISSION, goes on to the getters below.
    if (const int number = GetGameInfoNo(name); number >= 0 && kValues[number].read != nullptr) {
        const int value = kValues[number].read(*this);
        if (kValues[number].kept) {
            // Rows not marked as kept leave the last local alone, so a script can still use the
            // earlier reading after asking, say, for FREE_PLAY.
            m_locals[kLastValue] = value;
        }
        return value;
    }
    if (const auto getter = std::ranges::find(m_getters, name, &Named<ValueGetter>::name); getter != m_getters.end()) {
        // The getter is handed the locals themselves and may leave further values there. Its
        // answer always goes to the last local, unlike that of a built-in row.
        m_locals[kLastValue] = getter->target(m_locals.data());
        return m_locals[kLastValue];
    }
    // The name is copied into a string because a string_view need not end in a null, which %s
    // relies on. An unknown name reads 0 and leaves the locals as they were.
    Sys::Printf(Sys::kLogWarningD, "warning:no exists GameInfo Val[%s] GetGameInfoVal\n", std::string(name).c_str());
    return 0;
}

void LayoutScript::SetGameInfoVal(std::string_view name, int value) {
    // Same order as for reading: the built-in writer first, then the host's setters. A row that
    // can just be read, such as SERIAL, therefore still reaches a host's setter of that name.
    if (const int number = GetGameInfoNo(name); number >= 0 && kValues[number].write != nullptr) {
        kValues[number].write(*this, value);
        return;
    }
    if (const auto setter = std::ranges::find(m_setters, name, &Named<ValueSetter>::name); setter != m_setters.end()) {
        setter->target(value);
        return;
    }
    // Nothing has been written at this point; the script learns of it through the log alone.
    Sys::Printf(Sys::kLogWarningD, "warning:no exists GameInfo Val[%s] SetGameInfoVal\n", std::string(name).c_str());
}
