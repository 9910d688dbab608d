// Shader programs by global index and bank: loading them, setting their parameters, queueing them.
//
// Loading and releasing need a GL context. A program that the driver cannot compile ends the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/ByteReader.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Resource/Resource.h"

class qoShaderParamBinder;

namespace QO::Shader {

/// What qoShaderSetLoadLinkBases set; a count of 0 for none. Any thread; allocates nothing, since models also load
/// while a race runs.
struct LoadLinkBases {
    std::array<std::uint32_t, 8> bases{};
    std::size_t count = 0;

    std::span<const std::uint32_t> Get() const { return std::span(bases).first(count); }
};
LoadLinkBases GetLoadLinkBases();

/// Load flag: the programs take consecutive indices from the first index, not their own.
inline constexpr std::uint32_t kNumberFromFirst = 1;

/// A model's material adds the index base to an index below this one.
inline constexpr std::uint32_t kFirstGlobalIndex = 0x50000000;

}  // namespace QO::Shader

/// `size` bytes for parameters, room for `count` programs. 1, or 0 when memory is short.
int qoShaderCreateBuffer(std::size_t size, std::size_t count);
/// Destroys the programs still loaded, but those under fixed indices; the draw thread must have stopped. 1, or 0 when
/// there is no buffer.
int qoShaderReleaseBuffer();
/// 0 for a null pointer, else 1.
int qoShaderGetBufferInfo(qoBufferInfo* info);

/// Registers every program of a shader object; an index that is loaded gains a reference. Answers their number or a
/// qoLoadError, and those before the failing one stay. The image is not needed afterwards.
int qoShaderLoadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank);
/// Into bank 0.
int qoShaderLoadBankDefault(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags);

/// The forms that a program may have. The full one is what it was loaded as; beside it, a program may have forms that
/// draw the same picture for less at moments that the game knows of: a lean one, without reads that add nothing then,
/// and a gated one, which skips its costly part by a cheap test at each pixel where that part adds nothing, and so pays
/// where most of a draw's pixels skip it.
enum class qoShaderForm : std::uint32_t { Full, Lean, Gated };

/// Gives the program registered under `index` the only program of a shader object as its lean or gated form, which
/// draws queued while `qoShaderChooseForm` names that form bind instead, with the same values. 1; 0 when the form is
/// the full one, the index has no program or already has that form, or the other program sets a uniform that this one
/// lacks or has of another type or texture unit; or a qoLoadError.
int qoShaderAttachForm(common::ByteSpan image, std::uint32_t index, qoShaderForm form);

/// Which form draws queued from now on bind, where their program has it; the full one otherwise. Full at start.
void qoShaderChooseForm(qoShaderForm form);

/// Ends a period of use of the programs. The driver forgets those that no draw has used since the last call, with all
/// that it made of each for the states it was drawn in, until a draw uses one again and links it anew: a software
/// driver holds megabytes for the programs of a mode, which the next mode may never draw. Game thread, where no frame
/// of its draws is being recorded; it waits for the draw thread first when there is a program to forget.
void qoShaderParkUnused();

/// Links now, where they are parked, the forms of the program under `index` that draws could bind, so that no draw
/// has to: a link takes the driver about half a millisecond, a hitch in the middle of a mode's play. Game thread, in a
/// mode's load. It is no use of the program: unless a draw uses it, the next qoShaderParkUnused parks it again. Answers
/// how many forms it linked; 0 also for an index that is not registered.
int qoShaderLinkAhead(std::uint32_t index);

/// The same for every program under a fixed index: the engine's own, with which lines, sprites, strips and particles
/// are drawn in any mode.
int qoShaderLinkAheadFixed();

/// The index bases with which each model that is loaded from now on links ahead, on its loading thread where that has
/// a GL context, the programs that its materials name (as qoModelListPrograms gives them): a race's course brings its
/// sections while the race runs, and the first draw of a section would link them. Those past the eighth are left out.
/// None at first, and again after each qoShaderParkUnused, since a mode's load asks for its own.
void qoShaderSetLoadLinkBases(std::span<const std::uint32_t> bases);

/// Told of each link of a parked program, on the thread that makes it: the program's index, and whether
/// qoShaderLinkAhead made it rather than a draw. Null for none.
using qoShaderLinkObserver = void (*)(std::uint32_t index, bool isAhead);
void qoShaderSetLinkObserver(qoShaderLinkObserver observer);

/// 1, or 0 when the bank is empty.
int qoShaderReleaseBank(int bank);
void qoShaderReleaseAll();

int qoShaderGetCount(int bank);
/// The index of the bank's n-th program in loading order; QO::Resource::kNoIndex for an empty bank.
std::uint32_t qoShaderGetBankEntry(int bank, int position);

/// Set a value for later draws: as many floats as the uniform's type has, a matrix row by row. A sampler takes a
/// texture and the two words of SamplerState.h. A program or a name that does not exist is passed over.
void qoShaderSetParam(std::uint32_t index, std::string_view name, const float* value);
void qoShaderSetParamByName4(std::uint32_t index, std::string_view name, std::uint32_t textureIndex,
                             std::uint32_t stateLow, std::uint32_t stateHigh = 0, float lodBias = 0.0f);

/// The same through a handle, which is valid while its program is loaded. The handle of a missing program or name is
/// null, and setting that does nothing.
qoShaderParamBinder* qoShaderGetParam(std::uint32_t index, std::string_view name);
void qoShaderParamSet(qoShaderParamBinder* param, const float* value);
void qoShaderParamSet4(qoShaderParamBinder* param, std::uint32_t textureIndex, std::uint32_t stateLow,
                       std::uint32_t stateHigh = 0, float lodBias = 0.0f);

/// Queues binding the program, with its values of this moment, on the main list.
void qoShaderApply(std::uint32_t index);
/// The same on any list; the key counts for the sorted one.
void qoShaderApplyPass(std::uint32_t index, qoDrawList list, float key);
/// Draw thread: binds no program.
void qoShaderUnbind();

/// The engine-wide base that later model draws add to their materials' local program indices.
void qoShaderSetIndexBase(std::uint32_t base);
std::uint32_t qoShaderGetIndexBase();
