// The take-over's read and check pages against the real driver and the rig's magnetic unit: a card read and judged,
// the name it gives the car, and the confirmation's request and closing count.
#include <gtest/gtest.h>

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/CarServices/SuccessionPages.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

using namespace tlayout;

// Runs the card driver against the rig's magnetic unit, so a card passes through insertion,
// reading and ejection before a page judges it.
class SuccessionPagesTest : public TerminalTest {
protected:
    SuccessionPagesTest() {
        // The magnetic card setting is on before the driver is created and initialized.
        Mode::GameInfo::Initialize().SetMgCardSetting(true);
        MgCard::Create();
        // An EXPECT, because a fatal assertion returns from its function and cannot stand in a
        // constructor. If Initialize fails, the wait for readiness is skipped.
        EXPECT_TRUE(MgCard::Initialize() && RunUntil(MgCard::IsReady));
        shared.m_layoutTimer.setRemain(kCountdownSteps, true);
    }
    ~SuccessionPagesTest() override {
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    // Writes the card through the same data class, encoded to an image. The fixed values 2, 3 and
    // 1234 come back in the confirmation's request, where the test looks for them.
    static rig::MagneticCard Card(std::uint32_t carCode, std::u16string_view name = u"ＡＢ", bool transferred = false) {
        clK527CardData previous;
        previous.carCode = carCode;
        previous.aero = 2;
        previous.neon = 3;
        previous.niId1 = 1234;
        previous.setName(name);
        previous.setDtor(transferred);
        rig::MagneticCard card;
        card.image = previous.encode();
        return card;
    }

    // Brings a page to the point where onCtrl may be called: first onInit, then onWait.
    template <class Page>
    Page& Start(Page& page) {
        page.setBoost(true);
        page.onInit();
        page.onWait();
        return page;
    }

    /// The card read as the read page reads it, and judged on page 43: the event that page 43 ends with.
    int ReadAndCheck(const rig::MagneticCard& card) {
        // The read is asked for first, and the card goes in only once the unit waits for one. The
        // page starts after the driver is idle again, when the card has been read.
        EXPECT_EQ(CMCard::waitRead(), kMgYes);
        EXPECT_TRUE(RunUntil([&] { return hardware.Magnetic()->IsWaitingForCard(); }));
        EXPECT_TRUE(hardware.Magnetic()->Insert(card));
        EXPECT_TRUE(RunUntil([] { return CMCard::isBusy() == kMgNo; }));
        Start(check);
        // onCtrl stays negative while the page is still judging and ends the wait with its first
        // value of 0 or more.
        EXPECT_TRUE(RunUntil([&] { return check.onCtrl() >= 0; }));
        return check.getTransEventIdx();
    }

    CLocalShared& shared = CLocalShared::Get();
    CC071_3_1 check{*FindPageClass("CC071_3_1"), shared};
};

TEST_F(SuccessionPagesTest, AReadCardIsJudgedByItsCarCodeAndNamesTheCar) {
    EXPECT_EQ(ReadAndCheck(Card(40, u"ＲＡーＣＥ")), 51) << "a car code of 15 and above";
    EXPECT_EQ(shared.m_valueStore.getStr(kKeyNewCarName), "ＲＡ－ＣＥ") << "the long vowel mark as a hyphen";
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyFirstVisit), 1);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyMakingCar), 1);
    // Ejects the card and waits for the driver. The card must then be taken from the unit before
    // the next one can go in.
    const auto out = [&] { return CMCard::eject() == kMgYes && RunUntil([] { return CMCard::isBusy() == kMgNo; }); };
    ASSERT_TRUE(out());
    ASSERT_TRUE(hardware.Magnetic()->Take().has_value());

    EXPECT_EQ(ReadAndCheck(Card(3, u"ＧＯ")), 53) << "below 15: the preview with its logo";
    EXPECT_EQ(shared.m_valueStore.getStr(kKeyNewCarName), "ＧＯ") << "no ideographic spaces at its end";
    ASSERT_TRUE(out());
    ASSERT_TRUE(hardware.Magnetic()->Take().has_value());
    // The car code 40 alone would give 51, so the mark of an earlier take-over is judged before
    // the code.
    EXPECT_EQ(ReadAndCheck(Card(40, u"ＡＢ", true)), 48) << "a card taken over already gives the notice";
    // Only the spaces at the end are cut; the one inside the name stays.
    EXPECT_EQ(CC071_3_1::makeCarName("ＧＯ\u3000ー\u3000\u3000"), "ＧＯ\u3000－");
}

// No card passes through the unit here: the image is put straight into the shared data, and
// makeRequest fills a request without sending it.
TEST_F(SuccessionPagesTest, TheConfirmationAsksForTheTakeOverOfTheCardReadUnderTheChosenName) {
    shared.m_mgCardImage = *Card(40).image;
    // Differs from the name on the card, so the request shows which of the two is used.
    shared.m_valueStore.setStr(kKeyNewCarName, "ＭＩＮＥ");
    // The reference stays valid for the rest of the test, which changes the number of owned cars
    // through it further down.
    k529::protobuf::LoadUserResponse& user = shared.m_rHolders.m_loadUser.begin().GetResponse();
    user.set_user_id(31);
    CC071_6_2 confirm{*FindPageClass("CC071_6_2"), shared};
    k529::protobuf::PrepareCarSuccessionRequest request;
    confirm.makeRequest(request);
    EXPECT_EQ(request.user_id(), 31u);
    EXPECT_EQ(request.car().name(), "ＭＩＮＥ");
    EXPECT_EQ(request.q7p_binary().size(), 207u);
    EXPECT_EQ(request.q7p_id1(), 1234u);
    EXPECT_EQ(request.car().aero(), 2u) << "a car of code 15 and above keeps its dress-up";
    EXPECT_EQ(request.car().neon(), 3u);

    shared.m_mgCardImage = *Card(3).image;
    // A new request, so that the 2 and 3 of the first one cannot remain in it.
    k529::protobuf::PrepareCarSuccessionRequest low;
    confirm.makeRequest(low);
    EXPECT_EQ(low.car().aero(), 0u) << "below code 15 the dress-up starts afresh";
    EXPECT_EQ(low.car().neon(), 0u);

    struct Case {
        const char* what;
        std::uint32_t owned;
        bool campaign;
        int remaining;
    };
    // Ten owned cars leave 89 and the campaign car takes one more, 88. With 120 the result stops
    // at 0 instead of going negative.
    const Case cases[] = {
        {"ten cars", 10, false, 89}, {"and a campaign car", 10, true, 88}, {"more than the count", 120, false, 0}};
    for (const Case& closing : cases) {
        user.set_num_of_owned_cars(closing.owned);
        // Once set, the key stays in the store for the rows that follow, so a row that counts on
        // its absence has to come before this one.
        if (closing.campaign) {
            shared.m_valueStore.setInt(kKeyCampaignEntered, 1);
        }
        EXPECT_EQ(CC071_10::remainingCars(shared), closing.remaining) << closing.what;
    }
}

}  // namespace
}  // namespace test
