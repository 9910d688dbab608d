// The terminal's power goes in the middle of the visits that spend a card or change the server: the take-over of an
// old magnetic card, the present of a ready-tuned car to a friend's card, the sale of an IC card, the making of a
// car campaign's car, an application to a team and a team's founding. The cuts fall at the steps that the game
// server's log and the card units place; after each the terminal starts again as after any cut, and the server's
// records and the cards must agree: no car lost, none given twice, no card spent without its car, no right lost or
// given twice, no card sold for credits that were not taken, no team founded twice, no application or member lost or
// added twice.
// Each visit has a card of its own, since a visit cut off leaves its player locked on the server.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Setting/BookKeep/BookKeepItems.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/CampaignSteps.h"
#include "rig/Scenarios/CarServiceSteps.h"
#include "rig/Scenarios/CutSweep.h"
#include "rig/Scenarios/PresentSteps.h"
#include "rig/Scenarios/SavedRecords.h"
#include "rig/Scenarios/TeamSteps.h"
#include "rig/Server/World/Database.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

using namespace carServices;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kOldCar = 20;
constexpr std::uint32_t kEarnedRights = 2;
constexpr int kPreviewFrames = 120;  ///< The take-over's name page loads and turns its car.
constexpr std::chrono::seconds kBootPatience{240};
constexpr std::chrono::seconds kSettlePatience{90};  ///< For what the terminal still owes the server after a start.
constexpr std::chrono::milliseconds kLongStep{100};  ///< Between two cuts of the long form.
// The long form's sweeps cut each transaction every kLongStep from its start on: at least for these spans, and on
// until kPastTheEnd after the first cut that found its last step done, the server's answer in or the new card out, so
// that on a slower machine too they reach past it. Where shops share a sweep, that is the latest of the first such
// cuts that each of them found. A take-over then shows its results for some ten seconds before it
// gives the old card back; its sweep goes on through them every kResultsStep, to kPastTheEnd past the card's return.
constexpr std::chrono::milliseconds kLongSpan{2500};  ///< From the server's prepare of a take-over on.
constexpr std::chrono::milliseconds kTeamSpan{1500};  ///< From the touch that sends a team's request on.
/// From the touch that starts a present, a card sale or a campaign's step on.
constexpr std::chrono::milliseconds kTouchSpan{2000};
constexpr std::chrono::milliseconds kPastTheEnd{1000};
/// No sweep goes further: a last step not done by then is a fault of its own. A campaign's lock comes some eight
/// seconds after its scratch.
constexpr std::chrono::milliseconds kLongestSweep{12000};
/// The most cuts of a sweep, for which each transaction has its cards.
constexpr auto kLongestCuts = static_cast<std::uint32_t>(kLongestSweep / kLongStep + 1);
constexpr std::chrono::milliseconds kResultsStep{1000};
constexpr std::chrono::milliseconds kLongestReturn{30000};  ///< From the prepare of a take-over to the card's return.
constexpr auto kLongestTakeOvers = kLongestCuts + static_cast<std::uint32_t>(kLongestReturn / kResultsStep) + 1;

// Cards of their own for each cut, in blocks that the long form counts up, below the dispensers' new cards.
constexpr std::uint32_t kFirstTakeOverCard = 100;
constexpr std::uint32_t kFirstApplicantCard = kFirstTakeOverCard + kLongestTakeOvers;
constexpr std::uint32_t kFirstFounderCard = kFirstApplicantCard + kLongestCuts;
/// Two a cut: the giver's, then the friend's.
constexpr std::uint32_t kFirstPresentCard = kFirstFounderCard + kLongestCuts;
/// The cuts with the set complete, then those at the car, then the one with the car named.
constexpr std::uint32_t kFirstCampaignCard = kFirstPresentCard + 2 * kLongestCuts;
constexpr std::uint32_t kDispensersFirstCard = 1000;
static_assert(kFirstCampaignCard + 2 * kLongestCuts + 1 <= kDispensersFirstCard);

/// Names the transactions to cut, separated by commas; all of them when it is not set.
constexpr char kTransactionsVariable[] = "CABINET_TERMINAL_CUTS";
constexpr const char* kTransactions[] = {"take-over",     "present",      "card-sale",   "campaign-set",
                                         "campaign-name", "campaign-car", "application", "founding"};

/// Which of a sweep's cuts this play makes (see Slice), as "INDEX/COUNT".
constexpr char kSliceVariable[] = "CABINET_TERMINAL_CUTS_SLICE";

/// "INDEX/COUNT", or the whole sweep when it is not set.
Slice ReadSlice() {
    const char* text = std::getenv(kSliceVariable);
    Slice slice;
    if (text == nullptr || *text == '\0') {
        return slice;
    }
    char slash = 0;
    std::istringstream words(text);
    Visit::Expect(words >> slice.index >> slash >> slice.count && slash == '/' && words.peek() == EOF &&
                      slice.index < slice.count,
                  std::string(kSliceVariable) + " is INDEX/COUNT with INDEX below COUNT, not '" + text + "'");
    return slice;
}

/// How many shops share each transaction's sweep in the long form, as its cuts take long: a campaign's cut plays
/// its lotteries first, and a take-over's first writes the card.
struct TransactionShare {
    const char* transaction;
    std::uint32_t shops;
};
constexpr TransactionShare kLongShares[] = {{"take-over", 3},    {"present", 1},       {"card-sale", 2},
                                            {"campaign-set", 9}, {"campaign-name", 1}, {"campaign-car", 2},
                                            {"application", 1},  {"founding", 2}};

/// The transactions that this play cuts.
std::set<std::string> ReadTransactions() {
    const char* text = std::getenv(kTransactionsVariable);
    if (text == nullptr || *text == '\0') {
        return {std::begin(kTransactions), std::end(kTransactions)};
    }
    std::set<std::string> chosen;
    std::istringstream list(text);
    for (std::string name; std::getline(list, name, ',');) {
        Visit::Expect(std::find(std::begin(kTransactions), std::end(kTransactions), name) != std::end(kTransactions),
                      std::string(kTransactionsVariable) + " names transactions of the scenario, not '" + name + "'");
        chosen.insert(name);
    }
    return chosen;
}

/// Where a take-over's power goes.
enum class TakeOverStep {
    Prepared,     ///< As the server's log shows the prepare: the card is still as it was.
    CardWritten,  ///< The card marked as taken over, before the server's log shows SucceedCar.
    Succeeded,    ///< As the server's log shows SucceedCar.
    AfterPrepare  ///< A time after the prepare.
};

struct TakeOverCut {
    TakeOverStep step;
    std::chrono::milliseconds after{0};  ///< For AfterPrepare.

    std::string Describe() const {
        switch (step) {
        case TakeOverStep::Prepared:
            return "as the server prepares";
        case TakeOverStep::CardWritten:
            return "with the card written";
        case TakeOverStep::Succeeded:
            return "as the server completes";
        case TakeOverStep::AfterPrepare:
            break;
        }
        return std::to_string(after.count()) + " ms after the prepare";
    }
};

/// Where a car campaign's power goes: once the set's last piece is won, or as the server makes the car; in the long
/// form, a time after the touch that scratches the last piece or decides the car, and once with the car's colour
/// chosen and its name typed.
enum class CampaignStep { SetComplete, CarMade, Named };
constexpr CampaignStep kCampaignSteps[] = {CampaignStep::SetComplete, CampaignStep::CarMade};
/// The lock that the set complete page asks the server for, from the time that it sends it.
constexpr std::int64_t kCampaignLockSeconds = 180;

/// Once a sweep is over: the last step was seen done, and where.
void ReportSweep(const Sweep& sweep, const std::string& transaction, const std::string& step,
                 std::chrono::milliseconds longest) {
    Visit::Expect(sweep.DoneAt().has_value(),
                  "the " + transaction + "'s " + step + " within " + std::to_string(longest.count()) + " ms");
    Visit::Expect(sweep.End().has_value(), "the " + transaction + "'s " + step + " within " +
                                               std::to_string(longest.count()) +
                                               " ms in each of the shops that share its sweep");
    std::cout << "terminal-cuts: the " << transaction << " swept to " << sweep.SweptTo().count() << " ms, with its "
              << step << " from the cut at " << sweep.DoneAt()->count() << " ms on" << std::endl;
}

/// Where a card sale's power goes, in its short form.
enum class SaleStep { Bought, Leaving, Out };

/// Where the power goes in a transaction that a touch starts: at the step that the short form waits for, or a time
/// after the touch.
struct TouchCut {
    std::optional<std::chrono::milliseconds> after;  ///< None: at the transaction's own step.
    /// Without `after`: a card sale's, after its purchase, as its card leaves the stacker or once it is out.
    SaleStep sale = SaleStep::Bought;

    std::string Describe(const std::string& step) const {
        if (after) {
            return std::to_string(after->count()) + " ms after the touch";
        }
        switch (sale) {
        case SaleStep::Leaving:
            return "as the card leaves the stacker";
        case SaleStep::Out:
            return "with the card out";
        case SaleStep::Bought:
            break;
        }
        return step;
    }
};

constexpr const char* kDispensePage = "C061/37";                ///< The card sale's eject.
constexpr const char* kSetCompletePage = "C181/145";            ///< A campaign's set complete, before its car is made.
constexpr int kAnswered = 200;                                  ///< The status of a request that the server answered.
constexpr const char* kAsApplied = "as the server applies it";  ///< A team request's step: its answer held back.

/// A team name of capitals for the cut `n`: CUT, then the cut's number in letters.
std::string TeamNameOf(std::uint32_t n) {
    std::string name = "CUT";
    do {
        name += static_cast<char>('A' + n % 20);
        n /= 20;
    } while (n > 0);
    return name;
}

bool IsMarked(const MagneticCard& card) {
    return card.image.has_value() && clK527CardData(*card.image).isDtor();
}

/// The take-overs that the terminal's own store still holds, read as another process would.
std::int64_t CountOwedTakeOvers(const Cabinet& terminal) {
    try {
        Database store(terminal.Directory() / "save/database00/take_over.db",
                       "CREATE TABLE IF NOT EXISTS TakeOver (succession_id integer primary key not null,"
                       "recorded_at integer)");
        return store.First("SELECT count(*) AS owed FROM TakeOver")->Number("owed");
    } catch (const std::runtime_error&) {
        return -1;  // Busy: the terminal is writing it.
    }
}

/// The methods of the requests that the server answered the terminal since `since`, as its log of ended requests
/// holds them once its power has gone, before it starts again and begins the log anew: how far the server had got.
std::vector<std::string> AnsweredSince(const Cabinet& terminal, std::chrono::system_clock::time_point since) {
    std::vector<std::string> answered;
    for (const EndedRequest& request : terminal.ReadRequests()) {
        if (request.end >= since && request.status == kAnswered) {
            answered.push_back(request.name.substr(request.name.rfind('/') + 1));
        }
    }
    return answered;
}

class TerminalCuts {
public:
    explicit TerminalCuts(Visit& visit)
        : m_visit(visit),
          m_shop(visit.shop),
          m_terminal(m_shop.Terminal()),
          m_chosen(ReadTransactions()),
          m_slice(visit.IsLong() ? ReadSlice() : Slice{}) {}

    void Play() {
        const std::vector<TakeOverCut> takeOverCuts = {
            {TakeOverStep::Prepared}, {TakeOverStep::CardWritten}, {TakeOverStep::Succeeded}};
        const std::uint32_t cuts = m_visit.IsLong() ? kLongestCuts : 1;
        for (std::uint32_t n = 0; n < (m_visit.IsLong() ? kLongestTakeOvers : takeOverCuts.size()); ++n) {
            m_shop.GiveCars(MakeIcCard(kFirstTakeOverCard + n), OneCar("FIRST"));
        }
        for (std::uint32_t n = 0; n < cuts; ++n) {
            m_shop.GiveCarRights(MakeIcCard(kFirstPresentCard + 2 * n), kEarnedRights);
        }
        for (std::uint32_t n = 0; n < std::size(kCampaignSteps) * cuts + 1; ++n) {
            m_shop.GiveCars(MakeIcCard(kFirstCampaignCard + n), OneCar("FIRST"));
        }
        campaign::PublishCampaign(m_shop, std::time(nullptr));
        for (std::uint32_t n = 0; n < cuts; ++n) {
            m_shop.RegisterPlayer(MakeIcCard(kFirstPresentCard + 2 * n + 1));
            m_shop.GiveCars(MakeIcCard(kFirstApplicantCard + n), OneCar("MEMBER"));
            m_shop.GiveCars(MakeIcCard(kFirstFounderCard + n), OneCar("MEMBER"));
        }
        // The one team of the shop that the applicants find first in its list.
        const std::uint32_t team =
            World::FoundTeam(m_shop.ServerDatabase(), {.name = FullWidth("HOST"),
                                                       .home = ShopPlace(),
                                                       .createdAt = static_cast<std::uint32_t>(std::time(nullptr))});
        m_shop.SwitchOn(m_terminal, Program::Probed);
        if (IsChosen("take-over") && m_visit.IsLong()) {
            // Each cut has a card of its own, numbered by the cut's time.
            Sweep sweep = SliceSweep("take-over", kLongSpan);
            while (!sweep.IsOver()) {
                CutTakeOver(static_cast<std::uint32_t>(sweep.After() / kLongStep),
                            {TakeOverStep::AfterPrepare, sweep.After()});
                sweep.Record(WasAnswered("succeed_car"));
            }
            ReportSweep(sweep, "take-over", "completion answered", kLongestSweep);
            // On from the first second that no slice's sweep reached, the same for all of them.
            const std::chrono::milliseconds from =
                m_slice.FirstFrom(*sweep.End() + std::chrono::milliseconds(1), kResultsStep);
            Sweep results({.span = {},
                           .from = from,
                           .step = kResultsStep * m_slice.count,
                           .longest = kLongestReturn,
                           .pastTheEnd = kPastTheEnd},
                          ShareEnds("take-over-return"));
            while (!results.IsOver()) {
                results.Record(CutTakeOver(kLongestCuts + static_cast<std::uint32_t>(results.After() / kResultsStep),
                                           {TakeOverStep::AfterPrepare, results.After()}));
            }
            ReportSweep(results, "take-over", "old card back at the slot", kLongestReturn);
        }
        for (std::uint32_t n = 0; n < takeOverCuts.size() && IsChosen("take-over") && !m_visit.IsLong(); ++n) {
            CutTakeOver(n, takeOverCuts[n]);
        }
        CutTouched("present", "grant answered", kTouchSpan, {{}}, [&](std::uint32_t n, const TouchCut& cut) {
            CutPresent(MakeIcCard(kFirstPresentCard + 2 * n), MakeIcCard(kFirstPresentCard + 2 * n + 1), cut);
            return WasAnswered("grant_car_right");
        });
        CutTouched("card-sale", "card out", kTouchSpan,
                   {{}, {std::nullopt, SaleStep::Leaving}, {std::nullopt, SaleStep::Out}},
                   [&](std::uint32_t, const TouchCut& cut) { return CutCardSale(cut); });
        for (std::uint32_t step = 0; step < std::size(kCampaignSteps); ++step) {
            const bool isSet = kCampaignSteps[step] == CampaignStep::SetComplete;
            // The set's last piece is saved by the car's creation. After the scratch the last request that changes
            // the server is the lock that the set complete page sends; the colour and the name send nothing.
            CutTouched(isSet ? "campaign-set" : "campaign-car",
                       isSet ? "lock of the set complete answered" : "car's creation answered", kTouchSpan, {{}},
                       [&](std::uint32_t n, const TouchCut& cut) {
                           CutCampaign(MakeIcCard(kFirstCampaignCard + step * cuts + n), kCampaignSteps[step], cut);
                           return WasAnswered(isSet ? "update_user_lock" : "create_car");
                       });
        }
        // Between the lock and the touch that decides the car's name, the colour and the name are the terminal's
        // alone: the long form cuts once with the name typed.
        if (IsChosen("campaign-name") && m_visit.IsLong() && m_slice.index == 0) {
            CutCampaign(MakeIcCard(kFirstCampaignCard + std::size(kCampaignSteps) * cuts), CampaignStep::Named, {});
        }
        // The applications first: a team founded here would stand before the host in the shop's list.
        CutTouched("application", "application answered", kTeamSpan, {{}}, [&](std::uint32_t n, const TouchCut& cut) {
            CutApplication(MakeIcCard(kFirstApplicantCard + n), team, cut);
            return WasAnswered("join_team");
        });
        CutTouched("founding", "founding answered", kTeamSpan, {{}}, [&](std::uint32_t n, const TouchCut& cut) {
            CutFounding(MakeIcCard(kFirstFounderCard + n), TeamNameOf(n), cut);
            return WasAnswered("create_team");
        });
    }

private:
    bool IsChosen(const std::string& transaction) const { return m_chosen.contains(transaction); }

    /// Plays the short form's cuts of a transaction that a touch starts, or the long form's sweep of it from `span`
    /// on. `cut` plays the `n`th and answers whether the transaction's `lastStep` had been done before it.
    void CutTouched(const std::string& transaction, const std::string& lastStep, std::chrono::milliseconds span,
                    const std::vector<TouchCut>& shortCuts,
                    const std::function<bool(std::uint32_t n, const TouchCut&)>& cut) {
        if (!IsChosen(transaction)) {
            return;
        }
        if (!m_visit.IsLong()) {
            for (std::uint32_t n = 0; n < shortCuts.size(); ++n) {
                cut(n, shortCuts[n]);
            }
            return;
        }
        Sweep sweep = SliceSweep(transaction, span);
        while (!sweep.IsOver()) {
            // Each cut has a card of its own, numbered by the cut's time.
            sweep.Record(cut(static_cast<std::uint32_t>(sweep.After() / kLongStep), {sweep.After()}));
        }
        ReportSweep(sweep, transaction, lastStep, kLongestSweep);
    }

    /// This play's cuts of a sweep every kLongStep.
    Sweep SliceSweep(const std::string& transaction, std::chrono::milliseconds span) const {
        return Sweep({.span = span,
                      .from = m_slice.FirstFrom({}, kLongStep),
                      .step = kLongStep * m_slice.count,
                      .longest = kLongestSweep,
                      .pastTheEnd = kPastTheEnd},
                     ShareEnds(transaction));
    }

    /// Where the shops that play the other slices of a sweep tell theirs, when there are any.
    std::optional<SharedEnds> ShareEnds(const std::string& sweep) const {
        const char* folder = std::getenv(kScenarioSharedFolderVariable);
        if (folder == nullptr || *folder == '\0') {
            return std::nullopt;
        }
        return SharedEnds(folder, sweep, m_slice);
    }

    /// Whether the terminal had the server's answer to `method` before the last cut.
    bool WasAnswered(const std::string& method) const {
        return std::find(m_answeredNames.begin(), m_answeredNames.end(), method) != m_answeredNames.end();
    }

    /// The terminal on again after its cut, up to its attract, with the card that its start-up gives back.
    std::optional<MagneticCard> StartAgain() {
        m_shop.SwitchOn(m_terminal, Program::Probed);
        std::optional<MagneticCard> card;
        m_shop.WaitFor(
            "the terminal's attract after the cut",
            [&] {
                m_terminal.Attend();
                if (!card) {
                    card = m_terminal.Hardware().Magnetic()->Take();
                }
                return m_terminal.Report().mode == Mode::kModeTerminalAttract;
            },
            kBootPatience);
        if (!card) {
            // Not given back: the player pulls it out of the slot.
            card = m_terminal.Hardware().Magnetic()->PullOut();
        }
        m_shop.WaitFor(
            "the terminal to owe the server no take-over", [&] { return CountOwedTakeOvers(m_terminal) == 0; },
            kSettlePatience);
        return card;
    }

    /// Waits for the cut's step once the take-over has been confirmed; true once the step is there.
    void AwaitStep(const TakeOverCut& cut, std::size_t prepared, std::size_t succeeded) {
        const auto hasPrepared = [&] { return CountRequests(m_shop, "prepare_car_succession") > prepared; };
        const auto hasSucceeded = [&] { return CountRequests(m_shop, "succeed_car") > succeeded; };
        m_shop.WaitFor("the server's prepare", hasPrepared);
        const Clock::time_point preparedAt = Clock::now();
        m_shop.WaitFor("the step of the cut, " + cut.Describe(), [&] {
            switch (cut.step) {
            case TakeOverStep::Prepared:
                return true;
            case TakeOverStep::CardWritten: {
                const MagneticCard* card = m_terminal.Hardware().Magnetic()->Look();
                Visit::Expect(!hasSucceeded(), "the card is marked before SucceedCar goes out");
                return card != nullptr && IsMarked(*card);
            }
            case TakeOverStep::Succeeded:
                return hasSucceeded();
            case TakeOverStep::AfterPrepare:
                break;
            }
            return Clock::now() >= preparedAt + cut.after;
        });
    }

    /// True when the old card was back at the slot before the cut.
    bool CutTakeOver(std::uint32_t n, const TakeOverCut& cut) {
        const IcCard card = MakeIcCard(kFirstTakeOverCard + n);
        const MagneticCard oldCard = MakePreviousCard(kOldCar, 100 + n);
        const std::string title = "cut-take-over-" + std::to_string(n);
        const std::string when = " after the cut " + cut.Describe();
        LogInAtTerminal(m_visit, m_terminal, card);
        WaitSettled(m_visit, m_terminal, "C051/19");
        InsertPreviousCard(m_visit, m_terminal, oldCard, title);
        WaitSettled(m_visit, m_terminal, "C071/46");
        Tap(m_visit, m_terminal, kNameTheCar, "C071/49");
        WaitSettled(m_visit, m_terminal, "C071/49", kPreviewFrames);
        Tap(m_visit, m_terminal, kDecideKey, "C071/47");
        WaitSettled(m_visit, m_terminal, "C071/47");
        const std::size_t prepared = CountRequests(m_shop, "prepare_car_succession");
        const std::size_t succeeded = CountRequests(m_shop, "succeed_car");
        const auto touched = std::chrono::system_clock::now();
        TouchOnce(m_terminal, kTakeOver);
        AwaitStep(cut, prepared, succeeded);
        CutPower(touched);
        // Already back at the slot when the power went, or given back or pulled out after the start.
        const std::optional<MagneticCard> back = m_terminal.Hardware().Magnetic()->Take();
        const std::optional<MagneticCard> afterStart = StartAgain();
        const std::optional<MagneticCard> returned = back ? back : afterStart;
        Visit::Expect(returned.has_value(), "the old card comes back" + when);
        const std::vector<k529::protobuf::Car> cars = World::ReadCars(m_shop.ServerDatabase(), card.accessCode);
        Visit::Expect(cars.size() <= 2, "no car is given twice" + when);
        Visit::Expect(!IsMarked(*returned) || cars.size() == 2, "no card is spent without its car" + when);
        if (cut.step == TakeOverStep::CardWritten || cut.step == TakeOverStep::Succeeded) {
            Visit::Expect(IsMarked(*returned) && cars.size() == 2, "the car is made" + when);
        }
        if (cars.size() == 2) {
            const std::string kept = World::ReadSuccessionCard(m_shop.ServerDatabase(), cars.front().car_id());
            Visit::Expect(kept == std::string(oldCard.image->begin(), oldCard.image->end()),
                          "the car made is the old card's" + when);
        }
        std::cout << "terminal-cuts: take-over cut " << cut.Describe() << ": the card "
                  << (IsMarked(*returned) ? "marked" : "as it was") << (back ? " and back at the slot" : "") << ", "
                  << cars.size() - 1 << " car made" << m_answered << std::endl;
        return back.has_value();
    }

    /// Cuts the power at the cut's time after `touched`, or once `atStep`.
    void CutAt(const TouchCut& cut, Clock::time_point touched, const std::string& step,
               const std::function<bool()>& atStep) {
        const auto since = std::chrono::system_clock::now() -
                           std::chrono::duration_cast<std::chrono::system_clock::duration>(Clock::now() - touched);
        m_shownBeforeCut.clear();
        if (cut.after) {
            m_shop.WaitFor("the cut's time", [&] {
                m_terminal.Attend();
                m_shownBeforeCut.insert(m_terminal.CurrentScreen());
                return Clock::now() >= touched + *cut.after;
            });
        } else {
            m_shop.WaitFor(step, atStep);
        }
        CutPower(since);
    }

    /// Cuts the power, and keeps what the terminal had been answered since `since` for the cut's report.
    void CutPower(std::chrono::system_clock::time_point since) {
        m_terminal.Attend();
        const std::string screen = m_terminal.CurrentScreen();
        m_cutScreen = screen;
        m_shownBeforeCut.insert(screen);
        m_terminal.CutPower();
        m_answeredNames = AnsweredSince(m_terminal, since);
        m_answered = "; on " + screen + (m_answeredNames.empty() ? ", nothing answered" : ", answered");
        for (const std::string& name : m_answeredNames) {
            m_answered += ' ' + name;
        }
        m_answered += " before the cut";
    }

    /// The power goes while the server applies the grant, whose answer it holds until the terminal is off, or a time
    /// after the friend's card is held to the reader.
    void CutPresent(const IcCard& giver, const IcCard& friendCard, const TouchCut& cut) {
        const std::string when = " after the cut in the present " + cut.Describe("at the grant");
        const std::size_t grants = CountRequests(m_shop, "grant_car_right");
        if (!cut.after) {
            m_shop.HoldServerAnswers("/method/grant_car_right");
        }
        LogInAtTerminal(m_visit, m_terminal, giver);
        OpenPresent(m_visit, m_terminal, Pictures::None);
        WaitSettled(m_visit, m_terminal, "C141/59");
        const Clock::time_point touched = Clock::now();
        m_terminal.Hardware().Reader()->Present(friendCard);
        CutAt(cut, touched, "the grant", [&] { return CountRequests(m_shop, "grant_car_right") > grants; });
        m_terminal.Hardware().Reader()->Withdraw();
        m_shop.ReleaseServerAnswers();
        StartAgain();
        const std::optional<CarRights> given = World::ReadCarRights(m_shop.ServerDatabase(), giver.chipId);
        const std::optional<CarRights> taken = World::ReadCarRights(m_shop.ServerDatabase(), friendCard.chipId);
        Visit::Expect(given && taken, "both cards have their players" + when);
        Visit::Expect(given->rights + (taken->readyTunedCar ? 1 : 0) == kEarnedRights,
                      "the right is either the giver's still or the friend's," + when);
        std::cout << "terminal-cuts: present cut " << cut.Describe("at the grant") << ": the right is the "
                  << (taken->readyTunedCar ? "friend's" : "giver's") << m_answered << std::endl;
    }

    /// The power goes once the purchase has taken the price, before the card comes out, or once it is out, or a time
    /// after the touch that buys. The credits are the play state's, which a cut does not keep; a card that came out is
    /// counted once, and one that did not is not counted. True when the card had come out before the cut.
    bool CutCardSale(const TouchCut& cut) {
        const std::string when = " after the cut in a card sale " + cut.Describe("after the purchase");
        const std::uint32_t sold = CountCardsSold();
        const int stock = m_terminal.Hardware().Vendor()->GetStock();
        OpenSale(m_visit, m_terminal, "cut-sale");
        InsertCoins(m_visit, m_terminal, kCardPrice);
        Tap(m_visit, m_terminal, kGuideBuy, "C061/34");
        if (cut.after) {
            WaitSettled(m_visit, m_terminal, "C061/34");
            const Clock::time_point touched = Clock::now();
            TouchOnce(m_terminal, kPurchaseBuy);
            CutAt(cut, touched, "", {});
        } else {
            const auto touched = std::chrono::system_clock::now();
            Tap(m_visit, m_terminal, kPurchaseBuy, "C061/36");
            // The unit takes the eject and carries the card out on its own power, so these are the two ends of the
            // card's way, placed by the unit itself.
            if (cut.sale == SaleStep::Leaving) {
                m_shop.WaitFor("the card leaving the vendor's stacker", [&] {
                    m_terminal.Attend();
                    return m_terminal.Hardware().Vendor()->GetStock() < stock;
                });
            } else if (cut.sale == SaleStep::Out) {
                m_shop.WaitFor("the card at the vendor's outlet", [&] {
                    m_terminal.Attend();
                    return m_terminal.Hardware().Vendor()->HasCardAtOutlet();
                });
            }
            CutPower(touched);
        }
        const bool wasOut = m_terminal.Hardware().Vendor()->HasCardAtOutlet();
        const bool hadLeft = m_terminal.Hardware().Vendor()->GetStock() < stock;
        const bool isDispensing = m_cutScreen == kDispensePage;
        StartAgain();
        const bool given = m_terminal.Hardware().Vendor()->TakeCard().has_value();
        const std::uint32_t counted = CountCardsSold() - sold;
        Visit::Expect(m_terminal.Report().credits == 0, "the credits are gone" + when);
        Visit::Expect(given == hadLeft, "a card that had left the stacker comes out, and no other" + when);
        Visit::Expect(cut.after || cut.sale != SaleStep::Bought || !given, "no card came out" + when);
        // The unit keeps no record of an eject, so the sale reaches the disk before the card may leave: a cut
        // between the two counts the price paid for a card that the unit had not yet taken out.
        Visit::Expect(counted == (given ? 1 : 0) || (counted == 1 && isDispensing),
                      "a card given is counted once, and one not given only on its way to the unit" + when + ": " +
                          (given ? "given, " : "not given, ") + std::to_string(counted) + " counted");
        std::cout << "terminal-cuts: card sale cut " << cut.Describe("after the purchase") << ": "
                  << (given ? "the card given" : "no card") << (counted == 1 ? " and counted" : ", no count")
                  << (wasOut    ? ", out at the cut"
                      : hadLeft ? ", on its way at the cut"
                                : "")
                  << ", no credits" << m_answered << std::endl;
        return wasOut;
    }

    /// The power goes with the set complete, or as the server's log shows the car's creation. Either the campaign
    /// is over with its car, or the player still holds the pieces before the last with a lottery for it, and his
    /// next visit makes the car.
    void CutCampaign(const IcCard& card, CampaignStep step, const TouchCut& cut) {
        const bool isSet = step == CampaignStep::SetComplete;
        const std::string at = step == CampaignStep::Named ? "with the car's name typed"
                               : isSet ? cut.Describe("with the set complete") + (cut.after ? " that scratches" : "")
                                       : cut.Describe("at the car") + (cut.after ? " that decides the car" : "");
        const std::string when = " after the cut " + at;
        const std::size_t made = CountRequests(m_shop, "create_car");
        campaign::LogInForCampaign(m_visit, m_terminal, card);
        const std::string who = step == CampaignStep::Named ? "cut-named" : isSet ? "cut-set" : "cut-car";
        CampaignVisit visit(m_visit, card, cut.after ? who + "-" + std::to_string(cut.after->count()) : who);
        visit.TakePart();
        visit.HoldPieces(campaign::kLastPiece);
        const std::uint32_t lotteries = visit.Campaign()->lotteries;
        if (step == CampaignStep::Named) {
            const auto touched = std::chrono::system_clock::now();
            visit.NameTheCar("CUT");
            CutPower(touched);
        } else if (!cut.after && isSet) {
            const auto touched = std::chrono::system_clock::now();
            Visit::Expect(visit.Scratch(false), "the last piece is won");
            m_visit.WaitForScreen(m_terminal, kSetCompletePage);
            CutPower(touched);
        } else if (!cut.after) {
            visit.DecideTheCar("CUT");
            CutAt(cut, Clock::now(), "the car's creation", [&] { return CountRequests(m_shop, "create_car") > made; });
        } else {
            // The one touch that scratches the last piece, or that decides the car.
            Point touch = campaign::kNameDecide;
            if (isSet) {
                touch = visit.OpenLottery(false);
                WaitSettled(m_visit, m_terminal, "C181/143");
            } else {
                visit.NameTheCar("CUT");
            }
            const Clock::time_point touched = Clock::now();
            TouchOnce(m_terminal, touch);
            CutAt(cut, touched, "", {});
        }
        const std::int64_t cutAt = std::time(nullptr);
        StartAgain();
        // Nothing ends the set complete page's lock before its time: the terminal that took it is the one that the
        // player comes back to, and the lock is its own, so that it does not keep him out.
        const auto [unlockAt, lockedBy] = World::ReadPlayerLock(m_shop.ServerDatabase(), card.accessCode);
        const bool isLocked = unlockAt > cutAt;
        Visit::Expect(!isLocked || (lockedBy == m_terminal.Serial() && unlockAt <= cutAt + kCampaignLockSeconds),
                      "a lock after the cut is the terminal's own, for at most its three minutes" + when);
        Visit::Expect(!WasAnswered("update_user_lock") || isLocked,
                      "the lock that the server took before the cut is held" + when);
        const std::optional<CarCampaignRecord> left = visit.Campaign();
        const std::size_t cars = World::ReadCars(m_shop.ServerDatabase(), card.accessCode).size();
        Visit::Expect(left.has_value(), "the campaign is there" + when);
        const bool isOver = left->state == k529::protobuf::CAR_CAMPAIGN_FINISHED && cars == 2;
        // The last piece is saved by the car's creation alone: a campaign that still owes the car has not spent
        // the lottery that wins it.
        const bool isOwed = left->state == k529::protobuf::CAR_CAMPAIGN_ACCEPTED && cars == 1 &&
                            left->pieces == campaign::kLastPiece && left->lotteries == lotteries;
        Visit::Expect(isOver || isOwed, "the campaign is over with its car, or owes it with the last piece to win" +
                                            when + ": state " + std::to_string(left->state) + ", " +
                                            std::to_string(left->pieces) + " pieces, " +
                                            std::to_string(left->lotteries) + " of " + std::to_string(lotteries) +
                                            " lotteries, " + std::to_string(cars) + " cars");
        if (isOwed) {
            campaign::LogInForCampaign(m_visit, m_terminal, card);
            Tap(m_visit, m_terminal, campaign::kCampaignDoor, "C181/142");
            visit.MakeTheCar("CUT");
            Visit::Expect(World::ReadCars(m_shop.ServerDatabase(), card.accessCode).size() == 2,
                          "the next visit makes the car" + when);
        }
        std::cout << "terminal-cuts: car campaign cut " << at << ": "
                  << (isOver ? "the car made" : "the car made in the next visit")
                  << (isLocked ? ", the player locked by the terminal" : "") << m_answered << std::endl;
    }

    /// Touches `button`, which sends the request of `method`, and cuts the power at the cut's step.
    void CutTeamRequest(Point button, const std::string& method, const TouchCut& cut) {
        const std::size_t sent = CountRequests(m_shop, method);
        if (!cut.after) {
            m_shop.HoldServerAnswers("/method/" + method);
        }
        const Clock::time_point touched = Clock::now();
        TouchOnce(m_terminal, button);
        CutAt(cut, touched, "the request " + method, [&] { return CountRequests(m_shop, method) > sent; });
        m_shop.ReleaseServerAnswers();
        StartAgain();
    }

    /// The power goes while the player applies to the host team: the application is there once or not at all, and
    /// the team's members are as they were.
    void CutApplication(const IcCard& card, std::uint32_t team, const TouchCut& cut) {
        const std::string when = " after the cut in an application " + cut.Describe(kAsApplied);
        const std::size_t members = World::ReadTeamState(m_shop.ServerDatabase(), team).members.size();
        ToTeam(m_visit, m_terminal, card, "C121/68");
        Tap(m_visit, m_terminal, team::kGuideOk, "C121/69");
        Tap(m_visit, m_terminal, team::kJoinTeam, "C121/80");
        Tap(m_visit, m_terminal, team::kGuideOk, "C121/81");
        Tap(m_visit, m_terminal, team::kShopTeams, "C121/86");
        WaitSettled(m_visit, m_terminal, "C121/86");
        Tap(m_visit, m_terminal, team::kFirstTeam, "C121/88");
        WaitSettled(m_visit, m_terminal, "C121/88");
        CutTeamRequest(team::kApply, "join_team", cut);
        const std::optional<std::uint32_t> application =
            World::ReadApplication(m_shop.ServerDatabase(), card.accessCode);
        const SavedTeam state = World::ReadTeamState(m_shop.ServerDatabase(), team);
        Visit::Expect(!application || *application == team, "an application goes to the team applied to" + when);
        Visit::Expect(cut.after || application.has_value(), "the application that the server took is there" + when);
        Visit::Expect(state.members.size() == members, "no member is added or lost" + when);
        Visit::Expect(World::ReadTeam(m_shop.ServerDatabase(), card.accessCode) == std::nullopt,
                      "an applicant is no member before the team takes him" + when);
        std::cout << "terminal-cuts: application cut " << cut.Describe(kAsApplied) << ": "
                  << (application ? "the application stands" : "no application") << ", " << state.applicants.size()
                  << " waiting" << m_answered << std::endl;
    }

    /// The power goes while the player founds a team: it is founded once, with him as its one member, or not at
    /// all, and the terminal shows him what the server holds.
    void CutFounding(const IcCard& card, const std::string& name, const TouchCut& cut) {
        const std::string when = " after the cut in a founding " + cut.Describe(kAsApplied);
        ToTeam(m_visit, m_terminal, card, "C121/68");
        Tap(m_visit, m_terminal, team::kGuideOk, "C121/69");
        Tap(m_visit, m_terminal, team::kFoundTeam, "C121/73");
        Tap(m_visit, m_terminal, team::kGuideOk, "C121/74");
        WaitSettled(m_visit, m_terminal, "C121/74");
        TypeName(m_visit, m_terminal, name);
        WaitSettled(m_visit, m_terminal, "C121/76");
        CutTeamRequest(team::kConfirmYes, "create_team", cut);
        const std::size_t named = World::CountTeamsNamed(m_shop.ServerDatabase(), FullWidth(name));
        const std::optional<std::uint32_t> founded = World::ReadTeam(m_shop.ServerDatabase(), card.accessCode);
        Visit::Expect(named <= 1, "no team is founded twice" + when);
        Visit::Expect(founded.has_value() == (named == 1), "the team founded is the founder's" + when);
        Visit::Expect(cut.after || founded.has_value(), "the team that the server founded is there" + when);
        if (founded) {
            Visit::Expect(World::ReadTeamState(m_shop.ServerDatabase(), *founded).members.size() == 1,
                          "the founder is its one member" + when);
        }
        // His next visit starts on the leader's top of the team, or on the guide of a player in no team.
        ToTeam(m_visit, m_terminal, card, founded ? "C121/71" : "C121/68");
        Tap(m_visit, m_terminal, kFinishButton, "C021/8");
        WaitForAttractAgain(m_visit, m_terminal);
        std::cout << "terminal-cuts: founding cut " << cut.Describe(kAsApplied) << ": "
                  << (founded ? "the team founded" : "no team") << m_answered << std::endl;
    }

    std::uint32_t CountCardsSold() const {
        const SavedRecords saved = ReadSavedRecords(m_terminal.Directory());
        const auto& book = saved.books[Sys::BookKeep::kTTOpe];
        return book.size() > Sys::BookKeep::TTOpe::kCardsSold
                   ? book[Sys::BookKeep::TTOpe::kCardsSold].values[Sys::BookKeep::kTotal].number
                   : 0;
    }

    Visit& m_visit;
    Shop& m_shop;
    Cabinet& m_terminal;
    std::set<std::string> m_chosen;            ///< The transactions that this play cuts.
    Slice m_slice;                             ///< Of the long form's sweeps.
    std::vector<std::string> m_answeredNames;  ///< The methods that the server answered before the last cut.
    std::set<std::string> m_shownBeforeCut;    ///< The screens that the terminal showed while the last cut waited.
    std::string m_answered;                    ///< The same, for the cut's report.
    std::string m_cutScreen;                   ///< The screen that the terminal showed at the last cut.
};

}  // namespace

void PlayTerminalCuts(Visit& visit) {
    TerminalCuts(visit).Play();
}

std::vector<ScenarioPart> TerminalCutsParts() {
    const std::set<std::string> chosen = ReadTransactions();
    std::vector<ScenarioPart> parts;
    for (const TransactionShare& share : kLongShares) {
        if (!chosen.contains(share.transaction)) {
            continue;
        }
        for (std::uint32_t shop = 0; shop < share.shops; ++shop) {
            const std::string slice = std::to_string(shop) + "/" + std::to_string(share.shops);
            parts.push_back({share.transaction + (share.shops > 1 ? "-" + std::to_string(shop + 1) : std::string()),
                             {{kTransactionsVariable, share.transaction}, {kSliceVariable, slice}}});
        }
    }
    return parts;
}

}  // namespace rig
