#include "APP/Game/Scene/Post/PostEffect.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/Post/PostPass.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Target/RenderTexture.h"

namespace {

using namespace Game;
using namespace Sys::Shader;

constexpr PostEffect::Params kDayParams = {
    .bloomKey = 0.6f,
    .bloomScale = 0.5f,
    .finalScale = 2.0f,
    .passKey = 0.03f,
    .passScale = 1.0f,
    .finalBlend = 10.0f,
    .starLength = 0.13f,
    .starAttenuation = 0.71f,
    .starBlur = 0.9f,
    .finalBlend2 = 0.2f,
    .lampNear = 0.0f,
    .lampFar = 2000.0f,
    .lampNearShare = 0.0f,
    .lampFarShare = 1.0f,
    .lampBright = 1.0f,
    .spare = 0.25f,
    .finalKey = PostEffect::kDefaultLevel,
    .luminanceRange = 5.0f,
    .overBright = 1.0f,
    .leadNear = 100.0f,
    .leadFar = 200.0f,
    .finalWeight = 40.0f,
    .reflectionBias = -0.5f,
    .reflectionScale = 2.5f,
};

constexpr PostEffect::Params kNightParams = {
    .bloomKey = 1.04f,
    .bloomScale = 0.11f,
    .finalScale = 1.38f,
    .passKey = 0.04f,
    .passScale = 200.0f,
    .finalBlend = 0.09f,
    .starLength = 0.34f,
    .starAttenuation = 0.87f,
    .starBlur = 0.37f,
    .finalBlend2 = 0.5f,
    .lampNear = 100.0f,
    .lampFar = 2000.0f,
    .lampNearShare = 0.3f,
    .lampFarShare = 0.88f,
    .lampBright = 25.0f,
    .spare = 0.5f,
    .finalKey = PostEffect::kDefaultLevel,
    .luminanceRange = 40.0f,
    .overBright = 15.0f,
    .leadNear = 300.0f,
    .leadFar = 1000.0f,
    .finalWeight = 0.0f,
    .reflectionBias = -0.26f,
    .reflectionScale = 1.19f,
};

constexpr qoVector4 kAuraDistortion = {0.42f, 0.69f, 0.0f, 0.0f};
constexpr qoVector4 kAuraSourceSize = {1.0f, 1.0f, 1.0f, 1.0f};  ///< The distortion is given in shares of the picture.
constexpr int kLastFrame = 60;
constexpr std::uint32_t kSmooth = qoSpriteLinearFilter;

/// As the finished picture's program weighs the bloom by day, beside its level's scale.
constexpr float kBloomWeight = 0.35f;

constexpr int kStarSamples = 8;
constexpr float kStarFalloffScale = 0.7657738f;
constexpr float kStarMaxOffset = 0.9f;  ///< Of the picture.

/// The fringes of a streak, from its centre outwards.
constexpr qoVector4 kStarHues[kStarSamples] = {{0.5f, 0.5f, 0.5f}, {0.8f, 0.3f, 0.3f}, {1.0f, 0.2f, 0.2f},
                                               {0.5f, 0.2f, 0.6f}, {0.2f, 0.2f, 1.0f}, {0.2f, 0.3f, 0.7f},
                                               {0.2f, 0.6f, 0.2f}, {0.3f, 0.5f, 0.3f}};

std::optional<PostEffect> g_instance;

/// The first pass over a streak is white; the second, which lengthens it, has the fringes.
void SetStarColor(float (&row)[4], int pass, int sample, float strength) {
    constexpr float kHueShare = 0.7f * 0.5f;
    const auto tint = [&](float hue) { return strength * (pass == 0 ? 1.0f : std::lerp(1.0f, hue, kHueShare)); };
    const qoVector4& hue = kStarHues[sample];
    row[0] = tint(hue.x);
    row[1] = tint(hue.y);
    row[2] = tint(hue.z);
    row[3] = tint(hue.w);
}

/// At the night's streak length the first pass's eight samples span little more than a texel, so each half of them is
/// read as one filtered sample at their weighted centre with their summed weight: between the same four texels that
/// is their sum but for the filter's bend across both axes. Its program then leaves out the reads that the last four
/// sample slots stand for.
void GatherFirstStreak(PostStarParam& param) {
    constexpr int kGroup = kStarSamples / 2;
    PostStarParam gathered = {.sourceSize = param.sourceSize};
    for (int group = 0; group < 2; ++group) {
        float sum = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        for (int sample = group * kGroup; sample < (group + 1) * kGroup; ++sample) {
            const float* const offset = &param.offsets.m[sample / 2][sample % 2 * 2];
            const float strength = (sample < kGroup ? param.weights1 : param.weights2).m[sample % kGroup][0];
            sum += strength;
            u += strength * offset[0];
            v += strength * offset[1];
        }
        if (sum <= 0.0f) {
            continue;
        }
        // Both samples of a pair at the centre, the weight on one: the program reads a pair at its middle.
        float* const pair = gathered.offsets.m[group];
        pair[0] = pair[2] = u / sum;
        pair[1] = pair[3] = v / sum;
        float* const weight = gathered.weights1.m[group * 2];
        weight[0] = weight[1] = weight[2] = weight[3] = sum;
    }
    param = gathered;
}

constexpr std::array<std::uint32_t, qoSpriteMoreTargets> kNoMoreTargets = {qoSpriteNoTarget, qoSpriteNoTarget,
                                                                           qoSpriteNoTarget};

/// A picture's cells as points, each with its cell's pixel in the marks: a point is a square of the side in its z, its
/// centre from -0.5 to 0.5 across the picture, as a post pass's corners lie. A cell is one point of its size; one that
/// the picture's edge cuts is a row of the largest squares that fill it, so that every point's centre lies inside the
/// picture, where the point is drawn whole. A software driver runs the vertex stage on the thread that draws: once a
/// cell so, where a quad a cell runs it four times. The finished picture's cells are 64 pixels on a side, those of the
/// glow's pictures 16 texels, and both have the same rows and columns.
class CellPoints {
public:
    struct Vertex {
        float position[4];
        float cell[4];
    };

    /// Whether a picture of that size has, in cells of that side, the cells that the marks' scene holds.
    static bool Fits(const qoVector4& size, int side, int marks) {
        const auto cells = [side](float pixels) { return (static_cast<int>(pixels) + side - 1) / side; };
        const qoVector4 held = GetSceneSize(marks);
        return cells(size.x) == kBloomCellColumns && cells(size.y) == kBloomCellRows &&
               held.x == static_cast<float>(kBloomCellColumns) && held.y == static_cast<float>(kBloomCellRows);
    }

    /// For a finished picture that fits.
    static const CellPoints& GetFinal() {
        static const CellPoints points(GetSceneSize(kSceneFinal), kBloomCellPixels);
        return points;
    }

    /// For glow pictures that fit.
    static const CellPoints& GetGlow() {
        static const CellPoints points(GetSceneSize(kSceneBloomSource), kGlowCellTexels);
        return points;
    }

    const Vertex* GetVertices() const { return m_vertices.data(); }
    int GetCount() const { return static_cast<int>(m_vertices.size()); }
    /// The picture's size, and in z and w one over it.
    const qoVector4& GetPicture() const { return m_picture; }

private:
    CellPoints(const qoVector4& size, int side) : m_picture{size.x, size.y, 1.0f / size.x, 1.0f / size.y} {
        const int width = static_cast<int>(size.x);
        const int height = static_cast<int>(size.y);
        for (int row = 0; row < kBloomCellRows; ++row) {
            for (int column = 0; column < kBloomCellColumns; ++column) {
                const int left = column * side;
                const int bottom = row * side;
                const int across = std::min(side, width - left);
                const int up = std::min(side, height - bottom);
                if (across <= 0 || up <= 0) {
                    continue;
                }
                const int square = std::gcd(across, up);
                const float half = 0.5f * static_cast<float>(square);
                for (int y = bottom; y < bottom + up; y += square) {
                    for (int x = left; x < left + across; x += square) {
                        m_vertices.push_back(
                            {{(static_cast<float>(x) + half) / size.x - 0.5f,
                              (static_cast<float>(y) + half) / size.y - 0.5f, static_cast<float>(square)},
                             {static_cast<float>(column), static_cast<float>(row)}});
                    }
                }
            }
        }
    }

    qoVector4 m_picture;
    std::vector<Vertex> m_vertices;
};

/// Over the cells that the marks choose, or the others; queued in the early list, in its place among the opaque draws.
/// `more` are the render textures that the program's outputs 1 and up draw into as well, as a sprite's are listed.
void DrawCells(const CellPoints& points, Program program, std::uint32_t texture, std::uint32_t blend,
               std::span<const std::uint32_t, qoSpriteMoreTargets> more = kNoMoreTargets) {
    constexpr std::uint32_t kSmoothClampToEdge = qoWrapClampToEdge << qoSamplerWrapSShift |
                                                 qoWrapClampToEdge << qoSamplerWrapTShift |
                                                 qoWrapClampToEdge << qoSamplerWrapRShift;  // filters 0: linear
    qoPolygon polygon = {
        .kind = qoPoints,
        .vertexType = qoVertexUv,
        .flags = blend | qoPolygonCullNone | qoPolygonNoDepthTest | qoPolygonNoDepthWrite | qoPolygonEarlyList,
        .program = GetGlobalIdx(program),
        .texture = texture,
        .sampler = kSmoothClampToEdge,
    };
    std::ranges::copy(more, std::begin(polygon.moreTargets));
    SendToJoined(program, "uPSCellPicture", points.GetPicture());
    qoDrawPolygon(&polygon, points.GetVertices(), points.GetCount());
}

/// How far from a texel of a picture a filtered read at that offset, in its texels, takes from one: the texels on
/// either side of the place read.
int TexelsReached(float offset) {
    return static_cast<int>(std::floor(std::abs(offset))) + 1;
}

/// As far as the blurs' programs read, in texels of the picture whose size they are given.
constexpr float kBlurTexels = 1.5f;

/// How far a blur of the glow's pictures reaches, in their texels: the blurs are given the steps' size.
int GetBlurReach() {
    return TexelsReached(kBlurTexels * GetSceneSize(kSceneBloomSource).x / GetStepSize().x);
}

/// How far each of the streaks' two passes reaches in the glow's pictures, in their texels, whichever way the view
/// looks: the farthest of a pass's samples is its last step from the first, and the second pass's steps are as many
/// times the first's as a pass has samples.
std::array<int, 2> GetStreakReaches(float starLength) {
    const qoVector4 size = GetSceneSize(kSceneBloomSource);
    const qoVector4 step = GetStepSize();
    const float texels = starLength * std::max(size.x / step.x, size.y / step.y) * (kStarSamples - 1);
    return {TexelsReached(texels), TexelsReached(texels * kStarSamples)};
}

/// The passes that are drawn over the glow's cells, each with a channel of the reaches' scene: at night the streaks'
/// two passes, which draw the bloom's first two steps too, and their merge, which draws its last; by day the bloom's
/// three steps.
constexpr int kCellPasses = 3;
/// The reaches' last channel marks the cells of the finished picture to which the bloom may add anything.
constexpr int kFinalChannel = kCellPasses;

/// The finished picture reads the bloom filtered at each pixel's centre, from the texels on either side, and its cells
/// have the glow's: a cell reads the bloom's texels of its own cell and, for the filter and its rounding, two more
/// round it.
constexpr int kFinalBloomTexels = 2;

/// How far each of those passes reaches from the glow's sources, in texels, in the order of their channels, and last
/// the finished picture: each pass adds its reach to those before it, and the merge reads its own texels of the
/// streaks' second pass.
std::array<int, kCellPasses + 1> GetCellReaches(bool night, float starLength) {
    const int blur = GetBlurReach();
    if (!night) {
        return {blur, 2 * blur, 3 * blur, 3 * blur + kFinalBloomTexels};
    }
    const std::array<int, 2> streaks = GetStreakReaches(starLength);
    const int second = std::max(streaks[0] + streaks[1], 2 * blur);
    const int merge = std::max(second, 3 * blur);
    return {std::max(streaks[0], blur), second, merge, merge + kFinalBloomTexels};
}

/// Whether the glow's reaches can mark the finished picture's cells too: a box reaches the cells next to its own at
/// most.
bool AreFinalCellsReached(bool night, float starLength) {
    return GetCellReaches(night, starLength)[kFinalChannel] <= kGlowCellTexels;
}

/// What a pass that is drawn cell by cell takes besides its own values: the glow's reaches, in its `channel`, which
/// say where it reaches from the marked texels of a cell or of one next to it.
void SendGlowCells(Program program, int channel) {
    constexpr qoVector4 kChannels[kCellPasses] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    SendToJoined(program, "uVSCellsShown", qoVector4{1.0f});
    SendToJoined(program, "uVSCellChannel", kChannels[channel]);
    SendTextureToJoined(program, "uVSCells", GetSceneTexture(kSceneGlowReach), Sys::kSampleNearestClamp);
}

/// Queues a pass into `destination` that clears it and `more` to black, and then the program over the glow's cells
/// that the reaches' `channel` chooses, after `send` has sent its values.
template <class Send>
void QueueOverGlowCells(int destination, Program program, int channel, std::uint32_t texture, std::span<const int> more,
                        const Send& send) {
    std::array<std::uint32_t, qoSpriteMoreTargets> targets;
    targets.fill(qoSpriteNoTarget);
    std::ranges::transform(more, targets.begin(), GetSceneTexture);
    const int joined = static_cast<int>(more.size());
    Sys::Render::PushDrawCallback(destination, [targets, joined, program, channel, texture, send] {
        const qoMatrixScope scope;
        qoDrawClearJoined(0.0f, 0.0f, 0.0f, 0.0f, targets.data(), joined);
        send();
        SendGlowCells(program, channel);
        DrawCells(CellPoints::GetGlow(), program, texture, qoBlendNone, targets);
    });
}

}  // namespace

PostEffectCE& createPostEffectCE() {
    if (!g_instance) {
        g_instance = PostEffect{};
    }
    return g_instance->m_ce;
}

void updatePostEffect() {
    if (g_instance) {
        g_instance->m_niFrameCounter = (g_instance->m_niFrameCounter + 1) % (kLastFrame + 1);
    }
}

void PostEffect::Initialize() {
    createPostEffectCE();
    g_instance->m_bFirstFrame = true;
    g_instance->m_niTrailScene = kSceneStarTrail;
    g_instance->m_trailFrame.reset();
    g_instance->SetParams(Mode::GameInfo::GetInstance().IsNight() ? kNightParams : kDayParams);
}

void PostEffect::Finalize() {
    g_instance.reset();
}

bool PostEffect::IsOnScreen() {
    return g_instance && g_instance->m_bOnScreen;
}

PostEffect* PostEffect::GetInstance() {
    return g_instance ? &*g_instance : nullptr;
}

void PostEffect::FillMapParam(MapParam& param) const {
    param.lead = {m_params.leadNear, m_params.leadFar, 0.0f, 1.0f};
    param.lampDepth = {m_params.lampNearShare, m_params.lampFarShare, m_params.lampNear, m_params.lampFar};
    param.lampBright = {m_params.lampBright};
}

void PostEffect::Draw(bool toScreen) {
    if (!g_instance) {
        return;
    }
    PostEffect& post = *g_instance;
    const bool night = Mode::GameInfo::GetInstance().IsNight();
    // The screen effects read the finished picture from its scene. At another size than the screen's, the copy
    // onto the screen filters it, which the finishing pass does not.
    const Sys::Render* const render = Sys::Render::GetInstance();
    const qoVector4 size = GetSceneSize(kSceneFinal);
    post.m_bOnScreen = toScreen && !post.m_ce.IsRequested() && render != nullptr &&
                       static_cast<float>(render->GetWidth()) == size.x &&
                       static_cast<float>(render->GetHeight()) == size.y;
    SetRefParam(post.m_params.reflectionBias, post.m_params.reflectionScale);
    SetOverBright(post.m_params.overBright);

    post.NoteTrailDrawn();
    post.DrawBrightPasses(night);
    const bool byCells = post.DrawGlowCells(night);
    post.DrawBloom(night, byCells);
    post.DrawStars(night, byCells);
    if (night) {
        post.m_trailFrame = qoDrawGetFrameNumber();
    }
    post.DrawFinal(night, post.m_bOnScreen, byCells && AreFinalCellsReached(night, post.m_params.starLength));
    PostPass{kSceneFinal, kSceneAura, kPostAura}.Queue(
        SendPostAura, {GetSceneTexture(kSceneAuraMask), kAuraDistortion, kAuraSourceSize});
    post.m_ce.Draw();
}

// A frame that is dropped draws nothing that it recorded: its trail's scene is drawn into again by the next, and the
// other keeps the last trail that was drawn, which the next mixes with. Until one is drawn, the trail is the streaks.
void PostEffect::NoteTrailDrawn() {
    if (m_trailFrame && !qoDrawWasFrameDropped(*m_trailFrame)) {
        m_niTrailScene = m_niTrailScene == kSceneStarTrail ? kSceneStarHistory : kSceneStarTrail;
        m_bFirstFrame = false;
    }
    m_trailFrame.reset();
}

// Every pass costs a software rasteriser a fixed time besides its samples, and one that reads what the pass before it
// drew waits until that pass is done, so steps are drawn together, each into an output of its own, wherever one's
// result is not read before the pass: at night the bloom's source with the streaks' source; both directions of each
// streak pass with one of the bloom's first two steps; and the streaks' trail with the bloom's last blur, to which that
// pass adds the streaks and the trail as the finished picture weighs them, so that the full-size pass reads one picture
// of the three. The bloom and the streaks are soft: their passes draw at a sixteenth of the race view's pixels, the
// first from four filtered reads a pixel, as the mean of four pixels of a picture of half the view's size.
void PostEffect::DrawBrightPasses(bool night) const {
    const auto keyed = [](const qoVector4& key) {
        return PostBrightParam{GetSceneSize(kSceneRace), key, GetSceneTexture(kSceneRace),
                               GetSceneTexture(kSceneRaceGlow)};
    };
    const Params& p = m_params;
    const PostPass map = {kSceneRace, kSceneBrightMap, kPostBrightMapFilter};
    map.Queue(SendPostBrightMapFilter, keyed({p.luminanceRange}));

    const PostBrightParam bloom = keyed({p.bloomKey, p.bloomScale, p.luminanceRange});
    if (!night) {
        const PostPass pass = {kSceneRace, kSceneBloomSource, kPostBrightPassFilterBloomDay, kSmooth};
        pass.Queue(SendPostBrightPassFilterBloomDay, bloom);
        return;
    }
    const PostBrightParam star = keyed({p.passKey, p.passScale, p.luminanceRange});
    const PostPass pass = {kSceneRace, kSceneBloomSource, kPostBrightPassFilterBloomNight, kSmooth};
    pass.QueueJoined({kSceneStarSource}, [bloom, star] {
        SendPostBrightPassFilterNight(star);
        SendPostBrightPassFilterBloomNight(bloom);
        SendToJoined(kPostBrightPassFilterBloomNight, "uPSStreakKeyValue", star.keyValue);
    });
}

int PostEffect::GetLastTrailScene() const {
    return m_niTrailScene == kSceneStarTrail ? kSceneStarHistory : kSceneStarTrail;
}

// Most of the bloom's and the streaks' pictures are black, by day and by night alike, and a pass adds nothing where
// all that it reads there is black: each cell of theirs is marked with the box of its own texels of the sources, or of
// the last trail that the merge mixes in, that are not black. The passes after the sources reach only a few texels
// from those: the bloom's three blurs a texel each, the streaks' first pass two and their second ten, and the merge
// and the trail read their own texels. So each of them clears its pictures to black and then draws its program over
// the cells that it reaches from a box, where the whole pass draws the same; a box reaches the cells next to its own at
// most, or the passes are drawn whole. Which cells each pass reaches is worked out once a cell in a pass of its own, so
// that the grids of the passes read one texel a cell.
bool PostEffect::DrawGlowCells(bool night) const {
    const qoVector4 size = GetSceneSize(kSceneBloomSource);
    if (!SceneManager::IsSceneActive(kSceneGlowCells) || !SceneManager::IsSceneActive(kSceneGlowReach) ||
        !CellPoints::Fits(size, kGlowCellTexels, kSceneGlowCells) ||
        !CellPoints::Fits(size, kGlowCellTexels, kSceneGlowReach)) {
        return false;
    }
    const std::array<int, 2> streaks = GetStreakReaches(m_params.starLength);
    if (std::max(streaks[0] + streaks[1], 3 * GetBlurReach()) > kGlowCellTexels) {
        return false;
    }
    // By day there are no streaks, and the mark reads the bloom's source in their place.
    const std::uint32_t bloomSource = GetSceneTexture(kSceneBloomSource);
    const std::uint32_t streakSource = night ? GetSceneTexture(kSceneStarSource) : bloomSource;
    const std::uint32_t lastTrail = night ? GetSceneTexture(GetLastTrailScene()) : bloomSource;
    if (streakSource == kNoSceneTexture || lastTrail == kNoSceneTexture) {
        return false;
    }
    const qoVector4 cells = {size.x, size.y, static_cast<float>(kGlowCellTexels)};
    const PostPass marks = {kSceneBloomSource, kSceneGlowCells, kPostGlowCells};
    if (!marks.QueueJoined({}, [cells, streakSource, lastTrail] {
            SendToJoined(kPostGlowCells, "uVSSrcTexSize", cells);
            SendTextureToJoined(kPostGlowCells, "uPSSampStar0", streakSource, Sys::kSampleNearestClamp);
            SendTextureToJoined(kPostGlowCells, "uPSTrailLastColor", lastTrail, Sys::kSampleNearestClamp);
        })) {
        return false;
    }
    constexpr float kNoPass = -1.0f;
    const std::array<int, kCellPasses + 1> reaches = GetCellReaches(night, m_params.starLength);
    const float final =
        AreFinalCellsReached(night, m_params.starLength) ? static_cast<float>(reaches[kFinalChannel]) : kNoPass;
    const qoVector4 reached = {static_cast<float>(reaches[0]), static_cast<float>(reaches[1]),
                               static_cast<float>(reaches[2]), final};
    const PostPass reach = {kSceneGlowCells, kSceneGlowReach, kPostGlowReach};
    return reach.QueueJoined({}, [cells, reached] {
        SendToJoined(kPostGlowReach, "uVSSrcTexSize", cells);
        SendToJoined(kPostGlowReach, "uPSCellReaches", reached);
    });
}

/// By day; at night the streak passes draw the first two steps and the streaks' merge the last. Every blur reaches as
/// far as it would over a picture of half the race view's size.
void PostEffect::DrawBloom(bool night, bool byCells) const {
    if (night) {
        return;
    }
    const PostSizeParam reach = {GetStepSize()};
    if (byCells) {
        constexpr std::pair<int, int> kSteps[] = {{kSceneBloomSource, kSceneBloomScaled},
                                                  {kSceneBloomScaled, kSceneBloomHalfway},
                                                  {kSceneBloomHalfway, kSceneBloom}};
        for (int step = 0; step < std::ssize(kSteps); ++step) {
            const auto [source, drawn] = kSteps[step];
            QueueOverGlowCells(drawn, kPostCellsBlur, step, GetSceneTexture(source), {},
                               [reach] { SendToJoined(kPostCellsBlur, "uVSSrcTexSize", reach.sourceSize); });
        }
        return;
    }
    const PostPass scale = {kSceneBloomSource, kSceneBloomScaled, kPostDownScale4x4Bilinear, kSmooth};
    scale.Queue(SendPostDownScale4x4Bilinear, reach);
    for (int source = kSceneBloomScaled; source <= kSceneBloomHalfway; ++source) {
        PostPass{source, source + 1, kPostGaussBlur5x5, kSmooth}.Queue(SendPostGaussBlur5x5, reach);
    }
}

std::array<PostStarParam, 2> PostEffect::MakeStreaks(int firstScene, float angle) const {
    constexpr int kRows = 4;
    const qoVector4 size = GetStepSize();
    // The streaks fall off as they would over a picture of half the race view's size.
    float falloff = kStarFalloffScale;
    float stepU = std::sin(angle) * m_params.starLength / size.x;
    float stepV = std::cos(angle) * m_params.starLength / size.y;

    std::array<PostStarParam, 2> passes;
    for (int pass = 0; pass < 2; ++pass) {
        PostStarParam& param = passes[pass];
        param = {.sourceSize = GetSceneSize(pass == 0 ? kSceneStarSource : firstScene)};
        for (int sample = 0; sample < kStarSamples; ++sample) {
            const auto steps = static_cast<float>(sample);
            if (std::abs(stepU * steps) >= kStarMaxOffset || std::abs(stepV * steps) >= kStarMaxOffset) {
                continue;
            }
            float* const offset = &param.offsets.m[sample / 2][sample % 2 * 2];
            offset[0] = stepU * steps;
            offset[1] = stepV * steps;
            const float weight = std::pow(m_params.starAttenuation, falloff * steps);
            const float strength = static_cast<float>((1 + pass) * (1 + sample)) * weight * 0.25f;
            SetStarColor((sample < kRows ? param.weights1 : param.weights2).m[sample % kRows], pass, sample, strength);
        }
        falloff *= kStarSamples;
        stepU *= kStarSamples;
        stepV *= kStarSamples;
    }
    GatherFirstStreak(passes[0]);
    return passes;
}

/// Only at night: the day's finished picture reads no streaks, so by day neither they, their merge nor their trail
/// is drawn.
void PostEffect::DrawStars(bool night, bool byCells) const {
    if (!night) {
        return;
    }
    // The streaks turn as the camera does. Each pass draws one step along the view and the same step across it.
    const SceneCamera& camera = SceneManager::GetCamera(kSceneRace);
    const float angle = std::atan2(camera.target.z - camera.eye.z, camera.target.x - camera.eye.x);
    const std::array<PostStarParam, 2> along = MakeStreaks(kSceneStarAlongShort, angle);
    const std::array<PostStarParam, 2> across =
        MakeStreaks(kSceneStarAcrossShort, angle + std::numbers::pi_v<float> / 2);
    // The first pass also scales the bloom's source down; the second blurs the bloom once.
    const PostSizeParam reach = {GetStepSize()};  // as DrawBloom's steps reach
    // The channels of the glow's reaches: the streaks' passes in turn, then their merge.
    constexpr int kMergeChannel = 2;
    for (int pass = 0; pass < 2; ++pass) {
        const int alongSource = pass == 0 ? kSceneStarSource : kSceneStarAlongShort;
        const std::uint32_t acrossSource = GetSceneTexture(pass == 0 ? kSceneStarSource : kSceneStarAcrossShort);
        const std::uint32_t blurSource = GetSceneTexture(pass == 0 ? kSceneBloomSource : kSceneBloomScaled);
        const PostStarParam alongStep = along[pass];
        const PostStarParam acrossStep = across[pass];
        const PostPass streak = {alongSource, kSceneStarAlongShort + pass, kPostStar, kSmooth};
        const auto send = [=] {
            SendPostStar(acrossStep);
            SendPostStar(alongStep);
            SendToJoined(kPostStar, "uPSAcrossOffset", acrossStep.offsets);
            SendToJoined(kPostStar, "uPSAcrossWeight1", acrossStep.weights1);
            SendToJoined(kPostStar, "uPSAcrossWeight2", acrossStep.weights2);
            SendTextureToJoined(kPostStar, "uPSAcrossSource", acrossSource, Sys::kSampleClampToEdge);
            SendToJoined(kPostStar, "uVSBlurSourceSize", reach.sourceSize);
            SendTextureToJoined(kPostStar, "uPSBlurSource", blurSource, Sys::kSampleClampToEdge);
        };
        if (byCells) {
            const int alongTarget = kSceneStarAlongShort + pass;
            const std::array<int, 2> more = pass == 0 ? std::array<int, 2>{kSceneStarAcrossShort, kSceneBloomScaled}
                                                      : std::array<int, 2>{kSceneStarAcross, kSceneBloomHalfway};
            QueueOverGlowCells(alongTarget, kPostCellsStar, pass, GetSceneTexture(alongSource), more, [=] {
                SendToJoined(kPostCellsStar, "uPSOffset", alongStep.offsets);
                SendToJoined(kPostCellsStar, "uPSWeight1", alongStep.weights1);
                SendToJoined(kPostCellsStar, "uPSWeight2", alongStep.weights2);
                SendToJoined(kPostCellsStar, "uPSAcrossOffset", acrossStep.offsets);
                SendToJoined(kPostCellsStar, "uPSAcrossWeight1", acrossStep.weights1);
                SendToJoined(kPostCellsStar, "uPSAcrossWeight2", acrossStep.weights2);
                SendTextureToJoined(kPostCellsStar, "uPSAcrossSource", acrossSource, Sys::kSampleClampToEdge);
                SendToJoined(kPostCellsStar, "uVSBlurSourceSize", reach.sourceSize);
                SendTextureToJoined(kPostCellsStar, "uPSBlurSource", blurSource, Sys::kSampleClampToEdge);
            });
        } else if (pass == 0) {
            streak.QueueJoined({kSceneStarAcrossShort, kSceneBloomScaled}, send);
        } else {
            streak.QueueJoined({kSceneStarAcross, kSceneBloomHalfway}, send);
        }
    }

    // The trail keeps a share of the last frame's streaks; the first frame's is the streaks themselves. It is drawn
    // into its two scenes in turn, so that the merge reads the last frame's from the one that it does not draw into,
    // and nothing copies it. The merged streaks themselves are read by nothing else, so the merge draws the trail in
    // their place.
    const int lastTrailScene = GetLastTrailScene();
    const PostStarMargeParam merge = {GetSceneSize(kSceneStarAlongShort), GetSceneTexture(kSceneStarAlong),
                                      GetSceneTexture(kSceneStarAcross)};
    const bool first = m_bFirstFrame;
    const PostStarBlurParam trail = {GetSceneSize(kSceneStars),
                                     {first ? 0.0f : m_params.starBlur},
                                     GetSceneTexture(kSceneStars),
                                     GetSceneTexture(lastTrailScene)};
    const PostSizeParam blur = {GetStepSize()};  // as DrawBloom's blurs reach
    const std::uint32_t blurTexture = GetSceneTexture(kSceneBloomHalfway);
    const PostFinalParam finished = MakeFinalParam();
    if (byCells) {
        constexpr int kBloomOutput[] = {kSceneBloom};
        QueueOverGlowCells(m_niTrailScene, kPostCellsMerge, kMergeChannel, GetSceneTexture(kSceneStarAlongShort),
                           kBloomOutput, [merge, trail, blur, blurTexture, finished] {
                               constexpr Program kMerge = kPostCellsMerge;
                               SendTextureToJoined(kMerge, "uPSSampStar0", merge.star0, Sys::kSampleNearestClamp);
                               SendTextureToJoined(kMerge, "uPSSampStar1", merge.star1, Sys::kSampleNearestClamp);
                               SendToJoined(kMerge, "uPSTrailKeyValue", trail.keyValue);
                               SendTextureToJoined(kMerge, "uPSTrailLastColor", trail.last, Sys::kSampleNearestClamp);
                               SendToJoined(kMerge, "uVSBlurSourceSize", blur.sourceSize);
                               SendTextureToJoined(kMerge, "uPSBlurSource", blurTexture, Sys::kSampleClampToEdge);
                               SendToJoined(kMerge, "uPSFinalKeyValue", finished.keyValue);
                               SendToJoined(kMerge, "uPSFinalBlendValue", finished.blendValue);
                           });
        return;
    }
    const PostPass stars = {kSceneStarAlongShort, m_niTrailScene, kPostStarMarge};
    stars.QueueJoined({kSceneBloom}, [merge, trail, first, blur, blurTexture, finished] {
        SendPostGaussBlur5x5(blur);
        if (first) {
            SendPostCopy({trail.sourceSize});
        } else {
            SendPostStarBlur(trail);
        }
        SendPostStarMarge(merge);
        SendToJoined(kPostStarMarge, "uPSTrailKeyValue", trail.keyValue);
        SendTextureToJoined(kPostStarMarge, "uPSTrailLastColor", trail.last, Sys::kSampleNearestClamp);
        SendToJoined(kPostStarMarge, "uVSBlurSourceSize", blur.sourceSize);
        SendTextureToJoined(kPostStarMarge, "uPSBlurSource", blurTexture, Sys::kSampleClampToEdge);
        SendToJoined(kPostStarMarge, "uPSFinalKeyValue", finished.keyValue);
        SendToJoined(kPostStarMarge, "uPSFinalBlendValue", finished.blendValue);
    });
}

PostFinalParam PostEffect::MakeFinalParam() const {
    return {.sourceSize = GetSceneSize(kSceneRace),
            .keyValue = {m_params.finalKey, m_params.finalScale},
            .blendValue = {m_params.finalBlend, m_params.finalBlend2, m_params.finalWeight},
            .source = GetSceneTexture(kSceneRacePicture),
            .bloom = GetSceneTexture(kSceneBloom)};
}

/// At night the bloom's scene holds the streaks and their trail too. On the screen the picture lies under everything
/// that is drawn there, whose depth it leaves as the screen's clear made it.
void PostEffect::DrawFinal(bool night, bool toScreen, bool reached) const {
    const Program program = night ? kPostFinalScenePassNight : kPostFinalScenePassDay;
    const PostPass pass =
        toScreen ? PostPass{kSceneRace, kSceneScreen, program, kSmooth | qoSpriteNoDepthTest | qoSpriteNoDepthWrite}
                 : PostPass{kSceneRace, kSceneFinal, program, kSmooth};
    const auto send = night ? SendPostFinalScenePassNight : SendPostFinalScenePassDay;
    const PostFinalParam param = MakeFinalParam();
    // The finished pass scales the picture by its level over the default one; a blend can scale it up to twice.
    const float step = m_params.finalKey / kDefaultLevel - 1.0f;
    const qoVector4 size = GetSceneSize(kSceneFinal);
    // Where the glow's passes are drawn cell by cell, the bloom is black beyond the cells that their reaches mark for
    // it, and the reaches mark the finished picture's cells too where the glow's pictures are its own at a quarter of
    // its size: that spares a pass which would wait for the bloom's. Otherwise a pass of its own marks them from the
    // bloom. The bloom's cells' scene says whether the picture is drawn cell by cell at all.
    const qoVector4 glow = GetSceneSize(kSceneBloomSource);
    const bool byReaches = reached && glow.x * kBloomCellPixels == size.x * kGlowCellTexels &&
                           glow.y * kBloomCellPixels == size.y * kGlowCellTexels &&
                           CellPoints::Fits(size, kBloomCellPixels, kSceneGlowReach);
    const int marks = byReaches ? kSceneGlowReach : kSceneBloomCells;
    if (!toScreen || step < 0.0f || step > 1.0f || param.source == kNoSceneTexture || param.bloom == kNoSceneTexture ||
        !Sys::Util::IsInWindowRows(param.source) || !SceneManager::IsSceneActive(kSceneBloomCells) ||
        !CellPoints::Fits(size, kBloomCellPixels, marks) ||
        (!byReaches && !PostPass{kSceneBloom, kSceneBloomCells, kPostBloomCells}.Queue(
                           SendPostBloomCells, {{size.x, size.y, static_cast<float>(kBloomCellPixels)}}))) {
        pass.Queue(send, param);
        return;
    }
    // The picture is the race view scaled by its level, which keeps the window's rows: the window takes it as a copy
    // of memory, and the rest is drawn over it cell by cell, for a software rasteriser pays for every pixel that a
    // pass reads a texture at. The bloom adds nothing to most of the picture, a dark road's or a day's alike: there
    // the picture at its own level is the copy itself, and at another it is the copy brightened by a blend. Where the
    // bloom shows, at its own level it is added over the copy as the finished picture weighs it, with its alpha of 1
    // for the picture's; at another the finished pass draws those cells.
    const float weight = night ? 1.0f : m_params.finalScale * kBloomWeight;
    const bool atOwnLevel = m_params.finalKey == kDefaultLevel;
    const qoVector4 channel = byReaches ? qoVector4{0.0f, 0.0f, 0.0f, 1.0f} : qoVector4{1.0f, 0.0f, 0.0f, 0.0f};
    const PostCellsDrawParam shown = {
        .color = {weight, weight, weight, 1.0f}, .shown = {1.0f}, .channel = channel, .cells = GetSceneTexture(marks)};
    const PostCellsDrawParam unshown = {
        .color = {step, step, step, 1.0f}, .shown = {0.0f}, .channel = channel, .cells = shown.cells};
    const Program cellsFinal = night ? kPostCellsFinalNight : kPostCellsFinalDay;
    const auto sendCellsFinal = night ? SendPostCellsFinalNight : SendPostCellsFinalDay;
    const qoSprite whole = pass.MakeSprite();
    // The brightening blend covers most of the screen at another level, and the screen's depth and stencil buffer keeps
    // the software rasteriser from drawing a cell as a plain rectangle, which costs it half as much again a pixel. So
    // it brightens the race view's own picture, through its colour buffer alone, after everything else that reads the
    // picture has read it and before the copy: the race view is drawn whole in every picture, its colour is not
    // cleared, and nothing reads it after the screen. The cells that the finished pass draws keep their own pixels,
    // which it reads. When the race view is not drawn in the picture, the brightening stays on the screen.
    const bool inPlace = !atOwnLevel && step > 0.0f && SceneManager::IsSceneActive(kSceneRaceLevel) &&
                         SceneManager::IsSceneActive(kSceneRace) && GetSceneTexture(kSceneRaceLevel) == param.source &&
                         GetSceneSize(kSceneRace).x == size.x && GetSceneSize(kSceneRace).y == size.y;
    if (inPlace) {
        Sys::Render::PushDrawCallback(kSceneRaceLevel, [unshown] {
            const qoMatrixScope scope;
            SendPostCellsLevel(unshown);
            DrawCells(CellPoints::GetFinal(), kPostCellsLevel, unshown.cells, qoBlendBrighten);
        });
    }
    Sys::Render::PushDrawCallback(kSceneScreen, [=] {
        const qoMatrixScope scope;
        if (!qoRenderTextureDrawCopy(param.source)) {
            send(param);
            qoDrawSprite(&whole);
            return;
        }
        if (atOwnLevel) {
            SendPostCellsBloom(shown);
            DrawCells(CellPoints::GetFinal(), kPostCellsBloom, param.bloom, qoBlendSum);
            return;
        }
        if (step > 0.0f && !inPlace) {
            SendPostCellsLevel(unshown);
            DrawCells(CellPoints::GetFinal(), kPostCellsLevel, param.bloom, qoBlendBrighten);
        }
        sendCellsFinal(param);
        SendToJoined(cellsFinal, "uVSCellsShown", shown.shown);
        SendToJoined(cellsFinal, "uVSCellChannel", shown.channel);
        SendTextureToJoined(cellsFinal, "uVSCells", shown.cells, Sys::kSampleNearestClamp);
        DrawCells(CellPoints::GetFinal(), cellsFinal, param.bloom, qoBlendNone);
    });
}
