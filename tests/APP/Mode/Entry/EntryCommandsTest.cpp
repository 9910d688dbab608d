/*
 * Runs small layout scripts against the entry's commands, with simulated card reader, vendor and
 * player input, and compares the order of events through a trace. The `log` command adds its word
 * and a semicolon to that trace, so a string such as "enough;paid;" shows which labels the flow
 * reached. Tests set device results and game records, start a script, advance it by frames and
 * then read the trace, the hub's steps and the game's records. Some tests run scripts from the
 * content tree instead of a line of their own. A trace that stays empty is often the point: the
 * command is still holding the script.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Entry/MenuCardCmn.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "tests/APP/Mode/Entry/EntryFixture.h"

namespace test {
namespace {

using Mode::MenuCardCmn;
using Mode::MenuUtilEntry;
using Sys::Device::IcCardResponse;

// The first command names a label for each outcome of a card read. Each label logs its own word
// and then runs `hold`, without which the flow would run on into the label below and log that one
// too. The trailing spaces matter because the literals are joined into one line.
constexpr const char* kLabels =
    "stCardSwLabel,l_read,l_unsupported,l_locked,l_banned,l_create,l_event,l_succeeded "
    "log,start hold "
    "label,l_read log,read hold label,l_unsupported log,unsupported hold label,l_locked log,locked hold "
    "label,l_banned log,banned hold label,l_create log,create hold label,l_event log,event hold "
    "label,l_succeeded log,succeeded hold";

class EntryCommands : public EntryFixture {
protected:
    EntryCommands() {
        // Returns false each time, which keeps the script standing on this command.
        script->addCammand("hold", [](LAYOUTSCRIPT_CommandArg*) { return false; });
    }

    /// Reads at the seat's reader until the card step stands still or `frames` have passed.
    void Read(int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            // The card step runs before the script, so a jump that it orders is carried out in the
            // same frame.
            hub->m_cardCmn.UpdCard(false);
            script->ExecFrame();
        }
    }

    void SetCredits(int credits, bool freePlay = false) {
        // The record is read, changed and written back whole, so its other values, such as the
        // card's price, are kept.
        Mode::CreditRecord record = game.GetEventSetting();
        record.coinCredits = credits;
        record.freePlay = freePlay;
        game.SetEventSetting(record);
    }
};

TEST_F(EntryCommands, ACardTouchedAtTheSeatIsRead) {
    Start(kLabels);
    script->ExecFrame();
    devices.card = MakeCard(IcCardResponse::kCardType1);
    Read();
    EXPECT_EQ(hub->m_cardStep, MenuCardCmn::kCardRead);
    EXPECT_EQ(devices.touches, 1);
    const Mode::CardIdentity& card = hub->m_netUtil.GetParameters().card;
    EXPECT_EQ(card.chipId, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(card.accessCode, "01234567890123456789");
    EXPECT_EQ(card.typeCode, 7);
    EXPECT_FALSE(card.isPhone);
    // A good read alone sends the script to no label: the trace holds just the first word.
    EXPECT_EQ(trace, "start;");
}

TEST_F(EntryCommands, AReaderThatRefusesTheWaitIsAskedAgainAndAnOldResultPassesForNothing) {
    Start(kLabels);
    devices.card = MakeCard(IcCardResponse::kCardType1);
    // The card is already there while the reader refuses, and six frames do not get past the first
    // step. After the reader accepts, one frame leads to waiting and not to a read card, since a
    // result counts only for a wait that was really started.
    devices.takeTouch = false;
    Read();
    EXPECT_EQ(hub->m_cardStep, MenuCardCmn::kStartTouch);
    devices.takeTouch = true;
    Read(1);
    EXPECT_EQ(hub->m_cardStep, MenuCardCmn::kWaitTouch);
}

TEST_F(EntryCommands, NoTouchInTimeAtTheSeatWaitsForTheNextTouch) {
    Start(kLabels);
    script->ExecFrame();
    // A wait that ends without a card goes back to the start and asks again, with no label
    // reached. The later card is then read in the same script, and its type shows as the second
    // kind.
    devices.result = Sys::Device::IcCard::kNoCard;
    Read(3);
    EXPECT_EQ(hub->m_cardStep, MenuCardCmn::kStartTouch);
    EXPECT_GE(devices.touches, 1);
    devices.result = 0;
    devices.card = MakeCard(IcCardResponse::kCardType2);
    Read(3);
    EXPECT_EQ(hub->m_cardStep, MenuCardCmn::kCardRead);
    EXPECT_EQ(hub->m_cardCmn.GetCardKind(), MenuCardCmn::kCardKindSecond);
    EXPECT_EQ(trace, "start;");
}

// A failed read and a card that cannot be read share one label, while an unsupported card and an
// unknown type have their own. The last row has result 0, a read that worked, so it is the type
// that is refused.
TEST_F(EntryCommands, FailedAndRefusedCardsSendTheFlowToTheirLabels) {
    struct Case {
        int result;
        int type;
        const char* label;
    };
    const Case cases[] = {
        {Sys::Device::IcCard::kReadFailed, 0, "read;"},
        {Sys::Device::IcCard::kUnreadableCard, 0, "read;"},
        {Sys::Device::IcCard::kUnsupportedCard, 0, "unsupported;"},
        {0, 0x400, "banned;"},  // A card of a type that the game does not know.
    };
    for (const Case& c : cases) {
        trace.clear();
        Start(kLabels);
        script->ExecFrame();
        // Put back by hand because the row before ended in the stopped step, from which no new
        // read would begin.
        hub->m_cardStep = 0;
        devices.result = c.result;
        devices.card = MakeCard(c.type);
        // Emptied so that the chip id found empty at the end speaks for this row and not for an
        // earlier test step.
        hub->m_netUtil.GetParameters().card = {};
        Read();
        EXPECT_EQ(hub->m_cardStep, MenuCardCmn::kStopped) << c.label;
        EXPECT_EQ(trace, std::string("start;") + c.label) << c.result;
        EXPECT_TRUE(hub->m_netUtil.GetParameters().card.chipId.empty()) << "a refused card is not kept";
    }
}

TEST_F(EntryCommands, TheVendorsInnerCardIsReadyOnlyAfterACarryThatWorked) {
    Start("SyncCardVender,CARRY,note log,carried SyncCardVender,GETSTATUS,note2 log,status");
    devices.statusBits = 0x08;
    for (int i = 0; i < 3; ++i) {
        script->ExecFrame();
    }
    EXPECT_EQ(trace, "carried;status;");
    EXPECT_TRUE(game.GetCabinetSetting().innerCardReady);
    EXPECT_TRUE(game.GetCabinetSetting().stackerHasCards);
    EXPECT_EQ(gi.GetCardRemain(), 1);
    // Each control replaces the hub's note, so the second one's stays.
    EXPECT_EQ(hub->m_note, "note2");

    // Refused and unknown controls end at once and change nothing.
    Mode::CabinetSetting setting = game.GetCabinetSetting();
    setting.innerCardReady = false;
    game.SetCabinetSetting(setting);
    // The trace is not cleared for this second script, so its two words follow the first two. The
    // ready flag was set to false above and must stay so, as the refused carry brought no card.
    devices.takeControl = false;
    Start("SyncCardVender,CARRY log,refused SyncCardVender,JUMP log,unknown");
    script->ExecFrame();
    EXPECT_EQ(trace, "carried;status;refused;unknown;");
    EXPECT_FALSE(game.GetCabinetSetting().innerCardReady);
    // The two are the carry and the status request of the first script: neither the refused nor
    // the unknown one was recorded.
    EXPECT_EQ(devices.controls.size(), 2u);
}

TEST_F(EntryCommands, AVendorInErrorEndsTheControlWithoutChangingTheCabinet) {
    Start("SyncCardVender,GETSTATUS log,done");
    devices.statusBits = 0x08;
    // A busy vendor holds the script on the command, so three frames leave the trace empty. When
    // the error replaces the busy state, the next frame ends the command, and the status bits are
    // not taken over.
    devices.vendorBusy = true;
    for (int i = 0; i < 3; ++i) {
        script->ExecFrame();
    }
    EXPECT_EQ(trace, "");
    devices.vendorBusy = false;
    devices.vendorError = true;
    script->ExecFrame();
    EXPECT_EQ(trace, "done;");
    EXPECT_FALSE(game.GetCabinetSetting().stackerHasCards);
}

TEST_F(EntryCommands, ACardInTheVendorThatIsNotReadIsNotSold) {
    // A wrong card, none touched in time, and a reader that refuses every request for the vendor's ten seconds:
    // each ends the check with the inner card no longer ready, so that the flow does not hand it out as bought.
    struct Case {
        int result;
        bool takeTouch;
        int waiting;  ///< Frames for which the check must still wait.
        int frames;   ///< Frames by which it must have ended.
    };
    // At 60 frames a second the last row must still wait after 540 frames, nine seconds, and be
    // done by frame 604, just past ten. The first two rows get their result from the reader and
    // have six frames.
    const Case cases[] = {
        {Sys::Device::IcCard::kReadFailed, true, 0, 6},
        {Sys::Device::IcCard::kNoCard, true, 0, 6},
        {0, false, 9 * 60, 10 * 60 + 4},
    };
    for (const Case& c : cases) {
        trace.clear();
        Mode::CabinetSetting setting = game.GetCabinetSetting();
        // Set to true for each row, so the count of 0 at the end shows that the check itself took
        // the flag back.
        setting.innerCardReady = true;
        game.SetCabinetSetting(setting);
        devices.result = c.result;
        devices.takeTouch = c.takeTouch;
        Start("ChkVInnerICard log,checked");
        for (int i = 0; i < c.waiting; ++i) {
            script->ExecFrame();
        }
        EXPECT_EQ(trace, "") << "ended early: " << c.result;
        for (int i = c.waiting; i < c.frames; ++i) {
            script->ExecFrame();
        }
        EXPECT_EQ(trace, "checked;") << c.result;
        EXPECT_EQ(gi.GetCardRemain(), 0) << c.result;
        EXPECT_EQ(hub->m_icChannel, Sys::Device::IcCard::kVender);
    }
}

TEST_F(EntryCommands, CoinsArePaidOnceAndAMissingLabelTakesNothing) {
    SetCredits(5);
    // The label does not exist in this script. The command then stops the flow with all five
    // credits still there.
    Start("swCoin,0,nolabel,nolabel log,never");
    for (int i = 0; i < 5; ++i) {
        script->ExecFrame();
    }
    EXPECT_EQ(game.GetCredit(), 5) << "the label is looked up before the credits are taken";
    EXPECT_EQ(trace, "");

    trace.clear();
    // The check at the start takes nothing. If it did, five credits could not cover both payments,
    // 5 - 2 - 3 = 0, and the trace would show one of the "few" labels.
    Start(
        "swChkCoin,0,few,enough label,few log,few label,enough log,enough swCoin,1,few2,paid label,few2 log,few2 "
        "label,paid log,paid swCoin,0,few3,paid3 label,few3 log,few3 label,paid3 log,paid3");
    for (int i = 0; i < 8; ++i) {
        script->ExecFrame();
    }
    // A play costs two and a card three: five credits pay for both, once each.
    EXPECT_EQ(trace, "enough;paid;paid3;");
    EXPECT_EQ(game.GetCredit(), 0);
}

TEST_F(EntryCommands, WaitingForCoinsTimesOutAfterTwentySecondsAndACoinRestartsTheClock) {
    SetCredits(0);
    Start("SyncCoin,1,NONE log,ended");
    // Twenty seconds are 1200 frames. After 1000 frames a coin comes, and 1100 more pass without
    // an end: 2100 in all, but under 1200 since the coin. The last loop allows 150 more, which
    // crosses the limit at about 100.
    for (int i = 0; i < 1000; ++i) {
        Frame();
    }
    SetCredits(1);  // Not enough for a play, but the clock starts again.
    for (int i = 0; i < 1100; ++i) {
        Frame();
    }
    EXPECT_EQ(trace, "");
    EXPECT_EQ(gi.GetCoinTimeOut(), 0);
    for (int i = 0; i < 150 && trace.empty(); ++i) {
        Frame();
    }
    EXPECT_EQ(trace, "ended;");
    EXPECT_EQ(gi.GetCoinTimeOut(), 1);
    // Timing out takes nothing: the single credit is still there.
    EXPECT_EQ(game.GetCredit(), 1);
}

TEST_F(EntryCommands, FreePlayPaysForThePlayInTheFirstWaitingFrame) {
    SetCredits(0, true);
    Start("SyncCoin,1,NONE log,ended");
    // The first frame starts the wait and the second one pays, so the script ends with zero
    // credits and without the timeout flag.
    Frame();
    EXPECT_EQ(trace, "");
    Frame();
    EXPECT_EQ(trace, "ended;");
    EXPECT_EQ(gi.GetCoinTimeOut(), 0);
}

TEST_F(EntryCommands, ABoughtCardIsPaidOnceReadInTheVendorAndWaitsThereToBeHandedOut) {
    const int price = game.GetEventSetting().cardCost;
    // One credit above the price, so that a single payment leaves exactly 1.
    SetCredits(price + 1);
    game.SetIcCardVenderSetting(true);
    Mode::CabinetSetting setting = game.GetCabinetSetting();
    setting.stackerHasCards = true;
    game.SetCabinetSetting(setting);
    devices.card = MakeCard(IcCardResponse::kCardType1);
    WriteFile("data/MENU/Script/card_buy.txt", ReadFile(BuildPath("tree/data/MENU/Script/card_buy.txt")));
    script->LoadScript("card_buy");
    // Inner modes come and go during the purchase, so each frame's mode is collected and the set
    // is searched afterwards.
    std::set<int> modes;
    int frame = 0;
    ASSERT_TRUE(WaitUntil([&] {
        modes.insert(hub->GetInnerMode());
        // The key is down for three frames in every thirty. The pause between lets each screen see
        // a new press instead of one key held down.
        Frame(++frame % 30 < 3 ? kAccel : kNone);  // The player buys at once.
        // The limit of 3000 frames also ends the wait, so the check after the loop has to tell a
        // finished script from one that got stuck.
        return script->IsEnd() || frame > 3000;
    }));
    EXPECT_TRUE(script->IsEnd());
    EXPECT_TRUE(modes.contains(Mode::MenuUtilEntry::kCardBuy));
    EXPECT_EQ(game.GetCredit(), 1) << "the card's price, once";
    EXPECT_EQ(devices.controls, std::vector<int>{Mode::EntryDevices::kCarry}) << "the vendor brings one card";
    EXPECT_TRUE(modes.contains(Mode::MenuUtilEntry::kCardAfterBuy));
    // The server that would take the play's car onto it does not answer here: the card is the player's all the same.
    EXPECT_TRUE(game.GetCabinetSetting().innerCardReady);
}

/// The new car's offer of a ready-tuned car, from the content's script. `HP600CAR` stands for the server's answer
/// that the card holds one.
class ReadyTunedCarOffer : public EntryCommands {
protected:
    ReadyTunedCarOffer() {
        WriteFile("data/MENU/Script/hp600_car.txt", ReadFile(BuildPath("tree/data/MENU/Script/hp600_car.txt")));
        // The registries are emptied and then filled again with the trace's log, the entry's
        // commands and this class's own value. That value reads `cardHoldsOne` on each call, so a
        // test can change it between two offers.
        script->ClearRegistries();
        AddLog();
        cmd.Regist(*script);
        script->addGameInfoGetVal("HP600CAR", [this](int*) { return cardHoldsOne ? 1 : 0; });
    }

    /// Until the script ends. The player takes the row `answer` once the offer has stood a second, or leaves it.
    void Offer(std::optional<int> answer) {
        offered = false;
        firstTime = -1;
        // Clears the flags of the offer before, so that a "used" flag found later belongs to this
        // one. The user's data stays, which is how a second offer knows that the explanation was
        // seen.
        game.SetPlayFlags({});
        script->LoadScript("hp600_car");
        int shownSince = -1;
        int frame = 0;
        ASSERT_TRUE(WaitUntil([&] {
            std::array<FlashCommonInOut*, 1> shown{};
            // The first frame with the offer on screen is kept and later ones do not move it,
            // because the player's timing is counted from there.
            if (script->GetShownLayouts(shown) > 0 && shown[0]->GetMovieName() == kOffer && shownSince < 0) {
                shownSince = frame;
                firstTime = shown[0]->GetInt("hp600_first00");
                offered = true;
            }
            const int since = shownSince < 0 ? -1 : frame - shownSince;
            Key key = kNone;
            if (answer && since >= kReading) {
                // Turns time into presses: `answer` turns to the right, then accept. For row 1,
                // frames 60 to 62 after the offer appears hold right, and frames 80 to 82 hold the
                // accelerator, repeated every twenty frames. For row 0 the accelerator comes at
                // frame 60 at once. Until the offer is shown `since` is -1 and no key is pressed.
                const int step = since - kReading;
                key = step < *answer * kStep && step % kStep < kHeld    ? kRight
                      : step >= *answer * kStep && step % kStep < kHeld ? kAccel
                                                                        : kNone;
            }
            Frame(key);
            ++frame;
            return script->IsEnd() || frame > 3000;
        }));
        EXPECT_TRUE(script->IsEnd());
    }

    static constexpr const char* kOffer = "MENU_D/B051/B051_11_HP600_SEL00";
    static constexpr int kReading = 60;  ///< Frames.
    static constexpr int kStep = 20;     ///< Frames from one press or turn to the next.
    static constexpr int kHeld = 3;
    static constexpr int kNotNow = 1;  ///< The row.
    bool cardHoldsOne = true;
    bool offered = false;
    int firstTime = -1;  ///< What the offer's movie was told: 1 the first time.
};

TEST_F(ReadyTunedCarOffer, TakenTheNewCarIsTheReadyTunedOneAndOnlyTheFirstOfferSaysWhatItIs) {
    Offer(0);
    EXPECT_TRUE(offered);
    EXPECT_EQ(firstTime, 1);
    EXPECT_TRUE(game.GetPlayFlags().hp600CardUsed);
    EXPECT_NE(game.GetUserData().tutorials & k529::protobuf::TUTORIAL_HP600_CAR, 0u) << "the explanation was seen";

    // No key is pressed at all, so the script has to end by itself, and it ends with the offer
    // taken.
    Offer(std::nullopt);
    EXPECT_TRUE(offered);
    EXPECT_EQ(firstTime, 0);
    EXPECT_TRUE(game.GetPlayFlags().hp600CardUsed) << "left alone, the offer is taken";
}

TEST_F(ReadyTunedCarOffer, DeclinedOrNotHeldTheNewCarIsAnUntunedOne) {
    Offer(kNotNow);
    EXPECT_TRUE(offered);
    EXPECT_FALSE(game.GetPlayFlags().hp600CardUsed);
    cardHoldsOne = false;
    // Would take the first row, but without such a car on the card no offer appears, so no key is
    // pressed and the flag stays false.
    Offer(0);
    EXPECT_FALSE(offered);
    EXPECT_FALSE(game.GetPlayFlags().hp600CardUsed);
}

TEST_F(EntryCommands, TheNameCommandsAndTheColourCount) {
    // Two additions lead from 0 to 2. Further down the count stands at 20, and one more addition
    // leaves it there, so 20 is the upper limit.
    Start("setDefName log,a setGIDefNullName AddCstColNum AddCstColNum log,b");
    Frame();
    EXPECT_EQ(trace, "a;b;");
    EXPECT_STREQ(game.GetUserData().name.c_str(), "ＧＵＥＳＴ");
    EXPECT_EQ(game.GetUserData().ownedCustomColors, 2);

    Mode::UserData user = game.GetUserData();
    user.ownedCustomColors = 20;
    game.SetUserData(user);
    trace.clear();
    Start("AddCstColNum log,c");
    Frame();
    EXPECT_EQ(game.GetUserData().ownedCustomColors, 20);

    // A name that the driver typed is the one stored; only an empty one becomes the default.
    hub->m_keyUtil.Reset();
    hub->m_keyUtil.PushKey(-1);
    const std::string typed = hub->m_keyUtil.GetInputString(-1);
    // Without a typed character the last comparison would run into the default name and show
    // nothing about typed ones.
    ASSERT_FALSE(typed.empty());
    Start("setGIDefNullName log,d");
    Frame();
    EXPECT_EQ(game.GetUserData().name.c_str(), typed);
}

TEST_F(EntryCommands, TheTargetKindsAndTheChallengeAnswer) {
    // All five commands finish at once, so a single frame runs the whole line and their effects
    // can be checked together.
    Start("stRevenge log,r SetChallengeOKNO,1 TergetGhostAppointmentNo stTermTerget UseHP600Card");
    Frame();
    EXPECT_EQ(game.GetTargetInfo().mSelectMethod, 9);
    EXPECT_TRUE(game.GetTargetInfo().appointmentDeclined);
    EXPECT_TRUE(game.GetPlayFlags().challengeAnswered);
    EXPECT_EQ(game.GetPlayFlags().challengeAnswer, 1);
    EXPECT_TRUE(game.GetPlayFlags().hp600CardUsed);
    // Using a ready-tuned car is not having earned one: that is the script manager's flag.
    EXPECT_EQ(gi.GetHp600Card(), 0);
    // This flag lives in the script manager, a single instance apart from the game's records.
    // Starting a new play has to clear both places, and setting it here gives that reset something
    // to undo.
    LayoutScriptMgr::GetInstance().SetHp600Card(true);
    EXPECT_EQ(gi.GetHp600Card(), 1);

    // A new play starts with neither: the last player's earned car is not the next one's.
    Start("InitUserInfo");
    Frame();
    EXPECT_FALSE(game.GetPlayFlags().hp600CardUsed);
    EXPECT_EQ(gi.GetHp600Card(), 0);
}

TEST_F(EntryCommands, ACrownCheckWithoutAChallengerGoesToItsSecondLabelAtOnce) {
    // The first label is for a crown in use, the second for going on. With no challenger there is
    // nothing to ask a server, so the second is reached within two frames and the crown state
    // stays 0.
    Start("CrownLockCheck,crown,none label,crown log,crown label,none log,none");
    Frame();
    Frame();
    EXPECT_EQ(trace, "none;");
    EXPECT_EQ(cmd.GetCrownState(), 0);
}

// Needs no fixture, since the answer depends on nothing but the state passed in.
TEST(CrownLock, OnlyACrownThatAnotherCabinetRacesTurnsTheChallengerAway) {
    // A lock of our own, or no answer, lets the revenge race go on; "none" is another cabinet's race or no crown.
    EXPECT_FALSE(Mode::CmdEntry::IsCrownTaken(Mode::ESystemState_OK));
    EXPECT_FALSE(Mode::CmdEntry::IsCrownTaken(Mode::ESystemState_NG));
    EXPECT_TRUE(Mode::CmdEntry::IsCrownTaken(Mode::ESystemState_None));
}

TEST_F(EntryCommands, AnUnknownInnerModeKeepsTheModeButTakesTheLayout) {
    // The name is not a known mode, so the mode stays at none, but the layout and the parameters
    // behind it are stored all the same, "1" as the first.
    Start("setEntryInnerMode,NONSENSE,MENU_D/X,1,2 log,a");
    Frame();
    EXPECT_EQ(hub->GetInnerMode(), MenuUtilEntry::kNone);
    EXPECT_EQ(hub->m_innerLayoutName, "MENU_D/X");
    EXPECT_EQ(hub->m_innerParam[0], "1");

    // The information pages do nothing before the first.
    hub->SetInnerMode("INF_PAGE03", "MENU_D/X", "1", "");
    // The page modes are numbered in a row, so the third page is the first plus two.
    EXPECT_EQ(hub->GetInnerMode(), MenuUtilEntry::kInfoPage01 + 2);
    EXPECT_EQ(hub->m_carInfo, nullptr);
}

TEST_F(EntryCommands, ThePurchaseStopsTheScriptUntilItHasCommitted) {
    // The layout is left empty between the two commas, so "1" is still read as the first
    // parameter.
    Start("setEntryInnerMode,SEL_BUYCAR,,1 log,after");
    Frame();
    EXPECT_EQ(hub->GetInnerMode(), MenuUtilEntry::kSelBuyCar);
    // The script is held for as long as the purchase has not reached its last step. Three more
    // frames therefore leave the trace empty.
    EXPECT_NE(hub->m_buyStep, MenuUtilEntry::kBuyDone);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(trace, "") << "the script waits";
}

TEST_F(EntryCommands, AReaderSwitchedOffPlaysOffline) {
    Mode::CabinetSetting setting = game.GetCabinetSetting();
    setting.mIcCardRw = false;
    game.SetCabinetSetting(setting);
    // The offline value follows the cabinet's setting, with no card step or script run in between.
    EXPECT_EQ(gi.GetOffline(), 1);
}

}  // namespace
}  // namespace test
