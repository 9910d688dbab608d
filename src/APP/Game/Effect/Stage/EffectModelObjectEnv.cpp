/*
 * Loads a stage effect's model on the loader's worker and draws it, moved by a motion if there is
 * one. EffectActModelEnv owns the model object and the actor: Create builds the actor from loaded
 * motion data, Step advances the actor and then the model, and Draw passes on to the model. The
 * model object is a state machine whose current mode is a member function pointer, going from
 * request through wait to running, and to release once that is asked for. The job's data, flags
 * and resulting id pass between the threads under m_jobMutex.
 */
#include "APP/Game/Effect/Stage/EffectModelObjectEnv.h"

#include <cmath>
#include <cstdio>

#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "engine/Math/Matrix.h"
#include "engine/Memory/Memory.h"
#include "engine/Model/Model.h"
#include "engine/Motion/Actor.h"
#include "engine/Program/Shader.h"

namespace {

constexpr int kTexOffsetProgram = 217;  ///< Takes the first two values of a mapping as its texture offset.
constexpr int kVtxOffsetProgram = 218;
constexpr int kConstantColorProgram = 219;  ///< Takes a material's colour and its opacity.
constexpr int kVertexColorProgram = 220;
constexpr int kMappingSlots = 8;
constexpr float kFrame = 0.016666668f;  ///< Seconds of one frame at the scene's normal speed.

// A full turn is 65536 units, so pi / 2 gives 16384. The product is made in double and rounded to
// the nearest unit.
qoAngle ToEngineAngle(float radians) {
    return static_cast<qoAngle>(std::lround(static_cast<double>(radians) * 65536.0 / 6.2831855));
}

void SetTexOffset(qoVector4& block, const std::array<float, 4>& value) {
    block.x = value[0];
    block.y = value[1];
}

// The fourth value is one minus the opacity: an opacity of 0.25 is stored as 0.75.
void SetColor(qoVector4& block, const qoColor& color, float opacity) {
    block = {color.r, color.g, color.b, 1.0f - opacity};
}

}  // namespace

// Tests up front the indexes that BuildNodeMatrices and DrawWithMotion later follow without a
// test: parents, palette entries, materials and mappings. Create drops an actor that fails here,
// before it is attached to a model.
bool EffectModelObjectBaseEnv::IsDrawable(const Sys::Actor& actor) {
    const Sys::MotionResource* const resource = actor.Resource();
    const std::uint32_t nodes = resource->NodesPresent();
    if (nodes > EffectModelObjectBaseEnv::kMaxNodes) {
        return false;
    }
    for (std::uint32_t k = 0; k < nodes; ++k) {
        const Sys::MotionNode* const node = getMotionResourceNode(resource, k);
        // Node 0 passes only with a negative parent, so the first node is always a root.
        if (node == nullptr || node->parent >= static_cast<std::int32_t>(k)) {
            return false;  // Parents come before their children.
        }
    }
    if (const std::uint32_t* palette = getMotionResourcePalette(resource); palette != nullptr) {
        // With a palette, its count and not the node count decides how many matrices are written,
        // so it needs the limit too.
        if (resource->paletteCount > EffectModelObjectBaseEnv::kMaxNodes) {
            return false;
        }
        for (std::uint32_t i = 0; i < resource->paletteCount; ++i) {
            if (palette[i] >= nodes) {
                return false;
            }
        }
    }
    const std::size_t mappings = actor.Mappings().size();
    for (std::uint32_t n = 0; n < resource->MaterialsPresent(); ++n) {
        const Sys::MotionMaterial* const material = getMotionResourceMaterial(resource, n);
        if (material == nullptr || n >= actor.Materials().size()) {
            return false;
        }
        for (const std::int32_t mapping : material->mappings) {
            // A negative mapping marks a slot that drawing skips; only the others need an entry in
            // the actor.
            if (mapping >= 0 && static_cast<std::size_t>(mapping) >= mappings) {
                return false;
            }
        }
    }
    return true;
}

EffectModelObjectBaseEnv::EffectModelObjectBaseEnv(const std::string& name, int modelIndex,
                                                   const EffectResServerEnv& server, EffectModelBankObject& bank)
    : LoadRequestExecute("EffectModelObjectBaseEnv"),
      m_name(name.substr(0, EffectResServerEnv::kMaxText)),
      m_niModelIndex(modelIndex),
      m_server(server),
      m_bank(bank) {
    m_modelMatrices.fill(qoMatrix::Identity());
    m_modelIds.fill(EffectModelBankObject::kNone);
    m_drawFlags.fill(true);
    m_shaderParam.mdlTexConstantColor.w = 1.0f;
    m_shaderParam.mdlTexVtxColor.w = 1.0f;
}

EffectModelObjectBaseEnv::~EffectModelObjectBaseEnv() {
    // The worker writes to this object, so a queued job has to end before the members go;
    // ReleaseModels waits for that.
    ReleaseModels();
}

// Runs on the loader's worker. It takes an id, loads the model under it and leaves the id for
// ModeWait or WaitForJob to collect. When the bank is full or the load fails it leaves kNone, and
// the effect runs on without a model.
int EffectModelObjectBaseEnv::execute() {
    EffectFileData data;
    {
        std::lock_guard lock(m_jobMutex);
        // The worker takes its own copy, so the long load runs without the lock and Update is not
        // held up by it.
        data = m_jobData;
    }
    int id = m_bank.PushModelBankId();
    if (id != EffectModelBankObject::kNone &&
        qoModelLoad({data->data(), data->size()}, EffectModelBankObject::GetModelIndex(id), kModelFlags) != 1) {
        Sys::Printf(Sys::kLogError, "Error: EffectModelObjectBaseEnv::execute() can't load model [ %s ]\n",
                    m_name.c_str());
        // The id was taken before the load, so after a failure it must go back or it would stay in
        // use.
        m_bank.PopModelBankId(id);
        id = EffectModelBankObject::kNone;
    }
    // Notified under the lock: once a waiter sees the job done it may delete this object.
    std::lock_guard lock(m_jobMutex);
    m_niJobModelId = id;
    m_jobData.reset();
    // m_bExecuted says that a result waits to be collected, m_bQueued that the worker still needs
    // this object. Both change under one lock, so a waiter never sees the job ended without its
    // result.
    m_bExecuted = true;
    m_bQueued = false;
    m_jobDone.notify_all();
    return 0;
}

bool EffectModelObjectBaseEnv::IsQueued() const {
    std::lock_guard lock(m_jobMutex);
    return m_bQueued;
}

// Each call runs one mode, and a mode only names its successor, so a change takes effect at the
// next Update.
void EffectModelObjectBaseEnv::Update() {
    (this->*m_pMode)();
}

void EffectModelObjectBaseEnv::ModeInitial() {
    m_pMode = &EffectModelObjectBaseEnv::ModeRequest;
}

void EffectModelObjectBaseEnv::ModeRequest() {
    if (m_bReleaseRequest) {
        m_pMode = &EffectModelObjectBaseEnv::ModeRelease;  // Nothing was loaded, so nothing has to wait.
        return;
    }
    const auto found = m_server.FindModel(m_niModelIndex);
    // The mode stays as it is, so the lookup is repeated at each Update until the model file has
    // loaded.
    if (found.status != EffectResServerEnv::kLoaded) {
        return;
    }
    if (!found.object->GetModelData()) {
        // A file that could not be read gives an effect without a model.
        m_pMode = &EffectModelObjectBaseEnv::ModeRunning;
        return;
    }
    LoadRequest* const loader = LoadRequest::GetInstance();
    if (loader == nullptr) {
        return;
    }
    {
        std::lock_guard lock(m_jobMutex);
        m_jobData = found.object->GetModelData();
        // Set before Request, because the worker may finish before Request returns; setting it
        // afterwards would overwrite the worker's false, and WaitForJob would never return.
        m_bQueued = true;
    }
    if (loader->Request(&m_job)) {
        m_pMode = &EffectModelObjectBaseEnv::ModeWait;
        return;
    }
    // The loader did not take the job. The flag must fall again, or WaitForJob would wait for a
    // worker that never comes; the next Update asks anew.
    std::lock_guard lock(m_jobMutex);
    m_jobData.reset();
    m_bQueued = false;
}

// A release request is not looked at here. The result is collected first and ModeRunning then acts
// on the request, so the id of a finished load is not lost.
void EffectModelObjectBaseEnv::ModeWait() {
    std::lock_guard lock(m_jobMutex);
    if (m_bExecuted) {
        m_modelIds[0] = m_niJobModelId;
        m_bExecuted = false;
        m_pMode = &EffectModelObjectBaseEnv::ModeRunning;
    }
}

void EffectModelObjectBaseEnv::ModeRunning() {
    if (m_bReleaseRequest) {
        m_pMode = &EffectModelObjectBaseEnv::ModeRelease;
        return;
    }
    OnUpdate();
}

// Counts by calls of Update: from a countdown of 2, two calls only count and the third gives the
// models back. Draw has already stopped with the request itself.
void EffectModelObjectBaseEnv::ModeRelease() {
    if (m_niReleaseCountdown > 0) {
        --m_niReleaseCountdown;
        return;
    }
    GiveBackModels();
    m_pMode = &EffectModelObjectBaseEnv::ModeReleased;
}

void EffectModelObjectBaseEnv::ModeReleased() {
    // ReleaseModels leaves the same value, so both ways of releasing end in the same state.
    m_niReleaseCountdown = kReleased;
}

// Blocks until the worker is done with the job, then collects a result that ModeWait has not
// fetched, so that GiveBackModels finds its id. Returns at once when nothing is queued.
void EffectModelObjectBaseEnv::WaitForJob() {
    std::unique_lock lock(m_jobMutex);
    m_jobDone.wait(lock, [this] { return !m_bQueued; });
    if (m_bExecuted) {
        m_modelIds[0] = m_niJobModelId;
        m_bExecuted = false;
    }
}

// Stops at the first kNone, so ids must fill the slots from the front without a gap. Each slot is
// cleared, which makes a second call do nothing.
void EffectModelObjectBaseEnv::GiveBackModels() {
    for (int& id : m_modelIds) {
        if (id == EffectModelBankObject::kNone) {
            break;
        }
        m_bank.PopModelBankId(id);
        qoModelRelease(EffectModelBankObject::GetModelIndex(id));
        id = EffectModelBankObject::kNone;
    }
}

// Releases without the countdown, but may block on a queued job. It ends in ModeReleased, so a
// later Update does not load the model again.
void EffectModelObjectBaseEnv::ReleaseModels() {
    WaitForJob();
    GiveBackModels();
    m_pMode = &EffectModelObjectBaseEnv::ModeReleased;
    m_niReleaseCountdown = kReleased;
}

// Only the pointer is kept: the caller owns the actor and must detach it with null before freeing
// it. A slot out of range is ignored. Drawing of the slot is switched back on in either case.
void EffectModelObjectBaseEnv::AttachActor(int slot, const Sys::Actor* actor) {
    if (slot >= 0 && slot < kModelSlots) {
        m_drawFlags[slot] = true;
        m_actors[slot] = actor;
    }
}

void EffectModelObjectBaseEnv::Draw() {
    if (m_bReleaseRequest) {
        return;
    }
    const auto found = m_server.FindModel(m_niModelIndex);
    if (found.status != EffectResServerEnv::kLoaded) {
        return;
    }
    const int count = std::min(found.object->GetModelCount(), kModelSlots);
    // Set afresh before OnDraw, so that any change OnDraw makes to a slot's matrix lasts for this
    // draw only.
    for (int i = 0; i < count; ++i) {
        m_modelMatrices[i] = m_baseMatrix;
    }
    OnDraw();
    qoMatrixStackReset();
    for (int i = 0; i < count; ++i) {
        if (!m_drawFlags[i] || m_modelIds[i] == EffectModelBankObject::kNone) {
            continue;
        }
        const std::uint32_t model = EffectModelBankObject::GetModelIndex(m_modelIds[i]);
        qoMatrixPush();
        // DrawWithMotion reads the model's placement from the top of the stack, so this must come
        // before it.
        qoMatrixSet(&m_modelMatrices[i]);
        if (m_actors[i] != nullptr) {
            DrawWithMotion(model, *m_actors[i]);
        } else {
            qoModelDraw(model);
        }
        qoMatrixPop();
    }
}

// Composes each node's local matrix, then carries the parents' transforms down to the children.
// With a palette the output follows the palette, so entries 2, 0, 2 give the matrices of nodes 2,
// 0 and 2 and a return value of 3; without one it follows the node order.
std::size_t EffectModelObjectBaseEnv::BuildNodeMatrices(const Sys::Actor& actor,
                                                        std::span<qoMatrix, kMaxNodes> output) {
    const Sys::MotionResource* const resource = actor.Resource();
    const std::uint32_t nodeCount = std::min<std::uint32_t>(resource->NodesPresent(), kMaxNodes);
    std::array<qoMatrix, kMaxNodes> local;
    std::array<qoMatrix, kMaxNodes> world;

    // The stack is only scratch space here. The push and the pop keep the caller's matrix, which
    // DrawWithMotion reads straight afterwards.
    qoMatrixPush();
    for (std::uint32_t k = 0; k < nodeCount; ++k) {
        const Sys::NodeState& node = actor.Nodes()[k];
        qoMatrixIdentity();
        // Translation, rotations about Z, Y and X, and scale do not commute, so the order of these
        // calls is part of the pose.
        qoMatrixTranslate(node.translation.x, node.translation.y, node.translation.z);
        qoMatrixRotateZ(ToEngineAngle(node.rotation.z));
        qoMatrixRotateY(ToEngineAngle(node.rotation.y));
        qoMatrixRotateX(ToEngineAngle(node.rotation.x));
        qoMatrixScale(node.scale.x, node.scale.y, node.scale.z);
        qoMatrixGet(&local[k]);
    }
    // One forward pass is enough, because IsDrawable admits only parents with a smaller index:
    // node 2 under node 1 finds world[1] already written.
    for (std::uint32_t k = 0; k < nodeCount; ++k) {
        const std::int32_t parent = getMotionResourceNode(resource, k)->parent;
        if (parent >= 0) {
            // The node's own transform first, then its parent's.
            qoMatrixSet(&world[parent]);
            qoMatrixPreMultiply(&local[k]);
            qoMatrixGet(&world[k]);
        } else {
            world[k] = local[k];
        }
    }
    qoMatrixPop();

    if (const std::uint32_t* palette = getMotionResourcePalette(resource); palette != nullptr) {
        const std::size_t count = std::min<std::uint32_t>(resource->paletteCount, kMaxNodes);
        for (std::size_t i = 0; i < count; ++i) {
            output[i] = world[palette[i]];
        }
        return count;
    }
    std::copy_n(world.begin(), nodeCount, output.begin());
    return nodeCount;
}

void EffectModelObjectBaseEnv::DrawWithMotion(std::uint32_t model, const Sys::Actor& actor) {
    const Sys::MotionResource* const resource = actor.Resource();
    std::array<qoMatrix, kMaxNodes> output;
    const std::size_t outputCount = BuildNodeMatrices(actor, output);
    // The engine takes node matrices as they stand, so each is placed by the model's own matrix here.
    const qoMatrix placement = qoMatrixCurrent();
    qoMatrixPush();
    for (std::size_t i = 0; i < outputCount; ++i) {
        qoMatrixSet(&placement);
        qoMatrixPreMultiply(&output[i]);
        qoMatrixGet(&output[i]);
    }
    qoMatrixPop();

    for (std::uint32_t n = 0; n < resource->MaterialsPresent(); ++n) {
        const Sys::MotionMaterial* const material = getMotionResourceMaterial(resource, n);
        // Tested before the cast below, which would turn -1 into the largest unsigned index.
        if (material->program == -1) {
            continue;
        }
        const auto program = static_cast<std::uint32_t>(material->program);
        // The global index addresses the program's uniforms; the number derived from it is what
        // the switch compares.
        const int number = Sys::Shader::GetShaderIdxFromGlobalIdx(program);
        const Sys::MaterialState& state = actor.Materials()[n];
        for (int slot = 0; slot < kMappingSlots; ++slot) {
            const std::int32_t mapping = material->mappings[slot];
            if (mapping < 0) {
                continue;
            }
            const std::array<float, 4>& value = actor.Mappings()[mapping].offsetRepeat;
            char uniform[32];
            // The slot, not the mapping, picks the uniform: a mapping in slot 3 goes to
            // gVSTexOffRep3.
            std::snprintf(uniform, sizeof uniform, "gVSTexOffRep%d", slot);
            qoShaderSetParam(program, uniform, value.data());
            switch (number) {
            case kTexOffsetProgram:
                SetTexOffset(m_shaderParam.constUV, value);
                break;
            case kVtxOffsetProgram:
                SetTexOffset(m_shaderParam.vtxConstUV, value);
                break;
            case kConstantColorProgram:
                SetColor(m_shaderParam.mdlTexConstantColor, state.colors[0], state.scalars[0]);
                break;
            case kVertexColorProgram:
                SetColor(m_shaderParam.mdlTexVtxColor, state.colors[0], state.scalars[0]);
                break;
            default:
                break;
            }
            // The block is a member and is sent whole, so its other parts still carry what earlier
            // slots, materials and draws wrote.
            Sys::Shader::ApplyEffParam(m_shaderParam);
        }
    }
    qoModelDrawEx(model, std::span<const qoMatrix>(output.data(), outputCount));
}

// One running effect.

EffectActModelEnv::EffectActModelEnv(const std::string& modelName, int modelIndex, const EffectResServerEnv& server,
                                     EffectModelBankObject& bank)
    : m_server(server), m_pModel(std::make_unique<EffectModelObjectEnv>(modelName, modelIndex, server, bank)) {}

// The model goes first, as it holds a pointer to the actor. Release then finds no model and only
// frees the actor.
EffectActModelEnv::~EffectActModelEnv() {
    m_pModel.reset();
    Release();
}

// Without a loaded model nothing is made, and a later call may try again. A missing or refused
// motion is no obstacle: the effect is created without an actor and its model is drawn unmoved.
void EffectActModelEnv::Create(const std::string& modelName, int modelIndex, const std::string& actName, int actIndex) {
    if (m_bCreated) {
        return;
    }
    const auto model = m_server.FindModel(modelIndex);
    if (model.status == EffectResServerEnv::kNoEntry) {
        Sys::Printf(Sys::kLogError, "Error: don't make resource object model...[ %s ]\n", modelName.c_str());
        return;
    }
    if (model.status != EffectResServerEnv::kLoaded) {
        Sys::Printf(Sys::kLogError, "Error: not create end model flag...[ %s ]\n", modelName.c_str());
        return;
    }
    const auto act = m_server.FindAct(actIndex);
    if (act.status == EffectResServerEnv::kLoaded && act.object->GetActData()) {
        const EffectFileData& data = act.object->GetActData();
        const Sys::MotionResource* const resource = openMotionResource(data->data(), data->size(), actName.c_str());
        // With null memory the call only tells the size that the actor needs; the second call
        // builds it in a block of that size.
        const std::size_t size = resource != nullptr ? createMotionResourceActor(resource, nullptr) : 0;
        if (size != 0) {
            m_pActorMemory = qoMemoryAlloc(qoMemoryKind::Main, 16, size);
        }
        if (m_pActorMemory != nullptr) {
            createMotionResourceActor(resource, m_pActorMemory);
            m_pActor = static_cast<Sys::Actor*>(m_pActorMemory);
            // Held for as long as the actor lives, since its resource was opened on these bytes.
            m_actData = data;
            if (!EffectModelObjectBaseEnv::IsDrawable(*m_pActor)) {
                Sys::Printf(Sys::kLogError, "Error: EffectActModelEnv::Create() bad motion [ %s ]\n", actName.c_str());
                FreeActor();
            }
        }
    }
    if (m_pModel && m_pActor != nullptr) {
        m_pModel->AttachActor(0, m_pActor);
    }
    m_bVisible = true;
    m_bCreated = true;
}

void EffectActModelEnv::Step(float rate) {
    // Time scale 0.5 and rate 2 give 0.5 * 2 / 60, one sixtieth of a second. The model's Update
    // takes no time, so its release countdown goes by calls whatever the scale.
    const float dt = Game::SceneManager::GetTimeScale() * rate * kFrame;
    if (m_pActor != nullptr) {
        m_pActor->Update(dt);
    }
    if (m_pModel) {
        m_pModel->Update();
    }
}

void EffectActModelEnv::Draw() {
    if (m_pModel && m_bVisible) {
        m_pModel->Draw();
    }
}

// The actor is detached before it is freed, so the model is never left with a dangling pointer.
// May be called repeatedly.
void EffectActModelEnv::Release() {
    if (m_pModel) {
        m_pModel->ReleaseModels();
        m_pModel->AttachActor(0, nullptr);
    }
    FreeActor();
    m_bCreated = false;
}

// The actor was built in place, so its destructor is called by hand before the block is freed, and
// the motion data goes last. Each pointer is cleared, so a second call does nothing.
void EffectActModelEnv::FreeActor() {
    if (m_pActor != nullptr) {
        m_pActor->~Actor();
        m_pActor = nullptr;
    }
    if (m_pActorMemory != nullptr) {
        qoMemoryFree(m_pActorMemory);
        m_pActorMemory = nullptr;
    }
    m_actData.reset();
}
