// The menus' copy of the cabinets' latest link messages, and the reading of single values out of such a message.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Message;
}
namespace k529::protobuf {
class Message;
}

namespace Mode {

class NetMgr {
public:
    /// Lookups by a dotted path (LinkPaths.h). A field that is not set fails quietly; a path that names no singular
    /// field of the asked kind is also logged.
    class Impl {
    public:
        /// -1 on failure. Booleans, enumerations and 64-bit fields are not integers here.
        static int GetIntData(const google::protobuf::Message& message, std::string_view path);
        /// 0 on failure.
        static float GetFloatData(const google::protobuf::Message& message, std::string_view path);
        /// Empty on failure.
        static std::string GetStrData(const google::protobuf::Message& message, std::string_view path);
    };

    static NetMgr& GetInstance();

    NetMgr(const NetMgr&) = delete;
    NetMgr& operator=(const NetMgr&) = delete;

    /// Once a frame, after NetManager::Update and GameInfo::Update.
    void Update();

    const std::vector<k529::protobuf::Message>& GetMessages() const { return m_messages; }  ///< By pcb id.
    void ClearMessages();
    int GetPcbId() const { return m_niPcbId; }  ///< The own one; -1 before the first Update.

    /// For the developers' modes, which describe their own car and course: call it in every frame.
    void MergeSendMessage(const k529::protobuf::Message& message);

private:
    NetMgr();
    ~NetMgr();

    int m_niPcbId = -1;
    std::vector<k529::protobuf::Message> m_messages;
};

}  // namespace Mode
