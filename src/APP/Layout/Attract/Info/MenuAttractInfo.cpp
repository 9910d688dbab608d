/*
 * Collects rankings and crown holders in one instance made on demand, and answers the credit and
 * card queries of the panels. The ranking and crown updates copy what NetService has into the
 * instance, with built-in values where an entry or a holder is lacking. The getters hand out
 * pointers into that instance, so their content changes with the next update and they end with
 * Destroy. The credit, card and update queries store nothing and ask the game state at each call.
 */
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"

#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr int kPlaceholderName = 50017;

/// The visual models of the default rows, one for each place.
constexpr std::array<std::uint32_t, MenuAttractInfo::kRankCount> kDefaultModels = {
    11, 52, 45, 25, 36, 16, 42, 14, 35, 20, 37, 13, 48, 57, 24, 38, 15, 49, 54, 23};

/// The vendor unit's status bit for cards in the stacker.
constexpr std::uint8_t kStackerHasCards = 0x08;

/// The card-buy counter of the system's bookkeeping, and the count from which the notice warns of it.
constexpr int kCardSaleItem = 1;
// The comparison is strict: a count of 99 gives no notice, 100 does.
constexpr std::uint32_t kCardSaleWarnAbove = 99;

/// Never destroyed by the exit: the attract's information, which ends this one in its destructor, may be destroyed
/// there after it.
std::unique_ptr<MenuAttractInfo>& Instance() {
    static auto* const instance = new std::unique_ptr<MenuAttractInfo>();
    return *instance;
}

bool IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

}  // namespace

// ---- Lifecycle
// -------------------------------------------------------------------------------------------------------

MenuAttractInfo::MenuAttractInfo() : m_pGameInput(GameInfo::GetInstance().GetGameInput()) {}

MenuAttractInfo::~MenuAttractInfo() = default;

// Makes the object on the first call, and again on the first call after Destroy. A getter that
// runs late thus gets a new instance with no crowns and blank rows, not the former content.
MenuAttractInfo& MenuAttractInfo::GetInstance() {
    std::unique_ptr<MenuAttractInfo>& instance = Instance();
    if (!instance) {
        instance.reset(new MenuAttractInfo());
    }
    return *instance;
}

// Does nothing when there is no instance. Pointers from GetRankInfo and GetCrownInfo must not be
// used after this.
void MenuAttractInfo::Destroy() {
    Instance().reset();
}

// ---- Rankings
// --------------------------------------------------------------------------------------------------------

bool MenuAttractInfo::FillRankRecords(const pb::Ranking::List& list, std::array<RankInfo, kRankCount>& rows) {
    // The lookup may give null, from which a std::string must not be built; the row's name is then
    // empty.
    const char* placeholder = Sys::MessageDBManager::GetInstance().GetMessageText(kPlaceholderName);
    for (int i = 0; i < kRankCount; ++i) {
        // The whole row is assigned, so the fields not named here, such as result, carId and
        // regionId, fall back to zero and nothing of an earlier list remains. Default ranks count
        // from 0: the first row has rank 0, the last 19.
        rows[i] = RankInfo{.rank = static_cast<std::uint32_t>(i),
                           .name = placeholder != nullptr ? placeholder : "",
                           .model = kDefaultModels[i],
                           .visualModel = kDefaultModels[i],
                           .level = kNoLevel};
    }
    bool incomplete = false;
    // A list of 7 entries leaves rows 7 to 19 at their defaults; of a list of 30 only the first 20
    // are read.
    const int count = std::min(list.top_records_size(), kRankCount);
    for (int i = 0; i < count; ++i) {
        const pb::Ranking::Entry& entry = list.top_records(i);
        RankInfo& row = rows[i];
        row.rank = entry.rank();
        if (entry.has_result()) {
            row.result = entry.result();
        }
        if (entry.has_car_id() && entry.car_id() != 0) {
            row.carId = entry.car_id();
        } else {
            // One entry without a car marks the whole ranking, though the rest of its row is still
            // filled. Rows that the list does not reach do not count, so an empty list answers
            // false.
            incomplete = true;
        }
        if (entry.has_name()) {
            row.name = entry.name();
        }
        if (entry.has_region_id()) {
            row.regionId = entry.region_id();
        }
        if (entry.has_model()) {
            row.model = entry.model();
        }
        // A visual model above the limit is passed over and the place keeps its default: 86 in the
        // first row leaves 11 there.
        if (entry.has_visual_model() && entry.visual_model() <= kMaxVisualModel) {
            row.visualModel = entry.visual_model();
        }
        if (entry.has_default_color()) {
            row.defaultColor = entry.default_color();
        }
        if (entry.has_tune_power()) {
            row.tunePower = entry.tune_power();
        }
        if (entry.has_tune_handling()) {
            row.tuneHandling = entry.tune_handling();
        }
        if (entry.has_title()) {
            row.title = entry.title();
        }
        if (entry.has_level()) {
            row.level = entry.level();
        }
    }
    return incomplete;
}

// Meant for states other than OK, which would be logged as unknown. Only the unknown text is used
// as a format, so it alone may hold a "%d"; the others are printed as plain strings.
void MenuAttractInfo::LogRequestState(const RequestStateLogs& logs, int state) {
    switch (state) {
    case ESystemState_None:
        Sys::Printf(Sys::kLogWarningD, "%s", logs.none);
        break;
    case ESystemState_Checking:
        Sys::Printf(Sys::kLogWarningD, "%s", logs.checking);
        break;
    case ESystemState_NG:
        Sys::Printf(Sys::kLogWarningD, "%s", logs.ng);
        break;
    default:
        Sys::Printf(Sys::kLogWarningD, logs.unknown, state);
        break;
    }
}

void MenuAttractInfo::UpdateRankingInfo(const int* ipRanking, int index) {
    MenuAttractInfo& info = GetInstance();
    // Stays 1 on the early return below, so a ranking that was not loaded reads as incomplete.
    info.m_niRankingIncomplete = 1;
    FillRankRecords(pb::Ranking::List(), info.m_ranks);

    const std::shared_ptr<NetService> service = NetService::GetInstance();
    const int state = service->GetRankingState();
    if (state != ESystemState_OK) {
        static constexpr RequestStateLogs kLogs = {
            "MenuAttractInfo::UpdateRankingInfo(). getUpdateRankingState() is not ESystemState_None...\n",
            "MenuAttractInfo::UpdateRankingInfo(). getUpdateRankingState() is not ESystemState_Checking...\n",
            "MenuAttractInfo::UpdateRankingInfo(). getUpdateRankingState() is not ESystemState_NG...\n",
            "MenuAttractInfo::UpdateRankingInfo(). getUpdateRankingState() is not unknown[ %d ]...\n",
        };
        LogRequestState(kLogs, state);
    }
    // A null pointer becomes -1, which matches no kind: it ends in the warning with an empty list.
    // kRankingTeams ends there too, since this method loads no teams.
    const int kind = ipRanking != nullptr ? *ipRanking : -1;
    pb::Ranking::List list;
    if (kind == 0 || kind == kRankingTimeAttack) {
        if (index >= 0 && index < kTimeAttackCourses) {
            // Course 0 is RANKING_TA_C1IN and course 18 the value 18 above it, so the time-attack
            // types must stay consecutive and in course order in the protobuf enum. An index out
            // of range leaves the list empty without a warning.
            list = service->GetRankingList(static_cast<pb::RankingType>(pb::RANKING_TA_C1IN + index));
        }
    } else if (kind == kRankingStar) {
        list = service->GetRankingList(pb::RANKING_VS_STAR);
    } else if (kind == kRankingCoin) {
        list = service->GetRankingList(pb::RANKING_ZOLT_COIN);
    } else {
        Sys::Printf(Sys::kLogWarning, "MenuAttractInfo::UpdateRanking(). ipRanking[ %d ] is faild...\n", kind);
    }
    // A request that is under way or has failed leaves the table that the last good answer brought: rows of nobody
    // with no time would say that the shop has no records.
    if (state != ESystemState_OK && list.top_records_size() == 0) {
        return;
    }
    // Reached when the state is OK, even with an empty list, and also in any other state as long
    // as the service returned entries.
    info.m_niRankingIncomplete = FillRankRecords(list, info.m_ranks) ? 1 : 0;
}

// The argument is a row index from 0 to 19, not the rank shown in the row; -1 and 20 are logged
// and give null.
const MenuAttractInfo::RankInfo* MenuAttractInfo::GetRankInfo(int iNumber) {
    if (iNumber < 0 || iNumber >= kRankCount) {
        Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::GetRankInfo(). iNumber = %d is faild...\n", iNumber);
        return nullptr;
    }
    return &GetInstance().m_ranks[iNumber];
}

int MenuAttractInfo::IsRankingIncomplete() {
    return GetInstance().m_niRankingIncomplete;
}

// ---- Crowns
// ----------------------------------------------------------------------------------------------------------

namespace {

// An area whose level equals the capped content level is offered; only a higher one is held back.
bool IsAreaOffered(int area) {
    return GameInfo::GetAreaEntry(area).contentLevel <= Sys::VersionInfo::GetInstance().GetContentLevelCapped();
}

// The car is cleared first, because the record may hold a real car from before whose other fields
// would stay beside the made-up name. The mask gets the area's single bit: area 3 gives 8.
void TakeDummyCrown(MenuAttractInfo::CrownInfo& record, int area) {
    const auto& table = IsJapanese() ? attract_tables::kDomesticCrowns : attract_tables::kOtherCrowns;
    record.car.Clear();
    record.car.set_visual_model(table[area].visualModel);
    record.car.set_name(table[area].name);
    record.areaMask = 1u << area;
}

}  // namespace

// Records are packed without gaps, so a record's index is not its area. If only area 1 is not
// offered, area 2 lands in record 1 with mask 4. Records from the returned count on are left
// untouched.
int MenuAttractInfo::SetDummyCrownList(std::array<CrownInfo, kCrownCount>& records) {
    int count = 0;
    for (int area = 0; area < kCrownCount; ++area) {
        if (IsAreaOffered(area)) {
            TakeDummyCrown(records[count++], area);
        }
    }
    return count;
}

// Each offered area that no earlier record took in starts a record, and a held one takes in the
// other areas of the same car. Say only areas 0 to 2 are offered, and one car holds 0 and 2, last
// played at 100 and 200, another car area 1. Record 0 gets mask 1 | 4 = 5 and area 2's copy of the
// car, record 1 gets mask 2, area 2 is skipped, and the answer is 2.
int MenuAttractInfo::MergeCrowns(const std::array<pb::Car, kCrownCount>& areaCars,
                                 std::array<CrownInfo, kCrownCount>& records) {
    std::array<bool, kCrownCount> merged{};
    std::array<bool, kCrownCount> offered{};
    for (int area = 0; area < kCrownCount; ++area) {
        offered[area] = IsAreaOffered(area);
    }
    // Both fields are needed: the car id finds the same car in other areas, and the time of the
    // last play decides which copy is shown.
    const auto isHeld = [&](int area) { return areaCars[area].has_car_id() && areaCars[area].has_last_played_at(); };

    int count = 0;
    for (int area = 0; area < kCrownCount; ++area) {
        if (!offered[area] || merged[area]) {
            continue;
        }
        CrownInfo& record = records[count++];
        const pb::Car& car = areaCars[area];
        if (isHeld(area)) {
            record.areaMask = 1u << area;
            record.car = car;
            std::uint32_t best = car.last_played_at();
            for (int other = 0; other < kCrownCount; ++other) {
                // A lower area cannot match here: had it held the same car, this area would
                // already be marked as merged and skipped.
                if (other == area || !offered[other] || !isHeld(other) || areaCars[other].car_id() != car.car_id()) {
                    continue;
                }
                merged[other] = true;
                record.areaMask |= 1u << other;
                // The areas may carry different copies of one car, so the newest replaces the
                // whole record. On equal times the copy of the lower area stays.
                if (areaCars[other].last_played_at() > best) {
                    record.car = areaCars[other];
                    best = areaCars[other].last_played_at();
                }
            }
        } else {
            if (car.has_car_id()) {
                Sys::Printf(Sys::kLogWarningD,
                            "MenuAttractInfo::UpdateCrownInfo(). areaID[ %d ] has no last_played_at...\n", area);
            } else {
                Sys::Printf(Sys::kLogWarningD, "MenuAttractInfo::UpdateCrownInfo(). areaID[ %d ] has no car_id...\n",
                            area);
            }
            // The area still uses up the record taken above, so the count does not depend on
            // whether a single area has a real holder.
            TakeDummyCrown(record, area);
        }
    }
    return count;
}

void MenuAttractInfo::UpdateCrownInfo() {
    MenuAttractInfo& info = GetInstance();
    info.m_niCrownCount = 0;
    // All ten records are emptied, not just those about to be filled, because GetCrownInfo also
    // answers for indexes beyond the count and would show former holders there.
    for (CrownInfo& record : info.m_crowns) {
        record.car.Clear();
        record.areaMask = 0;
    }
    // At content level 0 the made-up list is used without asking the service at all.
    if (Sys::VersionInfo::GetInstance().GetContentLevel() == 0) {
        Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::UpdateCrownInfo(). return DummyCrownList. UpdateVersion is 0\n");
        info.m_niCrownCount = SetDummyCrownList(info.m_crowns);
        return;
    }
    const std::shared_ptr<NetService> service = NetService::GetInstance();
    const int state = service->GetCrownListState();
    if (state != ESystemState_OK) {
        static constexpr RequestStateLogs kLogs = {
            "MenuAttractInfo::UpdateCrownInfo(). getUpdateCrownListState() is not ESystemState_None...\n",
            "MenuAttractInfo::UpdateCrownInfo(). getUpdateCrownListState() is not ESystemState_Checking...\n",
            "MenuAttractInfo::UpdateCrownInfo(). getUpdateCrownListState() is not ESystemState_NG...\n",
            "MenuAttractInfo::UpdateCrownInfo(). getUpdateCrownListState() is not unknown[ %d ]...\n",
        };
        LogRequestState(kLogs, state);
        info.m_niCrownCount = SetDummyCrownList(info.m_crowns);
        return;
    }
    // Indexed by area, as MergeCrowns expects: it derives the mask bits from the position in this
    // array.
    std::array<pb::Car, kCrownCount> cars;
    for (int area = 0; area < kCrownCount; ++area) {
        cars[area] = service->GetCrownCar(area);
    }
    info.m_niCrownCount = MergeCrowns(cars, info.m_crowns);
}

int MenuAttractInfo::GetCrownCount() {
    return GetInstance().m_niCrownCount;
}

// The limit is the array's size, not the number of crowns. From GetCrownCount up to 9 the answer
// is a record with an empty car and mask 0, so a loop over the holders must stop at GetCrownCount.
const MenuAttractInfo::CrownInfo* MenuAttractInfo::GetCrownInfo(int index) {
    if (index < 0 || index >= kCrownCount) {
        Sys::Printf(Sys::kLogError, "MenuAttractInfo::GetCrownInfo( %d )\n", index);
        return nullptr;
    }
    return &GetInstance().m_crowns[index];
}

// ---- Credit and notices
// ----------------------------------------------------------------------------------------------

int MenuAttractInfo::GetNeedCoinCount() {
    return GameInfo::GetInstance().GetCoinsForGame();
}

// Zero or less still to be paid counts as enough for a game.
int MenuAttractInfo::HasGameCredit() {
    return GetNeedCoinCount() <= 0 ? 1 : 0;
}

int MenuAttractInfo::GetCreditCount() {
    return GameInfo::GetInstance().GetCredit();
}

int MenuAttractInfo::GetGameCost() {
    return GameInfo::GetInstance().GetEventSetting().gameCost;
}

int MenuAttractInfo::IsFreePlay() {
    return GameInfo::GetInstance().GetEventSetting().freePlay ? 1 : 0;
}

// The first test that matches decides, so the order of the tests is the priority of the notices. 1
// stands for offline mode or a disabled card reader, 3 for the closing window, 2 and 5 for the
// terminal's own cases, 4 for a vendor that is switched off or has no cards, and 0 for no notice.
// In the closing window, for example, an empty stacker still gives 3.
int MenuAttractInfo::GetCardMessageState(int kind) {
    GameInfo& game = GameInfo::GetInstance();
    if (game.GetNetworkStatus().GetOfflineMode() || !game.GetCabinetSetting().mIcCardRw) {
        return 1;
    }
    if (game.GetCloseTimes().IsInClosingWindow()) {
        return 3;
    }
    if (kind == kTerminal) {
        if (game.IsSuccessionClosed() || !game.GetDeviceSettings().mMgCardRw) {
            return 2;
        }
        if (!IsJapanese()) {
            const std::shared_ptr<Sys::BookKeep::Manager> bookKeep = Sys::BookKeep::Manager::GetInstance();
            // Without the bookkeeping manager the sale warning is left out, and the vendor tests
            // below decide.
            if (bookKeep) {
                const Sys::BookKeep::Item item = bookKeep->GetItem(Sys::BookKeep::kSystem, kCardSaleItem);
                // The type is tested first, so that the count is read only from an item that is a
                // counter.
                if (item.GetType() == Sys::BookKeep::ItemType::Counter &&
                    item.GetCount(Sys::BookKeep::kSinceClear) > kCardSaleWarnAbove) {
                    return 5;
                }
            }
        }
    }
    if (!game.GetDeviceSettings().mIcCardVender) {
        return 4;
    }
    // While the vendor is busy its stacker bit is not read, and no notice is given.
    if (Sys::Device::CardVender::IsBusy()) {
        return 0;
    }
    // Only the one bit matters: a status of 0x28 contains 0x08 and gives 0, a status of 0x20 gives
    // 4.
    return (Sys::Device::CardVender::GetStatusBits() & kStackerHasCards) != 0 ? 0 : 4;
}

// All three must hold: the authentication has succeeded, an update is available, and the update's
// own state is OK. An update that is available but still being checked answers 0.
int MenuAttractInfo::IsUpdateReady() {
    const VantuStatus& status = GameInfo::GetInstance().GetVantuStatus();
    return status.authentication == ESystemState_OK && status.updateAvailable && status.update == ESystemState_OK ? 1
                                                                                                                  : 0;
}

int MenuAttractInfo::GetTouchSetting() {
    return GameInfo::GetInstance().GetDeviceSettings().mTouchPanel ? 1 : 0;
}

}  // namespace Mode
