// The named steps by which the menus load and save a player's data.
//
//     util.Start("K051", -1);
//     the owner, once a frame:  util.Update();
//     a screen or a command:    if (util.IsSyncPoint()) { look at GetResult() }
//
// Every step reaches its sync point. One that is not needed, or any in offline mode, does so at once and is no failure.
// The drive menu owns the play's steps and advances them; the screens that it shows only look at them. The requests
// of NetService that a step waits for advance with that service, which the framework pumps.
#pragma once

#include <functional>
#include <string_view>

#include "APP/Game/Exchange/CardIdentity.h"
#include "APP/Game/PlayState/Records/CabinetRecords.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Network/Core/PendingCall.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Mode {

class NetService;

/// Main thread only.
class MenuNetUtil {
public:
    static constexpr int kMaxCars = 5;

    enum class Step {
        None,
        K042,      ///< Refreshes the crown list.
        K051,      ///< Loads the card's owner and the first kMaxCars cars.
        K052,      ///< Unlocks the player, at the end of a play.
        K052LOCK,  ///< Locks the player against other cabinets for the length of a race; again for each continue.
        K053,      ///< Loads the chosen car, and its history in the background.
        K053AFT,   ///< Loads it again after it was registered at the end of a play.
        K054,      ///< Creates a car, and with it the player of a new card.
        K055,      ///< Loads the car just created; otherwise like K053.
        K057,      ///< Loads the car's history.
        K058,      ///< Saves the car's looks and settings, and the colours and rights won.
        K061,      ///< Saves a story race.
        K071,      ///< Saves a target race, then its trail, and gives back the crown's lock.
        K081,      ///< Loads the rankings of the time-attack course.
        K083,      ///< Saves a time attack.
        K091,      ///< Saves a versus race.
        K112,      ///< Asks whether the vendor's card is already someone's.
    };

    /// Of the last step.
    struct Result {
        /// No answer, a step that could not be sent, or any answer but a success: a save or an update that the server
        /// refuses has not been carried out. Only when the card's owner is loaded (K051, K112) are the three refusals
        /// below no failure, as the menus take each to a screen of its own.
        bool failed = false;
        bool userLocked = false;
        bool cardBanned = false;
        bool userSucceeded = false;  ///< The player has moved on to the next title.

        bool IsRefusal() const { return userLocked || cardBanned || userSucceeded; }
    };

    struct NewCar {
        int carId = 0;
        int color = 0;
        int makerId = 0;
        bool manualTransmission = false;
        int tuneHandling = 0;
        int tunePower = 0;
        std::string name;
    };

    /// What the menus tell the steps.
    struct Parameters {
        CardIdentity card;
        NewCar newCar;
        uint32_t carId = 0;      ///< The server's id of the chosen car. K054 sets it.
        std::string searchCode;  ///< Likewise.
    };

    Parameters& GetParameters() { return m_parameters; }

    /// Takes a step's name, or "RECORD" for the save of the play's mode. A step that still runs is abandoned, and
    /// its calls' answers change nothing. Always true. `value` is only logged.
    bool Start(std::string_view name, int value);
    void Update();  ///< By the owner, once a frame.

    bool IsBusy() const { return static_cast<bool>(m_poll); }
    bool IsSyncPoint() const { return !IsBusy(); }
    Step GetStep() const { return m_step; }
    const Result& GetResult() const { return m_result; }
    bool IsConnectionErr() const { return m_result.failed; }

    /// Also holds the owned cars, and the time until which a locked player must wait.
    const k529::protobuf::LoadUserResponse& GetLoadUserResponse() const { return m_user; }
    int GetCarCount() const { return m_user.cars_size(); }

    /// For ApplyLoadedCar.
    const k529::protobuf::LoadCarResponse& GetLoadCarResponse() const { return m_car; }
    bool GetChallengerGhost(k529::protobuf::GhostCar& ghost) const;
    uint32_t GetTerminalTarget() const { return m_car.opponent_competition_id(); }

    void ClearResponses();

    /// Enter the last race into the bookkeeping, which the saving steps do for a player with a card.
    static void InitBookKeep();
    static void EventToBookKeep();

private:
    template <typename Request, typename Response>
    using Method = void (k529::protobuf::Rpc::*)(google::protobuf::RpcController*, const Request*, Response*,
                                                 google::protobuf::Closure*);

    /// `onAnswer` runs in a later Update. Without an answer the step fails instead, if it is `vital`.
    template <typename Request, typename Response, typename Handler>
    void Call(Method<Request, Response> method, const Request& request, Handler onAnswer, bool vital = true);

    /// For a request whose answer only says whether it was carried out.
    template <typename Request, typename Response>
    void Command(Method<Request, Response> method, const Request& request);

    void Begin();
    void AwaitService(ESystemState (NetService::*getState)() const);
    bool Judge(k529::protobuf::ErrorCode error);
    bool JudgePlayer(k529::protobuf::ErrorCode error);

    void LoadPlayer();
    void CheckVendorCard();
    void StoreAccount() const;
    void SetUserLock(bool locked);
    void CreateCar();
    void LoadCar(bool withHistory);
    void LoadTimeAttackRecord();
    void Save(PlayMode mode);
    void FinishTargetSave(const k529::protobuf::SaveGameResultResponse& response);

    Parameters m_parameters;
    Step m_step = Step::None;
    Result m_result;
    Sys::Net::CallLine m_calls;    ///< A step started supersedes the calls of the one before.
    std::function<bool()> m_poll;  ///< True once what the step waits for has come; it may then wait for more.
    k529::protobuf::LoadUserResponse m_user;
    k529::protobuf::LoadCarResponse m_car;
};

}  // namespace Mode
