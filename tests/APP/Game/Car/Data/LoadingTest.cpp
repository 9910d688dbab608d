/*
 * Exercises CarModelManager with real and damaged data: queued and immediate loading, slots, index
 * tables, lamp and tyre records, and release. Queued calls return early and the data arrives while
 * update is pumped, so a test calls Finish or its own wait before it looks at textures and models.
 * Banks and index bases come from the fixture and must not overlap between cars that are loaded
 * together. Many tests also capture the log, where a missing file shows up by name, and an empty
 * log means a complete load.
 */
#include <atomic>
#include <future>
#include <optional>
#include <string_view>

#include "APP/Game/Car/Loading/CarDataRequest.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Thread/Mutex.h"
#include "tests/APP/Game/Car/Data/CarDataTest.h"
#include "tools/Model/ModelWriter.h"
#include "tools/Xmd/XmdWriter.h"

namespace {

using CarFile::EntryId;

class CarLoading : public test::CarDataTest {
protected:
    // The size has to be set here, because gtest runs the constructor before SetUp.
    CarLoading() {
        m_settings.width = 512;
        m_settings.height = 256;
    }

    static CarPartsSelection StockParts() {
        CarPartsSelection selection;
        // Takes as many ids from the front of the list as there are part groups, so the list must
        // start with one stock part per group, in group order.
        std::copy_n(CAR_PARTS_ID_LIST.begin(), selection.size(), selection.begin());
        return selection;
    }

    /// What a race asks for.
    void QueueRace(int carId, const VinylLayer& layer, const CarPartsSelection& selection) {
        WheelColorMap wheels;
        wheels.set(17, 1);
        m_cars.readCommonTexAsync(kCommonBank);
        m_cars.readTexCarAsync(RequestFor(carId, layer), carId, kCarBank, false);
        // The same car is queued twice. The repeat must not log anything or leave textures behind
        // after term.
        m_cars.readTexCarAsync(RequestFor(carId, layer), carId, kCarBank, false);
        m_cars.readNumberPlateAsync({carId, 13, 24, 0}, kPlateBank);
        m_cars.readWheelTexAsync(wheels, kWheelBank);
        m_cars.readTireModelAsync(kTireBase);
        m_cars.readWheelModelAsync(wheels, kWheelBase);
        m_cars.readModelAsync(carId, kModelBase, &selection);
        for (int traffic = kFirstTrafficCarId; traffic < kCarIdCount; ++traffic) {
            m_cars.readTexCarBankAsync(traffic, 200);
            m_cars.readModelOther(traffic, kModelBase + 781 * traffic);
        }
    }

    static void ReplaceModels(int carId, std::initializer_list<std::uint32_t> ids) {
        // The ids share one small triangle, since the tests look at which index a model lands on
        // and not at its shape.
        tools::ModelMesh mesh = {.passes = {tools::Material()}};
        mesh.AddTriangle({{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}});
        Tools::XmdWriter file;
        for (const std::uint32_t id : ids) {
            file.Add(tools::WriteModel({.groups = {{.meshes = {mesh}}}}), id);
        }
        Replace(CarFile::Models(getCarIdName(carId)), file.Build());
    }

    static void ExpectNothingLeft() {
        // These banks reach past the highest one in use, kCarBank + 33 for a twelfth car.
        for (int bank = 200; bank < 240; ++bank) {
            EXPECT_EQ(qoTextureGetCount(bank), 0) << bank;
        }
        for (int index = 0; index < 781 * kCarIdCount; ++index) {
            // The wheel models start 146 above kTireBase, so the second range covers them too.
            // ASSERT stops at the first leftover instead of printing thousands.
            ASSERT_FALSE(HasModel(kModelBase + index) || HasModel(kTireBase + index)) << index;
        }
    }
};

TEST_F(CarLoading, ARaceLoadsOnlyWhatItsCarWears) {
    const VinylLayer layer = {.aero = CAR_PARTS_ID_AERO_C, .type = 12, .color = 4};
    CarPartsSelection selection = StockParts();
    selection[kGroupAero] = CAR_PARTS_ID_AERO_C;
    selection[kGroupMuffler] = CAR_PARTS_ID_MUFFLER_TWO_C;
    selection[kGroupWing] = CAR_PARTS_ID_WING_B;
    QueueRace(19, layer, selection);
    // Finish runs inside the capture because files are read while update is pumped, and a
    // complaint would come then.
    EXPECT_EQ(test::CaptureLog([&] { Finish(); }), "");
    EXPECT_EQ(m_cars.getCarSlot(19), 0);

    CarModelIndices models;
    ASSERT_TRUE(m_cars.getCarModelIdx(models, 19, {17, 1, 1}, 0));
    for (const int part : {0, 11, 44, 87, 106, 172, 175, 176, 183, 184}) {
        EXPECT_TRUE(HasModel(models[part])) << part;
    }
    EXPECT_EQ(models[CAR_PARTS_ID_WHEEL_R], kWheelBase);
    // Aero kit C and wing B were chosen, so the stock kit and the other wing are not loaded and
    // their entries hold -1.
    EXPECT_EQ(models[CAR_PARTS_ID_AERO], -1);
    EXPECT_EQ(models[CAR_PARTS_ID_WING_N_N], -1);

    CarVinylTexIndices textures;
    m_cars.getCarVinylTexIdx(textures, 19, layer, {19, 13, 24, 0});
    // A car's 2436 texture indices are seven blocks of 348. Aero kit C uses the fourth, so its
    // body starts at 3 * 348 = 1044 above the car's base.
    EXPECT_EQ(textures.body, RequestFor(19).textureBase + 3 * 348);
    // The plain body takes three indices, and the vinyl versions follow in threes; this one lies
    // 22 sets further on.
    EXPECT_EQ(textures.bodyVinyl, textures.body + 3 + 3 * 22);
    EXPECT_EQ(textures.bodyPlain, 0x3000C350);
    EXPECT_EQ(textures.frame, 0x303DCC50 + 240);
    for (const int index : {textures.body + 2, textures.bodyVinyl + 2, textures.bonnetVinyl, textures.bodyPlain,
                            textures.number, textures.place, textures.frame, 0x30000000 + 50300 + 1030, 0x3000C3B4,
                            m_cars.getCarLogoTex(19, 1, kLogoSmall, kRaceLogos)}) {
        EXPECT_TRUE(HasTexture(index)) << std::hex << index;
    }
    // The block after the stock one belongs to a kit this car does not wear, so it must stay
    // empty.
    EXPECT_FALSE(HasTexture(RequestFor(19).textureBase + 348));
    EXPECT_NE(m_cars.getCarLogoTex(19, 0, kLogoSmall, kRaceLogos), m_cars.getCarLogoTex(19, 1, kLogoSmall, kRaceLogos));
    EXPECT_NE(m_cars.getShadowData(19), nullptr);

    CarLampRecord lamps;
    EXPECT_TRUE(m_cars.getTailLamp(187, lamps, 5));
    EXPECT_EQ(lamps.count, 2);
    // Releasing the parts' textures drops body and vinyl while the car is still held; term then
    // has to clear the rest.
    m_cars.releasePartsTex(19);
    EXPECT_FALSE(HasTexture(textures.body) || HasTexture(textures.bodyVinyl));
    m_cars.term();
    ExpectNothingLeft();
}

TEST_F(CarLoading, MissingAndDamagedFilesAreNamedAndPassedOver) {
    for (const char* path : {"data/Car/tex", "data/Car/numberPlate", "data/Car/vinyl", "data/Car/wheel", "data/Car/lua",
                             "data/Car/PLC_S30.tex"}) {
        Remove(path);
    }
    // The file exists but holds 64 bytes of the value 7, so it is the parser that has to turn it
    // down, not the file lookup.
    Replace("data/Car/OTH_RC2.mdl", common::Bytes(64, 7));
    const std::string log = test::CaptureLog([&] {
        m_cars.readTexCarAsync(RequestFor(8), 8, kCarBank + 3, false);
        m_cars.readModelAsync(8, kModelBase + 781, nullptr);
        QueueRace(0, {.type = 1}, StockParts());
        Finish();
    });
    for (const char* name : {"cmn_car_logo_s33.qot", "place_normal_Tokyo.qot", "TYPE_01_c1.tex", "SWH_TE37.mdl",
                             "OTH_RC2.mdl", "PLC_S30.tex", "getTirePos_PLC_BNR34.lua"}) {
        EXPECT_NE(log.find(name), std::string::npos) << name;
    }
    // Car 0 still has its model: a file that fails must not stop the jobs after it.
    EXPECT_TRUE(HasModel(kModelBase));
    EXPECT_EQ(m_cars.getCarLogoTex(0, 0, kLogoSmall, kRaceLogos), -1);
    EXPECT_EQ(m_cars.getOtherCarSlot(188), 4);
}

TEST_F(CarLoading, JobsRunOnceEachWhileTheMainThreadAsksQuestions) {
    const WheelColorMap wheels = WheelColorMap::Full();
    m_cars.requestReadCommonTex(kCommonBank);
    m_cars.requestReadWheelTex(wheels, kWheelBank);
    m_cars.requestReadTireModel(kTireBase);
    m_cars.requestReadWheelModel(wheels, kWheelBase);
    for (const int carId : {22, 22, 57}) {
        // % and * bind from the left, so car 22 gets kCarBank + 0 and car 57 gets kCarBank + 3.
        // Car 22 is asked for twice and must still take one slot, which leaves slot 1 for car 57.
        m_cars.requestReadTexCar(RequestFor(carId), carId, kCarBank + carId % 2 * 3, true);
        m_cars.requestReadModel(carId, kModelBase + 781 * carId, nullptr);
    }
    m_cars.readTexCarVinylRequest(RequestFor(22, {.type = 7}), 22, kCarBank + 2, true);
    m_cars.requestReadNumberPlate({22, 1, 0, kAllPlateKinds}, kPlateBank);
    m_cars.requestReadLogoTex(57, 200, true);
    CarVinylTexIndices textures;
    const std::string log = test::CaptureLog([&] {
        ASSERT_TRUE(test::WaitUntil([&] {
            // The result of update is kept before the question is asked, so the last pass fills
            // textures after the last job is in. Returning early would leave indices from an
            // unfinished load.
            const bool isDone = m_cars.update();
            m_cars.getCarVinylTexIdx(textures, 22, {.bonnet = 25, .type = 7, .cusColor = 1}, {22, 1, 97, 2});
            return isDone;
        }));
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(m_cars.getCarSlot(57), 1);
    EXPECT_TRUE(m_cars.isWheelLoaded(43, 1));
    EXPECT_FALSE(m_cars.isWheelLoaded(43, 2));
    EXPECT_NE(textures.bodyPlain, CarIndex::kClearVinyl);
    EXPECT_NE(textures.bodyVinyl, CarIndex::kClearVinyl);
    EXPECT_TRUE(HasTexture(textures.place));
    // The question passes 97 where the load request passed 0, and the answer is the first frame.
    EXPECT_EQ(textures.frame, CarIndex::PlateFrame(0));
    EXPECT_TRUE(HasTexture(m_cars.getCarLogoTex(80, 0, kLogoLarge, kMenuLogos)));

    // The manager is shut down with a job just queued. Whether the worker has begun it or not, it
    // must go idle and leave no texture or model behind.
    m_cars.requestReadTexCar(RequestFor(0), 0, kCarBank + 6, true);
    m_cars.term();
    ASSERT_TRUE(test::WaitUntil([] { return LoadRequest::GetInstance()->IsIdle(); }));
    ExpectNothingLeft();
}

// On a terminal a texture upload waits for the render mutex, which the test holds to keep a job inside its car's
// textures while the main thread asks about a car that is already in.
TEST_F(CarLoading, QuestionsAboutACarInItsSlotDoNotWaitForAJobLoadingAnother) {
    LoadCar(22);
    // The log hook is a plain function pointer, so its lambda cannot capture and the flag has to
    // be static. It is cleared by hand because a static keeps its value when the test is repeated.
    static std::atomic<bool> s_isInTextures;
    s_isInTextures = false;
    Sys::SetLogHook([](unsigned, const char* text) {
        if (std::string_view(text).find("].readTexCar() Bank") != std::string_view::npos) {
            s_isInTextures = true;
        }
    });
    Sys::Util::SetTerminalQuery([] { return true; });
    std::optional<VXL::ScopedLock> render(std::in_place, Sys::Util::GetRenderMutex());
    m_cars.requestReadTexCar(RequestFor(57), 57, kCarBank + 3, true);
    // update has to be pumped here too, so that the job gets going. The log line tells that the
    // worker has entered readTexCar, where the held mutex stops it.
    const bool isHeld = test::WaitUntil([&] {
        m_cars.update();
        return s_isInTextures.load();
    });

    CarPartsPos tires;
    qoVector4 bound;
    CarLampRecord lamps;
    // The questions run on a thread of their own, so if they block, this thread can still time out
    // and release the mutex. They also expect car 57 to have no slot yet, as its load is not
    // finished.
    auto answers = std::async(std::launch::async, [&] {
        return m_cars.getTireRecord(22, tires) && m_cars.getBodyBound(22, bound) && m_cars.getHeadLight(22, lamps, 0) &&
               m_cars.getShadowData(22) != nullptr && m_cars.getCarTexBank(22) == kCarBank &&
               m_cars.getCarSlot(57) == -1;
    });
    // Only a failing run waits this long: the questions take no time, and before the mend they never returned.
    const bool isAnswered = answers.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The mutex must be free before get, since blocked questions could return only once the job
    // has gone on.
    render.reset();
    const bool areAnswersRight = answers.get();
    Finish();
    Sys::Util::SetTerminalQuery(nullptr);
    Sys::SetLogHook(nullptr);

    // The assertions wait until the lock, the query and the hook are put back. A failing ASSERT
    // returns from the test at once and would leave the hooks set for the next one.
    ASSERT_TRUE(isHeld);
    EXPECT_TRUE(isAnswered);
    EXPECT_TRUE(areAnswersRight);
    EXPECT_EQ(m_cars.getCarSlot(57), 1);
    EXPECT_EQ(m_cars.getCarTexBank(57), kCarBank + 3);
}

TEST_F(CarLoading, AThirteenthCarNeedsAFreedSlot) {
    for (int carId = 0; carId < 12; ++carId) {
        // Twelve cars fill the twelve slots, with banks three apart: car 5 sits in kCarBank + 15.
        LoadCar(carId, kCarBank + 3 * carId);
    }
    // With no slot free the call returns 0 and the car is not taken in.
    EXPECT_EQ(m_cars.readTexCar(RequestFor(12), 12, kCarBank, true), 0);
    m_cars.releaseData(5, true);
    EXPECT_FALSE(HasModel(kModelBase + 781 * 5) || HasModel(kModelBase + 781 * 5 + 761));
    // Car 12 moves into the bank and the slot that car 5 has just left.
    LoadCar(12, kCarBank + 15);
    EXPECT_EQ(m_cars.getCarSlot(12), 5);
}

TEST_F(CarLoading, MasksShareAModelAndTheFirstEntryWins) {
    // Bit n of a mask stands for part id + n. 8 with 0b101 covers parts 8 and 10, so the plain
    // entry 10 after it comes too late. 240 with 0b1000 gives 243, and neither that nor 0xFFFFFFFF
    // may show up in the table.
    ReplaceModels(0, {EntryId::Make(8, 0b101), 10, EntryId::Make(240, 0b1000), 0xFFFFFFFF,
                      EntryId::Make(116, 0b110) | 3 << EntryId::kTypeShift});
    LoadCar(0);
    CarModelIndices models;
    m_cars.getCarModelIdx(models, 0, {}, 3);
    CarModelIndices expected = makeUnsetIndices<kCarPartsCount>();
    expected[8] = expected[10] = kModelBase + 8;
    // 116 with 0b110 covers parts 117 and 118. Both point to one model, placed by the lowest bit
    // that is set, hence the + 1.
    expected[117] = expected[118] = kModelBase + 243 + 259 + 21 + 1;
    EXPECT_EQ(models, expected);
    m_cars.releaseData(0, true);
    // The second model for part 10 lost its place in the table, so this also proves that it was
    // not left loaded without an owner.
    ExpectNothingLeft();
}

TEST_F(CarLoading, ARequestWithoutTheCarTakesTheBonnetsItNamesButNoAeroKit) {
    VinylRequest request = RequestFor(22, {.aero = CAR_PARTS_ID_AERO_A, .bonnet = CAR_PARTS_ID_BONNET_3});
    // The layer still names a kit and a bonnet, but without a car in the request the kit is
    // ignored: body stays -1 while the bonnet's texture is there.
    request.carId = CAR_ID_NON;
    m_cars.readTexCar(request, 22, kCarBank, false);
    CarVinylTexIndices textures;
    m_cars.getCarVinylTexIdx(textures, 22, request.layers[0], {});
    EXPECT_EQ(textures.body, -1);
    EXPECT_EQ(textures.bonnet, request.textureBase + 2 * 348 + 174);
    EXPECT_TRUE(HasTexture(textures.bonnet));
}

TEST_F(CarLoading, ARivalTakesTheFirstPartOfEachGroupAndOneSetOfLamps) {
    CarPartsSelection selection = StockParts();
    selection[kGroupAero] = CAR_PARTS_ID_AERO_F;
    // A group set to -1 is left out, whereas the kit F chosen above is replaced by the group's
    // first part.
    selection[kGroupMirror] = -1;
    m_cars.readTexCar(RequestFor(90), 90, kCarBank, false);
    m_cars.readModel(90, kModelBase, &selection);
    const CarModelIndices& models = *m_cars.getModelIndexTable(90);
    EXPECT_EQ(models[CAR_PARTS_ID_AERO], kModelBase + CAR_PARTS_ID_AERO);
    EXPECT_EQ(models[CAR_PARTS_ID_AERO_F], -1);
    EXPECT_EQ(models[CAR_PARTS_ID_S_MIRROR], -1);
    CarLampRecord lamps;
    m_cars.getHeadLight(90, lamps, 7);
    // One set holds both lamps. Asking for set 1 succeeds in clearing the record, so the count of
    // 2 from the call before does not linger.
    EXPECT_EQ(lamps.count, 2);
    m_cars.getHeadLight(90, lamps, 1);
    EXPECT_EQ(lamps.count, 0);
    CarPartsPos tires;
    m_cars.getTireRecord(90, tires);
    EXPECT_EQ(tires.param.wheel, 34);
    EXPECT_EQ(tires.heightDown[1], 0);
}

TEST_F(CarLoading, AScriptThatDoesNotKnowTheCarLendsItTheLampsOfTheFirst) {
    Remove("data/Car/lua");
    // ExistTirePosName answers 0.5, which does not count as knowing the car. The lamps are then
    // asked for under the first car's name, which gives 9 instead of 1, while GetTirePos still
    // gets the car's own name.
    test::WriteFile(CarFile::TireScript("PLC_S30"), std::string_view(R"(
        function ExistTirePosName(name) return 0.5 end
        function GetHeadLightNum_B(name) return name == "PLC_BNR34" and 9 or 1 end
        function GetHeadLightPos_B(name, index, axis) return 10 * index + axis end
        function GetMuffler_ANum_F(name) return 3 end
        function GetTirePos(name, tire, axis) return name == "PLC_S30" and tire or -1 end)"));
    LoadCar(8);
    CarLampRecord lamps;
    m_cars.getHeadLight(8, lamps, 2);
    EXPECT_EQ(lamps.count, 9);
    // The script returns 10 * index + axis, so lamp 3 reads 30, 31, 32.
    EXPECT_EQ(lamps.position[3], (qoVector3{30, 31, 32}));
    CarMufflerRecord pipes;
    m_cars.getMuffler(8, pipes, 6, true);
    // Three pipes are counted, but the script has no function for their positions, so those stay
    // zero. The missing height likewise falls back to 0.2.
    EXPECT_EQ(pipes.isPresent, (std::array{true, true, true, false}));
    EXPECT_EQ(pipes.position[0], qoVector3());
    CarPartsPos tires;
    m_cars.getTireRecord(8, tires);
    EXPECT_EQ(tires.tirePosition[2].x, 2);
    EXPECT_FLOAT_EQ(tires.heightDown[1], 0.2f);
}

TEST_F(CarLoading, ABodyDrawsWhatLiesOnItsPaintFirstAndTheFloorThatThePaintHidesLast) {
    using namespace Sys::Shader;
    LoadCar(0);
    CarModelIndices models;
    ASSERT_TRUE(m_cars.getCarModelIdx(models, 0, {}, 0));
    QO::Model::MaterialList* list = nullptr;
    ASSERT_NE(qoModelGetMaterialList(models[CAR_PARTS_ID_BODY], &list), 0);
    const int count = list->GroupMeshCount(0);
    // The checks look at the first mesh and at the last two, which have to be three different
    // ones.
    ASSERT_GE(count, 3);
    const auto shaderOf = [&](int mesh) { return list->LayerShader(0, mesh, 0); };
    const auto textureOf = [&](int mesh) { return list->LayerTexture(0, mesh, 0, 0); };
    // The black trim lies on the paint, and the black floor lies inside it: one surface in two meshes.
    EXPECT_EQ(shaderOf(0), static_cast<std::int32_t>(MakeIndex(kCategoryPlain, kCarVtxLamb)));
    EXPECT_EQ(shaderOf(count - 1), shaderOf(0));
    EXPECT_EQ(textureOf(count - 1), textureOf(0));
    EXPECT_EQ(shaderOf(count - 2), static_cast<std::int32_t>(MakeIndex(kCategoryPlain, kCarBody)));
    // No mesh before the second to last uses the paint's shader, so the paint is one mesh and
    // whatever lies on it is drawn earlier.
    for (int mesh = 0; mesh < count - 2; ++mesh) {
        EXPECT_NE(shaderOf(mesh), shaderOf(count - 2)) << mesh;
    }
    qoModelReleaseMaterialList(list);
}

TEST_F(CarLoading, EveryCarLoadsWithoutComplaintAndFitsTheRaceLibrary) {
    const std::string log = test::CaptureLog([&] {
        m_cars.readAllNumberPlates(kPlateBank);
        m_cars.readTireModel(kTireBase);
        // Each car is released before the next one comes, so one bank serves them in turn. Plates
        // and tyres are shared and are loaded once, before the loop.
        for (int carId = 0; carId < kFirstTrafficCarId; ++carId) {
            LoadCar(carId, kCarBank, {.type = carId % kVinylTypeCount});
            CarPartsPos tires;
            CarModelIndices models;
            ASSERT_TRUE(m_cars.getTireRecord(carId, tires) && m_cars.getCarModelIdx(models, carId, {}, 0));
            EXPECT_TRUE(HasModel(models[CAR_PARTS_ID_TIRE_RL]) && HasModel(models[CAR_PARTS_ID_WHEEL_L])) << carId;
            const auto& [front, left, rear, rearLeft] = tires.tirePosition;
            // Tyres must sit between 4 and 40 from the car's middle. The rear axle is on the
            // negative side of z, so its sign is turned first.
            for (const float distance : {front.x, front.z, rear.x, -rear.z}) {
                EXPECT_NEAR(distance, 22, 18) << carId;
            }
            m_cars.releaseData(carId, true);
        }
    });
    EXPECT_EQ(log, "");
}

TEST_F(CarLoading, EveryDressUpPartChangesThePicture) {
    using namespace Sys::Shader;
    Initialize();
    Load(kGroupEdit);
    // Shaders load in the background, and drawing before they are in would give pictures that
    // prove nothing.
    while (IsLoading()) {
    }
    m_cars.readCommonTex(kCommonBank);
    CarResource::LoadTextureFile(CarFile::kMenuCubeMap, 0x70000000, 1, kCommonBank);
    LoadCar(0);
    // Draws the stock body together with one part. The cube map index has to match the one loaded
    // above, and the texture base has to be that of car 0, whose model is drawn.
    const auto draw = [&](int partId) {
        return test::Render([&] {
                   const qoVector3 eye = {20, 17, 36};
                   const qoVector3 target = {};
                   const qoVector3 up = {0, 1, 0};
                   qoCameraLookAt(&eye, &target, &up);
                   CarParam param = {.envTexture = 0x70000000,
                                     .light = {{0, 1, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, {0.4f, 0.4f, 0.4f, 1}}};
                   ApplyCarParam(param);
                   SetCurrent(kVariantMenu);
                   qoTextureSetIndexBase(RequestFor(0).textureBase);
                   qoModelDraw(kModelBase + CAR_PARTS_ID_BODY);
                   qoModelDraw(kModelBase + partId);
               })
            .pixels;
    };
    // The first picture shows the second body piece. A part that draws nothing or looks like an
    // earlier one repeats a picture already in the list and fails.
    std::vector<std::vector<test::Pixel>> pictures = {draw(CAR_PARTS_ID_BODY_2)};
    // Both ends of a range are included, so a single part is written with the same number twice.
    // That makes 27 parts, compared with one another as well as with the first picture.
    for (const auto& [first, last] : {std::pair{8, 14}, {22, 27}, {48, 51}, {58, 58}, {79, 79}, {86, 92}, {192, 192}}) {
        for (int partId = first; partId <= last; ++partId) {
            const std::vector<test::Pixel> picture = draw(partId);
            EXPECT_EQ(std::ranges::count(pictures, picture), 0) << getCarPartsIdName(partId);
            pictures.push_back(picture);
        }
    }
    Finalize();
}

TEST_F(CarLoading, ADataRequestServesOneFileUntilItIsReset) {
    CarDataRequest request;
    const auto serve = [&] {
        return test::WaitUntil([&] {
            request.Update();
            return request.isDone();
        });
    };
    request.CallCreateFileName(std::string("sim:") + CarFile::kMenuCubeMap, 0x70000000, 1, 16);
    // The request is already taken by the first file, so this call must have no effect until
    // reset.
    request.CallCreateFileName("sim:other", 0x70000001, 1, 16);
    ASSERT_TRUE(serve());
    EXPECT_TRUE(HasTexture(0x70000000));

    request.reset();
    ConvFileData file(CarFile::kTireTexture);
    // The size is read before takeData moves the bytes out of the file object.
    const std::size_t size = file.getBytes().size();
    qoMemoryPtr<> bytes = file.takeData();
    request.SetTextureParm(bytes, size, 0x70000001, 1, 16);
    ASSERT_TRUE(serve());
    // One texture from the file name and one from memory: reset frees the request for new work but
    // leaves the texture it made.
    EXPECT_EQ(qoTextureGetCount(16), 2);
}

}  // namespace
