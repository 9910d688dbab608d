// The IC card reader's test page: waits for a touch and logs the card, pushes a registration address to a phone,
// runs the lamp and beep patterns and resets the reader, one request at a time on the player's channel.
// Main thread only.
//
// The items only ask; the page's states send a request once the reader is idle and wait for it to end. The page
// makes a reader when there is none, and finalises only that one: when it closes, once its last request has ended,
// or at once when it is released without closing.
#pragma once

#include <string>

#include "APP/Device/Wire/IcCardResponse.h"
#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Mode {

class DebugPellY2IcCardTest final : public MenuPage<DebugPellY2IcCardTest> {
public:
    enum Action {
        kActionNone = 0,
        kActionTouch = 1,
        kActionSendUrl = 2,
        kActionLed = 3,
        kActionBeep = 4,
        kActionReset = 5
    };
    static constexpr int kChannel = 0;
    static constexpr int kWaitSeconds = 5;  ///< For a touch, and for the phone to take the address.
    static constexpr int kTouchFlags = 0x1000000;
    static constexpr int kLedPattern = 4;
    static constexpr int kBeepPattern = 5;
    static constexpr std::size_t kMaxAddress = 188;  ///< Characters; a longer address is not sent.
    static constexpr int kRegistrationId = 1;
    static constexpr const char* kDefaultTitle = "quilcardcardsite";

    /// Where the phone is sent, from the site settings.
    struct Site {
        std::string host;        ///< Of the registration site.
        std::string accessCode;  ///< A test card's; without one nothing is sent.
        std::string title;       ///< Shown on the phone; Shift-JIS.
    };
    static Site ReadSite();
    /// "https://HOST/regq.html?id=001&ac=CODE".
    static std::string MakeAddress(const Site& site);

    static std::shared_ptr<DebugPellY2IcCardTest> CreateInstance();

    DebugPellY2IcCardTest();
    ~DebugPellY2IcCardTest() override;

    bool IsInitDone() override;
    void Update() override { m_state.Run(*this); }
    bool Draw() override { return false; }
    void Term() override;
    bool IsTermDone() override;

    const Sys::Device::IcCardResponse& GetLastResponse() const { return m_lastResponse; }

private:
    bool State_Entry();
    bool State_Reset();
    bool State_Dispatch();
    bool State_TouchWait();
    bool State_RequestWait();

    void Request(Action action) { m_niRequested = action; }
    void WaitTouch(std::uint32_t) { Request(kActionTouch); }
    void SendUrl(std::uint32_t) { Request(kActionSendUrl); }
    void LedTest(std::uint32_t) { Request(kActionLed); }
    void BeepTest(std::uint32_t) { Request(kActionBeep); }
    void ResetReader(std::uint32_t) { Request(kActionReset); }
    void Exit(std::uint32_t) { PopTopMenu(); }

    /// Answers whether a request went out.
    bool Send(Action action);

    static const MenuItem<DebugPellY2IcCardTest> kItems[];

    PageState<DebugPellY2IcCardTest> m_state{&DebugPellY2IcCardTest::State_Entry};
    int m_niCurrent = kActionNone;
    int m_niRequested = kActionNone;  ///< Set by the items.
    Sys::Device::IcCardResponse m_lastResponse;
    bool m_bOwnsReader = false;  ///< This page made the reader.
    Site m_site;
};

}  // namespace Mode
