/*
 * Feeds message tables, written by hand or by Tools::MessageTableWriter, to the manager and reads
 * the texts back by id. Each table goes through a file: Load writes it, releases the old table and
 * runs the three updates that a load takes. The hand-written tables pin down what the parser makes
 * of odd input, the compiled ones that the writer stays within what the parser can read.
 */
#include <gmock/gmock.h>

#include "APP/System/Message/MessageDBManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tools/Messages/MessageTableWriter.h"

namespace Sys {
namespace {

using testing::HasSubstr;

class MessageTest : public test::SystemFixture {
protected:
    // The lines end in \r\n, and that matters: the table with a bare \n further down yields no
    // messages.
    static std::string Group(int id, const std::string& textLine) {
        return "{\r\nMessageID = " + std::to_string(id) + ",\r\n" + textLine + "\r\n},\r\n";
    }

    static std::string Compile(std::string_view source) {
        Tools::MessageTableWriter writer;
        writer.AddSource(source, "source");
        return writer.Build();
    }

    void Load(const std::string& table) {
        test::WriteFile("table", table);
        m_messages.ReleaseMessageDataBase();
        m_messages.LoadMessageDataBase("sim:table", nullptr);
        FinishLoading();
    }

    // Says nothing of success: after a missing file the manager is still not ready, so the caller
    // has to ask.
    void FinishLoading() {
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(m_messages.IsReady());
            m_messages.Update();
        }
    }

    std::string Text(int id) const { return m_messages.GetMessageText(id); }

    MessageDBManager m_messages;
};

TEST_F(MessageTest, ParsesAHandWrittenTable) {
    EXPECT_TRUE(m_messages.IsReady());
    Load("-- head\r\nMessageList = {\r\n" + Group(0, R"(Message = "a\nb \"c\" \t",)") +
         Group(1, R"(Message = "cut\n", rest)") + Group(2, R"(Message = "",)") + Group(10000, "Message = \"open") +
         "{\r\nMessageID = 10001,\r\nMessage = \"last\",");
    EXPECT_TRUE(m_messages.IsReady());
    EXPECT_EQ(Text(0), "a\r\nb \"c\" \\t");
    EXPECT_EQ(Text(1), "cut");
    EXPECT_EQ(Text(10000), "Message = \"open");
    EXPECT_EQ(Text(10001), "last");
    // A negative id reads as "@", one that the table lacks as a single space.
    EXPECT_EQ(Text(-1), "@");
    for (const int id : {2, 3, 9999, 10002}) {
        EXPECT_EQ(Text(id), " ");
        EXPECT_FALSE(m_messages.ExistMessage(id));
    }
    const MessageIDInfo info = m_messages.GetMessageIDInfo(912345678);
    // The digits are split from the right: 5678, then 34, then 12; the leading 9 is left out.
    EXPECT_EQ(std::tuple(info.table, info.section, info.number), std::tuple(12, 34, 5678));
}

TEST_F(MessageTest, IndexesFiftyRuns) {
    std::string table;
    for (int run = 1; run <= 51; ++run) {
        // Ids 10 apart make each message a run of its own. The 50th, id 500, is found; the 51st is
        // not.
        table += Group(run * 10, "Message = \"x\",");
    }
    Load(table);
    EXPECT_TRUE(m_messages.ExistMessage(500));
    EXPECT_FALSE(m_messages.ExistMessage(510));
}

TEST_F(MessageTest, ASectionFillsGapsBelowTheResidentTablesLargestId) {
    Load(Compile("1 one\n9 nine"));
    test::WriteFile("section", Compile("1 hidden\n5 five\n10 ten"));
    m_messages.LoadSectionMessageDataBase("sim:section");
    FinishLoading();
    // The resident text wins for 1, the section fills the gap at 5, and 10 stays blank because it
    // lies above 9, the resident table's largest.
    EXPECT_EQ(Text(1) + Text(5) + Text(10), "onefive ");
    m_messages.ReleaseSectionMessageDataBase();
    EXPECT_EQ(Text(1) + Text(5), "one ");
}

TEST_F(MessageTest, BadFilesLeaveBlanksAndDoNotBlockAReload) {
    m_messages.LoadMessageDataBase("sim:missing", "sim:missing");
    FinishLoading();
    EXPECT_FALSE(m_messages.IsReady());

    EXPECT_THAT(test::CaptureLog([&] { Load("MessageList = {\n{\nMessageID = 1,\nMessage = \"x\",\n},\n};\n"); }),
                HasSubstr("[CreateMessageList] Error MessageNum[0]:0"));
    EXPECT_TRUE(m_messages.IsReady());
    EXPECT_EQ(Text(1), " ");
}

TEST_F(MessageTest, CompiledTextsArriveUnchangedFromAnyNumberOfRuns) {
    std::string source = R"(# comment
0 say "hi", \
1 "  kept\n"
1 "  kept\n"
2 a\n",b };
)";
    for (int root = 2; root < 200; ++root) {
        // The squares lie apart, so they would make far more than fifty runs. The writer has to
        // get round that limit, yet the ids in between must still count as missing.
        source += std::to_string(root * root) + "\t" + std::to_string(root) + "\n";
    }
    Load(Compile(source));
    EXPECT_EQ(Text(0), "say \"hi\", \\");
    // Giving an id twice is accepted when the texts are equal; "1 a" with "1 b" below is not.
    EXPECT_EQ(Text(1), "  kept\r\n");
    EXPECT_EQ(Text(2), "a\r\n\",b };");
    for (int root = 2; root < 200; ++root) {
        EXPECT_EQ(Text(root * root), std::to_string(root));
        EXPECT_FALSE(m_messages.ExistMessage(root * root + 1));
    }
    // The fault is on the second line each time, and the error has to name it: a clash, a missing
    // text, a broken number and a negative one.
    for (const char* bad : {"1 a\n1 b", "1 a\n2", "1 a\n2x b", "1 a\n-2 b"}) {
        EXPECT_THAT([&] { Compile(bad); }, testing::ThrowsMessage<std::runtime_error>(HasSubstr("source:2: ")));
    }
}

TEST_F(MessageTest, TheStarterTableLoads) {
    constexpr int kWindowButton = 18026;
    // Read from the build tree, so the table has to be there before this test runs.
    Load(test::ReadFile(test::BuildPath("tree/data/MsgDB/MsgDB.lua")));
    EXPECT_TRUE(m_messages.ExistMessage(kWindowButton));
}

}  // namespace
}  // namespace Sys
