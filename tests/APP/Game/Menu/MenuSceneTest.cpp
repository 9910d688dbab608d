/*
 * Draws menu cars into off-screen textures and judges the pictures by counting pixels that differ
 * from the grey background or from another picture. A test sets up a car work, a stand, a script
 * loader or the car list, then runs frames: the object's own step poses cars, and Menu::Update
 * afterwards draws the renders that were posed. Loading and the release of a render both take
 * several frames, so tests wait on a condition or let frames pass before they look. The scene is
 * one shared instance, set up and finalized around each test. Camera flights, effect textures and
 * the menu font are tested on the same fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"
#include "APP/Layout/MenuUtil/Car/MenuCarLoader.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Mode/Entry/EntryLinks.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Render.h"
#include "platform/Gl/RasterSwitch.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"
#include "tools/SceneMovie/CameraFlight.h"

namespace {

using test::Picture;
using test::Pixel;
namespace Menu = Game::MenuManager;

// The flight of most tests here. Its frames set the camera, so another frame gives another view of
// the same car.
constexpr const char* kFlight = "Flash/MOTION/AroundCam01.MED";
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr Pixel kClear = {102, 102, 102};  // The renders' grey.

// Resets every field first, so two of these cars differ in nothing but the visual model, and so do
// their pictures.
k529::protobuf::Car MakeCar(int carId) {
    k529::protobuf::Car car;
    Mode::ResetCar(car);
    car.set_visual_model(carId);
    car.set_car_id(1);
    return car;
}

CarDispManager::MenuCarCreateParam MakeParam(const k529::protobuf::Car& car) {
    CarDispManager::MenuCarCreateParam param;
    param.setParamProCar(car, false, true);
    return param;
}

// A tolerance of 6 lets slight deviations from the grey still count as background, so what is
// counted is the car.
int CountNotClear(const Picture& picture) {
    return static_cast<int>(std::ranges::count_if(picture.pixels, [](Pixel p) { return !p.LooksLike(kClear, 6); }));
}

// Compares by index, so both pictures must have the same size. The tolerance of 12 passes over
// small differences in shade; a count of 0 therefore means alike to the eye, not equal byte for
// byte.
int CountChanged(const Picture& a, const Picture& b) {
    int count = 0;
    for (std::size_t index = 0; index < a.pixels.size(); ++index) {
        count += !a.pixels[index].LooksLike(b.pixels[index], 12);
    }
    return count;
}

/// Where MENU_SHOTS asks for them, the pictures that a test has read, as PPM files.
void Keep(const Picture& picture, const std::string& name) {
    // With the variable unset nothing is written, so an ordinary run leaves no files behind.
    const char* folder = std::getenv("MENU_SHOTS");
    if (folder == nullptr) {
        return;
    }
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    // The P6 header: width and height, then 255 as the highest value of a channel. Three raw bytes
    // follow for each pixel, which is why the file is opened as binary.
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (const Pixel& p : picture.pixels) {
        out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
    }
}

// Sets up the scene with the car and flight data and offers the steps that the tests share. A work
// goes through StartWork, LoadWork and EndWork, with Read in between.
class MenuSceneTest : public test::CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // The data has to be in place before Initialize, whose loading goes on during the frames
        // below.
        LinkData("data/Car");
        LinkData("data/Flash/MOTION");
        ASSERT_EQ(Menu::Initialize(), 1);
        ASSERT_TRUE(test::WaitUntil([] {
            Frame([] {});
            return Menu::IsLoading() == 0;
        }));
    }

    void TearDown() override {
        // A paused scene draws no render, so the last frame leaves no new drawing behind before
        // Finalize. The base fixture goes last, as the scene was built on top of it.
        Menu::SetPause(1);
        Frame([] {});
        Menu::Finalize();
        CourseFixture::TearDown();
    }

    /// One frame of a menu: the screen's step, then the scene's.
    static void Frame(const std::function<void()>& step) {
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        step();
        // After the step, so a pose given in this frame is drawn in this frame.
        Menu::Update();
        render.end(true);
    }

    // Reads a render as it stands. Menu::Update is not called, so nothing is drawn anew and a
    // reading does not disturb what the test watches.
    static Picture Read(int renderIndex) {
        const TextureRender* render = Menu::GetTextureRender(renderIndex);
        Sys::Render::GetInstance()->BeginFrame();
        qoRenderTextureBegin(render->GetTexture());
        return test::FinishAndRead();
    }

    // The same for a caller that knows the texture's number but not its render, as with the car
    // stands.
    static Picture ReadTexture(int texture) {
        Sys::Render::GetInstance()->BeginFrame();
        qoRenderTextureBegin(static_cast<std::uint32_t>(texture));
        return test::FinishAndRead();
    }

    // The index serves as car and as render number, so two works that are alive together need
    // different ones. Mode 0 makes one still picture; kFollowMode moves the camera along the
    // flight.
    static void StartWork(Mode::MenuCarUtilEx& work, int mode, const k529::protobuf::Car& car, int index = 0) {
        const auto param = MakeParam(car);
        work.SetMotion(kFlight, mode);
        work.SetCar(0, index, &param);
        work.SetRenderIndex(index);
        work.SetRenderSize(kWidth, kHeight);
    }

    static void LoadWork(Mode::MenuCarUtilEx& work) {
        // Loading moves on only while frames run, so the wait runs them itself. When it fails,
        // ASSERT_TRUE leaves this helper but not the test that called it.
        ASSERT_TRUE(test::WaitUntil([&] {
            Frame([&] { work.Update(); });
            return !work.IsLoading() && work.IsReady();
        }));
    }

    static void EndWork(Mode::MenuCarUtilEx& work) {
        work.SetupAura(-1, nullptr, 0);
        // More than the three frames that a drawn render takes from its removal to its release.
        for (int frame = 0; frame < 8; ++frame) {
            Frame([] {});
        }
        work.RemoveCars();
    }
};

TEST_F(MenuSceneTest, ACarWorkDrawsItsCarAndFollowsTheFlight) {
    Mode::MenuCarUtilEx work;
    StartWork(work, Mode::MenuCarUtilEx::kFollowMode, MakeCar(0));
    LoadWork(work);
    const int render = work.GetTextureRenderID();
    ASSERT_GE(render, 0);
    // Textures are numbered from kFirstTexture by render index, and this work has index 0.
    EXPECT_EQ(Menu::GetTextureRender(render)->GetTexture(), Mode::MenuCarUtilEx::kFirstTexture);

    const Picture first = Read(render);
    Keep(first, "car_work_first");
    EXPECT_EQ(first.width, kWidth);
    // A fortieth of 320 x 180 is 1440 pixels.
    EXPECT_GT(CountNotClear(first), kWidth * kHeight / 40) << "the car fills part of the picture";
    for (int frame = 0; frame < 40; ++frame) {
        Frame([&] { work.Update(); });
    }
    const Picture later = Read(render);
    Keep(later, "car_work_later");
    EXPECT_GT(CountChanged(first, later), 500) << "the camera has flown on";
    EndWork(work);
}

// In mode 0 the work asks for no more drawing once its picture exists, which saves the cost of a
// render on each frame. The motion frame stays where it was put.
TEST_F(MenuSceneTest, AStillWorkStopsOnceItsPictureIsMade) {
    Mode::MenuCarUtilEx work;
    StartWork(work, 0, MakeCar(0));
    work.SetMotionFrame(140);
    LoadWork(work);
    const int render = work.GetTextureRenderID();
    const Picture first = Read(render);
    for (int frame = 0; frame < 20; ++frame) {
        Frame([&] { work.Update(); });
        // Looked at after each frame: a single drawing in between would not show in the comparison
        // below, as it would give the same picture.
        EXPECT_EQ(Menu::IsRenderQueued(render), 0);
    }
    EXPECT_EQ(CountChanged(first, Read(render)), 0);
    EXPECT_EQ(work.GetFrame(), 140);
    EndWork(work);
}

// A flight that cannot be read has to end the loading all the same, or a screen that waits for it
// would hang.
TEST_F(MenuSceneTest, AMissingFlightEndsTheLoadingWithoutAPicture) {
    Mode::MenuCarUtilEx work;
    const auto param = MakeParam(MakeCar(0));
    work.SetMotion("Flash/MOTION/NoSuchFlight.MED", Mode::MenuCarUtilEx::kFollowMode);
    work.SetCar(0, 0, &param);
    work.SetRenderIndex(0);
    EXPECT_TRUE(work.IsLoading());
    // LoadWork does not serve here, because it also waits for IsReady, which goes with a picture.
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] { work.Update(); });
        return !work.IsLoading();
    }));
    for (int frame = 0; frame < 5; ++frame) {
        Frame([&] { work.Update(); });
        EXPECT_EQ(Menu::IsRenderQueued(work.GetTextureRenderID()), 0);
    }
    EndWork(work);
}

// Reads the flight files themselves, without drawing. A ring for N cars is one track of N x 30
// frames, and car K stands where the track is at frame 30 x K.
TEST_F(MenuSceneTest, TheCarSelectsRingsGiveEveryCarAPlaceOfItsOwnWithTheFrontOneNearest) {
    // Thirty frames from one car's place to the next; the carousel poses car N at frame 30 x N.
    constexpr int kStep = 30;
    constexpr float kApart = 20.0f;  // A car's width, in 0.1 m.
    for (const int cars : {2, 3, 7, 8, 14}) {
        // The number has two digits: 7 cars are in SelectCar_C07.MED, 14 in SelectCar_C14.MED.
        const std::string name =
            "data/Flash/MOTION/SelectCar_C" + std::string(cars < 10 ? "0" : "") + std::to_string(cars) + ".MED";
        std::ifstream in(name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SceneMovieFile::Movie movie;
        ASSERT_TRUE(SceneMovieFile::Read(bytes, movie)) << name;
        // Seven cars make 210 frames. A shorter track would have no place for the last car, and
        // the index below would run past its end.
        ASSERT_EQ(movie.frameCount, cars * kStep) << name;
        const auto& track = movie.tracks[0];
        const auto& camera = movie.cameraFrames[0].position;
        const auto distance = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
            // Measured on the ground, from x and z; height is left out, so two cars above one
            // another would count as touching.
            return std::hypot(a[0] - b[0], a[2] - b[2]);
        };
        for (int car = 0; car < cars; ++car) {
            const auto& place = track[static_cast<std::size_t>(car * kStep)].position;
            // Stops below car, so each pair is measured once and no car against itself.
            for (int other = 0; other < car; ++other) {
                EXPECT_GT(distance(place, track[static_cast<std::size_t>(other * kStep)].position), kApart)
                    << name << ": cars " << other << " and " << car << " stand in one another";
            }
            if (car > 0) {
                // Seen from the camera of frame 0, car 0 is the one in front and must be nearer
                // than each of the others.
                EXPECT_GT(distance(place, camera), distance(track[0].position, camera)) << name << " " << car;
            }
        }
    }
}

TEST_F(MenuSceneTest, RendersAreReleasedAfterTheirCountdownAndNeverRunOut) {
    // Sixty works in turn, on render indexes 0 to 3. If one of them kept its render, the numbers
    // handed out below would have a gap.
    for (int round = 0; round < 60; ++round) {
        Mode::MenuCarUtilEx work;
        StartWork(work, Mode::MenuCarUtilEx::kFollowMode, MakeCar(0), round % 4);
        LoadWork(work);
        EndWork(work);
    }
    // A render drawn in the last frame needs two frames to count down and a third to be released.
    for (int frame = 0; frame < 3; ++frame) {
        Frame([] {});
    }
    TextureRender::Param param;
    std::vector<int> renders;
    for (int i = 0; i < Menu::kRenderCount; ++i) {
        param.texture = 0x51002000 + i;
        param.width = param.height = 16;
        renders.push_back(Menu::CreateTextureRender(param));
        // Numbers are given from the lowest free one, so on an empty scene the i-th request gets
        // i.
        ASSERT_EQ(renders.back(), i);
    }
    EXPECT_EQ(Menu::CreateTextureRender(param), -1);
    // Only marks render 7 for release; its number is free after the next Menu::Update.
    Menu::RemoveTextureRender(7);
    EXPECT_EQ(Menu::CreateTextureRender(param), -1) << "not before the release";
    Frame([] {});
    EXPECT_EQ(Menu::CreateTextureRender(param), 7) << "a render never drawn goes at the next update";
}

// Two works are alive at once, one with an aura and one without. The aura has to appear in the
// first picture and leave the second as it was.
TEST_F(MenuSceneTest, AnAuraShowsInItsOwnRenderOnly) {
    k529::protobuf::Car glowing = MakeCar(0);
    glowing.set_aura(MenuAuraEffect::MakeAuraCode(4, -4, 600000));
    Mode::MenuCarUtilEx plain;
    Mode::MenuCarUtilEx aura;
    StartWork(plain, 0, MakeCar(0), 0);
    StartWork(aura, 0, glowing, 1);
    plain.SetMotionFrame(60);
    aura.SetMotionFrame(60);
    // Both works are updated in the same frame, which LoadWork, made for one, cannot do.
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] {
            plain.Update();
            aura.Update();
        });
        return plain.IsReady() && aura.IsReady();
    }));
    const Picture before = Read(aura.GetTextureRenderID());
    aura.SetupAura(0, &glowing, 0);
    plain.SetupAura(0, nullptr, 0);  // No car: no aura, and the menus' aura drawing is off again.
    EXPECT_EQ(aura.GetAura(0).a, 1.0f);
    EXPECT_EQ(plain.GetAura(0).a, 0.0f);
    // Repeated because the call for the plain work has just switched the aura drawing off; without
    // it the new picture would show no glow.
    aura.SetupAura(0, &glowing, 0);
    // Runs both works until they have new pictures, so that a change in either one is due to the
    // aura settings.
    const auto redraw = [&] {
        aura.SetCar(-1, 0, nullptr);  // Has both make their pictures again.
        plain.SetCar(-1, 0, nullptr);
        ASSERT_TRUE(test::WaitUntil([&] {
            Frame([&] {
                plain.Update();
                aura.Update();
            });
            return plain.IsReady() && aura.IsReady();
        }));
    };
    // Taken before the redraw, as the texture is drawn over by it.
    const Picture plainBefore = Read(plain.GetTextureRenderID());
    redraw();
    const Picture glow = Read(aura.GetTextureRenderID());
    Keep(glow, "car_work_aura");
    EXPECT_GT(CountChanged(before, glow), 300) << "the aura glows round the car";
    EXPECT_EQ(CountChanged(plainBefore, Read(plain.GetTextureRenderID())), 0) << "but not in the other render";
    EndWork(plain);
    EndWork(aura);
}

}  // namespace

namespace {

namespace List = Game::CarListManager;

// Adds the car list to the scene. Every car on the list gets the same camera and pose, so its
// pictures differ by the car alone.
class CarListTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        ASSERT_EQ(List::Initialize(), 1);
        SceneMovieData movie;
        // A flight of one frame is made in memory, so the list's tests need no flight file. The
        // camera and the car's pose both come from that frame.
        ASSERT_TRUE(loadMovieData(movie, SceneMovieFile::Write(tools::MakeCameraFlight({.frames = 1}))));
        SceneMovieCameraSet cameras;
        buildMovieCameraMatrices(cameras, movie);
        EventSceneCarData cars;
        setEventCarDataFromMovie(cars, movie, 0);
        List::SetCamera(cameras.frames[0].matrix);
        List::SetPose(cars.disp[0], cars.effect[0]);
    }

    void TearDown() override {
        // The list goes before the scene whose renders it uses.
        List::Finalize();
        MenuSceneTest::TearDown();
    }

    // Writes into the request list in place, so the change counts from the next List::Update. The
    // carId is what pictures are looked up by; the visual model decides what they show.
    static void Ask(int kind, int index, std::uint32_t carId, int visualModel) {
        List::MenuCarEntry& entry = List::GetRequest(kind)[index];
        entry.carId = carId;
        entry.param = MakeParam(MakeCar(visualModel));
    }

    /// Runs frames until every car asked for in NowTab has its picture.
    static void RunUntilDone(std::initializer_list<std::uint32_t> cars, std::vector<int>* menuCars = nullptr) {
        ASSERT_TRUE(test::WaitUntil([&] {
            Frame([&] {
                List::Update();
                if (menuCars != nullptr) {
                    for (const std::uint32_t car : cars) {
                        const List::CarList* entry = List::FindEntry(car);
                        // Notes a slot when a car holds one and it is not the slot noted last. A
                        // car keeps its slot for several frames, so this gives the order of slots
                        // and not one entry per frame.
                        if (entry != nullptr && entry->menuCar != List::kNoMenuCar &&
                            (menuCars->empty() || menuCars->back() != entry->menuCar)) {
                            menuCars->push_back(entry->menuCar);
                        }
                    }
                }
            });
            // -1 stands for a car without a finished picture, whether it is still at work or not
            // on the list at all.
            return std::ranges::all_of(cars, [](std::uint32_t car) { return List::GetCarTexture(car) != -1; });
        }));
    }

    // The car must have an entry, so call this after RunUntilDone has named it.
    static Picture ReadCar(std::uint32_t carId) { return Read(List::FindEntry(carId)->render); }
};

TEST_F(CarListTest, FiveCarsGetFivePicturesOneAfterAnother) {
    for (int i = 0; i < 5; ++i) {
        Ask(List::kNowTab, i, 100 + i, i);
    }
    EXPECT_EQ(List::GetCarTexture(100), -1);
    std::vector<int> menuCars;
    RunUntilDone({100, 101, 102, 103, 104}, &menuCars);
    // Five cars use slots 11 to 15. Two cars at work together would make the notes jump back and
    // forth between their slots.
    EXPECT_EQ(menuCars, (std::vector<int>{11, 12, 13, 14, 15})) << "one car at a time, in the slots in turn";

    std::vector<Picture> pictures;
    for (std::uint32_t car = 100; car < 105; ++car) {
        pictures.push_back(ReadCar(car));
        Keep(pictures.back(), "car_list_" + std::to_string(car));
        EXPECT_GT(CountNotClear(pictures.back()), 0);
    }
    EXPECT_GT(CountChanged(pictures[0], pictures[1]), 100);

    // Index 2 held car 102, whose picture goes with the request. Car 100 keeps its own, pixel for
    // pixel within the tolerance.
    Ask(List::kNowTab, 2, 200, 5);  // Replacing one request replaces only its picture.
    RunUntilDone({200});
    EXPECT_EQ(List::GetCarTexture(102), -1);
    EXPECT_EQ(CountChanged(pictures[0], ReadCar(100)), 0);
    // The slot is needed only for drawing and is given back once the picture is made.
    EXPECT_EQ(List::FindEntry(200)->menuCar, List::kNoMenuCar);
    EXPECT_EQ(List::GetCarTexture(0), -1);
}

// Car 300 is asked for twice and car 301 on another tab. One entry serves both requests, and the
// other tab's car gets none.
TEST_F(CarListTest, SharedAndLockedRequestsStartNothingNew) {
    Ask(List::kNowTab, 0, 300, 0);
    Ask(List::kNowTab, 1, 300, 0);
    Ask(List::kFirstTab, 0, 301, 1);
    RunUntilDone({300});
    // Thirty further frames give the list time to start anything it should not. Car 300 must still
    // be done afterwards and car 301 still unknown.
    for (int frame = 0; frame < 30; ++frame) {
        Frame([] { List::Update(); });
    }
    EXPECT_EQ(List::FindEntry(301), nullptr) << "only the cars of the shown tab get pictures";
    const List::CarList* shared = List::FindEntry(300);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->step, List::CarList::kDone);
}

}  // namespace

namespace {

// For the slots that play flights frame by frame. Frames are counted here, so the tests write
// short flights of a known length.
class MenuCarUtilTest : public MenuSceneTest {
protected:
    static void WriteFlight(const std::string& name, int frames) {
        const common::Bytes bytes = SceneMovieFile::Write(tools::MakeCameraFlight({.frames = frames}));
        std::ofstream out("data/Flash/MOTION/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void LoadFlights() {
        ASSERT_TRUE(test::WaitUntil([&] {
            Frame([&] { cars.Load(); });
            // The states are ordered, so any state from kRunning on counts as loaded.
            return cars.GetState() >= Mode::MenuCarUtil::kRunning;
        }));
    }

    /// The frames that the slot holds after each of `count` steps.
    std::vector<int> Frames(int slot, int count) {
        std::vector<int> frames;
        for (int step = 0; step < count; ++step) {
            // Load is also the step: once the flights are there, each call moves the slots on.
            Frame([&] { cars.Load(); });
            frames.push_back(cars.GetFrame(slot));
        }
        return frames;
    }

    Mode::MenuCarUtil cars;
};

// A flight of three frames has frames 0, 1 and 2. Slot 0 goes round, slot 1 is to stop at the end,
// and slot 16 is refused, as the slots end at 15.
TEST_F(MenuCarUtilTest, LoopingSlotsRunRoundAndOthersHoldTheirLastFrame) {
    WriteFlight("Three.MED", 3);
    EXPECT_GE(cars.CreateRenderTexture("Flash/MOTION/Three.MED", 64, 36, 0, -1, 1), 0);
    EXPECT_GE(cars.SetRenderTexture(64, 36, 1), 0);
    EXPECT_EQ(cars.SetRenderTexture(64, 36, 16), Mode::MenuCarUtil::kNoRender);
    LoadFlights();
    EXPECT_EQ(cars.GetMotionsLoaded(), 1);
    EXPECT_EQ(cars.SetIDRepCut(1, 0, -1, 0), 1);
    const std::vector<int> looping = Frames(0, 5);  // Each step shows a frame and moves on to the next.
    EXPECT_EQ(looping, (std::vector<int>{1, 2, 0, 1, 2}));
    cars.SetRepCutAll(0, -1);
    const std::vector<int> held = Frames(1, 5);
    // Looked at after five steps, enough to pass the end of a flight of three frames: the slot
    // stays at 2.
    EXPECT_EQ(held[4], 2);
    // With 1 in place of -1 the slot is fixed at frame 1, so two steps both give 1.
    cars.SetRepCutAll(0, 1);
    EXPECT_EQ(Frames(0, 2), (std::vector<int>{1, 1}));
}

TEST_F(MenuCarUtilTest, TheDressUpFlightBringsASecondOne) {
    cars.CreateRenderTexture("Flash/MOTION/DressUpRotationHeight04.MED", 64, 36, 0, -1, 1);
    // The last argument picks one of the loaded flights. Before loading there is none to pick, so
    // the call changes nothing and returns 0.
    EXPECT_EQ(cars.SetIDRepCut(0, 1, -1, 1), 0) << "not before it is loaded";
    const int second = cars.CreateRenderTexture("Flash/MOTION/AroundCam01.MED", 64, 36, 2, 5, 0);
    EXPECT_EQ(second, cars.GetRenderId(2));
    EXPECT_GE(second, 0);
    LoadFlights();
    EXPECT_EQ(cars.GetMotionsLoaded(), 2);
    EXPECT_EQ(cars.SetIDRepCut(0, 1, -1, 1), 1);
    // A flight number of -1 and a slot of 16 are both out of range and are refused in the same
    // way.
    EXPECT_EQ(cars.SetIDRepCut(0, 1, -1, -1), 0);
    EXPECT_EQ(cars.SetIDRepCut(16, 1, -1, 0), 0);
    // The create call for slot 2 asked for 5 and 0. Had these been taken, the slot would not be at
    // frame 1 after one step.
    EXPECT_EQ(Frames(2, 1), (std::vector<int>{1})) << "the second create left the slots' settings alone";
}

TEST_F(MenuCarUtilTest, AMissingFlightShowsNothingAndTheScreenGoesOn) {
    const int render = cars.CreateRenderTexture("Flash/MOTION/Missing.MED", 64, 36, 0, -1, 1);
    auto param = MakeParam(MakeCar(0));
    cars.SetCar(0, &param);
    // Gets past the loading although the file is missing, so a screen is not held up; its render
    // is just never queued.
    LoadFlights();
    for (int frame = 0; frame < 10; ++frame) {
        Frame([&] { cars.Load(); });
        EXPECT_EQ(Menu::IsRenderQueued(render), 0);
    }
    cars.Reset();
    EXPECT_EQ(cars.GetState(), Mode::MenuCarUtil::kIdle);
}

// Goes through what puts a render on the queue: a pose with a valid slot, render and menu car
// does, a camera alone does not. The steps share one render, so each depends on the state the last
// one left.
TEST_F(MenuSceneTest, ARenderIsDrawnOnlyInFramesThatPoseACar) {
    TextureRender::Param param;
    param.texture = 0x51003000;
    param.width = param.height = 32;
    const int render = Menu::CreateTextureRender(param);
    Menu::MenuManager& scene = *Menu::GetInstance();
    Frame([&] { Menu::SetCamera(scene, render, qoMatrix::Identity()); });
    EXPECT_EQ(Menu::IsRenderQueued(render), 0);
    Frame([&] { Menu::SetCarPose(scene, render, 8, 0, nullptr, nullptr); });
    EXPECT_EQ(Menu::IsRenderQueued(render), 0) << "slot 8 is none";
    // Render -1 has to be accepted quietly, since that is the number of a work without a render.
    Frame([&] { Menu::SetCarPose(scene, -1, 0, 0, nullptr, nullptr); });
    Frame([&] { Menu::SetCarPose(scene, render, 0, 16, nullptr, nullptr); });
    EXPECT_EQ(Menu::IsRenderQueued(render), 0) << "menu car 16 is none";
    Frame([&] { Menu::SetCarPose(scene, render, 0, 0, nullptr, nullptr); });
    EXPECT_EQ(Menu::IsRenderQueued(render), 1);
    EXPECT_EQ(Menu::GetTextureRender(render)->GetState(), TextureRender::State::Drawn);
    Frame([] {});
    EXPECT_EQ(Menu::IsRenderQueued(render), 0) << "a pose draws once";

    Menu::SetPause(1);
    Frame([&] { Menu::SetCarPose(scene, render, 0, 0, nullptr, nullptr); });
    EXPECT_EQ(Menu::IsRenderQueued(render), 0);
    Menu::SetPause(0);
    // No new pose is given here. The one set during the pause was kept and is drawn in the first
    // frame after it.
    Frame([] {});
    EXPECT_EQ(Menu::IsRenderQueued(render), 1) << "the pose set while paused";

    Menu::RemoveTextureRender(render);  // Drawn in the last frame: two frames count down, the third releases.
    Frame([] {});
    Frame([] {});
    EXPECT_NE(Menu::GetTextureRender(render)->GetState(), TextureRender::State::Free);
    Frame([] {});
    EXPECT_EQ(Menu::GetTextureRender(render)->GetState(), TextureRender::State::Free);

    Menu::Light light;
    // Direction and colour are both changed to values that are easy to recognise, so reading the
    // light back shows which of the two was taken.
    light.direction = {1, 2, 3, 0};
    light.color = {9, 9, 9, 9};
    Menu::SetLight(scene, 49, light);
    Menu::GetLight(scene, light);
    EXPECT_EQ(light.direction, (qoVector4{1, 2, 3, 0}));
    EXPECT_EQ(light.color, Menu::DefaultLight().color) << "the light's colour stays";
}

// Textures are looked up by number but lie in the bank in the order of loading, so number 23 has
// the first place and number 0 the place 22 further on. Numbers end at 47.
TEST_F(MenuSceneTest, EffectTexturesFillTheirSlotsInLoadOrder) {
    const EffectResTexture& textures = EffectManager::GetInstance()->GetResTexture();
    EXPECT_EQ(textures.GetGlobalIndex(23), static_cast<std::int32_t>(EffectResTexture::kFirstIndex));
    EXPECT_EQ(textures.GetGlobalIndex(0), static_cast<std::int32_t>(EffectResTexture::kFirstIndex) + 22);
    EXPECT_EQ(textures.GetGlobalIndex(47), static_cast<std::int32_t>(EffectResTexture::kFirstIndex) + 47);
    EXPECT_EQ(textures.GetGlobalIndex(48), -1);

    EffectResTexture again;
    EXPECT_FALSE(again.CheckTexNum(7, 4, EffectResTexture::kBank));
    EXPECT_FALSE(again.CheckTexNum(2, 5, EffectResTexture::kBank));
    // Takes the file away to keep the loading from ending. Load returns true as long as it is not
    // done.
    std::filesystem::remove("data/Effect/tex/CarSpark.qot");
    again.Init();
    const std::string log = test::CaptureLog([&] {
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(again.Load()) << "a missing file keeps the textures loading";
        }
    });
    // The file layer names it too, on an error line of its own.
    const std::string named = "EffectResTexture::Load() : sim:data/Effect/tex/CarSpark.qot";
    ASSERT_NE(log.find(named), std::string::npos) << log;
    // Searches again from just behind the first find, so a second report of the same file would be
    // found.
    EXPECT_EQ(log.find(named, log.find(named) + 1), std::string::npos) << "named once, not every frame: " << log;
    // Puts another texture file under this name: it can be read, but holds four textures where the
    // list has six. The name had to be free, as create_symlink fails on one that exists.
    std::filesystem::create_symlink(test::BuildPath("tree/data/Effect/tex/RaceEffect.qot"),
                                    "data/Effect/tex/CarSpark.qot");
    const std::string counted = test::CaptureLog([&] {
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(again.Load()) << "four textures where six belong";
        }
    });
    const std::string wrong = "qotTexNum[ 4 ] or listTexNum[ 6 ]";
    ASSERT_NE(counted.find(wrong), std::string::npos) << counted;
    EXPECT_EQ(counted.find(wrong, counted.find(wrong) + 1), std::string::npos) << counted;
    std::filesystem::remove("data/Effect/tex/CarSpark.qot");
    std::filesystem::create_symlink(test::BuildPath("tree/data/Effect/tex/CarSpark.qot"),
                                    "data/Effect/tex/CarSpark.qot");
    // With the right file back the loading ends, and the indexes are the usual ones. Textures left
    // over from the failed tries would have shifted them.
    EXPECT_FALSE(again.Load());
    EXPECT_EQ(again.GetGlobalIndex(0), static_cast<std::int32_t>(EffectResTexture::kFirstIndex) + 22)
        << "a retry starts again from an empty bank";
}

TEST_F(MenuSceneTest, TheMenuFontIsLoadedOnceAndReleasedByItsLoader) {
    LinkData("data/Font");
    Sys::Font::Initialize(Sys::Shader::GetFontPainter());
    constexpr int kFont = Mode::MenuStrUtil::kMenuFont;
    Mode::MenuStrUtil other;
    Mode::MenuStrUtil util;
    // Font 5 is not the menu font, so no load is started. With nothing pending, IsFontLoaded says
    // true and a screen would not wait.
    util.LoadFont(5);
    EXPECT_TRUE(util.IsFontLoaded());
    EXPECT_FALSE(Sys::Font::IsLoading(5) || Sys::Font::IsLoaded(5));

    util.LoadFont(kFont);
    ASSERT_TRUE(test::WaitUntil([&] {
        // UpdateFont has to be called for the load to move on; asking alone would wait for ever.
        util.UpdateFont();
        return util.IsFontLoaded();
    }));
    EXPECT_TRUE(Sys::Font::IsLoaded(kFont));
    other.ReleaseFont();
    EXPECT_TRUE(Sys::Font::IsLoaded(kFont)) << "only the object that loaded it releases it";
    util.ReleaseFont();
    EXPECT_FALSE(Sys::Font::IsLoaded(kFont));

    util.LoadFont(kFont);
    EXPECT_FALSE(util.IsFontLoaded());
    util.LoadFont(kFont);  // Nothing while it loads.
    util.ReleaseFont();    // A screen that goes while its font loads calls the load off.
    EXPECT_TRUE(util.IsFontLoaded());
    // Once the abandoned load has ended the font is unloaded, and loads afresh.
    ASSERT_TRUE(test::WaitUntil([] {
        Sys::Font::Update();
        // Load refuses while the abandoned load is still under way, so it is asked again after
        // each update until it starts a new one.
        return Sys::Font::Load(kFont);
    }));
    ASSERT_TRUE(test::WaitUntil([] {
        Sys::Font::Update();
        return Sys::Font::IsLoaded(kFont);
    }));
    // This load was made on Font directly and not through util, so it has to be unloaded here too.
    Sys::Font::Unload(kFont);
    Sys::Font::Finalize();
}

TEST_F(MenuSceneTest, TheScriptsLoaderShowsARenderOnceItIsDrawn) {
    // Has to come first: it installs the createCarLoader that the next line calls.
    Mode::InstallMenuCarLinks();
    const std::unique_ptr<ScriptCarLoader> loader = ScriptLinks::Get().createCarLoader();
    const int id = loader->CreateMotionRenderTexture(kFlight, {.number = 0, .width = 64, .height = 36}, -1, true);
    ASSERT_GE(id, 0);
    ASSERT_LT(id, ScriptCarLoader::kRenderCount);
    // Two answers for no picture: kNotDrawn for a render that exists and is still to be drawn,
    // nullopt for a number without a render.
    EXPECT_EQ(loader->GetRenderTexture(id), ScriptCarLoader::kNotDrawn);
    EXPECT_EQ(loader->GetRenderTexture(49), std::nullopt);
    // Slots end at 15. A refused request returns kRenderCount, one past the last valid id.
    EXPECT_EQ(loader->CreateRenderTexture({.number = 16, .width = 64, .height = 36}), ScriptCarLoader::kRenderCount);
    loader->SetCarParam(MakeCar(0));
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] { loader->Load(); });
        return loader->GetRenderTexture(id) != ScriptCarLoader::kNotDrawn;
    }));
    EXPECT_EQ(loader->GetRenderTexture(id), static_cast<int>(Mode::MenuCarUtil::kFirstTexture));
    loader->Reset();
    // The render goes through its countdown after Reset, so its id stays known for a few frames
    // more.
    for (int frame = 0; frame < 8; ++frame) {
        Frame([] {});
    }
    EXPECT_EQ(loader->GetRenderTexture(id), std::nullopt) << "its render has gone";
}

// The front stand owns a picture and the side stand only a car, which the front one poses in its
// own picture. The pictures taken on the way, alone, both and moved, are what later ones are
// compared with.
TEST_F(MenuSceneTest, ThePurchaseStandsShowTheirCarAndTheRingStandsTheOthersInTheFirstPicture) {
    const std::unique_ptr<Mode::EntryCarStand> front = Mode::MakeCarWorkStand();
    const std::unique_ptr<Mode::EntryCarStand> side = Mode::MakeCarWorkStand();
    front->SetMotion(kFlight, Mode::MenuCarUtilEx::kFollowMode);
    front->SetMotionFrame(0);
    front->SetCar(0, 0, MakeCar(0));
    front->SetRenderIndex(0);
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] { front->Update(true); });
        return !front->IsLoading() && front->GetTexture() >= 0;
    }));
    EXPECT_EQ(front->GetTexture(), static_cast<int>(Mode::MenuCarUtilEx::kFirstTexture));
    for (int frame = 0; frame < 4; ++frame) {
        Frame([&] { front->Update(true); });
    }
    const Picture alone = ReadTexture(front->GetTexture());
    Keep(alone, "car_stand");
    EXPECT_GT(CountNotClear(alone), kWidth * kHeight / 40) << "the car stands in the picture";

    // A place of the ring has a car of its own but no picture: the first draws it where its frame of the flight is.
    constexpr int kSideFrame = 100;
    side->SetMotion(kFlight, 0);
    side->SetMotionFrame(kSideFrame);
    side->SetCar(0, 1, MakeCar(0));
    ASSERT_TRUE(test::WaitUntil([&] {
        // With false the stand loads its car but makes no picture, so its texture stays at -1.
        Frame([&] { side->Update(false); });
        return !side->IsLoading();
    }));
    EXPECT_EQ(side->GetTexture(), -1);
    for (int frame = 0; frame < 4; ++frame) {
        Frame([&] {
            front->Update(true);
            side->Update(false);
            // Given anew in each frame, because a pose draws once; left out for a frame, the
            // second car would vanish from the picture.
            front->PoseAt(kSideFrame, 1);
        });
    }
    const Picture both = ReadTexture(front->GetTexture());
    Keep(both, "car_stand_ring");
    EXPECT_GT(CountChanged(alone, both), 200) << "the second car has joined the first";

    // Held, the picture stays as it was while the camera flies on, and its cars still count as drawn.
    const auto viewFrom = [&](int frame) {
        front->SetMotionFrame(frame);
        // Twice kMenuHoldFrames, so by the time the cars are asked about below the hold has lasted
        // longer than that.
        for (int step = 0; step < 2 * CarDispManager::kMenuHoldFrames; ++step) {
            Frame([&] {
                front->Update(true);
                side->Update(false);
                front->PoseAt(kSideFrame, 1);
            });
        }
    };
    viewFrom(40);
    const Picture moved = ReadTexture(front->GetTexture());
    EXPECT_GT(CountChanged(both, moved), 500) << "the camera has flown on";
    // With frames left unrasterised, the frame that begins the hold is still rasterised, and later ones keep it.
    platform::Gl::RasterSwitch::SetOnDemand(true);
    viewFrom(0);
    // The camera is back at frame 0 before the hold begins, so the picture kept is the one in
    // both. The later view from frame 40 must leave no trace in it.
    front->HoldPicture(true);
    viewFrom(0);
    viewFrom(40);
    platform::Gl::RasterSwitch::SetOnDemand(false);
    EXPECT_EQ(CountChanged(both, ReadTexture(front->GetTexture())), 0);
    // A held picture still needs its cars, so neither may be reported as no longer drawn.
    EXPECT_FALSE(CarDispManager::GetInstance()->IsMenuCarNoDraw(0));
    EXPECT_FALSE(CarDispManager::GetInstance()->IsMenuCarNoDraw(1));
    front->HoldPicture(false);
    viewFrom(40);
    EXPECT_EQ(CountChanged(moved, ReadTexture(front->GetTexture())), 0) << "let go, it draws again";

    // The cars are removed while the stands still exist, and the frames after it let the scene
    // release what they used.
    front->RemoveCars();
    side->RemoveCars();
    for (int frame = 0; frame < 8; ++frame) {
        Frame([] {});
    }
}

}  // namespace
