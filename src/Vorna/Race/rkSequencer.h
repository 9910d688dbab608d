// The sequencer owns the one race of the process. Main thread only.
#pragma once

#include "Vorna/Interface/rkConfig.h"

namespace rk {

struct SRaceField;

/// Ignored while a race exists.
void SeqInit(const SConfig* config);
/// The pad may be null.
void SeqExec(const SSeqInput* input, const SPadInput* pad);
/// Both may be null.
void SeqEnd(char* ghostBuffer, int* ghostSize);

/// Null without a race.
const SRaceField* GetRaceField();

}  // namespace rk
