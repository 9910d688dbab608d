// Recording. No drawing call touches OpenGL: it builds a command in the frame's memory and links it into a list, and
// the draw thread executes the lists while the next frame is recorded.
//
// Any thread may record, as long as its call does not overlap the qoDrawPresent that ends the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

/// What a command does with the depth and stencil buffers of the target that is bound while it runs, or which target
/// it binds: the frame's plan leaves out a clear of the screen's depth and stencil that nothing after it needs.
enum qoDrawBufferUse : std::uint32_t {
    qoUsesNoDepth = 0,
    qoUsesDepth = 1,    ///< Tests or writes depth.
    qoUsesStencil = 2,  ///< Tests or writes the stencil.
    qoUsesDepthAndStencil = qoUsesDepth | qoUsesStencil,
    qoBindsRenderTexture = 4,  ///< What follows goes into a render texture.
    qoBindsScreen = 8,         ///< What follows goes into the screen.
    qoClearsDepth = 16,        ///< A clear of depth, stencil or both, which the plan may leave out.
};

/// Commands are never destroyed: their memory is reused three frames later.
class qoDrawCommand {
public:
    /// qoDrawBufferUse bits; asked on the recording thread once the frame is whole. A command that cannot tell may
    /// test or write both.
    virtual std::uint32_t GetBufferUse() const { return qoUsesDepthAndStencil; }

    /// On the draw thread.
    virtual void Execute() = 0;

    /// In place of Execute in a frame that is not rasterised: does what matters beyond pixels.
    virtual void Skip() {}

    /// For the early list: draws with the same key other than 0 use the same program, textures and render states,
    /// and each of them gives the same pixels wherever it comes among the others that have a key, so the list puts
    /// them together, which spares the driver a change of state. 0 keeps a command in its place, and no command moves
    /// past it: what blends, skips the depth buffer or works with the stencil needs its order.
    virtual std::uint64_t GetStateKey() const { return 0; }
    /// With a state key: what the draw covers, such as its model, or null. No draw is put before an earlier one over
    /// the same surface: where their depths are equal, as along the seams of a model's meshes or under a second pass
    /// over a mesh, the later one shows.
    virtual const void* GetSurface() const { return nullptr; }

    qoDrawCommand* GetNext() const { return m_pNext; }
    void SetNext(qoDrawCommand* next) { m_pNext = next; }

protected:
    ~qoDrawCommand() = default;

private:
    qoDrawCommand* m_pNext = nullptr;
};

/// The lists of a frame, as pass bits. Between qoDrawBegin and qoDrawEnd the main list runs in call order; qoDrawEnd
/// adds the others to it in the order early, middle, sorted, late. Outside that bracket only the main list takes any.
enum class qoDrawList : std::uint32_t {
    Main = 1,
    Early = 2,   ///< Opaque draws.
    Sorted = 4,  ///< Ascending by key; at most 4095 commands in a bracket, further ones are dropped.
    Middle = 8,
    Late = 16,
};

/// Frame memory on a 128-byte boundary, valid until the frame has been drawn or dropped. Always supplies it; the result
/// is 1 instead of 0 when the command buffer is exhausted, and the frame will then be dropped.
int qoDrawAllocCommand(std::size_t size, void** memory);

/// Builds a command, or any other record that needs no destruction, in frame memory.
template <class T, class... Arguments>
T* qoDrawNew(Arguments&&... arguments) {
    static_assert(std::is_trivially_destructible_v<T>);
    void* memory = nullptr;
    qoDrawAllocCommand(sizeof(T), &memory);
    return new (memory) T(std::forward<Arguments>(arguments)...);
}

void qoDrawAppend(qoDrawCommand* command);
void qoDrawAppendEarly(qoDrawCommand* command);
void qoDrawAppendMiddle(qoDrawCommand* command);
void qoDrawAppendLate(qoDrawCommand* command);
void qoDrawAppendSorted(qoDrawCommand* command, float key);

/// The key counts for the sorted list only. A value that names no list queues nothing.
void qoDrawAppendTo(qoDrawList list, qoDrawCommand* command, float key = 0.0f);

/// Together these tell whether frame memory that was taken earlier is still valid: the number of presents so far, and
/// of qoDrawBegin brackets.
std::uint64_t qoDrawGetFrameNumber();
std::uint32_t qoDrawGetListNumber();

/// Whether the frame that was recorded while qoDrawGetFrameNumber answered `frame` was dropped, not drawn. A frame that
/// is not handed over yet was not; one from before the last 64 counts as dropped.
bool qoDrawWasFrameDropped(std::uint64_t frame);
