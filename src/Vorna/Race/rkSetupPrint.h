// Describes a race's set-up in text: at a column and a row of the debug page, or by default on standard output.
#pragma once

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkConfig.h"

namespace rk {

inline constexpr int kChampArgPageCount = 4;

/// The mode, the link, the car, the race field and the mode's own block.
void PrintSetup(const SConfig& config, int column = kConsole, int row = kConsole);

void PrintCarInfo(const SConfig& config, int column = kConsole, int row = kConsole);
void PrintRaceField(const SConfigRaceField& field, int column = kConsole, int row = kConsole);
void PrintStory(const SConfigStory& story, int column = kConsole, int row = kConsole);
void PrintBattle(const SConfigBattle& battle, int column = kConsole, int row = kConsole);
void PrintTimeAttack(const SConfigTimeAttack& timeAttack, int column = kConsole, int row = kConsole);
void PrintTarget(const SConfigTarget& target, int column = kConsole, int row = kConsole);
void PrintSampling(const SConfigSampling& sampling, int column = kConsole, int row = kConsole);
void PrintChampArg(const SConfigChampArg& arguments, int page, int column = kConsole, int row = kConsole);

}  // namespace rk
