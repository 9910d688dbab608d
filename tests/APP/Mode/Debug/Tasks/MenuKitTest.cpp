#include <gmock/gmock.h>

#include <vector>

#include "APP/Mode/Debug/Tasks/InputManager.h"
#include "APP/Mode/Debug/Tasks/MenuTable.h"
#include "tests/APP/Mode/Debug/Tasks/KitFixture.h"

namespace {

using namespace Mode;
using testing::ElementsAre;

/// Records what reaches it; its rows open another page or close it.
class RecordingPage final : public StanderdMenuInterface {
public:
    static std::shared_ptr<RecordingPage> Open(std::vector<std::string>& journal, const char* name) {
        auto [page, menu] = CreateStanderdMenu<RecordingPage>(kItems);
        page->m_pJournal = &journal;
        page->m_name = name;
        page->m_menu = menu;
        return page;
    }

    void Update() override { m_pJournal->push_back(m_name + " update"); }
    bool Draw() override { return true; }
    bool OnCancel(std::uint32_t) override {
        m_pJournal->push_back(m_name + " cancel");
        return false;
    }

    std::weak_ptr<StanderdMenuCtrl> m_menu;

private:
    void First(std::uint32_t bits) { m_pJournal->push_back(m_name + " first " + std::to_string(bits)); }
    void OpenChild(std::uint32_t) { Open(*m_pJournal, "child"); }
    void Close(std::uint32_t) { PopTopMenu(); }

    static constexpr MenuItem<RecordingPage> kItems[] = {
        {"first", &RecordingPage::First},
        {kMenuSeparator, nullptr},
        {"open", &RecordingPage::OpenChild},
        {"close", &RecordingPage::Close},
    };

    std::vector<std::string>* m_pJournal = nullptr;
    std::string m_name;
};

class MenuKit : public test::KitFixture {
protected:
    std::shared_ptr<StanderdMenuCtrl> OpenTop() {
        auto page = RecordingPage::Open(journal, "top");
        Frame({});  // Its first frame sees no edges.
        journal.clear();
        return page->m_menu.lock();
    }

    std::vector<std::string> journal;
};

TEST_F(MenuKit, APageOpenedByDecideRunsFromTheNextFrameAndTheMenuBelowGetsTheFocusBackWithoutEdges) {
    const auto top = OpenTop();
    Press(kDown);
    Press(kDown);
    ASSERT_EQ(top->GetCursor(), 2);
    journal.clear();
    Frame(Pressed(kDecide));
    EXPECT_THAT(journal, ElementsAre("top update")) << "the child is not current yet";
    journal.clear();

    Frame(Pressed(kDecide));
    EXPECT_THAT(journal, ElementsAre("child update")) << "held since the frame that opened it: no edge";
    journal.clear();
    Frame({});
    Frame(Pressed(kCancel));
    EXPECT_THAT(journal, ElementsAre("child update", "child cancel", "child update"));
    journal.clear();

    Frame(Pressed(kDecide));
    EXPECT_THAT(journal, ElementsAre("top update")) << "the focus came back: no edges in the first frame";
    EXPECT_EQ(top->GetCursor(), 2) << "the cursor stayed";
    EXPECT_FALSE(MenusManager::IsEmpty());
}

TEST_F(MenuKit, DecideWinsOverCancelAndAMaskOfZeroSwitchesAPressOff) {
    const auto top = OpenTop();
    Frame(Pressed(kDecide | kCancel));
    EXPECT_THAT(journal, ElementsAre("top first 2", "top update"));
    journal.clear();

    EXPECT_EQ(top->SetDecideMask(0), StanderdMenuCtrl::kDefaultDecideMask);
    EXPECT_EQ(top->SetCancelMask(0), StanderdMenuCtrl::kDefaultCancelMask);
    Frame({});
    Frame(Pressed(kDecide | kCancel));
    EXPECT_THAT(journal, ElementsAre("top update", "top update"));
    journal.clear();

    top->SetDecideMask(kDecide | kRight);
    Frame({});
    Frame(Pressed(kRight));
    EXPECT_THAT(journal, ElementsAre("top update", "top first 8192", "top update")) << "the press's bits in the mask";
}

TEST_F(MenuKit, TheCursorWrapsAtBothEndsAndUpWithDownInOneFrameEndsWhereItStarted) {
    const auto top = OpenTop();
    Press(kUp);
    EXPECT_EQ(top->GetCursor(), 3);
    Press(kDown);
    EXPECT_EQ(top->GetCursor(), 0);
    Press(kUp | kDown);
    EXPECT_EQ(top->GetCursor(), 0);
}

TEST_F(MenuKit, TheLastMenuClosedEndsTheStackInTheSameFrameAndItsManagerIsNotDrawnAgain) {
    const auto top = OpenTop();
    Frame(Pressed(kCancel));
    EXPECT_TRUE(MenusManager::IsEmpty());
    EXPECT_THAT(journal, ElementsAre("top cancel", "top update")) << "the page's step follows the press";
    TaskManager::ManagerControl::Draw();  // The page's Draw would journal nothing; it must not be reached at all.
    EXPECT_FALSE(MenusManager::GetInstance()->GetCurrent()) << "a later push makes a fresh manager";
}

TEST(VirtualCursol, WrapsOverItsSpanOrClampsToItsBounds) {
    struct Case {
        int first, second, start;
        bool wrap;
        int move;  ///< Inc when positive, Dec when negative.
        int expected;
    };
    const Case cases[] = {
        {0, 13, 0, true, -1, 12}, {13, 0, 12, true, 1, 0}, {0, 13, 5, true, -27, 4},
        {0, 0, 0, true, 1, 0},    {0, 0, 0, true, -1, 0},  {2, 6, 0, true, 0, 4},
        {0, 5, 0, false, -3, 0},  {0, 5, 4, false, 3, 5},  {5, 0, 9, false, 0, 5},
    };
    for (const Case& test : cases) {
        VirtualCursol cursor(test.first, test.second, test.start, test.wrap);
        const int position = test.move >= 0 ? cursor.Inc(test.move) : cursor.Dec(-test.move);
        EXPECT_EQ(position, test.expected) << test.first << " " << test.second << " " << test.start << " " << test.move;
    }
}

/// Inactivates itself when told, and then needs `frames` Terminate calls.
class CountingManager final : public TaskManager::ManagerInterface {
public:
    explicit CountingManager(int frames) : m_niFrames(frames) {}
    bool Terminate() override { return ++terminated >= m_niFrames; }
    void Update() override { ++updated; }
    void Draw() override { ++drawn; }

    int updated = 0;
    int drawn = 0;
    int terminated = 0;

private:
    int m_niFrames;
};

TEST_F(MenuKit, AnInactiveManagerIsNeitherSteppedNorDrawnAndIsTerminatedOnceAFrameUntilItHasEnded) {
    auto manager = std::make_shared<CountingManager>(2);
    TaskManager::ManagerControl::GetInstance()->Register(5, manager);
    TaskManager::ManagerControl::GetInstance()->Register(5, nullptr);
    TaskManager::ManagerControl::Update();
    TaskManager::ManagerControl::Draw();
    manager->Inactivate();
    for (int frame = 0; frame < 3; ++frame) {
        TaskManager::ManagerControl::Update();
        TaskManager::ManagerControl::Draw();
        TaskManager::TerminateControl::Update();
    }
    EXPECT_EQ(manager->updated, 1);
    EXPECT_EQ(manager->drawn, 1);
    EXPECT_EQ(manager->terminated, 2);
    EXPECT_TRUE(TaskManager::TerminateControl::IsEmpty());
    EXPECT_EQ(manager.use_count(), 1) << "released by the kit";
}

}  // namespace
