// The terminal's card wrappers and the requests built from their cards, against the real drivers and the rig's units.
#include <gtest/gtest.h>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Modules/LoginModules.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

using tlayout::CICCard;
using tlayout::CMCard;

// Brings up the card reader's driver against the rig's reader, with the reader enabled in the
// cabinet's settings. The tests present cards to the rig and look at them through the wrapper.
class TerminalCardsTest : public TerminalTest {
protected:
    TerminalCardsTest() {
        Mode::GameInfo& info = Mode::GameInfo::Initialize();
        Mode::CabinetSetting cabinet;
        cabinet.mIcCardRw = true;
        info.SetCabinetSetting(cabinet);
        info.SetMgCardSetting(true);
        // The settings come first, so the reader is already enabled when its driver is created;
        // the tests then start from an idle reader.
        IcCard::Create(false);
        EXPECT_TRUE(RunUntil([] { return !IcCard::IsBusy(IcCard::kPlayer); }));
    }
    ~TerminalCardsTest() override { Mode::GameInfo::Finalize(); }

    /// Starts a touch wait and answers getTouchedResult once the reader is idle.
    int Touch() {
        // The checks in this helper are not fatal ones, since those cannot be used in a function
        // that returns a value.
        int started = 0;
        EXPECT_EQ(card.waitTouch(started), tlayout::kIcOk);
        EXPECT_EQ(started, 1);
        bool busy = true;
        // The call fills in the flag before the flag is looked at. An error ends the wait as well,
        // so a reader that fails does not hold the test until its time limit.
        EXPECT_TRUE(RunUntil([&] { return card.isBusy(busy) != tlayout::kIcOk || !busy; }));
        return card.getTouchedResult();
    }

    // One wrapper serves all touches of a test, so what a new wait does to the card read before it
    // can be checked.
    CICCard card;
};

TEST_F(TerminalCardsTest, ATouchTellsACardThatWasReadFromAnUnsupportedOneAndFromNone) {
    const rig::IcCard player = rig::MakeIcCard(3);
    hardware.Reader()->Present(player);
    EXPECT_EQ(Touch(), tlayout::kTouchRead);
    EXPECT_EQ(card.getCardChipId(), player.chipId);
    EXPECT_EQ(card.getAccessCode(), player.accessCode);

    // The reader reports this outcome itself, without a card being presented, so the wrapper has
    // to tell it from a card that was read.
    hardware.Reader()->FailWith(IcReaderWire::Outcome::UnsupportedCard);
    EXPECT_EQ(Touch(), tlayout::kTouchUnsupported);
    EXPECT_EQ(card.getCardChipId(), "") << "a new wait forgets the card";
}

// A plain card needs an access code of the right length made of digits, while a phone is accepted
// with none at all, since its chip identifies it. The code with a letter is 20 characters long and
// differs from a number in its last character alone.
TEST_F(TerminalCardsTest, ACardThatNamesNoPlayerProperlyCountsAsUnsupported) {
    struct Case {
        const char* what;
        std::string accessCode;
        bool phone;
        int touched;
    };
    const rig::IcCard whole = rig::MakeIcCard(3);
    const Case kCases[] = {
        {"a whole card", whole.accessCode, false, tlayout::kTouchRead},
        {"no access code", "", false, tlayout::kTouchUnsupported},
        {"an access code with a letter", "1234567890123456789A", false, tlayout::kTouchUnsupported},
        {"an access code too short", "1234567890", false, tlayout::kTouchUnsupported},
        {"an access code too long", std::string(300, '1'), false, tlayout::kTouchUnsupported},
        {"bytes", "\xff\xfe\x81", false, tlayout::kTouchUnsupported},
        {"a phone, known by its chip alone", "", true, tlayout::kTouchRead},
    };
    for (const Case& item : kCases) {
        // Everything but the access code comes from a valid card or phone, so the outcome of a row
        // depends on the code and on the kind of card.
        rig::IcCard presented = item.phone ? rig::MakeIcCard(3, rig::IcCard::kPhone) : whole;
        presented.accessCode = item.accessCode;
        hardware.Reader()->Present(presented);
        EXPECT_EQ(Touch(), item.touched) << item.what;
    }
}

TEST_F(TerminalCardsTest, ACancelledWaitEndsOnlyOnceTheLedIsOffAndCountsAsNotRead) {
    int started = 0;
    ASSERT_EQ(card.waitTouch(started), tlayout::kIcOk);
    // The reader must really be waiting before the cancel, otherwise there would be nothing to
    // stop and the first call would already answer that it is done.
    ASSERT_TRUE(RunUntil([&] { return hardware.Reader()->IsWaitingForCard(); }));
    int answer = tlayout::kCancelRunning;
    int frames = 0;
    EXPECT_TRUE(RunUntil([&] {
        ++frames;
        // Cancelling is a poll: the call is repeated each frame until its answer is no longer
        // "running". The frame count above 1 shows that it does not finish at once, as it has the
        // LED to switch off.
        return (answer = card.doCancel()) != tlayout::kCancelRunning;
    }));
    EXPECT_EQ(answer, tlayout::kCancelDone);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(hardware.Reader()->GetLedPattern(), IcCard::kLedOff);
    EXPECT_EQ(card.doCancel(), tlayout::kCancelDone) << "an idle reader has nothing to cancel";

    // A wait that the reader ends as cancelled is a card not read.
    ASSERT_EQ(card.waitTouch(started), tlayout::kIcOk);
    ASSERT_TRUE(RunUntil([&] { return hardware.Reader()->IsWaitingForCard(); }));
    // This cancel goes to the reader without the polling above, so the result comes from the
    // reader's own end of the wait. It must count as not read, not as an unsupported card.
    ASSERT_TRUE(card.cancel());
    ASSERT_TRUE(RunUntil([&] { return !card.isReaderBusy(); }));
    EXPECT_EQ(card.getTouchedResult(), tlayout::kTouchNotRead);
}

TEST_F(TerminalCardsTest, ADisabledReaderRefusesAndSendsNothing) {
    // A default setting leaves the reader disabled. The driver was created by the fixture and is
    // still running, so the refusals come from the setting and not from a missing reader.
    Mode::GameInfo::GetInstance().SetCabinetSetting({});
    bool busy = false;
    int started = 0;
    int result = 0;
    EXPECT_EQ(card.isBusy(busy), tlayout::kIcDisabled);
    EXPECT_EQ(card.waitTouch(started), tlayout::kIcDisabled);
    EXPECT_EQ(card.getResult(result), tlayout::kIcDisabled);
    // The calls that start something answer 0 when refused, where the ones above answer that the
    // reader is disabled.
    EXPECT_EQ(card.startWaitTouch(), 0);
    EXPECT_EQ(card.waitSendURL("1234", 6), 0);
    EXPECT_EQ(card.getResponse(result), tlayout::kIcOk) << "reads the reader whatever the setting";
}

TEST_F(TerminalCardsTest, APhoneSendsItsChipAloneAndACardItsWholeIdentity) {
    hardware.Reader()->Present(rig::MakeIcCard(5, rig::IcCard::kPhone));
    ASSERT_EQ(Touch(), tlayout::kTouchRead);
    EXPECT_TRUE(card.isMobile());
    tlayout::pb::LoadUserRequest phone;
    tlayout::makeLoadUserRequest(phone, card);
    EXPECT_TRUE(phone.has_card_chip_id());
    // The checks ask whether a field is present, not whether it is empty: a phone's request leaves
    // the access code, type and region out altogether.
    EXPECT_FALSE(phone.has_access_code());
    EXPECT_FALSE(phone.has_card_type_code());
    EXPECT_FALSE(phone.has_card_region_code());
    EXPECT_EQ(phone.device(), tlayout::pb::DEVICE_PHONE);
    tlayout::pb::CreateUserRequest created;
    tlayout::makeCreateUserRequest(created, card);
    EXPECT_FALSE(created.has_access_code());
    EXPECT_EQ(created.device(), tlayout::pb::DEVICE_PHONE);

    const rig::IcCard player = rig::MakeIcCard(6);
    hardware.Reader()->Present(player);
    // The second touch goes through the same wrapper, so the request below must hold the card's
    // identity and nothing of the phone's.
    ASSERT_EQ(Touch(), tlayout::kTouchRead);
    tlayout::pb::LoadUserRequest login;
    tlayout::makeLoadUserRequest(login, card);
    EXPECT_EQ(login.access_code(), player.accessCode);
    EXPECT_EQ(login.card_type_code(), player.typeCode);
    EXPECT_EQ(login.card_region_code(), player.regionCode);
    EXPECT_EQ(login.device(), tlayout::pb::DEVICE_CARD);
    EXPECT_EQ(login.max_cars(), 100u);
    EXPECT_FALSE(login.create_user());
    tlayout::pb::LoadUserRequest second;
    tlayout::makeSecondCardLoadUserRequest(second, card);
    // The first card's login asks for up to 100 cars; the request for a second card asks for none.
    EXPECT_EQ(second.max_cars(), 0u);
}

TEST_F(TerminalCardsTest, TheRegistrationAddressNamesItsIdInThreeDigits) {
    CICCard::setRegistrationSite({"register.example", "Site"});
    // The id is padded with zeros, 6 becoming 006, and the access code goes in unchanged with its
    // leading zero.
    EXPECT_EQ(CICCard::makeRegistrationAddress("0123", 6), "https://register.example/regq.html?id=006&ac=0123");
}

// The magnetic card wrapper is used through static calls, so this fixture has no wrapper member
// and just brings up the driver.
class MagneticCardTest : public TerminalTest {
protected:
    MagneticCardTest() {
        Mode::GameInfo::Initialize().SetMgCardSetting(true);
        MgCard::Create();
        EXPECT_TRUE(MgCard::Initialize() && RunUntil(MgCard::IsReady));
    }
    ~MagneticCardTest() override { Mode::GameInfo::Finalize(); }

    bool WaitIdle() {
        // Anything but a plain yes ends the wait, an error included, so the callers check the
        // unit's state afterwards.
        return RunUntil([] { return CMCard::isBusy() != tlayout::kMgYes; });
    }
};

TEST_F(MagneticCardTest, ACardIsReadEjectedAndThenOut) {
    clK527CardData previous;
    previous.carCode = 40;
    rig::MagneticCard card;
    card.image = previous.encode();
    EXPECT_EQ(CMCard::isCardInserted(), tlayout::kMgNo);
    // The read is started first and the card inserted once the unit waits for it, as a player
    // would do.
    ASSERT_EQ(CMCard::waitRead(), tlayout::kMgYes);
    ASSERT_TRUE(RunUntil([&] { return hardware.Magnetic()->IsWaitingForCard(); }));
    ASSERT_TRUE(hardware.Magnetic()->Insert(card));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(CMCard::isCardInserted(), tlayout::kMgYes);
    std::array<std::uint8_t, 207> image{};
    // A buffer one byte short of the 207 is refused. The refusal does not use up what was read:
    // the next call, with a buffer of full size, still gets the image.
    EXPECT_EQ(CMCard::chkReadData(std::span<std::uint8_t>(image.data(), 206)), tlayout::kMgDeviceError);
    EXPECT_EQ(CMCard::chkReadData(image), tlayout::kMgYes);
    EXPECT_EQ(image, *card.image);
    EXPECT_EQ(CMCard::judgeSuccessionCard(image), 2);

    ASSERT_EQ(CMCard::eject(), tlayout::kMgYes);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(hardware.Magnetic()->Take().has_value());
    // The card was taken by hand, so the unit is asked for its state again before the wrapper is
    // asked whether the card is out.
    ASSERT_EQ(CMCard::updateRWState(), tlayout::kMgYes);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(CMCard::isCardOut(), tlayout::kMgYes);
}

TEST_F(MagneticCardTest, TheCardExitEjectsACardLeftInTheUnitAndStillSavesWhenTheUnitHasFailed) {
    tlayout::CLocalShared& shared = tlayout::CLocalShared::Get();
    const tlayout::ModuleRow& row = *tlayout::FindModule(tlayout::kStateC021);
    // The page that the card exit begins with, once the unit lets it.
    const auto firstPage = [&] {
        // A new module each time, so start() decides afresh from the present state of the unit,
        // the login and the last request. The module ends with the lambda, which is why an id is
        // returned and not the page.
        tlayout::CC021 exit(row, tlayout::MakeModulePages(row, shared), shared);
        tlayout::IPage* page = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            int reported = tlayout::kStateNoChange;
            page = exit.start(reported);
            return page != nullptr;
        }));
        for (const int id : {2, 4, 6, 8}) {
            // The null check matters because findPage might answer null for an id it does not
            // have, and two null pointers would count as a match. If no id fits, the answer is 0.
            if (page != nullptr && page == exit.findPage(id)) {
                return id;
            }
        }
        return 0;
    };
    tlayout::setLoggedIn(1);
    // The player is logged in as well, so this shows that ejecting the card comes before saving
    // the result.
    ASSERT_TRUE(hardware.Magnetic()->LeaveAtPrinter({}));
    EXPECT_EQ(firstPage(), 2) << "a card left in the printer is ejected first";
    ASSERT_EQ(CMCard::eject(), tlayout::kMgYes);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(hardware.Magnetic()->Take().has_value());

    // A unit that has failed cannot say whether it holds a card: the visit ends as it would without one.
    hardware.Magnetic()->FailNext(Sys::Device::MgCardWire::kJam);
    // The prepared jam needs a command to strike; asking for the state is that command, and the
    // test goes on once the driver reports the error.
    ASSERT_EQ(CMCard::updateRWState(), tlayout::kMgYes);
    ASSERT_TRUE(RunUntil(MgCard::IsError));
    EXPECT_EQ(firstPage(), 4) << "a logged-in player's result is still saved";
    tlayout::clearLoggedIn();
    // The unit is still in error here and below. With nobody logged in there is nothing to save,
    // and a failed request changes the first page from 8 to 6.
    EXPECT_EQ(firstPage(), 8);
    shared.m_tranData.m_usNetNum = tlayout::kErrorRequest;
    EXPECT_EQ(firstPage(), 6) << "after a failed request, its notice";
    // The shared state outlives this test, so the failed request must not be left in it.
    shared.reset();
}

TEST(SuccessionCheck, CardsThatMayNotBeTakenOverAndTheConvertedCar) {
    struct Case {
        const char* what;
        std::uint32_t carCode;
        std::uint32_t id1;
        bool dtor;
        int judged;
    };
    // Code 40 by itself is judged 2 and code 10 is judged 3. Either the special id or the mark of
    // an earlier takeover turns the same code 40 into 1, so both count for more than the car.
    constexpr Case kCases[] = {
        {"a car of the later codes", 40, 1, false, 2},
        {"a car of the first codes", 10, 1, false, 3},
        {"a special id", 40, 999999, false, 1},
        {"one taken over already", 40, 1, true, 1},
    };
    for (const Case& item : kCases) {
        clK527CardData card;
        card.carCode = item.carCode;
        card.niId1 = item.id1;
        card.setDtor(item.dtor);
        // The judge is given the encoded bytes, so the fields also have to survive the encoding.
        const clK527CardData::Image image = card.encode();
        EXPECT_EQ(CMCard::judgeSuccessionCard(image), item.judged) << item.what;
    }

    tlayout::Q7pCarRecord previous;
    previous.m_uiWing = 1;
    previous.m_uiBonnet = 1;
    tlayout::Q7p2Q8CarRecord converted;
    previous.modelIndex = 40;
    // The parts are renumbered on the way: wing 1 becomes 3 and bonnet 1 becomes 2 for this car.
    tlayout::convertQ7pCar(previous, converted, "NAME", true);
    EXPECT_EQ(converted.m_uiWing, 3u);
    EXPECT_EQ(converted.m_uiBonnet, 2u);
    EXPECT_TRUE(converted.teamSticker);
    previous.modelIndex = 233;
    // The same record is converted into again, so the wing's 0 shows that the 3 from the call
    // before is cleared and not left standing. The sticker is asked for here too and still
    // refused.
    tlayout::convertQ7pCar(previous, converted, "NAME", true);
    EXPECT_EQ(converted.m_uiWing, 0u) << "no parts for the last codes";
    EXPECT_FALSE(converted.teamSticker);
    previous.modelIndex = 10;
    tlayout::convertQ7pCar(previous, converted, "NAME", true);
    EXPECT_EQ(converted.m_uiBonnet, 0u) << "nor for the first";
    EXPECT_EQ(converted.name, "NAME");
}

/// The first card code that converts to a car of `wanted` (no card converts to model 6) (or, with `other`, to a car of
/// any other model but 0).
std::uint32_t CodeOfModel(int wanted, bool other = false) {
    constexpr std::uint32_t kLastCode = 231;  // the codes after it wear nothing
    for (std::uint32_t code = 0; code <= kLastCode; ++code) {
        const int model = convPrevCarModel(static_cast<int>(code));
        // With `other` set, `wanted` plays no part in the search: models 0, 6 and 7 are passed
        // over and the first code of another model is taken. Model 7 has to be left out because
        // its car has no place for the sticker.
        if (other ? model != 0 && model != 6 && model != 7 : model == wanted) {
            return code;
        }
    }
    // The failure is recorded without stopping the test, as a function that returns a value cannot
    // use a fatal assertion; the caller goes on with code 0.
    ADD_FAILURE() << "no card code converts to model " << wanted;
    return 0;
}

TEST(CardCarPicture, TheCardsCarWearsThePlayersTeamWhereItHasAPlaceForTheSticker) {
    k529::protobuf::LoadUserResponse member;
    member.set_team_id(41);
    member.set_team_name("NIGHT OWLS");
    member.set_team_sticker_font(2);
    const k529::protobuf::LoadUserResponse loner;
    struct Case {
        const char* what;
        std::uint32_t carCode;
        const k529::protobuf::LoadUserResponse* user;
        bool withTeam;
        bool team;
        bool sticker;
    };
    // The team's name, id and font depend on the player and on whether the team was asked for. The
    // sticker also depends on the car, so model 7 and code 233 carry the team without it.
    const Case kCases[] = {
        {"a member's car", CodeOfModel(0, true), &member, true, true, true},
        {"model 7", CodeOfModel(7), &member, true, true, false},
        {"a car without parts", 233, &member, true, true, false},
        {"asked without the team", CodeOfModel(0, true), &member, false, false, false},
        {"a player in no team", CodeOfModel(0, true), &loner, true, false, false},
    };
    for (const Case& item : kCases) {
        clK527CardData card;
        card.carCode = item.carCode;
        const clK527CardData::Image image = card.encode();
        tlayout::Q7pCarRecord record;
        k529::protobuf::Car car;
        // An id is put in beforehand so that the rows without a team show it being cleared to 0,
        // not merely left unset.
        car.set_team_id(99);
        tlayout::makeMCardCar(car, image, record, *item.user, item.withTeam);
        // The record keeps the code as it stands on the card, while the car gets the model
        // converted from it.
        EXPECT_EQ(record.modelIndex, item.carCode) << item.what;
        EXPECT_EQ(car.model(), static_cast<std::uint32_t>(convPrevCarModel(static_cast<int>(item.carCode))))
            << item.what;
        EXPECT_EQ(car.team_sticker(), item.sticker) << item.what;
        EXPECT_EQ(car.team_id(), item.team ? 41u : 0u) << item.what;
        EXPECT_EQ(car.team_name(), item.team ? "NIGHT OWLS" : "") << item.what;
        EXPECT_EQ(car.team_sticker_font(), item.team ? 2u : 0u) << item.what;
    }
}

TEST(SucceededLine, UsedAndTheSearchCodeInEitherEdition) {
    // Both lines carry the same indent and end in a carriage return. The flag changes the word
    // alone, and a short code such as 1 is not padded.
    EXPECT_EQ(CMCard::makeSucceededLine("100007", false), "            USED\r            100007\r");
    EXPECT_EQ(CMCard::makeSucceededLine("1", true), "            \x88\xF8\x8C\x70\x8D\xCF\r            1\r");
}

}  // namespace
}  // namespace test
