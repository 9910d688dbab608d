// A program whose uniforms all come from one record of its caller's, as a table of fields says.
#pragma once

#include <type_traits>
#include <variant>

#include "APP/Shader/Programs.h"
#include "APP/Shader/ShaderBase.h"
#include "engine/Program/Shader.h"

namespace Sys {

template <class Record>
struct Sampled {
    std::uint32_t Record::*texture;
    ShaderSampler sampler;
};
template <class Record>
Sampled(std::uint32_t Record::*, ShaderSampler) -> Sampled<Record>;

/// A vector that takes part in the tuning capture, under its whole capture name.
template <class Record>
struct Tuned {
    qoVector4 Record::*value;
    const char* captureName;
};
template <class Record>
Tuned(qoVector4 Record::*, const char*) -> Tuned<Record>;

template <class Record>
class RecordShader final : public ShaderBase {
public:
    struct Field {
        const char* name;
        std::variant<float Record::*, qoVector4 Record::*, qoMatrix Record::*, Sampled<Record>, Tuned<Record>> source;
        ShaderUniform uniform;
    };

    using Fields = std::vector<Field>;

    /// The failure text is the error line of a texture that is not loaded, with a %x for the texture.
    RecordShader(ShaderFamily& family, Shader::Program program, const char* failureText, Fields fields)
        : ShaderBase(Shader::GetProgramRow(program).baseIndex),
          m_pFailureText(failureText),
          m_fields(std::move(fields)) {
        family.Add(*this);
    }

    void Bind(std::uint32_t program) override {
        for (Field& field : m_fields) {
            field.uniform.Bind(program, field.name);
        }
    }

    void SendToShader(const Record& record, std::uint32_t groupOffset) {
        qoShaderSetIndexBase(groupOffset);
        const bool capture = TakeCaptureRequest();
        for (const Field& field : m_fields) {
            std::visit([&](const auto& source) { Send(field, source, record, capture); }, field.source);
        }
    }

private:
    template <class Source>
    void Send(const Field& field, const Source& source, const Record& record, bool capture) const {
        if constexpr (std::is_same_v<Source, Sampled<Record>>) {
            field.uniform.SetTexture(record.*source.texture, source.sampler, m_pFailureText);
        } else if constexpr (std::is_same_v<Source, Tuned<Record>>) {
            field.uniform.Set(record.*source.value);
            if (capture) {
                SaveFloat4(source.captureName, record.*source.value);
            }
        } else {
            field.uniform.Set(record.*source);
        }
    }

    const char* m_pFailureText;
    Fields m_fields;
};

}  // namespace Sys
