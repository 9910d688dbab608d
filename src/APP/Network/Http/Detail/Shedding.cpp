#include "APP/Network/Http/Detail/Shedding.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace Sys::Http::Detail {

namespace {

constexpr uint64_t kNoAddress = uint64_t{1} << 32;
constexpr long kLeastCrowd = 2;  ///< Connections of one address; a cabinet opens one at a time.

uint64_t KeyOf(std::optional<uint32_t> address) {
    return address.value_or(kNoAddress);
}

/// How many of the strangers each address holds. Made for each newcomer while a flood lasts: one sorted copy of
/// their addresses.
class AddressCounts {
public:
    explicit AddressCounts(std::span<const Stranger> strangers) {
        m_keys.reserve(strangers.size());
        for (const Stranger& stranger : strangers) {
            m_keys.push_back(KeyOf(stranger.address));
        }
        std::sort(m_keys.begin(), m_keys.end());
        for (size_t index = 0; index < m_keys.size(); ++index) {
            m_niAddresses += index == 0 || m_keys[index] != m_keys[index - 1] ? 1 : 0;
        }
    }

    long Of(uint64_t key) const {
        const auto [first, last] = std::equal_range(m_keys.begin(), m_keys.end(), key);
        return static_cast<long>(last - first);
    }
    long Addresses() const { return m_niAddresses; }

private:
    std::vector<uint64_t> m_keys;
    long m_niAddresses = 0;
};

}  // namespace

bool IsAtAddressShare(std::span<const Stranger> strangers, std::optional<uint32_t> address, size_t arrivals) {
    if (arrivals < kFloodArrivals) {
        return false;
    }
    const AddressCounts fromAddress(strangers);
    const long own = fromAddress.Of(KeyOf(address));
    if (own == 0) {
        return false;
    }
    const long addresses = fromAddress.Addresses();
    const long share = (static_cast<long>(strangers.size()) + addresses - 1) / addresses;
    return own >= std::max(share, kLeastCrowd);
}

std::optional<size_t> ChooseStrangerToShed(std::span<const Stranger> strangers) {
    const AddressCounts fromAddress(strangers);
    const auto keyOf = [](const Stranger& stranger) { return KeyOf(stranger.address); };
    // The smallest rank goes; the index makes the oldest the smallest of equals.
    using Rank = std::tuple<bool, long, long, bool, size_t>;
    std::optional<size_t> chosen;
    Rank chosenRank{};
    for (size_t index = 0; index < strangers.size(); ++index) {
        const Stranger& stranger = strangers[index];
        const Rank rank(!stranger.isReadingRequest, -fromAddress.Of(keyOf(stranger)),
                        -static_cast<long>(stranger.arrivals), stranger.isInHandshake, index);
        if (!chosen || rank < chosenRank) {
            chosen = index;
            chosenRank = rank;
        }
    }
    return chosen;
}

}  // namespace Sys::Http::Detail
