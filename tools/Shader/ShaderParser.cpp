/*
 * Splits one shader source into a vertex and a fragment text and gathers the uniforms each
 * declares. The source is run through a fresh StageParser per stage, which keeps the common lines
 * and that stage's own, follows includes and strips engine annotations from uniforms. Defaults and
 * semantics leave the GLSL text and travel in the uniform list instead. Most helpers work on
 * string views into the current line, so their results must not outlive it.
 */
#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/HostFile.h"
#include "tools/Shader/ShaderWriter.h"

namespace tools {
namespace {

using namespace QO::Shader;
namespace fs = std::filesystem;

// For text of blanks only, the prefix cut removes everything and npos + 1 wraps to 0, so the
// result is empty.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

/// Cuts `text` at the first `mark` and answers what followed it.
std::string_view CutAt(std::string_view& text, std::string_view mark) {
    // Without the mark, `text` is kept whole apart from trimming and the answer is empty. Callers
    // rely on this for optional parts and to end their loops.
    const std::size_t position = text.find(mark);
    const std::string_view rest = position == text.npos ? "" : text.substr(position + mark.size());
    text = Trim(text.substr(0, position));
    return Trim(rest);
}

std::string ReadText(const fs::path& path) {
    const auto bytes = common::ReadHostFile(path);
    if (!bytes) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(common::AsText(*bytes));
}

/// A float type: a scalar or a vector has one row.
struct Shape {
    std::size_t rows = 1;
    std::size_t columns = 1;
};

// GLSL names a matrix by columns first, so "mat4x3" gives 3 rows and 4 columns, while "mat3" is
// square.
Shape ShapeOf(std::string_view type) {
    for (std::size_t columns = 2; columns <= kVectorFloats; ++columns) {
        const std::string digit = std::to_string(columns);
        if (type == "vec" + digit) {
            return {1, columns};
        }
        for (std::size_t rows = 2; rows <= kVectorFloats; ++rows) {
            if (type == "mat" + digit + "x" + std::to_string(rows) || (rows == columns && type == "mat" + digit)) {
                return {rows, columns};
            }
        }
    }
    if (type != "float") {
        throw std::invalid_argument("the engine cannot set a uniform of type " + std::string(type));
    }
    return {};
}

/// The numbers of "1.5" or "vec2(1, 2)".
std::vector<float> ParseNumbers(std::string_view initialiser) {
    if (initialiser.ends_with(')')) {
        initialiser.remove_suffix(1);
        // Keeps what follows the bracket and drops the constructor's name unchecked: "vec2(1, 2)"
        // leaves "1, 2".
        initialiser = CutAt(initialiser, "(");
    }
    std::vector<float> numbers;
    while (!initialiser.empty()) {
        const std::string_view rest = CutAt(initialiser, ",");
        const std::string number(initialiser);
        char* end = nullptr;
        numbers.push_back(std::strtof(number.c_str(), &end));
        // strtof stops at the first character it cannot use, so a leftover such as the f of "1.5f"
        // is refused, as is a gap between two commas.
        if (number.empty() || *end != '\0') {
            throw std::invalid_argument("a default is made of plain numbers, not of \"" + number + "\"");
        }
        initialiser = rest;
    }
    return numbers;
}

std::vector<float> DefaultValue(Shape shape, std::string_view initialiser) {
    std::vector<float> value = ParseNumbers(initialiser);
    if (value.size() == 1) {
        const float number = value.front();
        value.clear();
        for (std::size_t i = 0; i < shape.rows * shape.columns; ++i) {
            // A single number fills a vector but only the diagonal of a matrix, as in GLSL: with 3
            // rows and 4 columns, indexes 0, 5 and 10 take it.
            const bool takesNumber = shape.rows == 1 || i / shape.columns == i % shape.columns;
            value.push_back(takesNumber ? number : 0.0f);
        }
    }
    if (!value.empty() && value.size() != shape.rows * shape.columns) {
        throw std::invalid_argument("the default does not fit the type");
    }
    // Pads with zeros to one of two fixed sizes, so a missing default becomes all zeros.
    // AddUniform later tells a matrix from a vector by this size.
    value.resize(shape.rows == 1 ? kVectorFloats : kMatrixFloats);
    return value;
}

/// Collects one stage from a source. Failures are std::invalid_argument until `AddSource` adds the place.
class StageParser {
public:
    // The version line goes first because GLSL allows only blanks and comments before it; the
    // defines follow, ahead of any source.
    StageParser(Stage stage, const ShaderDefines& defines) : m_stage(stage) {
        m_result.text = std::string(kVersionLine) + "\n";
        for (const auto& [name, value] : defines) {
            m_result.text += "#define " + name + " " + value + "\n";
        }
    }

    void AddSource(const std::string& source, const fs::path& path) {
        std::istringstream lines(source);
        int number = 0;
        SetLineNumber(1);
        for (std::string line; std::getline(lines, line);) {
            try {
                AddLine(line, path, ++number);
            } catch (const std::invalid_argument& error) {
                // Include calls back into AddSource, so a fault in an included file is already a
                // runtime_error here and passes the outer handlers. The message thus names the
                // innermost file and line.
                throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + error.what());
            }
        }
    }

    bool HasSeenStage() const { return m_bSeenStage; }
    std::int32_t Index() const { return m_niIndex; }
    const ShaderStage& Result() const { return m_result; }

private:
    /// Every line of the source yields one, so that the driver's messages name the source's own line numbers.
    void AddLine(std::string_view line, const fs::path& path, int number) {
        std::string_view code = line;
        CutAt(code, "//");
        std::string_view word = code;
        const std::string_view argument = CutAt(word, " ");

        if (word == "#vertex" || word == "#fragment") {
            // True when the marker names the stage being parsed: in the fragment parser, "#vertex"
            // gives false == false only for "#fragment" lines reversed, so its own marker switches
            // collection on and the other switches it off.
            m_bInStage = (word == "#vertex") == (m_stage == kVertexStage);
            m_bSeenStage |= m_bInStage;
        } else if (word == "#index") {
            // Handled whichever stage is active, so both parsers see it. Base 0 accepts decimal
            // and 0x forms, and the detour through a 64-bit number lets 0xFFFFFFFF become -1.
            m_niIndex = static_cast<std::int32_t>(std::stoll(std::string(argument), nullptr, 0));
        } else if (m_bInStage && word == "#include") {
            Include(argument, path);
            // The line after a #line directive carries its number. The newline added below is that
            // line, so the next source line is again number + 1.
            SetLineNumber(number);
        } else if (m_bInStage) {
            m_result.text += IsUniform(code) ? AddUniform(code) : code;
        }
        m_result.text += '\n';
    }

    void SetLineNumber(int number) { m_result.text += "#line " + std::to_string(number) + "\n"; }

    void Include(std::string_view quoted, const fs::path& from) {
        if (quoted.size() < 2 || !quoted.starts_with('"') || !quoted.ends_with('"')) {
            throw std::invalid_argument("an include names a file in double quotes");
        }
        const fs::path path = (from.parent_path() / quoted.substr(1, quoted.size() - 2)).lexically_normal();
        if (!fs::exists(path)) {
            throw std::invalid_argument("cannot find " + path.string());
        }
        // Inserted before reading, so files that include each other come to an end. The set
        // belongs to one parser, so each stage gets its own copy of a file.
        if (m_included.insert(path).second) {
            AddSource(ReadText(path), path);
        }
    }

    static bool IsUniform(std::string_view code) {
        if (code.starts_with("layout")) {
            code = CutAt(code, ")");
        }
        return code.starts_with("uniform ");
    }

    /// Answers the declaration without its annotations.
    std::string AddUniform(std::string_view code) {
        // The first semicolon must be the last character. This also refuses the opening line of a
        // uniform block, which has none.
        if (code.find(';') != code.size() - 1) {
            throw std::invalid_argument("a uniform stands alone on one line");
        }
        code.remove_suffix(1);
        std::string_view layout = code;
        std::string_view type = CutAt(layout, "uniform ");
        // The default is cut off before the semantic because it stands last. "uniform vec4 tint :
        // COLOR = vec4(1)" yields "vec4(1)", then "COLOR", then "tint", leaving "vec4" as the
        // type.
        const std::string_view initialiser = CutAt(type, "=");
        const std::string_view semantic = CutAt(type, ":");
        const std::string_view name = CutAt(type, " ");
        if (name.empty() || name.find_first_of(" ,[") != name.npos) {
            throw std::invalid_argument("a uniform has one name and is no array");
        }

        ShaderUniform uniform{.name = std::string(name), .semantic = "CUSTOM_SAMPLER"};
        if (!type.starts_with("sampler")) {
            uniform.value = DefaultValue(ShapeOf(type), initialiser);
            uniform.semantic = uniform.value.size() == kMatrixFloats ? "CUSTOM_MATRIX" : "CUSTOM_VECTOR4";
        } else if (layout.find("binding") == layout.npos) {
            throw std::invalid_argument("a sampler names its texture unit with layout(binding = N)");
        }
        if (!semantic.empty()) {
            uniform.semantic = semantic;
        }
        // A semantic with this prefix must be known to FindAutoMatrix and belong to a matrix, or
        // the source is refused.
        if (semantic.starts_with("MATRIX_") && !(FindAutoMatrix(semantic) && uniform.value.size() == kMatrixFloats)) {
            throw std::invalid_argument(uniform.semantic + " is no automatic matrix, or the uniform is no matrix");
        }
        m_result.uniforms.push_back(uniform);
        return std::string(Trim(std::string(layout) + " uniform ")) + " " + std::string(type) + " " + uniform.name +
               ";";
    }

    Stage m_stage;
    // Kept per parser and not per file, so a stage marker in an included file still applies after
    // the include.
    bool m_bInStage = true;  ///< In the common part or in this stage's own.
    bool m_bSeenStage = false;
    std::int32_t m_niIndex = 0;
    std::set<fs::path> m_included;
    ShaderStage m_result;
};

}  // namespace

// Reads the same source once per stage. The index is taken from both passes, and the fragment pass
// has the last word.
ShaderProgram ParseShader(std::string_view source, const ShaderDefines& defines, const fs::path& path) {
    ShaderProgram program;
    for (const Stage stage : {kVertexStage, kFragmentStage}) {
        StageParser parser(stage, defines);
        parser.AddSource(std::string(source), path);
        if (!parser.HasSeenStage()) {
            throw std::runtime_error(path.string() + ": a program needs both #vertex and #fragment");
        }
        program.index = parser.Index();
        program.stages[stage] = parser.Result();
    }
    return program;
}

ShaderProgram ReadShader(const fs::path& path, const ShaderDefines& defines) {
    return ParseShader(ReadText(path), defines, path);
}

}  // namespace tools
