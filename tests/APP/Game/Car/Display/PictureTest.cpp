/*
 * Draws cars through CarDispManager into the race scene, reads the pixels back and judges them by
 * counting red, blue or changed ones. The fixture is also the scene's event source: a test puts
 * poses into m_poses, and the cars drawn in a race stand where these say. A race test calls
 * StartRace, which waits for the files, then sets the poses and shoots. A menu test calls
 * StartMenus once, then Create for a slot, then ShootMenu. TearDown checks that the manager has
 * given back its textures and models, so each test also tests the release.
 */
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/CarEffectLink.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "rig/Driver/Driver.h"
#include "rig/Driver/RaceSetups.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace {

using namespace Game;
using k529::protobuf::Car;
using test::Picture;
using test::Pixel;

// StartMenus loads the menu's cube map under this texture number and into this bank, which lies
// outside the banks 200 to 239 that TearDown expects to be empty.
constexpr std::uint32_t kCubeMap = 0x70000000;
constexpr int kCubeBank = 16;
constexpr int kRedPaint = 3;  // A custom colour; car 0's first default colour is blue.

// ResetCar comes first because the model and the dress-up are written over the values it leaves.
// Without a dress-up the car has the default one.
Car MakeCar(int carId, const Mode::DressUp& dressUp = {}) {
    Car car;
    Mode::ResetCar(car);
    car.set_visual_model(carId);
    Mode::SetDressUp(car, dressUp);
    return car;
}

// A pixel is red when its red is over 60 and more than twice both other channels. Grey has equal
// channels and can never pass, so the studio's background does not count.
int CountRed(const Picture& picture) {
    return std::ranges::count_if(picture.pixels, [](Pixel p) { return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b; });
}

// Blue is compared with red only, so a greenish blue such as (30, 80, 100) counts too.
int CountBlue(const Picture& picture) {
    return std::ranges::count_if(picture.pixels, [](Pixel p) { return p.b > 60 && p.b > 2 * p.r; });
}

// Small differences, within the 16 handed to LooksLike, are ignored. Both pictures must have the
// same size, as the second is read by the first one's index.
int CountChanged(const Picture& a, const Picture& b) {
    int count = 0;
    for (std::size_t index = 0; index < a.pixels.size(); ++index) {
        count += !a.pixels[index].LooksLike(b.pixels[index], 16);
    }
    return count;
}

// Builds the pose of a car standing still at x and z, at the heights its shape record gives.
// Wheels 0 and 1 take the front axle, 2 and 3 the rear; even wheels lie at plus the axle's x and
// odd ones at minus, so wheel 3 stands at x - vRear.x.
rk::SInfoCarDisp Park(int carId, float x, float z = 0.0f) {
    rk::SConfigCarInfo shape;
    getCarShapeInfo(shape, carId, 0, false);
    rk::SInfoCarDisp pose;
    pose.body.t = {x, shape.vFront.y, z};
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        const rk::Vec3 tire = wheel < 2 ? shape.vFront : shape.vRear;
        pose.wheel[wheel].t = {x + (wheel % 2 == 0 ? tire.x : -tire.x), tire.y, z + tire.z};
    }
    return pose;
}

/// Cars stand in a grey studio, as an event scene would place them.
class CarPictureTest : public test::CourseFixture, SceneEventSource {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        LinkData("data/Car");
        LinkData("data/Font");
        Open(Mode::kMapMetro, false);
        SceneManager::SetEventSource(this);
        SceneManager::SetEnvLightUpdate(false);
        // The light's colours have equal red, green and blue, so they do not tint the paint that
        // CountRed and CountBlue look for.
        SceneManager::SetCameraLight(kSceneRace,
                                     {{0.4f, 0.8f, -0.4f, 0}, {0.7f, 0.7f, 0.7f, 1}, {0.4f, 0.4f, 0.4f, 1}});
        LookFrom({28, 14, -44});
        CarDispManager::Initialize();
        m_cars = CarDispManager::GetInstance();
    }

    void TearDown() override {
        // The manager must go first, since everything below checks what it leaves behind.
        CarDispManager::Finalize();
        for (int bank = 200; bank < 240; ++bank) {
            EXPECT_LE(qoTextureGetCount(bank), 0) << bank;
        }
        for (int display = 0; display < 20; ++display) {
            EXPECT_EQ(qoTextureGetSize(CAR_COLOR_TEXID(display, NEON), nullptr, nullptr), 0) << display;
        }
        // The tyres and wheels lie below the cars' models, which lie by index number.
        constexpr std::uint32_t kCarModels[][2] = {{0x30000000, 0x30001000}, {0x30100000, 0x30100000 + 781 * 189}};
        // The second range holds 781 model numbers for each of 189 car indices. A result of 0 from
        // qoModelGetMaterialList means that no model is left under the number.
        for (const auto [first, end] : kCarModels) {
            for (std::uint32_t model = first; model < end; ++model) {
                QO::Model::MaterialList* list = nullptr;
                ASSERT_EQ(qoModelGetMaterialList(model, &list), 0) << std::hex << model;
            }
        }
        // The scene manager holds a pointer to this fixture, which must be taken back before the
        // fixture is destroyed.
        SceneManager::SetEventSource(nullptr);
        CourseFixture::TearDown();
    }

    // Changes only the viewpoint and angle of the current race camera. It aims at a point 4 units
    // above the origin, where the tests park their cars.
    static void LookFrom(const qoVector3& eye) {
        SceneView view = SceneManager::GetCamera(kSceneRace);
        view.LookAt(eye, {0, 4, 0});
        view.fov = 40.0f;
        SceneManager::SetCamera(kSceneRace, view);
    }

    // Runs one whole frame around `draw` and returns the race scene. `draw` must come after the
    // scenes are set up and before the frame ends. The scene's own texture is bound before
    // reading, so the result is that scene and not the screen.
    static Picture Shoot(const std::function<void()>& draw) {
        constexpr qoColor kGrey = {0.3f, 0.3f, 0.3f, 1.0f};
        Sys::Render& render = *Sys::Render::GetInstance();
        render.SetSceneClear(kSceneRace, qoClearAll, &kGrey, 1.0f);
        render.SetSceneClear(kSceneReflection, qoClearAll, &kGrey, 1.0f);
        render.BeginFrame();
        SceneManager::Update();
        SceneManager::SetupRaceScenes();
        draw();
        render.end(true);
        qoRenderTextureBegin(SceneManager::GetCamera(kSceneRace).texture);
        return test::FinishAndRead();
    }

    // On a timeout the assertion fails the test but leaves only this helper; the caller carries
    // on.
    void Load() {
        ASSERT_TRUE(test::WaitUntil([this] { return !m_cars->IsLoading(); }));
    }

    // A car's place in the list becomes its slot, so m_poses must follow the same order. Setup
    // only begins the loading, and Load waits for it.
    void StartRace(const std::vector<Car>& cars) {
        CarDispManager::SetupParam param;
        for (int car = 0; car < std::ssize(cars); ++car) {
            param.setParamProCar(car, cars[car]);
        }
        m_cars->Setup(param);
        Load();
    }

    // The body textures are set before the update and the draw, all inside one frame.
    Picture ShootRace(bool withMirror = false) {
        return Shoot([&] {
            m_cars->SetCarBodyTex();
            m_cars->Update();
            m_cars->Draw(withMirror, false);
        });
    }

    void StartMenus() {
        Sys::Shader::Load(Sys::Shader::kGroupEdit);
        Sys::Util::SysTextureLoadBankFile(std::string("sim:") + CarFile::kMenuCubeMap, kCubeBank, kCubeMap,
                                          QO::Texture::kNumberFromFirst);
        m_cars->MenuCar_CommonCreate();
    }

    // Does not wait for the car's files: a test that looks at the car without ShootMenu has to
    // call Load itself.
    void Create(int slot, const Car& car) {
        CarDispManager::MenuCarCreateParam param;
        param.setParamProCar(car, false, true);
        m_cars->MenuCar_Create(slot, &param);
    }

    /// Runs menu frames until the car has settled and its vinyl has been released, and shows it.
    Picture ShootMenu() {
        const rk::SInfoCarDisp pose = Park(0, 0.0f);
        // The number of frames is fixed rather than a wait, and whether it was enough is checked
        // after the loop. The vinyl is released in each frame, so the final picture shows what was
        // painted onto the car's own textures. Only slot 0 is posed and drawn.
        for (int frame = 0; frame < 12; ++frame) {
            Sys::Render::GetInstance()->BeginFrame();
            m_cars->UpdateMenu();
            Load();
            m_cars->UpdateMenu2(0, pose, nullptr);
            m_cars->ReleaseMenuCarVinylTex();
            Sys::Render::GetInstance()->end(true);
        }
        EXPECT_TRUE(m_cars->IsMenuCarReady(0));
        // The draw is queued as a callback of the race scene instead of being made at once, so it
        // runs when that scene is rendered.
        return Shoot([&] { Sys::Render::PushDrawCallback(kSceneRace, [this] { m_cars->DrawMenuCar(0, kCubeMap); }); });
    }

    CarDispManager* m_cars = nullptr;
    // Indexed by race slot. A slot past the end has no pose, which is how a test leaves out a car
    // that it has loaded.
    std::vector<rk::SInfoCarDisp> m_poses;

private:
    void UpdateCamera() override {}
    // No slot is the player's in the studio.
    int GetPlayerCar() const override { return -1; }
    int GetCarType(int) const override { return 0; }

    bool GetCarDisp(int car, rk::SInfoCarDisp* pose, rk::SInfoCarEffect* effect) const override {
        if (car >= std::ssize(m_poses)) {
            return false;
        }
        *pose = m_poses[car];
        // Each wheel touches the ground, at height 0, straight below its centre. The effect record
        // orders its wheels differently from the pose, so GetEffectSlot translates the index.
        for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
            effect->avContact[rk::GetEffectSlot(wheel)] = {pose->wheel[wheel].t.x, 0.0f, pose->wheel[wheel].t.z};
        }
        return true;
    }
};

TEST_F(CarPictureTest, AStoredCarIsPaintedAndItsWheelsAndLampsFollowThePose) {
    StartRace({MakeCar(0)});
    m_poses = {Park(0, 0.0f)};
    // This first picture is dropped, so that the comparisons below start from a car that has
    // already been drawn once.
    ShootRace();
    const Picture still = ShootRace();
    EXPECT_GT(CountBlue(still), 30000);

    m_poses[0].bBrakeLamp = true;
    const Picture braking = ShootRace();
    EXPECT_GT(CountChanged(still, braking), 500);
    m_poses[0].anWheelAngle.fill(5000);
    // The brake lamp stays lit from the step before, so only the wheels' angle can make the
    // difference.
    EXPECT_GT(CountChanged(braking, ShootRace()), 500);
    EXPECT_EQ(CountBlue(ShootRace(true)), 0) << "the driver does not see the own car";
}

TEST_F(CarPictureTest, TwoDriversShareOneModelInTheirOwnColors) {
    StartRace(
        {MakeCar(0),
         MakeCar(0,
                 {.customColor = kRedPaint, .wheel = 17, .aero = 3, .bonnet = 1, .wing = 3, .sticker = 3, .neon = 1}),
         MakeCar(90)});
    // The three cars stand side by side, and the camera moves further back, to the other side of
    // them, to see them all.
    m_poses = {Park(0, -22.0f), Park(0, 0.0f), Park(90, 24.0f)};
    LookFrom({-35, 22, 75});
    const Picture picture = ShootRace();
    EXPECT_GT(CountBlue(picture), 5000);
    EXPECT_GT(CountRed(picture), 5000);
    // Three drivers use only two different cars. Loading car 0 once for each of its drivers would
    // need a third group.
    EXPECT_LE(qoTextureGetCount(210), 0) << "two cars take two bank groups";
}

TEST_F(CarPictureTest, EachReplacementShowsItsOwnCar) {
    StartRace({MakeCar(0)});
    m_poses = {Park(0, 0.0f)};
    Picture before = ShootRace();
    // Slot 4 has no car to replace. The last check of this test would find car 19 still loaded if
    // this call had brought it in.
    m_cars->SetupReplace(4, 19);
    for (const int carId : {19, 59}) {
        const Picture after = Shoot([&] {
            // The exchange happens in the middle of a frame, and the new car must already show in
            // that same frame.
            m_cars->SetupReplace(0, carId);
            Load();
            m_cars->Update();
            m_cars->Draw(false, false);
        });
        EXPECT_EQ(m_cars->GetCarID(0), carId);
        EXPECT_GT(CountChanged(before, after), 30000);
        before = after;
    }
    CarTirePos tires;
    // Car 19 was replaced by 59, so its data must be gone.
    EXPECT_FALSE(m_cars->GetCarPartsPos(tires, 19, 0, false));
}

TEST_F(CarPictureTest, MissingFilesAreLoggedAndTheCarStillDraws) {
    // These are the files that car 0 asks for with its default plate. Removing them must succeed,
    // because a wrong path would leave the test with nothing missing.
    for (const std::string& path : {CarFile::Logo(33, 0, false), CarFile::Place(13, 0, false)}) {
        ASSERT_TRUE(std::filesystem::remove(path));
    }
    // The log is captured around the loading, where the missing files are noticed. The blue count
    // below is the same as for a complete car, so the body's paint must not depend on them.
    const std::string log = test::CaptureLog([this] { StartRace({MakeCar(0)}); });
    EXPECT_NE(log.find("place_normal_Tokyo"), std::string::npos);
    EXPECT_NE(log.find("cmn_car_logo_s33"), std::string::npos);
    m_poses = {Park(0, 0.0f)};
    EXPECT_GT(CountBlue(ShootRace()), 30000);
}

TEST_F(CarPictureTest, ARaceShowsThePlayerAndTrafficAndFeedsTheEffects) {
    struct Effects final : CarEffectLink {
        bool IsLightFlagSet(int) const override { return false; }
        void UpdateCar(int car, bool isEnabled, bool, const rk::SInfoCarDisp&, const rk::SInfoCarEffect&) override {
            enabled[car] = isEnabled;
        }
        std::array<bool, 4> enabled = {};
    } effects;
    CarEffectLink::Install(&effects);

    rk::SConfig config = rig::TimeAttackSetup(Mode::GetCourseStage(0));
    // Lets the race library put traffic on the road, which the checks on the other cars need.
    config.timeAttack.bOtherIsExist = true;
    rkSeqInit(&config);
    Close();
    Open(Mode::kMapMetro, true);
    SceneManager::SetCameraMode(SceneManager::kRaceCamera);
    StartRace({MakeCar(0, {.wheel = 17, .aero = 2, .wing = 2, .neon = 4})});
    rig::Driver driver;
    for (int frame = 0; frame < 900; ++frame) {
        rk::SSeqInput input = driver.Drive();
        // The view button is pressed for the single frame 300.
        input.bViewButton = frame == 300;
        rkSeqExec(&input, nullptr);
        SceneManager::Update();
        // Each step waits for the course's loading to finish, so the drive cannot outrun it
        // however slow the disk is.
        ASSERT_TRUE(test::WaitUntil([] {
            LoadRequest::GetInstance()->Update();
            CourseManager::Update();
            return LoadManager::GetInstance()->IsLoaded();
        }));
    }
    const auto drawCars = [this] {
        m_cars->SetCarBodyTex();
        m_cars->Update();
        m_cars->Draw(false, false);
    };
    DrawFrame(drawCars);
    DrawFrame(drawCars);
    const Picture picture = Look(drawCars);
    // Both pictures show the same moment of the race, the second without the cars, so only the
    // cars can differ.
    EXPECT_GT(CountChanged(picture, Look()), 5000);
    // One car was set up, so only the first of the four slots may be reported as enabled.
    EXPECT_EQ(effects.enabled, (std::array{true, false, false, false}));

    int trafficCount = 0;
    for (int other = 0; other < CarDispManager::kOtherCarCount; ++other) {
        if (rk::SInfoCarDisp pose; m_cars->GetOtherCarRecord(pose, other)) {
            // The car chosen for display must have the type that the race library is simulating.
            EXPECT_EQ(getCarModel(m_cars->GetOtherCarID(other)), pose.eCarType);
            ++trafficCount;
        }
    }
    // Without this the loop would pass even if no traffic had appeared at all.
    EXPECT_GT(trafficCount, 0);
    // `effects` is a local object, so the link must be dropped before it goes out of scope.
    CarEffectLink::Install(nullptr);
    rkSeqEnd();
}

// A car that lies wholly nearer than the fog begins draws with the lean programs, which leave the fog out, and so the
// same picture; one that reaches into the fog keeps the full ones.
TEST_F(CarPictureTest, ACarNearerThanTheFogDrawsTheSamePictureWithTheLeanPrograms) {
    Close();
    Open(Mode::kMapMetro, true);
    StartRace({MakeCar(0), MakeCar(0)});
    // One frame is drawn before the count begins, so that the switch has taken effect. The counter
    // runs on from earlier frames, so the difference is what this picture alone used.
    const auto shoot = [this](bool lean) {
        Sys::Shader::SetCarLeanForms(lean);
        ShootRace();
        const std::uint64_t before = Sys::Shader::CountLeanCarForms();
        const Picture picture = ShootRace();
        return std::pair(picture, Sys::Shader::CountLeanCarForms() - before);
    };
    // Compares exactly, unlike CountChanged: the lean programs must not alter a single pixel.
    const auto countApart = [](const Picture& a, const Picture& b) {
        int count = 0;
        for (std::size_t index = 0; index < a.pixels.size(); ++index) {
            count += a.pixels[index] != b.pixels[index];
        }
        return count;
    };
    m_poses = {Park(0, 0.0f)};
    // Until the car's light has come to the scene's, as it does by steps over the frames.
    for (int frame = 0; frame < 80; ++frame) {
        ShootRace();
    }
    const auto [nearFull, none] = shoot(false);
    // Shows first that two frames with equal settings are identical. Otherwise a difference
    // between full and lean could not be blamed on the programs.
    EXPECT_EQ(countApart(nearFull, shoot(false).first), 0) << "the same frame draws the same picture";
    const auto [nearLean, nearForms] = shoot(true);
    EXPECT_EQ(none, 0u);
    EXPECT_GT(nearForms, 0u) << "the car's draws take the lean programs";
    EXPECT_EQ(countApart(nearFull, nearLean), 0);

    // Moved along the view to about 800 units from the eye, past where the night's fog begins. This eye does not see
    // it there, so only the choice is checked.
    m_poses = {Park(0, -394.0f, 618.0f)};
    // From the eye at (28, 14, -44) the car is now 422 units away in x and 662 in z, about 785 in
    // all. The light needs its frames again.
    for (int frame = 0; frame < 80; ++frame) {
        ShootRace();
    }
    const auto [farFull, noneAgain] = shoot(false);
    const auto [farLean, farForms] = shoot(true);
    EXPECT_EQ(farForms, 0u) << "the far car keeps the full programs";
    EXPECT_EQ(countApart(farFull, farLean), 0);
    // The switch is global, so it is put back for the tests that follow.
    Sys::Shader::SetCarLeanForms(true);
}

// At night the mirror's fog is black and whole from 500 units on, over the small sky too: a rival that lies wholly
// beyond is left out, and one that the check still lets in there, as its reach is generous, draws nothing that shows.
TEST_F(CarPictureTest, TheNightMirrorLeavesOutACarThatItsFogHidesWholly) {
    Close();
    Open(Mode::kMapMetro, true);
    SceneManager::SetSceneActive(kSceneMirror, true);
    // Where nothing is drawn the mirror would keep an earlier picture's pixels: magenta instead shows what the sky
    // leaves uncovered.
    constexpr qoColor kClear = {1.0f, 0.0f, 1.0f, 1.0f};
    Sys::Render::GetInstance()->SetSceneClear(kSceneMirror, qoClearAll, &kClear, 1.0f);
    const qoVector3 eye = {0, 14, 0};
    const qoVector3 ahead = {0, 0, 1};
    MoveTo(eye + ahead * 20.0f, eye);
    SceneView mirror = SceneManager::GetCamera(kSceneMirror);
    mirror.LookAt(eye, eye + ahead);
    SceneManager::SetCamera(kSceneMirror, mirror);
    StartRace({MakeCar(0), MakeCar(0)});
    // The rival faces away from the mirror with its tail and brake lamps lit, whose programs add to the picture.
    const auto shootMirror = [this](std::optional<float> rivalDepth) {
        // The own car stands behind the mirror's eye, which looks towards positive z, and so stays
        // out of the picture. With no second pose the rival is loaded but not shown, which gives
        // the empty mirror to compare with.
        m_poses = {Park(0, 0.0f, -100.0f)};
        if (rivalDepth) {
            m_poses.push_back(Park(0, 0.0f, *rivalDepth));
            m_poses.back().bBrakeLamp = true;
        }
        const auto drawCars = [this] {
            m_cars->SetCarBodyTex();
            m_cars->Update();
            m_cars->Draw(true, false);
        };
        DrawFrame(drawCars);
        DrawFrame(drawCars);
        // Binds the mirror's texture, not the race scene's, for reading.
        qoRenderTextureBegin(SceneManager::GetCamera(kSceneMirror).texture);
        return test::FinishAndRead();
    };
    const Picture empty = shootMirror(std::nullopt);
    EXPECT_GT(CountChanged(empty, shootMirror(100.0f)), 100) << "a rival within the mirror's sight shows";
    EXPECT_TRUE(shootMirror(560.0f).pixels == empty.pixels) << "one wholly beyond shows nothing";
    EXPECT_TRUE(shootMirror(900.0f).pixels == empty.pixels);

    // The check is about the whole reach. At 560 with a reach of 100 the nearest point is at 460,
    // before the fog is whole at 500, so the car is not lost; at 900 it is 800, wholly beyond.
    EXPECT_FALSE(SceneManager::IsLostInMirror(eye + ahead * 560.0f, 100.0f)) << "drawn, but as black as the sky";
    EXPECT_TRUE(SceneManager::IsLostInMirror(eye + ahead * 900.0f, 100.0f));
    EXPECT_FALSE(SceneManager::IsLostInMirror(eye - ahead * 900.0f, 100.0f)) << "behind the mirror";

    // Without the course and its sky the magenta shows a car drawn black, and so which cars are left out.
    CourseManager::SetViewMode(CourseManager::kViewResidentOnly);
    const Picture bare = shootMirror(std::nullopt);
    EXPECT_GT(CountChanged(bare, shootMirror(560.0f)), 0) << "within the reach: drawn";
    EXPECT_TRUE(shootMirror(900.0f).pixels == bare.pixels) << "beyond it: left out";
    // The view mode is put back before the last check, which shows that the rule holds at night
    // only.
    CourseManager::SetViewMode(CourseManager::kViewNormal);
    Mode::GameInfo::GetInstance().SetNight(false);
    EXPECT_FALSE(SceneManager::IsLostInMirror(eye + ahead * 900.0f, 100.0f)) << "by day";
}

TEST_F(CarPictureTest, AMenuCarShowsEachChoiceAndReportsThem) {
    // The team sticker's text needs the font, which has to be ready before that step.
    Sys::Font::Initialize(Sys::Shader::GetFontPainter());
    StartMenus();
    Create(0, MakeCar(0));
    Picture before = ShootMenu();
    EXPECT_GT(CountBlue(before), 30000);
    // Compares with the picture of the step before and then replaces it, so each step answers only
    // for its own change.
    const auto expectChange = [&](const char* what, int least) {
        const Picture after = ShootMenu();
        EXPECT_GT(CountChanged(before, after), least) << what;
        before = after;
    };

    // Each entry repeats the choices before it, because a dress-up is applied as a whole and a
    // field left out returns to its default.
    const std::pair<const char*, Mode::DressUp> steps[] = {
        {"aero", {.aero = 4}},
        {"wheel", {.wheel = 2, .aero = 4}},
        {"wheel colour", {.wheel = 2, .wheelColor = 1, .aero = 4}},
        {"wing", {.wheel = 2, .wheelColor = 1, .aero = 4, .wing = 2}},
        {"vinyl", {.wheel = 2, .wheelColor = 1, .aero = 4, .wing = 2, .sticker = 1, .stickerColor = 2}},
        {"neon", {.wheel = 2, .wheelColor = 1, .aero = 4, .wing = 2, .sticker = 1, .stickerColor = 2, .neon = 7}},
        {"paint",
         {.customColor = kRedPaint,
          .wheel = 2,
          .wheelColor = 1,
          .aero = 4,
          .bonnet = 1,
          .wing = 3,
          .sticker = 3,
          .neon = 2,
          .plate = 1,
          .plateColor = 1}},
    };
    for (const auto& [what, dressUp] : steps) {
        const Car car = MakeCar(0, dressUp);
        // The choices take the way of a stored car: into the car, from there into groups and
        // items, and onto the menu car. Reading them back must give the same dress-up, so no step
        // on that way may lose one.
        DressUpRecord record;
        record.setFromCar(&car);
        m_cars->SetMenuCarDressUp(0, &record);
        expectChange(what, 1000);
        Mode::RaceCarInfo info;
        ASSERT_TRUE(m_cars->GetMenuCarAsCar(info, 0));
        EXPECT_EQ(Mode::GetDressUp(info.car), dressUp) << what;
    }
    m_cars->SetMenuCarTeamSticker(0, {true, 1, "NIGHT OWLS", 1});
    expectChange("team", 100);

    const Picture framed = before;
    m_cars->SetMenuCarNumberFlame(0, 20);
    expectChange("frame", 50);
    // The new frame paints the car again after its vinyl has been released. The lower bound shows
    // that the frame changed, and this upper one that the rest of the coat did not.
    EXPECT_LT(CountChanged(framed, before), 6000) << "the vinyl must survive the new coat";
    Sys::Font::Finalize();
}

TEST_F(CarPictureTest, AMenuCarDoesNotWaitForAVinylThatIsMissing) {
    // This is the body file that sticker 1 asks for. ShootMenu also checks that the car becomes
    // ready, so a car waiting for the file would fail there.
    ASSERT_TRUE(std::filesystem::remove(CarFile::Vinyl(0, false, 1, 1)));
    StartMenus();
    Create(0, MakeCar(0, {.sticker = 1}));
    EXPECT_GT(CountBlue(ShootMenu()), 30000);
}

TEST_F(CarPictureTest, TheNextCarInAMenuSlotWearsItsOwnPaint) {
    constexpr int kSlot = 0;
    StartMenus();
    Create(kSlot, MakeCar(0));
    EXPECT_GT(CountBlue(ShootMenu()), 30000);

    // The slot keeps its textures for the next car, which paints them again in its own colour as it is set up.
    m_cars->MenuCar_Remove(kSlot);
    Create(kSlot, MakeCar(0, {.customColor = kRedPaint}));
    const Picture red = ShootMenu();
    EXPECT_GT(CountRed(red), 30000);
    // The red count alone would miss parts of the old coat left beside the new one.
    EXPECT_LT(CountBlue(red), 3000);
}

TEST_F(CarPictureTest, MenuCarsArePaintedOneByOneAsTheyAreSetUpAndNotAgainWhenPosed) {
    StartMenus();
    Sys::Render& render = *Sys::Render::GetInstance();
    // Tells whether a frame queued any painting. The packet has to be looked at before the frame
    // ends.
    const auto paintsInAFrame = [&](const std::function<void()>& step) {
        render.BeginFrame();
        m_cars->UpdateMenu();
        step();
        const bool painted = !render.GetCarTexPacket().IsEmpty();
        render.end(true);
        return painted;
    };
    // A ring of cars sets its cars up one by one and poses them all once the last has come.
    for (const int slot : {0, 1}) {
        Create(slot, MakeCar(0));
        Load();
        // The first frame after loading paints the car, and the second finds nothing left to do.
        // Each car is loaded and painted before the next is created.
        EXPECT_TRUE(paintsInAFrame([] {})) << slot;
        EXPECT_FALSE(paintsInAFrame([] {})) << slot;
    }
    const rk::SInfoCarDisp pose = Park(0, 0.0f);
    EXPECT_FALSE(paintsInAFrame([&] {
        m_cars->UpdateMenu2(0, pose, nullptr);
        m_cars->UpdateMenu2(1, pose, nullptr);
    }));
    EXPECT_GT(CountBlue(ShootMenu()), 30000);
}

TEST_F(CarPictureTest, AThirteenthMenuCarIsRefusedUntilAGroupIsFree) {
    StartMenus();
    // Slots 0 to 12 ask for cars 20 to 32. Twelve groups are taken by cars 20 to 31, so slot 12
    // with car 32 is refused.
    for (int slot = 0; slot < 13; ++slot) {
        Create(slot, MakeCar(20 + slot));
    }
    EXPECT_FALSE(m_cars->GetMenuCarSlot(12)->created);
    // Car 20 is already held by slot 0, so slot 13 can share its group although none is free.
    Create(13, MakeCar(20));
    m_cars->MenuCar_Remove(1);  // While its files are on the way.
    Load();
    // Slot 13 still shows car 20, so this frees no group. The one that car 32 now gets is that of
    // car 21, removed above.
    m_cars->MenuCar_Remove(0);
    Create(12, MakeCar(32));
    Load();

    CarTirePos tires;
    EXPECT_TRUE(m_cars->GetCarPartsPos(tires, 20, 0, false)) << "another slot shows it";
    EXPECT_FALSE(m_cars->GetCarPartsPos(tires, 21, 0, false));
    EXPECT_TRUE(m_cars->GetCarPartsPos(tires, 32, 3, true));
    CarTirePos scripted;
    // The stored tyre position must agree with the one that the car's script gives.
    CarDispManager::GetTirePosUseLua(scripted, 32, 3, true);
    EXPECT_EQ(tires.rear, scripted.rear);
}

TEST_F(CarPictureTest, TheViewerKeepsTheCarsAroundItsOwnLoaded) {
    m_cars->SetupSelector(182, -1, true);
    Load();
    EXPECT_EQ(m_cars->GetCarID(0), 182);
    EXPECT_EQ(m_cars->ReadOneByOne(182, true, 0, 0), 182);
    // Moving from car 182 to car 0 moves the set of loaded cars too: 181, a neighbour of the old
    // one, is dropped, and 1, a neighbour of the new one, is there.
    EXPECT_EQ(m_cars->ReadOneByOne(0, true, 0, 0), 0);
    CarTirePos tires;
    EXPECT_FALSE(m_cars->GetCarPartsPos(tires, 181, 0, false));
    EXPECT_TRUE(m_cars->GetCarPartsPos(tires, 1, 0, false));

    m_cars->SetupCarDefault(0, 0, true);
    // Red paint sets the car apart from car 0's default blue, so the count proves that the chosen
    // colour is used.
    m_cars->SetCarColor(0, 0, kRedPaint);
    const rk::SInfoCarDisp pose = Park(0, 0.0f);
    const auto show = [&](int carId) {
        return Shoot([&] {
            m_cars->UpdateViewer(pose, {}, carId, true, {});
            m_cars->DrawViewer(0);
        });
    };
    const Picture car = show(0);
    EXPECT_GT(CountRed(car), 30000);
    const Picture traffic = show(185);
    EXPECT_GT(CountChanged(traffic, Shoot([] {})), 30000);
    EXPECT_GT(CountChanged(traffic, car), 30000);

    // The extra cars' flags show the others beside the one on view, and only beside a traffic car.
    const Picture carAgain = show(0);
    for (int extra = 0; extra < 5; ++extra) {
        m_cars->SetExtraCarFlag(extra, true);
    }
    // The flags end before this index, so setting it must do nothing and reading it must give
    // false.
    m_cars->SetExtraCarFlag(CarDispManager::kExtraCarCount, true);
    EXPECT_FALSE(m_cars->GetExtraCarFlag(CarDispManager::kExtraCarCount));
    EXPECT_GT(CountChanged(show(185), traffic), 1000);
    // Two frames of the car alone differ in a few hundred pixels at most; a second car would change tens of thousands.
    EXPECT_LT(CountChanged(show(0), carAgain), 1000);
}

TEST_F(CarPictureTest, TheDevelopersViewShowsAPaintedTextureWholeInItsSquare) {
    StartRace({MakeCar(0)});
    m_poses = {Park(0, 0.0f)};
    ShootRace();
    Sys::Render& render = *Sys::Render::GetInstance();
    render.BeginFrame();
    m_cars->PrintCar(0, CarBlendRender::eTYPE_VINYL_BLEND_COLOR, 0.0f, 0.0f, kSceneScreen);
    render.end(true);
    // The body's paint covers its texture, which fills the 256 x 256 square; shown by another size than its own, the
    // texture would take a corner of the square and its edges would be drawn out over the rest.
    const int blue = CountBlue(test::FinishAndRead());
    // The square has 65536 pixels, so 60000 is about 92 percent of it. The upper bound shows that
    // nothing blue was drawn outside.
    EXPECT_GT(blue, 60000);
    EXPECT_LE(blue, 256 * 256);
}

TEST_F(CarPictureTest, TheWorkerMakesABlockAndItsOwnerWaitsForIt) {
    constexpr int kDisplay = 7;
    const auto exists = [](CarColorTexture kind) {
        return qoTextureGetSize(CAR_COLOR_TEXID(kDisplay, kind), nullptr, nullptr) != 0;
    };
    CarRenderTexRequest request;
    // No display number has been set yet, so there is nothing to offer.
    EXPECT_FALSE(request.Offer());
    request.SetRenderNum(kDisplay);
    // The request is offered again on each poll until nothing remains to hand over and the worker
    // has finished.
    ASSERT_TRUE(test::WaitUntil([&] { return !request.Offer() && request.IsDone(); }));
    EXPECT_TRUE(exists(TEAM_STICKER_COLOR));

    request.Reset();
    request.SetRenderNum(kDisplay);
    ASSERT_TRUE(request.Offer());
    // Called straight after the work was handed over. When it returns, the loader must be idle and
    // no texture may remain, or the worker could still write into a block that its owner has given
    // up.
    request.Reset();
    EXPECT_TRUE(LoadRequest::GetInstance()->IsIdle());
    EXPECT_FALSE(exists(BODY_COLOR));
}

}  // namespace
