// A snapshot of the store's figures, which can be had while the store is at work.
#pragma once

#include "APP/Network/MakerService/engine/Store/StoreFormat.h"

namespace kovra {

struct VersionRow {
    bool IsDone() const { return stored == size; }

    Version version = 0;
    bool isTableResident = false;
    std::uint64_t size = 0;
    std::uint64_t stored = 0;  ///< Bytes in the chunks that are held.
};

struct StoreStatus {
    std::span<const VersionRow> Rows() const { return std::span(rows).first(versionCount); }

    /// A row of zeros for a version that is not stored.
    VersionRow RowOf(Version version) const;
    Version StoreProgressOfMajor(std::uint32_t major) const;  ///< Or kNoSuchMajor.
    Version StoreProgressNewest() const { return Rows().empty() ? 0 : Rows().back().version; }

    // These pass over the majors below the least.

    bool StoreProgressAllDone() const { return StoreProgressFirstOpen() == 0; }
    /// That version and all before it.
    bool StoreProgressIsDone(Version version) const;
    Version StoreProgressNewestDone() const;
    Version StoreProgressFirstOpen() const;
    std::uint64_t StoreProgressRemaining() const;

    bool openFlag = false;
    int fileError = 0;
    std::uint64_t capacity = 0;
    std::uint64_t usedEnd = 0;
    std::uint64_t unflushedTotal = 0;  ///< Bytes of whole chunks that wait to be written.
    std::uint32_t minMajor = 0;

    std::uint32_t versionCount = 0;
    std::array<VersionRow, kMaxVersions> rows{};

    struct Check {
        bool isActive = false;
        std::uint32_t done = 0;  ///< Chunks.
        std::uint32_t total = 0;
    } check;

    /// The last version in which the opening found written data.
    struct Scan {
        Version version = 0;
        std::uint64_t size = 0;
        std::uint64_t dataEnd = 0;
    } scan;

    bool isImporting = false;

    struct Export {
        bool isActive = false;
        Version version = 0;
        std::uint64_t done = 0;  ///< Bytes.
        std::uint64_t total = 0;
    } exporting;
};

}  // namespace kovra
