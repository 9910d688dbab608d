/*
 * Reads single values out of protobuf messages by a dotted path, through reflection, and holds a
 * per-frame copy of the link messages. Each getter builds a Lookup, whose constructor walks down
 * the nested messages; the getter then checks the kind of the field it ended on and reads it. A
 * failure at any step comes back as the getter's own fixed value. The singleton pulls the own id
 * and the messages in Update, and passes outgoing parts straight on to NetManager.
 */
#include "APP/Game/Link/NetMgr.h"

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

/// Follows a path to its last field. The log names the part of the path that was left where it failed.
class Lookup {
public:
    // For "car.name" the first Descend moves m_pMessage to the car and cuts the path to "name";
    // the second finds that field and ends the loop. Only a pointer to the message is kept, so the
    // message must outlive the Lookup.
    Lookup(const char* operation, const Message& message, std::string_view path)
        : m_pOperation(operation), m_pMessage(&message), m_path(path) {
        while (Descend()) {
        }
    }

    /// The path ends in a singular field of this kind.
    bool Is(FieldDescriptor::CppType type) const {
        // After a failed path the field is null, so this is false for each kind and the getters
        // fall through to their failure value. Repeated fields are refused because reflection's
        // singular getters must not be called on them.
        return m_pField != nullptr && !m_pField->is_repeated() && m_pField->cpp_type() == type;
    }

    /// For a field that Is has accepted.
    template <typename Value>
    Value Get(Value (google::protobuf::Reflection::*get)(const Message&, const FieldDescriptor*) const,
              Value unset) const {
        // An unset field gives the caller's value, not the default from the message definition.
        const google::protobuf::Reflection& reflection = *m_pMessage->GetReflection();
        return reflection.HasField(*m_pMessage, m_pField) ? (reflection.*get)(*m_pMessage, m_pField) : unset;
    }

    /// Says nothing when the path has failed earlier.
    void ReportWrongKind() const {
        if (m_pField != nullptr) {
            Sys::Printf(Sys::kLogError, "NetMgr::Impl::%s(): fatal error: illiegal type(%s)\n", m_pOperation,
                        m_path.c_str());
        }
    }

private:
    /// False at the path's end, and on failure, which leaves no field.
    bool Descend() {
        // Without a dot this is npos, and substr then takes the whole remaining path as the last
        // name.
        const size_t dot = m_path.find('.');
        m_pField = m_pMessage->GetDescriptor()->FindFieldByName(m_path.substr(0, dot));
        if (m_pField == nullptr) {
            Sys::Printf(Sys::kLogError, "NetMgr::Impl::%s(): fatal error: %s not found\n", m_pOperation,
                        m_path.c_str());
            return false;
        }
        if (dot == std::string::npos) {
            return false;
        }
        // Only a singular message can be entered, so a path that goes on past a number or a
        // repeated field ends here.
        if (!Is(FieldDescriptor::CPPTYPE_MESSAGE)) {
            ReportWrongKind();
        } else if (m_pMessage->GetReflection()->HasField(*m_pMessage, m_pField)) {
            m_pMessage = &m_pMessage->GetReflection()->GetMessage(*m_pMessage, m_pField);
            m_path.erase(0, dot + 1);
            return true;
        }
        // With the field cleared, a getter's later ReportWrongKind stays silent: a wrong kind is
        // not logged twice, and an unset part on the way is not logged at all.
        m_pField = nullptr;
        return false;
    }

    const char* m_pOperation;
    const Message* m_pMessage;
    std::string m_path;
    const FieldDescriptor* m_pField = nullptr;
};

}  // namespace

int NetMgr::Impl::GetIntData(const Message& message, std::string_view path) {
    constexpr int kFailed = -1;
    const Lookup lookup("GetIntData", message, path);
    if (lookup.Is(FieldDescriptor::CPPTYPE_INT32)) {
        return lookup.Get(&google::protobuf::Reflection::GetInt32, kFailed);
    }
    if (lookup.Is(FieldDescriptor::CPPTYPE_UINT32)) {
        // The -1 passes through unsigned as 4294967295 and comes back as -1. Set values above
        // 2147483647 come out negative too.
        return static_cast<int>(lookup.Get(&google::protobuf::Reflection::GetUInt32, static_cast<unsigned>(kFailed)));
    }
    lookup.ReportWrongKind();
    return kFailed;
}

float NetMgr::Impl::GetFloatData(const Message& message, std::string_view path) {
    const Lookup lookup("GetFloatData", message, path);
    if (lookup.Is(FieldDescriptor::CPPTYPE_FLOAT)) {
        return lookup.Get(&google::protobuf::Reflection::GetFloat, 0.0f);
    }
    lookup.ReportWrongKind();
    return 0.0f;
}

std::string NetMgr::Impl::GetStrData(const Message& message, std::string_view path) {
    const Lookup lookup("GetStrData", message, path);
    if (lookup.Is(FieldDescriptor::CPPTYPE_STRING)) {
        return lookup.Get(&google::protobuf::Reflection::GetString, std::string());
    }
    return {};
}

NetMgr::NetMgr() = default;
NetMgr::~NetMgr() = default;

NetMgr& NetMgr::GetInstance() {
    static NetMgr instance;
    return instance;
}

// Replaces the whole copy, so pointers to single messages taken from GetMessages should not be
// kept across frames.
void NetMgr::Update() {
    m_niPcbId = GameInfo::GetInstance().GetPlaceInfo().pcbId;
    m_messages = NetManager::GetInstance()->GetMessages();
}

// Empties this copy alone; the next Update fills it again from NetManager.
void NetMgr::ClearMessages() {
    m_messages.clear();
}

void NetMgr::MergeSendMessage(const k529::protobuf::Message& message) {
    NetManager::GetInstance()->MergeIntoNextMessage(message);
}

}  // namespace Mode
