#include "APP/Mode/Debug/Devices/DebugPellY2IcCardTest.h"

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/IcCard/RegistrationAddress.h"
#include "APP/Mode/Debug/Devices/BuildStamp.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Text/Encoding.h"
#include "platform/Site/SiteSettings.h"

namespace Mode {
namespace {

using Sys::Device::IcCard;

/// Left and right act on the rows as decide does.
constexpr std::uint32_t kDecideMask = DeveloperInput::kPadDecide | DeveloperInput::kPadRight | DeveloperInput::kPadLeft;
constexpr std::size_t kShownIdCharacters = 4;

std::string Masked(const std::string& secret) {
    if (secret.size() <= kShownIdCharacters) {
        return std::string(secret.size(), '*');
    }
    return secret.substr(0, kShownIdCharacters) + std::string(secret.size() - kShownIdCharacters, '*');
}

}  // namespace

const MenuItem<DebugPellY2IcCardTest> DebugPellY2IcCardTest::kItems[] = {
    {"WaitTouch", &DebugPellY2IcCardTest::WaitTouch}, {"SendUrl", &DebugPellY2IcCardTest::SendUrl},
    {"LedTest", &DebugPellY2IcCardTest::LedTest},     {"BeepTest", &DebugPellY2IcCardTest::BeepTest},
    {"Reset", &DebugPellY2IcCardTest::ResetReader},   {"EXIT", &DebugPellY2IcCardTest::Exit},
};

DebugPellY2IcCardTest::Site DebugPellY2IcCardTest::ReadSite() {
    // The terminal's registration site, with a test card's access code of the developer's own.
    const std::string title = platform::SiteSetting("registration.title", kDefaultTitle);
    return {.host = platform::SiteSetting("registration.host"),
            .accessCode = platform::SiteSetting("ic_card_test.access_code"),
            .title = Sys::Utility::WideToSjis(Sys::Utility::Utf8ToWide(title))};
}

std::string DebugPellY2IcCardTest::MakeAddress(const Site& site) {
    return Sys::Device::MakeRegistrationAddress(site.host, site.accessCode, kRegistrationId);
}

std::shared_ptr<DebugPellY2IcCardTest> DebugPellY2IcCardTest::CreateInstance() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2IcCardTest::CreateInstance()\n");
    const bool makesReader = !IcCard::IsCreated();
    if (makesReader) {
        IcCard::Create(false);
    }
    auto [page, menu] = CreateStanderdMenu<DebugPellY2IcCardTest>(kItems);
    page->m_bOwnsReader = makesReader;
    menu->SetTitle("ICCARD" + GetBuildStamp());
    menu->SetPosition(kMenuX, kMenuY);
    menu->SetDecideMask(kDecideMask);
    page->m_menu = menu;
    return page;
}

DebugPellY2IcCardTest::DebugPellY2IcCardTest() : m_site(ReadSite()) {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2IcCardTest::DebugPellY2IcCardTest()\n");
}

DebugPellY2IcCardTest::~DebugPellY2IcCardTest() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2IcCardTest::~DebugPellY2IcCardTest()\n");
    // The exit chord releases the pages without closing them. The reader's end drops a request that still runs; the
    // request holds a copy of the phone's record, none of this page.
    if (m_bOwnsReader) {
        IcCard::Finalize();
    }
}

bool DebugPellY2IcCardTest::IsInitDone() {
    return !IcCard::IsBusy(kChannel);
}

void DebugPellY2IcCardTest::Term() {
    // A touch may wait for seconds; the reader is finalised once it has given up.
    if (m_niCurrent == kActionTouch && IcCard::IsBusy(kChannel)) {
        IcCard::Cancel(kChannel);
    }
}

bool DebugPellY2IcCardTest::IsTermDone() {
    if (IcCard::IsBusy(kChannel)) {
        return false;
    }
    if (m_bOwnsReader) {
        m_bOwnsReader = false;
        IcCard::Finalize();
    }
    return true;
}

bool DebugPellY2IcCardTest::State_Entry() {
    m_state.Set(&DebugPellY2IcCardTest::State_Reset);
    return false;
}

bool DebugPellY2IcCardTest::State_Reset() {
    m_niRequested = kActionNone;
    m_niCurrent = kActionNone;
    m_state.Set(&DebugPellY2IcCardTest::State_Dispatch);
    return false;
}

bool DebugPellY2IcCardTest::State_Dispatch() {
    if (m_niRequested != kActionNone) {
        m_niCurrent = std::exchange(m_niRequested, kActionNone);
    }
    if (m_niCurrent < kActionTouch || m_niCurrent > kActionReset || IcCard::IsBusy(kChannel)) {
        return false;
    }
    const auto action = static_cast<Action>(m_niCurrent);
    if (!Send(action)) {
        m_niCurrent = kActionNone;
        return false;
    }
    m_state.Set(action == kActionTouch ? &DebugPellY2IcCardTest::State_TouchWait
                                       : &DebugPellY2IcCardTest::State_RequestWait);
    return false;
}

bool DebugPellY2IcCardTest::Send(Action action) {
    switch (action) {
    case kActionTouch:
        IcCard::WaitTouch(kChannel, kWaitSeconds, kTouchFlags);
        return true;
    case kActionSendUrl: {
        if (m_site.host.empty() || m_site.accessCode.empty()) {
            Sys::Printf(Sys::kLogWarning, "DebugPellY2IcCardTest: no registration site or test access code is set\n");
            return false;
        }
        const std::string address = MakeAddress(m_site);
        if (address.size() > kMaxAddress) {
            Sys::Printf(Sys::kLogWarning, "DebugPellY2IcCardTest: the registration address is too long (%zu)\n",
                        address.size());
            return false;
        }
        const bool phone = m_lastResponse.cardType == Sys::Device::IcCardResponse::kPhone;
        IcCard::SendUrl(kChannel, address, m_site.title, phone ? &m_lastResponse : nullptr, kWaitSeconds, 0);
        return true;
    }
    case kActionLed:
        IcCard::ReqLed(kChannel, kLedPattern);
        return true;
    case kActionBeep:
        IcCard::ReqBeep(kChannel, kBeepPattern);
        return true;
    case kActionReset:
        IcCard::Reset(kChannel);
        return true;
    case kActionNone:
        break;
    }
    return false;
}

bool DebugPellY2IcCardTest::State_TouchWait() {
    if (IcCard::IsBusy(kChannel)) {
        return false;
    }
    if (const Sys::Device::IcCardResponse* response = IcCard::GetResponse(kChannel)) {
        m_lastResponse = *response;
    }
    Sys::Printf(Sys::kLogInfo, "ChipId        : %s\n", Masked(m_lastResponse.chipId).c_str());
    m_state.Set(&DebugPellY2IcCardTest::State_Reset);
    return false;
}

bool DebugPellY2IcCardTest::State_RequestWait() {
    if (!IcCard::IsBusy(kChannel)) {
        m_state.Set(&DebugPellY2IcCardTest::State_Reset);
    }
    return false;
}

}  // namespace Mode
