// Where the speakers stand, and the controls of the output device.
#pragma once

#include <array>

#include "sound/Api/Types.h"

struct qsAdrvControls;

/// Degrees, indexed by QO::Sound2::Speaker.
using qoSound2SpeakerLayout = std::array<int, QO::Sound2::kSpeakerCount>;
using qoSound2SpeakerAngles = std::array<float, QO::Sound2::kSpeakerCount>;

qoSound2Result qoSound2SetOutputMode(int mode);
int qoSound2GetOutputMode();

/// A mode's layout says which speakers exist: a rear speaker at its front speaker's angle is folded into it.
qoSound2Result qoSound2SetOutputModeLayout(int mode, int left, int right, int centre, int rearLeft, int rearRight);
qoSound2Result qoSound2GetOutputModeLayout(int mode, qoSound2SpeakerLayout* layout);

/// A mode's working angles, which become current when the mode is selected.
qoSound2Result qoSound2SetSpeakerAngles(int mode, float left, float right, float centre, float rearLeft,
                                        float rearRight);
qoSound2Result qoSound2SetSpeakerAngle(int mode, int speaker, float angle);
qoSound2Result qoSound2ResetSpeakerAngles(int mode);
qoSound2Result qoSound2GetSpeakerAngles(int mode, qoSound2SpeakerAngles* angles);
qoSound2Result qoSound2GetSpeakerAngle(int mode, int speaker, float* angle);
qoSound2Result qoSound2SetCurrentSpeakerAngles(float left, float right, float centre, float rearLeft, float rearRight);
qoSound2Result qoSound2GetCurrentSpeakerAngles(qoSound2SpeakerAngles* angles);

/// The driver's mixer controls, 0 to 15. Without a device, getters answer 0 and the setter does nothing.
uint32_t qoSound2GetHwMixerMax(int control);
void qoSound2SetHwMixer(int control, uint32_t left, uint32_t right);
void qoSound2GetHwMixer(int control, uint32_t* left, uint32_t* right);
int qoSound2GetHwMixerStatus(qsAdrvControls* controls);
int qoSound2GetOutputChannelCount();
