// An effect model on its way into the engine and out again: a model file of the resource server becomes an engine
// model on the loader's worker, is drawn (rigidly or with an actor's node matrices) while it runs, and is released two
// frames after its owner asked, so that frames already queued still find it.
//
// Main thread, but for execute, which the loader's worker runs. The object waits for a queued job before it lets go of
// anything, so it may be released or deleted at any time.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>

#include "APP/Game/Effect/Stage/EffectModelBankObject.h"
#include "APP/Game/Effect/Stage/EffectResServerEnv.h"
#include "APP/Shader/Params.h"
#include "APP/System/File/LoadRequest.h"
#include "engine/Math/Types.h"

namespace Sys {
class Actor;
}

class EffectModelObjectBaseEnv : public LoadRequestExecute {
public:
    static constexpr int kModelSlots = 10;
    static constexpr int kReleaseFrames = 2;  ///< The models outlive the release request by this many steps.
    static constexpr int kReleased = -1;
    static constexpr int kMaxNodes = 255;  ///< Node matrices that one motion draw takes.
    static constexpr std::uint32_t kModelFlags = 0x41;

    /// `modelIndex` is that of the model's entry in the server.
    EffectModelObjectBaseEnv(const std::string& name, int modelIndex, const EffectResServerEnv& server,
                             EffectModelBankObject& bank);
    ~EffectModelObjectBaseEnv() override;

    /// On the worker: builds the model from the file taken when the job was queued.
    int execute() override;

    /// One step of the state: request, wait, run, release.
    void Update();
    void Draw();
    /// Now, whatever the state; waits for a queued job first.
    void ReleaseModels();
    bool IsReleased() const { return m_niReleaseCountdown == kReleased; }
    bool IsRunning() const { return m_pMode == &EffectModelObjectBaseEnv::ModeRunning; }
    /// Not yet queued nor run: it holds no model, and no frame has drawn it, so it needs no release countdown.
    bool IsUnused() const {
        return m_pMode == &EffectModelObjectBaseEnv::ModeInitial || m_pMode == &EffectModelObjectBaseEnv::ModeRequest;
    }
    /// Queued on the worker and not yet run.
    bool IsQueued() const;

    void SetReleaseRequest() { m_bReleaseRequest = true; }
    bool GetReleaseRequest() const { return m_bReleaseRequest; }

    /// The actor's output matrices: the world matrices of the nodes that its output table names, or of every node.
    /// Answers their count, at most kMaxNodes.
    static std::size_t BuildNodeMatrices(const Sys::Actor& actor, std::span<qoMatrix, kMaxNodes> output);
    /// Whether the node matrices can be built: nodes, parents, output table and mappings within their tables.
    static bool IsDrawable(const Sys::Actor& actor);

    /// Model `slot` is drawn with the actor's node matrices; null draws it rigidly.
    void AttachActor(int slot, const Sys::Actor* actor);
    void SetBaseMatrix(const qoMatrix& matrix) { m_baseMatrix = matrix; }
    const qoMatrix& GetBaseMatrix() const { return m_baseMatrix; }
    int GetModelId(int slot) const { return m_modelIds[slot]; }
    int GetModelIndex() const { return m_niModelIndex; }
    const Sys::Shader::EffParam& GetShaderParam() const { return m_shaderParam; }

protected:
    virtual void OnUpdate() = 0;
    virtual void OnDraw() = 0;

    std::array<qoMatrix, kModelSlots> m_modelMatrices;

private:
    using Mode = void (EffectModelObjectBaseEnv::*)();

    void ModeInitial();
    void ModeRequest();
    void ModeWait();
    void ModeRunning();
    void ModeRelease();
    void ModeReleased();

    void WaitForJob();
    void GiveBackModels();
    void DrawWithMotion(std::uint32_t model, const Sys::Actor& actor);

    Mode m_pMode = &EffectModelObjectBaseEnv::ModeInitial;
    std::string m_name;
    int m_niModelIndex;
    const EffectResServerEnv& m_server;
    EffectModelBankObject& m_bank;
    bool m_bReleaseRequest = false;
    int m_niReleaseCountdown = kReleaseFrames;
    qoMatrix m_baseMatrix = qoMatrix::Identity();
    std::array<int, kModelSlots> m_modelIds;
    std::array<bool, kModelSlots> m_drawFlags;
    std::array<const Sys::Actor*, kModelSlots> m_actors{};
    Sys::Shader::EffParam m_shaderParam;

    /// What the loader's worker holds while the model is queued. The object's own destructors may run while the job
    /// waits in the queue, so the worker calls in through this member, which outlives the wait for the job.
    struct Job final : LoadRequestExecute {
        explicit Job(EffectModelObjectBaseEnv& owner) : LoadRequestExecute("EffectModelObjectBaseEnv"), owner(owner) {}
        int execute() override { return owner.EffectModelObjectBaseEnv::execute(); }
        EffectModelObjectBaseEnv& owner;
    };

    // Between the main thread and the job.
    Job m_job{*this};
    mutable std::mutex m_jobMutex;
    std::condition_variable m_jobDone;
    bool m_bQueued = false;
    bool m_bExecuted = false;
    int m_niJobModelId = EffectModelBankObject::kNone;  ///< The id that the job took.
    EffectFileData m_jobData;  ///< Kept for the job, so that a release of the server cannot pull it away.
};

/// The plain effect model: nothing of its own to update or draw.
class EffectModelObjectEnv final : public EffectModelObjectBaseEnv {
public:
    using EffectModelObjectBaseEnv::EffectModelObjectBaseEnv;

protected:
    void OnUpdate() override {}
    void OnDraw() override {}
};

/// One running effect: a model of the server animated by one of its motions.
class EffectActModelEnv {
public:
    EffectActModelEnv(const std::string& modelName, int modelIndex, const EffectResServerEnv& server,
                      EffectModelBankObject& bank);
    virtual ~EffectActModelEnv();

    /// Binds the motion and the model. Logs and does nothing while the model is missing or not loaded.
    void Create(const std::string& modelName, int modelIndex, const std::string& actName, int actIndex);
    /// Advances the motion by `rate` frames of the scene's time, and steps the model.
    void Step(float rate);
    void Draw();
    /// The models, their bank ids and the actor, at once.
    void Release();

    EffectModelObjectEnv* GetModelObject() { return m_pModel.get(); }
    const Sys::Actor* GetActor() const { return m_pActor; }
    bool IsCreated() const { return m_bCreated; }
    bool IsFinished() const { return m_bFinished; }
    void SetFinished(bool finished) { m_bFinished = finished; }
    bool IsVisible() const { return m_bVisible; }

private:
    void FreeActor();

    const EffectResServerEnv& m_server;
    bool m_bVisible = false;
    std::unique_ptr<EffectModelObjectEnv> m_pModel;
    Sys::Actor* m_pActor = nullptr;
    void* m_pActorMemory = nullptr;
    EffectFileData m_actData;  ///< The actor reads the motion in place.
    bool m_bFinished = false;
    bool m_bCreated = false;
};
