#include "APP/Network/Http/Detail/Shedding.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Sys::Http::Detail {

namespace {

constexpr uint64_t kNoAddress = uint64_t{1} << 32;
constexpr long kLeastCrowd = 2;  ///< Connections of one address; a cabinet opens one at a time.

uint64_t KeyOf(std::optional<uint32_t> address) {
    return address.value_or(kNoAddress);
}

/// Called for each newcomer while a flood lasts: one pass.
std::unordered_map<uint64_t, long> CountByAddress(std::span<const Stranger> strangers) {
    std::unordered_map<uint64_t, long> fromAddress(strangers.size());
    for (const Stranger& stranger : strangers) {
        ++fromAddress[KeyOf(stranger.address)];
    }
    return fromAddress;
}

}  // namespace

bool IsAtAddressShare(std::span<const Stranger> strangers, std::optional<uint32_t> address, size_t arrivals) {
    if (arrivals < kFloodArrivals) {
        return false;
    }
    std::unordered_map<uint64_t, long> fromAddress = CountByAddress(strangers);
    const auto own = fromAddress.find(KeyOf(address));
    if (own == fromAddress.end()) {
        return false;
    }
    const long addresses = static_cast<long>(fromAddress.size());
    const long share = (static_cast<long>(strangers.size()) + addresses - 1) / addresses;
    return own->second >= std::max(share, kLeastCrowd);
}

std::optional<size_t> ChooseStrangerToShed(std::span<const Stranger> strangers) {
    std::unordered_map<uint64_t, long> fromAddress = CountByAddress(strangers);
    const auto keyOf = [](const Stranger& stranger) { return KeyOf(stranger.address); };
    // The smallest rank goes; the index makes the oldest the smallest of equals.
    using Rank = std::tuple<bool, long, long, bool, size_t>;
    std::optional<size_t> chosen;
    Rank chosenRank{};
    for (size_t index = 0; index < strangers.size(); ++index) {
        const Stranger& stranger = strangers[index];
        const Rank rank(!stranger.isReadingRequest, -fromAddress[keyOf(stranger)],
                        -static_cast<long>(stranger.arrivals), stranger.isInHandshake, index);
        if (!chosen || rank < chosenRank) {
            chosen = index;
            chosenRank = rank;
        }
    }
    return chosen;
}

}  // namespace Sys::Http::Detail
