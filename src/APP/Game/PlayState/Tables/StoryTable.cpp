/*
 * Builds the story's episodes from the race library's story files, the sound manager's music and
 * the small tables below, and keeps them for the rest of the run. The first GetStoryEpisodeEntry
 * call makes all entries at once and, by way of GetStoryPart, loads every series, so the library
 * and the sound manager must be ready by then. Later changes in either don't reach the stored
 * entries. Series and episode numbers drift apart, because an episode in two parts uses up two
 * series.
 */
#include "APP/Game/PlayState/Tables/StoryTable.h"

#include <algorithm>
#include <string_view>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "Vorna/Interface/rkNames.h"
#include "Vorna/Story/rkStoryConfig.h"

namespace Mode {
namespace {

using Entry = StoryEpisodeEntry;

struct CharacterCar {
    std::string_view name;  ///< How the character's name begins, after its episode number.
    int carId;
};

constexpr int kIconCar = 145;
constexpr int kExtrasCar = 96;  ///< For a character without a car of its own.

// Matched by prefix from the top, so a name that begins another one must stand after it.
constexpr CharacterCar kCharacterCars[] = {
    {"Torvi", 109},    {"Pendrake", 155}, {"Selwa", 98},     {"Zevlet", 119}, {"Lutrin", 160},      {"Varnick", 112},
    {"Exciting", 103}, {"Ilvie", 125},    {"Estavel", 97},   {"Fendro", 121}, {"Yask", 142},        {"Corvane", 105},
    {"Drisko", 94},    {"Bubbo", 149},    {"Velvette", 143}, {"Crann", 104},  {"Granet", 88},       {"Ondrel", 90},
    {"Felbrand", 93},  {"Trimmo", 92},    {"Pavra", 89},     {"Morvi", 133},  {"Quomby", kIconCar}, {"Lisset", 134},
    {"Bruel", 127},    {"FunikiA", 150},  {"FunikiB", 129},  {"Dorsan", 118}, {"Crew", 117},        {"Thask", 126},
    {"Sunnel", 108},
};

struct EpisodeEvents {
    int episode;
    unsigned finishFlags;
    unsigned displayFlags;
};

constexpr EpisodeEvents kEpisodeEvents[] = {
    {9, 0, Entry::kSpecialFinish | Entry::kSpecialFinishByNight},
    {19, Entry::kFinishTypeA, 0},
    {39, Entry::kFinishTypeA, 0},
    {59, Entry::kFinishTypeA, 0},
};

constexpr int kEpisodesAtDaybreak[] = {6, 13, 21, 26, 34, 41, 50, 58};

int GetCharacterCar(int character) {
    const char* fullName = rkGetStoryCharacterName(character);
    std::string_view name = fullName != nullptr ? fullName : "";
    // Without an underscore find gives npos, and npos + 1 wraps to 0, so the whole name stays.
    name.remove_prefix(name.find('_') + 1);
    const auto row =
        std::ranges::find_if(kCharacterCars, [name](const auto& car) { return name.starts_with(car.name); });
    return row != std::end(kCharacterCars) ? row->carId : kExtrasCar;
}

StoryPart LoadPart(int series) {
    const rk::SStorySeries text = rk::LoadStorySeries(rk::GetStorySeriesPath(), series);
    StoryPart part{.field = text.raceField};
    // Area 0 is taken as no start given. The stage's first area is filled in before MakeEntry
    // hands the field to FindStoryStage, which rates ramps by that start.
    if (part.field.eStartAreaId == 0) {
        part.field.eStartAreaId = rkGetStageFirstArea(part.field.eStage);
    }
    // The file's count is capped at kMaxRivals, and places past it keep their defaults.
    for (int rival = 0; rival < std::min(text.nCharacterNum, rk::kMaxRivals); ++rival) {
        part.character[rival] = text.eCharacter[rival];
        part.rivalCarId[rival] = GetCharacterCar(text.eCharacter[rival]);
    }
    return part;
}

Entry MakeEntry(int episode, int series) {
    const StoryPart& part = GetStoryPart(series);
    Entry entry;
    entry.rivalCarId = part.rivalCarId;
    entry.rivalKind = part.character;
    entry.series = series;
    entry.hasSecondPart = std::string_view(rkGetEpisodeName(series)).ends_with('A');
    entry.stage = FindStoryStage(part.field);
    entry.night = std::ranges::count(kEpisodesAtDaybreak, episode) == 0;

    // Each collection is played through in order.
    for (int type = kRaceBgm; type <= kRivalBgm; ++type) {
        // The count is a divisor, so it must not be zero. With 8 tunes, episode 7 gets number 7
        // and, as its second, number 0.
        const int count = SoundManager::GetBGMNum(type);
        entry.bgm[type] = {SoundManager::GetBGMID(type, episode % count),
                           SoundManager::GetBGMID(type, (episode + 1) % count)};
    }
    if (const auto events = std::ranges::find(kEpisodeEvents, episode, &EpisodeEvents::episode);
        events != std::end(kEpisodeEvents)) {
        entry.finishFlags = events->finishFlags;
        entry.displayFlags = events->displayFlags;
    }
    return entry;
}

}  // namespace

const StoryPart& GetStoryPart(int series) {
    static const auto parts = [] {
        std::array<StoryPart, rk::kEpisodeCount> loaded;
        // Series are numbered from 1. Row 0 stays a default part, which is also what an index
        // outside the table gets.
        for (int each = 1; each < rk::kEpisodeCount; ++each) {
            loaded[each] = LoadPart(each);
        }
        return loaded;
    }();
    return parts[static_cast<size_t>(series) < parts.size() ? series : 0];
}

const StoryEpisodeEntry& GameInfo::GetStoryEpisodeEntry(int episode) {
    static const auto entries = [] {
        std::array<Entry, kStoryEpisodeCount> made;
        int series = 1;
        for (int each = 0; each < kStoryEpisodeCount; ++each) {
            made[each] = MakeEntry(each, series);
            // If series 1 has a second part, episode 1 begins at series 3. Each step needs the
            // entry just made, so the episodes have to be built in order.
            series += made[each].hasSecondPart ? 2 : 1;
        }
        return made;
    }();
    return entries[static_cast<size_t>(episode) < entries.size() ? episode : 0];
}

bool GameInfo::TestCarSpecFlag(int carId, unsigned flags) {
    // Any other car gives false, whatever flags are asked for.
    return carId == kIconCar && (flags & kCarHasRivalIcon) != 0;
}

}  // namespace Mode
