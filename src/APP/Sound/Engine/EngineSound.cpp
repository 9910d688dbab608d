/*
 * Keeps the parsed tables, the bank bindings and at most one engine model as globals behind free
 * functions. InitializeSound has to succeed first: without tables the index checks refuse every
 * load. EngSndLoad builds the voices and the model, EngSndFrame passes every second call on to it,
 * and EngSndRelease ends it and its loops.
 */
#include "APP/Sound/Engine/EngineSound.h"

#include <utility>

#include "APP/Sound/Engine/EngineModel.h"
#include "APP/System/File/FilePack.h"
#include "common/ByteReader.h"
#include "sound/Api/Types.h"

namespace Engine {
namespace {

using QO::Sound2::IsIndex;

constexpr int kUnbound = -1;
constexpr int kMisfireRequestId = kVoiceCount;  ///< The loops take the ids below it; there is one bang at a time.

std::optional<SoundTables> g_tables;
EngineMap g_map;
std::array<int, kBankIndexCount> g_banks = {kUnbound, kUnbound, kUnbound, kUnbound};

/// Not a smart pointer: its voices need the sound service, which is gone when static objects are destroyed.
EngineModel* g_pModel = nullptr;
bool g_bSkipsThisFrame = false;
int g_niLatchedEvents = 0;

template <typename Parse>
auto Load(const char* path, Parse parse) {
    using Sys::Utility::FilePack;
    // Parsed inside this expression, because a temporary reader is gone after it; the parsers keep
    // copies, not views of the text.
    return parse(common::AsText(FilePack::CreateReader(path, FilePack::Mode::Sync)->GetBytes()));
}

// The voice keeps a reference to the g_banks entry, not its present value, so g_banks has to
// outlive it.
std::unique_ptr<CSound> EngSndCreateVoice(BankIndex kind, int number, int tone) {
    return std::make_unique<CSoundImpl>(g_banks[kind], tone, kind == kMisfireBank ? kMisfireRequestId : number);
}

}  // namespace

bool InitializeSound() {
    if (g_tables) {
        return true;
    }
    std::optional<SoundTables> tables = Load("sim:data/SOUND/emtis.tbl", ParseSoundTables);
    std::optional<EngineMap> map = Load("sim:data/SOUND/engmap.tbl", ParseEngineMap);
    // Both or neither, so that a failed load changes nothing and a later call tries again.
    if (tables && map) {
        g_tables = std::move(tables);
        g_map = std::move(*map);
    }
    return g_tables.has_value();
}

int GetCarTypeMax() {
    return std::ssize(g_map) - 1;
}

int GetTuneLevelMax() {
    return kTuneLevelCount - 1;
}

// Without tables this is -1, which leaves EngSndLoad a range of 0 and so no index to accept.
int GetSoundSetMax() {
    return g_tables ? std::ssize(g_tables->engines) - 1 : -1;
}

int GetSoundSubSetMax() {
    return g_tables ? std::ssize(g_tables->tunes) - 1 : -1;
}

bool EngSndBindBank(int index, int bank) {
    if (!IsIndex(index, kBankIndexCount)) {
        return false;
    }
    g_banks[index] = bank;
    return true;
}

bool EngSndUnbindBank(int index) {
    return EngSndBindBank(index, kUnbound);
}

bool EngSndLoadEx(int player, int carType, int tuneLevel) {
    if (!IsIndex(carType, g_map.size()) || !IsIndex(tuneLevel, kTuneLevelCount)) {
        return false;
    }
    const EngineChoice choice = g_map[carType][tuneLevel];
    return EngSndLoad(player, choice.engine, choice.tune);
}

bool EngSndLoad(int player, int engine, int tune) {
    if (player != 0 || !IsIndex(engine, GetSoundSetMax() + 1) || !IsIndex(tune, GetSoundSubSetMax() + 1)) {
        return false;
    }
    // Comes after the checks, so that bad numbers leave the current engine running, and before the
    // new model plays, since both use the same request ids and a late KeyOff would stop the new
    // loops.
    EngSndRelease(player);
    EngineVoices voices;
    for (int number = 0; number < kVoiceCount; ++number) {
        if (const int tone = g_tables->engines[engine].voices[number].tone; tone != kNoTone) {
            voices.loops[number] = EngSndCreateVoice(kEngineBank, number, tone);
        }
    }
    for (int tone = 0; tone < g_tables->constants.misfireToneCount; ++tone) {
        voices.bangs.push_back(EngSndCreateVoice(kMisfireBank, tone, tone));
    }
    g_pModel = new EngineModel(*g_tables, {engine, tune}, std::move(voices));
    return true;
}

bool EngSndReset(int player) {
    if (player == 0 && g_pModel) {
        g_pModel->Reset();
    }
    return player == 0;
}

bool EngSndFrame(int player, int revolutions, int speedKmh, int events) {
    // A press on the skipped call and kGearChangeA on the next reach Step together as 1 | 4 = 5;
    // revolutions and speed come from the second call alone.
    g_bSkipsThisFrame = !g_bSkipsThisFrame;
    if (g_bSkipsThisFrame) {
        g_niLatchedEvents = events;
        return true;
    }
    return player == 0 && g_pModel && g_pModel->Step(revolutions, speedKmh, events | g_niLatchedEvents);
}

void EngSndRelease(int player) {
    if (player == 0) {
        delete std::exchange(g_pModel, nullptr);
    }
}

}  // namespace Engine
