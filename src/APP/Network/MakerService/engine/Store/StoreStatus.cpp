#include "APP/Network/MakerService/engine/Store/StoreStatus.h"

namespace kovra {
namespace {

std::span<const VersionRow> CountedRows(const StoreStatus& status) {
    const std::span<const VersionRow> rows = status.Rows();
    const auto isCounted = [&status](const VersionRow& row) { return MajorOf(row.version) >= status.minMajor; };
    return {std::ranges::find_if(rows, isCounted), rows.end()};
}

}  // namespace

VersionRow StoreStatus::RowOf(Version version) const {
    const auto found = std::ranges::find(Rows(), version, &VersionRow::version);
    return found != Rows().end() ? *found : VersionRow();
}

Version StoreStatus::StoreProgressOfMajor(std::uint32_t major) const {
    const auto found = std::ranges::find(Rows(), major, [](const VersionRow& row) { return MajorOf(row.version); });
    return found != Rows().end() ? found->version : kNoSuchMajor;
}

bool StoreStatus::StoreProgressIsDone(Version version) const {
    for (const VersionRow& row : CountedRows(*this)) {
        if (!row.IsDone() || MajorOf(row.version) >= MajorOf(version)) {
            return row.IsDone() && row.version == version;
        }
    }
    return true;
}

Version StoreStatus::StoreProgressNewestDone() const {
    const std::span<const VersionRow> counted = CountedRows(*this);
    const auto open = std::ranges::find_if_not(counted, &VersionRow::IsDone);
    return open != counted.begin() ? std::prev(open)->version : 0;
}

Version StoreStatus::StoreProgressFirstOpen() const {
    const std::span<const VersionRow> counted = CountedRows(*this);
    const auto open = std::ranges::find_if_not(counted, &VersionRow::IsDone);
    return open != counted.end() ? open->version : 0;
}

std::uint64_t StoreStatus::StoreProgressRemaining() const {
    std::uint64_t remaining = 0;
    for (const VersionRow& row : CountedRows(*this)) {
        remaining += row.size - std::min(row.size, row.stored);
    }
    return remaining;
}

}  // namespace kovra
