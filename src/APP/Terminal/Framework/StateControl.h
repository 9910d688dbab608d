// A terminal module: a state machine over its own pages. The controller ends a page and hands its event to the module
// (run), or enters the module (start); either answers the next page, or none together with the terminal state to
// switch to. One runner serves every module: it walks the module's constant rows
//
//     {state, event, next, action}      first match wins; a pair without a row shows the page again
//
// where a state of 0 or more is a page id (0 and 1 are the two steps of a first start), a negative next state leaves
// the module, and the action runs before the state changes: TERMINAL_TRANS_AFTERINIT sets the reset flag, so that the
// next entry starts afresh; the start choices pick m_usStartEvent; a module's own actions (kFirstOwnAction and up) run
// its onAction. Modules with compiled rules speak CompiledEvent and start with event 56; modules driven by a table
// speak TableEvent, start with 0 and clear their pages' boost. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "APP/Terminal/Framework/Events.h"
#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tlayout {

class IPage;

enum TransAction : int {
    TERMINAL_TRANS_DONOTHING = 0,
    TERMINAL_TRANS_AFTERINIT = 1,
    TERMINAL_TRANS_SELECT_START_EVENT = 2,
    TERMINAL_TRANS_SELECT_START_EVENT1 = 3,
    kFirstOwnAction = 100,  ///< From here on, actions of the module's own.
};

template <class Event>
struct TransRow {
    int state;
    Event event;
    int next;
    int action = TERMINAL_TRANS_DONOTHING;
};

/// False when a row can never apply: the first row of a (state, event) pair wins, so that a second one is dead.
template <class Event, std::size_t N>
constexpr bool EveryRowCanApply(const TransRow<Event> (&rows)[N]) {
    for (std::size_t row = 0; row < N; ++row) {
        for (std::size_t before = 0; before < row; ++before) {
            if (rows[before].state == rows[row].state && rows[before].event == rows[row].event) {
                return false;
            }
        }
    }
    return true;
}

/// The states of a first start.
enum StartState : int { kFreshState = 0, kStartingState = 1 };

/// What the controller sees of a module.
class IModule {
public:
    virtual ~IModule() = default;
    /// The page after one that ended with `event`, or null with the state to leave to in `reported` (which the
    /// controller sets to kStateNoChange first).
    virtual IPage* run(int event, int& reported) = 0;
    virtual IPage* start(int& reported) = 0;

    virtual const ModuleRow& getRow() const = 0;
    virtual int getState() const = 0;
    /// Null for an id the module does not hold.
    virtual IPage* findPage(int id) const = 0;
};

/// The pages of a module, built by the module's maker, owned by it, in the order of construction.
using PageSet = std::vector<std::pair<int, std::unique_ptr<IPage>>>;

template <class Event>
class CStateControl : public IModule {
public:
    /// `rows` empty: the module's rules are not built yet, and it leaves to the card exit at once.
    CStateControl(const ModuleRow& row, PageSet pages, std::span<const TransRow<Event>> rows);
    ~CStateControl() override;

    IPage* run(int event, int& reported) override;
    IPage* start(int& reported) override;

    const ModuleRow& getRow() const override { return m_row; }
    int getState() const override { return m_niState; }
    IPage* findPage(int id) const override;
    bool isAfterInit() const { return m_bAfterInit; }
    std::uint16_t getStartEvent() const { return m_usStartEvent; }

protected:
    virtual void doNothing() {}
    virtual void selectStartEvent() {}
    virtual void selectStartEvent1() {}
    /// An action of kFirstOwnAction or above.
    virtual void onAction(int /*action*/) {}

    /// Applies the row of (state, event), if any; false without one.
    bool apply(Event event);
    /// The page of the state, or the leave.
    IPage* result(int& reported);

    int m_niState = kFreshState;
    int m_niInitState = kFreshState;
    bool m_bAfterInit = false;
    std::uint16_t m_usStartEvent = 99;

private:
    IPage* leaveUnbuilt(int& reported, const char* why);

    const ModuleRow& m_row;
    PageSet m_pages;
    std::map<int, IPage*> m_mapPage;
    std::span<const TransRow<Event>> m_rows;
    bool m_bUnbuiltLogged = false;
};

extern template class CStateControl<CompiledEvent>;
extern template class CStateControl<TableEvent>;

/// The modules, in the order in which the controller builds them.
using ModuleSet = std::vector<std::unique_ptr<IModule>>;

}  // namespace tlayout
