// What the rest of the library needs of the streams.
#pragma once

namespace QO::Sound2 {

class Ducking;

/// Adds the level of every playing stream; false when there is none.
bool MeterStreams(Ducking& ducking);

int GetStreamThreadPriority();

}  // namespace QO::Sound2
