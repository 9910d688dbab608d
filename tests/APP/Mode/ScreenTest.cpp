/*
 * Draws the start-up screen from a hand-filled status onto a canvas that writes down its calls,
 * then searches that record for lines by position, colour and text. The fixture loads the English
 * messages before a test begins, since the screen and the test mode's texts take their words from
 * them. Tests change one status that lives as long as the fixture, so fields set earlier in a test
 * still count in its later drawings.
 */
#include <gmock/gmock.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/StartUp/StartUpScreen.h"
#include "APP/Mode/TestMode/Resources/TestModeText.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
using Status = StartUpStatus;
using Sys::VersionInfo;
using testing::HasSubstr;
using testing::Not;

/// One line for each call: "x,y text", with "!" before a red text.
class RecordingCanvas final : public StartUpCanvas {
public:
    // Red white text is not told apart by name: only red gets the mark, so a red UNKNOWN at
    // 452,156 is recorded as "452,156 !UNKNOWN".
    void DrawText(int x, int y, Color color, const char* text) override {
        calls += std::to_string(x) + "," + std::to_string(y) + (color == Color::Red ? " !" : " ") + text + "\n";
    }
    // Only the low byte of the index is kept, so expectations name pictures by small numbers such
    // as 4 or 13.
    void DrawPicture(uint32_t index) override { calls += "picture " + std::to_string(index & 0xFF) + "\n"; }

    // Starts with a line break so that a pattern beginning with one also finds the first call.
    // Such a pattern ties the match to a line's start: "52,636" alone would also match inside
    // "452,636".
    std::string calls = "\n";
};

class OperatorScreen : public test::SystemFixture {
protected:
    OperatorScreen() {
        VersionInfo::GetInstance().SetLocaleKind(VersionInfo::KIND_EN);
        std::filesystem::create_directory("data");
        std::filesystem::create_directory_symlink(rig::BuildPath("tree/data/MsgDB"), "data/MsgDB");
        auto& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
        // The table loads over several frames and needs Update in each. A constructor cannot use
        // ASSERT_TRUE, so a failed load is reported and the test still runs.
        EXPECT_TRUE(RunFramesUntil([&] {
            messages.Update();
            return messages.IsReady();
        }));
    }

    ~OperatorScreen() override { Sys::MessageDBManager::Finalize(); }

    // The place goes to the play state and the role to the status; both must agree, as the screen
    // is drawn for the two together.
    void BeCabinet(CabinetKind kind, int pcbId) {
        PlaceInfo place;
        place.kind = kind;
        place.pcbId = pcbId;
        place.serial = "280810000001";
        GameInfo::GetInstance().SetPlaceInfo(place);
        m_status.role = kind == CabinetKind::Drive ? Status::Role::Drive : Status::Role::Terminal;
    }

    // Each drawing gets a new canvas, so the result holds the calls of one drawing only.
    std::string Draw() const {
        RecordingCanvas canvas;
        DrawStartUpScreen(m_status, canvas);
        EXPECT_THAT(canvas.calls, Not(testing::ContainsRegex("[0-9] !? \n"))) << "a message without a text";
        return canvas.calls;
    }

    Status m_status;
};

TEST_F(OperatorScreen, ShowsOnlyTheLinesOfItsRoleThatHaveBegun) {
    m_status.role = Status::Role::Invalid;
    EXPECT_THAT(Draw(), testing::AllOf(HasSubstr("\n452,156 !UNKNOWN\n"), Not(HasSubstr("I/O BOARD"))));

    // The id counts from zero and is shown from one: 2 appears as a full-width ３. The serial is
    // shown in two groups of six digits.
    BeCabinet(CabinetKind::Drive, 2);
    m_status.jvs = Status::Jvs::Good;
    m_status.vender = Status::Device::Attention;
    m_status.spinner = 47;
    const std::string drive = Draw();
    for (const char* line : {"\n452,180 ３\n", "\n452,204 ２８０８１０－０００００１\n", "\n452,252 OK\n",
                             "\n452,348 !NO CARDS LEFT\n", "\n1152,732 ＼\n", "\n252,732 ．\n"}) {
        EXPECT_THAT(drive, HasSubstr(line));
    }
    EXPECT_THAT(drive, Not(HasSubstr("\n452,276"))) << "the camera's check has not begun";
    // A drive with id 4 has no number line at all, whereas id 2 had one.
    BeCabinet(CabinetKind::Drive, 4);
    EXPECT_THAT(Draw(), Not(HasSubstr("\n452,180")));

    BeCabinet(CabinetKind::Terminal, 4);
    EXPECT_THAT(Draw(), testing::AllOf(HasSubstr("CARD PRINTER"), Not(HasSubstr("ROUTER"))));
    // The router line depends on the locale as well as the role: the same terminal lacks it in
    // English and has it in Japanese.
    VersionInfo::GetInstance().SetLocaleKind(VersionInfo::KIND_JP);
    EXPECT_THAT(Draw(), HasSubstr("ROUTER"));
}

TEST_F(OperatorScreen, SaysWhenASavedRecordIsLost) {
    for (const CabinetKind kind : {CabinetKind::Drive, CabinetKind::Terminal}) {
        BeCabinet(kind, 0);
        m_status.savedRecords = Status::Check::Good;
        EXPECT_THAT(Draw(), Not(HasSubstr("SAVED RECORDS")));
        m_status.savedRecords = Status::Check::Failed;
        EXPECT_THAT(Draw(), testing::AllOf(HasSubstr("\n52,636 SAVED RECORDS\n"), HasSubstr("\n452,636 !DAMAGED\n")));
    }
}

TEST_F(OperatorScreen, ShowsAnUpdateWithItsVersionAndProgress) {
    BeCabinet(CabinetKind::Terminal, 4);
    m_status.updateVersion = VersionInfo::ToPackedVersion(10709);
    m_status.updateScreen = Status::UpdateScreen::Ready;
    EXPECT_THAT(Draw(),
                testing::AllOf(HasSubstr("picture 4\n"), HasSubstr("\n852,180 ７\n"), HasSubstr("\n192,372 !")));
    // The red line blinks with the frame count: it was there in the first drawing and is gone at
    // 32.
    m_status.frames = 32;
    EXPECT_THAT(Draw(), Not(HasSubstr("\n192,372 !")));

    m_status.updateScreen = Status::UpdateScreen::Downloading;
    // Digits are drawn singly from the right, 20 apart: 100 gives ０ at 732, ０ at 712 and １ at 692.
    // A percentage of -1 is shown as 0. EndsWith also proves that no further digit follows.
    const std::pair<int, const char*> kCases[] = {
        {-1, "732,548 ０\n"}, {5, "732,548 ５\n"}, {100, "732,548 ０\n712,548 ０\n692,548 １\n"}};
    for (const auto& [percent, digits] : kCases) {
        m_status.downloadPercent = percent;
        EXPECT_THAT(Draw(), testing::EndsWith(std::string("752,548 ％\n") + digits));
    }
}

TEST_F(OperatorScreen, HasWordsForEveryPromptAndCleaningStep) {
    BeCabinet(CabinetKind::Terminal, 4);
    m_status.showsTerminalWait = m_status.showsRemoveCard = m_status.showsCleaningPrompt = true;
    m_status.updateScreen = Status::UpdateScreen::Applying;
    EXPECT_THAT(Draw(), testing::ContainsRegex("picture 13\n.*picture 2\npicture 3\n.*picture 5\n"));

    using enum Status::Cleaning;
    // The flags set above stay on, yet a cleaning step draws its text and none of their pictures.
    for (const Status::Cleaning step : {WaitCard, Clean, WaitTaken, Error}) {
        m_status.cleaning = step;
        EXPECT_THAT(Draw(), testing::AllOf(HasSubstr("\n392,276 "), Not(HasSubstr("picture"))));
    }
}

TEST_F(OperatorScreen, TestModeTextsAreMessagesOrNumbers) {
    // Negative ids are numbers in three runs. From -10000 come single digits, so -9991 is 9. From
    // -9984 come numbers padded with a wide space, so -9974 is 10 and -9885 is 99. The zero-padded
    // ones follow, and -9875 is 09. Ids just outside the ranges, such as 405, -9874 and -10001,
    // give "nul".
    const std::pair<int, const char*> kCases[] = {
        {0, ""},         {35, "DRIVE"},   {227, "CLOCK"},  {404, "THE CARD CANNOT BE READ"},
        {405, "nul"},    {-9988, "OK"},   {-9987, "NG"},   {-10000, "０"},
        {-9991, "９"},   {-9984, "　０"}, {-9974, "１０"}, {-9885, "９９"},
        {-9875, "０９"}, {-9874, "nul"},  {-10001, "nul"},
    };
    for (const auto& [id, text] : kCases) {
        EXPECT_STREQ(GetTestModeText(id), text) << id;
    }
}

}  // namespace
