// Writes the action records of one block.
#pragma once

#include <optional>

#include "common/ByteWriter.h"
#include "ostrel/Format/ActionCodes.h"
#include "tools/Movie/Script/Lexer.h"

namespace tools::movie {

/// Values that are pushed one after another share a record, which saves the player a dispatch for each.
class CodeWriter {
public:
    using Label = size_t;

    void Emit(ostrel::ActionCode code);
    void Emit(ostrel::ActionCode code, common::ByteSpan data);
    /// The body of the function or the `with` whose record came last.
    void Append(common::ByteSpan body);

    template <class... Data>
    void Push(ostrel::PushType type, Data... data) {
        OpenPush();
        m_out.Write(type);
        (m_out.Write(data), ...);
        m_out.Patch(*m_openPush - sizeof(uint16_t), static_cast<uint16_t>(m_out.Size() - *m_openPush));
    }

    Label NewLabel();
    void Bind(Label label);
    /// `code` is Jump or If.
    void Jump(ostrel::ActionCode code, Label label);

    /// Fails at `place` when a jump is too long for its record.
    common::Bytes Finish(const ScriptPlace& place);

private:
    struct PendingJump {
        size_t end;  ///< Of its record.
        Label label;
    };

    void OpenPush();

    common::ByteWriter m_out;
    std::optional<size_t> m_openPush;  ///< Where the data begins of a Push that can take more.
    std::vector<size_t> m_labels;
    std::vector<PendingJump> m_jumps;
};

}  // namespace tools::movie
