/*
 * Loads real convention and name plate pictures and checks the texture index each one gets, its
 * width on the graphics side and its release. Each test runs twice, with the load-request worker
 * and without it, and the same results must come out. A test starts a load, polls through
 * IsLoading or Finish until it has settled, and only then looks at indices. The fixture brings up
 * graphics, files, worker and manager in that order and takes the manager down first.
 */
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/System/File/LoadRequest.h"
#include "engine/Display/GLContext.h"
#include "tests/APP/Game/Ghost/GhostTest.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

// The index reported for a picture that is not loaded.
constexpr std::uint32_t kNone = 0x7F000000;
constexpr std::uint32_t kConventions = 0x56000000;
constexpr std::uint32_t kPlates = 0x53000000;
// Each kind of plate picture has its own block of 576 indices. Within a block, neighbouring plates
// lie 24 indices apart, counted from plate 1.
constexpr std::uint32_t kPlateRange = 24 * 4 * 6;

/// With the load-request worker, and without it.
class CompetitionTextures : public test::GraphicsTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        m_directory.emplace();
        ASSERT_TRUE(Sys::File::Initialize());
        test::UseData({"data/MENU/GhostCompetitionTargetResource"});
        if (GetParam()) {
            // The graphics hooks are set before Initialize, so they are in place when the worker
            // starts. The shared pointer's deleter destroys the context when its last owner lets
            // go.
            LoadRequest::SetGraphics({
                .createContext = [] { return std::shared_ptr<void>(qoGLContextCreateShared(), qoGLContextDestroy); },
                .wait = qoGLWait,
            });
            LoadRequest::Initialize();
        }
        GhostCompetitionTargetMgr::Create();
        m_pResource = GhostCompetitionTargetMgr::GetResource();
    }

    void TearDown() override {
        // The manager goes first, while the request system, the file system and the graphics its
        // resources were loaded with are still up. Finalize is called in the run without a worker
        // as well.
        GhostCompetitionTargetMgr::Destroy();
        LoadRequest::Finalize();
        Sys::MessageDBManager::Finalize();
        Sys::File::Finalize();
        GraphicsTest::TearDown();
    }

    bool IsLoading() {
        if (GetParam()) {
            // With the worker, requests move on only when Update is called, so polling the
            // resource alone could wait for ever.
            LoadRequest::GetInstance()->Update();
        }
        return m_pResource->IsLoading();
    }

    void Finish() {
        ASSERT_TRUE(test::WaitUntil([&] { return !IsLoading(); }));
    }

    static int GetWidth(std::uint32_t index) {
        int width = 0;
        int height = 0;
        qoTextureGetSize(index, &width, &height);
        return width;
    }

    std::optional<test::ScratchDirectory> m_directory;
    GhostCompetitionTargetResourceInterface* m_pResource = nullptr;
};

TEST_P(CompetitionTextures, AConventionBringsItsTitlesAndAwardsAndTakesThemAway) {
    m_pResource->LoadConventionResource(kCompetitionLoadMenu, 2);
    m_pResource->LoadNamePlateTexture(kCompetitionLoadMenu, 7, 0);
    Finish();
    // Plate 7 starts at 6 * 24 = 144 in the first block, and this icon lies 8 further on, at 152.
    const std::uint32_t icon = kPlates + 6 * 24 + 5 + 3;
    EXPECT_EQ(m_pResource->GetConventionTextureIndex(kConventionFinalTitle, 2), kConventions + 7);
    // The race banner belongs to the race load, so the menu load leaves it without an index.
    EXPECT_EQ(m_pResource->GetConventionTextureIndex(kConventionRaceBanner, 2), kNone);
    EXPECT_EQ(m_pResource->GetNamePlateTextureIndex(kNamePlateIcon, 7, 1), icon);
    EXPECT_EQ(GetWidth(kConventions + 7), 512);
    EXPECT_EQ(GetWidth(icon), 64);
    EXPECT_EQ(m_pResource->GetNamePlateDispInfo(7)->GroupMaxNum, 4);

    m_pResource->LoadConventionResource(kCompetitionLoadRace, 2);
    // Bit n - 1 stands for plate n, so bits 0 and 6 ask for plates 1 and 7. Plate 7 must keep the
    // icon it already has.
    m_pResource->LoadTakeAwardNamePlateTexture(0b100'0001);
    Finish();
    EXPECT_EQ(m_pResource->GetConventionTextureIndex(kConventionRaceBanner, 2), kConventions + 8);
    EXPECT_EQ(m_pResource->GetNamePlateTextureIndex(kNamePlateSmall, 1, 0), kPlates + 3 * kPlateRange);
    EXPECT_EQ(m_pResource->GetNamePlateTextureIndex(kNamePlateIcon, 7, 1), icon) << "it was there already";

    m_pResource->UnloadConventionResource(kCompetitionLoadRace);
    m_pResource->UnloadConventionResource(kCompetitionLoadMenu);
    EXPECT_EQ(m_pResource->GetConventionTextureIndex(kConventionFinalTitle, 2), kNone);
    EXPECT_EQ(m_pResource->GetNamePlateTextureIndex(kNamePlateIcon, 7, 1), kNone);
    // The icon's texture itself must be gone, not just its index. The small award plate stays,
    // since unloading the two convention loads does not release it.
    EXPECT_NE(GetWidth(icon), 64);
    EXPECT_EQ(GetWidth(kPlates + 3 * kPlateRange), 128);
}

TEST_P(CompetitionTextures, WhileNoCompetitionIsHeldNothingIsLoadedAndNoErrorLogged) {
    const std::string log = test::CaptureLog([&] {
        for (const GHOST_COMPETITION_LOAD_TYPE loadType : {kCompetitionLoadMenu, kCompetitionLoadRace}) {
            // Convention 0 means that none is held. The call still counts as a load, so the unload
            // that follows it reports no error.
            m_pResource->LoadConventionResource(loadType, 0);
            EXPECT_FALSE(IsLoading());
            m_pResource->UnloadConventionResource(loadType);
        }
    });
    EXPECT_EQ(log.find("Err]"), std::string::npos) << log;
    // An unload without a load is still reported.
    EXPECT_NE(test::CaptureLog([&] { m_pResource->UnloadConventionResource(kCompetitionLoadMenu); }).find("Err]"),
              std::string::npos);
}

TEST_P(CompetitionTextures, ARacePlateIsLoadedByColourAndMayBeDroppedHalfWay) {
    const auto getIndex = [&](int color) { return m_pResource->GetNamePlateTextureIndex(kNamePlateRace, 5, color); };
    // The plate is dropped after 0 to 5 polls, so the unload meets the load at different stages.
    // Whatever the stage, nothing may be left loading and no index may remain.
    for (int polls = 0; polls < 6; ++polls) {
        m_pResource->LoadNamePlateTexture(kCompetitionLoadRaceNamePlate, 5, 0);
        for (int poll = 0; poll < polls; ++poll) {
            // Called for its effect: the poll moves the load on, and the result does not matter
            // here.
            IsLoading();
            test::FinishFrame();
        }
        m_pResource->UnloadNamePlateTexture(kCompetitionLoadRaceNamePlate);
        EXPECT_FALSE(IsLoading());
        EXPECT_EQ(getIndex(0), kNone);
    }
    for (const int color : {0, 1}) {
        m_pResource->LoadNamePlateTexture(kCompetitionLoadRaceNamePlate, 5, color);
        Finish();
        // Race plates use the third block, so plate 5 in colour 0 is at 2 * 576 + 4 * 24 = 1248
        // and colour 1 at 1249. Colour 1 is loaded without an unload in between.
        EXPECT_EQ(getIndex(color), kPlates + 2 * kPlateRange + 4 * 24 + color);
        EXPECT_EQ(GetWidth(getIndex(color)), 256);
    }
    EXPECT_EQ(getIndex(4), kNone);
}

INSTANTIATE_TEST_SUITE_P(Worker, CompetitionTextures, testing::Bool());

}  // namespace
