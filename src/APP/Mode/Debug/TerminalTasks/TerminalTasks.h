// The other debug tasks of the terminal: a car made on the game server for the logged-in player, the IC card test
// table read through, the bookkeeping check with editing, the header countdown's carried count and a layout timer to
// try, and two that only wait to be left. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Debug/BookKeep/BookKeepCheckPanel.h"
#include "APP/Mode/Debug/TerminalTasks/Selector.h"
#include "APP/Mode/Debug/TerminalTasks/Task.h"
#include "APP/Mode/Debug/TerminalTasks/TestTable.h"
#include "APP/Terminal/Framework/LayoutTimer.h"

namespace tlayout {
class CLocalShared;
}

namespace tlayout::debug {

/// Creates the chosen one of every car that the game can show, named "ＤＥＢＵＧ" at level 47.
class CreateCar final : public Base {
public:
    enum State : int { kChoosing, kSending, kWaiting };
    static constexpr int kLevel = 47;

    CreateCar();
    int init() override;
    bool step(const PadWords& words) override;
    void draw() override;
    void term() override { m_list.clear(); }
    std::string describe() const override;

    int getState() const { return m_niState; }
    const Selector& getList() const { return m_list; }

private:
    CLocalShared& m_rShared;
    Selector m_list;
    int m_niState = kChoosing;
    int m_niCarId = 0;
};

/// Reads every chip id and access code of data/TEST/Team/IcCardTable.lua, dropping them: a check of the table.
class IcCardTable final : public Base {
public:
    enum State : int { kIdle, kReading };

    ~IcCardTable() override;
    bool step(const PadWords& words) override;
    std::string describe() const override;
    int getState() const { return m_niState; }

private:
    TestFile m_file{"data/TEST/Team/IcCardTable.lua"};
    int m_niState = kIdle;
    int m_niRows = 0;
};

/// The bookkeeping check of the developer program, with editing, inside the terminal.
class BookKeep final : public Base {
public:
    int init() override;
    bool step(const PadWords& words) override;
    void draw() override { m_panel.Draw(); }
    std::string describe() const override { return "DEBUG_BookKeep\n"; }
    const Mode::BookKeepCheckPanel& getPanel() const { return m_panel; }

private:
    Mode::BookKeepCheckPanel m_panel;
};

/// A place kept for a ranking tool: it only waits to be left.
class CompetitionRanking final : public Base {
public:
    bool step(const PadWords& words) override { return isLeave(words); }
    /// Draws nothing over the host's cleared screen: the place shows no status of its own.
    void draw() override {}
    void term() override { m_list.clear(); }
    std::string describe() const override { return "DEBUG_Ranking\n"; }

private:
    Selector m_list;
};

/// A place kept for a car campaign tool, with no launcher: it only waits to be left.
class CarGetCampain final : public Base {
public:
    bool step(const PadWords& words) override { return isLeave(words); }
    std::string describe() const override { return "CarGetCampain\n"; }
};

/// Sets the count that the terminal header's countdown carries ("hcount", in frames), and tries a layout timer of
/// its own: paused and resumed with decide, cut to 50 with the reset key.
class HeaderTime final : public Base {
public:
    enum View : int { kList, kTimer };
    /// The counts offered, in seconds.
    static constexpr int kSeconds[] = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 999};
    static constexpr int kTimerRemain = 50;  ///< What the reset key leaves.

    HeaderTime();
    int init() override;
    bool step(const PadWords& words) override;
    void draw() override;
    std::string describe() const override;

    int getView() const { return m_niView; }
    const Selector& getList() const { return m_list; }
    const CLayoutTimer& getTimer() const { return m_timer; }

private:
    CLocalShared& m_rShared;
    Selector m_list;
    int m_niView = kList;
    CLayoutTimer m_timer;
};

}  // namespace tlayout::debug
