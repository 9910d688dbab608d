// The one page skeleton of the terminal. A page is built from its row of the page table (its widgets, their layers,
// its header, common buttons, time-out and mark) and taken through one life cycle by the controller:
//
//     onInit      once, each time the module enters the page: loads its layouts into the next page bank, unless it
//                 gets its own layouts back from the record or is told not to load (LSO_NotLoad)
//     onWait      each frame until true: shows the layouts, plays them in and registers their draws
//     onCtrl      each frame: -3 while an animation plays, -4 for nothing, -5 for a press to take next frame, or the
//                 event with which the page has ended, once its out-animations, the coin lock and the menu cars allow
//     onPress     in a frame with a touch; onRelease with another movie event
//     onTerm      once it has ended: releases its layouts or hands them to the next page, with its header and the
//                 request for the communication page
//
// A page class overrides only the hooks: onInitImpl, onWaitImpl, onCtrlImpl (reason 0, or kReasonCountdown once the
// header countdown is over, or kReasonTimeout once the page's own time-out is), onPressImpl, onReleaseImpl,
// onEvent5Impl, onPreCtrl, onPreTerm, onTermImpl, onPrev, onFinish, selectLayoutName. It ends itself with
// setTransEventIdx (the compiled numbering) or setTransEventIdx_no_boost (the table numbering). Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Terminal/Framework/Events.h"
#include "APP/Terminal/Framework/TranData.h"
#include "APP/Terminal/Framework/VisitKeys.h"
#include "APP/Terminal/Framework/Widgets.h"
#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tlayout {

class CCar2D;
class CLocalShared;
class CPageValueStore;
class CTempTexBkID;
class CTexRelease;
struct SelectedCar;

/// What the controller drives.
class IPage {
public:
    virtual ~IPage() = default;
    virtual int onInit() = 0;
    virtual bool onWait() = 0;
    virtual int onCtrl() = 0;
    virtual int onPress() = 0;
    virtual int onRelease() = 0;
    virtual int onTerm() = 0;
    virtual void update() = 0;
    virtual bool isLoading() = 0;
    virtual int draw() = 0;
    virtual int getTransEventIdx() const = 0;
    virtual void setBoost(bool boost) = 0;
};

/// Results of onCtrl besides an event.
enum PageCtrl : int { kCtrlAnimating = -3, kCtrlNothing = -4, kCtrlPressNext = -5 };
/// Why onCtrlImpl runs.
enum CtrlReason : int { kReasonNormal = 0, kReasonCountdown = 1, kReasonTimeout = 2 };
/// The common buttons' ids.
enum ComButtonId : int { BtnIDPrev = 1, BtnIDFinish = 2 };

class CPageBase : public IPage, protected LayoutScreen {
public:
    /// Builds the widgets of `row`. The page is in no module yet: modules set the numbering of its common buttons.
    CPageBase(const PageClassRow& row, CLocalShared& shared);
    ~CPageBase() override;

    int onInit() override;
    bool onWait() override;
    int onCtrl() override;
    int onPress() override;
    int onRelease() override;
    int onTerm() override;
    void update() override;
    bool isLoading() override;
    int draw() override;
    int getTransEventIdx() const override { return m_niTransEventIdx; }
    void setBoost(bool boost) override { m_bBoost = boost; }

    // For tests and the controller.
    std::string_view getClassName() const { return m_row.name; }
    const PageClassRow& getRow() const { return m_row; }
    const LayoutList& getLayouts() const { return m_vecpLayout; }
    const std::vector<CTLayoutSelectEventInOut*>& getEventLayouts() const { return m_vecpLayoutEventInOut; }
    CHeader* getHeader() const { return m_pHeader; }
    CTLayoutSelectEventInOut* getComButton() const { return m_pComButton; }
    std::uint16_t getLayerMark() const { return m_usLayerMark; }
    bool isWaitFinished() const { return m_bWaitFinish; }
    bool isBoost() const { return m_bBoost; }

    // What page classes use.
    void setTransEventIdx(CompiledEvent event);
    void setTransEventIdx_no_boost(TableEvent event);
    bool isSetItTransEventIdx() const { return m_niTransEventIdx != EventIdxInit; }
    void freeze() { m_usFreeze = 1; }
    void unfreeze() { m_usFreeze = 0; }
    bool isActive() const { return m_usFreeze == 0; }
    void stopInput();
    /// The header's countdown runs on, or holds; nothing on a page without a header.
    void startCountdown();
    void stopCountdown();
    int disableEvents();
    int enableEvents();
    void discardPress();
    int takeMCEventOfKind(int kind);
    bool isMCEventEnable() const;
    /// Every event layout has its events off.
    bool isAllEventStateDisable() const;
    std::uint16_t getTimeoutCount() const { return m_usTimeoutCount; }
    /// The button of `layout` that the player has just pressed, sounded with the decide tone; 0 when none was.
    int takeDecidedButton(CTLayoutSelectEventInOut& layout);
    /// The back or finish event of the common button just pressed.
    int getButtonEventIdx(CTLayoutSelectEventInOut& buttons);
    /// Gives a caption of the page text table a new text. A movie prints a key's text once, so the page's movies print
    /// theirs again when it changed.
    void setPageText(const std::string& key, const std::string& text);
    /// Whether the player's login or registration answer carries an access code. Read once both have answered.
    bool hasAccessCode() const;
    /// Once the header countdown is over (`reason`): stops the input and calls the movie function "selectBtn" of
    /// `buttons` with `arguments`, a press that the next frame handles as the player's (-5). -4 in other frames.
    int pressAtCountdown(int reason, CTLayoutSelectEventInOut& buttons,
                         std::initializer_list<int> arguments = {BtnIDFinish});
    /// Unregisters `mark`, releases the layouts and queues their bank for release.
    void releaseLayout(std::uint16_t mark, const LayoutList& layouts);

protected:
    virtual int selectLayoutName() { return 1; }
    virtual void onInitImpl() {}
    virtual bool onWaitImpl() { return true; }
    virtual int onCtrlImpl(int reason) = 0;
    virtual void onReleaseImpl() {}
    virtual void onEvent5Impl() {}
    virtual void onPressImpl() {}
    virtual void onTermImpl() {}
    virtual void onPreTerm() {}
    virtual void onPreCtrl() {}
    virtual void hide(bool hidden);
    /// The default back: asks for the coin lock and holds the page's end until it is on.
    virtual int onPrev();
    virtual int onFinish();

    /// The widget built for the row's widget at `place` of its declared order. A page holds the widgets it works
    /// with as typed members made with the template below, so that a row that does not give the page the widget
    /// classes it expects is refused when the page is built, not read as the wrong class later.
    CTLayoutBasic& widgetAt(std::size_t place);
    /// The same widget as the class `Widget`; throws std::logic_error naming the page, the place and both classes
    /// when the row has no widget there or one of another class.
    template <class Widget>
    Widget& widgetAt(std::size_t place) {
        auto* widget = place < m_widgets.size() ? dynamic_cast<Widget*>(m_widgets[place].get()) : nullptr;
        if (widget == nullptr) {
            refuseWidget(place, typeid(Widget));
        }
        return *widget;
    }

    CLocalShared& m_rShared;
    CTranData& m_rTranData;
    CCar2D& m_rCar2D;
    SelectedCar& m_rSelectedCar;
    CTempTexBkID& m_rTempTexBkID;
    CTexRelease& m_rTexRelease;
    int& m_rLoggedIn;
    CPageValueStore& m_rValueStore;
    void (*m_pfnPrev)() = nullptr;
    void (*m_pfnFinish)() = nullptr;
    std::uint16_t m_usPrevEventIdx = EventIdxInit;
    std::uint16_t m_usFinishEventIdx = EventIdxInit;
    bool m_bBoost = true;
    LayoutList m_vecpLayout;
    std::vector<int> m_veciDrawPri;  ///< The layer of each layout, in the same order.
    std::vector<CTLayoutSelectEventInOut*> m_vecpLayoutEventInOut;
    int m_niTransEventIdx = EventIdxInit;
    bool m_bWaitFinish = false;
    std::uint16_t m_usTimeout = 0;    ///< The page's own time-out in frames; 0 for none.
    std::uint16_t m_usLayerMark = 1;  ///< Under which its draws are registered.
    CHeader* m_pHeader = nullptr;
    CTLayoutSelectEventInOut* m_pComButton = nullptr;  ///< The back and finish buttons.
    std::uint32_t m_uiFlg = 0;
    std::uint16_t m_usNetNum = 0;
    bool m_bCoinWait = false;
    std::uint16_t m_usFreeze = 0;
    bool m_bCtrlRun = false;
    std::uint16_t m_usTimeoutCount = 0;
    int m_niPrevBg = 0;

private:
    void setEnd(int event, const HandOver& handOver);
    bool anyOwnAnimating() const;
    bool anyReceivedAnimating() const;
    int finishing();
    void removeCarPictures(const LayoutList& layouts);
    [[noreturn]] void refuseWidget(std::size_t place, const std::type_info& expected) const;

    const PageClassRow& m_row;
    std::vector<std::unique_ptr<CTLayoutBasic>> m_widgets;  ///< In declared order.
    CHeader* m_pOwnHeader = nullptr;                        ///< Kept while m_pHeader is one handed over.
};

/// The header countdown's remaining count; the header is not read.
int getHeaderTimerRemain(const CHeader* header);

}  // namespace tlayout
