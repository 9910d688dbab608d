/*
 * Loads and runs models that travel along rails of points, for two single instances, the rail
 * runners and the fireworks, which share one base class and differ by their RailEffectKind table.
 * Loading is cut into steps: LoadStep does one piece per call until it returns false, and its last
 * step ties the effect sets to rails and models by file name. After that, requests are gathered by
 * key, Step gives them slots and moves the runners, and Draw queues a callback that draws the
 * running slots. A request counts for one Step, so a set keeps its slot only while it is asked for
 * again.
 */
#include "APP/Game/Effect/Rail/RailEffectManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>

#include "APP/Game/Course/Environment/StageName.h"
#include "APP/Game/Effect/Rail/RailFormat.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/File/File.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "common/ByteReader.h"
#include "engine/Camera/Camera.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Vector.h"
#include "engine/Model/Model.h"

namespace Game {

namespace {

constexpr std::uint32_t kModelFlags = 0x41;
constexpr std::size_t kMaxRailName = 63;
constexpr std::size_t kExtension = 4;     ///< ".qod", ".bin"
constexpr std::size_t kNumberedTail = 7;  ///< "001.qod": a frame number and the extension.
constexpr float kFramesPerSecond = 60.0f;
constexpr float kFrameAdvance = 60.0f;  ///< The frame accumulator's step to the next frame.
constexpr float kSteering = 0.9f;       ///< Weight of the old heading against the way to the next point.
// The turn about Y of a firework's second copy, used when the set's mInt7 equals kSecondCopyOn.
constexpr qoAngle kSecondCopyAngle = 0xF05B;
constexpr int kSecondCopyOn = 1;

// The fireworks' sound.
constexpr float kFullVolumeDistance = 13000.0f;
constexpr float kFadeDistance = 7000.0f;  ///< Silent from 20000 units on.
constexpr int kBurstFrame = 120;
constexpr int kSoundCycle = 300;

enum class LoadStep { Rails, TextureNames, AllTextures, ModelNames, Textures, Models, Sets, Done };

// m_niStep indexes this list, so the order is the load order. TextureNames must come before
// Textures and ModelNames before Models, as the later step walks the list that the earlier one
// fills. Sets comes last because BindSets looks up the names of rails and models.
constexpr LoadStep kRunnerSteps[] = {LoadStep::Rails,    LoadStep::TextureNames, LoadStep::ModelNames,
                                     LoadStep::Textures, LoadStep::Models,       LoadStep::Sets};
// Textures are loaded in one step here, without a stored list of names, so there is no separate
// Textures step.
constexpr LoadStep kFireworksSteps[] = {LoadStep::Rails, LoadStep::AllTextures, LoadStep::ModelNames, LoadStep::Models,
                                        LoadStep::Sets};

// Picks the list by kind. A step outside the list gives Done, so an index that has run past the
// end finishes the loading instead of reading beyond the array.
LoadStep CurrentStep(const RailEffectKind& kind, int step) {
    const std::span<const LoadStep> steps =
        kind.fireworks ? std::span<const LoadStep>(kFireworksSteps) : std::span<const LoadStep>(kRunnerSteps);
    return step >= 0 && step < static_cast<int>(steps.size()) ? steps[step] : LoadStep::Done;
}

qoVector3 Sub(const qoVector3& a, const qoVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// The fast estimate, and zero for a zero vector, where the estimate has no answer.
qoVector3 Normalized(const qoVector3& v) {
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) {
        return {};
    }
    qoVector3 out;
    qoVectorNormalizeFast(&out, &v);
    return out;
}

float Length(const qoVector3& v) {
    // An estimate, like the normalizing above, so the comparisons of distances in StepRunner are
    // approximate too.
    return qoVectorLengthFast(&v).x;
}

/// The signed decimal number at the text's start: blanks and a sign first, up to the first non-digit; 0 without one.
int ReadNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        // Capping at 2^31 on each digit keeps the next multiplication by 10 inside long long,
        // however long the text is. The cap is one above the largest int, so that a negative
        // number can still reach -2^31; a positive one is cut to 0x7FFFFFFF on return.
        value = std::min<long long>(value * 10 + (text[at] - '0'), 1LL << 31);
    }
    return static_cast<int>(negative ? -value : std::min<long long>(value, 0x7FFFFFFF));
}

/// Whether the first `length` characters of both texts agree, as a comparison of zero-terminated texts would say.
bool SameStart(std::string_view a, std::string_view b, std::size_t length) {
    return a.substr(0, length) == b.substr(0, length);
}

// Builds the matrix rows right, up, direction and position from mDir and mPos, so both must be set
// before the call. The up row is the direction tilted back by a quarter turn: for d = (0, 0.6,
// 0.8), flat is (0, 0, 1), h is (0, 0, -0.6) and upY is 0.8, which gives (0, 0.8, -0.6), at right
// angles to d.
void Orient(RailRunner& runner) {
    const qoVector3 d = runner.mDir;
    const qoVector3 right = Normalized({d.z, 0.0f, -d.x});
    const qoVector3 flat = Normalized({d.x, 0.0f, d.z});
    const qoVector3 h = {flat.x * -d.y, 0.0f, flat.z * -d.y};
    // The lengths are estimates, so the sum of squares can come out slightly above 1; the max
    // keeps the root's argument from going negative.
    const float upY = std::sqrt(std::max(0.0f, 1.0f - h.x * h.x - h.z * h.z));
    runner.mMatrix = qoMatrix::Identity();
    runner.mMatrix.SetRow(0, right);
    runner.mMatrix.SetRow(1, {h.x, upY, h.z});
    runner.mMatrix.SetRow(2, d);
    runner.mMatrix.SetRow(3, runner.mPos);
}

}  // namespace

void RailEffectManager::Rail::Set(int pointNum, std::vector<qoVector3> points, const char* shortRailText) {
    if (pointNum < 2) {
        // A rail with fewer than two points is reported but still stored. StartRunner copes with
        // it: without points the runner stays idle, with one it stands still.
        Sys::Printf(Sys::kLogError, shortRailText, pointNum);
    }
    mPointNum = pointNum;
    mPoints = std::move(points);
}

namespace {

/// One of the twin's paths, with the stage's stage and, for a file, the file's name.
std::string MakePath(const char* pattern, const std::string& stage, const std::string& file = {}) {
    char path[256];
    // Patterns with a single %s use the stage alone; printf ignores the surplus argument. A
    // pattern with two takes the stage first and the file second. A path longer than 255
    // characters is cut.
    std::snprintf(path, sizeof path, pattern, stage.c_str(), file.c_str());
    return path;
}

}  // namespace

RailEffectManager::RailEffectManager(const RailEffectKind& kind) : m_kind(kind) {
    // Requests come in the race's frames, and slots are set up in them.
    for (std::string& request : m_requests) {
        request.reserve(kMaxKey);
    }
    for (RailRunnerSlot& slot : m_slots) {
        slot.mName.reserve(kMaxKey);
        for (RailRunner& runner : slot.mRunner) {
            ResetRunner(runner);
        }
    }
    // In performance mode the manager counts as loaded from the start, so LoadStep returns false
    // at once and rails, models and sets stay empty.
    if (Mode::GameInfo::GetInstance().IsPerformanceMode()) {
        m_niLoaded = 1;
        Sys::Printf(Sys::kLogInfo, "%s", kind.texts.performanceMode);
    } else {
        Sys::Printf(Sys::kLogInfo, "%s", kind.texts.normalMode);
    }
}

RailEffectManager::~RailEffectManager() = default;

// Does one piece of the loading and returns whether to call again. m_niStep moves on at the
// bottom, except where a case returns early: textures and models may need several calls for one
// step, and LoadTexture advances the step itself.
bool RailEffectManager::LoadStep() {
    if (m_niLoaded != 0) {
        return false;
    }
    const std::string stage = GetStageName();
    switch (CurrentStep(m_kind, m_niStep)) {
    case LoadStep::Rails:
        LoadRails(stage);
        break;
    case LoadStep::TextureNames:
        ListTextures(stage);
        break;
    case LoadStep::AllTextures:
        LoadAllTextures(stage);
        break;
    case LoadStep::ModelNames:
        ListModels(stage);
        break;
    case LoadStep::Textures:
        LoadTexture(stage);
        return true;
    case LoadStep::Models:
        if (!LoadModels(stage)) {
            return true;
        }
        break;
    case LoadStep::Sets:
        LoadSets(stage);
        // LoadSets has already set m_niLoaded. Fireworks report the end in this same call, while
        // rail runners ask for one more call, which returns false at the check at the top.
        return !m_kind.fireworks;
    case LoadStep::Done:
        m_niLoaded = 1;
        return false;
    }
    ++m_niStep;
    return true;
}

void RailEffectManager::LoadRails(const std::string& stage) {
    const std::string pattern = MakePath(m_kind.texts.railPattern, stage);
    const std::vector<std::string> files = Sys::File::List(pattern);
    if (files.empty()) {
        Sys::Printf(Sys::kLogWarning, "%s", m_kind.texts.notFound);
        return;
    }
    Sys::Printf(Sys::kLogInfo, m_kind.texts.loadPath, pattern.c_str());
    for (const std::string& file : files) {
        m_railNames.push_back(file);
        // A name and a rail are added together, so one index serves both lists. A file that fails
        // to load leaves an empty rail in its place, which keeps the later indices matched, and
        // GetRailPoint answers null for it.
        Rail& rail = m_rails.emplace_back();
        Sys::File::Handle handle;
        Sys::File::InitHandle(handle);
        Sys::File::LoadSync(MakePath(m_kind.texts.railPath, stage, file), handle);
        if (handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr) {
            common::ByteReader reader(handle.GetBytes());
            // The file is a plain run of records with no count of its own, so the number of points
            // comes from the size; an incomplete record at the end is dropped.
            const std::size_t count = handle.size / sizeof(RailPointRecord);
            std::vector<qoVector3> points;
            points.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                const auto point = reader.Read<RailPointRecord>();
                points.push_back({point.x, point.y, point.z});
            }
            rail.Set(static_cast<int>(count), std::move(points), m_kind.texts.shortRail);
        }
        Sys::File::FreeData(handle);
        if (m_rails.size() >= kMaxRails) {
            Sys::Printf(Sys::kLogWarning, "%s", m_kind.texts.railsFull);
            break;
        }
    }
}

void RailEffectManager::ListTextures(const std::string& stage) {
    const std::string pattern = MakePath(m_kind.texts.texturePattern, stage);
    std::vector<std::string> files = Sys::File::List(pattern);
    if (files.empty()) {
        Sys::Printf(Sys::kLogWarning, "%s", m_kind.texts.notFound);
        return;
    }
    Sys::Printf(Sys::kLogInfo, m_kind.texts.loadTexture, pattern.c_str());
    if (files.size() > kMaxTextures) {
        Sys::Printf(Sys::kLogError, "%s", m_kind.texts.texturesOver);
        files.resize(kMaxTextures);
    }
    m_textureNames = std::move(files);
}

void RailEffectManager::LoadAllTextures(const std::string& stage) {
    const std::string pattern = MakePath(m_kind.texts.texturePattern, stage);
    const std::vector<std::string> files = Sys::File::List(pattern);
    if (files.empty()) {
        Sys::Printf(Sys::kLogWarning, "%s", m_kind.texts.notFound);
        return;
    }
    Sys::Printf(Sys::kLogInfo, m_kind.texts.loadTexture, pattern.c_str());
    for (const std::string& file : files) {
        // Textures lie in the same folder as the models, so modelPath serves for both.
        Sys::Util::SysTextureLoadBankFile(MakePath(m_kind.texts.modelPath, stage, file), m_kind.textureBank, 0, 0);
    }
}

void RailEffectManager::ListModels(const std::string& stage) {
    const std::string pattern = MakePath(m_kind.texts.modelPattern, stage);
    const std::vector<std::string> files = Sys::File::List(pattern);
    if (files.empty()) {
        Sys::Printf(Sys::kLogWarning, "%s", m_kind.texts.notFound);
        return;
    }
    Sys::Printf(Sys::kLogInfo, m_kind.texts.loadModel, pattern.c_str());
    for (const std::string& file : files) {
        // The position in this list becomes the model's index in GetModelIndex, so the order must
        // not change once models are being loaded. The list stops at maxModels, which bounds the
        // range of indices that the kind uses.
        m_modelNames.push_back(file);
        if (static_cast<int>(m_modelNames.size()) >= m_kind.maxModels) {
            Sys::Printf(Sys::kLogError, "%s", m_kind.texts.modelsOver);
            break;
        }
    }
}

void RailEffectManager::LoadTexture(const std::string& stage) {
    if (m_niTextureLoad < static_cast<int>(m_textureNames.size())) {
        Sys::Util::SysTextureLoadBankFile(MakePath(m_kind.texts.modelPath, stage, m_textureNames[m_niTextureLoad]),
                                          m_kind.textureBank, 0, 0);
        ++m_niTextureLoad;
    }
    // Checked after the load, so the call that loads the last texture also moves to the next step.
    // With an empty list the step is passed without loading anything.
    if (m_niTextureLoad >= static_cast<int>(m_textureNames.size())) {
        ++m_niStep;
    }
}

// Loads up to modelsPerCall models and returns true once the whole list has been tried. With 25
// names and 10 per call, the calls load 10, 10 and 5, and the third returns true. An empty list
// returns true at once.
bool RailEffectManager::LoadModels(const std::string& stage) {
    for (int loaded = 0; loaded < m_kind.modelsPerCall && m_niModelLoad < GetModelCount(); ++loaded) {
        const int model = m_niModelLoad++;
        const int result = Sys::Util::SysModelLoad(MakePath(m_kind.texts.modelPath, stage, m_modelNames[model]),
                                                   GetModelIndex(model), kModelFlags);
        // One entry per model tried, whether it worked or not, so that Release can pair entries
        // with indices and give back just the models that were loaded.
        m_modelLoaded.push_back(result == 1);
    }
    return m_niModelLoad >= GetModelCount();
}

std::uint32_t RailEffectManager::GetModelIndex(int model) const {
    return m_kind.modelIndexBase + static_cast<std::uint32_t>(model);
}

void RailEffectManager::LoadSets(const std::string& stage) {
    m_niLoaded = 1;
    m_sets.Load(MakePath(m_kind.texts.setFolder, stage));
    BindSets();
}

// Fills in what a set's data gives only as text: the model indices and the rail index. Both are
// cleared first, so a parameter without a match ends with mModelNum 0, which SetUpSlot skips, or
// with kUnresolved as its path.
void RailEffectManager::BindSets() {
    for (int index = 0; index < m_sets.GetSetNum(); ++index) {
        EffectSet set;
        if (!m_sets.GetEffectSet(index, &set) || set.mParam.empty()) {
            continue;
        }
        for (EffectSetParam& param : set.mParam) {
            param.mModelNum = 0;
            param.mModelID.fill(0);
            if (MatchModels(param) == 0) {
                Sys::Printf(Sys::kLogWarning, "%s", m_kind.texts.modelNotFound);
            }
            param.mPathID = EffectSetParam::kUnresolved;
            for (int rail = 0; rail < GetRailCount(); ++rail) {
                const std::string& name = m_railNames[rail];
                // The file name without its extension must agree with the same number of leading
                // characters in mName: "loop.bin" fits "loop". The first rail in the list that
                // fits wins.
                if (name.size() >= kExtension && SameStart(name, param.mName, name.size() - kExtension)) {
                    param.mPathID = rail;
                    break;
                }
            }
            if (param.mPathID == EffectSetParam::kUnresolved) {
                Sys::Printf(Sys::kLogWarning, m_kind.texts.pathNotFound, param.mName.c_str());
            }
        }
    }
}

// Collects the models whose file names fit param.mModel and puts numbered ones in the order of
// their frames. Returns 0 when nothing fits and 1 for one or more frames; the number of frames
// itself is left in mModelNum.
int RailEffectManager::MatchModels(EffectSetParam& param) const {
    std::array<int, EffectSetParam::kMaxModels> order;
    order.fill(-1);
    int count = 0;
    for (int model = 0; model < GetModelCount(); ++model) {
        const std::string& name = m_modelNames[model];
        // Reads the three characters before the extension: "bird012.qod" gives 12 and is compared
        // as "bird", while "bird.qod" gives 0 and is compared by its whole stem. A frame number of
        // 000 also reads as 0, so frames have to count from 1 to be taken as numbered.
        const int number =
            name.size() >= kNumberedTail ? ReadNumber(std::string_view(name).substr(name.size() - 7)) : 0;
        const std::size_t tail = number > 0 ? kNumberedTail : kExtension;
        if (name.size() < tail || !SameStart(name, param.mModel, name.size() - tail)) {
            continue;
        }
        // Tested after the name has matched, so the message appears only when there really is one
        // frame too many, and the arrays are not written past their end.
        if (count >= EffectSetParam::kMaxModels) {
            Sys::Printf(Sys::kLogError, m_kind.texts.tooManyFrames, param.mModel.c_str());
            break;
        }
        order[count] = number;
        param.mModelID[count] = static_cast<std::int32_t>(GetModelIndex(model));
        param.mModelNum = ++count;
        if (number == 0) {
            break;  // A model of its own ends the scan.
        }
    }
    if (count < 2) {
        return count;
    }
    // The listing need not be in the order of the frames, so a bubble sort brings the smallest
    // number forward on each pass, swapping numbers and indices together. Frames listed as 10, 2,
    // 1 end as 1, 2, 10; equal numbers keep their listed order.
    for (int pass = 0; pass < count - 1; ++pass) {
        for (int i = count - 1; i > pass; --i) {
            if (order[i] < order[i - 1]) {
                std::swap(order[i], order[i - 1]);
                std::swap(param.mModelID[i], param.mModelID[i - 1]);
            }
        }
    }
    return 1;
}

// Null stands for "no such point": a bad rail index, a rail that did not load, or an index past
// the end. StepRunner relies on this to notice the end of a rail. The pointer goes into the rail's
// own storage and is good until the rails are cleared.
const qoVector3* RailEffectManager::GetRailPoint(int rail, int index) const {
    if (rail < 0 || rail >= GetRailCount() || index < 0) {
        return nullptr;
    }
    const Rail& found = m_rails[rail];
    if (index >= found.mPointNum || index >= static_cast<int>(found.mPoints.size())) {
        return nullptr;
    }
    return &found.mPoints[index];
}

// Makes the runner idle. The timer holds the state: below 0 idle, above 0 waiting for its start,
// exactly 0 under way and drawn.
void RailEffectManager::ResetRunner(RailRunner& runner) const {
    runner = RailRunner{};
    runner.mTimer = -1.0f;
    runner.mPoint = -1;
}

// Puts the runner at the first point, facing the second. It leaves the frame, the loop count and
// the pause alone, so on a repeat the animation carries on from where it was.
void RailEffectManager::StartRunner(RailRunner& runner) const {
    runner.mTimer = static_cast<float>(runner.mDelay);
    runner.mPoint = 0;
    const qoVector3* const first = GetRailPoint(runner.mRail, 0);
    if (first == nullptr) {
        // Without a rail to stand on the runner goes idle, which keeps it from being stepped or
        // drawn.
        runner.mTimer = -1.0f;
        return;
    }
    runner.mPos = *first;
    if (const qoVector3* const second = GetRailPoint(runner.mRail, 1)) {
        runner.mTarget = *second;
        runner.mDir = Normalized(Sub(*second, *first));
    } else {
        // With a single point there is no direction to take, so the speed is set to 0 and the
        // runner stays at that point.
        runner.mSpeed = 0.0f;
        runner.mTarget = runner.mPos;
    }
    Orient(runner);
}

// Advances one runner and returns false when it has reached the end of its rail, leaving the
// restart to StepSlot. While the start delay runs, nothing else moves.
bool RailEffectManager::StepRunner(RailRunner& runner, float timeStep) const {
    if (runner.mTimer > 0.0f) {
        // A step that passes 0 lands on it, so that a slowed countdown still starts the runner.
        runner.mTimer = std::max(0.0f, runner.mTimer - timeStep);
        return true;
    }
    const float distance = runner.mSpeed * timeStep;

    // The pause holds only the animation; the movement further down goes on. The timer must fall
    // below 0 before frames change again, so even a pause of 0 takes one step.
    if (runner.mPauseTimer < 0.0f) {
        // The accumulator is tested before it is filled. At rate 0.5 and a time step of 1 it gains
        // 30 per step, reaches 60 after two and changes the frame in the third, so one frame every
        // two steps. What exceeds 60 is dropped, and a step moves on by one frame at most.
        if (runner.mFrameAcc >= kFrameAdvance) {
            runner.mFrameAcc = 0.0f;
            ++runner.mFrame;
            // Unsigned, as the data expects: no loop count pauses after every loop, a negative one never.
            if (static_cast<unsigned>(runner.mFrame) >= static_cast<unsigned>(runner.mModelNum)) {
                runner.mFrame = 0;
                ++runner.mLoop;
                if (static_cast<unsigned>(runner.mLoop) >= static_cast<unsigned>(runner.mLoopNum)) {
                    runner.mLoop = 0;
                    // mPauseSec is turned into units of the time step, 60 to the second: 2 gives
                    // 120, counted down by timeStep.
                    runner.mPauseTimer = static_cast<float>(runner.mPauseSec) * kFramesPerSecond;
                }
            }
        }
        runner.mFrameAcc += timeStep * kFramesPerSecond * runner.mRate;
    } else {
        runner.mPauseTimer -= timeStep;
    }

    runner.mPos = {runner.mPos.x + runner.mDir.x * distance, runner.mPos.y + runner.mDir.y * distance,
                   runner.mPos.z + runner.mDir.z * distance};
    const qoVector3* const passed = GetRailPoint(runner.mRail, runner.mPoint);
    const qoVector3* const next = GetRailPoint(runner.mRail, runner.mPoint + 1);
    if (next != nullptr) {
        // The next point takes over once it is the nearer one, about halfway along. With points at
        // 0 and 100 on a line, a runner at 60 is 60 from the first and 40 from the second, so
        // mPoint moves on. At most one point is passed per step.
        if (passed == nullptr || Length(Sub(*passed, runner.mPos)) > Length(Sub(*next, runner.mPos))) {
            ++runner.mPoint;
        }
    } else if (passed == nullptr || distance > Length(Sub(*passed, runner.mPos))) {
        runner.mTimer = -1.0f;
        return false;
    }
    // After the last point has become the current one this finds nothing, and mTarget stays on
    // that last point, so the runner keeps steering towards it.
    if (const qoVector3* const ahead = GetRailPoint(runner.mRail, runner.mPoint + 1)) {
        runner.mTarget = *ahead;
    }
    const qoVector3 toTarget = Normalized(Sub(runner.mTarget, runner.mPos));
    qoVector3 heading;
    // Nine tenths of the old heading and one tenth of the way to the target round off the corners
    // of the rail. The blend is shorter than a unit vector when the two differ, so it is
    // normalized again before it is used as a direction.
    qoVectorLerp(&heading, &toTarget, &runner.mDir, kSteering);
    runner.mDir = Normalized(heading);
    Orient(runner);
    return true;
}

// Copies a set into a free slot, one runner per parameter, and returns false if the slot is taken.
// Parameters beyond kRunnerCount are left out, and a runner without a parameter or without models
// stays idle.
bool RailEffectManager::SetUpSlot(RailRunnerSlot& slot, const EffectSet& set) {
    if (slot.mState != RailRunnerSlot::kFree) {
        return false;
    }
    slot.mName.assign(set.mName.substr(0, kMaxKey));
    for (int i = 0; i < RailRunnerSlot::kRunnerCount; ++i) {
        RailRunner& runner = slot.mRunner[i];
        ResetRunner(runner);
        if (i >= static_cast<int>(set.mParam.size()) || set.mParam[i].mModelNum == 0) {
            continue;
        }
        const EffectSetParam& param = set.mParam[i];
        runner.mDelay = param.mInt4;
        runner.mName = param.mName;
        runner.mModel = param.mModel;
        runner.mModelID = param.mModelID;
        // Kept within the runner's own array of frames, since DrawRunners checks mFrame against
        // mModelNum before it reads mModelID.
        runner.mModelNum = std::min(param.mModelNum, RailRunner::kMaxFrames);
        runner.mRail = param.mPathID;
        runner.mSpeed = param.mFloat5;
        runner.mBillboard = param.mInt6;
        // mRepeat has two meanings. For fireworks it is the angle of the second copy, with 0 for
        // none; for rail runners, a value other than 0 makes the runner start again at the end of
        // its rail.
        if (m_kind.fireworks) {
            runner.mRepeat = param.mInt7 == kSecondCopyOn ? kSecondCopyAngle : 0;
        } else {
            runner.mRepeat = param.mInt7;
        }
        runner.mScale = param.mVec2;
        runner.mRate = param.mVec3.x;
        runner.mPauseSec = static_cast<int>(param.mVec3.y);
        runner.mLoopNum = static_cast<int>(param.mVec3.z);
        runner.mFrame = 0;
        runner.mFrameAcc = 0.0f;
        runner.mLoop = 0;
        // A firework first waits one pause with its animation, while it already climbs.
        runner.mPauseTimer = m_kind.fireworks ? static_cast<float>(runner.mPauseSec) * kFramesPerSecond : 0.0f;
        StartRunner(runner);
    }
    slot.mState = RailRunnerSlot::kSetUp;
    return true;
}

// A slot that Step has just set up turns to running in that same call but does not move yet, so it
// is first drawn at the start of its rail.
void RailEffectManager::StepSlot(RailRunnerSlot& slot, float timeStep) {
    if (slot.mState == RailRunnerSlot::kSetUp) {
        slot.mState = RailRunnerSlot::kRunning;
        return;
    }
    if (slot.mState != RailRunnerSlot::kRunning) {
        return;
    }
    // Fireworks restart at the end of the rail, so this finds a slot where no runner could start,
    // and frees it.
    if (m_kind.fireworks && std::ranges::none_of(slot.mRunner, [](const RailRunner& r) { return r.mTimer >= 0.0f; })) {
        slot.mState = RailRunnerSlot::kFree;
        return;
    }
    for (RailRunner& runner : slot.mRunner) {
        if (runner.mTimer < 0.0f || StepRunner(runner, timeStep)) {
            continue;
        }
        // Reached only when the runner has just finished its rail. A rail runner without repeat
        // stays idle, while its slot remains taken for as long as the set is requested, so it does
        // not run a second time until the requests have stopped.
        if (m_kind.fireworks || runner.mRepeat != 0) {
            StartRunner(runner);
            if (runner.mTimer > 0.0f) {
                runner.mTimer = 0.0f;  // A repeat has no start delay.
            }
        }
    }
}

void RailEffectManager::AddRequest(std::string_view key) {
    // Requests past kMaxRequests are dropped. The key is cut to kMaxKey, the same length as the
    // slot's name, so that a long key is cut alike on both sides of the comparison.
    if (m_niRequestCount < kMaxRequests) {
        // Into the string of the slot, whose storage the requests of every frame reuse.
        m_requests[m_niRequestCount++].assign(key.substr(0, kMaxKey));
    }
}

// Matches the requests gathered since the last call with the slots, frees what is no longer
// wanted, sets up what is new, then moves everything. The time step counts in sixtieths of a
// second, as the pause and frame rates assume.
void RailEffectManager::Step(float timeStep) {
    std::array<bool, kSlotCount> kept{};
    std::array<bool, kMaxRequests> served{};
    const auto matches = [](const RailRunnerSlot& slot, const std::string& key) {
        return slot.mState != RailRunnerSlot::kFree && EffectSetData::MatchKey(key, slot.mName);
    };
    // First pass: a request that already has a slot keeps it, so a set asked for again carries on
    // instead of starting over. If several slots match, the first one is kept.
    for (int r = 0; r < m_niRequestCount; ++r) {
        for (int s = 0; s < kSlotCount; ++s) {
            if (matches(m_slots[s], m_requests[r])) {
                kept[s] = true;
                served[r] = true;
                break;
            }
        }
    }
    // Slots are freed before new ones are set up, so that a new request can take a slot given up
    // in this same call.
    for (int s = 0; s < kSlotCount; ++s) {
        if (!kept[s]) {
            m_slots[s].mState = RailRunnerSlot::kFree;
        }
    }
    bool anyServed = std::ranges::any_of(served, [](bool on) { return on; });
    for (int r = 0; r < m_niRequestCount; ++r) {
        if (served[r]) {
            continue;
        }
        // A key asked for twice in one frame is served by the slot that its first request set up.
        if (std::ranges::any_of(m_slots, [&](const RailRunnerSlot& slot) { return matches(slot, m_requests[r]); })) {
            anyServed = true;
            continue;
        }
        // An unknown key is passed over. When all slots are taken the request is lost for this
        // call, and a set that is asked for again gets another chance in the next one.
        EffectSet set;
        if (!m_sets.GetEffectSetByKey(m_requests[r], &set)) {
            continue;
        }
        for (RailRunnerSlot& slot : m_slots) {
            if (slot.mState == RailRunnerSlot::kFree && SetUpSlot(slot, set)) {
                anyServed = true;
                break;
            }
        }
    }
    // Cleared on every call, so a set has to be requested again before the next Step or its slot
    // is freed there.
    m_niRequestCount = 0;
    // The sound's counter moves only in calls where some firework has a slot and the sound is on;
    // otherwise it holds its place in the cycle.
    if (m_kind.fireworks && anyServed && m_niSoundEnable == 1) {
        PlaySound();
    }
    for (RailRunnerSlot& slot : m_slots) {
        StepSlot(slot, timeStep);
    }
}

void RailEffectManager::PlaySound() {
    const qoVector3 eye = Game::SceneManager::GetCamera(kMainScene).GetEye();
    // The first runner of the first slot stands for all the fireworks, so the volume follows its
    // distance from the camera.
    const float volume = FireworksManager::GetVolume(Length(Sub(m_slots[0].mRunner[0].mPos, eye)));
    // Counted in calls, not in time: the launch tone plays at 0, the burst tone at 120, and after
    // 300 calls the counter is back at 0 for the next launch.
    if (m_niSoundCounter == 0 || m_niSoundCounter == kBurstFrame) {
        SoundManager* const sound = SoundManager::GetInstance();
        if (sound != nullptr) {
            const int tone = m_niSoundCounter == 0 ? FireworksManager::kLaunchTone : FireworksManager::kBurstTone;
            sound->playSeEx(FireworksManager::kSoundBank, tone, volume, 0.0f, 0);
        }
    }
    if (++m_niSoundCounter >= kSoundCycle) {
        m_niSoundCounter = 0;
    }
}

// Draws the runners whose timer is exactly 0. That comparison works because the countdown in
// StepRunner is clamped to land on 0. Idle and waiting runners are left out by the same test.
void RailEffectManager::DrawRunners() const {
    qoMatrix camera;
    qoCameraGetView(&camera);
    qoMatrixPush();
    qoMatrixSet(&camera);
    // Inverting the view matrix gives the camera's own orientation in the world. A billboard takes
    // those axes and its own position, and so faces the camera. The push and pop keep this work
    // off the current matrix.
    qoMatrixInverseAffine();
    qoMatrixGet(&camera);
    qoMatrixPop();

    qoMatrixStackReset();
    qoMatrixIdentity();
    qoMatrixPush();
    for (const RailRunnerSlot& slot : m_slots) {
        if (slot.mState != RailRunnerSlot::kRunning) {
            continue;
        }
        for (const RailRunner& runner : slot.mRunner) {
            if (runner.mTimer != 0.0f || runner.mFrame < 0 || runner.mFrame >= runner.mModelNum) {
                continue;
            }
            qoMatrix base = runner.mMatrix;
            if (runner.mBillboard != 0) {
                base = camera;
                base.SetRow(3, runner.mPos);
            }
            const auto model = static_cast<std::uint32_t>(runner.mModelID[runner.mFrame]);
            qoMatrixSet(&base);
            qoMatrixScale(runner.mScale.x, runner.mScale.y, runner.mScale.z);
            qoModelDraw(model);
            if (m_kind.fireworks && runner.mRepeat > 0) {
                // The first copy has scaled the current matrix, so the second one starts again
                // from the base; otherwise the scale would apply twice.
                qoMatrixSet(&base);
                qoMatrixRotateY(runner.mRepeat);
                qoMatrixScale(runner.mScale.x, runner.mScale.y, runner.mScale.z);
                qoModelDraw(model);
            }
        }
    }
    qoMatrixPop();
}

// Gives back what the loading took, and also works when loading stopped halfway, as the loop
// covers just the models that were tried. The models go before m_modelLoaded is cleared, since it
// says which indices to release.
void RailEffectManager::Release() {
    m_sets.Release();
    m_rails.clear();
    m_railNames.clear();
    for (int model = 0; model < static_cast<int>(m_modelLoaded.size()); ++model) {
        if (m_modelLoaded[model]) {
            qoModelRelease(GetModelIndex(model));
        }
    }
    m_modelLoaded.clear();
    m_modelNames.clear();
    Sys::Util::SysTextureReleaseBank(m_kind.textureBank);
}

// The twins.

namespace {

std::unique_ptr<RailRunnerManager> g_pRailRunner;
std::unique_ptr<FireworksManager> g_pFireworks;

template <class Manager>
bool CreateInstance(std::unique_ptr<Manager>& instance) {
    // The old instance goes first, as both would use the same texture bank and model indices, and
    // its Release must not hit what a new one loads. If construction then fails, the pointer is
    // left empty.
    instance.reset();
    try {
        instance = std::make_unique<Manager>();
    } catch (const std::bad_alloc&) {
        Sys::Printf(Sys::kLogError, "%s", Manager::kKind.texts.constructFailed);
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "%s", Manager::kKind.texts.initialized);
    return true;
}

template <class Manager>
bool IsLoadingInstance(const std::unique_ptr<Manager>& instance) {
    if (!instance) {
        Sys::Printf(Sys::kLogError, "%s", Manager::kKind.texts.missingOnLoad);
        // Without an instance the answer is "not loading", so a caller that waits for the loading
        // to end does not wait forever.
        return false;
    }
    return instance->LoadStep();
}

template <class Manager>
void FinalizeInstance(std::unique_ptr<Manager>& instance) {
    if (!instance) {
        Sys::Printf(Sys::kLogError, "%s", Manager::kKind.texts.missingOnFinalize);
        return;
    }
    instance.reset();
}

}  // namespace

// The texts are used as formats, so their conversions must fit the calls: paths take the stage and
// then the file, and messages with a %s or %d take that one value. At most 256 models, counted
// from the index base, use 0x41000000 to 0x410000FF, clear of the fireworks' range.
const RailEffectKind RailRunnerManager::kKind = {
    .texts =
        {
            .railPattern = "sim:data/Effect/RailRunner/%s/Rail/*.bin",
            .railPath = "sim:data/Effect/RailRunner/%s/Rail/%s",
            .texturePattern = "sim:data/Effect/RailRunner/%s/Model/*.qot",
            .modelPattern = "sim:data/Effect/RailRunner/%s/Model/*.qod",
            .modelPath = "sim:data/Effect/RailRunner/%s/Model/%s",
            .setFolder = "data/Effect/RailRunner/%s/Info",
            .notFound = "@RailRunnerManager::isLoading File Not Found...\n",
            .loadPath = "@RailRunnerManager::isLoading Load Path: %s\n",
            .loadTexture = "@RailRunnerManager::isLoading Load Texture: %s\n",
            .loadModel = "@RailRunnerManager::isLoading Load Model: %s\n",
            .railsFull = "@RailRunnerManager::isLoading() rail load full!!\n",
            .texturesOver = "@RailRunnerManager::isLoading Texture Num Over!!\n",
            .modelsOver = "@RailRunnerManager::isLoading Model Num Over!!\n",
            .modelNotFound = "@RailRunnerManager::isLoading() model not found...\n",
            .pathNotFound = "@RailRunnerManager::isLoading() path not found...[ %s ]\n",
            .tooManyFrames = "@RailRunnerManager::isLoading() too many frames [ %s ]\n",
            .shortRail = "Game::RailRunnerManager::Rail::Set() : mPointNum <= %d .\n",
            .performanceMode = "Game::RailRunnerManager::RailRunnerManager():Start Performance Mode\n",
            .normalMode = "Game::RailRunnerManager::RailRunnerManager():Start   Normal    Mode\n",
            .initialized = "Game::RailRunnerManager::Initialize() : finish\n",
            .constructFailed = "Game::RailRunnerManager::Initialize() : failed construct Game::RailRunnerManager\n",
            .missingOnLoad = "Game::RailRunnerManager::IsLoading() : It has not been generated yet\n",
            .missingOnFinalize = "Game::RailRunnerManager::Finalize() : It has not been generated yet\n",
        },
    .textureBank = 52,
    .maxModels = 256,
    .modelIndexBase = 0x41000000,
    .modelsPerCall = 1,
    .textureList = true,
    .fireworks = false,
};

RailRunnerManager::RailRunnerManager() : RailEffectManager(kKind) {}

RailRunnerManager::~RailRunnerManager() {
    Release();
}

bool RailRunnerManager::Initialize() {
    return CreateInstance(g_pRailRunner);
}

RailRunnerManager* RailRunnerManager::GetInstance() {
    return g_pRailRunner.get();
}

bool RailRunnerManager::IsLoading() {
    return IsLoadingInstance(g_pRailRunner);
}

void RailRunnerManager::Update(float timeStep) {
    if (g_pRailRunner) {
        g_pRailRunner->Step(timeStep);
    }
}

int RailRunnerManager::RequestEffectSet(std::string_view key) {
    if (g_pRailRunner) {
        g_pRailRunner->AddRequest(key);
    }
    // The result is 0 whether or not there is an instance or room for the request.
    return 0;
}

void RailRunnerManager::Draw() {
    if (g_pRailRunner) {
        // The callback looks at the global pointer again instead of capturing the instance, so it
        // draws nothing if the manager has been ended before it runs.
        Sys::Render::PushDrawCallback(kMainScene, [] {
            if (g_pRailRunner) {
                g_pRailRunner->DrawRunners();
            }
        });
    }
}

void RailRunnerManager::Finalize() {
    FinalizeInstance(g_pRailRunner);
}

// Differs from the rail runners in more than paths: models load ten per call, and the fireworks
// flag selects the shorter step list, the restart at the end of the rail, the second copy and the
// sound. Up to 1024 models use the indices 0x41600000 to 0x416003FF.
const RailEffectKind FireworksManager::kKind = {
    .texts =
        {
            .railPattern = "sim:data/Effect/FireWorks/%s/Rail/*.bin",
            .railPath = "sim:data/Effect/FireWorks/%s/Rail/%s",
            .texturePattern = "sim:data/Effect/FireWorks/%s/Model/*.qot",
            .modelPattern = "sim:data/Effect/FireWorks/%s/Model/*.qod",
            .modelPath = "sim:data/Effect/FireWorks/%s/Model/%s",
            .setFolder = "data/Effect/FireWorks/%s/Info",
            .notFound = "@FireworksManager::isLoading File Not Found...\n",
            .loadPath = "@FireworksManager::isLoading Load Path: %s\n",
            .loadTexture = "@FireworksManager::isLoading Load Texture: %s\n",
            .loadModel = "@FireworksManager::isLoading Load Model: %s\n",
            .railsFull = "@FireworksManager::isLoading() rail load full!!\n",
            .texturesOver = "@FireworksManager::isLoading Texture Num Over!!\n",
            .modelsOver = "@FireworksManager::isLoading Model Num Over!!\n",
            .modelNotFound = "@FireworksManager::isLoading() model not found...\n",
            .pathNotFound = "@FireworksManager::isLoading() path not found...[ %s ]\n",
            .tooManyFrames = "@FireworksManager::isLoading() too many frames [ %s ]\n",
            .shortRail = "Game::FireworksManager::Rail::Set() : mPointNum <= %d .\n",
            .performanceMode = "Game::FireworksManager::FireworksManager():Start Performance Mode\n",
            .normalMode = "Game::FireworksManager::FireworksManager():Start   Normal    Mode\n",
            .initialized = "Game::FireworksManager::Initialize() : finish\n",
            .constructFailed = "Game::FireworksManager::Initialize() : failed construct Game::FireworksManager\n",
            .missingOnLoad = "Game::FireworksManager::IsLoading() : It has not been generated yet\n",
            .missingOnFinalize = "Game::FireworksManager::Finalize() : It has not been generated yet\n",
        },
    .textureBank = 54,
    .maxModels = 1024,
    .modelIndexBase = 0x41600000,
    .modelsPerCall = 10,
    .textureList = false,
    .fireworks = true,
};

FireworksManager::FireworksManager() : RailEffectManager(kKind) {}

FireworksManager::~FireworksManager() {
    // Called here and not left to the members' own destructors, which would not give back the
    // models and the texture bank.
    Release();
}

bool FireworksManager::Initialize() {
    return CreateInstance(g_pFireworks);
}

FireworksManager* FireworksManager::GetInstance() {
    return g_pFireworks.get();
}

// Full volume up to 13000 units, then a straight fall to silence at 20000: at 16500 the result is
// 1 - 3500 / 7000 = 0.5. The clamp keeps nearer and farther distances within 0 to 1.
float FireworksManager::GetVolume(float distance) {
    return 1.0f - std::clamp((distance - kFullVolumeDistance) / kFadeDistance, 0.0f, 1.0f);
}

bool FireworksManager::IsLoading() {
    return IsLoadingInstance(g_pFireworks);
}

void FireworksManager::Update(float timeStep) {
    if (g_pFireworks) {
        g_pFireworks->Step(timeStep);
    }
}

int FireworksManager::RequestEffectSet(std::string_view key) {
    if (g_pFireworks) {
        g_pFireworks->AddRequest(key);
    }
    return 0;
}

void FireworksManager::Draw() {
    if (g_pFireworks) {
        Sys::Render::PushDrawCallback(kMainScene, [] {
            if (g_pFireworks) {
                g_pFireworks->DrawRunners();
            }
        });
    }
}

void FireworksManager::Finalize() {
    FinalizeInstance(g_pFireworks);
}

// The setting lives in the instance, so a call made before Initialize has no effect and a new
// instance does not take over the old one's setting. Step plays sound for the value 1 alone.
void FireworksManager::SetSoundEnable(int enable) {
    if (g_pFireworks) {
        g_pFireworks->SetSound(enable);
    }
}

}  // namespace Game
