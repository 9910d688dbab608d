/*
 * Answers the scripts' questions about linked and event play by counting the mode states of the
 * cabinets. Each event question takes a Census of its own, a snapshot at the moment of asking, and
 * mostly compares the counts with the number of cabinets taking part. Nothing is kept between
 * calls. IsEventRaceEnd is the one that also acts, as it can change this cabinet's own mode state.
 */
#include "APP/Layout/Script/Values/LinkValues.h"

#include <algorithm>
#include <vector>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace script {
namespace {

using namespace k529::protobuf;

/// The drive cabinets that are in event mode, and the states of those that have reported one.
struct Census {
    Census() {
        const ScriptLinks& links = ScriptLinks::Get();
        for (int cabinet = 0; cabinet < rk::kMaxCabinets; ++cabinet) {
            // The link's default of -1 is not counted, so a cabinet that stands alone has an empty
            // census.
            if (links.getCabinetEventState(cabinet) > 0) {
                ++playMax;
                // A cabinet that has reported nothing still takes a place, as None. It raises
                // playMax without raising the counts asked for, which holds back an answer that
                // needs everyone.
                states.push_back(links.getCabinetModeState(cabinet).value_or(ModeState_None));
            }
        }
    }

    int Count(ModeState state) const { return static_cast<int>(std::ranges::count(states, state)); }

    int playMax = 0;
    std::vector<int> states;
};

bool IsEventMode() {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
}

bool HaveAllAnswered(const Census& census) {
    const int allow = census.Count(ModeState_Vs_Allow);
    const int deny = census.Count(ModeState_Vs_Deny);
    // With three cabinets, two allowing and one silent, 3 differs from 2 and the entry stays open.
    // An empty census would pass as 0 equals 0; the callers' own minimum counts then turn it down.
    if (!IsEventMode() || census.playMax != allow + deny) {
        return false;
    }
    Sys::Printf(Sys::kLogInfo,
                "LayoutScript::GetGameInfoVal(): LT_GAMEINFO_NM_EVENT_ENTRY_CANCEL  tNM.playMax()[%d], "
                "tNM.allowCount()[%d], tNM.denyCount()[%d]\n",
                census.playMax, allow, deny);
    return true;
}

}  // namespace

bool IsNoOtherDrive() {
    const ScriptLinks& links = ScriptLinks::Get();
    const int playMax = links.getVersusCount();
    const int continuing = links.getModeStateCount(ModeState_Vs_Continue);
    const int continued = links.getModeStateCount(ModeState_Vs_ContinueYes);
    Sys::Printf(Sys::kLogInfo,
                "LayoutScript::GetGameInfoVal(): LT_GAMEINFO_NM_NOOTHERDRIVE  tNM.playMax() = %d, "
                "[cn_num, cnys_num] = [%d,%d]\n",
                playMax, continuing, continued);
    // The order matters: any cabinet in event mode settles it as true, and after that one still
    // selecting a battle settles it as false, whatever the tests below would say.
    if (Census().playMax > 0) {
        return true;
    }
    if (links.getModeStateCount(ModeState_Vs_SelectBattle) > 0) {
        return false;
    }
    return playMax <= 1 || continuing > 0 || continued > 0 || links.getModeStateCount(ModeState_Vs_RaceEnd) > 0;
}

int GetConnectedDrives() {
    constexpr int kFewest = 2;
    constexpr int kTooFew = 3;

    const int count = Census().playMax;
    // Two cabinets give 0, three give 1 and four give 2; none or one gives 3.
    return count >= kFewest ? count - kFewest : kTooFew;
}

bool IsEventEntry() {
    const Census census;
    return HaveAllAnswered(census) && census.Count(ModeState_Vs_Allow) > 1;
}

bool IsEventCancel() {
    const Census census;
    // The counterpart of IsEventEntry once all have answered. Of three cabinets, two allowing and
    // one denying make an entry; one allowing and two denying make a cancellation.
    return HaveAllAnswered(census) && census.Count(ModeState_Vs_Deny) >= 1 && census.Count(ModeState_Vs_Allow) <= 1;
}

bool IsEventEntryEnd() {
    const Census census;
    const int allow = census.Count(ModeState_Vs_Allow);
    const int deny = census.Count(ModeState_Vs_Deny);
    const int joining = census.Count(ModeState_Vs_NewChallenger);
    const int waiting = census.Count(ModeState_Vs_SyncEntry);
    const int choosing = census.Count(ModeState_Vs_SelectRunArea);
    const int own = ScriptLinks::Get().getModeState();
    const bool allEntering = census.playMax == allow + deny + joining + waiting;
    // This cabinet waits in SyncEntry while some cabinet neither denies nor selects a run area:
    // with playMax 3, one denying and one selecting, 2 is below 3.
    const bool leftBehind = deny + choosing < census.playMax && own == ModeState_Vs_SyncEntry;
    if (!IsEventMode() || !(allEntering || leftBehind)) {
        return false;
    }
    Sys::Printf(Sys::kLogInfoD,
                "LayoutScript::GetGameInfoVal(): LT_GAMEINFO_NM_EVENT_ENTRY_END  playMax[%d], tAllow[%d], tDeny[%d], "
                "tAdd[%d], tCouseWait[%d], tCouseSel[%d], tNM.state()[%d]\n",
                census.playMax, allow, deny, joining, waiting, choosing, own);
    // One cabinet that still allows or joins keeps the entry from having ended.
    return allow == 0 && joining == 0;
}

bool IsEventRaceEnd() {
    const ScriptLinks& links = ScriptLinks::Get();
    const Census census;
    const int continuing = census.Count(ModeState_Vs_Continue);
    const int deny = census.Count(ModeState_Vs_Deny);
    const int joining = census.Count(ModeState_Vs_NewChallenger);
    // True when this cabinet is a new challenger and each one in the census denies, continues or
    // joins too.
    const bool joins =
        links.getModeState() == ModeState_Vs_NewChallenger && census.playMax == deny + continuing + joining;
    if (!IsEventMode() || !(joins || census.playMax == deny + continuing)) {
        return false;
    }
    Sys::Printf(Sys::kLogInfo,
                "LayoutScript::GetGameInfoVal(): LT_GAMEINFO_NM_EVENT_RACEEND  tNM.playMax()[%d], "
                "[tContinue,tDeny] = [%d,%d], [tNewCha,tTitle,tAllow] = [%d,%d,%d]\n",
                census.playMax, continuing, deny, joining, census.Count(ModeState_Attract_Title),
                census.Count(ModeState_Vs_Allow));
    if (joins) {
        Sys::Printf(Sys::kLogInfo,
                    "LayoutScript::GetGameInfoVal(): tNM.setState( k529::protobuf::ModeState_Vs_Continue );\n");
        // Reading the value moves this cabinet on to Continue, yet still answers false; a later
        // reading can then count it among those continuing.
        links.setModeState(ModeState_Vs_Continue);
    }
    // If all have denied, nobody continues and the answer is false.
    return !joins && continuing > 0;
}

}  // namespace script
