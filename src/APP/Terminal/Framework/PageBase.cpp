/*
 * Takes a terminal page from construction to hand-over. The constructor turns a table row into one
 * owning widget list and several non-owning lists over it, for drawing, layers and events, and the
 * life-cycle calls work on those. Control hangs on m_niTransEventIdx: while it holds EventIdxInit,
 * presses are taken and onCtrl runs the page's own step; once setEnd stores an event, onCtrl goes
 * through finishing() until that event can be returned. The record m_rTranData is shared between
 * pages and may point at another page's layouts and header, so own and received lists are handled
 * separately. onTerm closes a visit by writing the flags that setEnd left into that record.
 */
#include "APP/Terminal/Framework/PageBase.h"

#include <algorithm>
#include <stdexcept>

#include <boost/core/demangle.hpp>

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/CarPresentWindows.h"
#include "APP/Terminal/Framework/DressUpTab.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PurchaseWidgets.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/Tab.h"
#include "APP/Terminal/Framework/TerminalSound.h"

namespace tlayout {
namespace {

// The menu cars that terminal pages show: a page ends only once none of them is drawn.
constexpr int kFirstPageMenuCar = 10;
// Inclusive, so slots 10 to 15 are checked, six in all.
constexpr int kLastPageMenuCar = 15;

// Without a car manager there is nothing to wait for, so the answer is true and a page can still
// end.
bool PageMenuCarsIdle() {
    CarDispManager* cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return true;
    }
    for (int slot = kFirstPageMenuCar; slot <= kLastPageMenuCar; ++slot) {
        if (!cars->IsMenuCarNoDraw(slot)) {
            return false;
        }
    }
    return true;
}

/// `header` is the page's header, if it was declared before this widget: the notices that stop its countdown take it.
std::unique_ptr<CTLayoutBasic> MakeWidget(const WidgetRow& row, CLocalShared& shared, const PageSettings& settings,
                                          CHeader* header) {
    switch (row.kind) {
    case WidgetKind::Header:
        return std::make_unique<CHeader>(shared.m_valueStore, shared.m_layoutTimer, settings.title, settings.line);
    case WidgetKind::InOut:
        return std::make_unique<CTLayoutInOut>(row.layout);
    case WidgetKind::Credit:
        return std::make_unique<CCredit>(row.layout, shared.m_pageTexts);
    case WidgetKind::PurchaseSelect:
        return std::make_unique<CPurchaseSelect>(row.layout, row.buttons, shared.m_pageTexts);
    case WidgetKind::NoticePH:
        return std::make_unique<CNoticePH>(row.layout);
    case WidgetKind::Notice:
        // The header is null here when the row declares none before this notice.
        return std::make_unique<CNotice>(row.layout, row.buttons, header);
    case WidgetKind::NoticeEvent:
        return std::make_unique<CNoticeEvent>(row.layout, row.buttons);
    case WidgetKind::Tab:
        return std::make_unique<CTab>(row.layout, shared);
    case WidgetKind::Multi:
        return std::make_unique<CC141_Multi>(row.layout, shared.m_pageTexts);
    case WidgetKind::Win43:
        return std::make_unique<CC141_4_3Win>(row.layout, shared.m_pageTexts);
    case WidgetKind::ComButton:
    case WidgetKind::DressUpTab:
        return std::make_unique<CC091_1Tab>(row.layout, row.buttons, shared);
    // Select leaves the switch and is built by the return below it, as would be a kind that has no
    // case.
    case WidgetKind::Select:
        break;
    }
    return std::make_unique<CTLayoutSelectEventInOut>(row.layout, row.buttons);
}

/// After a press or a release: while any movie still holds an event, every event layout forgets its selected button.
void ClearSelectionWhilePending(const std::vector<CTLayoutSelectEventInOut*>& layouts) {
    // One movie with a pending event is enough to clear the selection of all the layouts,
    // including those that hold no event themselves.
    if (std::any_of(layouts.begin(), layouts.end(),
                    [](const CTLayoutSelectEventInOut* layout) { return layout->hasPendingEvent(); })) {
        for (CTLayoutSelectEventInOut* layout : layouts) {
            layout->clearSelectedId();
        }
    }
}

// Entries that are not a CTLayoutInOut have no in or out animation and are skipped, so an empty
// list, or one without such entries, gives false.
template <class Layouts, class Test>
bool AnyOf(const Layouts& layouts, Test test) {
    return std::any_of(layouts.begin(), layouts.end(), [&](CTLayoutBasic* layout) {
        auto* inOut = dynamic_cast<CTLayoutInOut*>(layout);
        return inOut != nullptr && test(*inOut);
    });
}

}  // namespace

// The page keeps references to members of `shared` and to `row` itself, so both must outlive it. A
// row whose event order names a widget of the wrong class makes the constructor throw through
// widgetAt.
CPageBase::CPageBase(const PageClassRow& row, CLocalShared& shared)
    : m_rShared(shared),
      m_rTranData(shared.m_tranData),
      m_rCar2D(shared.m_rCar2D),
      m_rSelectedCar(shared.m_selectedCar),
      m_rTempTexBkID(shared.m_tempTexBank),
      m_rTexRelease(shared.m_texRelease),
      m_rLoggedIn(shared.m_niLoggedIn),
      m_rValueStore(shared.m_valueStore),
      m_row(row) {
    Sys::Printf(Sys::kLogInfoT, "%.*s\n", static_cast<int>(row.name.size()), row.name.data());
    const std::span<const WidgetRow> widgets = row.Widgets();
    // In declared order, which puts every page's header before the notice that stops its countdown.
    for (const WidgetRow& widget : widgets) {
        // m_pOwnHeader is still null until the header's own turn in this loop, so a widget sees
        // the header only if it comes later in the row.
        m_widgets.push_back(MakeWidget(widget, shared, row.settings, m_pOwnHeader));
        if (widget.kind == WidgetKind::Header) {
            m_pOwnHeader = &widgetAt<CHeader>(m_widgets.size() - 1);
        }
    }
    // The draw lists are parallel and hold places in m_widgets rather than copies. With a draw
    // order of 2, 0, 1, m_vecpLayout[0] is m_widgets[2] and m_veciDrawPri[0] is the layer of
    // widgets[2]. A change to one list must be made to the other, since onWait pairs them by
    // index.
    const WidgetOrder drawn = ResolveDrawOrder(row);
    for (const std::uint8_t place : drawn.Places()) {
        m_vecpLayout.push_back(m_widgets[place].get());
        m_veciDrawPri.push_back(widgets[place].layer);
        AddMovie(m_widgets[place]->getMovie());
    }
    const WidgetOrder events = ResolveEvents(row);
    for (const std::uint8_t place : events.Places()) {
        m_vecpLayoutEventInOut.push_back(&widgetAt<CTLayoutSelectEventInOut>(place));
    }
    for (std::size_t place = 0; place < widgets.size(); ++place) {
        // If a row has several common buttons, the last one is kept. Without registerButtons the
        // pointer stays null and onPress passes presses to onPressImpl.
        if (widgets[place].kind == WidgetKind::ComButton && row.settings.registerButtons) {
            m_pComButton = &widgetAt<CTLayoutSelectEventInOut>(place);
        }
    }
    // A row can have a header widget without this setting: the notices still get it, but the page
    // itself neither starts, stops nor reads its countdown.
    if (row.settings.pageHeader) {
        m_pHeader = m_pOwnHeader;
    }
    m_usTimeout = row.settings.timer;
    m_usLayerMark = row.settings.mark;
}

CTLayoutBasic& CPageBase::widgetAt(std::size_t place) {
    if (place >= m_widgets.size()) {
        refuseWidget(place, typeid(CTLayoutBasic));
    }
    return *m_widgets[place];
}

// Two cases end here: a place beyond the widgets built so far, and a widget of another class. The
// range is tested again because only the second case may index m_widgets and the row, which share
// the declared order.
void CPageBase::refuseWidget(std::size_t place, const std::type_info& expected) const {
    std::string message = "page " + std::string(m_row.name) + ": widget " + std::to_string(place);
    if (place >= m_widgets.size()) {
        message += " is not in its row, which has " + std::to_string(m_widgets.size());
    } else {
        const CTLayoutBasic& widget = *m_widgets[place];
        message += " (" + std::string(m_row.Widgets()[place].layout) + ") is a " +
                   boost::core::demangle(typeid(widget).name());
    }
    message += ", where the page expects a " + boost::core::demangle(expected.name());
    Sys::Printf(Sys::kLogErrorT, "%s\n", message.c_str());
    throw std::logic_error(message);
}

CPageBase::~CPageBase() {
    // The widgets in reverse order of construction.
    while (!m_widgets.empty()) {
        // Popping from the back fixes the order, which a vector's own destructor does not promise.
        // A notice holding a pointer to the header is thus destroyed before the header.
        m_widgets.pop_back();
    }
}

// Resets the state of the previous visit, as the same page object can be entered again, then
// either takes up layouts that are already there or starts loading them.
int CPageBase::onInit() {
    Sys::Printf(Sys::kLogInfoT, "%.*s onInitImpl\n", static_cast<int>(m_row.name.size()), m_row.name.data());
    m_usFreeze = 0;
    m_bCtrlRun = false;
    m_niTransEventIdx = EventIdxInit;
    m_bWaitFinish = false;
    if (m_usTimeout != 0) {
        // Refilled on each entry, so a time-out that was partly used up in an earlier visit starts
        // at its full length.
        m_usTimeoutCount = m_usTimeout;
    }
    if (m_rTranData.isLiving()) {
        // The record is compared by address: it holds a pointer to the layout list of the page
        // that filled it, so equality means that this page left its own layouts there in onTerm.
        const bool ownLayoutsBack = m_rTranData.isDataExists() && m_rTranData.m_pLayouts == &m_vecpLayout;
        if (ownLayoutsBack || (m_rTranData.m_uiFlags & LSO_NotLoad) != 0) {
            // With the wait marked finished, loading is skipped below and onWait goes straight to
            // onWaitImpl, without playing the layouts in or registering their draws a second time.
            m_bWaitFinish = true;
            m_rTranData.reset();
            if (m_pHeader != nullptr) {
                m_pHeader->startCountDown();
            }
        }
    }
    if (CBg* background = m_rShared.m_pBackground; background != nullptr) {
        m_niPrevBg = background->getNumber();
        background->setNumber(0);
        background->setInt("set_bg", 0);
    }
    if (!m_bWaitFinish) {
        // A header handed over by another page takes precedence over the page's own. Otherwise the
        // own header is put back, in case m_pHeader still points at one received in an earlier
        // visit.
        if (m_rTranData.m_pHeader != nullptr) {
            m_pHeader = m_rTranData.m_pHeader;
        } else if (m_row.settings.pageHeader) {
            m_pHeader = m_pOwnHeader;
        }
        // The hook runs before any loadStart, while the layouts to load can still be chosen.
        selectLayoutName();
        // All the page's layouts load into this one bank; releaseLayout relies on that when it
        // queues only the bank of the first layout.
        const std::uint16_t bank = m_rTempTexBkID.getNextTempTexBkID(m_rTranData);
        for (CTLayoutBasic* layout : m_vecpLayout) {
            layout->loadStart(bank);
        }
    }
    m_bCoinWait = false;
    onInitImpl();
    return 1;
}

// Runs in stages over several frames: wait for the loading, then show and update the layouts until
// onWaitImpl agrees, and only then play them in and register their draws.
bool CPageBase::onWait() {
    if (m_bWaitFinish) {
        return onWaitImpl();
    }
    if (isLoading()) {
        return false;
    }
    hide(false);
    for (CTLayoutBasic* layout : m_vecpLayout) {
        layout->update();
    }
    if (!onWaitImpl()) {
        return false;
    }
    for (std::size_t index = 0; index < m_vecpLayout.size(); ++index) {
        if (auto* inOut = dynamic_cast<CTLayoutInOut*>(m_vecpLayout[index]); inOut != nullptr) {
            inOut->startIn();
        }
        CTLayoutBasic* layout = m_vecpLayout[index];
        // The registered function holds a bare layout pointer, so the registration must be taken
        // back under the same mark before the layout is released or destroyed; releaseLayout does
        // this.
        LayoutLayerMgr::GetInstance().Regist([layout] { layout->draw(); }, m_veciDrawPri[index], m_usLayerMark);
    }
    // A page frozen during its wait still reports true, but the flag stays false and update()
    // therefore does not run LayoutScreen::Update.
    if (m_usFreeze == 0) {
        m_bWaitFinish = true;
    }
    return true;
}

void CPageBase::hide(bool hidden) {
    for (CTLayoutBasic* layout : m_vecpLayout) {
        layout->getMovie().SetDrawEnable(!hidden);
    }
    for (CTLayoutBasic* layout : m_vecpLayout) {
        layout->getLayoutData().SetKeepDrawing(!hidden);
    }
}

void CPageBase::update() {
    if (m_bWaitFinish) {
        LayoutScreen::Update();
    }
    // Received layouts belong to another page's list and are updated here while this page is the
    // one running. The address test keeps the page from updating its own list twice.
    if (m_rTranData.isLiving() && m_rTranData.isDataExists() && m_rTranData.m_pLayouts != nullptr &&
        m_rTranData.m_pLayouts != &m_vecpLayout) {
        for (CTLayoutBasic* layout : *m_rTranData.m_pLayouts) {
            layout->update();
        }
    }
}

bool CPageBase::isLoading() {
    return std::any_of(m_vecpLayout.begin(), m_vecpLayout.end(),
                       [](CTLayoutBasic* layout) { return layout->isLoading(); });
}

int CPageBase::draw() {
    LayoutScreen::DrawUpdateText();
    return 1;
}

bool CPageBase::anyOwnAnimating() const {
    return AnyOf(m_vecpLayout, [](const CTLayoutInOut& layout) { return layout.isAnimating(); });
}

// Layouts received from the previous page hold this page back too: onCtrl reports the animation
// until both sets are still.
bool CPageBase::anyReceivedAnimating() const {
    return m_rTranData.isLiving() && m_rTranData.isDataExists() && m_rTranData.m_pLayouts != nullptr &&
           AnyOf(*m_rTranData.m_pLayouts, [](const CTLayoutInOut& layout) { return layout.isAnimating(); });
}

// One control frame. Inside, -1 is a marker for "run the page's own step" and is replaced by what
// onCtrlImpl returns; the other values go out as they are.
int CPageBase::onCtrl() {
    int result = kCtrlNothing;
    if (m_usFreeze != 0) {
        // freeze() sets 1. The first control frame after it stops countdown and input and moves to
        // 2, so this happens once per freeze; later frames return at once, with no hook run and no
        // time-out counted.
        if (m_usFreeze == 1) {
            if (m_pHeader != nullptr) {
                m_pHeader->stopCountDown();
            }
            stopInput();
            m_usFreeze = 2;
        }
        return kCtrlNothing;
    }
    // With a time-out of 3, the first idle frame counts to 2 further down, the next frame to 1
    // here and the third to 0, and in that third frame onCtrlImpl gets kReasonTimeout. The test
    // for 0 keeps the unsigned count from wrapping round to 65535. Once begun, the count also runs
    // through frames that animate.
    if (m_bCtrlRun && m_usTimeout != 0 && m_usTimeoutCount != 0) {
        --m_usTimeoutCount;
    }
    onPreCtrl();
    if (anyOwnAnimating() || anyReceivedAnimating()) {
        result = kCtrlAnimating;
    } else if (!m_bCtrlRun) {
        // Set in the first frame without animation. isMCEventEnable requires it, so presses and
        // releases are not taken while the page is still playing in.
        m_bCtrlRun = true;
        if (m_usTimeout != 0 && m_usTimeoutCount != 0) {
            --m_usTimeoutCount;
        }
        // The first event layout stands for the rest: if its events are already on, none is
        // switched.
        if (!m_vecpLayoutEventInOut.empty() && m_vecpLayoutEventInOut.front()->getMCEvent() == kEventsOff) {
            enableEvents();
        }
        // An event already set in this first frame is not acted on yet; finishing() starts with
        // the next one.
        result = isSetItTransEventIdx() ? kCtrlNothing : -1;
    } else {
        result = isSetItTransEventIdx() ? finishing() : -1;
    }
    if (result == -1) {
        int reason = kReasonNormal;
        // The header countdown counts as a reason only on a page without its own time-out. Where
        // m_usTimeout is set, the page is told of that time-out instead, even if the header's
        // count is over.
        if (m_pHeader != nullptr && getHeaderTimerRemain(m_pHeader) <= 0 && m_usTimeout == 0) {
            reason = kReasonCountdown;
        } else if (m_usTimeout != 0 && m_usTimeoutCount == 0) {
            reason = kReasonTimeout;
        }
        result = onCtrlImpl(reason);
    }
    if (m_pHeader != nullptr && m_rShared.m_layoutTimer.getFrameCount() == 0) {
        m_pHeader->setCountDown(m_rShared.m_layoutTimer.getRemain());
    }
    return result;
}

// Called frame after frame once an event is set, and passes its gates in a fixed order:
// out-animations, coin lock, menu cars. Only behind the last one does it return the event.
int CPageBase::finishing() {
    // Clearing LSO_NotRelease in the record lets the received layouts play out below and be
    // released in onTerm.
    if ((m_uiFlg & LSO_ForceRelease) != 0 && m_rTranData.isNotRelease()) {
        m_rTranData.m_uiFlags &= ~static_cast<std::uint32_t>(LSO_NotRelease);
    }
    const bool ownShown = AnyOf(m_vecpLayout, [](const CTLayoutInOut& layout) { return layout.isInEnd(); });
    const bool receivedShown =
        !ownShown && m_rTranData.isLiving() && m_rTranData.isDataExists() && !m_rTranData.isNotRelease() &&
        m_rTranData.m_pLayouts != nullptr &&
        AnyOf(*m_rTranData.m_pLayouts, [](const CTLayoutInOut& layout) { return layout.isInEnd(); });
    // LSO_NotSelfRelease skips the out-animations altogether, so the layouts stay on screen for
    // the page that follows.
    if ((m_uiFlg & LSO_NotSelfRelease) == 0 && (ownShown || receivedShown)) {
        if (ownShown) {
            for (CTLayoutBasic* layout : m_vecpLayout) {
                if (auto* inOut = dynamic_cast<CTLayoutInOut*>(layout); inOut != nullptr) {
                    inOut->startOut();
                }
            }
        }
        // Received layouts go out together with the page's own, or alone if only they are still
        // shown.
        if (m_rTranData.isLiving() && m_rTranData.isDataExists() && !m_rTranData.isNotRelease() &&
            m_rTranData.m_pLayouts != nullptr) {
            for (CTLayoutBasic* layout : *m_rTranData.m_pLayouts) {
                if (auto* inOut = dynamic_cast<CTLayoutInOut*>(layout); inOut != nullptr) {
                    inOut->startOut();
                }
            }
        }
        // While the out-animations play, onCtrl reports them itself and does not come back here
        // until they are over.
        return kCtrlAnimating;
    }
    if (m_bCoinWait) {
        if (Sys::Device::JvioControl::IsCoinLock()) {
            Sys::Printf(Sys::kLogInfoT, "CPageBase(2) [coin locked]\n");
            m_bCoinWait = false;
        }
        // The frame that finds the lock on still returns nothing, so the event follows one frame
        // later at the earliest.
        return kCtrlNothing;
    }
    if (PageMenuCarsIdle()) {
        return m_niTransEventIdx;
    }
    // The car pictures are taken off while a menu car is still drawn, and the check is repeated in
    // the next frame.
    removeCarPictures(m_vecpLayout);
    return kCtrlNothing;
}

int CPageBase::onPress() {
    if (!isMCEventEnable()) {
        return 0;
    }
    const int result = takeMCEventOfKind(kEventPress);
    if (result == 2) {
        // The common button is tried first. Any selected id other than BtnIDFinish is treated as
        // back.
        if (m_pComButton != nullptr && m_pComButton->isSelected()) {
            bool accepted = false;
            if (m_pComButton->getSelectedId() == BtnIDFinish) {
                playTerminalSe(kToneDecide);
                if (m_rLoggedIn != 0) {
                    m_rValueStore.setInt(kKeyTimeoutFinish, 1);
                }
                // A function set by the page counts as accepting the press. The virtual onFinish
                // or onPrev can refuse it by returning 0, in which case no event is set and the
                // page goes on.
                if (m_pfnFinish != nullptr) {
                    m_pfnFinish();
                    accepted = true;
                } else {
                    accepted = onFinish() != 0;
                }
                m_rSelectedCar.chosen = 0;
            } else {
                playTerminalSe(kToneBack);
                if (m_pfnPrev != nullptr) {
                    m_pfnPrev();
                    accepted = true;
                } else {
                    accepted = onPrev() != 0;
                }
            }
            if (accepted) {
                // Called only now because it takes the selected id away, which the tests above
                // still had to read.
                const int event = getButtonEventIdx(*m_pComButton);
                // The event number is the same int in both branches; m_bBoost says which numbering
                // it belongs to, and so which hand-over setEnd receives.
                if (m_bBoost) {
                    setTransEventIdx(Compiled(event));
                } else {
                    setTransEventIdx_no_boost(Table(event));
                }
            }
        } else {
            onPressImpl();
        }
    }
    ClearSelectionWhilePending(m_vecpLayoutEventInOut);
    return result;
}

int CPageBase::onRelease() {
    if (!isMCEventEnable()) {
        return 0;
    }
    int result = takeMCEventOfKind(kEventRelease);
    if (result == 2) {
        // Kind 5 is looked for only when no layout had a release event. Handling it leaves the
        // result at 0.
        onReleaseImpl();
    } else if (result == 0 && takeMCEventOfKind(kEventKind5) == 2) {
        onEvent5Impl();
    }
    ClearSelectionWhilePending(m_vecpLayoutEventInOut);
    return result;
}

// If the lock is already on, there is nothing to wait for and finishing() skips that gate. The
// return value 1 accepts the press.
int CPageBase::onPrev() {
    if (!Sys::Device::JvioControl::IsCoinLock()) {
        Mode::GameInfo::GetInstance().SetCoinLock(true);
        m_bCoinWait = true;
    }
    return 1;
}

int CPageBase::onFinish() {
    Sys::Printf(Sys::kLogInfoT, "CPageBase::onFinish\n");
    // The qualified call bypasses an override of onPrev, so the default finish asks for the coin
    // lock even in a page class that replaces its back handling.
    return CPageBase::onPrev();
}

// The order matters: own layouts first, then the received ones, and only then the record is filled
// for the next page. onPreTerm sees the record as it was received, onTermImpl as it is handed on.
int CPageBase::onTerm() {
    Sys::Printf(Sys::kLogInfoT, "%.*s onTerm flg %u\n", static_cast<int>(m_row.name.size()), m_row.name.data(),
                m_uiFlg);
    onPreTerm();
    m_bWaitFinish = false;
    m_rCar2D.setHeightFlag(0);
    if ((m_uiFlg & LSO_NotSelfRelease) == 0) {
        if (m_pHeader != nullptr && m_rTranData.m_pHeader != nullptr) {
            // The header was taken from the record: its page releases it.
            m_pHeader = m_row.settings.pageHeader ? m_pOwnHeader : nullptr;
        }
        releaseLayout(m_usLayerMark, m_vecpLayout);
        removeCarPictures(m_vecpLayout);
    }
    // This has to come before the record is filled below, since reset() would otherwise wipe this
    // page's own hand-over.
    if (m_rTranData.isLiving() && m_rTranData.isDataExists() && !m_rTranData.isNotRelease() &&
        m_rTranData.m_pLayouts != nullptr && m_rTranData.m_pLayouts != &m_vecpLayout) {
        releaseLayout(m_rTranData.m_usLayoutMark, *m_rTranData.m_pLayouts);
        removeCarPictures(*m_rTranData.m_pLayouts);
        m_rTranData.reset();
    }
    if (m_uiFlg != 0) {
        if ((m_uiFlg & LSO_DataExists) != 0) {
            m_rTranData.m_pLayouts = &m_vecpLayout;
            m_rTranData.m_usLayoutMark = m_usLayerMark;
            if ((m_uiFlg & LSO_HeaderExists) != 0) {
                m_rTranData.m_pHeader = m_pHeader;
            }
        }
        // The two flags masked out concern only how this page ends and are not passed on. The
        // others are added to the bits already in the record.
        m_rTranData.m_uiFlags |= m_uiFlg & ~static_cast<std::uint32_t>(LSO_NotSelfRelease | LSO_ForceRelease);
        m_uiFlg = 0;
        // A request of 0 leaves the one in the record untouched.
        if (m_usNetNum != 0) {
            m_rTranData.m_usNetNum = m_usNetNum;
            m_usNetNum = 0;
        }
    }
    onTermImpl();
    return 1;
}

// Storing the event closes isMCEventEnable, so no further press is taken. A second call replaces
// event, flags and request together, so the last one counts.
void CPageBase::setEnd(int event, const HandOver& handOver) {
    if (!m_vecpLayoutEventInOut.empty() && !isAllEventStateDisable()) {
        disableEvents();
    }
    m_niTransEventIdx = event;
    m_uiFlg = handOver.flags;
    m_usNetNum = handOver.request;
}

void CPageBase::setTransEventIdx(CompiledEvent event) {
    setEnd(ToInt(event), HandOverOf(event));
    Sys::Printf(Sys::kLogInfoT, "CPageBase::setTransEventIdx() m_niTransEventIdx %d m_uiFlg %x, m_usNetNum %d\n",
                m_niTransEventIdx, m_uiFlg, m_usNetNum);
}

void CPageBase::setTransEventIdx_no_boost(TableEvent event) {
    setEnd(ToInt(event), HandOverOf(event));
    Sys::Printf(Sys::kLogInfoT,
                "CPageBase::setTransEventIdx_no_boost() new m_niTransEventIdx %d m_uiFlg %x, m_usNetNum %d\n",
                m_niTransEventIdx, m_uiFlg, m_usNetNum);
}

int CPageBase::pressAtCountdown(int reason, CTLayoutSelectEventInOut& buttons, std::initializer_list<int> arguments) {
    if (reason != kReasonCountdown) {
        return kCtrlNothing;
    }
    // Must precede the call of "selectBtn": it clears the selected buttons, and afterwards could
    // wipe the press just made.
    stopInput();
    const auto value = [](int argument) { return ostrel::Value(static_cast<ostrel::si32>(argument)); };
    const int* argument = arguments.begin();
    // At most two arguments reach the movie; further ones are not passed on.
    switch (arguments.size()) {
    case 0:
        buttons.callFunc("selectBtn");
        break;
    case 1:
        buttons.callFunc("selectBtn", value(argument[0]));
        break;
    default:
        buttons.callFunc("selectBtn", value(argument[0]), value(argument[1]));
        break;
    }
    return kCtrlPressNext;
}

void CPageBase::startCountdown() {
    if (m_pHeader != nullptr) {
        m_pHeader->startCountDown();
    }
}

void CPageBase::stopCountdown() {
    if (m_pHeader != nullptr) {
        m_pHeader->stopCountDown();
    }
}

// Both steps are needed: the first keeps new events from arising, the second drops a press that is
// already waiting.
void CPageBase::stopInput() {
    disableEvents();
    discardPress();
}

int CPageBase::disableEvents() {
    for (CTLayoutSelectEventInOut* layout : m_vecpLayoutEventInOut) {
        layout->disableEvent();
    }
    return 1;
}

int CPageBase::enableEvents() {
    for (CTLayoutSelectEventInOut* layout : m_vecpLayoutEventInOut) {
        layout->enableEvent();
    }
    return 1;
}

void CPageBase::discardPress() {
    if (m_vecpLayoutEventInOut.empty()) {
        return;
    }
    // Takes one press at most, from the first layout that has one, while the selection is cleared
    // on all of them.
    takeMCEventOfKind(kEventPress);
    for (CTLayoutSelectEventInOut* layout : m_vecpLayoutEventInOut) {
        layout->clearSelectedId();
    }
}

// Layouts are asked in event order and the search stops at the first non-zero answer, so one call
// takes at most one event. The event is taken even when the answer is not the 2 on which onPress
// and onRelease act.
int CPageBase::takeMCEventOfKind(int kind) {
    for (CTLayoutSelectEventInOut* layout : m_vecpLayoutEventInOut) {
        if (const int check = layout->checkEventKind(kind); check != 0) {
            layout->takeMCEvent();
            return check;
        }
    }
    return 0;
}

// True for a page without event layouts.
bool CPageBase::isAllEventStateDisable() const {
    return std::all_of(m_vecpLayoutEventInOut.begin(), m_vecpLayoutEventInOut.end(),
                       [](const CTLayoutSelectEventInOut* layout) { return layout->getMCEvent() == kEventsOff; });
}

int getHeaderTimerRemain(const CHeader* /*header*/) {
    // The count lives in the shared timer, so the result is the same whichever header is passed.
    return CLocalShared::Get().m_layoutTimer.getRemain();
}

bool CPageBase::isMCEventEnable() const {
    return m_bCtrlRun && m_niTransEventIdx == EventIdxInit && !m_vecpLayoutEventInOut.empty();
}

int CPageBase::takeDecidedButton(CTLayoutSelectEventInOut& layout) {
    const int button = layout.takeSelectedId();
    if (button != 0) {
        playTerminalSe(kToneDecide);
    }
    return button;
}

// Takes the selected id and maps it in two steps: an index the page has set for itself wins,
// otherwise the default of the current numbering applies. With BtnIDPrev, no own index and
// m_bBoost true, the result is kCompiledBack. Any id other than BtnIDPrev gives the finish event.
int CPageBase::getButtonEventIdx(CTLayoutSelectEventInOut& buttons) {
    if (buttons.takeSelectedId() == BtnIDPrev) {
        if (m_usPrevEventIdx != EventIdxInit) {
            return m_usPrevEventIdx;
        }
        return m_bBoost ? ToInt(kCompiledBack) : ToInt(kTableBack);
    }
    if (m_usFinishEventIdx != EventIdxInit) {
        return m_usFinishEventIdx;
    }
    return m_bBoost ? ToInt(kCompiledFinish) : ToInt(kTableFinish);
}

void CPageBase::setPageText(const std::string& key, const std::string& text) {
    // An unknown key is created here with an empty text, so setting an empty text on it counts as
    // no change.
    std::string& entry = m_rShared.m_pageTexts[key];
    if (entry == text) {
        return;
    }
    entry = text;
    for (CTLayoutBasic* layout : m_vecpLayout) {
        layout->getMovie().CleanFontCache();
    }
}

bool CPageBase::hasAccessCode() const {
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    return holders.m_loadUser.response().has_access_code() || holders.m_createUser.response().has_access_code();
}

void CPageBase::removeCarPictures(const LayoutList& layouts) {
    CCar2D& view = m_rCar2D;
    for (CTLayoutBasic* layout : layouts) {
        // Stops early once the view has no registrations left, as the remaining layouts cannot
        // have any.
        if (view.isRegistEmpty()) {
            return;
        }
        view.unregist(layout);
    }
}

void CPageBase::releaseLayout(std::uint16_t mark, const LayoutList& layouts) {
    // The draws go first, so that no registered function is left pointing at a layout that has
    // been released.
    LayoutLayerMgr::GetInstance().Unregist(mark);
    for (CTLayoutBasic* layout : layouts) {
        layout->release();
    }
    // An empty list has no front layout to ask for its bank; its mark has still been unregistered.
    if (!layouts.empty()) {
        m_rTexRelease.add(layouts.front()->getBank());
        Sys::Printf(Sys::kLogInfoT, "releaseLayout TexBkID [%d] size [%zu] mark [%d]\n", layouts.front()->getBank(),
                    layouts.size(), mark);
    }
}

}  // namespace tlayout
