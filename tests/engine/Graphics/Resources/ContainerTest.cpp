/*
 * Checks three engine utilities without a graphics context. The hash table is compared with a
 * std::map after each random operation, the bank list is filled, emptied in part and refilled in
 * fixed steps, and the half-float conversions are run both ways.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/Resource/BankList.h"
#include "engine/Resource/HalfFloat.h"
#include "engine/Resource/HandleTable.h"

namespace {

TEST(HandleTable, AgreesWithAMapAndHoldsOneKeyLessThanItsCapacity) {
    constexpr std::size_t kCapacity = 40;
    std::vector<QO::HandleTable<int>::Node> nodes(kCapacity);
    QO::HandleTable<int> table;
    table.Init(kCapacity, nodes.data());

    std::map<std::uint32_t, int*> expected;
    std::vector<int> values(5000);
    std::mt19937 random(1);
    for (int& value : values) {
        const std::uint32_t key = random() % 60 * 101;  // All in one bucket, so that its tree is deep.
        if (random() % 3 != 0) {
            // The size test comes first, so a full map stays unchanged; emplace also refuses a
            // held key and keeps its old pointer, which Find must still return.
            const bool isAdded = expected.size() < kCapacity - 1 && expected.emplace(key, &value).second;
            ASSERT_EQ(table.Insert(key, &value), isAdded);
        } else {
            ASSERT_EQ(table.Remove(key), expected.erase(key) == 1);
        }
        ASSERT_EQ(table.Contains(key), expected.contains(key));
        for (const auto& [heldKey, held] : expected) {
            ASSERT_EQ(table.Find(heldKey), held);
        }
    }
}

TEST(BankList, KeepsEachBankInOrderAndRefusesWhenFull) {
    struct Payload {
        const void* data;
        std::uint32_t index;
        std::uint8_t bank;
    };
    std::vector<QO::BankList<Payload>::Entry> nodes(4);
    QO::BankList<Payload> list;
    list.Init(nodes.data(), nodes.size());
    // The list is still empty here, so it is the bank number that is refused, not a lack of
    // entries.
    EXPECT_FALSE(list.Add(256, {}));
    for (const auto& [bank, index] : {std::pair{5, 10u}, {5, 11}, {6, 20}, {5, 12}}) {
        ASSERT_TRUE(list.Add(bank, {.data = &nodes[index % 4], .index = index}));
    }
    EXPECT_FALSE(list.Add(7, {}));
    EXPECT_EQ(list.Count(5), 3);
    EXPECT_EQ(list.Nth(5, 1)->index, 11u);
    // A position past the end gives the bank's last entry, while an empty bank gives null.
    EXPECT_EQ(list.Nth(5, 7)->index, 12u);
    // 11 % 4 is 3, so only index 11 was added with this pointer.
    EXPECT_EQ(list.FindByData(5, &nodes[3])->index, 11u);
    EXPECT_EQ(list.FindByIndex(5, 20), nullptr);

    list.Remove(list.FindByIndex(5, 12));
    list.Remove(list.Nth(6, 0));
    EXPECT_EQ(list.Nth(6, 0), nullptr);
    // All four entries were taken, so these two adds succeed only if Remove gave its entries back.
    ASSERT_TRUE(list.Add(6, {.index = 21}));
    ASSERT_TRUE(list.Add(5, {.index = 13}));
    EXPECT_EQ(list.Nth(5, 1)->index, 11u);
    EXPECT_EQ(list.Nth(5, 2)->index, 13u);
    EXPECT_EQ(list.First()->index, 21u);
}

TEST(HalfFloat, RoundTripsEveryValueAndRoundsTiesToEven) {
    for (std::uint32_t half = 0; half <= 0xFFFF; ++half) {
        // NaNs are left out; comparing bits also keeps 0x8000, negative zero, apart from 0.
        if (const float value = QO::HalfToFloat(half); !std::isnan(value)) {
            ASSERT_EQ(QO::FloatToHalf(value), half);
        }
    }
    EXPECT_EQ(QO::HalfToFloat(0xC100), -2.5f);
    EXPECT_EQ(QO::HalfToFloat(0x0001), 0x1p-24f);
    // Halves are 2 apart here: 2049 ties between 2048 and 2050, and 2048 has the even mantissa.
    EXPECT_EQ(QO::FloatToHalf(2049.0f), QO::FloatToHalf(2048.0f));
    EXPECT_EQ(QO::FloatToHalf(2051.0f), QO::FloatToHalf(2052.0f));
    EXPECT_TRUE(std::isinf(QO::HalfToFloat(QO::FloatToHalf(1e6f))));
}

}  // namespace
