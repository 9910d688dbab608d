#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Mode/Entry/BuyCar/MenuBuyCar.h"
#include "APP/Mode/Entry/BuyCar/MenuBuyCarInfo.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Mode/Entry/EntryFixture.h"

namespace test {
namespace {

using Mode::BuyCarData;
using Mode::BuyCarEdition;
using Mode::MenuBuyCar;
using Mode::MenuBuyCarInfo;

std::vector<std::string> Offered(int maker, const BuyCarEdition& edition) {
    std::vector<std::string> names;
    const int version = MenuBuyCarInfo::GetVersion(edition);
    for (const BuyCarData& row : MenuBuyCarInfo::GetBuyCarData(maker)) {
        if (MenuBuyCarInfo::IsOffered(row, version)) {
            names.push_back(getCarIdName(row.carId));
        }
    }
    return names;
}

TEST(PurchaseData, TheContentLevelDecidesWhatIsOffered) {
    const BuyCarEdition first{0, 1, 0};
    EXPECT_EQ(Offered(0, first), std::vector<std::string>{"PLC_ZR1"});
    EXPECT_EQ(Offered(1, first).front(), "PLC_SA22");
    EXPECT_EQ(Offered(4, first).size(), 2u);
    EXPECT_EQ(Offered(6, first).front(), "PLC_JZA80");
    // An export edition at level 1 offers what level 0 does.
    EXPECT_EQ(Offered(4, BuyCarEdition{1, 2, 1}).size(), 2u);
    EXPECT_EQ(Offered(4, BuyCarEdition{1, 1, 0}).size(), 3u);
    EXPECT_EQ(MenuBuyCarInfo::GetVersion(BuyCarEdition{9, 1, 0}), 5);

    const BuyCarEdition full{5, 1, 0};
    std::set<std::string> marked;
    for (int maker = 0; maker < MenuBuyCarInfo::kMakerCount; ++maker) {
        EXPECT_EQ(Offered(maker, full).size(), MenuBuyCarInfo::GetBuyCarData(maker).size());
        for (const BuyCarData& row : MenuBuyCarInfo::GetBuyCarData(maker)) {
            if (MenuBuyCarInfo::GetNewMarker(row, full) == 1) {
                marked.insert(getCarIdName(row.carId));
            }
        }
    }
    EXPECT_EQ(marked, (std::set<std::string>{"PLC_L10B", "PLC_MF10", "PLC_MA61"}));
    EXPECT_EQ(MenuBuyCarInfo::GetNewMarker(MenuBuyCarInfo::GetBuyCarData(3)[13], {3, 2, 1}), 1);
    EXPECT_EQ(MenuBuyCarInfo::GetNewMarker(MenuBuyCarInfo::GetBuyCarData(3)[13], {3, 1, 0}), 0);
    EXPECT_TRUE(MenuBuyCarInfo::GetBuyCarData(7).empty());
    EXPECT_EQ(MenuBuyCarInfo::GetCarTypeMax(-1), 0);
}

TEST(PurchaseData, TheMakerListShowsTheFrameOfTheContentLevel) {
    Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    const int stored = version.GetStoredContentLevel();
    version.SetLocaleKind(Sys::VersionInfo::KIND_JP);
    std::vector<int> frames;
    for (int level = 0; level <= 5; ++level) {
        version.SetContentLevel(level);
        frames.push_back(Mode::MenuLayoutCarMaker::GetLevelFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 4, 5, 7}));
    version.SetLocaleKind(Sys::VersionInfo::KIND_EN);
    version.SetContentLevel(0);
    EXPECT_EQ(Mode::MenuLayoutCarMaker::GetLevelFrame(), 7) << "an export edition has every level";
    version.SetLocaleKind(Sys::VersionInfo::KIND_JP);
    version.SetContentLevel(stored);
}

TEST(PurchaseData, TheMakerTakesOnlyItsOwnModes) {
    using Mode::BuyCarScreen;
    using Mode::MenuLayoutCarMaker;
    MenuLayoutCarMaker maker;
    EXPECT_EQ(maker.GetMode(), MenuLayoutCarMaker::kModeMakerInit);
    maker.Go(MenuLayoutCarMaker::kModeMakerInput);
    EXPECT_EQ(maker.GetMode(), MenuLayoutCarMaker::kModeMakerInput);
    for (const int mode : {int{BuyCarScreen::kModeRemove}, int{BuyCarScreen::kModeInput}, -1}) {
        maker.Go(mode);
        EXPECT_EQ(maker.GetMode(), MenuLayoutCarMaker::kModeMakerInput) << mode;
    }
}

TEST(PurchaseData, SomeColoursAreAnotherCar) {
    const int gc8 = 45;
    EXPECT_EQ(getCarIdName(MenuBuyCarInfo::GetColorCarID(gc8, 0)), std::string("PLC_GC8_RA"));
    EXPECT_EQ(getCarIdName(MenuBuyCarInfo::GetColorCarID(gc8, 1)), std::string("PLC_GC8_RA"));
    EXPECT_EQ(MenuBuyCarInfo::GetColorCarID(gc8, 2), gc8);
    EXPECT_EQ(MenuBuyCarInfo::GetColorCarID(0, 1), 3);
    for (const int variant : {3, 28, 30, 32, 34, 42, 46}) {
        const int base = MenuBuyCarInfo::GetBaseCarID(variant);
        EXPECT_NE(base, variant);
        EXPECT_NE(MenuBuyCarInfo::GetColorCarID(base, 1) == variant ||
                      MenuBuyCarInfo::GetColorCarID(base, 2) == variant ||
                      MenuBuyCarInfo::GetColorCarID(base, 0) == variant,
                  false);
    }
    EXPECT_EQ(MenuBuyCarInfo::GetBaseCarID(12), 12);
}

TEST(PurchaseData, EveryAlternativeHasASequenceOfItsLengthAndTheOthersNone) {
    for (int maker = 0; maker < MenuBuyCarInfo::kMakerCount; ++maker) {
        for (const BuyCarData& row : MenuBuyCarInfo::GetBuyCarData(maker)) {
            int length = 0;
            while (length < BuyCarData::kSequenceLength && row.sequence[length] > 0) {
                EXPECT_LE(row.sequence[length], 6);
                ++length;
            }
            EXPECT_EQ(length == 0, row.altCarId == BuyCarData::kNoCar) << getCarIdName(row.carId);
        }
    }
    // The record starts again with each purchase.
    MenuBuyCarInfo::GetInstance().mSelMaker = 6;
    MenuBuyCarInfo::Initialize();
    EXPECT_EQ(MenuBuyCarInfo::GetInstance().mSelMaker, MenuBuyCarInfo::kDefaultMaker);
    EXPECT_EQ(MenuBuyCarInfo::GetInstance().GetMakerID(), 0);
    MenuBuyCarInfo::GetInstance().mSelMaker = 9;
    EXPECT_EQ(MenuBuyCarInfo::GetInstance().GetMakerID(), -1);
    MenuBuyCarInfo::Finalize();
}

class Purchase : public EntryFixture {
protected:
    Purchase() {
        for (const char* name :
             {"MENU_D/B051/B051_10_01_SEL00", "MENU_D/B051/B051_10_02_SEL00", "MENU_D/B051/B051_TXLOADING_00",
              "MENU_D/B051/B051_10_03_COLOR_DEFAULT00", "MENU_D/B051/B051_10_04_SEL00"}) {
            SaveInOutMovie(name);
        }
    }

    /// Steps the purchase as the hub does, until it has committed or `frames` have passed. A frame in which the
    /// purchase waits for its files is not counted: the test steps far faster than a screen, so the loader threads
    /// get real time instead, a minute at most in all.
    int Run(const std::function<Key(int frame)>& keys, int frames) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int frame = 0; frame < frames;) {
            Input(keys(frame));
            hub->Update();
            if (hub->m_buyStep == Mode::MenuUtilEntry::kBuyDone) {
                return frame;
            }
            const bool loading = hub->m_buyStep == Mode::MenuUtilEntry::kBuyWait || hub->m_buyCar.IsLoading();
            if (!loading) {
                ++frame;
            } else if (std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                return -1;
            }
        }
        return -1;
    }

    void StartPurchase() {
        Start("setEntryInnerMode,SEL_BUYCAR,,1 log,after");
        script->ExecFrame();
        ASSERT_EQ(hub->m_buyStep, Mode::MenuUtilEntry::kBuyCreate);
    }
};

TEST_F(Purchase, APlayerWhoDoesNothingGetsTheMakerUnderTheCursorAndTheShortTimes) {
    StartPurchase();
    std::vector<int> starts(Mode::MenuUtilEntry::kBuyDone + 1, -1);
    const int done = Run(
        [&](int frame) {
            int& start = starts[hub->m_buyStep];
            start = start < 0 ? frame : start;
            return kNone;
        },
        30000);
    ASSERT_GE(done, 0);
    // The maker's 99 seconds, once its movie has loaded; then ten seconds each, and no way back.
    const auto seconds = [&](int step) { return (starts[step + 1] - starts[step]) / 61.0; };
    EXPECT_GE(seconds(Mode::MenuUtilEntry::kBuyMaker), 99.0);
    for (const int step :
         {Mode::MenuUtilEntry::kBuyType, Mode::MenuUtilEntry::kBuyColor, Mode::MenuUtilEntry::kBuyTransmission}) {
        EXPECT_GE(seconds(step), 10.0) << step;
        EXPECT_LT(seconds(step), 11.0) << step;
    }
    EXPECT_TRUE(hub->m_buyCar.GetCarType().IsBackDisabled());
    EXPECT_TRUE(hub->m_buyCar.GetColor().IsBackDisabled());
    const Mode::UserData& user = game.GetUserData();
    EXPECT_EQ(user.makerId, 0) << "Nissan, the maker under the cursor";
    EXPECT_EQ(user.carId, MenuBuyCarInfo::GetCarTypeID(3, 0));
    EXPECT_FALSE(user.setting.transmission);
    EXPECT_EQ(hub->m_netUtil.GetParameters().newCar.makerId, 0);
    EXPECT_FALSE(MenuBuyCarInfo::Exists());
    for (int i = 0; i < 3; ++i) {
        script->ExecFrame();
    }
    EXPECT_EQ(trace, "after;");
}

TEST_F(Purchase, ThePlayerChoosesMakerCarAndTransmissionAndMayGoBack) {
    StartPurchase();
    // Right once on the maker (Ruf), decide; back from the car type; decide Ruf again; the first car; its first
    // colour; the second transmission.
    const std::vector<Key> keys = {kRight, kAccel, kBrake, kAccel, kAccel, kAccel, kRight, kAccel};
    size_t next = 0;
    int idle = 0;
    int lastStep = -1;
    std::vector<int> steps;
    const auto inputMode = [&] {
        MenuBuyCar& buy = hub->m_buyCar;
        switch (hub->m_buyStep) {
        case Mode::MenuUtilEntry::kBuyMaker:
            return buy.GetMaker().GetMode() == Mode::MenuLayoutCarMaker::kModeMakerInput;
        case Mode::MenuUtilEntry::kBuyType:
            return buy.GetCarType().GetMode() == Mode::BuyCarScreen::kModeInput;
        case Mode::MenuUtilEntry::kBuyColor:
            return buy.GetColor().GetMode() == Mode::BuyCarScreen::kModeInput;
        case Mode::MenuUtilEntry::kBuyTransmission:
            return buy.GetTransmission().GetMode() == Mode::BuyCarScreen::kModeInput;
        default:
            return false;
        }
    };
    const int done = Run(
        [&](int) {
            if (hub->m_buyStep != lastStep) {
                lastStep = hub->m_buyStep;
                steps.push_back(lastStep);
            }
            // Each key is a new press, on a screen that takes it, after the turning carousel has stopped.
            if (++idle < 40 || next >= keys.size() || !inputMode()) {
                return kNone;
            }
            idle = 0;
            return keys[next++];
        },
        20000);
    ASSERT_GE(done, 0);
    const std::vector<int> expected = {Mode::MenuUtilEntry::kBuyCreate, Mode::MenuUtilEntry::kBuyWait,
                                       Mode::MenuUtilEntry::kBuyMaker,  Mode::MenuUtilEntry::kBuyType,
                                       Mode::MenuUtilEntry::kBuyMaker,  Mode::MenuUtilEntry::kBuyType,
                                       Mode::MenuUtilEntry::kBuyColor,  Mode::MenuUtilEntry::kBuyTransmission,
                                       Mode::MenuUtilEntry::kBuyFinish, Mode::MenuUtilEntry::kBuyCommit};
    EXPECT_EQ(steps, expected);
    const Mode::UserData& user = game.GetUserData();
    EXPECT_EQ(user.makerId, 6) << "RUF";
    EXPECT_TRUE(user.setting.transmission) << "the second entry is the manual";
    EXPECT_EQ(hub->m_netUtil.GetParameters().newCar.carId, user.carId);
    EXPECT_EQ(std::string(getCarIdName(user.carId)).substr(0, 5), "PLC_R");
    // The colour screen and after it the transmission screen turn the chosen car, in its colour, on a stand of their
    // own; the carousel's stands come first.
    ASSERT_GE(cars.standCars.size(), 2u);
    const EntryCarRequests::StandCar& color = cars.standCars.end()[-2];
    const EntryCarRequests::StandCar& transmission = cars.standCars.back();
    EXPECT_EQ(color.stand, Mode::MenuMoveCar::kSlotCount);
    EXPECT_EQ(transmission.stand, Mode::MenuMoveCar::kSlotCount + 1);
    for (const EntryCarRequests::StandCar& shown : {color, transmission}) {
        EXPECT_EQ(shown.visualModel, user.carId);
        EXPECT_EQ(shown.color, static_cast<int>(user.dressUp.defaultColor));
    }
    EXPECT_EQ(cars.motions.back(), "Flash/MOTION/AroundCam01.MED");
}

TEST_F(Purchase, ASecondPurchaseStartsWithTheWholeTimeAndTheWayBack) {
    StartPurchase();
    ASSERT_GE(Run([](int) { return kNone; }, 30000), 0);
    ASSERT_TRUE(hub->m_buyCar.GetCarType().IsBackDisabled());
    hub->m_buyCar.Create();
    EXPECT_EQ(hub->m_buyCar.GetRemainingSeconds(), -1) << "the maker screen will give 99 seconds again";
    EXPECT_FALSE(hub->m_buyCar.GetCarType().IsBackDisabled());
    EXPECT_FALSE(hub->m_buyCar.GetColor().IsBackDisabled());
    EXPECT_EQ(MenuBuyCarInfo::GetInstance().mSelMaker, MenuBuyCarInfo::kDefaultMaker);
}

class Carousel : public ::testing::Test {
protected:
    Carousel() { InstallRecordingCars(cars); }
    ~Carousel() override { Mode::EntryLinks::Get() = Mode::EntryLinks(); }

    /// The latest car given to each stand, as (menu car, car id).
    std::map<int, std::pair<int, int>> StandCars() const {
        std::map<int, std::pair<int, int>> latest;
        for (const EntryCarRequests::StandCar& car : cars.standCars) {
            latest[car.stand] = {car.menuCar, car.visualModel};
        }
        return latest;
    }

    EntryCarRequests cars;
};

TEST_F(Carousel, TenCarsStandOnARingAndTheHiddenSlotTakesTheNextCar) {
    Mode::MenuMoveCar ring;
    ring.Reset(nullptr);
    for (int car = 0; car < 10; ++car) {
        ASSERT_TRUE(ring.Entry(car));
    }
    ring.Start();
    EXPECT_EQ(ring.GetRingFrames(), 420);
    const int entries[] = {0, 9, 8, 7, 6, 5, 4, 1};
    const int frames[] = {0, 390, 360, 330, 300, 270, 240, 30};
    for (int k = 0; k < Mode::MenuMoveCar::kSlotCount; ++k) {
        EXPECT_EQ(ring.GetSlot(k).entry, entries[k]) << k;
        EXPECT_EQ(ring.GetSlot(k).frame, frames[k]) << k;
        // Each place of the ring stands its entry's car in the menu car of its own number.
        EXPECT_EQ(StandCars()[k], std::make_pair(k, entries[k])) << k;
    }
    EXPECT_EQ(ring.GetLeftIndex(), 4);
    ring.Move(1, 0);
    EXPECT_FALSE(ring.IsMoveEnd());
    for (int frame = 0; frame < 100 && !ring.IsMoveEnd(); ++frame) {
        ring.Ctrl();
    }
    EXPECT_TRUE(ring.IsMoveEnd());
    EXPECT_TRUE(ring.IsTextureSet()) << "the front stand's picture shows the ring";
    EXPECT_EQ(ring.GetLeftIndex(), 3);
    EXPECT_EQ(ring.GetSlot(7).entry, 3);
    EXPECT_EQ(StandCars()[7], std::make_pair(7, 3));
    EXPECT_EQ(ring.GetSlot(7).frame, 240);
    EXPECT_EQ(ring.GetSlot(1).frame, 0) << "entry 9 is in front";
}

TEST_F(Carousel, ThreeCarsTurnOneStepAndAFifteenthIsRefused) {
    Mode::MenuMoveCar ring;
    ring.Reset(nullptr);
    for (int car = 0; car < 3; ++car) {
        ring.Entry(car);
    }
    ring.Start();
    EXPECT_EQ(ring.GetSlot(0).frame, 0);
    EXPECT_EQ(ring.GetSlot(2).frame, 30);
    EXPECT_EQ(ring.GetSlot(1).frame, 60);
    ring.Move(1, 0);
    for (int frame = 0; frame < 40; ++frame) {
        ring.Ctrl();
    }
    EXPECT_EQ(ring.GetSlot(1).frame, 0) << "entry 2 comes to the front";
    ring.Move(-1, 2);
    int frames = 0;
    while (!ring.IsMoveEnd() && frames < 200) {
        ring.Ctrl();
        ++frames;
    }
    EXPECT_EQ(frames, 90) << "three steps of thirty frames";

    Mode::MenuMoveCar full;
    full.Reset(nullptr);
    for (int car = 0; car < 14; ++car) {
        EXPECT_TRUE(full.Entry(car));
    }
    EXPECT_FALSE(full.Entry(14));
}

TEST_F(Carousel, TheRingKeepsItsPictureOnlyWhileItStandsStill) {
    Mode::MenuMoveCar ring;
    ring.Reset(nullptr);
    for (int car = 0; car < 3; ++car) {
        ring.Entry(car);
    }
    ring.Start();
    const auto isHeld = [&] { return !cars.holds.empty() && cars.holds.back().held; };
    for (int frame = 1; frame < Mode::MenuMoveCar::kStillFrames; ++frame) {
        ring.Ctrl();
        ASSERT_FALSE(isHeld()) << "still for " << frame << " frames";
    }
    ring.Ctrl();
    EXPECT_TRUE(isHeld());
    EXPECT_EQ(cars.holds.back().stand, 0) << "the front stand draws the ring";

    ring.Move(1, 0);
    EXPECT_FALSE(isHeld()) << "a turn is drawn from its first frame";
    int frames = 0;
    while (!ring.IsMoveEnd()) {
        ring.Ctrl();
        ASSERT_FALSE(isHeld()) << "turning, frame " << frames;
        ++frames;
    }
    for (int frame = 0; frame < Mode::MenuMoveCar::kStillFrames; ++frame) {
        ring.Ctrl();
    }
    EXPECT_TRUE(isHeld()) << "still again after the turn";
    ring.ChangeCarID(2, 5);
    ring.Ctrl();
    EXPECT_FALSE(isHeld()) << "a car in front is changed";
    ring.Remove();
    EXPECT_FALSE(isHeld());
}

}  // namespace
}  // namespace test
