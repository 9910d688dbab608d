// A race library stand-in for the race screens: each query answers what the test has put into it.
#pragma once

#include <optional>

#include "APP/Layout/Hud/Screens/RaceReadout.h"

namespace test {

// Puts itself in as the RaceReadout instance for as long as it lives, so a screen's queries end up
// here without the race library running. The destructor clears the instance whatever it holds, so
// two of these must not overlap in one test.
class FakeRace : public RaceReadout {
public:
    FakeRace() { RaceReadout::SetInstance(this); }
    ~FakeRace() override { RaceReadout::SetInstance(nullptr); }

    bool GetState(rk::SSeqState& out) override { return Answer(state, out); }
    bool GetRaceStatus(rk::SRaceStatus& out) override { return Answer(status, out); }
    bool GetMeterInfo(rk::SMeterInfo& out) override { return Answer(meter, out); }
    bool GetPlayResult(rk::SPlayResult& out) override { return Answer(result, out); }
    bool GetPlayLog(rk::SPlayLog& out) override { return Answer(log, out); }
    bool GetStoryRivalGap(rk::SStoryRivalGap& out) override { return Answer(storyGap, out); }
    bool GetTimeAttackSections(rk::STimeAttackSections& out) override { return Answer(sections, out); }
    bool GetBattleInfo(rk::SBattleInfo& out) override { return Answer(battle, out); }
    bool GetTargetDistance(rk::STargetDistance& out) override { return Answer(target, out); }

    // Starts out filled, so GetState succeeds with a default record from the beginning. The
    // records below start empty, and their queries fail until a test assigns one.
    std::optional<rk::SSeqState> state = rk::SSeqState{};
    std::optional<rk::SRaceStatus> status;
    std::optional<rk::SMeterInfo> meter;
    std::optional<rk::SPlayResult> result;
    std::optional<rk::SPlayLog> log;
    std::optional<rk::SStoryRivalGap> storyGap;
    std::optional<rk::STimeAttackSections> sections;
    std::optional<rk::SBattleInfo> battle;
    std::optional<rk::STargetDistance> target;

private:
    template <class Record>
    static bool Answer(const std::optional<Record>& source, Record& out) {
        // An empty record leaves the caller's struct untouched and answers false, so what a screen
        // does without an answer can be tested too.
        if (source) {
            out = *source;
        }
        return source.has_value();
    }
};

}  // namespace test
