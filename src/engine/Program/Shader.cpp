/*
 * Puts the qoShader calls on top of one Manager, which joins the registry of programs, two heaps
 * for their parameters and the list of banks. A load reads a shader object into entries and takes
 * each through Register and Acquire, which add a reference to a loaded program or create it;
 * releasing a bank gives those references back. Setters change a program's current values, and
 * queueing a bind takes a snapshot of them that the draw thread sends later.
 */
#include "engine/Program/Shader.h"

#include <algorithm>
#include <mutex>

#include "engine/Display/DrawContext.h"
#include "engine/Draw/BuiltInPrograms.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Memory/Memory.h"
#include "engine/Program/Registry.h"
#include "engine/Resource/BankList.h"
#include "engine/Resource/Heap.h"
#include "engine/shader/BuiltInObject.h"
#include "platform/Shader/ShaderProgram.h"

namespace QO::Shader {
namespace {

constexpr std::size_t kFixedHeapSize = 0x10000;
constexpr std::size_t kFixedHeapAlignment = 128;
constexpr std::size_t kBufferHeapAlignment = 64;

// Each entry that Register adds stands for one reference to the program under `index`, which
// ReleaseEach gives back just before it removes the entry.
struct BankEntry {
    const void* data = nullptr;  ///< The program's entry in its image, only ever compared.
    std::uint32_t index = 0;
    std::uint8_t bank = 0;
};

void ReleaseIndex(std::uint32_t index) {
    if (Program* program = Registry::Get().Find(index)) {
        program->Release();
    }
}

class Manager {
public:
    bool CreateBuffer(std::size_t size, std::size_t count) {
        const std::size_t entryBytes = count * sizeof(BankList<BankEntry>::Entry);
        m_pBuffer =
            static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, 0, entryBytes + Registry::BytesFor(count)));
        // Also taken when the block was allocated but the heap was not made: ReleaseBuffer then
        // frees the block, before the banks and the registry have been pointed into it.
        if (m_pBuffer == nullptr || !bufferHeap.Create(size, kBufferHeapAlignment)) {
            ReleaseBuffer();
            return false;
        }
        banks.Init(m_pBuffer, count);
        Registry::Get().Init(m_pBuffer + entryBytes, count);
        return true;
    }

    bool HasBuffer() const { return m_pBuffer != nullptr; }

    /// The programs still loaded live in the buffer, so they are destroyed first: else their GL programs and whatever
    /// their members hold would outlive the memory that is their only trace. The banks let go of theirs; what others
    /// still hold, such as the layers of models, goes too.
    void ReleaseBuffer() {
        // The order matters: destroying programs needs the lists inside the block and returns
        // parameter memory to the heap. So the block is freed only after the banks and the
        // registry have let go of it, and the heap goes last.
        ReleaseEach([this] { return banks.First(); });
        Resource::DestroyRetired();
        Registry::Get().DestroyRegistered();
        banks.Teardown();
        Registry::Get().Init(nullptr, 0);
        qoMemoryFree(m_pBuffer);
        m_pBuffer = nullptr;
        bufferHeap.Destroy();
    }

    /// Gives the index's program a reference, creating it first if need be.
    qoResult Acquire(std::uint32_t index, const ProgramEntry& entry) {
        // An index that is already loaded keeps its program: `entry` is not looked at, even if it
        // holds other code.
        if (Program* loaded = Registry::Get().Find(index)) {
            loaded->AddRef();
            return kOk;
        }
        Program* program = Registry::Get().Make(index);
        if (program == nullptr) {
            return kFailure;
        }
        // Make registers the program without a reference, so one is taken before Create, and a
        // failed Create has one to give back.
        program->AddRef();
        // Programs under fixed indices outlive the buffer, so their parameters must not come from
        // the heap that ReleaseBuffer destroys.
        const qoResult result = program->Create(entry, Resource::IsFixedIndex(index) ? fixedHeap : bufferHeap);
        if (result != kOk) {
            program->Release();
        }
        return result;
    }

    /// A program under a fixed index joins no bank.
    qoResult Register(int bank, std::uint32_t index, const ProgramEntry& entry) {
        const qoResult result = Acquire(index, entry);
        // Add comes last, with the reference already taken and the index known to be an ordinary
        // one. If it fails, the reference goes back, since no bank entry would ever release it.
        if (result != kOk || Resource::IsFixedIndex(index) || banks.Add(bank, {.data = entry.start, .index = index})) {
            return result;
        }
        ReleaseIndex(index);
        return kOutOfMemory;
    }

    /// Releases the entries that `find` yields until it yields none; false when there was none at all.
    template <typename Finder>
    bool ReleaseEach(Finder find) {
        const std::scoped_lock guard(banks);
        // `find` must look afresh at each call, as the loop relies on Remove to bring up the next
        // entry. For a bank of three it runs five times: once for the answer, three times for the
        // entries and once to yield null.
        const bool hasEntries = find() != nullptr;
        while (auto* entry = find()) {
            ReleaseIndex(entry->index);
            banks.Remove(entry);
        }
        return hasEntries;
    }

    Resource::Heap fixedHeap;   ///< From qoInit to qoTerm.
    Resource::Heap bufferHeap;  ///< While the buffer exists.
    BankList<BankEntry> banks;
    std::atomic<std::uint32_t> indexBase = 0;
    std::atomic<qoShaderForm> form = qoShaderForm::Full;

private:
    std::byte* m_pBuffer = nullptr;  ///< The bank entries, then the registry.
};

Manager g_manager;

// Takes the values when it is built, on the thread that queues, so values set afterwards do not
// reach this bind. It holds no reference of its own: its program must come from FindForFrame,
// which keeps it valid until the frame has been drawn.
class BindCommand final : public qoDrawCommand {
public:
    explicit BindCommand(Program& program) : m_program(program), m_pSnapshot(program.Snapshot()) {}

    void Execute() override { m_program.Apply(m_pSnapshot); }

private:
    Program& m_program;
    const std::byte* m_pSnapshot;
};

}  // namespace

qoShaderForm GetChosenForm() {
    return g_manager.form;
}

void StartManager() {
    g_manager.fixedHeap.Create(kFixedHeapSize, kFixedHeapAlignment);
    g_manager.indexBase = 0;
    g_manager.form = qoShaderForm::Full;
}

void StopManager() {
    for (std::uint32_t slot = 0; slot < Resource::kFixedCount; ++slot) {
        // A program can have several holders, so it is released until the index is no longer
        // registered.
        while (Program* program = Registry::Get().Find(Resource::kFirstFixedIndex + slot)) {
            program->Release();
        }
    }
    Resource::DestroyRetired();
    g_manager.fixedHeap.Destroy();
}

Program* LoadBuiltIn(std::uint32_t index) {
    const std::vector<ProgramEntry> entries = ReadObject(BuiltInObject()).value();
    const auto entry = std::ranges::find(entries, static_cast<std::int32_t>(index), &ProgramEntry::globalIndex);
    return entry != entries.end() && g_manager.Acquire(index, *entry) == kOk ? Lookup(index) : nullptr;
}

void ReleaseBuiltIn(std::uint32_t index) {
    ReleaseIndex(index);
}

}  // namespace QO::Shader

using namespace QO::Shader;

int qoShaderCreateBuffer(std::size_t size, std::size_t count) {
    qoShaderReleaseBuffer();
    // The clear program is set up ahead of the buffer and taken down again if the buffer cannot be
    // made, so the two come and go together.
    qoDrawClearProgramInit();
    if (!g_manager.CreateBuffer(size, count)) {
        qoDrawClearProgramTerm();
        return 0;
    }
    return 1;
}

int qoShaderReleaseBuffer() {
    if (!g_manager.HasBuffer()) {
        return 0;
    }
    qoDrawClearProgramTerm();
    g_manager.ReleaseBuffer();
    return 1;
}

int qoShaderGetBufferInfo(qoBufferInfo* info) {
    if (info == nullptr) {
        return 0;
    }
    *info = (g_manager.HasBuffer() ? g_manager.bufferHeap : g_manager.fixedHeap).Query();
    return 1;
}

int qoShaderLoadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank) {
    QO::Resource::ClearRefusal();
    const std::optional<std::vector<ProgramEntry>> entries = ReadObject(image);
    if (!entries) {
        return kLoadBadFormat;
    }
    const bool numbersFromFirst = (flags & kNumberFromFirst) != 0;
    std::uint32_t nextIndex = firstIndex;
    for (const ProgramEntry& entry : *entries) {
        if (!numbersFromFirst && entry.globalIndex < 0) {
            QO::Resource::Refuse("a program has a negative index");
            return kLoadBadIndex;
        }
        // With the flag and a first index of 100, three programs get 100, 101 and 102, whatever
        // their own indices are; without it, `firstIndex` plays no part.
        const std::uint32_t index = numbersFromFirst ? nextIndex++ : entry.globalIndex;
        if (const qoResult result = g_manager.Register(bank, index, entry); result != QO::kOk) {
            return QO::Resource::ToLoadError(result);
        }
    }
    return static_cast<int>(entries->size());
}

int qoShaderAttachForm(common::ByteSpan image, std::uint32_t index, qoShaderForm form) {
    QO::Resource::ClearRefusal();
    const std::optional<std::vector<ProgramEntry>> entries = ReadObject(image);
    if (!entries || entries->size() != 1) {
        return kLoadBadFormat;
    }
    Program* program = Lookup(index);
    return program != nullptr && program->AttachForm(entries->front(), form) == QO::kOk ? 1 : 0;
}

void qoShaderChooseForm(qoShaderForm form) {
    g_manager.form = form;
}

int qoShaderLoadBankDefault(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags) {
    return qoShaderLoadBank(image, firstIndex, flags, 0);
}

int qoShaderReleaseBank(int bank) {
    return g_manager.ReleaseEach([bank] { return g_manager.banks.Nth(bank, 0); });
}

namespace QO::Shader {
namespace {
std::atomic<qoShaderLinkObserver> g_linkObserver = nullptr;

// Set on the game thread, read by the threads that load models.
std::mutex g_loadLinkMutex;
LoadLinkBases g_loadLinkBases;
}  // namespace

// Answers a copy, so the caller can go through the bases without holding the mutex while another
// thread sets new ones.
LoadLinkBases GetLoadLinkBases() {
    const std::scoped_lock lock(g_loadLinkMutex);
    return g_loadLinkBases;
}

void ReportLink(std::uint32_t index, bool isAhead) {
    // Loaded once, so that the pointer tested is the one called even if the observer is cleared
    // meanwhile. The acquire pairs with the release in qoShaderSetLinkObserver.
    if (const qoShaderLinkObserver observer = g_linkObserver.load(std::memory_order_acquire)) {
        observer(index, isAhead);
    }
}

}  // namespace QO::Shader

int qoShaderLinkAhead(std::uint32_t index) {
    const Program* program = Registry::Get().Find(index);
    return program != nullptr ? program->LinkAhead() : 0;
}

int qoShaderLinkAheadFixed() {
    int linked = 0;
    for (std::uint32_t slot = 0; slot < QO::Resource::kFixedCount; ++slot) {
        linked += qoShaderLinkAhead(QO::Resource::kFirstFixedIndex + slot);
    }
    return linked;
}

void qoShaderSetLoadLinkBases(std::span<const std::uint32_t> bases) {
    QO::Shader::LoadLinkBases kept;
    // Ten bases leave a count of 8, and an empty span leaves 0, which is how qoShaderParkUnused
    // clears them.
    kept.count = std::min(bases.size(), kept.bases.size());
    std::copy_n(bases.begin(), kept.count, kept.bases.begin());
    const std::scoped_lock lock(QO::Shader::g_loadLinkMutex);
    QO::Shader::g_loadLinkBases = kept;
}

void qoShaderSetLinkObserver(qoShaderLinkObserver observer) {
    QO::Shader::g_linkObserver.store(observer, std::memory_order_release);
}

void qoShaderParkUnused() {
    qoShaderSetLoadLinkBases({});
    // Waiting stalls the game thread, so it is done only when there is something to park.
    if (platform::ShaderProgram::HasUnused()) {
        qoDrawWaitIdle();
    }
    platform::ShaderProgram::ParkUnused();
}

void qoShaderReleaseAll() {
    // Gives back the banks' references alone: programs under fixed indices are in no bank, and one
    // that something else holds stays loaded.
    g_manager.ReleaseEach([] { return g_manager.banks.First(); });
}

int qoShaderGetCount(int bank) {
    return g_manager.banks.Count(bank);
}

std::uint32_t qoShaderGetBankEntry(int bank, int position) {
    // Held until the index has been read, since a release on another thread could remove the
    // entry.
    const std::scoped_lock guard(g_manager.banks);
    const BankEntry* entry = g_manager.banks.Nth(bank, position);
    return entry != nullptr ? entry->index : QO::Resource::kNoIndex;
}

void qoShaderSetParam(std::uint32_t index, std::string_view name, const float* value) {
    // The name may belong to either stage, so both are tried and a failure of either is ignored. A
    // fixed index that is not loaded yields the empty program, where both fail.
    if (Program* program = Lookup(index)) {
        program->SetVertexParamByName(name, value);
        program->SetFragmentParamByName(name, value);
    }
}

void qoShaderSetParamByName4(std::uint32_t index, std::string_view name, std::uint32_t textureIndex,
                             std::uint32_t stateLow, std::uint32_t stateHigh, float lodBias) {
    if (Program* program = Lookup(index)) {
        program->SetFragmentParam4ByName(name, textureIndex, stateLow, stateHigh, lodBias);
    }
}

qoShaderParamBinder* qoShaderGetParam(std::uint32_t index, std::string_view name) {
    const Program* program = Lookup(index);
    return program != nullptr ? program->FindParamByName(name) : nullptr;
}

void qoShaderParamSet(qoShaderParamBinder* param, const float* value) {
    if (param != nullptr) {
        param->SetValue(value);
    }
}

void qoShaderParamSet4(qoShaderParamBinder* param, std::uint32_t textureIndex, std::uint32_t stateLow,
                       std::uint32_t stateHigh, float lodBias) {
    if (param != nullptr) {
        param->SetValue4(textureIndex, stateLow, stateHigh, lodBias);
    }
}

void qoShaderApply(std::uint32_t index) {
    qoShaderApplyPass(index, qoDrawList::Main, 0.0f);
}

void qoShaderApplyPass(std::uint32_t index, qoDrawList list, float key) {
    if (Program* program = FindForFrame(index)) {
        qoDrawAppendTo(list, qoDrawNew<BindCommand>(*program), key);
    }
}

void qoShaderUnbind() {
    // Goes through the state cache, so that its record of the bound program stays true.
    QO::System::DrawContext::Get().stateCache.UseProgram(0);
}

void qoShaderSetIndexBase(std::uint32_t base) {
    g_manager.indexBase = base;
}

std::uint32_t qoShaderGetIndexBase() {
    return g_manager.indexBase;
}
