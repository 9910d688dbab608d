// What the parts of the link protocol share: this cabinet's state, its message, and what it has heard.
#pragma once

#include <algorithm>
#include <vector>

#include "APP/Game/Link/NetManager.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode::Link {

namespace pb = k529::protobuf;

inline constexpr char kLogName[] = "netmanager";
inline constexpr int kAbsent = -1;
inline constexpr int kTimezoneCount = 2;

// A versus race's length is made of these, in km.
inline constexpr float kGuestDistance = 8.0f;
inline constexpr float kCardDistance = 10.0f;
inline constexpr float kTunedDistance = 13.0f;
inline constexpr float kRandomDistanceStep = 0.5f;
inline constexpr unsigned kRandomDistanceSteps = 6;

constexpr bool IsWithin(int value, int first, int last) {
    return value >= first && value <= last;
}

/// Removes the values that would end up as a table index or a race length, where they are out of range.
void RemoveBadValues(pb::Message& message);

/// The latest message of each cabinet.
struct Shop {
    std::vector<pb::Message> messages;  ///< By pcb id.

    bool HasLink() const { return std::ssize(messages) > kTerminalPcbId; }

    /// An empty message for a cabinet that is not heard.
    const pb::Message& operator[](int pcbId) const;

    int GetModeState(int pcbId) const;
    int GetEventState(int pcbId) const;

    template <typename Predicate>
    int CountDriveCabinets(Predicate matches) const {
        int count = 0;
        for (int pcbId = 0; pcbId < kDriveCabinetCount; ++pcbId) {
            count += matches(pcbId) ? 1 : 0;
        }
        return count;
    }

    /// The drive cabinets whose state lies between these two, both included.
    int CountInStates(int first, int last) const;
};

struct LinkState {
    int pcbId = kAbsent;
    int modeState = pb::ModeState_None;
    int sentModeState = pb::ModeState_None;  ///< In the previous frame.
    bool waiting = false;                    ///< For the other cabinets.
    int menuTimeCount = 0;                   ///< Seconds that the current state may last.
    pb::Message own;
    Shop shop;
};

}  // namespace Mode::Link
