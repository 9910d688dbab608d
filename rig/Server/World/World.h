// What the game server knows, and its operations on that. One file for each subject adds its own with Operations::Add.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "APP/Network/Form/PowerOn.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Server/World/Database.h"

namespace rig {

namespace pb = k529::protobuf;

/// A car's search code is this plus its id: the cabinet's keyboard wants six characters.
inline constexpr std::uint32_t kFirstSearchCode = 100000;

/// Thrown by an operation, whose changes are then undone. A method answers with the code, a resource with 404.
struct Refusal {
    pb::ErrorCode code;
};

/// What one request works with.
struct Call {
    Database& db;
    const pb::Place& place;
    std::string serial;  ///< Of the cabinet that asks.
    std::uint32_t now;   ///< Seconds since 1970.

    /// The one row that the statement must find.
    SqlRow Require(const char* statement, const std::vector<SqlValue>& parameters) const;

    /// All that is saved for a car, in the form in which it is loaded.
    pb::LoadCarResponse LoadCar(std::uint32_t carId) const;
    void StoreCar(const pb::LoadCarResponse& state) const;

    /// False, with `announcement` untouched, when the operator has published none of its type.
    bool ReadPublished(google::protobuf::Message& announcement) const;
};

class Operations {
public:
    using Operation = std::function<void(const Call&, const google::protobuf::Message&, google::protobuf::Message&)>;

    template <class Request, class Response>
    void Add(void (*operation)(const Call&, const Request&, Response&)) {
        m_byRequest[Request::descriptor()] = [operation](const Call& call, const auto& request, auto& response) {
            operation(call, static_cast<const Request&>(request), static_cast<Response&>(response));
        };
    }

    const Operation* Find(const google::protobuf::Message& request) const;

private:
    std::map<const google::protobuf::Descriptor*, Operation> m_byRequest;
};

void AddCabinetOperations(Operations& operations);
void AddPlayerOperations(Operations& operations);
void AddResultOperations(Operations& operations);
void AddGhostOperations(Operations& operations);
void AddCompetitionOperations(Operations& operations);
void AddTerminalOperations(Operations& operations);
void AddTeamOperations(Operations& operations);

/// Gives every required field that `message` lacks its zero, so that even an answer that reports an error is whole.
void FillRequiredFields(google::protobuf::Message& message);

/// A car as others see it wears its owner's team: its id, name and sticker font, or none.
void DressInTeam(const Call& call, std::int64_t userId, pb::Car& car);
/// A team sticker that the car won in a ghost battle waits for its team's next sticker update.
void RecordTeamSticker(const Call& call, std::uint32_t carId,
                       const pb::SaveGameResultRequest::GhostBattleResult& battle);
/// The team that the player is in, for his login.
void AddTeamToUser(const Call& call, pb::LoadUserResponse& response);
/// Refuses (ERR_REQUEST) a team name that is empty or longer than eight characters.
void RequireValidTeamName(const std::string& name);
/// A team that is not dissolved goes by this name.
bool IsTeamNameInUse(const Call& call, const std::string& name);

/// Gives each field of `target` the value of the present field of the same name and type in `source`. Messages are
/// merged, lists replaced.
void TakeNamesakes(const google::protobuf::Message& source, google::protobuf::Message& target);

/// Lays a cabinet's view of a car over the stored one, but for what the server itself gave it.
void UpdateCar(const pb::Car& update, pb::Car& car);

/// A ghost battle's effects on crowns, revenges and the competition. Answers the id under which its trail may follow.
std::uint64_t RecordGhostBattle(const Call& call, const pb::SaveGameResultRequest& request);
void RecordCompetitionResult(const Call& call, const pb::SaveGameResultRequest& request);
/// Once a competition has ended, its entrants' cars earn its name plates (bits of `owned_nameplates`), once.
void AwardNamePlates(const Call& call);
/// The latest competition held or published; 0 before the first.
std::uint32_t LatestCompetitionId(const Call& call);

/// Offers the latest car that has beaten this one's ghost, until that has been raced.
void AddChallenger(const Call& call, pb::LoadCarResponse& response);

/// What a test makes of a player: refused at each login with a code, known without a personal id, or loaded without
/// the access code, which the terminal must then ask for.
struct PlayerMark {
    pb::ErrorCode refusal = pb::ERR_SUCCESS;  ///< ERR_ID_BANNED, ERR_USER_VERSION or ERR_USER_SUCCEEDED.
    bool withoutPersonalId = false;
    bool withoutAccessCode = false;
};

/// A team that a test or a scenario founds: its leader and members are players made for it, with one car each.
struct TeamSeed {
    std::string name;
    pb::Place home;               ///< Where it was founded; empty for a team without a home place.
    std::uint32_t createdAt = 0;  ///< Seconds since 1970.
    int members = 1;              ///< The leader included.
    std::uint32_t stickerFont = 0;
    bool closed = false;
    bool recruitmentSuspended = false;
};

/// The world's database, with its tables made if need be, for the operations that run beside a server.
Database OpenWorldDatabase(const std::filesystem::path& databaseFile);

/// What the terminal saved at the end of a player's last visit.
struct SavedTerminalResult {
    std::uint32_t tutorials = 0;    ///< The player's, as the save left them.
    std::string carOrder;           ///< The car ids, first shown first, as a JSON list.
    bool noticesConfirmed = false;  ///< He went through his team notices.
    std::uint32_t teamCarId = 0;    ///< The car that stands for him in his team; 0 for none chosen.
};

/// A team's settings and people as the server keeps them.
struct SavedTeam {
    std::uint32_t stickerFont = 0;
    bool closed = false;
    bool dissolved = false;
    std::vector<std::uint32_t> members;     ///< User ids, the smallest first.
    std::vector<std::uint32_t> applicants;  ///< User ids of the applications that last, the first applied first.
};

/// A player's car campaign as the server keeps it.
struct CarCampaignRecord {
    std::uint32_t userId = 0;
    int state = 0;  ///< A CarCampaignUserState.
    std::uint32_t pieces = 0;
    std::uint32_t lotteries = 0;
    std::uint32_t openBits = 0;  ///< The fields of the current card scratched in vain.
};

/// A player's ready-tuned cars: those that he may give to friends' cards, and whether a friend has given his card one
/// that its next play makes.
struct CarRights {
    std::uint32_t rights = 0;
    bool readyTunedCar = false;
};

/// Calls must not overlap.
class World {
public:
    World(const std::filesystem::path& databaseFile, const Sys::Arcauth::Shop& shop);

    /// Runs the operation that takes this request, as one transaction, and answers the HTTP status.
    int Perform(const std::string& serial, const google::protobuf::Message& request,
                google::protobuf::Message& response);

    void Publish(const google::protobuf::Message& announcement);

    /// Registers the card's player, if need be, with nothing more. Any thread, also beside a running server.
    static void RegisterPlayer(const std::filesystem::path& databaseFile, const std::string& chipId,
                               const std::string& accessCode);
    /// The card's player, registered if need be, may give `rights` ready-tuned cars to friends' cards, as if his plays
    /// had earned them. Any thread, also beside a running server.
    static void GiveCarRights(const std::filesystem::path& databaseFile, const std::string& chipId,
                              const std::string& accessCode, std::uint32_t rights);
    /// What the card's player may give, and whether his card holds a given car; none for a card that is not
    /// registered.
    static std::optional<CarRights> ReadCarRights(const std::filesystem::path& databaseFile, const std::string& chipId);

    /// A card's player, registered if need be, gets these cars as they would be loaded, with their ids and search
    /// codes made here. Answers the cars' ids. Any thread, also beside a running server.
    static std::vector<std::uint32_t> GiveCars(const std::filesystem::path& databaseFile, const std::string& chipId,
                                               const std::string& accessCode,
                                               const std::vector<pb::LoadCarResponse>& cars);
    /// The car as it is stored, without its team's colours. Throws std::runtime_error for a car that does not exist.
    /// Any thread, also beside a running server.
    static pb::LoadCarResponse ReadCar(const std::filesystem::path& databaseFile, std::uint32_t carId);
    /// The old card's image that the take-over which made the car was prepared with; empty for a car made otherwise.
    static std::string ReadSuccessionCard(const std::filesystem::path& databaseFile, std::uint32_t carId);
    /// A competition held before the published one, with its target and schedule.
    static void HoldCompetition(const std::filesystem::path& databaseFile, const pb::GhostCompetitionTarget& target);
    /// The car's best advantage in that competition, in millimetres, as if its ghost battles had made it.
    static void EnterCompetition(const std::filesystem::path& databaseFile, std::uint32_t competitionId,
                                 std::uint32_t carId, std::int32_t result);
    /// Records of a car's play that no race of it made: LoadGameHistory answers them after those of its races, in
    /// their order, so that a test may give a car more battles than the server lists, or two records of one course.
    /// Any thread, also beside a running server.
    static void GiveGameHistory(const std::filesystem::path& databaseFile, std::uint32_t carId,
                                const pb::LoadGameHistoryResponse& history);
    /// The car order that the terminal saved for the card's player last; empty for none.
    static std::vector<std::uint32_t> ReadCarOrder(const std::filesystem::path& databaseFile,
                                                   const std::string& accessCode);

    /// Any thread, also beside a running server. Throw std::runtime_error for a card that is not registered.
    static void MarkPlayer(const std::filesystem::path& databaseFile, const std::string& accessCode, PlayerMark mark);
    static void AddTeamNotice(const std::filesystem::path& databaseFile, const std::string& accessCode,
                              const pb::LoadTeamInformationResponse::NoticeEntry& notice);
    /// The player's team, application and applicants as LoadTeamInformation answers them; its notice entries are
    /// those that AddTeamNotice adds. Throws std::runtime_error for a record that lacks a required field.
    /// Publish for a server that is not running: its next start reads it.
    static void Announce(const std::filesystem::path& databaseFile, const google::protobuf::Message& announcement);
    static void SetTeamInformation(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                   const pb::LoadTeamInformationResponse& information);
    /// Locks the player for that many seconds from now, as a cabinet outside the shop does while the card plays
    /// there; 0 unlocks.
    static void LockPlayer(const std::filesystem::path& databaseFile, const std::string& accessCode,
                           std::uint32_t seconds);
    /// Until when the player is locked (seconds since 1970, 0 for never), and the serial of the cabinet that locked
    /// him.
    static std::pair<std::int64_t, std::string> ReadPlayerLock(const std::filesystem::path& databaseFile,
                                                               const std::string& accessCode);
    static void GiveTutorials(const std::filesystem::path& databaseFile, const std::string& accessCode,
                              std::uint32_t tutorials);
    /// A plain car for each last play date (seconds since 1970); answers their ids in that order.
    static std::vector<std::uint32_t> GiveCars(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                               const std::vector<std::uint32_t>& lastPlayedAt);
    /// Answers the new team's id.
    static std::uint32_t FoundTeam(const std::filesystem::path& databaseFile, const TeamSeed& seed);
    /// The card's player joins the team as a member, or as its leader in the place of the seed's.
    static void PutInTeam(const std::filesystem::path& databaseFile, const std::string& accessCode,
                          std::uint32_t teamId, bool asLeader);
    /// The card's player applies to the team, as JoinTeam does, for seven days.
    static void Apply(const std::filesystem::path& databaseFile, const std::string& accessCode, std::uint32_t teamId);
    /// Dissolves the team by force, as the operator does: each of its members, the leader too, is told so at his
    /// next login.
    static void DissolveTeam(const std::filesystem::path& databaseFile, std::uint32_t teamId);
    /// The card's player becomes the leader of his team; each member, the new leader too, is told so at his next
    /// login, and the team's news says so. Throws std::runtime_error for a player in no team.
    static void ChangeLeader(const std::filesystem::path& databaseFile, const std::string& accessCode);
    /// When the card's player last founded a team, in seconds since 1970.
    static void SetLastFounding(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                std::uint32_t foundedAt);
    static void AddTeamNews(const std::filesystem::path& databaseFile, std::uint32_t teamId,
                            const pb::LoadTeamInformationResponse::NewsEntry& news);
    /// Sticker entries that the team collected before, made at `madeAt`: a hundred of them make a medal each time.
    static void AddTeamStickerEntries(const std::filesystem::path& databaseFile, std::uint32_t teamId,
                                      const std::vector<pb::TeamSticker>& entries, std::uint32_t madeAt);
    /// A sticker that the card's player won from the other team (none or 0 for a team without id) in a ghost battle; it
    /// waits for his team's next sticker update. Throws std::runtime_error for a player in no team.
    static void EarnTeamSticker(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                std::optional<std::uint32_t> opponentTeamId);
    /// The sticker entries that the team has collected in all.
    static std::uint32_t ReadTeamStickerTotal(const std::filesystem::path& databaseFile, std::uint32_t teamId);
    /// The team that the card's player has applied to, while the application lasts.
    static std::optional<std::uint32_t> ReadApplication(const std::filesystem::path& databaseFile,
                                                        const std::string& accessCode);
    /// `count` players made for it, each with one car, apply to the team one second after another from `appliedAt`;
    /// answers their user ids in that order.
    static std::vector<std::uint32_t> AddTeamApplicants(const std::filesystem::path& databaseFile, std::uint32_t teamId,
                                                        int count, std::uint32_t appliedAt);
    static SavedTeam ReadTeamState(const std::filesystem::path& databaseFile, std::uint32_t teamId);
    /// The teams ever founded under `name`, dissolved ones too.
    static std::size_t CountTeamsNamed(const std::filesystem::path& databaseFile, const std::string& name);
    /// The team that the card's player is in.
    static std::optional<std::uint32_t> ReadTeam(const std::filesystem::path& databaseFile,
                                                 const std::string& accessCode);

    /// The card's player's car campaign; none before he takes part.
    static std::optional<CarCampaignRecord> ReadCarCampaign(const std::filesystem::path& databaseFile,
                                                            const std::string& accessCode);
    /// The pieces and the scratched fields of the player's campaign, as if he had drawn its lotteries elsewhere.
    static void SetCarCampaignPieces(const std::filesystem::path& databaseFile, const std::string& accessCode,
                                     std::uint32_t pieces, std::uint32_t openBits);
    /// The card's player's cars, the newest first.
    static std::vector<pb::Car> ReadCars(const std::filesystem::path& databaseFile, const std::string& accessCode);

    /// The team campaign refuses every name that contains this text, as a word check would. Any thread, also beside a
    /// running server.
    static void RefuseTeamCampaignWord(const std::filesystem::path& databaseFile, const std::string& word);
    /// The team name that the card's player has applied for in the team campaign; none before he applies.
    static std::optional<std::string> ReadTeamCampaignApplication(const std::filesystem::path& databaseFile,
                                                                  const std::string& accessCode);

    /// None while the terminal has saved nothing for the player.
    static std::optional<SavedTerminalResult> ReadTerminalResult(const std::filesystem::path& databaseFile,
                                                                 const std::string& accessCode);

private:
    Database m_db;
    pb::Place m_place;
    Operations m_operations;
};

}  // namespace rig
