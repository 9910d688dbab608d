// What the attract screen and its panels show between plays, gathered in one place: the rankings, the players of the
// linked cabinets, the shop's crown holders, five team lists, and the credit, card and link queries. Every record has
// a default, so a panel always finds something to show, also when the server or the link failed.
//
// One instance per attract run: the first operation makes it, the attract modes destroy it when they end. The event
// start flag and the previous team lists live for the whole process. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Sys::Device {
class GameInput;
}

namespace Mode {

class MenuAttractInfo {
public:
    static constexpr int kRankCount = 20;
    static constexpr int kCrownCount = 10;  ///< One for each course area at most.
    static constexpr int kTeamCount = 5;
    static constexpr int kPlayerCount = 4;  ///< The drive cabinets.
    static constexpr int kTimeAttackCourses = 19;
    static constexpr int kMaxVisualModel = 85;
    static constexpr int kNoLevel = 47;  ///< The class code of a record without a class.

    /// The ranking kinds of UpdateRankingInfo and UpdateNextRanking; 0 counts as time attack.
    enum RankingKind : int { kRankingTimeAttack = 1, kRankingStar = 2, kRankingCoin = 3, kRankingTeams = 4 };

    /// What UpdatePlayerInfo found, and the kinds of GetPlayerInfo.
    enum PlayerScreen : int { kNoPlayers = 0, kWelcome = 1, kCoinBoast = 2 };

    /// The cabinet kinds of Init.
    enum CabinetKind : int { kDriveCabinet = 0, kTerminal = 1 };

    /// Of GetCabinetEventFlag.
    enum EventFlag : int { kNoEvent = 0, kInEvent = 1, kOutsideEvent = 2 };

    /// Of a team record: where its content came from.
    enum TeamSource : std::uint32_t { kSourceCleared = 0, kSourceDefault = 1, kSourceServer = 2 };

    /// One row of a ranking.
    struct RankInfo {
        std::uint32_t rank = 0;
        std::uint32_t result = 0;  ///< Milliseconds for time attack; stars or coins otherwise.
        std::uint32_t carId = 0;
        std::string name;
        std::uint32_t regionId = 0;
        std::uint32_t model = 0;
        std::uint32_t visualModel = 0;
        std::uint32_t defaultColor = 0;
        std::uint32_t tunePower = 0;
        std::uint32_t tuneHandling = 0;
        std::uint32_t title = 0;
        std::uint32_t level = 0;
    };

    /// The player of one linked drive cabinet, as its latest link message tells.
    struct PlayerInfo {
        k529::protobuf::Car car;
        k529::protobuf::Information information;
    };

    /// One crown holder, with a bit for each course area whose crown the car holds.
    struct CrownInfo {
        k529::protobuf::Car car;
        std::uint32_t areaMask = 0;
    };

    /// One team of the team-list panel.
    struct TeamListInfo {
        static constexpr int kMemberCount = 50;

        struct Member {
            k529::protobuf::Car car;
            std::string name;
        };

        std::array<Member, kMemberCount> members;
        std::uint32_t updatedAt = 0;  ///< Seconds since 1970.
        std::uint32_t stickerCount = 0;
        std::uint32_t leaderRegionId = 0;
        std::string shopName;
        std::uint32_t createdAt = 0;  ///< Seconds since 1970.
        std::string teamName;
        std::uint32_t memberCount = 0;
        std::uint32_t memberCarCount = 0;
        std::uint32_t activityDays = 0;  ///< Calendar days from creation to the last update, plus one.
        std::uint32_t source = kSourceCleared;

        /// Empties the cars and zeroes the numbers and the source; so that a team with fewer members than the one
        /// before shows no stranger's name, the texts are emptied too.
        static void Clear(TeamListInfo& record);
        /// The locale's default team of slot 0 to 4.
        static void SetDefault(TeamListInfo& record, int slot);
    };

    // ---- Lifecycle

    static MenuAttractInfo& GetInstance();
    static void Destroy();
    /// At the start of an attract mode; kind is a CabinetKind.
    static void Init(int kind);

    // ---- Rankings

    /// Fills the twenty rows with the ranking of the kind that `ipRanking` points to; `index` is the time-attack
    /// course 0 to 18.
    static void UpdateRankingInfo(const int* ipRanking, int index);
    static const RankInfo* GetRankInfo(int iNumber);
    static int IsRankingIncomplete();

    /// Writes the defaults into the rows, and then the entries of the list; answers whether the ranking is
    /// incomplete, that is, whether an entry has no car.
    static bool FillRankRecords(const k529::protobuf::Ranking::List& list, std::array<RankInfo, kRankCount>& rows);

    // ---- Players

    /// A PlayerScreen.
    static int UpdatePlayerInfo();
    /// Null when the cabinet's player is not listed for that screen.
    static const PlayerInfo* GetPlayerInfo(int pcbID, int iWelcomState);
    static int GetPlayerCount();

    // ---- Crowns

    static void UpdateCrownInfo();
    static int GetCrownCount();
    static const CrownInfo* GetCrownInfo(int index);

    /// The crowns of the areas 0 to 9, one record for each car, which shows the car as it was last played. Areas
    /// above the content level are left out; an area without a proper holder shows its made-up one.
    static int MergeCrowns(const std::array<k529::protobuf::Car, kCrownCount>& areaCars,
                           std::array<CrownInfo, kCrownCount>& records);
    static int SetDummyCrownList(std::array<CrownInfo, kCrownCount>& records);

    // ---- Teams

    static const TeamListInfo* GetTeamListInfo(int iNumber);
    static void UpdateTeamListInfo();
    /// Fills the five records from the server's list, in an order shuffled by the seed.
    static void FillTeamLists(const k529::protobuf::ActiveTeamList& list, std::uint32_t seed,
                              std::array<TeamListInfo, kTeamCount>& records);
    /// The first five entries of the shuffled order of `teams` teams.
    static std::array<int, kTeamCount> ShuffleTeams(int teams, std::uint32_t seed);
    /// Steps the ranking kind that `ipRanking` points to, and loads what it names.
    static void UpdateNextRanking(int* ipRanking, int index);

    // ---- Linked cabinets and the event mode

    static int GetCabinetEventFlag(int pcbID);
    static int IsEventStartup();
    static void UpdateEventStartup();
    static bool IsEventStartupWaitting();
    static bool IsEventErrorHangUp();
    static int IsBatchSettingAnnounced();
    static int GetSeatStatus(int seat);
    static int GetLinkedCabinetCount(bool eventOnly);
    static int GetAttractMessageType();
    /// The versus message for `playable` cabinets that could play, of which `inVersus` are in a versus game.
    static int AttractMessageTypeFor(int playable, int inVersus);
    /// A k529::protobuf::ModeState and a time count in seconds, -1 for none. The terminal sends nothing.
    static void SetModeState(int state, int timeCount);
    static bool GetSyncFlag();
    static void AdvanceAttractMovie();

    // ---- Credit and notices

    static int GetNeedCoinCount();
    static int HasGameCredit();
    static int GetCreditCount();
    static int GetGameCost();
    static int IsFreePlay();
    /// 0 to 5; kind 1 on the terminal.
    static int GetCardMessageState(int kind);
    static int IsUpdateReady();
    static int GetTouchSetting();

    virtual ~MenuAttractInfo();

private:
    /// The warnings for a server request that has not answered OK, one for each state that it can be in.
    struct RequestStateLogs {
        const char* none;
        const char* checking;
        const char* ng;
        const char* unknown;  ///< With a "%d" for the state.
    };

    MenuAttractInfo();

    static int OwnCabinet();
    static void ClearPreviousTeamLists();
    static void LogRequestState(const RequestStateLogs& logs, int state);

    std::shared_ptr<Sys::Device::GameInput> m_pGameInput;
    int m_niCabinetKind = kDriveCabinet;
    int m_niCreditReady = 0;
    bool m_bPlayCanStart = true;  ///< The play's flow script could be read when the attract began.
    int m_niPlayerCount = 0;
    std::array<PlayerInfo, kPlayerCount> m_players;
    int m_niCrownCount = 0;
    std::array<CrownInfo, kCrownCount> m_crowns;
    std::array<RankInfo, kRankCount> m_ranks;
    std::array<TeamListInfo, kTeamCount> m_teams;
    int m_niRankingIncomplete = 1;
    int m_niHangUp = 0;
    int m_OldConnectMax = 0;
};

/// The default names of players and shops, and the names of the made-up crown holders.
namespace attract_tables {

inline constexpr int kDefaultNameCount = 52;
extern const std::array<const char*, kDefaultNameCount> kDomesticPlayerNames;
extern const std::array<const char*, kDefaultNameCount> kOtherPlayerNames;
extern const char* const kDomesticShopName;
extern const char* const kEnShopName;
extern const char* const kCnShopName;

struct DummyCrown {
    int visualModel;
    const char* name;
};
extern const std::array<DummyCrown, MenuAttractInfo::kCrownCount> kDomesticCrowns;
extern const std::array<DummyCrown, MenuAttractInfo::kCrownCount> kOtherCrowns;

}  // namespace attract_tables

}  // namespace Mode
