/*
 * Prints a race configuration as a column of text blocks, for reading on screen. PrintSetup places
 * the blocks at fixed row offsets and picks the one that belongs to the game mode; the block
 * printers take their own start position and count rows down from it, so they can also be used
 * alone. Since a block does not report how many rows it used, the offsets have to agree with the
 * number of lines printed. PrintChampArg stands apart from PrintSetup and shows one page of a
 * longer list.
 */
#include "Vorna/Race/rkSetupPrint.h"

#include <algorithm>

#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

// From the set-up's first row and column.
constexpr int kCarRow = 3;
// The car block starts at row 3 and prints five lines, rows 3 to 7, so this is the first free row.
// A line added to that block means moving this offset and those after it.
constexpr int kFieldRow = 8;
// Follows the five lines of the race field block, rows 8 to 12.
constexpr int kModeRow = 13;
// Follows the six lines of the target block, rows 13 to 18. The battle block runs past this row,
// which does no harm because the sampling block is printed in Target mode only.
constexpr int kSamplingRow = 19;
// "Send:NULL!" is ten characters long, so the receive text begins right after the longer of the
// two send texts.
constexpr int kReceiveColumn = 10;

const char* CarName(const SConfigCarInfo& car) {
    return NameOrNone(rkGetCarTypeName(car.eCarType));
}

void PrintLinkBuffers(const SConfig& config, int column, int row) {
    PrintAt(column, row, "Send:%s", config.pSend != nullptr ? "ok" : "NULL!");
    // Only the first null buffer is reported: with 0 and 2 missing, the line names 0, and 2 shows
    // up once 0 is set.
    const auto missing = std::ranges::find(config.pRecv, nullptr);
    if (missing != config.pRecv.end()) {
        PrintAt(column + kReceiveColumn, row, "/Recv[%d]:NULL!", static_cast<int>(missing - config.pRecv.begin()));
    } else {
        PrintAt(column + kReceiveColumn, row, "/Recv[]:ok\n");
    }
}

}  // namespace

void PrintSetup(const SConfig& config, int column, int row) {
    PrintAt(column, row, "<Mode>: %s\n", NameOrNone(rkGetGameModeName(config.GameMode)));
    PrintAt(column, row + 1, " RndSeed= %8x\n", config.nRndSeed);
    PrintLinkBuffers(config, column, row + 2);
    PrintCarInfo(config, column, row + kCarRow);
    PrintRaceField(config.raceField, column, row + kFieldRow);
    // At most one mode block is printed, since they share the same rows. A mode that matches no
    // branch ends after the race field.
    if (config.GameMode == EGameMode::Story) {
        PrintStory(config.story, column, row + kModeRow);
    } else if (IsLinkedMode(config.GameMode)) {
        PrintBattle(config.battle, column, row + kModeRow);
    } else if (config.GameMode == EGameMode::TimeAttack) {
        PrintTimeAttack(config.timeAttack, column, row + kModeRow);
    } else if (config.GameMode == EGameMode::Target) {
        PrintTarget(config.target, column, row + kModeRow);
        PrintSampling(config.sampling, column, row + kSamplingRow);
    }
}

// The row is a copy, so counting it up here leaves the caller's value alone; the same holds for
// the other block printers.
void PrintCarInfo(const SConfig& config, int column, int row) {
    PrintAt(column, row++, "   ---<MyCar>---\n");
    PrintAt(column, row++, "CarType: %s / %s \n", CarName(config.myCar),
            NameOrNone(rkGetTransmissionName(config.eTransMission)));
    PrintAt(column, row++, "(p,h)=(%d,%d)  \n", config.nTunePower, config.nTuneHandling);
    PrintAt(column, row++, "bCard: %s \n", BoolName(config.bIsCardPlay));
    PrintAt(column, row++, "bRet,bRev: %s,%s \n", BoolName(config.bRetireEnable), BoolName(config.bRev));
}

void PrintRaceField(const SConfigRaceField& field, int column, int row) {
    PrintAt(column, row++, "   ---<RaceField>---\n");
    PrintAt(column, row++, "Stage: %s \n", NameOrNone(rkGetStageName(field.eStage)));
    PrintAt(column, row++, "Start/ %s \n", NameOrNone(rkGetAreaName(field.eStartAreaId)));
    // The configuration holds lengths in another unit, so they are scaled for display; the format
    // rounds to whole metres.
    PrintAt(column, row++, "    az: %5.0f px:%5.0f \n", field.fStartAZ * kToMetres, field.fStartPX * kToMetres);
    PrintAt(column, row++, "GoalOdo: %5.0f \n", field.fGoalOdo * kToMetres);
}

void PrintStory(const SConfigStory& story, int column, int row) {
    PrintAt(column, row++, "   ---<Story>---\n");
    PrintAt(column, row++, "Series:%s Lap:%d Loss:%d \n", NameOrNone(rkGetEpisodeName(story.eSeries)), story.nLap,
            story.nLoss);
    PrintAt(column, row++, "CharNum: [%d] \n", story.nCharacterNum);
    // Goes through the whole array, whatever the character number printed above says, so the
    // block's height does not depend on it.
    for (const SConfigCarInfo& car : story.rivalCar) {
        PrintAt(column, row++, " %s \n", CarName(car));
    }
}

void PrintBattle(const SConfigBattle& battle, int column, int row) {
    PrintAt(column, row++, "   ---<Battle>---\n");
    PrintAt(column, row++, "Ramp: %s\n", NameOrNone(rkGetRampName(battle.eRamp)));
    // The cast cuts the fraction off instead of rounding, so 999.9 shows as 999, unlike the
    // distances in the race field block.
    PrintAt(column, row++, "Dist: %d\n", static_cast<int>(battle.fDistance * kToMetres));
    PrintAt(column, row++, "NoBoost: %s \n", BoolName(battle.bNoBoost));
    PrintAt(column, row++, "nSelfPcb[%d] No:%d)\n", battle.nSelfPcbId, battle.nSelfPlayerNo);
    PrintAt(column, row++, "RivalNum: [%d] \n", battle.nRivalNum);
    // Prints every rival place, not just the first nRivalNum, so entries beyond that number appear
    // too.
    for (int i = 0; i < kMaxRivals; ++i) {
        PrintAt(column, row++, "pcb[%d]  No:%d (p,h)=(%d,%d) %s \n", battle.nRivalPcbId[i], battle.nRivalPlayerNo[i],
                battle.nRivalTunePower[i], battle.nRivalTuneHandling[i], CarName(battle.rivalCar[i]));
    }
}

void PrintTimeAttack(const SConfigTimeAttack& timeAttack, int column, int row) {
    PrintAt(column, row++, "   ---<TimeAttack>---\n");
    PrintAt(column, row++, "Stage: %s \n", NameOrNone(rkGetStageName(timeAttack.eStage)));
    PrintAt(column, row++, "bOther: %s \n", BoolName(timeAttack.bOtherIsExist));
}

void PrintTarget(const SConfigTarget& target, int column, int row) {
    PrintAt(column, row++, "   ---<Target>---\n");
    PrintAt(column, row++, "Ramp: %s\n", NameOrNone(rkGetRampName(target.eRamp)));
    PrintAt(column, row++, "(p,h)=(%d,%d) %s \n", target.nTunePower, target.nTuneHandling, CarName(target.car));
    PrintAt(column, row++, "liveHour: %d,  %s\n", target.nLiveHour, target.bCrown ? "Crown !!" : "---");
    PrintAt(column, row++, "%s\n", target.nTrail != 0 ? "Trail" : "Bare");
    PrintAt(column, row++, "%s\n", target.bChampMode ? "CHAMP-MODE !" : "not champ.");
}

void PrintSampling(const SConfigSampling& sampling, int column, int row) {
    PrintAt(column, row++, "   ---<Sampling>---\n");
    // Tells only whether a file name was given; the file itself is not looked for.
    PrintAt(column, row++, "File:  %s \n", sampling.pFileName != nullptr ? "Exist." : "null !!");
}

void PrintChampArg(const SConfigChampArg& arguments, int page, int column, int row) {
    // An integer division, so the count must be a multiple of the page count for the last
    // arguments to appear on a page.
    constexpr int kPageSize = SConfigChampArg::kCount / kChampArgPageCount;
    // A page out of range shows the nearest valid one, -1 becoming 0, which keeps the index below
    // inside the array. The heading prints the page after this correction.
    page = std::clamp(page, 0, kChampArgPageCount - 1);
    PrintAt(column, row++, "--<ChampArg>-\n");
    PrintAt(column, row++, "Enable: %s \n", BoolName(arguments.bEnable));
    PrintAt(column, row++, "Arg<Page %d>", page);
    // The number shown is the index in the whole list, not on the page: with a page size of 8,
    // page 1 would list 8 to 15.
    for (int i = page * kPageSize; i < (page + 1) * kPageSize; ++i) {
        PrintAt(column, row++, "%2d>%f", i, arguments.fArg[i]);
    }
}

}  // namespace rk
