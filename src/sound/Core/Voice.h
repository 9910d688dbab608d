// One element of a key-on: as it is asked for, and as it sounds.
#pragma once

#include "sound/Api/Voices.h"
#include "sound/Core/ChannelAdapter.h"
#include "sound/Core/Placement.h"

namespace QO::Sound2 {

using VoiceState = qoSound2VoiceState;

struct Request {
    qoSound2Handle handle = 0;  ///< 0: none.
    int slot = -1;
    Tone tone;
    qoSound2KeyOnParam param;      ///< Its group is the one in force, never "the tone's own".
    std::optional<Scene3D> scene;  ///< Set for a 3D key-on.
    bool pausedByHandle = false;

    const ToneParameters& Parameters() const { return tone.record.parameters; }
};

/// The tone's values with their random parts, drawn at the key-on.
struct DrawnValues {
    float decibel = 0;
    float pan = 0;
    float pitch = 0;
    float focus = 1;
};

struct Voice {
    Request request;
    VoiceState state = VoiceState::Free;
    VoiceState stateBeforePause = VoiceState::Free;
    bool loopEnded = false;
    DrawnValues drawn;
    std::optional<Placement> placement;  ///< Set for a 3D voice.
    int64_t playMs = 0;
    int64_t releaseMs = 0;
    float levelDecibel = kSilentDecibel;  ///< Without its bus chain: what the meters add up.

    bool IsActive() const { return request.handle != 0; }
    bool IsAvailable() const { return state == VoiceState::Free || state == VoiceState::Finished; }

    /// Lowered by distance for a 3D voice.
    int Priority() const;

    /// Nothing when its bus is not usable.
    std::optional<MixParameters> ComputeMix();
};

}  // namespace QO::Sound2
