#include "APP/Network/Http/Detail/Shedding.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {
namespace {

using Sys::Http::Detail::ChooseStrangerToShed;
using Sys::Http::Detail::IsAtAddressShare;
using Sys::Http::Detail::Stranger;

constexpr uint32_t kA = 0x0A000001;
constexpr uint32_t kB = 0x0A000002;
constexpr uint32_t kC = 0x0A000003;

Stranger Silent(std::optional<uint32_t> address, size_t arrivals = 0) {
    return {.address = address, .isInHandshake = false, .isReadingRequest = true, .arrivals = arrivals};
}
Stranger Handshaking(std::optional<uint32_t> address, size_t arrivals = 0) {
    return {.address = address, .isInHandshake = true, .isReadingRequest = true, .arrivals = arrivals};
}
Stranger Answered(std::optional<uint32_t> address, size_t arrivals = 0) {
    return {.address = address, .isInHandshake = false, .isReadingRequest = false, .arrivals = arrivals};
}

TEST(Shedding, ANewcomerAtTheLimitClosesTheOldestOfTheMostCrowdedAddressHandshakesAndAnswersLast) {
    struct Case {
        const char* what;
        std::vector<Stranger> strangers;  ///< Oldest first.
        size_t closed;
    };
    const Case cases[] = {
        {"the address that holds the most, its oldest", {Handshaking(kA), Silent(kB), Silent(kC), Silent(kB)}, 1},
        {"a lone handshake outlives the crowd's", {Handshaking(kA), Handshaking(kB), Handshaking(kB)}, 1},
        {"in the crowd, bytes in the clear before a handshake", {Handshaking(kB), Silent(kA), Silent(kB)}, 2},
        {"equal addresses: the oldest not in its handshake", {Handshaking(kA), Handshaking(kB), Silent(kC)}, 2},
        {"equal addresses, all in their handshakes: the oldest", {Handshaking(kC), Handshaking(kB)}, 0},
        {"one being answered only when there is no other", {Answered(kB), Answered(kB), Silent(kA)}, 2},
        {"all being answered: the crowd's oldest", {Answered(kA), Answered(kB), Answered(kB)}, 1},
        {"no address counts as one", {Silent(std::nullopt), Silent(kA), Silent(std::nullopt)}, 0},
        {"equal addresses: the one that opens the most", {Silent(kA, 3), Handshaking(kB, 200), Silent(kC, 1)}, 1},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ChooseStrangerToShed(each.strangers), each.closed) << each.what;
    }
    EXPECT_EQ(ChooseStrangerToShed({}), std::nullopt);
}

TEST(Shedding, ANewcomerIsClosedItselfOnlyWhereItsAddressFloodsAndHoldsItsShareAndMoreThanOne) {
    const std::vector<Stranger> strangers = {Silent(kA), Silent(kA), Silent(kA), Silent(kB), Silent(kB), Silent(kC)};
    constexpr size_t kFlood = Sys::Http::Detail::kFloodArrivals;
    EXPECT_TRUE(IsAtAddressShare(strangers, kA, kFlood)) << "three of six on three addresses";
    EXPECT_TRUE(IsAtAddressShare(strangers, kB, kFlood)) << "the share is rounded up";
    EXPECT_FALSE(IsAtAddressShare(strangers, kB, kFlood - 1)) << "as a cabinet opens them";
    EXPECT_FALSE(IsAtAddressShare(strangers, kC, kFlood)) << "one is a cabinet's";
    EXPECT_FALSE(IsAtAddressShare(strangers, 0x0A000009, kFlood)) << "an address of none";
    EXPECT_FALSE(IsAtAddressShare(std::vector{Silent(kA), Silent(kB)}, kA, kFlood)) << "one each, as from many";
}

}  // namespace
}  // namespace test
