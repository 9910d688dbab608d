#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <semaphore>
#include <set>
#include <vector>

#include "APP/Game/Course/CourseClipManager.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/DrawLists.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Course/Path/CoursePathManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/Post/PostPass.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Draw/Draw.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/Texture.h"
#include "rig/Driver/Driver.h"
#include "rig/Driver/RaceSetups.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace {

using namespace Game;
using test::Pixel;

class CourseTest : public test::CourseFixture {
protected:
    /// At a driver's height over the middle of one of the open map's roads.
    static void StandOnRoad(int path = 5, int step = 41) {
        constexpr qoVector3 kUp = {0, 20, 0};
        CoursePathManager::Initialize();
        CoursePathManager::IsLoading();
        MoveTo(CoursePathManager::GetPoint({path}, step).value() + kUp,
               CoursePathManager::GetPoint({path}, step + 3).value() + kUp);
    }

    static int CountDrawnModels() {
        DrawFrame();
        return CourseManager::GetVisibleModelCount();
    }

    static bool IsModelLoaded(std::uint32_t slot) {
        QO::Model::MaterialList* list = nullptr;
        const bool loaded = qoModelGetMaterialList(slot, &list) != 0;
        qoModelReleaseMaterialList(list);
        return loaded;
    }

    static bool IsRoadLoadedAt(const qoVector3& point) {
        const auto holds = [&](const DataBlock::Model& model) {
            return Length(qoVector3{model.sphere.x, model.sphere.y, model.sphere.z} - point) <= model.sphere.radius;
        };
        return std::ranges::any_of(DataBlock::GetInstance()->sections, [&](const DataBlock::Section& section) {
            return section.loaded && std::ranges::any_of(section.categories[kCategoryRoad], holds);
        });
    }

    static std::uint32_t GetFirstSlot(int section) {
        return DataBlock::kFirstSectionSlot + DataBlock::kMaxSectionModels * (section - 1);
    }

    /// Adds to the scripts of the first map's night.
    static void AddToScript(const std::string& name, const std::string& text) {
        const std::string path = "data/Course/" + name;
        Replace(path, test::ReadFile(path) + text);
    }

    static void SetRaceLens(float fov) {
        SceneView view = SceneManager::GetCamera(kSceneRace);
        view.fov = fov;
        SceneManager::SetCamera(kSceneRace, view);
    }

    /// A whole target with its alpha, bottom row first.
    static test::Picture ReadWithAlpha(int scene) {
        struct Argb {
            std::uint8_t a, r, g, b;
        };
        const SceneCamera& camera = SceneManager::GetCamera(scene);
        std::vector<Argb> texels(static_cast<std::size_t>(camera.width) * camera.height);
        qoRenderTextureBegin(camera.texture);
        qoDrawReadPixels(texels.data(), texels.size() * sizeof(Argb), 0);
        qoRenderTextureEnd();
        EXPECT_TRUE(test::FinishFrame());
        // A target kept in the window's rows holds its top row first.
        const bool topRowFirst = Sys::Util::IsInWindowRows(camera.texture);
        test::Picture picture = {.width = camera.width, .height = camera.height};
        for (int row = 0; row < camera.height; ++row) {
            const int stored = topRowFirst ? camera.height - 1 - row : row;
            for (int column = 0; column < camera.width; ++column) {
                const Argb& texel = texels[static_cast<std::size_t>(stored) * camera.width + column];
                picture.pixels.push_back({texel.r, texel.g, texel.b, texel.a});
            }
        }
        return picture;
    }
};

int CountBright(const test::Picture& picture) {
    return static_cast<int>(std::ranges::count_if(picture.pixels, [](Pixel pixel) { return pixel.r > 200; }));
}

TEST(DrawListsTest, OnlyLargeCategoriesAreSortedAndAFullBucketTakesNoMore) {
    const auto lists = std::make_unique<DrawLists>();
    for (std::uint32_t slot = 0; slot < 600; ++slot) {
        lists->Add(DrawLists::kMain, {slot, 1000.0f - slot, slot < 20 ? kCategoryLong : kCategoryRoad});
    }
    lists->SortBucket(DrawLists::kMain);
    const auto entries = lists->Get(DrawLists::kMain);
    ASSERT_EQ(entries.size(), 512u);
    EXPECT_EQ(entries.front().slot, 511u);
    EXPECT_EQ(entries.back().slot, 19u);
}

TEST_F(CourseTest, ShowsRoadSkyAndLightsByNightAndByDay) {
    test::Picture night;
    EXPECT_EQ(test::CaptureLog([&] {
                  Open(Mode::kMapMetro, true);
                  StandOnRoad();
                  night = Look();
                  Close();
              }),
              "");
    EXPECT_LT(night.At(680, 5).b, 40);
    EXPECT_GT(night.At(600, 740).r, 30) << "the road is lit";
    EXPECT_GT(CountBright(night), 500) << "lamps and windows";

    Open(Mode::kMapMetro, false);
    StandOnRoad();
    const test::Picture day = Look();
    EXPECT_GT(day.At(680, 5).b, 180);
    EXPECT_TRUE(day.At(600, 740).LooksLike({95, 95, 95}, 25)) << day.At(600, 740);
    EXPECT_FALSE(SceneManager::IsSceneActive(kSceneStarSource));

    const Pixel negative = Look([] { createPostEffectCE().SetNega(1, 0); }).At(680, 5);
    EXPECT_NEAR(negative.b, 255 - day.At(680, 5).b, 3);
    EXPECT_EQ(Look().At(680, 5), day.At(680, 5)) << "a request lasts for one frame";
}

// From inside a tunnel the world outside shows only through the tunnel's ends, so each view drawn with its
// surroundings and sky cut to them must be the same, to the pixel, as the one drawn whole: the race view, the rear-view
// mirror and what the cars mirror, each with its own eye, projection, picture and rows. Each view is cleared to
// magenta, so that a pixel that the cut loses shows, where the race would show the last picture's; and the race view,
// whose colour a race never clears and whose picture is brightened in place at another level, leaves none. Walked both
// ways along every path of the course where it runs in a tunnel, the race view looking ahead, back and across the
// tunnel to either side, the mirror the other way, and the cars' mirror, which without cars looks back from the race
// view's eye, wider. The cut views leave out the course's meshes that lie outside what the tunnel's ends show.
TEST_F(CourseTest, InsideATunnelEachViewCutToItsEndsIsTheWholeOne) {
    Open(Mode::kMapMetro, true);
    Sys::Render& render = *Sys::Render::GetInstance();
    constexpr qoColor kLost = {1.0f, 0.0f, 1.0f, 1.0f};
    constexpr Pixel kLostPixel = {255, 0, 255, 255};
    constexpr Scene kViews[] = {kSceneRace, kSceneMirror, kSceneReflection};
    struct Clear {
        std::uint32_t flags;
        qoColor colour;
        float depth;
    };
    std::map<Scene, Clear> clears;
    for (const Scene view : kViews) {
        const Sys::RenderScene& scene = *render.GetScene(view);
        clears[view] = {scene.clearFlags, scene.clearColor, scene.clearDepth};
        render.SetSceneClear(view, scene.clearFlags | qoClearColor, &kLost, scene.clearDepth);
    }
    const auto readColour = [](Scene view) {
        test::Picture picture = ReadWithAlpha(view);
        for (Pixel& pixel : picture.pixels) {
            pixel.a = 255;
        }
        return picture;
    };
    // The mirror's lens in a race: 0.4503 radians high, its picture's own aspect.
    SceneView mirror = SceneManager::GetCamera(kSceneMirror);
    mirror.fov = 25.8f;
    mirror.nearClip = 5.0f;
    constexpr qoVector3 kUp = {0, 20, 0};
    constexpr int kStride = 28;  ///< Points between two eyes.
    CoursePathManager::Initialize();
    CoursePathManager::IsLoading();
    std::map<Scene, int> cutViews;
    int across = 0;  ///< Race views looking across a tunnel, cut.
    std::atomic<int> meshDraws = 0;
    qoDrawSetHook2([](const void*, void* count) { ++*static_cast<std::atomic<int>*>(count); }, &meshDraws);
    int cutMeshDraws = 0;  ///< Of the frames with a cut view, with the cuts and without.
    int wholeMeshDraws = 0;
    for (int path = 0; path < CoursePathManager::GetPathNum(); ++path) {
        for (int step = 0; step + 3 < CoursePathManager::GetPointNum(path); step += kStride) {
            const qoVector3 behind = CoursePathManager::GetPoint({path}, step).value() + kUp;
            const qoVector3 ahead = CoursePathManager::GetPoint({path}, step + 3).value() + kUp;
            if (!(EnvParamManager::GetSurfaceFlags(behind) & kSurfaceTunnel)) {
                continue;
            }
            const qoVector3 along = ahead - behind;
            const qoVector3 side = Normalized(Cross(along, kUp)) * Length(along);
            constexpr const char* kLooks[] = {"ahead", "back", "to one side", "to the other side"};
            const qoVector3 looks[] = {along, -along, side, -side};
            // The chase view's lens, the driver's, and one that the cars' mirror widens to its own in a race, 100.
            constexpr float kFovs[] = {58.0f, 40.0f, 52.0f, 40.0f};
            for (int look = 0; look < std::ssize(looks); ++look) {
                MoveTo(behind, behind + looks[look]);
                SetRaceLens(kFovs[look]);
                mirror.LookAt(behind, behind - looks[look]);
                const auto draw = [&](bool cuts) {
                    CourseManager::SetTunnelCut(cuts);
                    SceneManager::SetCamera(kSceneMirror, mirror);
                    const int before = meshDraws;
                    DrawFrame();
                    qoDrawWaitIdle();
                    return meshDraws - before;
                };
                const int drawnCut = draw(true);
                std::map<Scene, std::pair<ScreenRect, test::Picture>> cut;
                for (const Scene view : kViews) {
                    if (const std::optional<ScreenRect> rect = CourseManager::GetSurroundingsCut(view)) {
                        cut[view] = {*rect, readColour(view)};
                    }
                }
                if (cut.empty()) {
                    continue;
                }
                cutMeshDraws += drawnCut;
                wholeMeshDraws += draw(false);
                for (const auto& [view, withCut] : cut) {
                    ++cutViews[view];
                    across += view == kSceneRace && look >= 2;
                    const ScreenRect& rect = withCut.first;
                    EXPECT_EQ(withCut.second.pixels, readColour(view).pixels)
                        << "scene " << view << ", path " << path << " point " << step << " looking " << kLooks[look]
                        << ", cut to " << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height;
                    if (view == kSceneRace) {
                        EXPECT_EQ(std::ranges::count(withCut.second.pixels, kLostPixel), 0)
                            << "path " << path << " point " << step << " looking " << kLooks[look];
                    }
                }
            }
        }
    }
    qoDrawSetHook2(nullptr, nullptr);
    EXPECT_LT(cutMeshDraws, wholeMeshDraws * 9 / 10);
    CourseManager::SetTunnelCut(true);
    for (const auto& [view, clear] : clears) {
        render.SetSceneClear(view, clear.flags, &clear.colour, clear.depth);
    }
    for (const Scene view : kViews) {
        EXPECT_GE(cutViews[view], 10) << "eyes inside the tunnels with scene " << view << " cut";
    }
    EXPECT_GE(across, 10) << "race views across a tunnel, cut";
    Close();
}

// The merge reads the two streaks, which are its own size, texel by texel, and mixes their mean with the last frame's
// trail; the first frame's trail is the mean alone. It draws the trail into its two targets in turn.
TEST_F(CourseTest, AtNightTheStreaksGoAlongAndAcrossTheViewAndTheirTrailFollowsThem) {
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    const auto read = [](int scene) {
        qoRenderTextureBegin(SceneManager::GetCamera(scene).texture);
        return test::FinishAndRead();
    };
    const auto countLit = [](const test::Picture& picture) {
        return std::ranges::count_if(picture.pixels, [](Pixel pixel) { return pixel.r + pixel.g + pixel.b > 30; });
    };
    // The pixels of the trail that are not the mean of the streaks mixed with the last trail by `keep`.
    const auto countAmiss = [](const test::Picture& trail, const test::Picture& along, const test::Picture& across,
                               const test::Picture& last, float keep) {
        int amiss = 0;
        for (std::size_t each = 0; each < trail.pixels.size(); ++each) {
            const auto holds = [&](std::uint8_t Pixel::*channel) {
                const float streaks =
                    0.5f * static_cast<float>(along.pixels[each].*channel + across.pixels[each].*channel);
                const float expected = std::lerp(streaks, static_cast<float>(last.pixels[each].*channel), keep);
                return std::abs(static_cast<float>(trail.pixels[each].*channel) - expected) <= 1.0f;
            };
            amiss += !(holds(&Pixel::r) && holds(&Pixel::g) && holds(&Pixel::b));
        }
        return amiss;
    };
    DrawFrame();
    const test::Picture along = read(kSceneStarAlong);
    const test::Picture across = read(kSceneStarAcross);
    EXPECT_GT(countLit(along), 100);
    EXPECT_GT(countLit(across), 100);
    EXPECT_NE(along.pixels, across.pixels);
    const test::Picture trail = read(kSceneStarTrail);
    EXPECT_GT(countLit(trail), 100);
    EXPECT_EQ(countAmiss(trail, along, across, trail, 0.0f), 0) << "the first frame's trail is the streaks themselves";

    // Elsewhere the lamps stand elsewhere, so that the streaks change.
    StandOnRoad(5, 47);
    const float keep = PostEffect::GetInstance()->GetParams().starBlur;
    test::Picture last = trail;
    for (const int drawn : {kSceneStarHistory, kSceneStarTrail}) {
        const int kept = drawn == kSceneStarTrail ? kSceneStarHistory : kSceneStarTrail;
        DrawFrame();
        EXPECT_EQ(read(kept).pixels, last.pixels) << "the last trail is kept while the next is drawn beside it";
        const test::Picture next = read(drawn);
        EXPECT_NE(next.pixels, last.pixels);
        EXPECT_EQ(countAmiss(next, read(kSceneStarAlong), read(kSceneStarAcross), last, keep), 0) << "scene " << drawn;
        last = next;
    }

    // A frame that finds the draw thread busy with one and another waiting is dropped, and draws no trail: the next
    // mixes with the last one drawn, which it keeps.
    Sys::Render& render = *Sys::Render::GetInstance();
    render.SetVSync(false);
    struct Hold {
        std::binary_semaphore reached{0};
        std::binary_semaphore gate{0};
    } hold;
    DrawFrame([&hold] {
        qoDrawCallback(
            [](void* held) {
                static_cast<Hold*>(held)->reached.release();
                static_cast<Hold*>(held)->gate.acquire();
            },
            &hold);
    });
    ASSERT_TRUE(hold.reached.try_acquire_for(std::chrono::seconds(60)));
    StandOnRoad(5, 53);
    DrawFrame();
    ASSERT_EQ(Sys::Performance::GetLastSync(), 0) << "it waits for the draw thread";
    StandOnRoad(5, 41);
    DrawFrame();
    EXPECT_EQ(Sys::Performance::GetLastSync(), 1) << "it is dropped";
    hold.gate.release();
    render.SetVSync(true);
    last = read(kSceneStarTrail);
    DrawFrame();
    EXPECT_EQ(read(kSceneStarTrail).pixels, last.pixels) << "the last trail drawn is kept across a dropped frame";
    EXPECT_EQ(countAmiss(read(kSceneStarHistory), read(kSceneStarAlong), read(kSceneStarAcross), last, keep), 0);
    Close();
}

// A story's special finish can take a day race into the night in the same scenes, which then draw the night's
// streaks, their trail and the bloom that their merge draws.
TEST_F(CourseTest, ADayRaceTurnedToNightDrawsTheStreaksTheirTrailAndTheBloom) {
    Open(Mode::kMapMetro, false);
    StandOnRoad();
    DrawFrame();
    ASSERT_FALSE(SceneManager::IsSceneActive(kSceneStars));

    Mode::GameInfo::GetInstance().SetNight(true);
    Sys::Shader::Load(Sys::Shader::kGroupNight);
    while (Sys::Shader::IsLoading()) {
    }
    CourseManager::Finalize();
    CourseManager::Initialize();
    while (CourseManager::IsSetupLoading()) {
    }
    StandOnRoad();
    SceneManager::SetNightScenesActive(true);
    PostEffect::Initialize();
    DrawFrame();
    const auto read = [](int scene) {
        qoRenderTextureBegin(SceneManager::GetCamera(scene).texture);
        return test::FinishAndRead();
    };
    const auto countLit = [](const test::Picture& picture) {
        return std::ranges::count_if(picture.pixels, [](Pixel pixel) { return pixel.r + pixel.g + pixel.b > 30; });
    };
    EXPECT_GT(countLit(read(kSceneStarAlong)), 100);
    EXPECT_GT(countLit(read(kSceneStarTrail)), 100) << "the first night frame's trail is the streaks themselves";
    EXPECT_GT(countLit(read(kSceneBloom)), 100);
    Close();
}

// The streak passes draw the bloom's first two steps too; the same steps drawn alone, into a target that the night
// leaves unused, must give the same pixels.
TEST_F(CourseTest, AtNightTheStreakPassesScaleAndBlurTheBloomAsPassesOfTheirOwnWould) {
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    const auto read = [](int scene) {
        qoRenderTextureBegin(SceneManager::GetCamera(scene).texture);
        return test::FinishAndRead();
    };
    const Sys::Shader::PostSizeParam reach = {GetStepSize()};
    struct Step {
        int source;
        int joined;
        Sys::Shader::Program program;
        void (*send)(const Sys::Shader::PostSizeParam&);
    };
    for (const Step step : {Step{kSceneBloomSource, kSceneBloomScaled, Sys::Shader::kPostDownScale4x4Bilinear,
                                 Sys::Shader::SendPostDownScale4x4Bilinear},
                            Step{kSceneBloomScaled, kSceneBloomHalfway, Sys::Shader::kPostGaussBlur5x5,
                                 Sys::Shader::SendPostGaussBlur5x5}}) {
        DrawFrame([&] {
            PostPass{step.source, kSceneStars, step.program, qoSpriteLinearFilter}.Queue(step.send, reach);
        });
        const test::Picture joined = read(step.joined);
        EXPECT_GT(std::ranges::count_if(joined.pixels, [](Pixel pixel) { return pixel.r > 20; }), 100);
        // Their colours: drawn cell by cell, the joined pictures hold no alpha where they are black, which nothing
        // reads.
        const test::Picture own = read(kSceneStars);
        ASSERT_EQ(own.pixels.size(), joined.pixels.size());
        for (std::size_t each = 0; each < own.pixels.size(); ++each) {
            ASSERT_TRUE(own.pixels[each].LooksLike(joined.pixels[each], 0)) << "step " << step.program << ", " << each;
        }
    }
    Close();
}

// The race view keeps its glow in the picture's alpha, which the bright pass reads in the same sample as the colour:
// its sources glow where the alpha does, and nowhere that the alpha holds none.
TEST_F(CourseTest, AtNightTheBrightPassTakesTheGlowFromTheRacePicturesAlpha) {
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    DrawFrame();
    const test::Picture race = ReadWithAlpha(kSceneRace);
    const test::Picture bloom = ReadWithAlpha(kSceneBloomSource);
    const test::Picture streaks = ReadWithAlpha(kSceneStarSource);
    EXPECT_EQ(SceneManager::GetCamera(kSceneRaceGlow).texture, SceneManager::GetCamera(kSceneRace).texture);
    const auto lit = [](Pixel pixel) { return pixel.r > 0 || pixel.g > 0 || pixel.b > 0; };
    for (const test::Picture* source : {&bloom, &streaks}) {
        EXPECT_GT(std::ranges::count_if(source->pixels, lit), 100);
        // Each source pixel filters a few of the picture's: it shows nothing where none of them glows.
        const int scaleX = race.width / source->width;
        const int scaleY = race.height / source->height;
        int darkWithoutGlow = 0;
        int litWithoutGlow = 0;
        for (int y = 0; y < source->height; ++y) {
            for (int x = 0; x < source->width; ++x) {
                bool glows = false;
                for (int dy = -1; dy <= scaleY; ++dy) {
                    for (int dx = -1; dx <= scaleX; ++dx) {
                        const int rx = std::clamp(x * scaleX + dx, 0, race.width - 1);
                        const int ry = std::clamp(y * scaleY + dy, 0, race.height - 1);
                        glows = glows || race.At(rx, ry).a > 0;
                    }
                }
                if (!glows) {
                    (lit(source->At(x, y)) ? litWithoutGlow : darkWithoutGlow) += 1;
                }
            }
        }
        EXPECT_EQ(litWithoutGlow, 0);
        EXPECT_GT(darkWithoutGlow, 100);
    }
    Close();
}

// Each pixel of the bright pass's sources covers 4 x 4 of the race picture's, and is the mean of what a source of half
// the picture's size would hold over it: each block of 2 x 2 averaged, then kept by the glow's threshold apart.
TEST_F(CourseTest, AtNightEachBrightSourcePixelIsTheMeanOfFourThresholdedBlocksOfTheRacePicture) {
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    DrawFrame();
    const test::Picture race = ReadWithAlpha(kSceneRace);
    const PostEffect::Params& params = PostEffect::GetInstance()->GetParams();
    constexpr float kStreakShare = 1.0f / 16.0f;  // as the streak targets keep them
    struct Source {
        int scene;
        float threshold;
        float scale;
        float share;
    };
    for (const Source source : {Source{kSceneBloomSource, params.bloomKey, params.bloomScale, 1.0f},
                                Source{kSceneStarSource, params.passKey, params.passScale, kStreakShare}}) {
        const test::Picture drawn = ReadWithAlpha(source.scene);
        ASSERT_EQ(drawn.width * 4, race.width);
        ASSERT_EQ(drawn.height * 4, race.height);
        int lit = 0;
        int wrong = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                std::array<float, 3> expected = {};
                for (const int blockY : {0, 2}) {
                    for (const int blockX : {0, 2}) {
                        std::array<float, 4> mean = {};
                        for (const int dy : {0, 1}) {
                            for (const int dx : {0, 1}) {
                                const Pixel pixel = race.At(x * 4 + blockX + dx, y * 4 + blockY + dy);
                                mean = {mean[0] + pixel.r, mean[1] + pixel.g, mean[2] + pixel.b, mean[3] + pixel.a};
                            }
                        }
                        const float glow = mean[3] / (4 * 255.0f);
                        const float kept =
                            std::clamp((glow * params.luminanceRange - source.threshold) * source.scale, 0.0f, 1.0f);
                        for (int channel = 0; channel < 3; ++channel) {
                            expected[channel] += mean[channel] / 4 * glow * kept * source.share / 4;
                        }
                    }
                }
                const Pixel pixel = drawn.At(x, y);
                lit += pixel.r + pixel.g + pixel.b > 0;
                const std::array<int, 3> got = {pixel.r, pixel.g, pixel.b};
                for (int channel = 0; channel < 3; ++channel) {
                    wrong += std::abs(got[channel] - expected[channel]) > 3.0f;
                }
            }
        }
        EXPECT_GT(lit, 100) << "scene " << source.scene;
        EXPECT_EQ(wrong, 0) << "scene " << source.scene;
    }
    Close();
}

// On the screen the finished picture is a copy of the race view with the rest drawn cell by cell: the bloom where it
// adds anything, and at another level than its own the finished pass there and the copy brightened elsewhere. Either
// way it is the finished pass over the whole screen to a step of rounding, by day and by night: the copy's blends
// round the bloom and the brightening once more. Without the bloom's cells the whole pass is drawn. By day the road
// here has no bloom, and the level alone changes the picture. Where the glow's passes are drawn cell by cell, their
// reaches mark the screen's cells, in their last channel; otherwise a pass of its own marks them from the bloom.
TEST_F(CourseTest, OnTheScreenThePictureDrawnCellByCellIsTheWholePassToARoundingStep) {
    const auto onScreen = [](bool byCells, float level) {
        SceneManager::SetSceneActive(kSceneBloomCells, byCells);
        PostEffect::GetInstance()->SetLevel(level);
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        SceneManager::Update();
        CourseManager::Update();
        SceneManager::SetupRaceScenes();
        CourseManager::Draw();
        PostEffect::Draw(true);
        EXPECT_TRUE(PostEffect::IsOnScreen());
        render.end(true);
        qoDrawWaitIdle();
        return test::TakeScreenshot();
    };
    const auto read = [](int scene) {
        qoRenderTextureBegin(SceneManager::GetCamera(scene).texture);
        return test::FinishAndRead();
    };
    /// Whether the screen's cell at that pixel of the marks is marked.
    const auto readMarks = [&](bool byReaches) {
        test::Picture marks = read(byReaches ? kSceneGlowReach : kSceneBloomCells);
        for (Pixel& pixel : marks.pixels) {
            pixel.r = byReaches ? pixel.a : pixel.r;
        }
        return marks;
    };
    for (const auto& [night, byReaches] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        Open(Mode::kMapMetro, night);
        StandOnRoad();
        SceneManager::SetSceneActive(kSceneGlowCells, byReaches);
        for (int each = 0; each < 30; ++each) {
            DrawFrame();  // until the streaks' trail stands still
        }
        for (const float level : {PostEffect::kDefaultLevel, 0.6f, 0.66f}) {
            const test::Picture whole = onScreen(false, level);
            const test::Picture cells = onScreen(true, level);
            ASSERT_EQ(whole.pixels.size(), cells.pixels.size());
            int apart = 0;
            int differing = 0;
            for (std::size_t each = 0; each < whole.pixels.size(); ++each) {
                apart += !whole.pixels[each].LooksLike(cells.pixels[each], 1);
                differing += whole.pixels[each] != cells.pixels[each];
            }
            EXPECT_EQ(apart, 0) << "night " << night << ", by reaches " << byReaches << ", level " << level << "; "
                                << differing << " differ by a step";
            if (level != PostEffect::kDefaultLevel) {
                // The race view's own picture is brightened where the bloom adds nothing, and copied: there it is the
                // screen's. Kept in the window's rows and read as a target whose rows run from the bottom, it comes
                // upside down; the marks' rows run from the bottom.
                const test::Picture race = read(kSceneRace);
                const test::Picture marks = readMarks(byReaches);
                ASSERT_EQ(race.pixels.size(), cells.pixels.size());
                int unmarked = 0;
                int other = 0;
                for (int y = 0; y < cells.height; ++y) {
                    for (int x = 0; x < cells.width; ++x) {
                        const int row = (cells.height - 1 - y) / kBloomCellPixels;
                        if (marks.At(x / kBloomCellPixels, kBloomCellRows - 1 - row).r == 0) {
                            ++unmarked;
                            other += race.At(x, cells.height - 1 - y) != cells.At(x, y);
                        }
                    }
                }
                EXPECT_GT(unmarked, std::ssize(cells.pixels) / 2) << "night " << night;
                EXPECT_EQ(other, 0) << "night " << night << ", level " << level;
            }
            EXPECT_EQ(onScreen(false, level).pixels, whole.pixels) << "the picture stands still";
        }
        const test::Picture marks = readMarks(byReaches);
        // Every cell that a pixel's filtered read of a bloom texel not black lies in is marked: such a texel at a
        // cell's edge adds too little to show in the pictures above.
        const test::Picture bloom = read(kSceneBloom);
        const qoVector4 screen = GetSceneSize(kSceneFinal);
        const auto reach = [](int cell, float pixels, int texels) {
            const auto texel = [&](float pixel) {
                return static_cast<int>(std::floor((pixel + 0.5f) * static_cast<float>(texels) / pixels - 0.5f));
            };
            const float first = static_cast<float>(cell * kBloomCellPixels);
            const float last = std::min(first + kBloomCellPixels, pixels) - 1.0f;
            return std::pair{std::max(texel(first), 0), std::min(texel(last) + 1, texels - 1)};
        };
        for (int row = 0; row < kBloomCellRows; ++row) {
            for (int column = 0; column < kBloomCellColumns; ++column) {
                const auto [left, right] = reach(column, screen.x, bloom.width);
                const auto [bottom, top] = reach(row, screen.y, bloom.height);
                bool reached = false;
                for (int y = bottom; y <= top; ++y) {
                    for (int x = left; x <= right; ++x) {
                        const Pixel texel = bloom.At(x, y);
                        reached = reached || texel.r != 0 || texel.g != 0 || texel.b != 0;
                    }
                }
                EXPECT_TRUE(!reached || marks.At(column, row).r == 255)
                    << "night " << night << ", by reaches " << byReaches << ", cell " << column << ", " << row;
            }
        }
        const auto shown = std::ranges::count_if(marks.pixels, [](Pixel pixel) { return pixel.r == 255; });
        if (night) {
            EXPECT_GT(shown, 0) << "the lamps' bloom shows in some cells";
        }
        EXPECT_LT(shown, std::ssize(marks.pixels) / 2) << "and in few";
        SceneManager::SetSceneActive(kSceneBloomCells, true);
        SceneManager::SetSceneActive(kSceneGlowCells, true);
        Close();
    }
}

// Each pass after the bloom's and the streaks' sources draws black over its pictures and then its program only over
// the cells that it reaches from the texels of the sources, or of the last trail, that are not black: every picture is
// then what the whole passes draw, to a step of rounding, by day and by night. Each cell's mark holds the box of those
// texels in it, and every cell that a pass's reads reach from a box is drawn (its alpha is not 0; the black that the
// pass draws first has none): a texel at a cell's edge may add too little to show in the colours. The streaks' second
// pass takes its alpha from its first pass's pictures, along the streak alone, so that it shows where that pass drew
// only there; it is drawn over the merge's cells, which show.
TEST_F(CourseTest, TheGlowsPassesDrawnCellByCellAreTheWholePassesToARoundingStep) {
    const auto read = [](int scene) {
        qoRenderTextureBegin(SceneManager::GetCamera(scene).texture);
        return test::FinishAndRead();
    };
    const auto settle = [](bool byCells) {
        SceneManager::SetSceneActive(kSceneGlowCells, byCells);
        for (int each = 0; each < 30; ++each) {
            DrawFrame();  // until the streaks' trail stands still
        }
    };
    const auto lit = [](Pixel pixel) { return pixel.r != 0 || pixel.g != 0 || pixel.b != 0; };
    /// Texels of a cell, from its bottom left; empty while right < 0.
    struct Box {
        int left = kGlowCellTexels, bottom = kGlowCellTexels, right = -1, top = -1;
        void Take(int x, int y) {
            left = std::min(left, x);
            bottom = std::min(bottom, y);
            right = std::max(right, x);
            top = std::max(top, y);
        }
        bool Holds(const Box& other) const {
            return other.right < 0 ||
                   (left <= other.left && bottom <= other.bottom && right >= other.right && top >= other.top);
        }
    };
    for (const bool night : {true, false}) {
        // Nothing of the day's road here glows: the day's passes draw over the night's road, whose lamps do.
        Open(Mode::kMapMetro, true);
        StandOnRoad();
        if (!night) {
            Mode::GameInfo::GetInstance().SetNight(false);
            SceneManager::SetNightScenesActive(false);
            PostEffect::Initialize();
        }
        // How far each pass's reads reach from the sources, in texels of the glow's pictures: a blur reads 1.5 texels
        // of a picture of half the race view's size out from a pixel, 0.75 of these, and so takes from the texels next
        // to it; the streaks' passes read up to seven steps of the streak's length in texels of that size, the
        // second's steps eight times the first's. The merge and the trail read their own texels.
        const float streak = PostEffect::GetInstance()->GetParams().starLength / 2.0f * 7.0f;
        const int first = static_cast<int>(streak) + 1;
        const int second = first + static_cast<int>(streak * 8.0f) + 1;
        struct Drawn {
            int scene;
            int reach;
            bool shows = true;  ///< Its alpha shows where it is drawn.
        };
        std::vector<Drawn> scenes = {{kSceneBloomScaled, 1}, {kSceneBloomHalfway, 2}, {kSceneBloom, 3}};
        if (night) {
            scenes = {{kSceneBloomScaled, first},   {kSceneStarAlongShort, first},    {kSceneStarAcrossShort, first},
                      {kSceneBloomHalfway, second}, {kSceneStarAlong, second, false}, {kSceneStarAcross, second, false},
                      {kSceneBloom, second},        {kSceneStarHistory, second},      {kSceneStarTrail, second}};
        }
        settle(false);
        std::vector<test::Picture> whole;
        for (const Drawn& drawn : scenes) {
            whole.push_back(read(drawn.scene));
        }
        settle(true);

        // By day the streaks' source and the trails are not drawn, and the marks read the bloom's source in their
        // place. A mark holds its box's places each one more, and 0 where it is empty.
        const test::Picture bloomSource = read(kSceneBloomSource);
        const test::Picture streakSource = night ? read(kSceneStarSource) : bloomSource;
        const test::Picture history = night ? read(kSceneStarHistory) : bloomSource;
        const test::Picture trail = night ? read(kSceneStarTrail) : bloomSource;
        const test::Picture marks = read(kSceneGlowCells);
        ASSERT_EQ(marks.width, kBloomCellColumns);
        ASSERT_EQ(marks.height, kBloomCellRows);
        ASSERT_EQ(bloomSource.height, kBloomCellRows * kGlowCellTexels);
        const auto line = [&](int row, int y) { return bloomSource.height - 1 - (row * kGlowCellTexels + y); };
        std::vector<Box> boxes;  // by row from the bottom, then column
        for (int row = 0; row < kBloomCellRows; ++row) {
            for (int column = 0; column < kBloomCellColumns; ++column) {
                Box sources;
                Box any;
                for (int y = 0; y < kGlowCellTexels; ++y) {
                    for (int x = 0; x < kGlowCellTexels && column * kGlowCellTexels + x < bloomSource.width; ++x) {
                        const int at = column * kGlowCellTexels + x;
                        if (lit(bloomSource.At(at, line(row, y))) || lit(streakSource.At(at, line(row, y)))) {
                            sources.Take(x, y);
                            any.Take(x, y);
                        }
                        if (lit(history.At(at, line(row, y))) || lit(trail.At(at, line(row, y)))) {
                            any.Take(x, y);
                        }
                    }
                }
                const Pixel mark = marks.At(column, kBloomCellRows - 1 - row);
                Box box;
                if (mark.r != 0) {
                    box = {mark.r - 1, mark.g - 1, mark.b - 1, mark.a - 1};
                }
                EXPECT_TRUE(box.Holds(sources) && any.Holds(box))
                    << "night " << night << ", cell " << column << ", " << row << ": " << box.left << " " << box.bottom
                    << " " << box.right << " " << box.top;
                boxes.push_back(box);
            }
        }
        const auto marked = std::ranges::count_if(boxes, [](const Box& box) { return box.right >= 0; });
        EXPECT_GT(marked, 0);
        EXPECT_LT(marked, std::ssize(boxes) / 2);

        for (std::size_t each = 0; each < scenes.size(); ++each) {
            const auto [scene, reach, shows] = scenes[each];
            const test::Picture cells = read(scene);
            ASSERT_EQ(cells.pixels.size(), whole[each].pixels.size());
            int apart = 0;
            for (std::size_t pixel = 0; pixel < cells.pixels.size(); ++pixel) {
                apart += !cells.pixels[pixel].LooksLike(whole[each].pixels[pixel], 1);
            }
            EXPECT_EQ(apart, 0) << "night " << night << ", scene " << scene;
            EXPECT_GT(std::ranges::count_if(cells.pixels, lit), 100) << "night " << night << ", scene " << scene;
            int drawn = 0;
            for (int row = 0; row < kBloomCellRows; ++row) {
                for (int column = 0; column < kBloomCellColumns; ++column) {
                    bool reached = false;
                    for (int near = 0; near < std::ssize(boxes); ++near) {
                        const Box& box = boxes[near];
                        const int dx = (near % kBloomCellColumns - column) * kGlowCellTexels;
                        const int dy = (near / kBloomCellColumns - row) * kGlowCellTexels;
                        reached = reached || (box.right >= 0 && box.left + dx - reach < kGlowCellTexels &&
                                              box.right + dx + reach >= 0 &&
                                              box.bottom + dy - reach < kGlowCellTexels && box.top + dy + reach >= 0);
                    }
                    bool shaded = false;
                    for (int y = 0; y < kGlowCellTexels; ++y) {
                        for (int x = 0; x < kGlowCellTexels && column * kGlowCellTexels + x < cells.width; ++x) {
                            shaded = shaded || cells.At(column * kGlowCellTexels + x, line(row, y)).a != 0;
                        }
                    }
                    EXPECT_TRUE(shaded || !reached || !shows)
                        << "night " << night << ", scene " << scene << ", cell " << column << ", " << row;
                    drawn += shaded;
                }
            }
            EXPECT_LT(drawn, std::ssize(boxes)) << "night " << night << ", scene " << scene << ": cells left out";
        }
        Close();
    }
    SceneManager::SetSceneActive(kSceneGlowCells, true);
}

// The glow's cells against lit texels where a pass's reach is easiest to fall short of: in the corners and along the
// edges of the pictures, in the last column's narrow cells, on either side of a cell's edge and on all four sides of a
// corner, some at full strength and some dim, as the streaks turn with the view. Wherever a picture drawn by cells is
// left black, the whole passes' is black too, and everywhere else it is theirs to a step of rounding; and the cells of
// the finished picture that the reaches mark hold all that the bloom adds to it.
TEST_F(CourseTest, TheGlowsCellsReachFromLitTexelsAtCellCornersAndThePicturesEdges) {
    const auto read = [](int scene) {
        qoRenderTextureBegin(SceneManager::GetCamera(scene).texture);
        return test::FinishAndRead();
    };
    // Texels of the glow's pictures, 340 x 192, from the top left, lit by all of their 4 x 4 pixels of the race view
    // or, dimly, by one of them.
    struct Texel {
        int x, y;
        bool dim = false;
    };
    constexpr int kSide = kGlowCellTexels;
    std::vector<Texel> texels = {{0, 0},
                                 {339, 0},
                                 {0, 191},
                                 {339, 191},  // the corners
                                 {336, 75},
                                 {339, 76, true},  // the last column's cells, 4 texels wide
                                 {175, 0, true},
                                 {176, 191},  // the top and bottom rows
                                 {14 * kSide - 1, 8 * kSide + 7, true},
                                 {17 * kSide, 2 * kSide + 4},
                                 {11 * kSide + 5, 6 * kSide - 1}};  // on either side of a cell's edge
    for (const int x : {5 * kSide - 1, 5 * kSide}) {
        for (const int y : {3 * kSide - 1, 3 * kSide}) {
            texels.push_back({x, y, x != y});  // round a cell's corner
        }
    }
    Sys::Render& render = *Sys::Render::GetInstance();
    constexpr qoColor kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
    constexpr std::uint32_t kWhite = 0x7F000000;
    constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
    const auto settle = [&](bool byCells) {
        SceneManager::SetSceneActive(kSceneGlowCells, byCells);
        for (int each = 0; each < 30; ++each) {  // until the streaks' trail stands still
            render.BeginFrame();
            SceneManager::Update();
            SceneManager::SetupRaceScenes();
            for (const Texel& texel : texels) {
                // Added to the clear, whose alpha makes it glow: a sprite draws no glow of its own.
                Sys::Util::SpriteParam white;
                white.position = {4.0f * texel.x + (texel.dim ? 1.0f : 0.0f), 4.0f * texel.y, 10.0f};
                white.width = white.height = texel.dim ? 1.0f : 4.0f;
                white.flags = qoSpriteNoDepthTest | qoBlendSum;
                white.texture = kWhite;
                Sys::Util::SysSpriteDraw(white, kSceneRace);
            }
            PostEffect::Draw();
            render.end(true);
        }
    };
    const auto lit = [](Pixel pixel) { return pixel.r != 0 || pixel.g != 0 || pixel.b != 0; };
    struct View {
        bool night;
        float angle;  ///< Of the view about the vertical, which the streaks turn with.
    };
    for (const View view : {View{true, 0.0f}, View{true, 0.5f}, View{true, 0.785f}, View{true, 2.2f}, View{false, 0}}) {
        Open(Mode::kMapMetro, view.night);
        render.SetSceneClear(kSceneRace, qoClearAll, &kBlack, 1.0f);
        int width = 0;
        int height = 0;
        if (qoTextureGetSize(kWhite, &width, &height) == 0) {
            ASSERT_EQ(qoTextureLoadFromMemoryPointer(&kOpaqueWhite, kWhite, 1, 1, kFormatRgba8, 0, 0), 1);
        }
        constexpr qoVector3 kEye = {0, 20, 0};
        MoveTo(kEye, kEye + qoVector3{std::cos(view.angle), 0, std::sin(view.angle)});
        std::vector<int> scenes = {kSceneBloomScaled, kSceneBloomHalfway, kSceneBloom};
        if (view.night) {
            scenes.insert(scenes.end(), {kSceneStarAlongShort, kSceneStarAcrossShort, kSceneStarAlong, kSceneStarAcross,
                                         kSceneStarHistory, kSceneStarTrail});
        }
        settle(false);
        std::vector<test::Picture> whole;
        for (const int scene : scenes) {
            whole.push_back(read(scene));
        }
        settle(true);
        // Those texels alone are lit in the sources.
        const test::Picture source = read(view.night ? kSceneStarSource : kSceneBloomSource);
        for (const Texel& texel : texels) {
            EXPECT_TRUE(lit(source.At(texel.x, texel.y)) || lit(source.At(texel.x, source.height - 1 - texel.y)))
                << "night " << view.night << ", texel " << texel.x << ", " << texel.y;
        }
        EXPECT_EQ(std::ranges::count_if(source.pixels, lit), std::ssize(texels));
        for (std::size_t each = 0; each < scenes.size(); ++each) {
            const test::Picture cells = read(scenes[each]);
            ASSERT_EQ(cells.pixels.size(), whole[each].pixels.size());
            int apart = 0;
            int unlit = 0;  ///< Black in the cells' picture, not in the whole passes'.
            for (std::size_t pixel = 0; pixel < cells.pixels.size(); ++pixel) {
                apart += !cells.pixels[pixel].LooksLike(whole[each].pixels[pixel], 1);
                unlit += !lit(cells.pixels[pixel]) && lit(whole[each].pixels[pixel]);
            }
            EXPECT_EQ(apart, 0) << "night " << view.night << ", angle " << view.angle << ", scene " << scenes[each];
            EXPECT_EQ(unlit, 0) << "night " << view.night << ", angle " << view.angle << ", scene " << scenes[each];
            EXPECT_GT(std::ranges::count_if(cells.pixels, lit), 20) << "scene " << scenes[each];
        }
        // The reaches' last channel marks the cells of the finished picture, four times the glow's pictures' size,
        // that the bloom may add to: every cell whose pixels' filtered reads take a bloom texel that is not black,
        // of the cell's own texels and two more round them.
        const test::Picture bloom = read(kSceneBloom);
        const test::Picture reaches = read(kSceneGlowReach);
        int marked = 0;
        for (int row = 0; row < kBloomCellRows; ++row) {
            for (int column = 0; column < kBloomCellColumns; ++column) {
                bool reached = false;
                for (int y = std::max(row * kSide - 2, 0); y <= std::min(row * kSide + kSide + 1, bloom.height - 1);
                     ++y) {
                    for (int x = std::max(column * kSide - 2, 0);
                         x <= std::min(column * kSide + kSide + 1, bloom.width - 1); ++x) {
                        reached = reached || lit(bloom.At(x, y));
                    }
                }
                EXPECT_TRUE(!reached || reaches.At(column, row).a == 255)
                    << "night " << view.night << ", angle " << view.angle << ", cell " << column << ", " << row;
                marked += reaches.At(column, row).a == 255;
            }
        }
        EXPECT_LT(marked, kBloomCellColumns * kBloomCellRows) << "night " << view.night << ": cells left out";
        Close();
    }
    SceneManager::SetSceneActive(kSceneGlowCells, true);
}

TEST_F(CourseTest, TheMirrorShowsTheRoadToo) {
    Open(Mode::kMapMetro, false);
    StandOnRoad();
    SceneManager::SetCamera(kSceneMirror, SceneManager::GetCamera(kSceneRace));
    DrawFrame();
    qoRenderTextureBegin(SceneManager::GetCamera(kSceneMirror).texture);
    const test::Picture mirror = test::FinishAndRead();
    EXPECT_TRUE(mirror.At(120, 100).LooksLike({95, 95, 95}, 25)) << mirror.At(120, 100);
    EXPECT_GT(mirror.At(136, 1).b, 180);
}

TEST_F(CourseTest, FromEveryRoadOfEveryMapTheRoadAheadIsLoaded) {
    for (int map = 0; map < Mode::kMapCount; ++map) {
        Open(static_cast<Mode::MapIndex>(map), map % 2 == 0);
        EXPECT_EQ(test::CaptureLog([] { StandOnRoad(0, 0); }), "");
        std::multimap<int, std::pair<qoVector3, qoVector3>> viewsBySection;
        for (int path = 0; path < CoursePathManager::GetPathNum(); ++path) {
            for (int step = 0; const auto eye = CoursePathManager::GetPoint({path}, step); step += 3) {
                const qoVector3 ahead = CoursePathManager::GetPoint({path}, step + 25).value_or(*eye);
                viewsBySection.emplace(EnvParamManager::GetSectionIndexAt(*eye), std::pair(*eye, ahead));
            }
        }
        ASSERT_FALSE(viewsBySection.contains(0));
        for (const auto& [section, view] : viewsBySection) {
            MoveTo(view.first, view.first + qoVector3{0, 0, 1});
            ASSERT_TRUE(IsRoadLoadedAt(view.second)) << "map " << map << ", section " << section;
        }
        Close();
    }
}

TEST_F(CourseTest, OverALapSectionsLoadAheadAndAreReleasedBehind) {
    const rk::SConfig config = rig::TimeAttackSetup(Mode::GetCourseStage(0));
    rkSeqInit(&config);
    Open(Mode::kMapMetro, true);
    SceneManager::SetCameraMode(SceneManager::kRaceCamera);
    DataBlock& data = *DataBlock::GetInstance();
    rig::Driver driver;
    std::set<int> visited;
    bool sawTunnel = false;
    for (int frame = 0; frame < 12000; ++frame) {
        const rk::SSeqInput input = driver.Drive();
        rkSeqExec(&input, nullptr);
        SceneManager::Update();
        const SceneCamera& camera = SceneManager::GetCamera(kSceneRace);
        ASSERT_NE(camera.section, 0);
        ASSERT_TRUE(frame == 0 || IsRoadLoadedAt(camera.eye));
        ASSERT_TRUE(test::WaitUntil([] {
            CourseManager::Update();
            return LoadManager::GetInstance()->IsLoaded();
        }));
        visited.insert(camera.section);
        sawTunnel = sawTunnel || (EnvParamManager::GetSurfaceFlags(camera.eye) & kSurfaceTunnel) != 0;
    }
    EXPECT_TRUE(sawTunnel);
    EXPECT_GT(visited.size(), 3u);
    for (int section = 1; section <= data.sectionCount; ++section) {
        if (std::ranges::count(data.neighbours, section, &DataBlock::Neighbour::section) == 0) {
            EXPECT_FALSE(IsModelLoaded(GetFirstSlot(section))) << section;
        }
    }
    rkSeqEnd();
}

TEST_F(CourseTest, MissingAndDamagedFilesAreNamedAndLeftOut) {
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    const auto neighbours = DataBlock::GetInstance()->neighbours;
    Close();

    const auto file = [&](int i) {
        return "data/Course/Model/TKYN/Section" + std::to_string(neighbours[i].section) + ".qod";
    };
    std::filesystem::remove(file(0));
    Replace(file(1), test::ReadFile(file(1)).substr(0, 100));
    Replace("data/Course/Model/TKYN/Textures.qot", "no texture");
    AddToScript("Info/TKYN_Sections.lua", "SKY = {-16, 1e9, 0}");
    Open(Mode::kMapMetro, true);
    const std::string log = test::CaptureLog([] { StandOnRoad(); });
    for (const std::string& text :
         {file(0), file(1), std::string("Textures.qot"), std::string("Sky.qod"), std::string("3 sky domes")}) {
        EXPECT_NE(log.find(text), std::string::npos) << text;
    }
    EXPECT_TRUE(IsModelLoaded(GetFirstSlot(neighbours[2].section)));
    DrawFrame();
}

TEST_F(CourseTest, StageTexturesFollowTheirSectionsAndASuspendedCourseLeavesNothing) {
    AddToScript("Info/TKYN_Sections.lua", R"(
        function GetResidentTextureMember() return 0 end
        function GetResidentModelMember() return 1 end
        function GetResidentModelAdrs() return 0 end
        GetResidentModelName, GetStageTextureName = GetSkydome, GetResidentTextureName
        function GetStageTextureSet() return 1 end
        function GetStageTextureMember() return 1 end
        function GetStageTextureBank() return 120 end)");
    AddToScript("EnvParam/TKY_Stages.lua",
                "STAGES = {{}, {1}} for id = TOTAL_SECT / 2, TOTAL_SECT do table.insert(STAGES[1], math.ceil(id)) end");
    Open(Mode::kMapMetro, true);
    CoursePathManager::Initialize();
    CoursePathManager::IsLoading();
    std::map<int, int> pathBySection;
    for (int path = 0; path < CoursePathManager::GetPathNum(); ++path) {
        pathBySection[EnvParamManager::GetSectionIndexAt(*CoursePathManager::GetPoint({path}, 0))] = path;
    }
    for (const bool inStage : {true, false, true}) {
        StandOnRoad(inStage ? pathBySection.rbegin()->second : pathBySection.begin()->second, 0);
        EXPECT_EQ(qoTextureGetCount(120) > 0, inStage);
    }
    const std::uint32_t slots[] = {GetFirstSlot(pathBySection.rbegin()->first), DataBlock::kFirstSkydomeSlot,
                                   DataBlock::kFirstResidentSlot};
    EXPECT_TRUE(std::ranges::all_of(slots, IsModelLoaded));
    CourseManager::SuspendFinalize();
    EXPECT_TRUE(std::ranges::none_of(slots, IsModelLoaded));
    EXPECT_EQ(qoTextureGetCount(120), 0);
}

TEST_F(CourseTest, ClipEffectsHideModelsAndChangeDistancesWhereTheyApply) {
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    const std::string section = std::to_string(CourseManager::GetSectionIndex());
    const int all = CountDrawnModels();
    Close();

    AddToScript("EnvParam/TKYN_Fog.lua", "EFFECTS = {{id = " + section + ", name = 'hide_CLIP', FOG[1], FOG[2]}}");
    Replace("data/Course/CourseClip/TKY_ClipList.lua", "FILES = {'missing', 'hide_CLIP'}");
    Replace("data/Course/CourseClip/DistanceList.lua", "FILES = {'Default', 'hide_CLIP'}");
    Replace("data/Course/CourseClip/hide_CLIP.lua",
            "DISTANCES = {ROAD = 8001, ONRD = 7000, LONG = 9000, REFC = 700}\n"
            "MODELS = {'no token'} for i = 1, 200 do MODELS[i + 1] = 'S" +
                section + "_ROAD_' .. i end");
    Open(Mode::kMapMetro, true);
    StandOnRoad();
    EXPECT_LT(CountDrawnModels(), all);
    EXPECT_EQ(CourseManager::GetClipDist(0), 8001.0f);

    CourseClipManager::SetPosition({1e7f, 0, 0});
    EXPECT_EQ(CountDrawnModels(), all);
    EXPECT_EQ(CourseManager::GetClipDist(0), 8000.0f);
}

}  // namespace
