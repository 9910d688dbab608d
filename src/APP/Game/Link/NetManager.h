// Keeps the cabinets of one shop in step: who joins a versus race and in which order, what the leader decides, the
// attract show, and the terminal's event mode. Each cabinet sends one message a frame and reads everybody's latest, its
// own included, so every change is seen a frame or more late. Without a link the cabinet is simply alone.
//
// A `state` is a k529::protobuf::ModeState (message.pb.h). Main thread only.
#pragma once

#include <memory>
#include <set>
#include <vector>

namespace k529::protobuf {
class Car;
class Message;
}  // namespace k529::protobuf

namespace Mode {

struct PlayLinks;

inline constexpr int kDriveCabinetCount = 4;  ///< Their pcb ids are 0 to 3.
inline constexpr int kTerminalPcbId = 4;

/// A menu time count that is over at once.
inline constexpr int kNoMenuTime = -1;

enum EventConnection : int {
    kEventConnectionOff = 0,
    kEventConnectionNoLink = 1,
    kEventConnectionInconsistent = 2,  ///< A drive cabinet disagrees with the terminal, or too many take part.
    kEventConnectionOn = 3,
};

class NetManager {
public:
    /// The one instance, which lives as long as somebody holds it. The engine must be up before the first call.
    static std::shared_ptr<NetManager> GetInstance();

    /// For the start-up code: lets the play state count the cabinets, and allow or deny challengers.
    static void Connect(PlayLinks& links);

    NetManager();
    ~NetManager();

    /// First in every frame: receives, steps the own state, sends, and pumps the server exchange.
    void Update();

    // ---- The own state

    int GetModeState() const;
    void SetModeState(int state, int seconds = kNoMenuTime);  ///< `seconds` limits a wait in the attract show.
    void SetMenuTimeCount(int seconds);

    /// True while this cabinet waits for the others. A new state raises it at the next Update.
    bool GetSyncFlag() const;

    /// The own state is one of the versus states that end when the others have caught up.
    bool IsSyncState() const;

    // ---- The drive cabinets, this one included

    int CountCabinetsInState(int state) const;  ///< Those not heard are in ModeState_None.
    int CountCabinetsInVersusFlow() const;      ///< From Vs_Allow to Vs_RaceEnd.
    int CountCabinetsDenyOrContinue() const;

    /// Those that could race at all: in a race, a menu or the attract show, as against start-up or test mode.
    int GetVersusCount() const;

    // ---- The versus match

    bool IsJoined() const;  ///< Some cabinet is choosing a battle; this says nothing about the joined set.
    int GetJoinCount() const;
    const std::set<int>& GetJoinedSet() const;
    const std::set<int>& GetAllowSet() const;
    const std::set<int>& GetSelectSet() const;
    int GetRankIndex() const;  ///< This cabinet's place in the versus order, or -1.

    /// Between the entry and the race's end: somebody has dropped out, or nobody else is left.
    bool IsMemberLost() const;

    /// This cabinet's wishes. Each answers false, and changes nothing, outside the state in which it is chosen.
    bool SetRunArea(int runArea);
    bool SetAutoSelect(bool automatic);
    bool SetTimezone(int timezone);
    bool SetAssist(bool assist);
    bool SetBgm(int bgm);  ///< Only the head of the versus order chooses the music.
    void ResetCourse();

    // ---- The event mode

    /// Above 0 for a cabinet in event mode; -1 when it has not said.
    int GetCabinetEventState(int pcbId) const;

    /// Decides from the terminal's settings whether this cabinet takes part, and tells the play state.
    void UpdateEventSetting();
    EventConnection CheckEventConnection() const;

    // ---- The messages

    /// By pcb id, as read in this frame; empty without a link. Course, music, attract and event values that were out
    /// of range have been removed. They are the instance's: hold the instance for as long as they are read.
    const std::vector<k529::protobuf::Message>& GetMessages() const;
    /// Whether this frame's Update read them: false while no link runs, when they are those of the last frame that had
    /// one.
    bool HasReadMessages() const;
    const k529::protobuf::Message& GetOwnMessage() const;

    /// The next Update puts the player's car back.
    k529::protobuf::Car& MutableCar();
    void SetGuestCar();

    /// The next message sent carries these fields in place of those that Update writes.
    void MergeIntoNextMessage(const k529::protobuf::Message& message);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace Mode
