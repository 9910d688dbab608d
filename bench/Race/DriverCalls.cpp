// The counting form: each GL entry point below is defined here, so that the game's calls come here first, and goes on
// to the GL library's own, found once by name. What a call changes is told apart from what it sends again by keeping,
// for each thread, the values that it set last: the driver itself answers a call that changes nothing at little cost,
// and a change at the cost of the next draw, which checks its state again.
#include "bench/Race/DriverCalls.h"

#include <cstdio>

#ifdef RACE_COUNT_DRIVER_CALLS

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/Gl/Gl.h"

namespace {

/// The calling thread's CPU time: a draw that waits inside the driver, or a thread taken off its CPU by other work on
/// the machine, adds nothing that the draw costs.
struct Clock {
    using time_point = std::chrono::nanoseconds;
    // Seconds are widened to 64 bits before they are multiplied, so that the product fits even
    // where `tv_sec` is narrower: 2 s and 5 ns give 2000000005. The time is a plain duration and
    // counts for the calling thread alone, so two readings can be subtracted only when the same
    // thread took both.
    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::nanoseconds(static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec);
    }
};

// Every counted entry point: the name, and the kind of state that it changes.
#define DRIVER_CALLS(X)                     \
    X(glUseProgram, Program)                \
    X(glActiveTexture, Unit)                \
    X(glBindTexture, Bind)                  \
    X(glTexParameteri, TexParam)            \
    X(glTexParameterf, TexParam)            \
    X(glUniform1f, Uniform)                 \
    X(glUniform1fv, Uniform)                \
    X(glUniform2fv, Uniform)                \
    X(glUniform3fv, Uniform)                \
    X(glUniform4fv, Uniform)                \
    X(glUniformMatrix2fv, Uniform)          \
    X(glUniformMatrix3fv, Uniform)          \
    X(glUniformMatrix4fv, Uniform)          \
    X(glUniformMatrix2x3fv, Uniform)        \
    X(glUniformMatrix2x4fv, Uniform)        \
    X(glUniformMatrix3x2fv, Uniform)        \
    X(glUniformMatrix3x4fv, Uniform)        \
    X(glUniformMatrix4x2fv, Uniform)        \
    X(glUniformMatrix4x3fv, Uniform)        \
    X(glEnable, Capability)                 \
    X(glDisable, Capability)                \
    X(glBlendFunc, Blend)                   \
    X(glBlendFuncSeparate, Blend)           \
    X(glBlendEquation, Blend)               \
    X(glBlendEquationSeparate, Blend)       \
    X(glDepthFunc, Depth)                   \
    X(glDepthMask, Depth)                   \
    X(glCullFace, Raster)                   \
    X(glAlphaFunc, Raster)                  \
    X(glColorMask, Raster)                  \
    X(glPolygonOffset, Raster)              \
    X(glStencilFuncSeparate, Stencil)       \
    X(glStencilOpSeparate, Stencil)         \
    X(glVertexAttribPointer, Vertices)      \
    X(glEnableVertexAttribArray, Vertices)  \
    X(glDisableVertexAttribArray, Vertices) \
    X(glBindBuffer, Vertices)               \
    X(glBindFramebufferEXT, Target)         \
    X(glFramebufferTexture2DEXT, Target)    \
    X(glDrawBuffers, Target)                \
    X(glViewport, Target)                   \
    X(glScissor, Target)                    \
    X(glClear, Other)                       \
    X(glBlitFramebufferEXT, Other)          \
    X(glFlush, Other)                       \
    X(glFenceSync, Other)                   \
    X(glClientWaitSync, Other)              \
    X(glGetIntegerv, Other)                 \
    X(glDrawArrays, Draw)                   \
    X(glDrawElements, Draw)                 \
    X(glDrawRangeElements, Draw)            \
    X(glDrawRangeElementsBaseVertex, Draw)

// One number for each entry point, in the list's order. The prefix keeps the constants apart from
// the GL functions, whose bare names are defined below. `kCallNames` and `kCallKinds` are made
// from the same list, so a `Call` indexes them directly, and a new line in the list extends all
// three.
enum Call : int {
#define AS_ENUM(name, kind) k_##name,
    DRIVER_CALLS(AS_ENUM)
#undef AS_ENUM
        kCallCount
};

// The order gives each kind its bit in `DrawRecord::changedKinds` and its place in `kKindNames`.
// Program is bit 0 and Bind bit 2, so a draw after a change of both alone has 5 there.
enum Kind : int {
    Program,
    Unit,
    Bind,
    TexParam,
    Uniform,
    Capability,
    Blend,
    Depth,
    Raster,
    Stencil,
    Vertices,
    Target,
    Other,
    Draw,
    kKindCount
};

constexpr const char* kCallNames[] = {
#define AS_NAME(name, kind) #name,
    DRIVER_CALLS(AS_NAME)
#undef AS_NAME
};

constexpr Kind kCallKinds[] = {
#define AS_KIND(name, kind) kind,
    DRIVER_CALLS(AS_KIND)
#undef AS_KIND
};

// Written by hand in the order of `Kind`, unlike the tables above: a kind added to or moved in the
// enum needs the same here, as nothing ties this array's length to `kKindCount`.
constexpr const char* kKindNames[] = {"program", "unit",   "bind",    "texparam", "uniform", "enable", "blend",
                                      "depth",   "raster", "stencil", "vertices", "target",  "other",  "draw"};

// While this is false the entry points just pass their arguments on, and no thread's state is made
// or touched. So the values kept are those seen while counting was on.
std::atomic<bool> g_counting{false};

/// What one thread did while it drew into one framebuffer.
struct Pass {
    // Identifies the pass within its thread. 0 is a real value too, the window's own framebuffer,
    // so an unused slot is told by `niPasses` and not by this.
    GLuint framebuffer = 0;
    std::array<std::uint64_t, kCallCount> calls{};
    std::array<std::uint64_t, kCallCount> changes{};  ///< Of those, the calls that set another value.
    std::uint64_t draws = 0;
    std::uint64_t triangles = 0;
    // CPU time of the drawing thread inside the driver's draw calls, in nanoseconds. `Stop`
    // divides by 1e6 for milliseconds.
    std::uint64_t drawNs = 0;
};

constexpr int kMostPasses = 96;
constexpr int kMostThreads = 16;
constexpr int kTextureSlots = 1 << 14;
constexpr int kUniformSlots = 1 << 16;
constexpr int kParamsKept = 8;  ///< Of a texture's parameters, by their names' order in `kKeptParams`.
constexpr GLenum kKeptParams[kParamsKept] = {
    GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER,   GL_TEXTURE_WRAP_S,   GL_TEXTURE_WRAP_T,
    GL_TEXTURE_WRAP_R,     GL_TEXTURE_COMPARE_FUNC, GL_TEXTURE_LOD_BIAS, GL_TEXTURE_MAX_ANISOTROPY_EXT};

// What is known of one texture's parameters. Textures share a slot when their names are equal
// modulo `kTextureSlots`: 5 and 16389 both fall in slot 5, and the one used later takes it over
// with nothing known.
struct TextureSlot {
    GLuint name = 0;
    std::array<std::uint32_t, kParamsKept> values{};
    std::array<bool, kParamsKept> known{};
};

// The last value set at one uniform location of one program, as a hash. Uniforms that fall in the
// same slot replace each other, so the next setting of the one put out counts as a change even
// with the same value.
struct UniformSlot {
    std::uint64_t key = 0;  ///< Program and location, 0 for none.
    std::uint64_t value = 0;
};

/// One draw: what changed before it since the draw before on its thread, and the CPU time that the driver took.
struct DrawRecord {
    std::uint16_t thread = 0;
    std::uint16_t kind = 0;  ///< The call.
    GLuint framebuffer = 0;
    std::uint32_t count = 0;
    std::uint32_t changedKinds = 0;  ///< Bits by `Kind`.
    std::uint16_t uniforms = 0;      ///< Changed values.
    std::uint16_t binds = 0;
    std::uint16_t texParams = 0;
    std::uint16_t programs = 0;
    std::uint32_t ns = 0;
    GLuint program = 0;  ///< Bound at the draw.
    GLuint texture = 0;  ///< On unit 0.
};

// About two million draws. At 36 bytes a record that is some 75 MB, which is why `Start` allocates
// it and a run that does not count goes without.
constexpr std::size_t kMostDraws = 1 << 21;
DrawRecord* g_draws = nullptr;
// Goes on rising past `kMostDraws`, where records are no longer kept, so a reader of `g_draws`
// must clamp it. It also serves as a mark of progress for calls such as `glFlush`, to tell whether
// anything was drawn since the last one.
std::atomic<std::size_t> g_niDraws{0};

// All that is known of one thread's calls, written by that thread without a lock. The tables are
// large, the uniforms' alone a megabyte (65536 slots of 16 bytes), so it lives on the heap and
// thread-local storage holds just a pointer to it.
struct ThreadState {
    char name[16] = {};
    std::array<Pass, kMostPasses> passes{};
    int niPasses = 0;
    // The pass found last, kept so that runs of calls into one framebuffer need no search. It
    // points into `passes`, and so must be cleared whenever they are.
    Pass* pass = nullptr;
    GLuint framebuffer = 0;
    GLuint program = 0;
    int unit = 0;
    // Every target but the cube map is kept in the first entry. `CountTexParam` reads the texture
    // from here, since GL's parameter calls name a target and not a texture.
    std::array<std::array<GLuint, 2>, 32> bound{};  ///< By unit: 2D, cube.
    std::array<GLenum, 32> lastTarget{};            ///< By unit: the target bound there last.
    std::array<TextureSlot, kTextureSlots> textures{};
    std::array<UniformSlot, kUniformSlots> uniforms{};
    std::array<std::uint8_t, 0x10000> enabled{};  ///< By capability's low bits: 0 unknown, 1 off, 2 on.
    // For `CountValue`: the last value, or the hash of the last values, given to each entry point.
    // Since 0 is a proper value, `hasLast` tells whether there was one at all.
    std::array<std::uint64_t, kCallCount> lastValue{};
    std::array<bool, kCallCount> hasLast{};
    DrawRecord pending;  ///< What changed since the last draw.
};

// Guards the list of threads, not what the states hold: a thread counts into its own state without
// taking it.
std::mutex g_threadsMutex;
std::array<ThreadState*, kMostThreads> g_threads{};
int g_niThreads = 0;

thread_local ThreadState* t_state = nullptr;

// The calling thread's state, made and listed at its first counted call; after that no lock is
// taken. Returns null for a thread that comes once `kMostThreads` are listed: its calls still
// reach GL but are not counted, so every caller must check. The states are never freed, as `Stop`
// reads them and their names even when the thread has ended.
ThreadState* State() {
    if (t_state == nullptr) {
        const std::lock_guard lock(g_threadsMutex);
        if (g_niThreads == kMostThreads) {
            return nullptr;
        }
        t_state = new ThreadState;
        // The name is read once, here, so the thread should have been given it before its first
        // counted call. Linux limits a name to 16 bytes with its terminator, which is the buffer's
        // size.
        pthread_getname_np(pthread_self(), t_state->name, sizeof(t_state->name));
        t_state->pending.thread = static_cast<std::uint16_t>(g_niThreads);
        g_threads[g_niThreads++] = t_state;
    }
    return t_state;
}

// The counts for the framebuffer that the thread draws into now. It tries the pass used last, then
// searches those in use, then takes a new slot.
Pass& PassOf(ThreadState& state) {
    if (state.pass != nullptr && state.pass->framebuffer == state.framebuffer) {
        return *state.pass;
    }
    for (int each = 0; each < state.niPasses; ++each) {
        if (state.passes[each].framebuffer == state.framebuffer) {
            return *(state.pass = &state.passes[each]);
        }
    }
    // With the table full, a new framebuffer takes the last slot: with 96 passes in use, `slot` is
    // 95 and `niPasses` stays 96. That slot then holds the sums of all that shared it, under the
    // name of the latest.
    const int slot = std::min(state.niPasses, kMostPasses - 1);
    state.niPasses = std::max(state.niPasses, slot + 1);
    state.passes[slot].framebuffer = state.framebuffer;
    return *(state.pass = &state.passes[slot]);
}

// The 64-bit FNV-1a hash. Values are compared by hash alone, so two that happened to share one
// would pass for the same. A size of 0 reads no bytes and gives the starting value.
std::uint64_t Hash(const void* bytes, std::size_t size) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (std::size_t each = 0; each < size; ++each) {
        hash = (hash ^ static_cast<const std::uint8_t*>(bytes)[each]) * 0x100000001B3u;
    }
    return hash;
}

/// Counts a call; `changes` says whether it set anything new.
void Count(ThreadState& state, Call call, bool changes) {
    // The call goes to the framebuffer bound at this moment, so a caller that changes
    // `state.framebuffer` decides by its order which pass gets the call. Draws do not come through
    // here: `CountDraw` adds them itself, which leaves their changes at 0.
    Pass& pass = PassOf(state);
    ++pass.calls[call];
    if (changes) {
        ++pass.changes[call];
        // Marks the kind for the next draw's record; the bits gather until `CountDraw` clears
        // them. A change of `glBlendFunc`, whose kind is 6, sets the bit worth 64. The mask has
        // room for 32 kinds.
        state.pending.changedKinds |= 1u << kCallKinds[call];
    }
}

/// A call whose values are kept whole: it changes something when they differ from its last.
void CountValue(Call call, std::uint64_t value) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    ThreadState* state = State();
    if (state == nullptr) {
        return;
    }
    // The first call of an entry point on a thread counts as a change, as nothing is known of the
    // value before it.
    const bool changes = !state->hasLast[call] || state->lastValue[call] != value;
    state->hasLast[call] = true;
    state->lastValue[call] = value;
    Count(*state, call, changes);
}

// One number for a call's arguments, the order included. Each is widened to 64 bits first, so the
// hashed words have no padding between them. A floating-point argument would lose its fraction in
// the cast, so callers pass its bits instead.
template <typename... Values>
std::uint64_t Pack(Values... values) {
    const std::uint64_t words[] = {static_cast<std::uint64_t>(values)...};
    return Hash(words, sizeof(words));
}

void CountUniform(Call call, GLint location, const void* value, std::size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    ThreadState* state = State();
    if (state == nullptr) {
        return;
    }
    // GL keeps uniforms for each program, so the key holds both: program 3 and location 5 give
    // 0x300000005, and 1 more makes 0x300000006. The 1 keeps program 0 with location 0 from giving
    // 0, which marks an empty slot. The key relies on `glUseProgram` having noted the program.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(state->program) << 32 | static_cast<std::uint32_t>(location)) + 1;
    UniformSlot& slot = state->uniforms[Hash(&key, sizeof(key)) % kUniformSlots];
    const std::uint64_t hash = Hash(value, size);
    // Another key in the slot means that this uniform's last value is not known, which counts as a
    // change. The same key is used by all the uniform calls, so `glUniform1f` and `glUniform1fv`
    // with one float of the same value are seen as a repeat.
    const bool changes = slot.key != key || slot.value != hash;
    slot = {key, hash};
    Count(*state, call, changes);
    state->pending.uniforms += changes ? 1 : 0;
}

void CountTexParam(Call call, GLenum target, GLenum name, std::uint32_t value) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    ThreadState* state = State();
    if (state == nullptr) {
        return;
    }
    // Units beyond the table share its last entry, so that a high unit cannot index past the end.
    const int unit = std::clamp(state->unit, 0, 31);
    const GLuint texture = state->bound[unit][target == GL_TEXTURE_CUBE_MAP ? 1 : 0];
    TextureSlot& slot = state->textures[texture % kTextureSlots];
    // The slot was another texture's: all that it knew is dropped, or this texture would be
    // compared with the other's values.
    if (slot.name != texture) {
        slot = {};
        slot.name = texture;
    }
    const auto kept = std::ranges::find(kKeptParams, name);
    // A parameter that is not among `kKeptParams` has no value to compare with, and counts as a
    // change each time.
    bool changes = true;
    if (kept != std::end(kKeptParams)) {
        const std::size_t at = static_cast<std::size_t>(kept - std::begin(kKeptParams));
        changes = !slot.known[at] || slot.values[at] != value;
        slot.known[at] = true;
        slot.values[at] = value;
    }
    Count(*state, call, changes);
    state->pending.texParams += changes ? 1 : 0;
}

void CountBind(GLenum target, GLuint texture) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    ThreadState* state = State();
    if (state == nullptr) {
        return;
    }
    const int unit = std::clamp(state->unit, 0, 31);
    GLuint& bound = state->bound[unit][target == GL_TEXTURE_CUBE_MAP ? 1 : 0];
    // An entry starts at 0, as GL's bindings do, so binding 0 to a unit not used before is no
    // change.
    const bool changes = bound != texture;
    bound = texture;
    Count(*state, k_glBindTexture, changes);
    state->pending.binds += changes ? 1 : 0;
}

// `glEnable` and `glDisable` share one state for each capability. Compared by entry point, as
// `CountValue` does it, enabling, disabling and enabling blending again would look like a repeat
// at the third call; here it is a change. The first call for a capability counts as one in either
// direction.
void CountCapability(Call call, GLenum capability, bool on) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    ThreadState* state = State();
    if (state == nullptr) {
        return;
    }
    std::uint8_t& known = state->enabled[capability & 0xFFFF];
    const std::uint8_t now = on ? 2 : 1;
    const bool changes = known != now;
    known = now;
    Count(*state, call, changes);
}

// Triangles that a draw of `count` vertices makes: 6 give 2 as a list and 4 as a strip or fan, and
// 8 give 4 as quads, two for each four vertices. A strip of fewer than 3 gives 0 and not a
// negative number. Points and lines count as none.
std::uint32_t Triangles(GLenum mode, GLsizei count) {
    switch (mode) {
    case GL_TRIANGLES:
        return static_cast<std::uint32_t>(count / 3);
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
        return static_cast<std::uint32_t>(std::max(count - 2, 0));
    case GL_QUADS:
        return static_cast<std::uint32_t>(count / 2);
    default:
        return 0;
    }
}

/// Around a draw: the time from `start` to now, with what changed before it.
void CountDraw(Call call, GLenum mode, GLsizei count, Clock::time_point start) {
    // Taken before anything else, so that the counting below is not charged to the draw.
    const auto ns = (Clock::now() - start).count();
    ThreadState* state = State();
    if (state == nullptr) {
        return;
    }
    Pass& pass = PassOf(*state);
    ++pass.calls[call];
    ++pass.draws;
    pass.triangles += Triangles(mode, count);
    pass.drawNs += static_cast<std::uint64_t>(ns);
    // `pending` holds what changed since this thread's draw before; the rest of the record is
    // filled in from the draw and the state at it.
    DrawRecord record = state->pending;
    record.kind = static_cast<std::uint16_t>(call);
    record.framebuffer = state->framebuffer;
    record.count = static_cast<std::uint32_t>(count);
    // The record keeps 32 bits, so a draw of more than about 4.29 s is held at the largest value.
    // The pass's sum above takes the full time.
    record.ns = static_cast<std::uint32_t>(std::min<std::int64_t>(ns, UINT32_MAX));
    record.program = state->program;
    // The 2D texture goes first; the cube map is named only where unit 0 has no other texture.
    record.texture = state->bound[0][0] != 0 ? state->bound[0][0] : state->bound[0][1];
    // Threads draw at the same time, and the atomic step gives each draw a place of its own, so
    // the records of several threads lie mixed in the file. Past the array's end the record is
    // dropped, while the pass has counted the draw already.
    const std::size_t at = g_niDraws.fetch_add(1, std::memory_order_relaxed);
    if (at < kMostDraws) {
        g_draws[at] = record;
    }
    // Starts the next draw's changes from nothing; only the thread's index must live on.
    state->pending = {.thread = record.thread};
}

// Finds the next definition of `name` after this one in the loader's search order. An ordinary
// lookup could find the function defined here, which would then call itself without end. A missing
// name ends the process, as there would be nothing to pass the call to.
template <typename Function>
Function Real(const char* name) {
    void* const found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "driver calls: the GL library has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

// The static is initialised once for each entry point, at its first call and by one thread even if
// several arrive together. A function that the library lacks therefore stops the run only when the
// game calls it. The type comes from the GL header's declaration.
#define REAL(name) static const auto real = Real<decltype(&::name)>(#name)

}  // namespace

extern "C" {

void glUseProgram(GLuint program) {
    REAL(glUseProgram);
    if (g_counting.load(std::memory_order_relaxed)) {
        if (ThreadState* state = State()) {
            // The program is kept even where it does not change, and is what `CountUniform` files
            // values under and what a draw's record names.
            const bool changes = state->program != program;
            state->program = program;
            Count(*state, k_glUseProgram, changes);
            state->pending.programs += changes ? 1 : 0;
        }
    }
    real(program);
}

void glActiveTexture(GLenum texture) {
    REAL(glActiveTexture);
    if (g_counting.load(std::memory_order_relaxed)) {
        if (ThreadState* state = State()) {
            // GL numbers its units upwards from `GL_TEXTURE0`, so `GL_TEXTURE3` gives 3. The
            // number is kept as it is; those who index by it clamp it.
            const int unit = static_cast<int>(texture - GL_TEXTURE0);
            Count(*state, k_glActiveTexture, unit != state->unit);
            state->unit = unit;
        }
    }
    real(texture);
}

void glBindTexture(GLenum target, GLuint texture) {
    REAL(glBindTexture);
    CountBind(target, texture);
    real(target, texture);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    REAL(glTexParameteri);
    CountTexParam(k_glTexParameteri, target, name, static_cast<std::uint32_t>(value));
    real(target, name, value);
}

void glTexParameterf(GLenum target, GLenum name, GLfloat value) {
    REAL(glTexParameterf);
    std::uint32_t bits = 0;
    // The bits and not the number converted: cast to an integer, 0.25 and 0.5 would both be 0, and
    // a change from one to the other would be missed.
    std::memcpy(&bits, &value, sizeof(bits));
    CountTexParam(k_glTexParameterf, target, name, bits);
    real(target, name, value);
}

void glUniform1f(GLint location, GLfloat value) {
    REAL(glUniform1f);
    CountUniform(k_glUniform1f, location, &value, sizeof(value));
    real(location, value);
}

// `floats` is the number of floats in one element of the uniform, and `count` the elements of an
// array: `glUniform3fv` with a count of 2 hashes 4 x 3 x 2 = 24 bytes. An array is thus compared
// as a whole, under its first location.
#define UNIFORM_VECTOR(name, floats)                                                                           \
    void name(GLint location, GLsizei count, const GLfloat* value) {                                           \
        REAL(name);                                                                                            \
        CountUniform(k_##name, location, value, sizeof(GLfloat) * (floats) * static_cast<std::size_t>(count)); \
        real(location, count, value);                                                                          \
    }
UNIFORM_VECTOR(glUniform1fv, 1)
UNIFORM_VECTOR(glUniform2fv, 2)
UNIFORM_VECTOR(glUniform3fv, 3)
UNIFORM_VECTOR(glUniform4fv, 4)
#undef UNIFORM_VECTOR

#define UNIFORM_MATRIX(name, floats)                                                                           \
    void name(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {                      \
        REAL(name);                                                                                            \
        CountUniform(k_##name, location, value, sizeof(GLfloat) * (floats) * static_cast<std::size_t>(count)); \
        real(location, count, transpose, value);                                                               \
    }
UNIFORM_MATRIX(glUniformMatrix2fv, 4)
UNIFORM_MATRIX(glUniformMatrix3fv, 9)
UNIFORM_MATRIX(glUniformMatrix4fv, 16)
UNIFORM_MATRIX(glUniformMatrix2x3fv, 6)
UNIFORM_MATRIX(glUniformMatrix2x4fv, 8)
UNIFORM_MATRIX(glUniformMatrix3x2fv, 6)
UNIFORM_MATRIX(glUniformMatrix3x4fv, 12)
UNIFORM_MATRIX(glUniformMatrix4x2fv, 8)
UNIFORM_MATRIX(glUniformMatrix4x3fv, 12)
#undef UNIFORM_MATRIX

void glEnable(GLenum capability) {
    REAL(glEnable);
    CountCapability(k_glEnable, capability, true);
    real(capability);
}

void glDisable(GLenum capability) {
    REAL(glDisable);
    CountCapability(k_glDisable, capability, false);
    real(capability);
}

void glBlendFunc(GLenum source, GLenum destination) {
    REAL(glBlendFunc);
    CountValue(k_glBlendFunc, Pack(source, destination));
    real(source, destination);
}

void glBlendFuncSeparate(GLenum source, GLenum destination, GLenum sourceAlpha, GLenum destinationAlpha) {
    REAL(glBlendFuncSeparate);
    CountValue(k_glBlendFuncSeparate, Pack(source, destination, sourceAlpha, destinationAlpha));
    real(source, destination, sourceAlpha, destinationAlpha);
}

void glBlendEquation(GLenum mode) {
    REAL(glBlendEquation);
    CountValue(k_glBlendEquation, mode);
    real(mode);
}

void glBlendEquationSeparate(GLenum colour, GLenum alpha) {
    REAL(glBlendEquationSeparate);
    CountValue(k_glBlendEquationSeparate, Pack(colour, alpha));
    real(colour, alpha);
}

void glDepthFunc(GLenum function) {
    REAL(glDepthFunc);
    CountValue(k_glDepthFunc, function);
    real(function);
}

void glDepthMask(GLboolean on) {
    REAL(glDepthMask);
    CountValue(k_glDepthMask, on);
    real(on);
}

void glCullFace(GLenum face) {
    REAL(glCullFace);
    CountValue(k_glCullFace, face);
    real(face);
}

void glAlphaFunc(GLenum function, GLclampf reference) {
    REAL(glAlphaFunc);
    std::uint32_t bits = 0;
    // `Pack` casts to an integer, which would make every reference below 1 the same 0, so the
    // float goes in by its bits.
    std::memcpy(&bits, &reference, sizeof(bits));
    CountValue(k_glAlphaFunc, Pack(function, bits));
    real(function, reference);
}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    REAL(glColorMask);
    CountValue(k_glColorMask, Pack(red, green, blue, alpha));
    real(red, green, blue, alpha);
}

void glPolygonOffset(GLfloat factor, GLfloat units) {
    REAL(glPolygonOffset);
    std::uint32_t bits[2] = {};
    std::memcpy(&bits[0], &factor, sizeof(float));
    std::memcpy(&bits[1], &units, sizeof(float));
    CountValue(k_glPolygonOffset, Pack(bits[0], bits[1]));
    real(factor, units);
}

void glStencilFuncSeparate(GLenum face, GLenum function, GLint reference, GLuint mask) {
    REAL(glStencilFuncSeparate);
    CountValue(k_glStencilFuncSeparate, Pack(face, function, reference, mask));
    real(face, function, reference, mask);
}

void glStencilOpSeparate(GLenum face, GLenum fail, GLenum depthFail, GLenum pass) {
    REAL(glStencilOpSeparate);
    CountValue(k_glStencilOpSeparate, Pack(face, fail, depthFail, pass));
    real(face, fail, depthFail, pass);
}

void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer) {
    REAL(glVertexAttribPointer);
    CountValue(k_glVertexAttribPointer,
               Pack(index, size, type, normalized, stride, reinterpret_cast<std::uintptr_t>(pointer)));
    real(index, size, type, normalized, stride, pointer);
}

void glEnableVertexAttribArray(GLuint index) {
    REAL(glEnableVertexAttribArray);
    CountValue(k_glEnableVertexAttribArray, index);
    real(index);
}

void glDisableVertexAttribArray(GLuint index) {
    REAL(glDisableVertexAttribArray);
    CountValue(k_glDisableVertexAttribArray, index);
    real(index);
}

void glBindBuffer(GLenum target, GLuint buffer) {
    REAL(glBindBuffer);
    CountValue(k_glBindBuffer, Pack(target, buffer));
    real(target, buffer);
}

void glBindFramebufferEXT(GLenum target, GLuint framebuffer) {
    REAL(glBindFramebufferEXT);
    if (g_counting.load(std::memory_order_relaxed)) {
        if (ThreadState* state = State()) {
            // A bind for reading alone leaves the draws' target as it was. The framebuffer is set
            // before the call is counted, so a bind for drawing belongs to the pass that it
            // begins.
            if (target != GL_READ_FRAMEBUFFER_EXT) {
                state->framebuffer = framebuffer;
            }
            // Counted as a change every time, even when the same framebuffer is bound again.
            Count(*state, k_glBindFramebufferEXT, true);
        }
    }
    real(target, framebuffer);
}

void glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level) {
    REAL(glFramebufferTexture2DEXT);
    CountValue(k_glFramebufferTexture2DEXT, Pack(target, attachment, textureTarget, texture, level));
    real(target, attachment, textureTarget, texture, level);
}

void glDrawBuffers(GLsizei count, const GLenum* buffers) {
    REAL(glDrawBuffers);
    // The list is hashed by content, so the same buffers from another array in memory are a
    // repeat.
    CountValue(k_glDrawBuffers, Hash(buffers, sizeof(GLenum) * static_cast<std::size_t>(count)));
    real(count, buffers);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    REAL(glViewport);
    CountValue(k_glViewport, Pack(x, y, width, height));
    real(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    REAL(glScissor);
    CountValue(k_glScissor, Pack(x, y, width, height));
    real(x, y, width, height);
}

void glClear(GLbitfield mask) {
    REAL(glClear);
    // A clear sets no lasting value, so the number of draws stands in for one: the same clear
    // again with nothing drawn between is a repeat, and after a draw it counts as a change. The
    // number is that of all threads.
    CountValue(k_glClear, Pack(mask, g_niDraws.load(std::memory_order_relaxed)));
    real(mask);
}

void glBlitFramebufferEXT(GLint x0, GLint y0, GLint x1, GLint y1, GLint toX0, GLint toY0, GLint toX1, GLint toY1,
                          GLbitfield mask, GLenum filter) {
    REAL(glBlitFramebufferEXT);
    CountValue(k_glBlitFramebufferEXT, g_niDraws.load(std::memory_order_relaxed));
    real(x0, y0, x1, y1, toX0, toY0, toX1, toY1, mask, filter);
}

void glFlush() {
    REAL(glFlush);
    // By the number of draws alone: a flush counts as a change when something was drawn, on any
    // thread, since this thread's last one.
    CountValue(k_glFlush, g_niDraws.load(std::memory_order_relaxed));
    real();
}

GLsync glFenceSync(GLenum condition, GLbitfield flags) {
    REAL(glFenceSync);
    CountValue(k_glFenceSync, g_niDraws.load(std::memory_order_relaxed));
    return real(condition, flags);
}

GLenum glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
    REAL(glClientWaitSync);
    // Waiting again on the same fence, as a loop with short timeouts does, counts as a repeat;
    // another fence is a change.
    CountValue(k_glClientWaitSync, reinterpret_cast<std::uintptr_t>(sync));
    return real(sync, flags, timeout);
}

void glGetIntegerv(GLenum name, GLint* value) {
    REAL(glGetIntegerv);
    // A query changes nothing in GL; its change figure tells how often it asked for another value
    // than the time before.
    CountValue(k_glGetIntegerv, name);
    real(name, value);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    REAL(glDrawArrays);
    // The flag is read once for the draw, so the clock is read at both ends or at neither, and a
    // draw outside a stretch costs no clock readings.
    if (!g_counting.load(std::memory_order_relaxed)) {
        real(mode, first, count);
        return;
    }
    const Clock::time_point start = Clock::now();
    real(mode, first, count);
    CountDraw(k_glDrawArrays, mode, count, start);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    REAL(glDrawElements);
    if (!g_counting.load(std::memory_order_relaxed)) {
        real(mode, count, type, indices);
        return;
    }
    const Clock::time_point start = Clock::now();
    real(mode, count, type, indices);
    CountDraw(k_glDrawElements, mode, count, start);
}

void glDrawRangeElements(GLenum mode, GLuint first, GLuint last, GLsizei count, GLenum type, const void* indices) {
    REAL(glDrawRangeElements);
    if (!g_counting.load(std::memory_order_relaxed)) {
        real(mode, first, last, count, type, indices);
        return;
    }
    const Clock::time_point start = Clock::now();
    real(mode, first, last, count, type, indices);
    CountDraw(k_glDrawRangeElements, mode, count, start);
}

void glDrawRangeElementsBaseVertex(GLenum mode, GLuint first, GLuint last, GLsizei count, GLenum type,
                                   const void* indices, GLint baseVertex) {
    REAL(glDrawRangeElementsBaseVertex);
    if (!g_counting.load(std::memory_order_relaxed)) {
        real(mode, first, last, count, type, indices, baseVertex);
        return;
    }
    const Clock::time_point start = Clock::now();
    real(mode, first, last, count, type, indices, baseVertex);
    CountDraw(k_glDrawRangeElementsBaseVertex, mode, count, start);
}

}  // extern "C"

namespace bench::DriverCalls {

// The lock is held while the passes are cleared, so that no thread joins the list meanwhile.
// Counting is switched on last: `CountDraw` writes to `g_draws` without asking whether it exists.
// What the threads know of GL's values is kept from an earlier stretch.
void Start() {
    if (g_draws == nullptr) {
        g_draws = new DrawRecord[kMostDraws];
    }
    const std::lock_guard lock(g_threadsMutex);
    for (int each = 0; each < g_niThreads; ++each) {
        ThreadState& state = *g_threads[each];
        state.passes = {};
        state.niPasses = 0;
        // Without this, a thread drawing into framebuffer 0 would find its old pass still
        // matching, since a cleared pass has that name too, and go on counting there while
        // `niPasses` is 0, and `Stop` would not see those counts.
        state.pass = nullptr;
    }
    g_niDraws = 0;
    g_counting = true;
}

// Counting stops first, but a draw already past its check of the flag still writes its record, so
// the draw threads must be idle before the call. A `pictures` of 0 is taken as 1, which reports
// plain totals.
void Stop(int pictures, const char* drawFile) {
    g_counting = false;
    const double each = 1.0 / std::max(pictures, 1);
    const std::lock_guard lock(g_threadsMutex);
    std::fprintf(stderr, "driver calls for each of %d pictures, by thread and framebuffer (calls/changes):\n",
                 pictures);
    for (int thread = 0; thread < g_niThreads; ++thread) {
        ThreadState& state = *g_threads[thread];
        Pass whole;
        for (int at = 0; at < state.niPasses; ++at) {
            const Pass& pass = state.passes[at];
            whole.draws += pass.draws;
            whole.triangles += pass.triangles;
            whole.drawNs += pass.drawNs;
            for (int call = 0; call < kCallCount; ++call) {
                whole.calls[call] += pass.calls[call];
                whole.changes[call] += pass.changes[call];
            }
        }
        // A thread that drew nothing gets no lines at all, however many other calls it made.
        if (whole.draws == 0) {
            continue;
        }
        // One line for a pass, its calls gathered by kind. The sum over all framebuffers is
        // labelled "all" with a 0 that means nothing, while "fb" with 0 is the framebuffer of that
        // name.
        const auto print = [&](const Pass& pass, const char* label, GLuint framebuffer) {
            std::fprintf(stderr, "  %-15s %-6s %4u: %7.1f draws %8.0f triangles %7.3f ms of CPU in draws;", state.name,
                         label, framebuffer, pass.draws * each, pass.triangles * each, pass.drawNs * each / 1e6);
            std::array<double, kKindCount> calls{};
            std::array<double, kKindCount> changes{};
            for (int call = 0; call < kCallCount; ++call) {
                calls[kCallKinds[call]] += pass.calls[call] * each;
                changes[kCallKinds[call]] += pass.changes[call] * each;
            }
            for (int kind = 0; kind < kKindCount; ++kind) {
                // Less than 0.05 a picture would print as 0.0, such as 30 calls in 900 pictures,
                // and is left out. Draws stand at the head of the line already.
                if (kind != Draw && calls[kind] >= 0.05) {
                    std::fprintf(stderr, " %s %.1f/%.1f", kKindNames[kind], calls[kind], changes[kind]);
                }
            }
            std::fputc('\n', stderr);
        };
        print(whole, "all", 0);
        for (int at = 0; at < state.niPasses; ++at) {
            // Framebuffers that were bound but not drawn into are left out here, though their
            // calls are in the sum, so the lines need not add up to it.
            if (state.passes[at].draws > 0) {
                print(state.passes[at], "fb", state.passes[at].framebuffer);
            }
        }
        // The same calls by entry point, for the thread as a whole. Draws are listed too, with no
        // changes, since none are recorded for them.
        for (int call = 0; call < kCallCount; ++call) {
            if (whole.calls[call] * each >= 0.05) {
                std::fprintf(stderr, "    %-30s %8.1f %8.1f\n", kCallNames[call], whole.calls[call] * each,
                             whole.changes[call] * each);
            }
        }
    }
    // The counter may have run past the array; only the records that were kept are read.
    const std::size_t draws = std::min(g_niDraws.load(), kMostDraws);
    if (drawFile == nullptr) {
        return;
    }
    FILE* file = std::fopen(drawFile, "w");
    if (file == nullptr) {
        std::fprintf(stderr, "driver calls: cannot write %s\n", drawFile);
        return;
    }
    std::fprintf(file, "thread call framebuffer count changed uniforms binds texparams programs ns program texture\n");
    for (std::size_t at = 0; at < draws; ++at) {
        const DrawRecord& record = g_draws[at];
        // The changed kinds are written as one decimal number, a bit for each `Kind`: 20 is 4 +
        // 16, a bind and a uniform. The values are in the order of the header line, which must
        // change with them.
        std::fprintf(file, "%s %s %u %u %u %u %u %u %u %u %u %u\n", g_threads[record.thread]->name,
                     kCallNames[record.kind], record.framebuffer, record.count, record.changedKinds, record.uniforms,
                     record.binds, record.texParams, record.programs, record.ns, record.program, record.texture);
    }
    std::fclose(file);
}

}  // namespace bench::DriverCalls

#else

namespace bench::DriverCalls {

void Start() {}

// Writes no file, whatever name is given.
void Stop(int, const char*) {
    std::fputs("driver calls: not counted in this build; configure it with -DRACE_COUNT_DRIVER_CALLS=ON\n", stderr);
}

}  // namespace bench::DriverCalls

#endif
