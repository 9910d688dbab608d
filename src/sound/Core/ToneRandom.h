// The chance in a key-on. One unseeded sequence for the whole process, so that every run sounds the same.
#pragma once

namespace QO::Sound2 {

/// True in `percent` of 100 draws.
bool DrawChance(int percent);

/// Up to `range`, with its sign or, when `eitherSign`, with one that is drawn too.
float DrawDeviation(float range, bool eitherSign);

/// The same in whole numbers: never 0, and halved when it repeats the one before.
int DrawDeviation(int range, bool eitherSign);

}  // namespace QO::Sound2
