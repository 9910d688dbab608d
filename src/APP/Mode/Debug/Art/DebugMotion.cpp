/*
 * Runs the motion viewer as a state machine that advances with each Step. Entering the mode loads
 * the shader banks, a projection and a reflection picture; Step then goes from listing to
 * choosing, loading, viewing and unloading, and back to choosing. Loading is spread over several
 * calls, with m_niStep counting through the file requests and their completions. While viewing,
 * Step advances the actor, and draw turns its node states into skinning matrices before it submits
 * the model. The actor lives in m_actorMemory and reads the buffer of m_actorFile, so both must
 * outlive it.
 */
#include "APP/Mode/Debug/Art/DebugMotion.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "APP/Mode/Debug/Art/TestFiles.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/File/FileTypes.h"
#include "engine/Math/Matrix.h"
#include "engine/Model/Model.h"
#include "engine/Motion/Actor.h"
#include "engine/Program/Shader.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugMotion";
constexpr int kEditShaders = 0;
constexpr std::uint32_t kModel = 0;
constexpr std::uint32_t kModelFlags = 1;
constexpr std::uint32_t kAlignment = 16;
constexpr float kFrameStep = 0.016666668f;
// A texture or actor file that ends with this result is passed over without a log line, while a
// missing model is logged.
constexpr std::int32_t kNotFound = QO::File::NO_SUCH_FILE;
constexpr std::uint32_t kKeyLoad = 0x0002;
constexpr std::uint32_t kKeyUnload = 0x0004;
constexpr int kUnloadWaitSteps = 2;  ///< Frames that the draws already queued may still use the model.
// Slots 0 to 7 of a material; the slot number ends the shader parameter's name, from gVSTexOffRep0
// to gVSTexOffRep7.
constexpr std::size_t kMappingSlots = 8;

// A camera that sees a figure of about 40 units standing at the origin.
constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr float kAspect = 1.7777778f;
constexpr float kNear = 0.1f;
constexpr float kFar = 10000.0f;
constexpr qoVector3 kEye = {0.0f, 20.0f, 90.0f};
constexpr qoVector3 kTarget = {0.0f, 15.0f, 0.0f};
constexpr qoVector3 kUp = {0.0f, 1.0f, 0.0f};
constexpr qoVector3 kLightDirection = {5.0f, 5.0f, 5.0f};
constexpr std::uint32_t kReflectionFlags = 1;

// Converts radians to engine angles, which divide a full turn into 65536 parts: 1.5707964, a
// quarter turn, gives 16384.
qoAngle ToAngle(float radians) {
    return static_cast<qoAngle>(std::lround(radians * 65536.0f / 6.2831855f));
}

// The folder's files: a search by extension, and each model's files by its name.
constexpr const char* kSearchFormat = "sim:data/MOTION/*.%s";
constexpr const char* kBankFormat = "sim:data/MOTION/%s.qsh";
constexpr const char* kModelFormat = "sim:data/MOTION/%s.qod";
constexpr const char* kTextureFormat = "sim:data/MOTION/%s.qot";
constexpr const char* kActorFormat = "sim:data/MOTION/%s.ACT";

constexpr std::size_t kPathSize = 512;

// The format must hold exactly one %s. A result longer than 511 characters is cut by snprintf,
// still with its closing zero.
std::string PathOf(const char* format, const std::string& name) {
    char path[kPathSize];
    std::snprintf(path, sizeof path, format, name.c_str());
    return path;
}

/// The names, without their extension, of the folder's files of one extension, logged as found.
std::vector<std::string> ListFiles(const char* extension) {
    std::vector<std::string> names;
    const FoundFiles files = FindTestFiles(PathOf(kSearchFormat, extension), DebugMotion::kMaxNames);
    if (!files.started) {
        Sys::Printf(Sys::kLogInfo, "no file... %08x\n", static_cast<unsigned>(files.handle));
    }
    for (const std::string& file : files.names) {
        Sys::Printf(Sys::kLogInfo, "%s\n", file.c_str());
        // Cuts at the last dot, so "a.b.qod" gives "a.b"; a name without a dot is kept whole.
        const std::size_t stop = file.rfind('.');
        names.push_back(stop == std::string::npos ? file : file.substr(0, stop));
    }
    return names;
}

}  // namespace

// The three matrix lists get their full size here, so Pose can write by index and GetSkin has
// kMaxBones matrices even before a model is loaded.
DebugMotion::DebugMotion()
    : DeveloperMode(kName),
      m_local(kMaxBones, qoMatrix::Identity()),
      m_world(kMaxBones, qoMatrix::Identity()),
      m_skin(kMaxBones, qoMatrix::Identity()) {
    Sys::File::InitHandle(m_file);
    Sys::File::InitHandle(m_actorFile);
}

DebugMotion::~DebugMotion() {
    Sys::File::FreeData(m_file);
    Sys::File::FreeData(m_actorFile);
}

void DebugMotion::init() {
    LogLifeCycle(LifeStep::Init, kName);
    const std::vector<std::string> banks = ListFiles("qsh");
    for (std::size_t number = 0; number < banks.size(); ++number) {
        const std::string& name = banks[number];
        Sys::Printf(Sys::kLogInfo, "file no %3d : %s\n", static_cast<int>(number), name.c_str());
        const std::string path = PathOf(kBankFormat, name);
        Sys::File::Handle bank;
        Sys::File::InitHandle(bank);
        Sys::File::LoadSync(path, bank);
        // A bank that fails to load is logged and passed over, and the loop goes on with the next
        // one.
        if (bank.result != Sys::File::Handle::kSucceeded || bank.data == nullptr) {
            Sys::Printf(Sys::kLogError, "Mode::DebugMotion::init() : failed shader load[%s]\n", path.c_str());
        } else {
            // The banks of the folder share one bank number, which lets term release them with a
            // single call.
            qoShaderLoadBank(bank.GetBytes(), 0, 0, kBank);
        }
        Sys::File::FreeData(bank);
    }
    qoCameraSetPerspective(kFieldOfView, kAspect, kNear, kFar);
    // The picture that the test lighting of the car and map programs reflects.
    Sys::Util::SysTextureLoadBankFile(kReflectionPath, kTestTextureBank, kReflectionIndex, kReflectionFlags);
    Sys::Shader::Load(kEditShaders);
}

bool DebugMotion::wait() {
    return !Sys::Shader::IsLoading();
}

// Unload also covers a mode that ends while a model is shown. It releases the texture bank
// numbered kBank; the shader bank of the same number stays until here, because the programs serve
// one model after another.
void DebugMotion::term() {
    LogLifeCycle(LifeStep::Term, kName);
    Sys::Shader::ReleaseLoadBuffer();
    Unload();
    qoShaderReleaseBank(kBank);
    qoTextureReleaseBank(kTestTextureBank);
    Sys::Performance::Clear();
}

// The choice goes back to 0 together with the new list, so an index from an older list can't point
// past its end.
void DebugMotion::List() {
    m_names = ListFiles("qod");
    m_niChosen = 0;
}

ModeId DebugMotion::Step(const PadWords& words) {
    switch (m_niState) {
    case kList:
        List();
        m_niState = kChoose;
        break;
    case kChoose:
        if ((words.pressed & kKeyLoad) != 0) {
            m_niState = kLoad;
            m_niStep = 0;
        } else if (!m_names.empty()) {
            const int count = static_cast<int>(m_names.size());
            if ((words.pressed & DeveloperInput::kPadUp) != 0) {
                // Adding count - 1 instead of subtracting 1 keeps the left side of % from going
                // negative: with 5 names, going up from 0 gives (0 + 4) % 5 = 4.
                m_niChosen = (m_niChosen + count - 1) % count;
            } else if ((words.pressed & DeveloperInput::kPadDown) != 0) {
                m_niChosen = (m_niChosen + 1) % count;
            }
        }
        break;
    case kLoad:
        LoadStep();
        break;
    case kView:
        if ((words.pressed & kKeyUnload) != 0) {
            m_niState = kUnload;
            m_niStep = 0;
        } else if (m_pActor != nullptr) {
            // Playback advances by a fixed sixtieth of a second per Step, whatever time has really
            // passed.
            m_pActor->Update(kFrameStep);
        }
        break;
    default:
        // The old value is compared, so with a wait of 2 the calls that see 0 and 1 only count and
        // the third one unloads. Meanwhile draw no longer submits the model, because the state has
        // left kView.
        if (m_niStep++ >= kUnloadWaitSteps) {
            Unload();
            m_niState = kChoose;
        }
        break;
    }
    // Tested after the switch, on the new state: a Step that has just finished unloading can leave
    // at once, while one that has just started a load can't.
    if (m_niState == kChoose && DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    return kModeNone;
}

// Does one step per call. Even steps up to 4 request a file, and the odd step after each returns
// without advancing until that file has arrived. Step 6 resets the pose, and the next call enters
// kView, even when a file was missing or damaged.
void DebugMotion::LoadStep() {
    // With no models there is no name: the loads ask for files that are not there, and are passed over.
    const std::string name = m_names.empty() ? std::string() : m_names[m_niChosen];
    const auto failed = [this] { return m_file.result != Sys::File::Handle::kSucceeded || m_file.data == nullptr; };
    switch (m_niStep) {
    case 0:
        Sys::File::Load(PathOf(kTextureFormat, name), m_file, nullptr, kAlignment);
        break;
    case 1:
    case 3:
        if (Sys::File::IsLoading(m_file)) {
            return;
        }
        if (!failed()) {
            if (m_niStep == 1) {
                qoTextureLoadBank(m_file.GetBytes(), 0, 0, kBank);
            } else {
                // Records whether the engine took the model; draw and Unload both go by this flag,
                // so a failed load is neither drawn nor released.
                m_bModelLoaded = qoModelLoad(m_file.GetBytes(), kModel, kModelFlags) == 1;
            }
        } else if (m_niStep == 1 && m_file.result != kNotFound) {
            Sys::Printf(Sys::kLogError, "Mode::DebugMotion::ctrlModelLoad() : failed texture load[%08x]\n",
                        static_cast<unsigned>(-m_file.result));
        } else if (m_niStep == 3) {
            Sys::Printf(Sys::kLogError, "Mode::DebugMotion::ctrlModelLoad() : failed model load[%08x]\n",
                        static_cast<unsigned>(-m_file.result));
        }
        // The texture and the model take turns in the same handle, so it must be emptied before
        // step 2 reuses it.
        Sys::File::FreeData(m_file);
        break;
    case 2:
        Sys::File::Load(PathOf(kModelFormat, name), m_file, nullptr, kAlignment);
        break;
    case 4:
        Sys::File::Load(PathOf(kActorFormat, name), m_actorFile, nullptr, kAlignment);
        break;
    case 5:
        if (Sys::File::IsLoading(m_actorFile)) {
            return;
        }
        if (m_actorFile.result == Sys::File::Handle::kSucceeded && m_actorFile.data != nullptr) {
            // A damaged file is logged by the check and gives no actor.
            m_pResource = openMotionResource(m_actorFile.data, m_actorFile.size, PathOf(kActorFormat, name).c_str());
            if (m_pResource != nullptr) {
                // The first call, without memory, only returns the size needed; the second builds
                // the actor in the buffer. From then on m_actorMemory must not be resized, as
                // m_pActor points into it.
                m_actorMemory.resize(createMotionResourceActor(m_pResource, nullptr));
                createMotionResourceActor(m_pResource, m_actorMemory.data());
                m_pActor = reinterpret_cast<Sys::Actor*>(m_actorMemory.data());
            }
        } else if (m_actorFile.result != kNotFound) {
            Sys::Printf(Sys::kLogError, "Mode::DebugMotion::ctrlModelLoad() : failed actor load[%08x]\n",
                        static_cast<unsigned>(-m_actorFile.result));
        }
        break;
    case 6:
        // Pose rewrites only the entries that the model uses, so without this reset the matrices
        // of a larger model shown earlier would remain behind them.
        m_skin.assign(kMaxBones, qoMatrix::Identity());
        break;
    default:
        m_niState = kView;
        return;
    }
    ++m_niStep;
}

void DebugMotion::Unload() {
    if (m_bModelLoaded) {
        qoModelRelease(kModel);
        m_bModelLoaded = false;
    }
    qoTextureReleaseBank(kBank);
    if (m_pActor != nullptr) {
        // The actor was built inside a byte buffer, so its destructor has to be called by hand,
        // before the buffer is cleared and the file it reads is freed.
        m_pActor->~Actor();
        m_pActor = nullptr;
    }
    m_actorMemory.clear();
    m_pResource = nullptr;
    Sys::File::FreeData(m_actorFile);
}

// Works in two passes: first each bone's local and world matrix in node order, then the skin list
// in the order that the model's palette asks for. Without an actor the last pose stays.
void DebugMotion::Pose() {
    if (m_pActor == nullptr) {
        return;
    }
    // The actor's nodes, never more than there is room for; a parent that does not come before its child counts as
    // no parent, so that every read stays within the bones already posed.
    const std::span<Sys::NodeState> nodes = m_pActor->Nodes();
    // Takes the smallest of the three counts: 300 nodes in both actor and resource still give 256
    // bones.
    const std::size_t bones =
        std::min({nodes.size(), static_cast<std::size_t>(m_pResource->NodesPresent()), kMaxBones});
    const qoMatrixScope scope;
    for (std::size_t bone = 0; bone < bones; ++bone) {
        const Sys::NodeState& node = nodes[bone];
        qoMatrixIdentity();
        qoMatrixScale(node.scale.x, node.scale.y, node.scale.z);
        qoMatrixTranslate(node.translation.x, node.translation.y, node.translation.z);
        qoMatrixRotateZ(ToAngle(node.rotation.z));
        qoMatrixRotateY(ToAngle(node.rotation.y));
        qoMatrixRotateX(ToAngle(node.rotation.x));
        qoMatrixGet(&m_local[bone]);
        const Sys::MotionNode* record = getMotionResourceNode(m_pResource, bone);
        const int parent = record != nullptr ? record->parent : -1;
        if (parent < 0 || static_cast<std::size_t>(parent) >= bone) {
            m_world[bone] = m_local[bone];
        } else {
            // Bone 3 with parent 1 combines its local matrix with m_world[1], which this loop has
            // already filled; with parent 5 it would have taken the branch above.
            qoMatrixSet(&m_world[parent]);
            qoMatrixPreMultiply(&m_local[bone]);
            qoMatrixGet(&m_world[bone]);
        }
    }
    const std::uint32_t* palette = getMotionResourcePalette(m_pResource);
    const std::size_t entries =
        palette != nullptr ? std::min<std::size_t>(m_pResource->paletteCount, kMaxBones) : bones;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        // The palette lists bone numbers by skin entry: a palette of 4, 0 puts m_world[4] in
        // m_skin[0] and m_world[0] in m_skin[1]. Without a palette, entry and bone are the same
        // number.
        const std::size_t bone = palette != nullptr ? palette[entry] : entry;
        m_skin[entry] = bone < bones ? m_world[bone] : qoMatrix::Identity();
    }
}

// Passes the animated texture offsets and repeats to the shader programs. It uses m_pActor and
// m_pResource unchecked, so the caller must make sure that an actor exists.
void DebugMotion::SetMappings() const {
    const std::span<Sys::MappingState> mappings = m_pActor->Mappings();
    for (std::uint32_t index = 0; index < m_pResource->MaterialsPresent(); ++index) {
        const Sys::MotionMaterial* material = getMotionResourceMaterial(m_pResource, index);
        if (material == nullptr || material->program < 0) {
            continue;
        }
        for (std::size_t slot = 0; slot < kMappingSlots; ++slot) {
            const std::int32_t mapping = material->mappings[slot];
            if (mapping >= 0 && static_cast<std::size_t>(mapping) < mappings.size()) {
                const std::string name = "gVSTexOffRep" + std::to_string(slot);
                qoShaderSetParam(static_cast<std::uint32_t>(material->program), name,
                                 mappings[mapping].offsetRepeat.data());
            }
        }
    }
}

void DebugMotion::draw() {
    qoCameraLookAt(&kEye, &kTarget, &kUp);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    // Needs the actor as well as the model: a model without a usable actor file leaves the view
    // cleared but empty.
    if (m_niState == kView && m_pActor != nullptr && m_bModelLoaded) {
        // Must come before qoModelDrawEx, which takes the m_skin that Pose fills.
        Pose();
        SetMappings();
        Sys::Shader::SetEyePosition(kEye);
        Sys::Shader::SetLightDirection(kLightDirection);
        Sys::Shader::SetLightColor({1.0f, 1.0f, 1.0f, 1.0f});
        Sys::Shader::SetAmbientColor({0.3f, 0.3f, 0.3f, 0.3f});
        ApplyTestCarParam();
        ApplyTestMapParam();
        qoModelDrawEx(kModel, m_skin);
    }
    qoDrawEnd();
}

}  // namespace Mode
