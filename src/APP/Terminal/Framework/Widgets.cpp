/*
 * Wraps Flash movies as widgets whose state lives in the movies' own variables. loadStart() comes
 * first, then isLoading() is polled while update() runs, and release() ends it. The in/out widgets
 * start an animation by writing a scene number and clearing a flag, and read both to learn when it
 * has ended; the event widgets add a variable that passes button events back. CHeader links the
 * countdown timer to the value store, and the notices stop that countdown when they come in.
 */
#include "APP/Terminal/Framework/Widgets.h"

#include <exception>
#include <string>

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LayoutTimer.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tlayout {

CTLayoutBasic::CTLayoutBasic(std::string_view layout) {
    std::string name(kLayoutPrefix);
    name += layout;
    m_movie.SetNames(name);
}

CTLayoutBasic::~CTLayoutBasic() {
    // Nothing was loaded, or release() has already run. The catch below matters because an
    // exception leaving a destructor would end the program.
    if (!m_bCreateRequested) {
        return;
    }
    // The movie and its loader go with the widget even when the last loader step fails.
    try {
        release();
    } catch (const std::exception& error) {
        Sys::Printf(Sys::kLogErrorT, "CTLayoutBasic::~CTLayoutBasic() %s: %s\n", m_movie.GetMovieName().c_str(),
                    error.what());
    }
}

// Earlier content is destroyed first, so a widget can be loaded again. The bank is set before the
// movie is created, and the closing Update() serves the loader without waiting for the next frame.
void CTLayoutBasic::loadStart(int bank) {
    Sys::Printf(Sys::kLogInfoT, "CTLayoutBasic::loadStart() a_eTexBkID [%d]\n", bank);
    m_movie.DestroyContent();
    m_niBank = bank;
    getLayoutData().SetBank(bank);
    getLayoutData().CreateFromFlash(&m_movie);
    m_movie.SetUpdateEnable(true);
    m_bCreateRequested = true;
    m_bFailureLogged = false;
    getLayoutData().Update();
}

bool CTLayoutBasic::isLoading() {
    if (!m_bCreateRequested) {
        return false;
    }
    LayoutData& data = getLayoutData();
    if (data.HasFailed()) {
        // Waiting for a movie that cannot load would hold its page for ever: it counts as loaded, and shows nothing.
        if (!m_bFailureLogged) {
            m_bFailureLogged = true;
            Sys::Printf(Sys::kLogErrorT, "CTLayoutBasic::isLoading() %s cannot be loaded\n",
                        m_movie.GetMovieName().c_str());
        }
        return false;
    }
    return data.IsLoading() || !data.IsSetupDone();
}

void CTLayoutBasic::release() {
    getLayoutData().Release();
    // Updated at once, since no later update() may come: the destructor calls this too.
    getLayoutData().Update();
    m_bCreateRequested = false;
}

void CTLayoutBasic::update() {
    getLayoutData().Update();
}

void CTLayoutBasic::draw() {
    getLayoutData().Draw();
}

void CTLayoutBasic::drawUpdateText() {
    getLayoutData().DrawUpdateText();
}

ostrel::Value CTLayoutBasic::getVar(const char* name) const {
    if (m_movie.GetContent() == nullptr) {
        Sys::Printf(Sys::kLogInfoT, "func(%s) pContents NULL(%s:%s)\n", "getGlobalVal", m_movie.GetMovieName().c_str(),
                    m_movie.GetTextureName().c_str());
        return {};
    }
    return m_movie.GetVariable(name);
}

void CTLayoutBasic::setInt(const char* name, int value) {
    Sys::Printf(Sys::kLogInfoT, "%s(%s:%d)\n", "setGlobalVal", name, value);
    m_movie.SetVariable(name, ostrel::Value(static_cast<ostrel::si32>(value)));
}

void CTLayoutBasic::setText(const char* name, const std::string& text) {
    m_movie.SetVariable(name, ostrel::Value(text.c_str()));
}

ostrel::Value CTLayoutBasic::callFunc(const char* name) {
    return m_movie.Call(name);
}

ostrel::Value CTLayoutBasic::callFunc(const char* name, const ostrel::Value& argument) {
    return m_movie.Call(name, argument);
}

ostrel::Value CTLayoutBasic::callFunc(const char* name, const ostrel::Value& first, const ostrel::Value& second) {
    return m_movie.Call(name, first, second);
}

CPowan::CPowan() : CTLayoutPosition(kTouchEffectLayout) {}

void CPowan::placeAt(int x, int y) {
    setInt("posx", x);
    setInt("posy", y);
}

void CTLayoutInOut::startIn() {
    // Once fully in, another call does nothing. Otherwise the flag starts at 0, and isInEnd()
    // stays false until it becomes 1.
    if (isInEnd() || isInDisabled()) {
        return;
    }
    setInt(var::kSceneInOut, kSceneIn);
    setInt(var::kFlagIn, 0);
}

void CTLayoutInOut::startOut() {
    if (isOutEnd()) {
        return;
    }
    setInt(var::kSceneInOut, kSceneOut);
    setInt(var::kFlagOut, 0);
}

bool CTLayoutInOut::isInEnd() const {
    // Both are compared because startOut() leaves the in-flag as it was: only the scene number
    // then tells that the widget is no longer in.
    return getInt(var::kSceneInOut) == kSceneIn && getInt(var::kFlagIn) == 1;
}

bool CTLayoutInOut::isOutEnd() const {
    return getInt(var::kSceneInOut) == kSceneOut && getInt(var::kFlagOut) == 1;
}

bool CTLayoutInOut::isAnimating() const {
    const int scene = getInt(var::kSceneInOut);
    return (scene == kSceneIn && getInt(var::kFlagIn) == 0) || (scene == kSceneOut && getInt(var::kFlagOut) == 0);
}

void CTLayoutEventInOut::startOut() {
    CTLayoutInOut::startOut();
    setInt(var::kEvent, kEventsOff);
}

void CTLayoutEventInOut::resetInOut() {
    CTLayoutInOut::resetInOut();
    setInt(var::kEvent, kEventsOff);
}

bool CTLayoutEventInOut::isAnimating() const {
    return CTLayoutInOut::isAnimating() || getInt(var::kButtonOff) == 0;
}

// Comes in with events off; enableEvent() turns them on once the animation has ended. The base
// startIn() is called by name, so an overriding startIn() does not run, and the select widget
// sends its button states itself.
void CTLayoutEventInOut::startInWithEvents(bool enable) {
    setInt(var::kEventDefaultEnable, enable ? 1 : 0);
    CTLayoutInOut::startIn();
    setInt(var::kEvent, kEventsOff);
}

void CTLayoutEventInOut::enableEvent() {
    if (isInEnd() && getInt(var::kEvent) == kEventsOff) {
        setInt(var::kEvent, kEventNone);
    }
}

void CTLayoutEventInOut::disableEvent() {
    // Only an idle event is switched off. One that waits to be taken stays, so that it is not
    // lost.
    if (getInt(var::kEvent) == kEventNone) {
        setInt(var::kEvent, kEventsOff);
    } else {
        Sys::Printf(Sys::kLogInfoT, "CTLayoutEventInOut::disableEvent()\n");
    }
}

CTLayoutSelectEventInOut::CTLayoutSelectEventInOut(std::string_view layout, std::string_view buttons)
    : CTLayoutEventInOut(layout), m_sDefaultBtnStates(buttons), m_sBtnStates(buttons) {
    Sys::Printf(Sys::kLogInfoT, "m_sBtnStates[%s]\n", m_sBtnStates.c_str());
}

void CTLayoutSelectEventInOut::startIn() {
    CTLayoutInOut::startIn();
    if (!m_sBtnStates.empty()) {
        setText(var::kButtonStates, m_sBtnStates);
    }
}

void CTLayoutSelectEventInOut::startOut() {
    CTLayoutEventInOut::startOut();
    // The next showing starts from the default states again, unless there are none.
    if (!m_sDefaultBtnStates.empty()) {
        m_sBtnStates = m_sDefaultBtnStates;
    }
}

void CTLayoutSelectEventInOut::startInWithEvents(bool enable) {
    CTLayoutEventInOut::startInWithEvents(enable);
    setText(var::kButtonStates, m_sBtnStates);
}

int CTLayoutSelectEventInOut::takeMCEvent() {
    const int event = getMCEvent();
    // Events that are switched off stay off; writing kEventNone over kEventsOff would turn them
    // on.
    if (event != kEventsOff) {
        setInt(var::kEvent, kEventNone);
    }
    return event;
}

bool CTLayoutSelectEventInOut::hasPendingEvent() const {
    const int event = getMCEvent();
    return event != kEventsOff && event != kEventNone;
}

int CTLayoutSelectEventInOut::checkEventKind(int kind) const {
    const int event = getMCEvent();
    Sys::Printf(Sys::kLogInfoT, "eventkind %d %d\n", event, kind);
    if (event != kind) {
        return 0;
    }
    // 2 is the wanted kind with a selection, 1 the wanted kind without one.
    return isSelected() ? 2 : 1;
}

int CTLayoutSelectEventInOut::takeSelectedId() {
    const int id = getSelectedId();
    if (id != 0) {
        clearSelectedId();
    }
    return id;
}

void CTLayoutSelectEventInOut::setBtnStates(const std::string& states) {
    Sys::Printf(Sys::kLogInfoT, "CTLayoutSelectEventInOut::setBtnStates()[%s]\n", states.c_str());
    setText(var::kButtonStates, states);
}

// Sends a single pair, so id 3 with state 1 gives "3:1". m_sBtnStates does not change, so the next
// startIn() sends the stored text.
void CTLayoutSelectEventInOut::setBtnState(std::uint16_t id, int state) {
    setText(var::kButtonStates, std::to_string(id) + ":" + std::to_string(state));
}

CHeader::CHeader(CPageValueStore& store, CLayoutTimer& timer, int title, int line)
    : CTLayoutInOut(kHeaderLayout), m_store(store), m_timer(timer), m_niTitle(title), m_niLine(line) {}

void CHeader::startIn() {
    setInt("enable_cnt", 1);
    // A count carried over wins over the timer: 1800 stored frames give 30, which is both set in
    // the timer and shown. The countdown itself starts last, after the title and the line are set.
    if (m_store.exists(kKeyHeaderCount)) {
        Sys::Printf(Sys::kLogInfoT, "hcount has.....\n");
        const int count = m_store.takeInt(kKeyHeaderCount) / 60;
        m_timer.setRemain(count, false);
        setCountDown(count);
    } else {
        Sys::Printf(Sys::kLogInfoT, "hcount not.....\n");
        setCountDown(m_timer.getRemain());
    }
    setHeaderLine(m_niLine);
    setTitleText(m_niTitle);
    CTLayoutInOut::startIn();
    startCountDown();
}

void CHeader::startOut() {
    setInt("enable_cnt", 0);
    CTLayoutInOut::startOut();
}

void CHeader::startCountDown() {
    m_bStopped = false;
    // The timer already holds the remaining time, so a count that stopCountDown() left is dropped;
    // otherwise the next header would go back to it.
    if (m_store.exists(kKeyHeaderCount)) {
        m_store.takeInt(kKeyHeaderCount);
    }
    m_timer.setPause(0);
}

// Keeps the time in two places, the store for the next header and the timer for this one. With 30
// left, 1800 is stored and 1800 / 60 sets the timer to 30 again. Up to 1092 fits, as 1092 * 60 is
// 65520.
void CHeader::stopCountDown() {
    // "hcount" holds 16 bits of frames.
    const std::uint16_t frames = static_cast<std::uint16_t>(m_timer.getRemain() * 60);
    m_store.setInt(kKeyHeaderCount, frames);
    m_bStopped = true;
    m_timer.setRemain(frames / 60, false);
    m_timer.setPause(1);
}

CBg::CBg() : CTLayoutInOut(kBackgroundLayout) {}

void CBg::startIn() {
    setInt("set_bg", m_niNumber);
    CTLayoutInOut::startIn();
}

void CNoticePH::startIn() {
    // Printed: a notice that freezes the screen's countdown, or finds no header to freeze, shows in an operator's log.
    if (m_pHeader == nullptr) {
        Sys::Printf(Sys::kLogErrorT, "CNoticePH\u3000ヘッダが存在しない\u2026(%d)\n", 0);
    }
    Sys::Printf(Sys::kLogErrorT, "CNoticePH\u3000in開始\n");
    CTLayoutInOut::startIn();
    if (m_pHeader != nullptr) {
        Sys::Printf(Sys::kLogErrorT, "CNoticePH\u3000TimerStop開始\n");
        // The remaining time goes to the store, from which the next header takes it, so time spent
        // on the notice is not counted.
        m_pHeader->stopCountDown();
    }
}

void CNotice::startInWithEvents(bool enable) {
    CTLayoutSelectEventInOut::startInWithEvents(enable);
    if (m_pHeader != nullptr) {
        m_pHeader->stopCountDown();
    }
}

void CNoticeEvent::startIn() {
    CTLayoutSelectEventInOut::startIn();
    if (m_pHeader != nullptr) {
        m_pHeader->stopCountDown();
    }
}

}  // namespace tlayout
