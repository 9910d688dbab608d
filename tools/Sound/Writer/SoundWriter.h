// Writes the sound library's configuration images and banks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound/Format/BankFormat.h"
#include "sound/Format/ConfigFormat.h"

namespace tools {

struct SoundConfig {
    QO::Sound2::LevelRecord levels;
    std::vector<QO::Sound2::BusRecord> buses;
    std::vector<QO::Sound2::FxBusRecord> fxBuses;
    std::vector<QO::Sound2::EffectRecord> effects;
    std::vector<QO::Sound2::GroupRecord> groups;
    std::vector<QO::Sound2::OutputModeRecord> outputModes;
    std::vector<QO::Sound2::DuckerRecord> duckers;
    std::vector<QO::Sound2::AngleCurveRecord> angleCurves;
};

common::Bytes WriteSoundConfig(const SoundConfig& config);

/// The types' volume, send and low-frequency columns are in dB. The header's count is filled in.
common::Bytes WriteSound3DConfig(QO::Sound2::Config3DHeader header, std::span<const qoSound2_3DType> types);

struct SoundTone {
    std::vector<float> samples;  ///< -1 to 1, the channels interleaved.
    uint16_t channels = 1;
    uint32_t sampleRate = 48000;
    std::optional<uint32_t> loopStart;  ///< The frame from which it repeats to its end.
    QO::Sound2::ToneParameters parameters;
    uint32_t randomSigns = 0;
    int furtherElements = 0;
    bool asVag = false;  ///< A quarter of the size, but mono, no stream, and looping in whole blocks of 28 samples.
};

/// Any PCM tone of the bank can also be played as a stream.
common::Bytes WriteSoundBank(uint32_t id, std::span<const SoundTone> tones);

/// A tone-string table: the names of a bank's tones, or of the pieces of music, by number. Longer names are cut.
common::Bytes WriteToneNames(std::string_view title, std::span<const std::string> names);

}  // namespace tools
