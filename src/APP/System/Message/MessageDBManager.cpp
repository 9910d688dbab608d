/*
 * Gives access to the message texts through one shared instance, made on first use and kept until
 * Finalize. Loading, updating and lookups are handed to a MessageDataBase; what is added here is
 * the splitting of ids and the placeholder texts for lookups that find nothing.
 */
#include "APP/System/Message/MessageDBManager.h"

#include <utility>

#include "APP/System/Log/Log.h"

namespace Sys {
namespace {

constexpr const char* kMissingText = " ";
constexpr const char* kNegativeIdText = "@";

constexpr std::uint32_t kNumbersPerSection = 10000;
constexpr std::uint32_t kSectionsPerTable = 100;
constexpr std::uint32_t kTableCount = 100;

MessageDBManager* g_pInstance = nullptr;

}  // namespace

MessageDBManager& MessageDBManager::GetInstance() {
    Initialize();
    return *g_pInstance;
}

void MessageDBManager::Initialize() {
    if (g_pInstance == nullptr) {
        g_pInstance = new MessageDBManager;
    }
}

void MessageDBManager::Finalize() {
    // The pointer is cleared before the destructor runs, and a second call deletes null, which
    // does nothing. A later GetInstance starts again with an empty database, while references
    // taken earlier are no longer valid.
    delete std::exchange(g_pInstance, nullptr);
}

MessageDBManager::MessageDBManager() {
    Printf(kLogInfo, "[ MessageDBManager ] :: [ %s ]\n", __func__);
}

MessageDBManager::~MessageDBManager() {
    Printf(kLogInfo, "[ MessageDBManager ] :: [ %s ]\n", __func__);
}

void MessageDBManager::LoadMessageDataBase(const char* residentPath, const char* sectionPath) {
    m_dataBase.LoadMessageDataBase(residentPath, sectionPath);
}

void MessageDBManager::ReleaseMessageDataBase() {
    m_dataBase.ReleaseMessageDataBase();
}

void MessageDBManager::LoadSectionMessageDataBase(const char* sectionPath) {
    m_dataBase.LoadSectionMessageDataBase(sectionPath);
}

void MessageDBManager::ReleaseSectionMessageDataBase() {
    m_dataBase.ReleaseSectionMessageDataBase();
}

void MessageDBManager::Update() {
    m_dataBase.Update();
}

bool MessageDBManager::IsReady() const {
    return m_dataBase.IsReady();
}

MessageIDInfo MessageDBManager::GetMessageIDInfo(std::int32_t id) const {
    Printf(kLogInfo, "@-@-@-@- MessageDBManager::%s MessageID:%d !!! -@-@-@-@\n", __func__, id);
    const auto digits = static_cast<std::uint32_t>(id);
    // For 12345678 this is 1234, which gives table 12 and section 34, with 5678 left as the
    // number. The last remainder keeps the table within two digits for longer ids.
    const std::uint32_t sections = digits / kNumbersPerSection;
    return {
        .table = static_cast<std::uint8_t>(sections / kSectionsPerTable % kTableCount),
        .section = static_cast<std::uint8_t>(sections % kSectionsPerTable),
        .number = static_cast<std::uint16_t>(digits % kNumbersPerSection),
    };
}

const char* MessageDBManager::GetMessageText(std::int32_t id) const {
    // Tested before the lookup, which answers null for negative and unknown ids alike.
    if (id < 0) {
        return kNegativeIdText;
    }
    const MessageDataBase::Entry* const entry = m_dataBase.GetMessageListInfo(id);
    return entry != nullptr ? entry->text : kMissingText;
}

bool MessageDBManager::ExistMessage(std::int32_t id) const {
    // False for a negative id, although GetMessageText has a placeholder for it.
    return m_dataBase.GetMessageListInfo(id) != nullptr;
}

}  // namespace Sys
