// The library's own copy of its configuration.
#pragma once

#include "sound/Format/ConfigFormat.h"

namespace QO::Sound2 {

template <typename Record, size_t Capacity>
struct RecordTable {
    uint32_t count = 0;  ///< As the image states it.
    std::array<Record, Capacity> storage = {};

    bool Fits() const { return count <= Capacity; }
    std::span<const Record> Records() const { return std::span(storage).first(std::min<size_t>(count, Capacity)); }
};

struct Config {
    LevelRecord levels;
    RecordTable<BusRecord, kBusMax> buses;
    RecordTable<FxBusRecord, kFxBusMax> fxBuses;
    RecordTable<EffectRecord, kEffectMax> effects;
    RecordTable<GroupRecord, kGroupMax> groups;
    RecordTable<OutputModeRecord, kOutputModeMax> outputModes;
    RecordTable<DuckerRecord, kDuckerMax> duckers;
    RecordTable<AngleCurveRecord, kAngleCurveMax> angleCurves;
};

/// Leaves `config` as it was when the image is refused.
qoSound2Result ParseConfig(common::ByteSpan image, Config& config);

}  // namespace QO::Sound2
