/*
 * Builds the stored form of a save copy and checks it on the way back, with one seed for both
 * checksums.
 */
#include "APP/System/File/SavePackFormat.h"

#include "APP/System/Data/Compress.h"
#include "common/ByteWriter.h"

namespace Sys::Utility {

common::Bytes MakeSavePack(common::ByteSpan body) {
    common::ByteWriter writer;
    writer.Write(SavePackHead{.checksum = VXL::Adler32(body, SavePackHead::kChecksumSeed)});
    writer.WriteBytes(body);
    return writer.Take();
}

SavePackVerdict CheckSavePack(common::ByteSpan file) {
    common::ByteReader reader(file);
    const auto head = reader.Read<SavePackHead>();
    const common::ByteSpan body = reader.ReadBytes(reader.Remaining());
    // Tested before the checksum, so a file of exactly 8 bytes, a head with no body, is TooShort
    // and not Damaged.
    if (body.empty()) {
        return SavePackVerdict::TooShort;
    }
    const bool intact =
        head.version == SavePackHead::kVersion && head.checksum == VXL::Adler32(body, SavePackHead::kChecksumSeed);
    return intact ? SavePackVerdict::Good : SavePackVerdict::Damaged;
}

}  // namespace Sys::Utility
