#include "APP/Mode/Debug/Network/DebugService.h"

#include <sstream>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Mode/Debug/Network/DebugServiceImpl.h"
#include "APP/Network/Form/Decimal.h"
#include "APP/System/Log/Log.h"
#include "engine/Draw/Draw.h"
#include "platform/Site/SiteSettings.h"

namespace Mode {
namespace {

constexpr char kLogName[] = "debug.service";
constexpr ModeId kModeNetworkStartTest = static_cast<ModeId>(61);

/// "KEY:VALUE" words separated by blanks; a word without its colon is passed over.
std::vector<std::pair<std::string, std::string>> SplitPairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (const std::size_t colon = word.find(':'); colon != std::string::npos) {
            pairs.emplace_back(word.substr(0, colon), word.substr(colon + 1));
        }
    }
    return pairs;
}

template <class Iterator, class Map>
Iterator Previous(Iterator at, const Map& map) {
    return at == map.begin() ? std::prev(map.end()) : std::prev(at);
}

template <class Iterator, class Map>
Iterator Next(Iterator at, const Map& map) {
    return std::next(at) == map.end() ? map.begin() : std::next(at);
}

}  // namespace

DebugServiceSettings DebugServiceSettings::FromSite() {
    DebugServiceSettings settings;
    for (auto& [chipId, accessCode] : SplitPairs(platform::SiteSetting("service_test.cards"))) {
        settings.cards.emplace(chipId, accessCode);
    }
    for (auto& [number, accessCode] : SplitPairs(platform::SiteSetting("service_test.accounts"))) {
        if (const auto account = Sys::Net::ParseDecimal<std::uint32_t>(number)) {
            settings.accounts.emplace(*account, accessCode);
        }
    }
    return settings;
}

// ---- The mode

DebugService::DebugService() : DebugService(DebugServiceSettings::FromSite()) {}

DebugService::DebugService(const DebugServiceSettings& settings) : m_pImpl(std::make_shared<Impl>(settings)) {}

DebugService::~DebugService() = default;

void DebugService::init() {
    m_pImpl->init();
}

void DebugService::draw() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

ModeId DebugService::Step(const PadWords& words) {
    return m_pImpl->Step(words);
}

// ---- Identities, cursor and runner

DebugService::Impl::Impl(const DebugServiceSettings& settings)
    : Sys::Service(kLogName),
      m_cards(settings.cards),
      m_accounts(settings.accounts),
      m_currentCard(m_cards.end()),
      m_currentAccount(m_accounts.end()) {
    Sys::Printf(Sys::kLogInfo, " %s: construct\n", kLogName);
}

DebugService::Impl::~Impl() {
    Sys::Printf(Sys::kLogInfo, " %s: destruct\n", kLogName);
}

void DebugService::Impl::init() {
    // The entry without a chip id stands for no card.
    m_currentCard = m_cards.emplace(std::string(), std::string()).first;
}

ModeId DebugService::Impl::Step(const PadWords& words) {
    Update();
    StepReader();
    if (DeveloperInput::IsExitChord(words)) {
        m_bExitRequested = true;
    }
    StepCursor(words);
    // No answer may arrive for an object that has gone.
    if (m_bExitRequested && !IsBusy()) {
        m_bExitRequested = false;
        return kModeNetworkStartTest;
    }
    return kModeNone;
}

void DebugService::Impl::StepReader() {
    using Sys::Device::IcCard;
    switch (m_niReaderStep) {
    case kReaderWaitIdle:
        if (!IcCard::IsBusy(kReaderChannel)) {
            m_niReaderStep = kReaderStartTouch;
        }
        break;
    case kReaderStartTouch:
        IcCard::WaitTouch(kReaderChannel, kTouchSeconds, IcCard::kPausedPolling);
        m_niReaderStep = kReaderWaitTouch;
        break;
    case kReaderWaitTouch:
        if (IcCard::IsBusy(kReaderChannel)) {
            break;
        }
        m_niReaderStep = kReaderWaitIdle;
        if (const Sys::Device::IcCardResponse* card = IcCard::GetResponse(kReaderChannel);
            IcCard::GetResult(kReaderChannel) == 0 && card != nullptr) {
            // A card that is listed keeps its stored code there, but this touch's code is the identity.
            m_chipId = card->chipId;
            m_accessCode = card->accessCode;
            m_currentCard = m_cards.emplace(m_chipId, m_accessCode).first;
        }
        break;
    default:
        break;
    }
}

void DebugService::Impl::StepCursor(const PadWords& words) {
    const int carCount = m_user.cars_size();
    const auto stepCar = [&](int step) {
        m_niCarIndex = carCount > 0 ? (m_niCarIndex + step + carCount) % carCount : -1;
    };
    const auto stepTest = [&](int step, int wrapped) {
        const int test = m_niTest + step;
        m_niTest = test < 1 || test > kTestCount ? wrapped : test;
    };
    if ((words.repeat & DeveloperInput::kPadUp) != 0) {
        switch (m_niLevel) {
        case kLevelCard:
            m_currentCard = Previous(m_currentCard, m_cards);
            break;
        case kLevelAccount:
            m_currentAccount = Previous(m_currentAccount, m_accounts);
            break;
        case kLevelTest:
            stepTest(-1, kTestCount);
            break;
        case kLevelCar:
            stepCar(-1);
            break;
        default:
            break;
        }
    }
    if ((words.repeat & DeveloperInput::kPadDown) != 0) {
        switch (m_niLevel) {
        case kLevelCard:
            m_currentCard = Next(m_currentCard, m_cards);
            break;
        case kLevelAccount:
            m_currentAccount = Next(m_currentAccount, m_accounts);
            break;
        case kLevelTest:
            stepTest(1, 1);
            break;
        case kLevelCar:
            stepCar(1);
            break;
        default:
            break;
        }
    }
    if (m_niLevel == kLevelTest && (words.repeat & DeveloperInput::kPadLeft) != 0) {
        stepTest(-kTestStep, m_niTest + kTestCount - kTestStep);
    }
    if (m_niLevel == kLevelTest && (words.repeat & DeveloperInput::kPadRight) != 0) {
        stepTest(kTestStep, m_niTest - kTestCount + kTestStep);
    }
    if ((words.pressed & kKeyDecide) != 0) {
        Decide();
    }
    if (m_niLevel == kLevelTest && (words.pressed & kKeyBack) != 0) {
        m_niLevel = kLevelCard;
    }
}

void DebugService::Impl::Decide() {
    switch (m_niLevel) {
    case kLevelCard:
        m_chipId = m_currentCard->first;
        m_accessCode = m_currentCard->second;
        // Without a card the player is named by an account, when there is one to choose.
        if (m_chipId.empty() && !m_accounts.empty()) {
            m_niLevel = kLevelAccount;
            if (m_currentAccount == m_accounts.end()) {
                m_currentAccount = m_accounts.begin();
            }
            break;
        }
        m_currentAccount = m_accounts.end();
        m_niLevel = kLevelTest;
        m_niTest = m_niTest == 0 ? 1 : m_niTest;
        break;
    case kLevelAccount:
        m_niLevel = kLevelTest;
        m_niTest = m_niTest == 0 ? 1 : m_niTest;
        break;
    case kLevelTest:
        RunTest(m_niTest);
        break;
    case kLevelCar:
        m_niLevel = kLevelTest;
        break;
    default:
        break;
    }
}

}  // namespace Mode
