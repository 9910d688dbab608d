/*
 * Keeps the registry of effects and a table of their instances, and supplies the loops that mix,
 * resample and scale frames. An effect must be registered, and the table created, before an
 * instance can be made. An instance stores just its tag and state; its functions are looked up by
 * that tag at each use. So instances should be destroyed before the registry is cleared, or their
 * destroy functions can no longer be found.
 */
#include "sound/Mixer/Effects.h"

#include "sound/Mixer/Reverb.h"
#include "sound/Support/Memory.h"

namespace kvus {
namespace {

// The state is raw room in which an effect's create function builds its own data.
struct Instance {
    Tag tag = 0;  ///< 0: free.
    alignas(std::max_align_t) std::byte state[288] = {};
};

Registry<EffectRecord, 12> g_effects;
std::span<Instance> g_instances;

Instance* FindInstance(int number) {
    return QO::Sound2::IsIndex(number, g_instances.size()) ? &g_instances[number] : nullptr;
}

KVUS_INNER_LOOP int Mix(Frame* destination, const Frame* source, int frameCount, void* /*state*/) {
#pragma GCC unroll 4
    for (int i = 0; i < frameCount; ++i) {
        destination[i].lanes += source[i].lanes;
    }
    return frameCount;
}

// Interpolates linearly at start + i * step: with start 0.5 and step 1.5, frame 2 falls at 3.5,
// halfway between source frames 3 and 4. The source must therefore reach one frame past the last
// whole position.
KVUS_INNER_LOOP int Resample(Frame* destination, const Frame* source, int frameCount, void* state) {
    const PitchParameters pitch = *static_cast<const PitchParameters*>(state);
    if (pitch.copyCount == frameCount) {
        std::copy_n(source, frameCount, destination);
        return frameCount;
    }
    // The positions of eight frames are worked out at once.
    using Wholes = int __attribute__((vector_size(sizeof(Lanes))));
    constexpr Lanes kOffsets = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int first = 0; first < frameCount; first += kFrameChannels) {
        // Here the eight lanes stand for eight frames, not for channels. Each position comes from
        // its index, so rounding errors do not add up from frame to frame.
        const Lanes positions = pitch.start + (kOffsets + static_cast<float>(first)) * pitch.step;
        // The conversion cuts towards zero, so the fractions are right only for positions that are
        // not negative.
        const Wholes wholes = __builtin_convertvector(positions, Wholes);
        const Lanes fractions = positions - __builtin_convertvector(wholes, Lanes);
        const int count = std::min(frameCount - first, kFrameChannels);
#pragma GCC unroll 8
        for (int i = 0; i < count; ++i) {
            const Frame* pair = source + wholes[i];
            destination[first + i].lanes = pair[0].lanes + (pair[1].lanes - pair[0].lanes) * fractions[i];
        }
    }
    return frameCount;
}

KVUS_INNER_LOOP int RampVolume(Frame* destination, const Frame* source, int frameCount, void* state) {
    auto& volume = *static_cast<VolumeParameters*>(state);
    Lanes gain = volume.start.lanes;
    if (std::memcmp(&volume.start, &volume.end, sizeof(Frame)) == 0) {
#pragma GCC unroll 4
        for (int i = 0; i < frameCount; ++i) {
            destination[i].lanes = source[i].lanes * gain;
        }
        return frameCount;
    }
    const Lanes step = (volume.end.lanes - gain) / static_cast<float>(frameCount);
    for (int i = 0; i < frameCount; ++i) {
        // Stepping before use gives the last frame the end gain: from 0 to 1 over 4 frames, the
        // gains are 0.25, 0.5, 0.75 and 1.
        gain += step;
        destination[i].lanes = source[i].lanes * gain;
    }
    // The next call starts exactly at the end value, without the rounding of the summed steps, and
    // takes the constant path unless a new end has been set.
    volume.start = volume.end;
    return frameCount;
}

}  // namespace

void RegisterStandardEffects() {
    kvusCoreEffectRegister({kMixEffect, Mix});
    kvusCoreEffectRegister({kPitchEffect, Resample, sizeof(PitchParameters)});
    kvusCoreEffectRegister({kVolumeEffect, RampVolume, sizeof(VolumeParameters)});
    kvusCoreEffectRegister(kReverbRecord);
}

}  // namespace kvus

using namespace kvus;

Tag kvusCoreEffectRegister(const EffectRecord& record) {
    return g_effects.Register(record);
}

void kvusCoreEffectClear() {
    g_effects.Clear();
}

const EffectRecord* kvusCoreEffectFind(Tag tag) {
    return g_effects.Find(tag);
}

bool kvusCoreEffectInstanceTableCreate(int count) {
    // The old table goes first, so a count of 0 or a failed allocation leaves no table at all.
    kvusCoreEffectInstanceTableDestroy();
    auto* instances = static_cast<Instance*>(count > 0 ? kvusCoreGetAllocFunc()(count * sizeof(Instance)) : nullptr);
    if (instances) {
        // The memory is raw until now; this sets every tag to 0 and so marks the instances as
        // free.
        std::uninitialized_value_construct_n(instances, count);
        g_instances = {instances, static_cast<size_t>(count)};
    }
    return instances != nullptr;
}

// Ends the live effects before their memory is freed. With the span emptied, every number is out
// of range until a new table is made.
void kvusCoreEffectInstanceTableDestroy() {
    for (size_t number = 0; number < g_instances.size(); ++number) {
        kvusCoreEffectInstanceDestroy(number);
    }
    kvusCoreFree(g_instances.data());
    g_instances = {};
}

bool kvusCoreEffectInstanceCreate(int number, Tag tag, void* argument) {
    Instance* instance = FindInstance(number);
    const EffectRecord* effect = g_effects.Find(tag);
    // The tests run in this order, so create is called only for a free slot with enough room for
    // the state.
    if (!instance || instance->tag != 0 || !effect || !effect->create || effect->stateSize > sizeof(instance->state) ||
        !effect->create(instance->state, argument)) {
        return false;
    }
    // Set last, so that a failed create leaves the slot free.
    instance->tag = tag;
    return true;
}

void kvusCoreEffectInstanceDestroy(int number) {
    if (Instance* instance = FindInstance(number)) {
        if (const EffectRecord* effect = g_effects.Find(instance->tag); effect && effect->destroy) {
            effect->destroy(instance->state);
        }
        instance->tag = 0;
    }
}

bool kvusCoreEffectInstanceSetParams(int number, const void* parameters) {
    const EffectRecord* effect = g_effects.Find(kvusCoreEffectInstanceGetTag(number));
    return effect && effect->setParameters && effect->setParameters(kvusCoreEffectInstanceGetState(number), parameters);
}

bool kvusCoreEffectInstanceIsUsed(int number) {
    return kvusCoreEffectInstanceGetTag(number) != 0;
}

Tag kvusCoreEffectInstanceGetTag(int number) {
    const Instance* instance = FindInstance(number);
    return instance ? instance->tag : 0;
}

void* kvusCoreEffectInstanceGetState(int number) {
    Instance* instance = FindInstance(number);
    // A free slot gives a pointer too; its tag tells whether an effect lives there.
    return instance ? instance->state : nullptr;
}
