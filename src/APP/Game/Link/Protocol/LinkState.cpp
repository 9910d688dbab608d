/*
 * Clears values out of range from a message and answers questions about the shop's cabinets by pcb
 * id. A cleared value counts as not sent, and a cabinet that is not heard reads as an empty
 * message, so callers need one check for both: whether the field is there. The state queries build
 * on the index operator and turn missing fields into ModeState_None or kAbsent.
 */
#include "APP/Game/Link/Protocol/LinkState.h"

#include "APP/Game/PlayState/Tables/TableRows.h"
#include "APP/Sound/Manager/SoundIds.h"

namespace Mode::Link {
namespace {

constexpr int kLastAttractMovie = 2;
constexpr int kLastAttractRanking = INT8_MAX;

/// A NaN fails both comparisons.
template <typename Part, typename Value>
void Limit(Part& part, Value (Part::*get)() const, void (Part::*clear)(), double first, double last) {
    // A double holds each 32-bit integer and float exactly, so one comparison serves all these
    // fields.
    const double value = (part.*get)();
    if (!(value >= first && value <= last)) {
        (part.*clear)();
    }
}

void RemoveBadValues(pb::Course& course) {
    using pb::Course;
    // -1 is allowed here, so whoever uses the area as an index must still check for it.
    Limit(course, &Course::run_area_id, &Course::clear_run_area_id, kAbsent, kAreaCount - 1);
    Limit(course, &Course::start_ramp_id, &Course::clear_start_ramp_id, 0, kRampCount - 1);
    Limit(course, &Course::timezone, &Course::clear_timezone, 0, kTimezoneCount - 1);
    Limit(course, &Course::player_no, &Course::clear_player_no, kAbsent, kDriveCabinetCount - 1);
    Limit(course, &Course::player_max, &Course::clear_player_max, 0, kDriveCabinetCount);
    Limit(course, &Course::dist_base, &Course::clear_dist_base, 0, kTunedDistance);
    Limit(course, &Course::dist_num, &Course::clear_dist_num, 0, kDriveCabinetCount);
    // Six steps of 0.5 km: up to 3 km.
    Limit(course, &Course::dist_rnd, &Course::clear_dist_rnd, 0, kRandomDistanceStep * kRandomDistanceSteps);
}

void RemoveBadValues(pb::Information& information) {
    using Info = pb::Information;
    Limit(information, &Info::bgm, &Info::clear_bgm, 0, kBgmRandom);
    Limit(information, &Info::attract_movie_id, &Info::clear_attract_movie_id, 0, kLastAttractMovie);
    Limit(information, &Info::attract_ranking_id, &Info::clear_attract_ranking_id, 0, kLastAttractRanking);
}

}  // namespace

void RemoveBadValues(pb::Message& message) {
    // Asked first because the mutable getter would create the part, which would then count as
    // sent.
    if (message.has_course()) {
        RemoveBadValues(*message.mutable_course());
    }
    if (message.has_information()) {
        RemoveBadValues(*message.mutable_information());
    }
}

// Ids beyond either end give the shared empty message. Otherwise the reference points into
// `messages` and lasts only until that vector changes.
const pb::Message& Shop::operator[](int pcbId) const {
    return pcbId >= 0 && pcbId < std::ssize(messages) ? messages[pcbId] : pb::Message::default_instance();
}

int Shop::GetModeState(int pcbId) const {
    const pb::Information& information = (*this)[pcbId].information();
    return information.has_mode_state() ? information.mode_state() : pb::ModeState_None;
}

// kAbsent means nothing was reported, while 0 is a report that the event is off; IsInStep and
// FindLeader rely on the difference.
int Shop::GetEventState(int pcbId) const {
    const auto eventModeOf = [](const auto& report) {
        return report.has_event_mode() ? static_cast<int>(report.event_mode()) : kAbsent;
    };
    if (pcbId == kTerminalPcbId) {
        return eventModeOf((*this)[pcbId].batch_setting());
    }
    // A negative id passes this test, but finds the empty message and so gives kAbsent as well.
    return pcbId < kDriveCabinetCount ? eventModeOf((*this)[pcbId].drive_cabinet_state()) : kAbsent;
}

int Shop::CountInStates(int first, int last) const {
    return CountDriveCabinets([&](int pcbId) { return IsWithin(GetModeState(pcbId), first, last); });
}

}  // namespace Mode::Link
