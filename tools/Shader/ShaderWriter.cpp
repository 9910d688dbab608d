/*
 * Serialises parsed programs into one binary object: a head, then an entry per program with the
 * texts and uniform tables of both stages. Within an entry, data is written before the records
 * that point to it, since their offsets are known only then. Both kinds of head are written first
 * as placeholders and patched at the end. An entry is built in its own writer, so its offsets
 * count from its own start.
 */
#include "tools/Shader/ShaderWriter.h"

#include <limits>
#include <stdexcept>

#include "common/ByteWriter.h"

namespace tools {
namespace {

using namespace QO::Shader;
using common::ByteWriter;

constexpr std::size_t kRecordAlignment = 16;

std::uint32_t WriteStage(ByteWriter& entry, const std::string& text) {
    StageRecord record;
    record.textOffset = entry.WriteTerminatedText(text);
    // The length leaves out the terminator that WriteTerminatedText adds.
    record.textLength = text.size();
    entry.Align(kRecordAlignment);
    return entry.Write(record);
}

std::uint32_t WriteTable(ByteWriter& entry, const std::vector<ShaderUniform>& uniforms) {
    std::vector<ParameterRecord> records;
    for (const ShaderUniform& uniform : uniforms) {
        // The reference holds only until the next emplace_back, so each record is completed within
        // its own round.
        ParameterRecord& record = records.emplace_back();
        record.valueOffset = entry.WriteArray(uniform.value);
        record.valueCount = uniform.value.size();
        record.nameOffset = entry.WriteTerminatedText(uniform.name);
        record.semanticOffset = entry.WriteTerminatedText(uniform.semantic);
        entry.Align(kRecordAlignment);
    }
    ParameterTable table;
    // Records are collected and written together, so that they form one array uninterrupted by
    // names and values. A stage without uniforms still gets a table, with count 0.
    table.recordOffset = entry.WriteArray(records);
    table.recordCount = records.size();
    return entry.Write(table);
}

common::Bytes WriteEntry(const ShaderProgram& program) {
    ByteWriter entry;
    EntryHead head{.globalIndex = program.index};
    entry.Write(head);
    entry.Align(kRecordAlignment);
    for (const Stage stage : {kVertexStage, kFragmentStage}) {
        head.stageOffset[stage] = WriteStage(entry, program.stages[stage].text);
        head.tableOffset[stage] = WriteTable(entry, program.stages[stage].uniforms);
    }
    // The entry's full size, which is the distance from its start to the entry after it.
    head.nextOffset = entry.Size();
    entry.Patch(0, head);
    return entry.Take();
}

}  // namespace

common::Bytes WriteShaderObject(std::span<const ShaderProgram> programs) {
    // The head stores the count in 16 bits; more than 65535 programs would be cut off silently by
    // the cast below.
    if (programs.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::runtime_error("too many programs for one shader object");
    }
    ByteWriter object;
    ObjectHead head{.programCount = static_cast<std::uint16_t>(programs.size())};
    object.Write(head);
    for (const ShaderProgram& program : programs) {
        object.WriteBytes(WriteEntry(program));
    }
    // Taken after the last entry, so the total includes the head itself.
    head.totalSize = object.Size();
    object.Patch(0, head);
    return object.Take();
}

}  // namespace tools
