#include "APP/Network/MakerService/engine/Store/StoreStatus.h"

namespace kovra {

std::span<const StoreStatus::VersionRow> StoreStatus::CountedRows() const {
    const auto isCounted = [this](const VersionRow& row) { return MajorOf(row.version) >= m_minMajor; };
    return {std::ranges::find_if(Rows(), isCounted), Rows().end()};
}

StoreStatus::VersionRow StoreStatus::RowOf(Version version) const {
    const int index = StoreProgressIndex(version);
    return index >= 0 ? m_rows[index] : VersionRow();
}

Version StoreStatus::StoreProgressVersionAt(std::uint32_t index) const {
    return index < m_versionCount ? m_rows[index].version : 0;
}

Version StoreStatus::StoreProgressOfMajor(std::uint32_t major) const {
    const auto found = std::ranges::find(Rows(), major, [](const VersionRow& row) { return MajorOf(row.version); });
    return found != Rows().end() ? found->version : kNoSuchMajor;
}

int StoreStatus::StoreProgressIndex(Version version) const {
    const auto found = std::ranges::find(Rows(), version, &VersionRow::version);
    return found != Rows().end() ? static_cast<int>(found - Rows().begin()) : -1;
}

std::uint64_t StoreStatus::StoreProgressReceived(Version version) const {
    return RowOf(version).stored;
}

std::uint64_t StoreStatus::StoreProgressSize(Version version) const {
    return RowOf(version).size;
}

bool StoreStatus::StoreProgressFlag(Version version) const {
    return RowOf(version).isTableResident;
}

bool StoreStatus::StoreProgressIsDone(Version version) const {
    for (const VersionRow& row : CountedRows()) {
        if (!row.IsDone() || MajorOf(row.version) >= MajorOf(version)) {
            return row.IsDone() && row.version == version;
        }
    }
    return true;
}

Version StoreStatus::StoreProgressNewestDone() const {
    const std::span<const VersionRow> counted = CountedRows();
    const auto open = std::ranges::find_if_not(counted, &VersionRow::IsDone);
    return open != counted.begin() ? std::prev(open)->version : 0;
}

Version StoreStatus::StoreProgressFirstOpen() const {
    const std::span<const VersionRow> counted = CountedRows();
    const auto open = std::ranges::find_if_not(counted, &VersionRow::IsDone);
    return open != counted.end() ? open->version : 0;
}

std::uint64_t StoreStatus::StoreProgressRemaining() const {
    std::uint64_t remaining = 0;
    for (const VersionRow& row : CountedRows()) {
        remaining += row.size - std::min(row.size, row.stored);
    }
    return remaining;
}

}  // namespace kovra
