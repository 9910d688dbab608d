/*
 * Builds shader programs with their parameters and carries the values from a queued draw to GL.
 * Create links the full form and lays out the parameter objects in one heap block; AttachForm can
 * add further forms that use a subset of those parameters. Snapshot prepares the form to draw and
 * writes all values into a command block, and Apply later binds that form and sends the values.
 * Writing and sending walk the same lists, so the parameters and the set of forms must not change
 * while a snapshot waits to be applied.
 */
#include "engine/Program/Program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/Core/Print.h"
#include "engine/Display/DrawContext.h"
#include "engine/Display/Presets.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Program/Registry.h"
#include "engine/Program/Shader.h"
#include "engine/Resource/Heap.h"
#include "platform/Gl/Gl.h"

namespace QO::Shader {
namespace {

// Raised before it is read, so the first program gets serial 1; atomic, so programs made on
// different threads get different serials.
std::atomic<std::uint64_t> g_lastSerial = 0;

// The getter is passed in so that names and semantics share one search. The first match in list
// order wins, and the end of the list gives null.
qoShaderParamBinder* FindIn(qoShaderParamBinder* list, std::string_view (qoShaderParamBinder::*text)() const,
                            std::string_view wanted) {
    while (list != nullptr && (list->*text)() != wanted) {
        list = list->next;
    }
    return list;
}

qoShaderParamBinder* FindByName(qoShaderParamBinder* list, std::string_view name) {
    return FindIn(list, &qoShaderParamBinder::GetName, name);
}

// kOk means that the name was found. The parameter's own answer is not passed on, for example when
// it is a sampler and takes no floats.
qoResult SetByName(qoShaderParamBinder* list, std::string_view name, const float* value) {
    qoShaderParamBinder* param = FindByName(list, name);
    if (param == nullptr) {
        return kFailure;
    }
    param->SetValue(value);
    return kOk;
}

/// Vertex parameters first: the order of a snapshot.
template <typename Visitor>
void ForEachParam(const std::array<qoShaderParamBinder*, kStageCount>& lists, Visitor visit) {
    // Sizes, snapshot offsets, form locations, writing and sending all come through this walk,
    // which is what keeps them in step with each other.
    for (qoShaderParamBinder* first : lists) {
        for (qoShaderParamBinder* param = first; param != nullptr; param = param->next) {
            visit(*param);
        }
    }
}

/// A uniform that gets a parameter object.
struct Binding {
    Stage stage;
    // Points into the entry given to Create, so a binding must not outlive that call.
    const ProgramEntry::Parameter* record;
    platform::Uniform uniform;
    // Set when the record's semantic names a matrix that the engine computes.
    std::optional<AutoMatrix> automatic;
};

// Automatic matrices are served only in the vertex stage and only for matrix uniforms; samplers
// only in the fragment stage. A uniform turned down here gets no parameter object and cannot be
// found by name.
bool IsTakenByStage(const Binding& binding) {
    using enum platform::Uniform::Kind;
    if (binding.automatic) {
        return binding.stage == kVertexStage && binding.uniform.kind == Matrix;
    }
    return binding.stage == kFragmentStage || binding.uniform.kind != Sampler;
}

/// GLSL has one uniform for a name, so a name gets one parameter however many records list it. The engine sends the
/// bound target's kind itself.
std::vector<Binding> ChooseBindings(const ProgramEntry& entry, const platform::ShaderProgram& linked) {
    std::vector<Binding> bindings;
    // The vertex stage goes first, so a name that both stages list normally lands in the vertex
    // list: SetFragmentParamByName then misses it, while FindParamByName finds it.
    for (const Stage stage : {kVertexStage, kFragmentStage}) {
        for (const ProgramEntry::Parameter& record : entry.parameters[stage]) {
            if (record.name == kSecondSourceAlphaUniform) {
                continue;
            }
            const std::optional<platform::Uniform> uniform = linked.FindUniform(record.name);
            const auto hasName = [&record](const Binding& other) { return other.record->name == record.name; };
            if (!uniform || std::ranges::any_of(bindings, hasName)) {
                continue;
            }
            const Binding binding = {stage, &record, *uniform, FindAutoMatrix(record.semantic)};
            // Only accepted bindings count as duplicates, so a sampler refused in the vertex stage
            // can still be taken from a fragment record of the same name.
            if (IsTakenByStage(binding)) {
                bindings.push_back(binding);
            }
        }
    }
    return bindings;
}

// Must give the size of the class that ConstructParam picks, or the objects in the block would
// overlap. The two test in a different order and agree because IsTakenByStage lets an automatic
// binding through only for a matrix.
std::size_t ParamSize(const Binding& binding) {
    using enum platform::Uniform::Kind;
    if (binding.uniform.kind == Matrix) {
        return binding.automatic ? sizeof(AutoMatrixParam) : sizeof(MatrixParam);
    }
    return binding.uniform.kind == Sampler ? sizeof(SamplerParam) : sizeof(VectorParam);
}

qoShaderParamBinder* ConstructParam(void* memory, const Binding& binding) {
    using enum platform::Uniform::Kind;
    if (binding.automatic) {
        return new (memory) AutoMatrixParam(*binding.automatic);
    }
    if (binding.uniform.kind == Matrix) {
        return new (memory) MatrixParam;
    }
    if (binding.uniform.kind == Sampler) {
        return new (memory) SamplerParam;
    }
    return new (memory) VectorParam;
}

// The returned view covers the copy, not the source, and the cursor ends just behind it. No
// terminator is written, so the text is only usable with its length.
std::string_view CopyText(char*& cursor, std::string_view text) {
    const std::string_view copy(cursor, text.size());
    cursor = std::ranges::copy(text, cursor).out;
    return copy;
}

}  // namespace

Program::Program(std::uint32_t index) : Resource::Object(index), m_uiSerial(++g_lastSerial) {}

qoResult Program::Create(const ProgramEntry&, Resource::Heap&) {
    return kNotSupported;
}

qoResult Program::Destroy() {
    return kNotSupported;
}

qoResult Program::AttachForm(const ProgramEntry&, qoShaderForm) {
    return kNotSupported;
}

qoResult Program::SetVertexParamByName(std::string_view name, const float* value) {
    return SetByName(m_pFirstParam[kVertexStage], name, value);
}

qoResult Program::SetFragmentParamByName(std::string_view name, const float* value) {
    return SetByName(m_pFirstParam[kFragmentStage], name, value);
}

qoResult Program::SetFragmentParam4ByName(std::string_view name, std::uint32_t textureIndex, std::uint32_t stateLow,
                                          std::uint32_t stateHigh, float lodBias) {
    qoShaderParamBinder* param = FindByName(m_pFirstParam[kFragmentStage], name);
    if (param == nullptr) {
        return kFailure;
    }
    param->SetValue4(textureIndex, stateLow, stateHigh, lodBias);
    return kOk;
}

qoShaderParamBinder* Program::FindParamByName(std::string_view name) const {
    qoShaderParamBinder* param = FindByName(m_pFirstParam[kVertexStage], name);
    return param != nullptr ? param : FindByName(m_pFirstParam[kFragmentStage], name);
}

qoShaderParamBinder* Program::FindVertexParamBySemantic(std::string_view semantic) const {
    return FindIn(m_pFirstParam[kVertexStage], &qoShaderParamBinder::GetSemantic, semantic);
}

qoShaderParamBinder* Program::FindFragmentParamBySemantic(std::string_view semantic) const {
    return FindIn(m_pFirstParam[kFragmentStage], &qoShaderParamBinder::GetSemantic, semantic);
}

// Has to run again after the parameters or the forms change. The first attached form adds four
// bytes for the form's number; further forms add nothing.
void Program::ComputeParamSize() {
    m_uiParamSize = m_uiForms != 0 ? sizeof(std::uint32_t) : 0;
    ForEachParam(m_pFirstParam, [this](const qoShaderParamBinder& param) { m_uiParamSize += param.GetValueSize(); });
}

// Each WriteValue advances the block pointer, so after the walk it stands where the form's number
// goes, behind the last value.
void Program::FillParams(std::byte* block) const {
    ForEachParam(m_pFirstParam, [&block](const qoShaderParamBinder& param) { param.WriteValue(block); });
    if (m_uiForms != 0) {
        const auto form = static_cast<std::uint32_t>(GetFormToQueue());
        std::memcpy(block, &form, sizeof(form));
    }
}

// A program without the chosen form is drawn in full, so the number stored in a snapshot names a
// form that the program has.
qoShaderForm Program::GetFormToQueue() const {
    const qoShaderForm chosen = GetChosenForm();
    return HasForm(chosen) ? chosen : qoShaderForm::Full;
}

// The number fills the last four bytes: with a size of 84 it is read from offset 80. Only valid
// when forms are attached, since otherwise these bytes belong to a parameter.
qoShaderForm Program::GetFormOf(const std::byte* block) const {
    std::uint32_t form = 0;
    std::memcpy(&form, block + m_uiParamSize - sizeof(form), sizeof(form));
    return static_cast<qoShaderForm>(form);
}

// Offsets are running sums of the value sizes: sizes of 16, 64 and 16 give 0, 16 and 80. The
// form's number at the end is not listed.
std::vector<Program::SnapshotEntry> Program::ListSnapshot() const {
    std::vector<SnapshotEntry> entries;
    std::size_t offset = 0;
    ForEachParam(m_pFirstParam, [&](qoShaderParamBinder& param) {
        entries.push_back({&param, offset});
        offset += param.GetValueSize();
    });
    return entries;
}

void Program::Prepare(qoShaderForm) const {}

void Program::PrepareToQueue() const {
    Prepare(GetFormToQueue());
}

// Preparing here does any linking while the draw is queued, so that Apply need not. FillParams
// advances its own copy of the pointer, and the start of the block is returned.
std::byte* Program::Snapshot() const {
    PrepareToQueue();
    void* memory = nullptr;
    qoDrawAllocCommand(m_uiParamSize, &memory);
    auto* block = static_cast<std::byte*>(memory);
    FillParams(block);
    return block;
}

void Program::Apply(const std::byte* block) {
    ForEachParam(m_pFirstParam, [&block](qoShaderParamBinder& param) { param.SendValue(block); });
}

void Program::Unregister() {
    Registry::Get().Remove(GetGlobalIndex());
}

// Destroy runs first, so the program's resources are released before the registry gets the object
// back.
void Program::Recycle() {
    Destroy();
    Registry::Get().Recycle(this);
}

}  // namespace QO::Shader

using namespace QO::Shader;

// A failed link prints the driver's log and ends in qoFatal; the only failure returned is
// kOutOfMemory from BuildParams. Uniforms are looked up and the parameters built before the
// program is parked.
qoResult qoShaderProgram::Create(const ProgramEntry& entry, QO::Resource::Heap& heap) {
    std::string log;
    platform::ShaderProgram& linked = m_forms[0];
    if (!linked.Link(entry.text[kVertexStage], entry.text[kFragmentStage], log)) {
        std::fprintf(stderr, "%s\n\n", log.c_str());
        std::fflush(stderr);
        qoFatal("shader program 0x%08x does not compile\n", GetGlobalIndex());
    }
    m_pHeap = &heap;
    const std::optional<platform::Uniform> targetAlpha = linked.FindUniform(kSecondSourceAlphaUniform);
    // With -1, SendTargetAlpha has nothing to do for this form.
    m_targetAlphaLocations[0] = targetAlpha ? targetAlpha->location : -1;
    const qoResult result = BuildParams(entry);
    ComputeParamSize();
    // Most programs of a bank are never drawn in a given mode, and the driver holds much for each that is linked.
    linked.Park();
    return result;
}

/// One block holds the parameter objects and, behind them, their names and semantics.
qoResult qoShaderProgram::BuildParams(const ProgramEntry& entry) {
    const std::vector<Binding> bindings = ChooseBindings(entry, m_forms[0]);
    if (bindings.empty()) {
        return QO::kOk;
    }
    std::size_t objectBytes = 0;
    std::size_t textBytes = 0;
    for (const Binding& binding : bindings) {
        // ConstructParam places the objects back to back. That keeps them aligned because a
        // class's size is a multiple of its alignment and all of them share the same base; the
        // texts need no alignment and so go last.
        objectBytes += ParamSize(binding);
        textBytes += binding.record->name.size() + binding.record->semantic.size();
    }
    m_pParamBlock = m_pHeap->Alloc(objectBytes + textBytes);
    if (m_pParamBlock == nullptr) {
        return QO::kOutOfMemory;
    }

    char* objects = static_cast<char*>(m_pParamBlock);
    char* texts = objects + objectBytes;
    // Each tail points at the link to fill next: first the head of the stage's list, then the next
    // field of the parameter added last. Appending this way keeps the order of the records, which
    // is the order of the snapshot.
    std::array<qoShaderParamBinder**, kStageCount> tails = {&m_pFirstParam[kVertexStage],
                                                            &m_pFirstParam[kFragmentStage]};
    for (const Binding& binding : bindings) {
        qoShaderParamBinder* param = ConstructParam(objects, binding);
        objects += ParamSize(binding);
        const std::string_view name = CopyText(texts, binding.record->name);
        // Name and semantic refer to the copies in the block, so the entry may go once Create has
        // returned.
        param->BindParam(binding.uniform, name, CopyText(texts, binding.record->semantic));
        // The record's value is the starting value. Samplers and automatic matrices turn it down,
        // which does no harm here.
        param->SetValue(binding.record->value.data());
        *tails[binding.stage] = param;
        tails[binding.stage] = &param->next;
    }
    return QO::kOk;
}

// Links another form of the same program, to be fed from the same parameters. Full itself, a
// number out of range, a form already attached and a program whose full form is not linked are
// refused before anything changes.
qoResult qoShaderProgram::AttachForm(const ProgramEntry& entry, qoShaderForm form) {
    const auto slot = static_cast<std::size_t>(form);
    if (form == qoShaderForm::Full || slot >= kFormCount || HasForm(form) || !m_forms[0].IsLinked()) {
        return QO::kFailure;
    }
    platform::ShaderProgram& other = m_forms[slot];
    std::string log;
    if (!other.Link(entry.text[kVertexStage], entry.text[kFragmentStage], log)) {
        std::fprintf(stderr, "%s\n\n", log.c_str());
        std::fflush(stderr);
        qoFatal("form %u of shader program 0x%08x does not compile\n", static_cast<unsigned>(slot), GetGlobalIndex());
    }
    std::vector<int> locations;
    bool isSubset = true;
    // The first half of the subset test: a uniform that both forms have must be of the same type
    // and texture unit. Locations are collected in list order, with -1 for a uniform that the form
    // lacks, so three parameters might give 4, -1, 2.
    ForEachParam(m_pFirstParam, [&](const qoShaderParamBinder& param) {
        const std::optional<platform::Uniform> uniform = other.FindUniform(param.GetName());
        isSubset = isSubset && (!uniform || param.Fits(*uniform));
        locations.push_back(uniform ? uniform->location : -1);
    });
    const auto isOwn = [this](std::string_view name) { return FindParamByName(name) != nullptr; };
    for (const Stage stage : {kVertexStage, kFragmentStage}) {
        for (const ProgramEntry::Parameter& record : entry.parameters[stage]) {
            // The second half: a uniform that only the new form has would find no value in the
            // snapshot, so it rules the form out. The target's alpha uniform is exempt because
            // SendTargetAlpha feeds it.
            isSubset = isSubset && (record.name == kSecondSourceAlphaUniform || !other.FindUniform(record.name) ||
                                    isOwn(record.name));
        }
    }
    if (!isSubset) {
        // Deleting leaves the slot free, and m_uiForms does not yet have the bit, so the program
        // goes on as before.
        other.Delete();
        return QO::kFailure;
    }
    const std::optional<platform::Uniform> targetAlpha = other.FindUniform(kSecondSourceAlphaUniform);
    m_targetAlphaLocations[slot] = targetAlpha ? targetAlpha->location : -1;
    other.Park();
    // Done for the first attached form only; by the time of a later one, a draw may have moved the
    // parameters to another form's locations.
    if (m_locations[0].empty()) {
        // The parameters point at the full program's uniforms until a draw binds another form.
        ForEachParam(m_pFirstParam,
                     [this](const qoShaderParamBinder& param) { m_locations[0].push_back(param.GetLocation()); });
    }
    m_locations[slot] = std::move(locations);
    // From here on HasForm is true and draws can choose the form, so its program and locations
    // have to be in place already.
    m_uiForms |= FormBit(form);
    ComputeParamSize();
    return QO::kOk;
}

// Puts every field back to its starting state, so that nothing of the old program shows if the
// object is created again. The lists are cleared along with the block because they point into it,
// and the heap given to Create must still exist.
qoResult qoShaderProgram::Destroy() {
    for (platform::ShaderProgram& form : m_forms) {
        form.Delete();
    }
    m_locations = {};
    m_targetAlphaLocations = {-1, -1, -1};
    m_targetAlphaSent = {-1, -1, -1};
    m_uiForms = 0;
    m_boundForm = qoShaderForm::Full;
    m_pFirstParam = {};
    if (m_pParamBlock != nullptr) {
        m_pHeap->Free(m_pParamBlock);
        m_pParamBlock = nullptr;
    }
    return QO::kOk;
}

// Comparing the link count before and after tells whether Prepare really had to link, so a program
// that was ready is not reported. The false marks a link made on demand; LinkAhead passes true.
void qoShaderProgram::Prepare(qoShaderForm form) const {
    std::string log;
    const std::uint64_t links = platform::ShaderProgram::CountLinksHere();
    if (!m_forms[static_cast<std::size_t>(form)].Prepare(log)) {
        std::fprintf(stderr, "%s\n\n", log.c_str());
        std::fflush(stderr);
        qoFatal("shader program 0x%08x does not link again\n", GetGlobalIndex());
    }
    if (platform::ShaderProgram::CountLinksHere() != links) {
        QO::Shader::ReportLink(GetGlobalIndex(), false);
    }
}

// Covers each attached form as well as the full one and returns how many really had to be linked,
// so 0 means that all were ready.
int qoShaderProgram::LinkAhead() const {
    int linked = 0;
    for (const platform::ShaderProgram& form : m_forms) {
        if (!form.IsLinked()) {
            continue;
        }
        std::string log;
        const std::uint64_t links = platform::ShaderProgram::CountLinksHere();
        if (!form.LinkAhead(log)) {
            std::fprintf(stderr, "%s\n\n", log.c_str());
            std::fflush(stderr);
            qoFatal("shader program 0x%08x does not link again\n", GetGlobalIndex());
        }
        if (platform::ShaderProgram::CountLinksHere() != links) {
            QO::Shader::ReportLink(GetGlobalIndex(), true);
            ++linked;
        }
    }
    return linked;
}

// Relies on m_locations being in the order of ForEachParam. What was sent before went to another
// form's GL program, which keeps its own uniforms, so every parameter must forget it or an
// unchanged value would be skipped.
void qoShaderProgram::PointParamsAt(qoShaderForm form) {
    const std::vector<int>& locations = m_locations[static_cast<std::size_t>(form)];
    std::size_t position = 0;
    ForEachParam(m_pFirstParam, [&](qoShaderParamBinder& param) {
        param.SetLocation(locations[position++]);
        param.ForgetSent();
    });
}

// The order matters: glUniform calls act on the program in use, so UseProgram comes before
// anything is sent, and the parameters are pointed at the form before the walk over the block.
void qoShaderProgram::Apply(const std::byte* block) {
    // Without attached forms the block ends with the last parameter, so there is no number to
    // read.
    const qoShaderForm form = m_uiForms != 0 ? GetFormOf(block) : qoShaderForm::Full;
    if (form != m_boundForm) {
        PointParamsAt(form);
        m_boundForm = form;
    }
    platform::ShaderProgram& linked = m_forms[static_cast<std::size_t>(form)];
    Prepare(form);  // Queueing has, unless the draw was made without a snapshot.
    QO::System::DrawContext::Get().stateCache.UseProgram(linked.Name());
    const bool claimed = linked.Claim();
    // When the claim fails, the GL program may not hold the values remembered here, so everything
    // is sent again.
    if (!claimed) {
        ForEachParam(m_pFirstParam, [](qoShaderParamBinder& param) { param.ForgetSent(); });
    }
    SendTargetAlpha(claimed, form);
    Program::Apply(block);
}

void qoShaderProgram::SendTargetAlpha(bool claimed, qoShaderForm chosen) {
    const auto form = static_cast<std::size_t>(chosen);
    if (m_targetAlphaLocations[form] < 0) {
        return;
    }
    // Read when the draw is applied, not from the snapshot, because it depends on the target bound
    // at that time.
    const int value = QO::System::BlendsBySecondSource() ? 1 : 0;
    // The sent value is kept for each form, as each has its own uniform. Destroy resets it to -1,
    // which equals neither 0 nor 1, so the next program's first value is always sent.
    if (claimed && m_targetAlphaSent[form] == value) {
        return;
    }
    glUniform1f(m_targetAlphaLocations[form], static_cast<float>(value));
    m_targetAlphaSent[form] = value;
}

void qoShaderProgram::Unbind() {
    qoShaderUnbind();
}
