// Where the entry menus meet the IC card readers and the card vendor: reads a card step by step, turns every failure
// of the reader into a jump of the flow script, an error window or another try, gives the card's identity to the
// network steps, and tells when a vendor control has ended. Main thread only.
#pragma once

namespace Mode {

class MenuUtilEntry;

class MenuCardCmn {
public:
    /// The hub's card step.
    enum CardStep : int {
        kWaitIdle,
        kStartTouch,
        kWaitTouch,
        kCardRead,  ///< The only success.
        kRetry,
        kFatal,
        kWaitIdleThenIdle,
        kIdle,
        kStopped,  ///< Given up after an error: the flow has been sent on, or an error is shown.
    };

    /// Seconds that a touch is waited for, by channel: the seat's reader and the one inside the vendor.
    static constexpr int kTouchSeconds[2] = {300, 10};
    static constexpr int kTouchFlags = 1 << 24;

    enum CardKind : int { kCardKindStandard, kCardKindPhone, kCardKindSecond };

    explicit MenuCardCmn(MenuUtilEntry& owner) : m_owner(owner) {}
    virtual ~MenuCardCmn() = default;

    /// One step of a read; `vendorMode` reads the card inside the vendor. Progress is the hub's card step.
    void UpdCard(bool vendorMode);
    /// Starts a control of EntryDevices::VendorControl; false when the vendor refused it.
    bool CtrlCardVender(int control);
    /// True once the control in the hub's vendor control code has ended, also with an error.
    bool UpdCardVender();
    /// Whether the last control that UpdCardVender ended went well.
    bool IsVendorControlOk() const { return m_bVendorOk; }

    /// The card kind of the last card read, for the layouts.
    int GetCardKind() const { return m_niCardKind; }

private:
    void CmnICCardErr(bool vendorMode, int result);
    /// Classifies a card that was read: false when it is refused, after the jump.
    bool AcceptCard(bool vendorMode);
    void Stop();
    void VendorError();
    void SetInnerCardReady(bool ready);

    MenuUtilEntry& m_owner;
    int m_niCardKind = kCardKindStandard;
    bool m_bVendorOk = true;
    int m_niRefusedFrames = 0;  ///< Frames in which the vendor's reader refused to wait for a touch.
};

}  // namespace Mode
