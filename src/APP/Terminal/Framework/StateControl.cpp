/*
 * Drives a module through its rule rows. Both run and start pass an event to apply, which runs the
 * matching row's action and moves m_niState; result then reads that state as a page to show or,
 * when negative, as a terminal state to leave to. The state outlives a visit, so start has to cope
 * with a fresh module, one left midway and one that has been reset. A module that lacks rules or a
 * needed page goes through leaveUnbuilt instead.
 */
#include "APP/Terminal/Framework/StateControl.h"

#include <type_traits>

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

// Indexed by action number, so the order follows TransAction from 0 to 3; the bound before the
// lookup in apply has to grow along with this list.
constexpr const char* kActionNames[] = {"TERMINAL_TRANS_DONOTHING", "TERMINAL_TRANS_AFTERINIT",
                                        "TERMINAL_TRANS_SELECT_START_EVENT", "TERMINAL_TRANS_SELECT_START_EVENT1"};

template <class Event>
constexpr bool kIsTable = std::is_same_v<Event, TableEvent>;

}  // namespace

// The row and the rule rows are only referred to, not copied, so both must outlive the module. The
// map borrows the pages that m_pages owns; if an id occurs twice, emplace keeps the first page.
template <class Event>
CStateControl<Event>::CStateControl(const ModuleRow& row, PageSet pages, std::span<const TransRow<Event>> rows)
    : m_row(row), m_pages(std::move(pages)), m_rows(rows) {
    for (const auto& [id, page] : m_pages) {
        m_mapPage.emplace(id, page.get());
    }
}

template <class Event>
CStateControl<Event>::~CStateControl() {
    // The pages in reverse order of construction.
    while (!m_pages.empty()) {
        // Popped one by one because a vector's own destructor does not promise this order.
        m_pages.pop_back();
    }
}

template <class Event>
IPage* CStateControl<Event>::findPage(int id) const {
    const auto found = m_mapPage.find(id);
    return found != m_mapPage.end() ? found->second : nullptr;
}

// Without a matching row the state stays as it was and the result is false; callers decide what
// that means.
template <class Event>
bool CStateControl<Event>::apply(Event event) {
    for (const TransRow<Event>& row : m_rows) {
        if (row.state != m_niState || row.event != event) {
            continue;
        }
        if (row.action >= 0 && row.action < kFirstOwnAction) {
            Sys::Printf(Sys::kLogInfoT, "...processEvent current %d event:%d action_type:%d\n", m_niState, ToInt(event),
                        row.action);
        }
        switch (row.action) {
        case TERMINAL_TRANS_DONOTHING:
            doNothing();
            break;
        case TERMINAL_TRANS_AFTERINIT:
            m_bAfterInit = true;
            break;
        case TERMINAL_TRANS_SELECT_START_EVENT:
            selectStartEvent();
            break;
        case TERMINAL_TRANS_SELECT_START_EVENT1:
            selectStartEvent1();
            break;
        default:
            // An action between 4 and 99 runs nothing, yet its row still counts and the state
            // still moves.
            if (row.action >= kFirstOwnAction) {
                onAction(row.action);
            }
            break;
        }
        if (row.action >= 0 && row.action <= TERMINAL_TRANS_SELECT_START_EVENT1) {
            Sys::Printf(Sys::kLogInfoT, "%s\n", kActionNames[row.action]);
        }
        // Assigned after the action, so hooks see the state being left, and a hook's own change to
        // m_niState would be overwritten here.
        m_niState = row.next;
        return true;
    }
    if constexpr (kIsTable<Event>) {
        Sys::Printf(Sys::kLogInfoT, "no rule for niState:%d event:%d\n", m_niState, ToInt(event));
    }
    return false;
}

// Logs once per module, however often it is entered, but reports the leave each time.
template <class Event>
IPage* CStateControl<Event>::leaveUnbuilt(int& reported, const char* why) {
    // Nothing of the visit can go on here: the card exit ends it, and the card exit itself ends the UI.
    if (!m_bUnbuiltLogged) {
        m_bUnbuiltLogged = true;
        Sys::Printf(Sys::kLogErrorT, "module %.*s %s: the visit ends\n", static_cast<int>(m_row.name.size()),
                    m_row.name.data(), why);
    }
    reported = m_row.state == kStateC021 ? kStateEnd : kStateC021;
    return nullptr;
}

template <class Event>
IPage* CStateControl<Event>::result(int& reported) {
    if (m_niState >= 0) {
        IPage* page = findPage(m_niState);
        if (page == nullptr) {
            return leaveUnbuilt(reported, "has no page for its state");
        }
        if constexpr (kIsTable<Event>) {
            page->setBoost(false);
        }
        return page;
    }
    // Read before the reset below, which would otherwise replace the state to leave to with the
    // initial one. Without the flag, m_niState stays negative and the next start resumes from it.
    reported = m_niState;
    if (m_bAfterInit) {
        if constexpr (kIsTable<Event>) {
            Sys::Printf(Sys::kLogInfoT, "C%.*s leaves with its reset\n", static_cast<int>(m_row.name.size()),
                        m_row.name.data());
        }
        m_niState = m_niInitState;
        m_bAfterInit = false;
    }
    return nullptr;
}

template <class Event>
IPage* CStateControl<Event>::run(int event, int& reported) {
    if (m_rows.empty()) {
        return leaveUnbuilt(reported, "has no rules");
    }
    // The two kinds differ on an event out of range: a compiled module returns null and leaves
    // `reported` untouched, so the controller's kStateNoChange stands, while a table module
    // answers from its current state.
    if constexpr (!kIsTable<Event>) {
        if (event < 0 || event >= kCompiledEventCount) {
            Sys::Printf(Sys::kLogInfoT, "a_niEventIdx %d\n", event);
            return nullptr;
        }
    } else if (event < 0 || event >= kTableEventCount) {
        Sys::Printf(Sys::kLogErrorT, "module %.*s: event %d has no row\n", static_cast<int>(m_row.name.size()),
                    m_row.name.data(), event);
        return result(reported);
    }
    Sys::Printf(Sys::kLogInfoT, "...processEvent Event %d\n", m_niState);
    // The return value is not needed: with no row the state is unchanged, and result gives the
    // same page again.
    apply(static_cast<Event>(event));
    Sys::Printf(Sys::kLogInfoT, " next Event %d\n", m_niState);
    return result(reported);
}

template <class Event>
IPage* CStateControl<Event>::start(int& reported) {
    if (m_rows.empty()) {
        return leaveUnbuilt(reported, "has no rules");
    }
    const Event startEvent =
        kIsTable<Event> ? static_cast<Event>(ToInt(kTableStart)) : static_cast<Event>(ToInt(kCompiledStart));
    // Kept because apply may change the state, and the checks below depend on where the module
    // stood on entry.
    const int before = m_niState;
    bool moved = apply(startEvent);
    // The second step of a first start. For a compiled module, event 56 in state 0 can run a start
    // choice that sets m_usStartEvent and move to state 1; the chosen event is then applied from
    // state 1 and leads to the first page.
    if (m_niState == kStartingState) {
        moved = apply(static_cast<Event>(m_usStartEvent));
    }
    if (!moved && before == kFreshState) {
        return leaveUnbuilt(reported, "has no start rule");
    }
    // Without this check, result would report the old negative state again, as if the module had
    // just left. A module left on a page state above 0 needs no such row and shows that page
    // again.
    if (!moved && before < 0) {
        return leaveUnbuilt(reported, "has no rule to resume from where it was left");
    }
    return result(reported);
}

// The header declares these two instantiations extern, so the member bodies are compiled here
// alone; another event type would need its own line in both places.
template class CStateControl<CompiledEvent>;
template class CStateControl<TableEvent>;

}  // namespace tlayout
