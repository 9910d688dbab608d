// Shader programs as the engine's own drawing code sees them. The game uses Shader.h.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Program/Param.h"
#include "engine/Program/Shader.h"
#include "engine/Resource/Resource.h"

namespace QO::Resource {
class Heap;
}

namespace QO::Shader {

/// The parameter store of a program. By itself it is the empty program, which a fixed index names until it is loaded.
class Program : public Resource::Object {
public:
    explicit Program(std::uint32_t index = Resource::kNoIndex);

    /// Needs a GL context. The parameters' block comes from `heap`, and goes back there.
    virtual qoResult Create(const ProgramEntry& entry, Resource::Heap& heap);
    virtual qoResult Destroy();

    /// Needs a GL context. A lean or gated form draws the same picture for less at the moments when the game knows it
    /// does (qoShaderForm): draws queued while `qoShaderChooseForm` names it bind it instead, with the same values. Its
    /// uniforms must be among this program's. kFailure for the full form and when there is one already.
    virtual qoResult AttachForm(const ProgramEntry& entry, qoShaderForm form);
    bool HasForm(qoShaderForm form) const { return form == qoShaderForm::Full || (m_uiForms & FormBit(form)) != 0; }

    /// kFailure when that stage has no parameter of the name.
    qoResult SetVertexParamByName(std::string_view name, const float* value);
    qoResult SetFragmentParamByName(std::string_view name, const float* value);
    qoResult SetFragmentParam4ByName(std::string_view name, std::uint32_t textureIndex, std::uint32_t stateLow,
                                     std::uint32_t stateHigh, float lodBias);

    /// Null when there is none. A uniform that both stages declare is one parameter, in the vertex list.
    qoShaderParamBinder* FindParamByName(std::string_view name) const;
    qoShaderParamBinder* FindVertexParamBySemantic(std::string_view semantic) const;
    qoShaderParamBinder* FindFragmentParamBySemantic(std::string_view semantic) const;

    /// The bytes that `FillParams` writes.
    std::size_t GetParamSize() const { return m_uiParamSize; }
    void FillParams(std::byte* block) const;

    /// `FillParams` into the memory of the frame being recorded, once the form that the draw binds is ready to be drawn
    /// with.
    std::byte* Snapshot() const;

    /// On the thread that queues a draw with the program: readies the form that the draw binds, as `Snapshot` does, for
    /// a draw whose values are written otherwise. Left to the draw thread, a link waits there for all it has sent.
    void PrepareToQueue() const;

    /// Needs a GL context: links now the forms that a draw could bind, where they are parked, so that no draw waits for
    /// that later. No use of the program, which the change of mode parks again unless a draw used it. Answers how many
    /// forms it linked.
    virtual int LinkAhead() const { return 0; }

    /// A parameter, and where `FillParams` writes its value.
    struct SnapshotEntry {
        qoShaderParamBinder* param;
        std::size_t offset;
    };

    /// In the order in which `FillParams` writes them.
    std::vector<SnapshotEntry> ListSnapshot() const;

    /// Draw thread: binds the program and sends the values of a snapshot.
    virtual void Apply(const std::byte* block);
    virtual void Unbind() {}

    /// Unlike the address, never that of an earlier program: tells whether kept handles are still this one's.
    std::uint64_t GetSerial() const { return m_uiSerial; }

protected:
    /// Makes the form of the program ready to be bound, on the thread that queues a draw with it.
    virtual void Prepare(qoShaderForm form) const;

    static constexpr std::uint32_t FormBit(qoShaderForm form) { return 1u << static_cast<std::uint32_t>(form); }

    void ComputeParamSize();
    /// The form that a draw queued now binds: the chosen one where the program has it.
    qoShaderForm GetFormToQueue() const;
    /// From a snapshot of a program with a form besides the full one.
    qoShaderForm GetFormOf(const std::byte* block) const;

    std::array<qoShaderParamBinder*, kStageCount> m_pFirstParam{};
    /// FormBit of each form besides the full one that the program has. Its snapshots then end with the form to bind,
    /// as one 32-bit word.
    std::uint32_t m_uiForms = 0;

private:
    void Unregister() override;
    void Recycle() override;

    std::size_t m_uiParamSize = 0;
    std::uint64_t m_uiSerial;
};

/// Which form draws queued now bind, where their programs have it.
qoShaderForm GetChosenForm();

/// Tells the observer of qoShaderSetLinkObserver, if there is one, of a parked program linked again.
void ReportLink(std::uint32_t index, bool isAhead);

/// Takes no reference. Null when the index is not registered, but a fixed index always has a program, if an empty one.
Program* Lookup(std::uint32_t index);

/// For queueing a draw: the program stays valid until the frame being recorded has been drawn. Never an empty one.
Program* FindForFrame(std::uint32_t index);

/// For qoInit and qoTerm: make and free the small heap of the programs under fixed indices.
void StartManager();
void StopManager();

/// Creates the program of src/engine/shader that names this fixed index, or adds a reference; null when there is none.
Program* LoadBuiltIn(std::uint32_t index);
void ReleaseBuiltIn(std::uint32_t index);

}  // namespace QO::Shader

/// A float uniform that a program may declare: the engine sends 1 while the bound target takes its blends' source alpha
/// from the program's second output (qoTargetSecondSourceAlpha), whose alpha is then the program's own value, and 0
/// while the target's alpha is an ordinary one.
inline constexpr const char* kSecondSourceAlphaUniform = "cTargetSecondSourceAlpha";

/// A program linked from GLSL. Every index has its own, since the send caches mirror that program's uniforms.
class qoShaderProgram final : public QO::Shader::Program {
public:
    using Program::Program;

    qoResult Create(const QO::Shader::ProgramEntry& entry, QO::Resource::Heap& heap) override;
    qoResult Destroy() override;
    qoResult AttachForm(const QO::Shader::ProgramEntry& entry, qoShaderForm form) override;
    void Apply(const std::byte* block) override;
    void Unbind() override;
    int LinkAhead() const override;

private:
    static constexpr std::size_t kFormCount = 3;

    /// Links again a form that was parked once its parameters had been made.
    void Prepare(qoShaderForm form) const override;

    qoResult BuildParams(const QO::Shader::ProgramEntry& entry);
    /// Draw thread: points every parameter at the uniforms of the form that is about to be bound.
    void PointParamsAt(qoShaderForm form);

    /// Sends kSecondSourceAlphaUniform, where the program has it, as the bound target asks. Draw thread.
    void SendTargetAlpha(bool claimed, qoShaderForm form);

    /// By qoShaderForm: the full program first.
    std::array<platform::ShaderProgram, kFormCount> m_forms;
    std::array<int, kFormCount> m_targetAlphaLocations = {-1, -1, -1};  ///< Of kSecondSourceAlphaUniform, by form.
    std::array<int, kFormCount> m_targetAlphaSent = {-1, -1, -1};  ///< The value last sent to each, or -1. Draw thread.
    /// Of each form that the program has, in the order of a snapshot; none while it has only the full one.
    std::array<std::vector<int>, kFormCount> m_locations;
    qoShaderForm m_boundForm = qoShaderForm::Full;  ///< Draw thread.
    QO::Resource::Heap* m_pHeap = nullptr;
    void* m_pParamBlock = nullptr;
};
