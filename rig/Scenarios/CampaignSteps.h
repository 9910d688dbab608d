// The car campaign's visit at the terminal: taking part, the lotteries, the last piece, the colour and the name, and
// what the server holds of it. The campaign's scenario plays it in full; the terminal's power cuts play it to the car.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/World/World.h"

namespace rig {

namespace campaign {
namespace pb = k529::protobuf;

inline constexpr std::int64_t kDay = 86400;
inline constexpr int kSettleFrames = 60;
/// For a page that leads on by itself after its animation: the lottery's reveal and the piece won.
inline constexpr int kBriefFrames = 20;
inline constexpr int kRepaintFrames = 180;
/// The campaign car of the full content level, and the colour number of the third colour button.
inline constexpr std::uint32_t kCampaignCar = 64;
inline constexpr std::uint32_t kThirdColour = 2;
inline constexpr std::uint32_t kLastPiece = 14;
/// Lotteries that fit into a visit's three minutes beside its other pages; each takes some five seconds.
inline constexpr int kLotteriesInAVisit = 16;

// The top menu.
inline constexpr Point kCampaignDoor = {680, 415};
// The campaign's pages.
inline constexpr Point kTopNext = {1010, 572};
inline constexpr Point kPeriodOk = {680, 522};
inline constexpr Point kYes = {510, 465};
inline constexpr Point kScratch = {940, 512};
inline constexpr Point kTwoFields[] = {{510, 390}, {850, 390}};
inline constexpr Point kFourFields[] = {{325, 390}, {565, 390}, {805, 390}, {1045, 390}};
inline constexpr Point kThirdColourButton = {1175, 315};
inline constexpr Point kColourDecide = {1110, 600};
inline constexpr Point kNameDecide = {1191, 609};

/// A key of the keyboard's page shown: keys 1 to 60 in three rows of twenty.
inline Point Key(int key) {
    return {20 + 24 + (key - 1) % 20 * 64 + 29, 96 + 290 + (key - 1) / 20 * 62 + 27};
}
/// The capitals' page, which a terminal outside Japan shows first.
inline int CapitalKey(char letter) {
    return letter - 'A' + 1;
}

/// A campaign that began yesterday and ends in three weeks.
inline void PublishCampaign(const Shop& shop, std::int64_t now) {
    pb::RegisterSystemInfoResponse calendar;
    calendar.set_error(pb::ERR_SUCCESS);
    calendar.set_car_campaign_start_at(static_cast<std::uint32_t>(now - kDay));
    calendar.set_car_campaign_end_at(static_cast<std::uint32_t>(now + 21 * kDay));
    World::Announce(shop.ServerDatabase(), calendar);
}

/// Waits until the terminal stands on one of `screens`, and answers it.
inline std::string WaitForOneOf(Visit& visit, Cabinet& terminal, std::initializer_list<std::string> screens) {
    std::string shown;
    visit.shop.WaitFor("the terminal to show one of the campaign's pages", [&] {
        terminal.Attend();
        for (const std::string& screen : screens) {
            if (terminal.CurrentScreen() == screen) {
                shown = screen;
                return true;
            }
        }
        return false;
    });
    return shown;
}

/// Logs in at the terminal, whose attract stands, and waits until the top menu has settled.
inline void LogInForCampaign(Visit& visit, Cabinet& terminal, const IcCard& card) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    WaitSettled(visit, terminal, "C051/11", kFadeFrames);
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
    WaitSettled(visit, terminal, "C051/19", kSettleFrames);
}

class CampaignVisit {
public:
    CampaignVisit(Visit& visit, const IcCard& card, std::string who)
        : m_visit(visit), m_terminal(visit.shop.Terminal()), m_card(card), m_who(std::move(who)) {}

    void Photograph(const std::string& screen, const std::string& title, int frames = kSettleFrames) {
        PhotographSettled(m_visit, m_terminal, screen, m_who + "-" + title, frames);
    }

    /// From the top menu through the campaign's top, its period and the entry to the pieces.
    void TakePart() {
        Tap(m_visit, m_terminal, kCampaignDoor, "C181/137");
        Photograph("C181/137", "campaign-top");
        Tap(m_visit, m_terminal, kTopNext, "C181/138");
        Photograph("C181/138", "period");
        Tap(m_visit, m_terminal, kPeriodOk, "C181/139");
        Photograph("C181/139", "entry");
        TapAway(m_visit, m_terminal, kYes, "C181/139");
        WaitUntilShowing(m_visit, m_terminal, "C181/142");
        const std::optional<CarCampaignRecord> campaign = Campaign();
        Visit::Expect(campaign && campaign->state == pb::CAR_CAMPAIGN_ACCEPTED, m_who + " takes part");
        Photograph("C181/142", "pieces");
    }

    /// Opens a lottery from the pieces' page and answers the field to scratch: the first closed one, or the final
    /// piece's, which the player's card id fixes (the rig's server gives the user's own id).
    Point OpenLottery(bool photograph) {
        const CarCampaignRecord before = *Campaign();
        Tap(m_visit, m_terminal, kScratch, "C181/143");
        if (photograph) {
            Photograph("C181/143", "lottery");
        }
        const bool fourFields = before.pieces >= 4;
        int field = 0;
        if (before.pieces == kLastPiece) {
            field = static_cast<int>(before.userId % 4);
        } else {
            while ((before.openBits & (1u << field)) != 0) {
                ++field;
            }
        }
        return fourFields ? kFourFields[field] : kTwoFields[field];
    }

    /// One lottery from the pieces' page. Answers whether it won.
    bool Scratch(bool photograph) {
        TapAway(m_visit, m_terminal, OpenLottery(photograph), "C181/143");
        const std::string next = WaitForOneOf(m_visit, m_terminal, {"C181/144", "C181/142", "C181/141", "C181/143"});
        if (next == "C181/143") {
            // Back from the save of the pick: the reveal plays.
            if (photograph) {
                Photograph("C181/143", "lottery-revealed", kBriefFrames);
            }
        }
        const std::string outcome = WaitForOneOf(m_visit, m_terminal, {"C181/144", "C181/142", "C181/141"});
        if (outcome != "C181/144") {
            return false;
        }
        if (photograph) {
            Photograph("C181/144", "piece-won", kBriefFrames);
        }
        return true;
    }

    /// Lotteries until the set's last piece is the next. A visit has three minutes: after a number of lotteries the
    /// player finishes it and comes again.
    void ScratchUntilTheLastPiece() {
        int drawn = 0;
        while (Campaign()->pieces < kLastPiece) {
            WaitUntilShowing(m_visit, m_terminal, "C181/142");
            if (drawn == kLotteriesInAVisit) {
                Tap(m_visit, m_terminal, kFinishButton, "C021/8");
                WaitForAttractAgain(m_visit, m_terminal);
                LogInForCampaign(m_visit, m_terminal, m_card);
                Tap(m_visit, m_terminal, kCampaignDoor, "C181/142");
                drawn = 0;
            }
            Scratch(false);
            ++drawn;
        }
        WaitUntilShowing(m_visit, m_terminal, "C181/142");
    }

    /// Lotteries drawn elsewhere: the player holds `pieces`, and only the last field of the card is closed. The
    /// campaign is read again when he comes back to it from the top menu.
    void HoldPieces(std::uint32_t pieces) {
        World::SetCarCampaignPieces(m_visit.shop.ServerDatabase(), m_card.accessCode, pieces,
                                    pieces >= 4 && pieces != kLastPiece ? 0b0111 : 0);
        WaitUntilShowing(m_visit, m_terminal, "C181/142");
        Tap(m_visit, m_terminal, kBackButton, "C051/19");
        Tap(m_visit, m_terminal, kCampaignDoor, "C181/142");
    }

    /// The last piece, the whole set, the third colour and the name, up to the car's creation.
    void DecideTheCar(const std::string& name) {
        NameTheCar(name);
        TapAway(m_visit, m_terminal, kNameDecide, "C181/147");
    }

    /// The last piece, the whole set, the third colour and the name typed, up to the touch that makes the car.
    void NameTheCar(const std::string& name) {
        Visit::Expect(Scratch(true), m_who + " wins the last piece");
        Photograph("C181/145", "parts-complete");
        WaitUntilShowing(m_visit, m_terminal, "C181/146");
        Photograph("C181/146", "colour");
        TouchOnce(m_terminal, kThirdColourButton);
        // The car is painted anew before the colour can be decided.
        Photograph("C181/146", "third-colour", kRepaintFrames);
        Tap(m_visit, m_terminal, kColourDecide, "C181/147");
        Photograph("C181/147", "name");
        for (const char letter : name) {
            TouchOnce(m_terminal, Key(CapitalKey(letter)));
            WaitSettled(m_visit, m_terminal, "C181/147", 20);
        }
        Photograph("C181/147", "named");
    }

    /// The car decided and made, and its result pages, up to the attract.
    void MakeTheCar(const std::string& name) {
        DecideTheCar(name);
        Photograph("C181/148", "papers");
        Photograph("C181/149", "new-car");
        WaitForAttractAgain(m_visit, m_terminal);
    }

    std::optional<CarCampaignRecord> Campaign() const {
        return World::ReadCarCampaign(m_visit.shop.ServerDatabase(), m_card.accessCode);
    }

    /// The server holds the campaign car in the third colour under that name, and the campaign is over for him.
    void ExpectTheCar(const std::string& fullWidthName) const {
        const std::vector<pb::Car> cars = World::ReadCars(m_visit.shop.ServerDatabase(), m_card.accessCode);
        Visit::Expect(!cars.empty(), m_who + " has a car");
        const pb::Car& car = cars.front();
        Visit::Expect(car.visual_model() == kCampaignCar, m_who + "'s new car is the campaign car");
        Visit::Expect(car.default_color() == kThirdColour, m_who + "'s new car is of the third colour");
        Visit::Expect(car.name() == fullWidthName, m_who + "'s new car has its name, not " + car.name());
        const std::optional<CarCampaignRecord> campaign = Campaign();
        Visit::Expect(campaign && campaign->state == pb::CAR_CAMPAIGN_FINISHED, m_who + "'s campaign is over");
    }

private:
    Visit& m_visit;
    Cabinet& m_terminal;
    const IcCard& m_card;
    std::string m_who;
};

}  // namespace campaign

using campaign::CampaignVisit;

}  // namespace rig
