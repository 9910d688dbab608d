/*
 * Feeds short event lists, built as text, through parseEventList and compares the records with
 * what the text holds, in the same order. List wraps seeds in one list of a given type, and Parse
 * turns the whole text into a vector of records. The cases cover the values taken from a seed, the
 * parameters chosen by the list's type, seeds that are dropped, names that are too long and text
 * that stops early. The last case goes through loadEventList instead, where a failure must leave
 * the caller's records alone.
 */
#include "APP/Game/Event/Data/EventRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ByteReader.h"

namespace {

std::vector<EventRecord> Parse(std::string_view text) {
    std::vector<EventRecord> records(3);  // Emptied by the parse.
    parseEventList(common::AsBytes(text), records);
    return records;
}

// Seeds are passed as one run of text, so a single list can hold several of them or none.
std::string List(std::string_view type, std::string_view seeds) {
    return "<LIST><LIST_TYPE>" + std::string(type) + "</LIST_TYPE>" + std::string(seeds) + "</LIST>";
}

TEST(EventList, ReadsEachListKindIntoItsRecords) {
    const std::string text =
        "<?xml version=\"1.0\"?><SEED>ignored</SEED>" +
        List("CAR_VISIBLE",
             "<SEED><START_FRAME>10</START_FRAME><END_FRAME>40</END_FRAME><TYPE_ID>1</TYPE_ID><CAR_ID>3</CAR_ID></SEED>"
             "<SEED><CAR_ID>0</CAR_ID></SEED>") +
        List("LETTERING",
             "<SEED><START_FRAME>50</START_FRAME><END_FRAME>0</END_FRAME><FILE_NAME>go</FILE_NAME></SEED>") +
        List("SE", "<SEED><START_FRAME>5</START_FRAME><END_FRAME>6</END_FRAME><ID>7</ID></SEED>") +
        List("RACE_CUT_IN",
             "<SEED><CUT_IN_ID>2</CUT_IN_ID><FACE_NAME_1>f</FACE_NAME_1></SEED><SEED><CUT_IN_ID>3</CUT_IN_ID></SEED>") +
        List("CUT_IN_RANGE_7", "<SEED><RANGE>500</RANGE><TEX_NAME_0>a</TEX_NAME_0><TEX_NAME_1>b</TEX_NAME_1></SEED>") +
        List("DEPTH_BLEND", "<SEED><START_ID>0</START_ID><END_ID>3</END_ID></SEED>") +
        List("UNKNOWN", "<SEED><START_FRAME>1</START_FRAME></SEED>") +
        List("SE", "<SEED><START_FRAME>8</START_FRAME><VOL>0.5</VOL></SEED>");
    const std::vector<EventRecord> records = Parse(text);
    // Two CAR_VISIBLE seeds and one record each from LETTERING, SE, RACE_CUT_IN, CUT_IN_RANGE_7,
    // DEPTH_BLEND and the second SE make 8. The SEED ahead of the first list and the one in the
    // UNKNOWN list add nothing.
    ASSERT_EQ(records.size(), 8u);

    // CAR_ID 3 decides the type here, not the TYPE_ID of 1 beside it.
    EXPECT_EQ(records[0].type, 3);
    EXPECT_EQ(records[0].startFrame, 10);
    // The length is the end less the start: 40 - 10.
    EXPECT_EQ(records[0].length, 30.0f);
    EXPECT_EQ(records[1].type, 1);  // CAR_ID 0; the start frame repeats the last number read.

    EXPECT_EQ(records[2].GetType(), EventType::Lettering);
    // The end of 0 lies before the start of 50, so the length becomes 0 and not -50.
    EXPECT_EQ(records[2].length, 0.0f);
    EXPECT_STREQ(records[2].m_FileName, "go");

    EXPECT_EQ(records[3].GetType(), EventType::SoundEffect);
    // ID ends up as the tone. VOL is absent from this seed, and both volume and pan then read 1.
    EXPECT_EQ(records[3].Get<SoundEffectParams>().tone, 7.0f);
    EXPECT_EQ(records[3].Get<SoundEffectParams>().volume, 1.0f);
    EXPECT_EQ(records[3].Get<SoundEffectParams>().pan, 1.0f);

    EXPECT_EQ(records[4].GetType(), EventType::RaceCutIn);  // The nameless second seed is dropped.
    EXPECT_EQ(records[4].Get<RaceCutInParams>().cutInId, 2.0f);
    EXPECT_EQ(records[4].Get<RaceCutInParams>().hitId, -1.0f);

    // The 7 in the list's name becomes the position, while the type is CutInRange0.
    EXPECT_EQ(records[5].GetType(), EventType::CutInRange0);
    EXPECT_EQ(records[5].Get<CutInRangeParams>().position, 7.0f);
    // TEX_NAME_0 fills both m_FileName and m_FileName0.
    EXPECT_STREQ(records[5].m_FileName, "a");
    EXPECT_STREQ(records[5].m_FileName0, "a");
    EXPECT_STREQ(records[5].m_FileName1, "b");

    EXPECT_EQ(records[6].Get<DepthBlendParams>().firstCar, 0.0f);
    // END_ID 3 is stored as 2, while START_ID 0 stays 0.
    EXPECT_EQ(records[6].Get<DepthBlendParams>().secondCar, 2.0f);

    EXPECT_EQ(records[7].startFrame, 8);  // A later list of the same kind, after the earlier ones.
    EXPECT_EQ(records[7].Get<SoundEffectParams>().volume, 0.5f);
}

TEST(EventList, EachListsRecordsHoldTheParametersOfTheirType) {
    constexpr const char* kLists[] = {"CAM_SHAKE",    "CAR_VISIBLE",   "POST_EFFECT", "DEPTH_BLEND", "SLOW",
                                      "FLASH",        "MESSAGE",       "LETTERING",   "SE",          "BGM",
                                      "BGM_VOL",      "ENV_VOLUME",    "CAR_EFFECT",  "RACE_CUT_IN", "CUT_IN_HIT_0",
                                      "CUT_IN_HIT_1", "CUT_IN_RANGE_3"};
    for (const char* list : kLists) {
        // Every name that some kind requires, so that no seed is dropped.
        const std::vector<EventRecord> records =
            Parse(List(list,
                       "<SEED><CAR_ID>2</CAR_ID><FILE_NAME>f</FILE_NAME><FACE_NAME>f</FACE_NAME>"
                       "<FACE_NAME_1>f</FACE_NAME_1></SEED>"));
        ASSERT_EQ(records.size(), 1u) << list;
        const EventParams& params = records[0].params;
        // Two empty variants would have equal indexes, so the empty one is ruled out before the
        // comparison with MakeEventParams.
        EXPECT_FALSE(std::holds_alternative<std::monostate>(params)) << list;
        EXPECT_EQ(params.index(), MakeEventParams(records[0].GetType()).index()) << list;
    }
}

TEST(EventList, ACarIdAboveFourIsDropped) {
    const std::vector<EventRecord> records =
        Parse(List("CAR_VISIBLE", "<SEED><CAR_ID>13</CAR_ID></SEED><SEED><CAR_ID>4</CAR_ID></SEED>"));
    // The seed with 13 comes first, so the one record left must be the second seed's, with 4 as
    // the highest id still taken.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, 4);
}

TEST(EventList, NamesAreCutToTheirField) {
    const std::string name(300, 'n');
    const std::vector<EventRecord> records = Parse(List("FLASH", "<SEED><FILE_NAME>" + name + "</FILE_NAME></SEED>"));
    ASSERT_EQ(records.size(), 1u);
    // The text is gone by now, so the record must hold its own copy of the name. Reading it as a C
    // string also shows that a terminator follows the 127 letters kept out of 300.
    EXPECT_EQ(std::string(records[0].m_FileName), std::string(127, 'n'));
}

TEST(EventList, CutAndUnclosedFilesEndTheReading) {
    const std::string seed = "<SEED><START_FRAME>1</START_FRAME><END_FRAME>2</END_FRAME></SEED>";
    // A seed counts once it is closed. In the second case the complete seed is kept and the one
    // cut inside START_FRAME is not, which leaves 1.
    const struct {
        std::string text;
        std::size_t records;
    } cases[] = {
        {"<LIST><LIST_TYPE>SLOW</LIST_TYPE><SEED><START_FRAME>1</START_FRAME>", 0},
        {"<LIST><LIST_TYPE>SLOW</LIST_TYPE>" + seed + "<SEED><START_FRAME>4<", 1},
        {List("SLOW", seed) + "<LIST><LIST_TYPE>NOTHING</LIST_TYPE>", 1},
        {List("SLOW", seed) + "<LIST><LIST_TYPE>NOTHING</LIST_TYPE></LIST>", 1},
        {"<LIST><LIST_TYPE>SLOW", 0},
        {"", 0},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(Parse(one.text).size(), one.records) << one.text;
    }
}

TEST(EventList, AMissingFileLeavesTheList) {
    std::vector<EventRecord> records(2);
    // Unlike a parse, which empties the vector first, a failed load must not touch it.
    EXPECT_FALSE(loadEventList("sim:no/such/Event.xmlt", records));
    EXPECT_EQ(records.size(), 2u);
}

}  // namespace
