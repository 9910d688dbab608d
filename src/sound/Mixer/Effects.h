// Effect units: the mixer's block-processing plug-ins, chosen by tag, and a small table of instances of them.
#pragma once

#include <span>

#include "sound/Mixer/Frame.h"
#include "sound/Mixer/Registry.h"

namespace kvus {

inline constexpr Tag kMixEffect = MakeTag("MIX ");     ///< Adds the source to the destination.
inline constexpr Tag kPitchEffect = MakeTag("PTCH");   ///< Resamples, by linear interpolation.
inline constexpr Tag kVolumeEffect = MakeTag("VOLP");  ///< Ramps each channel's gain.
inline constexpr Tag kReverbEffect = MakeTag("FRVB");

struct PitchParameters {
    int copyCount = 0;  ///< When it equals the frame count, the frames are copied.
    float step = 1;     ///< Source frames to an output frame.
    float start = 0;    ///< Source frames.
};

struct VolumeParameters {
    Frame start;  ///< Becomes `end` when the block is done.
    Frame end;
};

/// The destination and the source never overlap. Answers the frame count.
using EffectProcess = int (*)(Frame* destination, const Frame* source, int frameCount, void* state);

struct EffectRecord {
    Tag tag = 0;
    EffectProcess process = nullptr;
    size_t parameterSize = 0;
    size_t stateSize = 0;  ///< What `create` needs.
    bool (*create)(void* state, void* argument) = nullptr;
    void (*destroy)(void* state) = nullptr;
    bool (*setParameters)(void* state, const void* parameters) = nullptr;
};

void RegisterStandardEffects();

}  // namespace kvus

/// Up to twelve. Answers the tag, or 0 when the table is full.
kvus::Tag kvusCoreEffectRegister(const kvus::EffectRecord& record);
void kvusCoreEffectClear();
const kvus::EffectRecord* kvusCoreEffectFind(kvus::Tag tag);

/// An instance holds up to 288 bytes of an effect's state, and must not be destroyed while a bus uses it.
/// An instance number that is none does nothing and answers 0.
bool kvusCoreEffectInstanceTableCreate(int count);
void kvusCoreEffectInstanceTableDestroy();
bool kvusCoreEffectInstanceCreate(int instance, kvus::Tag tag, void* argument);
void kvusCoreEffectInstanceDestroy(int instance);
bool kvusCoreEffectInstanceSetParams(int instance, const void* parameters);
bool kvusCoreEffectInstanceIsUsed(int instance);
kvus::Tag kvusCoreEffectInstanceGetTag(int instance);
void* kvusCoreEffectInstanceGetState(int instance);
