// The card sale's purchase and refusal pages over their drawn movies: the credit and coin texts, the popup that asks
// for more coins, the purchase made by itself once the coins cover the price, and free play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include "APP/Device/Devices.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/File/FilePackX.h"
#include "APP/System/File/SavePackFormat.h"
#include "APP/System/Frame/FrameCounter.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/CarServices/CardSalePages.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PurchaseWidgets.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Sound/Manager/RunningSound.h"
#include "tests/APP/System/Fixture/HeldFlushes.h"
#include "tests/APP/Terminal/HostModules.h"

namespace tlayout {
namespace {

/// The price, the coin chute and free play, with the credits given.
void SetSale(int price, int chute, bool freePlay, int credits) {
    // Free play is off while the old credits are used up and the new ones added, and the wanted
    // setting goes in last. In free play a purchase leaves the credits alone, so the count has to
    // be settled under the ordinary rules first.
    auto& game = Mode::GameInfo::GetInstance();
    Mode::CreditRecord record = game.GetEventSetting();
    record.cardCost = price;
    record.coinChute = chute;
    record.freePlay = false;
    game.SetEventSetting(record);
    // Credits left by an earlier sale would add to the new count. The loop also ends when
    // UseCredits refuses, so a refusal cannot keep it turning.
    while (game.GetCredit() > 0 && game.UseCredits(1)) {
    }
    // Credits are added directly, not through coins: with a chute of two credits a coin, asking
    // for 1 still gives 1 and not 2.
    for (int credit = 0; credit < credits; ++credit) {
        game.AddCredit();
    }
    // The record is a copy, so it is read afresh after the credits have moved; writing the first
    // copy back could undo what changed in between.
    record = game.GetEventSetting();
    record.freePlay = freePlay;
    game.SetEventSetting(record);
}

// Holds the shared state, the modules and the controller for one test. Members are built before
// the constructor body, so they exist before GameInfo is initialized there, and the destructor
// body finalizes GameInfo while they are still alive. Tests pick a page from the modules and drive
// its calls themselves.
class CardSalePagesTest : public test::LayoutFixture {
protected:
    CardSalePagesTest() {
        Mode::GameInfo::Initialize();
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        // Fatal assertions cannot be used in a constructor, so a controller that never gets ready
        // is recorded as a failure and the test body still runs.
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    }
    ~CardSalePagesTest() override {
        main.onTerm();
        // The version information belongs to the whole process, so the Japanese kind is put back
        // for whatever runs next.
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
        Mode::GameInfo::Finalize();
    }

    // Finds the card sale's module by its state, then the page by its id. The cast is to a
    // reference, so a page of another type throws std::bad_cast instead of giving a null pointer.
    // The id must be one that the module has, since the result of findPage is dereferenced
    // unchecked.
    template <class Page>
    Page& PageOf(int id) {
        for (const std::unique_ptr<IModule>& module : modules) {
            if (module->getRow().state == kStateC061) {
                auto& page = dynamic_cast<Page&>(*module->findPage(id));
                page.setBoost(true);
                return page;
            }
        }
        throw std::logic_error("no card sale");
    }

    /// One frame of the controller and the page; the page's answer.
    int Frame(CPageBase& page) {
        // The answer is taken after the update, so credits added before the call already show in
        // the page's texts when it returns.
        main.ctrl();
        page.update();
        return page.onCtrl();
    }

    /// Until the page takes touches.
    void Show(CPageBase& page) {
        // Two stages: first the page is polled with onWait() alone, then whole frames run until it
        // has stopped animating and its movie takes events. A failed assertion here leaves this
        // helper but not the test that called it.
        page.onInit();
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return page.onWait();
        }));
        // Frame() stands first in the condition so that the page moves on with each poll, also
        // while its movie does not yet take events.
        ASSERT_TRUE(RunFramesUntil([&] { return Frame(page) != kCtrlAnimating && page.isMCEventEnable(); }));
    }

    static int Press(CPageBase& page, CTLayoutSelectEventInOut& layout, int button) {
        // Plays the part of a touch: the movie is told which button was chosen, then the page
        // handles the press. The answer does not tell whether the page moves on; the tests get 2
        // even from a press that only opens the popup, so they look at the transition as well.
        layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        return page.onPress();
    }

    // Declared before the modules and the controller because both are built from it, and members
    // are initialized in order of declaration. The pages write their texts into it, which is where
    // the tests read them.
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    // The controller is given a module list of its own. The pages under test come from the member
    // above, so the controller does not stand in for the test's own onInit(), onPress() and
    // onTerm() calls.
    CTranMain main{shared, HostModules()};
};

TEST_F(CardSalePagesTest, TheCreditAndCoinTextsFollowThePriceTheChuteAndFreePlay) {
    struct Case {
        const char* what;
        int price, chute, credits;
        bool freePlay;
        const char* credit;
        const char* info;
    };
    const std::string indent(15, ' ');
    // The coins still needed round up: price 6 with 1 credit lacks 5, and at two credits a coin
    // that is 3 coins. The credit display stops at 99, but the shortage comes from the real count:
    // 120 less 105 is 15, not 21. Free play turns the price into 0 in both texts, while the credit
    // held is still shown.
    const Case cases[] = {
        {"covered", 3, 1, 3, false, "CREDIT 03/03", "CARD PRICE IN COINS: 3. YOUR CREDIT COVERS IT"},
        {"short, two credits a coin", 6, 2, 1, false, "CREDIT 01/06", "INSERT COINS: 3 MORE NEEDED"},
        {"above 99 credits", 120, 1, 105, false, "CREDIT 99/120", "INSERT COINS: 15 MORE NEEDED"},
        {"no price", 0, 1, 2, false, "CREDIT 02/00", "CARD PRICE IN COINS: 0. YOUR CREDIT COVERS IT"},
        {"free play", 3, 1, 1, true, "CREDIT 01/00", "CARD PRICE IN COINS: 0. YOUR CREDIT COVERS IT"},
    };
    for (const Case& sale : cases) {
        // Sets the credits from nothing for this row, so no row depends on the one before it.
        SetSale(sale.price, sale.chute, sale.freePlay, sale.credits);
        EXPECT_EQ(CCredit::makeCreditText(), indent + sale.credit) << sale.what;
        EXPECT_EQ(CPurchaseSelect::makeBtnInfoText(), sale.info) << sale.what;
    }
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    // At one credit a coin, price 3 less 1 credit leaves 2 coins to insert. With 3 credits nothing
    // is missing and the text names the whole price instead.
    SetSale(3, 1, false, 1);
    EXPECT_EQ(CPurchaseSelect::makeBtnInfoText(), "CARD SALE, IN COINS: 2 MORE NEEDED")
        << "one prefix for both in Japan";
    SetSale(3, 1, false, 3);
    EXPECT_EQ(CPurchaseSelect::makeBtnInfoText(), "CARD SALE, IN COINS: 3. YOUR CREDIT COVERS IT");
}

// Follows one purchase from no credits to the sale: a refused press opens the popup, two credits
// change its text, and the third makes the page buy without another touch.
TEST_F(CardSalePagesTest, APlayerShortOfCreditsIsAskedForCoinsAndBuysByHimselfOnceTheyCoverThePrice) {
    SetSale(3, 1, false, 0);
    auto& page = PageOf<CC061_2>(34);
    CTLayoutSelectEventInOut& purchase = *page.getEventLayouts().front();
    Show(page);
    // The value reads the other way round from its name: 1 while credits are charged, 0 in free
    // play.
    EXPECT_EQ(purchase.getInt("set_freeplay"), 1);
    EXPECT_EQ(purchase.getInt("btn_anim_visible"), 1) << "the buy button beckons for coins";
    EXPECT_EQ(shared.m_pageTexts["text_credit"], std::string(15, ' ') + "CREDIT 00/03");

    // The press is handled, yet with 0 of 3 credits it leads to no transition; the popup opens in
    // its place and names the 3 missing coins.
    EXPECT_EQ(Press(page, purchase, 1), 2);
    EXPECT_FALSE(page.isSetItTransEventIdx()) << "nothing is bought on credits short";
    EXPECT_EQ(purchase.getInt("set_popup"), 1);
    EXPECT_EQ(shared.m_pageTexts["text_btn_info01"], "INSERT COINS: 3 MORE NEEDED");

    Mode::GameInfo::GetInstance().AddCredit();
    Mode::GameInfo::GetInstance().AddCredit();
    // Two of three credits are not enough for the page to act, but one frame is enough for both
    // texts to follow: 3 less 2 leaves 1.
    EXPECT_EQ(Frame(page), kCtrlNothing);
    EXPECT_EQ(shared.m_pageTexts["text_btn_info01"], "INSERT COINS: 1 MORE NEEDED") << "the popup follows the coins";
    EXPECT_EQ(shared.m_pageTexts["text_credit"], std::string(15, ' ') + "CREDIT 02/03");

    // The count of cards bought is compared with its value just before the last credit, so what
    // earlier sales left in the record does not matter.
    const int bought = Mode::GameInfo::GetInstance().GetEventSetting().cardsBought;
    Mode::GameInfo::GetInstance().AddCredit();
    // The third credit covers the price. No button is chosen through the movie this time: the page
    // answers that a press should follow, and the test carries it out by calling onPress().
    EXPECT_EQ(Frame(page), kCtrlPressNext) << "the page presses buy itself";
    EXPECT_EQ(purchase.getInt("set_popup"), 0) << "the popup has closed with the credits covering the price";
    EXPECT_EQ(page.onPress(), 2);
    EXPECT_EQ(page.getTransEventIdx(), 41);
    EXPECT_EQ(getCredits(), 0);
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetEventSetting().cardsBought, bought + 1);
    page.onTerm();
}

TEST_F(CardSalePagesTest, FreePlaySellsWithoutCreditsAndTheSecondButtonLeaves) {
    // One credit is held, fewer than the price of 3, so the test shows both that free play sells
    // regardless and that the credit stays.
    SetSale(3, 1, true, 1);
    auto& page = PageOf<CC061_2>(34);
    CTLayoutSelectEventInOut& purchase = *page.getEventLayouts().front();
    Show(page);
    EXPECT_EQ(purchase.getInt("set_freeplay"), 0);
    EXPECT_EQ(shared.m_pageTexts["text_credit"], std::string(15, ' ') + "FREE PLAY");
    const int bought = Mode::GameInfo::GetInstance().GetEventSetting().cardsBought;
    EXPECT_EQ(Press(page, purchase, 1), 2);
    EXPECT_EQ(page.getTransEventIdx(), 41);
    EXPECT_EQ(getCredits(), 1) << "free play takes nothing";
    // A free play sale goes on to the same page as a paid one but leaves the count of cards bought
    // as it was.
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetEventSetting().cardsBought, bought);
    page.onTerm();

    // The same page is opened a second time after its onTerm(), now with the price covered. The
    // new sale is set before Show(), because the button's state is checked as soon as the page is
    // up.
    SetSale(3, 1, false, 3);
    Show(page);
    EXPECT_EQ(purchase.getInt("btn_anim_visible"), 0) << "covered from the start: nothing to buy by itself";
    // Buying by itself is for credits that reach the price while the page is open. Here 3 of 3
    // were there from the start, so the page must wait for a touch.
    EXPECT_EQ(Frame(page), kCtrlNothing);
    // The second button takes another way out, 48 instead of 41, and all 3 credits remain.
    EXPECT_EQ(Press(page, purchase, 2), 2);
    EXPECT_EQ(page.getTransEventIdx(), 48);
    EXPECT_EQ(getCredits(), 3);
    page.onTerm();
}

TEST_F(CardSalePagesTest, TheRefusalsNoticeComesInAfterThePageAndStopsTheCountdown) {
    SetSale(3, 1, false, 0);
    auto& page = PageOf<CC061_2_1>(35);
    // Show() is not used here: it waits until touches are taken, and by then the moment when the
    // notice is still held back could have passed.
    page.onInit();
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        page.update();
        return page.onWait();
    }));
    CTLayoutSelectEventInOut& notice = *page.getEventLayouts().front();
    EXPECT_EQ(notice.getInt("disable_in"), 1) << "held back while the page comes in";
    // Counted from the end of onWait(), so the number can be held against the page's own frame
    // constant for bringing the notice in.
    int frames = 0;
    ASSERT_TRUE(RunFramesUntil([&] {
        Frame(page);
        ++frames;
        return notice.getInt("disable_in") == 0;
    }));
    EXPECT_GE(frames, CC061_2_1::kNoticeInFrame);
    // The header sits among layouts of several types and is picked out by its dynamic type. The
    // search result is checked against the end before it is dereferenced.
    const auto header = std::find_if(page.getLayouts().begin(), page.getLayouts().end(),
                                     [](CTLayoutBasic* layout) { return dynamic_cast<CHeader*>(layout) != nullptr; });
    ASSERT_NE(header, page.getLayouts().end());
    EXPECT_TRUE(dynamic_cast<CHeader*>(*header)->isStopped());
    // The notice has only begun to come in, so the page has to finish animating before a press can
    // be made.
    ASSERT_TRUE(RunFramesUntil([&] { return Frame(page) != kCtrlAnimating && page.isMCEventEnable(); }));
    EXPECT_EQ(Press(page, notice, 1), 2);
    EXPECT_EQ(page.getTransEventIdx(), 44);
    page.onTerm();
}

TEST_F(CardSalePagesTest, ANoticeLeftAlonePressesItsOwnButtonWhenItsTimeIsUp) {
    SetSale(3, 1, false, 0);
    struct Case {
        int id;
        int seconds;
    };
    // The refusal waits three minutes for a touch, the window that shows where the card is ten seconds.
    constexpr Case kCases[] = {{35, 180}, {38, 10}};
    // At this rate the two waits are 180 * 60 = 10800 frames and 10 * 60 = 600 frames.
    constexpr int kFramesPerSecond = 60;
    for (const Case& notice : kCases) {
        auto& page = PageOf<CPageBase>(notice.id);
        Show(page);
        int frames = 0;
        // The loop ends when the page asks for a press, when it has already set its transition, or
        // after twice the expected time, so a page that never times out fails the checks below
        // instead of hanging the test.
        int answer = kCtrlNothing;
        // The refusal's notice slides in after the page: its frames answer that it animates.
        for (; answer != kCtrlPressNext && !page.isSetItTransEventIdx() &&
               frames <= 2 * notice.seconds * kFramesPerSecond;
             ++frames) {
            answer = Frame(page);
        }
        // Counting starts after Show(), which has already run some frames of the page, hence the
        // second of tolerance: about 10800 and 600 frames, give or take 60.
        EXPECT_NEAR(frames, notice.seconds * kFramesPerSecond, kFramesPerSecond) << notice.id;
        // A page may end its wait in two ways. If it asked for a press, the press must still be
        // carried out before the transition is set; if it set the transition itself, there is
        // nothing left to press.
        if (answer == kCtrlPressNext) {
            EXPECT_EQ(page.onPress(), 2) << notice.id << ": the press that the page made";
        }
        EXPECT_EQ(page.getTransEventIdx(), 44) << notice.id;
        page.onTerm();
    }
}

/// Whether the sound library plays a voice: on a page left alone, only its own reminders sound.
bool AnyVoicePlays() {
    // A voice counts as sounding when it is playing or has just started. One whose state cannot be
    // read counts as silent.
    for (int voice = 0; voice < qoSound2GetVoiceMax(); ++voice) {
        auto state = qoSound2VoiceState::Free;
        if (qoSound2GetVoiceState(voice, &state) == QO::Sound2::kOk &&
            (state == qoSound2VoiceState::Playing || state == qoSound2VoiceState::Started)) {
            return true;
        }
    }
    return false;
}

TEST_F(CardSalePagesTest, TheCardWindowRemindsThePlayerToTakeTheCardEveryNinetyFramesUntilItsTimeIsUp) {
    // Created before the page is shown, so that the reminders have a running sound library to play
    // in.
    RunningSound sound;
    constexpr int kWindowFrames = 600;
    auto& page = PageOf<CPageBase>(38);
    Show(page);
    int reminders = 0;
    bool sounding = false;
    // The limit lets the loop run one frame past the window's 600, and the transition check after
    // it fails if the page has not left by then.
    for (int frames = 0; !page.isSetItTransEventIdx() && frames <= kWindowFrames; ++frames) {
        Frame(page);
        // The sound moves on by one step for each page frame, so a voice ends at a set number of
        // frames whatever the speed of the test.
        sound.Step(1);
        const bool now = AnyVoicePlays();
        // A reminder is counted where silence turns into sound, so one that lasts several frames
        // counts once. Two would count as one if the first were still sounding when the second
        // began. In a window of 600 frames the multiples of 90 from 540 down to 90 make 6.
        reminders += now && !sounding ? 1 : 0;
        sounding = now;
    }
    EXPECT_EQ(page.getTransEventIdx(), 44);
    EXPECT_EQ(reminders, 6) << "at 540, 450, 360, 270, 180 and 90 frames left";
    page.onTerm();
}

// The dispensing page with the rig's vendor on the terminal's I/O board, and the books on the disk.
class DispenseTest : public CardSalePagesTest {
protected:
    // The base constructor has already set up GameInfo, so the card vendor can be switched on here
    // before any driver starts. The device scripts and the error log come next, then the I/O
    // board, the vendor and last the books, with a wait after each that needs time to get ready.
    DispenseTest() {
        Mode::GameInfo::GetInstance().SetIcCardVenderSetting(true);
        hardware.WriteDeviceScripts(".");
        m_pErrorLog->Load();
        EXPECT_TRUE(RunFramesUntil([this] { return m_pErrorLog->IsLoaded(); }));
        Sys::Device::JvioControl::Initialize();
        EXPECT_TRUE(RunAtPace(Sys::Device::JvioControl::IsReady));
        Sys::Device::CardVender::Create(Sys::Device::CardVender::kTerminalModel);
        EXPECT_TRUE(RunAtPace([] { return !Sys::Device::CardVender::IsBusy(); }));
        Sys::BookKeep::Manager& books = *Sys::BookKeep::Manager::Initialize(true);
        books.OpenFiles();
        EXPECT_TRUE(RunFramesUntil([&] { return books.Load(); }));
    }
    // Closes the books and the devices before the I/O board and the error log. The fixture's own
    // hold on the log is dropped before its manager is finalized, and GameInfo goes last, in the
    // base destructor.
    ~DispenseTest() override {
        Sys::BookKeep::Manager::Finalize();
        Sys::Device::FinalizeDevices();
        Sys::Device::JvioControl::Finalize();
        m_pErrorLog.reset();
        Sys::ErrorLog::Manager::Finalize();
    }

    /// Frames at the cabinet's pace, since the units run in real time.
    [[nodiscard]] static bool RunAtPace(const std::function<bool()>& condition) {
        // Each poll sleeps 15 ms, about 66 polls a second, and updates the devices before the
        // condition is asked, so the condition sees this round's state. Callers put the page's own
        // frame inside the condition.
        return test::WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            Sys::Device::UpdateDevices();
            Sys::Utility::UpdateManager::Update();
            Sys::Utility::CountFrame();
            return condition();
        });
    }

    /// The cards sold, as a copy of the books holds them; none when it is missing or damaged.
    static std::optional<std::uint32_t> SoldIn(const char* path) {
        if (!std::filesystem::exists(path)) {
            return std::nullopt;
        }
        const std::string file = test::ReadFile(path);
        // The whole file is checked before a number is taken from it, so a half-written copy
        // counts as no copy and not as a wrong total.
        if (Sys::Utility::CheckSavePack(common::AsBytes(file)) != Sys::Utility::SavePackVerdict::Good) {
            return std::nullopt;
        }
        // Each item takes 20 bytes, its total at 12.
        const std::size_t total = sizeof(Sys::Utility::SavePackHead) + 20 * Sys::BookKeep::TTOpe::kCardsSold + 12;
        std::uint32_t sold = 0;
        // The item's index gives the place: index 2, for example, has its total 2 * 20 + 12 = 52
        // bytes after the head. Copying the bytes avoids reading an integer from an address that
        // may not be aligned for it.
        std::memcpy(&sold, file.data() + total, sizeof(sold));
        return sold;
    }

    /// The cards sold, as a start after a power cut would read them: from the first intact copy.
    static std::optional<std::uint32_t> SoldOnDisk() {
        for (const char* path : kBookCopies) {
            // This tests whether a copy could be read, not the number in it, so an intact first
            // copy with 0 sales is the answer. The second copy is looked at when the first is
            // missing or damaged, not when it is newer.
            if (const std::optional<std::uint32_t> sold = SoldIn(path)) {
                return sold;
            }
        }
        return std::nullopt;
    }

    // The order is that in which a start reads the copies; SoldOnDisk() depends on it.
    static constexpr const char* kBookCopies[] = {"save/bookkeep00/BK_TTOpe.bin", "save/bookkeep01/BK_TTOpe.bin"};

    // A member, so the rig is still there when the destructor body shuts down the drivers that
    // talk to it.
    rig::CabinetHardware hardware{rig::CabinetHardware::Role::Terminal};

private:
    std::shared_ptr<Sys::ErrorLog::Manager> m_pErrorLog = Sys::ErrorLog::Manager::Initialize();
};

// Counts a sale in memory, lets the dispensing page run, and reads the books from the disk at the
// moment the vendor's stock drops. The second round repeats this with copies that differ.
TEST_F(DispenseTest, TheEjectIsAskedForOnlyOnceAStartWouldReadTheSale) {
    const auto books = Sys::BookKeep::Manager::GetInstance();
    const std::string behind = "save/bookkeep01/BK_TTOpe.bin";
    for (const bool isSecondBehind : {false, true}) {
        const std::string when = isSecondBehind ? "with the second copy behind" : "with the copies alike";
        books->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kUsesByPhone, true);
        // The save must be over and all file work finished before the disk is read, or the sales
        // count taken below might come from an older save.
        ASSERT_TRUE(RunFramesUntil([&] { return !books->IsSaving(Sys::BookKeep::kTTOpe); }));
        Sys::Utility::FilePackManager2::FinishAll();
        if (isSecondBehind) {
            // As a cut between the copies of the last save leaves them: the first, which a start reads, is then
            // written last.
            const std::string older = test::ReadFile(behind);
            // The second copy is kept, a further save brings both up to date, and the kept bytes
            // are then put back. Both copies stay intact and agree on the cards sold, since only
            // the phone uses differ between them.
            books->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kUsesByPhone, true);
            Sys::Utility::FilePackManager2::FinishAll();
            test::WriteFile(behind, older);
        }
        const std::uint32_t sold = SoldOnDisk().value_or(0);
        // A stock below this number is the sign that the unit has taken the eject.
        const int stock = hardware.Vendor()->GetStock();
        books->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kCardsSold, false);

        auto& page = PageOf<CPageBase>(37);
        // Opened by hand instead of through Show(), because the vendor needs real time and Show()
        // does not run at the cabinet's pace.
        page.onInit();
        ASSERT_TRUE(RunAtPace([&] {
            main.ctrl();
            page.update();
            return page.onWait();
        }));
        std::optional<std::uint32_t> soldAtEject;
        ASSERT_TRUE(RunAtPace([&] {
            main.ctrl();
            page.update();
            page.onCtrl();
            // Read in the same round in which the lower stock is first seen; a later look at the
            // disk could find a sale that was saved after the eject.
            if (!soldAtEject && hardware.Vendor()->GetStock() < stock) {
                soldAtEject = SoldOnDisk();
            }
            return page.isSetItTransEventIdx();
        })) << when;
        EXPECT_EQ(page.getTransEventIdx(), 44) << when;
        // An empty value is unequal to any number, so this also fails if no eject was seen or
        // neither copy could be read.
        EXPECT_EQ(soldAtEject, sold + 1) << "the unit took the eject before a start would read the sale, " << when;
        // Taking the card also empties the unit's exit for the next round.
        EXPECT_TRUE(hardware.Vendor()->TakeCard().has_value()) << when;
        page.onTerm();
    }
}

TEST_F(DispenseTest, TheEjectWaitsForTheFlushThatPutsTheSaleOnTheDisk) {
    const auto books = Sys::BookKeep::Manager::GetInstance();
    books->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kUsesByPhone, true);
    ASSERT_TRUE(RunFramesUntil([&] { return !books->IsSaving(Sys::BookKeep::kTTOpe); }));
    Sys::Utility::FilePackManager2::FinishAll();
    const std::uint32_t sold = SoldOnDisk().value_or(0);
    const int stock = hardware.Vendor()->GetStock();
    books->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kCardsSold, false);

    // A disk slow to flush: the sale is in both copies, in the system's buffers, well before it is on the disk.
    test::HeldFlushes flushes;
    // Opened after the flushes are held back, so the save that the page waits for cannot reach the
    // disk before the test lets it.
    auto& page = PageOf<CPageBase>(37);
    page.onInit();
    ASSERT_TRUE(RunAtPace([&] {
        main.ctrl();
        page.update();
        return page.onWait();
    }));
    // Thirty rounds of at least 15 ms give the page some 450 ms to ask for the card too early, if
    // it were going to.
    constexpr int kFramesAfterBothCopies = 30;
    int framesAfter = 0;
    ASSERT_TRUE(RunAtPace([&] {
        main.ctrl();
        page.update();
        page.onCtrl();
        const bool bothHold = SoldIn(kBookCopies[0]) == sold + 1 && SoldIn(kBookCopies[1]) == sold + 1;
        // Rounds count once both copies show the new sale. A page that leaves early also ends the
        // wait, and the checks below then report it.
        return (bothHold && ++framesAfter > kFramesAfterBothCopies) || page.isSetItTransEventIdx();
    }));
    // Without a flush actually held back, the unchanged stock would prove nothing about waiting
    // for it.
    EXPECT_GT(flushes.CountHeld(), 0u);
    EXPECT_EQ(hardware.Vendor()->GetStock(), stock) << "the unit was asked for the card before the sale was flushed";
    EXPECT_FALSE(page.isSetItTransEventIdx());

    // From here nothing holds the sale back, and the page must finish by itself: one card fewer in
    // stock and a card to take.
    flushes.Release();
    ASSERT_TRUE(RunAtPace([&] {
        main.ctrl();
        page.update();
        page.onCtrl();
        return page.isSetItTransEventIdx();
    }));
    EXPECT_EQ(page.getTransEventIdx(), 44);
    EXPECT_EQ(hardware.Vendor()->GetStock(), stock - 1);
    EXPECT_TRUE(hardware.Vendor()->TakeCard().has_value());
    page.onTerm();
}

}  // namespace
}  // namespace tlayout
