#include "APP/Device/Vender/VenderReceiver.h"

#include "APP/Device/Wire/VenderWire.h"
#include "APP/System/Log/Log.h"

namespace Sys::Device {
namespace {

using namespace VenderWire;

struct ReplyRow {
    std::uint8_t command;
    int length;
};

constexpr ReplyRow kReplyRows[] = {{'0', 1}, {'1', 16}, {'2', 4}, {'3', 1}, {'4', 1}, {'5', 1},
                                   {'6', 1}, {'7', 2},  {'8', 2}, {'A', 1}, {'B', 1}, {'M', 24}};

}  // namespace

std::optional<VenderReceiver::Reply> VenderReceiver::Feed(common::ByteSpan bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    std::optional<Reply> reply;
    while (!m_bytes.empty()) {
        if (m_bytes.front() != kStx) {
            Printf(kLogInfo, "[STR400]Trash onebyte(%02x)", m_bytes.front());
            m_bytes.erase(m_bytes.begin());
        } else if (!TestFrame(reply)) {
            break;
        }
    }
    return reply;
}

/// Consumes the frame at the front, or as much of it as is wrong. False when it needs more bytes to tell.
bool VenderReceiver::TestFrame(std::optional<Reply>& reply) {
    if (m_bytes.size() < kHeadSize + kTailSize) {
        return false;
    }
    common::ByteReader reader(m_bytes);
    reader.Skip(sizeof(kStx));
    const auto command = reader.Read<std::uint8_t>();
    const auto length = reader.ReadBigEndian<std::uint16_t>();

    const auto row = std::ranges::find(kReplyRows, command, &ReplyRow::command);
    if (row == std::end(kReplyRows)) {
        Printf(kLogWarning, "[STR400]Receive unknown command(%02x)", command);
        Trash(sizeof(kStx));
        return true;
    }
    if (length != row->length) {
        Printf(kLogWarning, "[STR400]Receive data size correct(req %d data %d)", row->length, length);
        Trash(sizeof(kStx) + sizeof(command));
        return true;
    }

    common::Bytes data = reader.ReadArray<std::uint8_t>(length);
    const auto sum = reader.Read<std::uint8_t>();
    const auto end = reader.Read<std::uint8_t>();
    if (!reader.IsOk()) {
        return false;
    }
    const std::size_t summedEnd = kHeadSize + length;
    if (const auto computed = Sum(common::ByteSpan(m_bytes).first(summedEnd).subspan(sizeof(kStx))); computed != sum) {
        Printf(kLogWarning, "[STR400]Receive data BCC correct(req %d data %d)", computed, sum);
        Trash(summedEnd);
    } else if (end != kEtx) {
        Printf(kLogWarning, "[STR400]Not exist ETX");
        Trash(summedEnd + sizeof(sum));
    } else {
        reply = Reply{command, std::move(data)};
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + reader.Position());
    }
    return true;
}

void VenderReceiver::Trash(std::size_t count) {
    Printf(kLogInfo, "[STR400]Trash %dbyte", static_cast<int>(count));
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + count);
}

}  // namespace Sys::Device
