/*
 * Turns a configuration image into a Config. ParseConfig checks the signature, then reads the
 * levels and the tables through one reader, whose state is looked at once, after the last table.
 * Everything goes into a local copy, which replaces the caller's only when the checks have passed.
 */
#include "sound/Core/Config.h"

namespace QO::Sound2 {
namespace {

template <typename Record, size_t Capacity>
void ReadTable(common::ByteReader& reader, const ConfigTable& place, RecordTable<Record, Capacity>& table) {
    // The stated count is kept even beyond Capacity, so that Fits can refuse it later; Records()
    // limits the loop to the places in storage.
    table.count = place.count;
    // An empty table's offset is not used, so it need not be valid.
    if (place.count != 0) {
        reader.Seek(place.offset);
    }
    for (size_t i = 0; i < table.Records().size(); ++i) {
        table.storage[i] = reader.Read<Record>();
    }
}

}  // namespace

qoSound2Result ParseConfig(common::ByteSpan image, Config& config) {
    if (image.empty()) {
        return kNullConfig;
    }
    common::ByteReader reader(image);
    const auto header = reader.Read<ConfigHeader>();
    if (header.signature.version != ConfigSignature().version) {
        return kBadConfigVersion;
    }
    if (header.signature.kind != ConfigSignature().kind) {
        return kBadConfigKind;
    }

    Config read;
    reader.Seek(header.levelsOffset);
    read.levels = reader.Read<LevelRecord>();
    ReadTable(reader, header.buses, read.buses);
    ReadTable(reader, header.fxBuses, read.fxBuses);
    ReadTable(reader, header.effects, read.effects);
    ReadTable(reader, header.groups, read.groups);
    ReadTable(reader, header.outputModes, read.outputModes);
    ReadTable(reader, header.duckers, read.duckers);
    ReadTable(reader, header.angleCurves, read.angleCurves);

    // Too many groups or output modes have codes of their own, which applying gives.
    if (!reader.IsOk() || !read.buses.Fits() || !read.fxBuses.Fits() || !read.effects.Fits() || !read.duckers.Fits() ||
        !read.angleCurves.Fits()) {
        return kFailed;
    }
    config = read;
    return kOk;
}

}  // namespace QO::Sound2
