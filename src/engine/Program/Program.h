// Shader programs as the engine's own drawing code sees them. The game uses Shader.h.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Program/Param.h"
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

    /// Needs a GL context. A lean form is the same program without some of its reads, for the moments when the game
    /// knows that they add nothing: draws queued while `qoShaderSetLeanForms(true)` bind it instead, with the same
    /// values. Its uniforms must be among this program's. kFailure when there is one already.
    virtual qoResult AttachLeanForm(const ProgramEntry& entry);
    bool HasLeanForm() const { return m_bHasLeanForm; }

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
    /// Makes the program or its lean form ready to be bound, on the thread that queues a draw with it.
    virtual void Prepare(bool isLean) const;

    void ComputeParamSize();
    /// From a snapshot of a program with a lean form.
    bool IsLeanChosen(const std::byte* block) const;

    std::array<qoShaderParamBinder*, kStageCount> m_pFirstParam{};
    bool m_bHasLeanForm = false;  ///< Its snapshots then end with the choice, as one 32-bit word.

private:
    void Unregister() override;
    void Recycle() override;

    std::size_t m_uiParamSize = 0;
    std::uint64_t m_uiSerial;
};

/// Whether draws queued now bind the lean forms of their programs.
bool AreLeanFormsChosen();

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
    qoResult AttachLeanForm(const QO::Shader::ProgramEntry& entry) override;
    void Apply(const std::byte* block) override;
    void Unbind() override;
    int LinkAhead() const override;

private:
    /// Links again a form that was parked once its parameters had been made.
    void Prepare(bool isLean) const override;

    qoResult BuildParams(const QO::Shader::ProgramEntry& entry);
    /// Draw thread: points every parameter at the uniforms of the program that is about to be bound.
    void SwapLocations();

    /// Sends kSecondSourceAlphaUniform, where the program has it, as the bound target asks. Draw thread.
    void SendTargetAlpha(bool claimed, bool isLean);

    platform::ShaderProgram m_linked;
    platform::ShaderProgram m_lean;
    std::array<int, 2> m_targetAlphaLocations = {-1, -1};  ///< Of kSecondSourceAlphaUniform: linked, lean.
    std::array<int, 2> m_targetAlphaSent = {-1, -1};       ///< The value last sent to each, or -1. Draw thread.
    std::vector<int> m_otherLocations;  ///< Of the program that is not bound, in the order of a snapshot.
    bool m_bLeanIsBound = false;        ///< Draw thread.
    QO::Resource::Heap* m_pHeap = nullptr;
    void* m_pParamBlock = nullptr;
};
