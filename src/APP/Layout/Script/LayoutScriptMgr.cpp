/*
 * Holds, in one instance for the whole program, what menus hand on between modes: the next mode
 * with its start labels, the scripts' indexed integers, the continue count and the card error
 * class. The card-entry flag lives in GameInfo's PlayFlags instead, and is changed by copying the
 * flags, altering the copy and storing it back. AddContinueNum raises the count that
 * IsContinueEnable holds against the limit. The book-keeping calls go straight to their manager
 * and touch no member.
 */
#include "APP/Layout/Script/LayoutScriptMgr.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"

using Mode::GameInfo;

namespace {

/// In a row, for a card's holder who has earned a colour in this play.
constexpr int kMaxContinues = 49;

void StoreCardEntry(bool cardEntry) {
    // The setter takes the whole set, so the flags are copied first; otherwise the other flags
    // would be lost.
    Mode::PlayFlags flags = GameInfo::GetInstance().GetPlayFlags();
    flags.cardEntry = cardEntry;
    GameInfo::GetInstance().SetPlayFlags(flags);
}

void LogContinue(const char* function, const Mode::RaceRecord& race) {
    using Sys::kLogInfo, Sys::Printf;
    Printf(kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LayoutScriptMgr::%s ContinueCount @-@-@-@-@-@-@-@-@-@-@\n", function);
    Printf(kLogInfo, "mRetired:%d\n", race.mRetired);
    Printf(kLogInfo, "mTimeup:%d\n", race.mTimeup);
    Printf(kLogInfo, "mFinished:%d\n", race.mFinished);
    Printf(kLogInfo, "None Reset Fields\n");
    Printf(kLogInfo, "  mOdometer:%ld\n", long{race.mOdometer});
    Printf(kLogInfo, "  mTripmeter:%ld\n", long{race.mTripmeter});
    Printf(kLogInfo, "  mContinueCount:%ld\n", long{race.mContinueCount});
    Printf(kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LayoutScriptMgr::%s ContinueCount End @-@-@-@-@-@-@-@-@-@-@\n", function);
}

}  // namespace

LayoutScriptMgr& LayoutScriptMgr::GetInstance() {
    static LayoutScriptMgr instance;
    return instance;
}

void LayoutScriptMgr::SetNextMode(int modeId, std::string_view label, std::string_view afterRaceLabel) {
    m_niNextMode = modeId;
    m_bAfterRace = false;
    m_label = label;
    m_afterRaceLabel = afterRaceLabel;
}

int LayoutScriptMgr::GetIndexVal(int index) const {
    return index >= 0 && index < kIndexValueCount ? m_indexValues[index] : 0;
}

void LayoutScriptMgr::SetIndexVal(int index, int value) {
    if (index >= 0 && index < kIndexValueCount) {
        m_indexValues[index] = value;
    }
}

void LayoutScriptMgr::AddContinueNum() {
    GameInfo& game = GameInfo::GetInstance();
    Mode::RaceRecord race = game.GetUserData().race;
    // Raised on a copy and then stored; the log prints the same copy, so it shows the new count.
    ++race.mContinueCount;
    game.SetRaceRecord(race);
    LogContinue(__func__, race);

    if (game.GetUserData().customColorFlow) {
        ++m_niContinueCount;
        Sys::Printf(Sys::kLogInfo, "cntflow:LayoutScriptMgr::AddContinueNum %d\n", m_niContinueCount);
    }
}

bool LayoutScriptMgr::IsContinueEnable() const {
    const Mode::UserData& user = GameInfo::GetInstance().GetUserData();
    // With 48 counted a further continue is allowed, at 49 it is refused. Without a card or the
    // colour flow, this sets no limit.
    return !(user.customColorFlow && user.cardPlay && m_niContinueCount == kMaxContinues);
}

void LayoutScriptMgr::ClearEntryFlags() {
    const Mode::PlayFlags& flags = GameInfo::GetInstance().GetPlayFlags();
    // The flags not named here fall back to their defaults, so just these two outlive the
    // clearing.
    GameInfo::GetInstance().SetPlayFlags({.cardEntry = flags.cardEntry, .rankingFailed = flags.rankingFailed});
    m_niICCardErrorClass = 0;
}

void LayoutScriptMgr::SetCardEntry() {
    // Without a card the flag stays as it was; clearing it is left to ClearCardEntry.
    if (GameInfo::GetInstance().GetUserData().cardPlay) {
        StoreCardEntry(true);
    }
}

void LayoutScriptMgr::ClearCardEntry() {
    StoreCardEntry(false);
}

bool LayoutScriptMgr::IsCardEntry() const {
    return GameInfo::GetInstance().GetPlayFlags().cardEntry;
}

void LayoutScriptMgr::SetBookKeep(Sys::BookKeep::Kind kind, std::int16_t id, int operation, bool restart, bool save) {
    const auto manager = Sys::BookKeep::Manager::GetInstance();
    if (manager == nullptr) {
        return;
    }
    // An operation outside BookKeepOperation matches no branch and does nothing.
    if (operation == kCountUp) {
        manager->CountUp(kind, id, save);
    } else if (operation == kStartTimer) {
        manager->StartTimer(kind, id);
    } else if (operation == kStopTimer) {
        manager->StopTimer(kind, id, restart, save, true);
    }
}

void LayoutScriptMgr::SaveBookKeep(Sys::BookKeep::Kind kind) {
    if (const auto manager = Sys::BookKeep::Manager::GetInstance()) {
        manager->Save(kind);
    }
}
