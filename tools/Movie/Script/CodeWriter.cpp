#include "tools/Movie/Script/CodeWriter.h"

#include <utility>

namespace tools::movie {

using ostrel::ActionCode;

void CodeWriter::Emit(ActionCode code) {
    m_openPush.reset();
    m_out.Write(code);
}

void CodeWriter::Emit(ActionCode code, common::ByteSpan data) {
    Emit(code);
    m_out.Write(static_cast<uint16_t>(data.size()));
    m_out.WriteBytes(data);
}

void CodeWriter::Append(common::ByteSpan body) {
    m_out.WriteBytes(body);
}

void CodeWriter::OpenPush() {
    constexpr size_t kLongestPush = 0xFF00;
    if (!m_openPush || m_out.Size() - *m_openPush > kLongestPush) {
        Emit(ActionCode::Push, {});
        m_openPush = m_out.Size();
    }
}

CodeWriter::Label CodeWriter::NewLabel() {
    m_labels.push_back(0);
    return m_labels.size() - 1;
}

void CodeWriter::Bind(Label label) {
    m_openPush.reset();
    m_labels[label] = m_out.Size();
}

void CodeWriter::Jump(ActionCode code, Label label) {
    constexpr uint8_t kOffset[sizeof(int16_t)] = {};
    Emit(code, kOffset);
    m_jumps.push_back({m_out.Size(), label});
}

common::Bytes CodeWriter::Finish(const ScriptPlace& place) {
    for (const PendingJump& jump : m_jumps) {
        const auto offset = static_cast<std::ptrdiff_t>(m_labels[jump.label] - jump.end);
        if (!std::in_range<int16_t>(offset)) {
            place.Fail("a branch is too long: split it into functions");
        }
        m_out.Patch(jump.end - sizeof(int16_t), static_cast<int16_t>(offset));
    }
    return m_out.Take();
}

}  // namespace tools::movie
