// The take-over's pages under the terminal's controller, with the magnetic card unit of the rig: a card refused three
// times ends the attempt after the third notice, and back on the read page while a card goes in gives the card back
// and returns to the first page; the confirmation sends the take-over and logs it once where the log is printed.
#include <gtest/gtest.h>

#include <functional>

#include "APP/Device/Devices.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/TranMainImpl.h"
#include "APP/Terminal/Modules/CarModules.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

constexpr int kReadAttempts = 3;
// The event layouts of the pages: the window first, then the common buttons.
constexpr std::size_t kWindow = 0;
constexpr std::size_t kCommonButtons = 1;

/// An old card whose car was taken over already: the check refuses it.
rig::MagneticCard UsedCard() {
    clK527CardData record;
    record.carCode = 40;
    record.niId1 = 4140;
    record.setDtor(true);
    return {record.encode(), ""};
}

class TakeOverModuleTest : public test::LayoutFixture {
protected:
    TakeOverModuleTest() {
        hardware.WriteDeviceScripts(".");
        Mode::GameInfo::Initialize().SetMgCardSetting(true);
        Sys::Device::MgCard::Create();
        EXPECT_TRUE(Sys::Device::MgCard::Initialize() && RunDevicesUntil(Sys::Device::MgCard::IsReady));
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        // The top menu opens the take-over and ends the UI when it is entered again, as does the card exit.
        ModuleSet modules;
        auto exit = std::make_unique<Doorway>(kStateC021, kStateEnd);
        m_pExit = exit.get();
        modules.push_back(std::move(exit));
        auto top = std::make_unique<Doorway>(kStateC051, kStateC071);
        m_pTop = top.get();
        modules.push_back(std::move(top));
        const ModuleRow& row = *FindModule(kStateC071);
        auto takeOver = std::make_unique<CC071>(row, MakeModulePages(row, shared));
        m_pTakeOver = takeOver.get();
        modules.push_back(std::move(takeOver));
        main = std::make_unique<CTranMain>(shared, std::move(modules));
        main->init();
        EXPECT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    }
    ~TakeOverModuleTest() override {
        main->onTerm();
        main.reset();
        shared.reset();
        Sys::Device::FinalizeDevices();
        Mode::GameInfo::Finalize();
    }

    bool RunControllerUntil(const std::function<bool()>& condition) {
        return RunDevicesUntil([&] {
            main->ctrl();
            return condition();
        });
    }

    CPageBase& Page(int id) const { return *dynamic_cast<CPageBase*>(m_pTakeOver->findPage(id)); }

    /// Frames until page `id` runs and takes touches.
    void RunUntilShown(int id) {
        CPageBase& page = Page(id);
        ASSERT_TRUE(RunControllerUntil([&] { return IsShown(*main, page); }))
            << "page " << id << ", at " << main->describePage();
    }

    void Press(int id, std::size_t layout, int button) {
        CPageBase& page = Page(id);
        ASSERT_LT(layout, page.getEventLayouts().size()) << id;
        page.getEventLayouts()[layout]->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        EXPECT_EQ(page.onPress(), 2) << "page " << id << " button " << button;
    }

    /// The read page, with the reader waiting for a card.
    void RunUntilReading() {
        RunUntilShown(42);
        ASSERT_TRUE(RunControllerUntil([&] { return hardware.Magnetic()->IsWaitingForCard(); }));
    }

    /// The card that the unit gives back, taken out of its slot.
    rig::MagneticCard TakeOut() {
        std::optional<rig::MagneticCard> card;
        EXPECT_TRUE(RunControllerUntil([&] { return (card = hardware.Magnetic()->Take()).has_value(); }));
        return card.value_or(rig::MagneticCard{});
    }

    rig::CabinetHardware hardware{rig::CabinetHardware::Role::Terminal};
    CLocalShared& shared = CLocalShared::Get();
    std::unique_ptr<CTranMain> main;
    Doorway* m_pExit = nullptr;
    Doorway* m_pTop = nullptr;
    CC071* m_pTakeOver = nullptr;
};

TEST_F(TakeOverModuleTest, ACardRefusedThreeTimesEndsTheAttemptAfterTheThirdNotice) {
    RunUntilShown(39);
    Press(39, kWindow, 1);
    rig::MagneticCard card = UsedCard();
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        RunUntilReading();
        ASSERT_TRUE(hardware.Magnetic()->Insert(std::move(card)));
        RunUntilShown(44);
        EXPECT_EQ(shared.m_valueStore.getInt(kKeyRetryCount), attempt) << "the notice counts the attempts";
        Press(44, kWindow, 1);
        card = TakeOut();
        ASSERT_TRUE(card.image.has_value()) << "the card comes back as it went in";
    }
    RunUntilShown(45);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyRetryCount)) << "the count ends with the attempt";
    Press(45, kWindow, 1);
    ASSERT_TRUE(RunControllerUntil([&] { return m_pExit->entries() == 1; })) << "the visit ends";
    EXPECT_EQ(m_pTop->entries(), 1);
}

TEST_F(TakeOverModuleTest, BackWhileACardGoesInGivesTheCardBackAndReturnsToTheFirstPage) {
    RunUntilShown(39);
    Press(39, kWindow, 1);
    RunUntilReading();
    // The unit takes the card in by itself; the page learns of it only after the press, whose cancel then comes too
    // late to stop the read.
    ASSERT_TRUE(hardware.Magnetic()->Insert(UsedCard()));
    ASSERT_TRUE(test::WaitUntil([&] { return !hardware.Magnetic()->IsWaitingForCard(); }));
    Press(42, kCommonButtons, BtnIDPrev);
    EXPECT_TRUE(TakeOut().image.has_value()) << "the card is ejected";
    RunUntilShown(39);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyReturnPage)) << "the reason of the eject is used up";
    EXPECT_EQ(m_pExit->entries(), 0) << "the visit goes on";

    Press(39, kCommonButtons, BtnIDPrev);
    ASSERT_TRUE(RunControllerUntil([&] { return m_pTop->entries() == 2; })) << "back to the top menu";
}

TEST_F(TakeOverModuleTest, TheConfirmationsTakeOverIsLoggedOnceWhereTheLogIsPrinted) {
    // To the confirmation by the guide's way, as the confirmation's own help comes back to it.
    RunUntilShown(39);
    Press(39, kWindow, 2);
    RunUntilShown(40);
    Press(40, kWindow, 1);
    RunUntilShown(41);
    shared.m_valueStore.setInt(kKeyNextEvent, ToInt(kCompiledLocked));
    Press(41, kWindow, 1);
    RunUntilShown(47);
    clK527CardData previous;
    previous.carCode = 40;
    shared.m_mgCardImage = previous.encode();
    shared.m_valueStore.setStr(kKeyNewCarName, "ＭＩＮＥ");

    const std::string log = test::CaptureEveryLevel([&] { Press(47, kWindow, 1); });
    ASSERT_NE(shared.m_rHolders.m_prepareCarSuccession.call(), nullptr);
    ExpectOneSendLogged(log, "PrepareCarSuccession");
}

}  // namespace
}  // namespace tlayout
