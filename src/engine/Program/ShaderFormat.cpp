/*
 * Turns the bytes of a shader object into a list of programs. ReadPrograms walks the entries and
 * hands each to ReadStage, first for the vertex and then for the fragment stage, and ReadStage
 * fills the uniforms through ReadParameter. The first malformed part ends the walk with a recorded
 * reason, and ReadObject then drops what was read so far. The texts are views into the image,
 * which must therefore outlive the result.
 */
#include "engine/Program/ShaderFormat.h"

#include "engine/Resource/Resource.h"

namespace QO::Shader {
namespace {

using common::ByteReader;
using Resource::Refuse;

/// Far more uniforms than a driver links into one stage; bounds the memory that a lying object can ask for.
constexpr std::uint32_t kMaxParameters = 1024;

bool ReadParameter(const ByteReader& entry, const ParameterRecord& record, ProgramEntry::Parameter& parameter) {
    ByteReader name = entry.At(record.nameOffset);
    ByteReader semantic = entry.At(record.semanticOffset);
    ByteReader value = entry.At(record.valueOffset);
    parameter.name = name.ReadTerminatedText();
    parameter.semantic = semantic.ReadTerminatedText();
    // A count above 16 is cut down rather than refused, and floats that the record does not give
    // stay zero.
    for (std::size_t i = 0; i < std::min<std::size_t>(record.valueCount, kMatrixFloats); ++i) {
        parameter.value[i] = value.Read<float>();
    }
    return name.IsOk() && semantic.IsOk() && value.IsOk();
}

bool ReadStage(const ByteReader& entry, const EntryHead& head, Stage stage, ProgramEntry& program) {
    ByteReader stageRecord = entry.At(head.stageOffset[stage]);
    ByteReader text = entry.At(stageRecord.Read<StageRecord>().textOffset);
    program.text[stage] = text.ReadTerminatedText();
    if (!stageRecord.IsOk() || !text.IsOk()) {
        return Refuse("a stage text lies outside the shader object");
    }
    if (!program.text[stage].starts_with(kVersionLine)) {
        return Refuse("a stage text is not GLSL");
    }

    ByteReader tableRecord = entry.At(head.tableOffset[stage]);
    const auto table = tableRecord.Read<ParameterTable>();
    if (!tableRecord.IsOk() || table.recordCount > kMaxParameters) {
        return Refuse("a parameter table lies outside the shader object");
    }
    ByteReader records = entry.At(table.recordOffset);
    for (std::uint32_t i = 0; i < table.recordCount; ++i) {
        const auto record = records.Read<ParameterRecord>();
        if (!records.IsOk() || !ReadParameter(entry, record, program.parameters[stage].emplace_back())) {
            return Refuse("a parameter lies outside the shader object");
        }
    }
    return true;
}

bool ReadPrograms(common::ByteSpan image, std::vector<ProgramEntry>& programs) {
    ByteReader reader(image);
    const auto object = reader.Read<ObjectHead>();
    if (!reader.IsOk() || object.magic != kObjectMagic) {
        return Refuse("not a shader object");
    }
    if (object.totalSize > image.size()) {
        return Refuse("the shader object is cut off");
    }
    for (int i = 0; i < object.programCount; ++i) {
        // Offsets count from the start of the entry, so the slice begins there. It runs to the end
        // of the image, not to the next entry.
        const ByteReader entry = reader.Slice(reader.Position(), reader.Remaining());
        ByteReader headRecord = entry;
        const auto head = headRecord.Read<EntryHead>();
        const bool isLast = i + 1 == object.programCount;
        // A next entry cannot begin inside this head, so a distance below 28 is refused, which
        // also keeps the walk moving forward. The last entry has no successor, so its distance is
        // not checked.
        if (!headRecord.IsOk() || (!isLast && head.nextOffset < sizeof(EntryHead))) {
            return Refuse("a program entry lies outside the shader object");
        }
        // The reference holds only until the next emplace_back, which may move the list.
        ProgramEntry& program = programs.emplace_back();
        program.start = image.data() + reader.Position();
        program.globalIndex = head.globalIndex;
        if (!ReadStage(entry, head, kVertexStage, program) || !ReadStage(entry, head, kFragmentStage, program)) {
            return false;
        }
        // The head was read through a copy, so the reader still stands at the start of this entry.
        // With the first entry at 32 and a distance of 100, the second begins at 132.
        reader.Skip(head.nextOffset);
    }
    return true;
}

}  // namespace

std::optional<std::vector<ProgramEntry>> ReadObject(common::ByteSpan image) {
    std::vector<ProgramEntry> programs;
    if (!ReadPrograms(image, programs)) {
        return std::nullopt;
    }
    return programs;
}

}  // namespace QO::Shader
