// A snapshot of the store's status block, which can be had while the store is at work.
#pragma once

#include "APP/Network/MakerService/engine/Store/StoreFormat.h"

namespace kovra {

class StoreStatus {
public:
    // The version rows: one for each version of the store, in its order.

    std::uint32_t StoreProgressCount() const { return m_versionCount; }
    Version StoreProgressVersionAt(std::uint32_t index) const;  ///< 0 beyond the count.
    Version StoreProgressNewest() const { return m_versionCount != 0 ? m_rows[m_versionCount - 1].version : 0; }
    Version StoreProgressOfMajor(std::uint32_t major) const;  ///< Or kNoSuchMajor.
    int StoreProgressIndex(Version version) const;            ///< Or -1.
    /// These give 0 for a version that is not stored.
    std::uint64_t StoreProgressReceived(Version version) const;  ///< Bytes in the chunks that are held.
    std::uint64_t StoreProgressSize(Version version) const;
    bool StoreProgressFlag(Version version) const;  ///< Its chunk table is in memory.

    // These pass over the majors below the least.

    bool StoreProgressAllDone() const { return StoreProgressFirstOpen() == 0; }
    /// That version and all before it.
    bool StoreProgressIsDone(Version version) const;
    Version StoreProgressNewestDone() const;
    Version StoreProgressFirstOpen() const;
    std::uint64_t StoreProgressRemaining() const;

    // The store's figures.

    /// Set by every opening, also one that failed; cleared by a file error or by closing.
    bool StoreOpenFlag() const { return m_bOpenFlag; }
    int StoreLastFileError() const { return m_niFileError; }  ///< errno; 0 while there has been none.
    std::uint64_t StoreSize() const { return m_uiSize; }      ///< The configured size, or the device's for 0.
    std::uint64_t StoreUsedEnd() const { return m_uiUsedEnd; }
    std::uint64_t StoreUnflushedTotal() const { return m_uiUnflushedTotal; }  ///< Bytes of whole chunks not written.
    std::uint32_t StoreMinMajor() const { return m_minMajor; }

    /// The check at the start, in chunks.
    bool StoreChkFlag() const { return m_check.isActive; }
    std::uint32_t StoreChkDone() const { return m_check.done; }
    std::uint32_t StoreChkTotal() const { return m_check.total; }

    /// The last version in which the opening found written data, and about where those end; 0 when none.
    Version StoreScanVersion() const { return m_scan.version; }
    std::uint64_t StoreScanSize() const { return m_scan.size; }
    std::uint64_t StoreScanDataEnd() const { return m_scan.dataEnd; }

    bool StoreImporting() const { return m_bImporting; }
    bool StoreExporting() const { return m_export.isActive; }
    Version StoreExportVersion() const { return m_export.version; }
    std::uint64_t StoreExportDone() const { return m_export.done; }  ///< Bytes.
    std::uint64_t StoreExportTotal() const { return m_export.total; }

private:
    friend class ChunkStore;

    struct VersionRow {
        bool IsDone() const { return stored == size; }

        Version version = 0;
        bool isTableResident = false;
        std::uint64_t size = 0;
        std::uint64_t stored = 0;  ///< Bytes in the chunks that are held.
    };

    std::span<const VersionRow> Rows() const { return std::span(m_rows).first(m_versionCount); }
    /// A row of zeros for a version that is not stored.
    VersionRow RowOf(Version version) const;
    /// From the first whose major is not below the least.
    std::span<const VersionRow> CountedRows() const;

    bool m_bOpenFlag = false;
    int m_niFileError = 0;
    std::uint64_t m_uiSize = 0;
    std::uint64_t m_uiUsedEnd = 0;
    std::uint64_t m_uiUnflushedTotal = 0;
    std::uint32_t m_minMajor = 0;

    std::uint32_t m_versionCount = 0;
    std::array<VersionRow, kMaxVersions> m_rows{};

    struct Check {
        bool isActive = false;
        std::uint32_t done = 0;
        std::uint32_t total = 0;
    } m_check;

    struct Scan {
        Version version = 0;
        std::uint64_t size = 0;
        std::uint64_t dataEnd = 0;
    } m_scan;

    bool m_bImporting = false;

    struct Export {
        bool isActive = false;
        Version version = 0;
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    } m_export;
};

}  // namespace kovra
