/*
 * Links GLSL programs and shares each one among the ShaderProgram handles whose vertex and
 * fragment texts are equal. Link finds or makes the entry in g_programs, and Delete removes it
 * with its last user. An idle program can be parked: its GL object is deleted while its texts,
 * uniforms and users stay, and Prepare or LinkAhead links it again on a thread with a current
 * context. Prepare also stamps the program with the current period, by which HasUnused and
 * ParkUnused tell the idle ones. The mutex guards the map, while atomics let Prepare skip the lock
 * once a program is ready.
 */
#include "platform/Shader/ShaderProgram.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Gl/Driver.h"
#include "platform/Gl/Gl.h"
#include "platform/Gl/Surface.h"

namespace platform {

/// A uniform that a program uses, by its GLSL name.
struct NamedUniform {
    std::string name;
    Uniform uniform;

    // Lets LinkParked compare whole lists, in which the order counts too.
    bool operator==(const NamedUniform&) const = default;
};

// Handles keep a plain pointer to this, which holds because std::map does not move its elements
// when others come or go.
struct SharedProgram {
    std::atomic<GLuint> name = 0;  ///< 0 while parked.
    // Still false after the first link: the first Prepare or LinkAhead with a context sets it
    // through LinkParked, and until then Park may drop the program.
    std::atomic<bool> isPrepared = false;
    std::atomic<std::uint64_t> usedInPeriod = 0;  ///< The period of use in which `Prepare` last asked for it.
    int users = 0;
    // The m_uiUser of the handle that claimed it last. 0 is nobody, since the users' numbers start
    // at 1.
    std::uint64_t lastSender = 0;  ///< The drawing thread's.
    std::vector<NamedUniform> uniforms;
};

namespace {

std::mutex g_mutex;  ///< Guards the two below and the counts of users.
// By vertex and fragment text as the caller gave them, without the line that WithTopRowFirst adds.
// LinkParked links again from these keys.
std::map<std::pair<std::string, std::string>, SharedProgram> g_programs;
std::uint64_t g_lastUser = 0;
// Starts at 1 while usedInPeriod starts at 0, so a program that was never prepared counts as
// unused.
std::atomic<std::uint64_t> g_period = 1;  ///< Of use, which `ParkUnused` ends.
thread_local std::uint64_t t_links = 0;   ///< Made again by `LinkParked` on this thread.

using Kind = Uniform::Kind;

struct TypeRow {
    GLenum type;
    Kind kind;
    std::uint8_t rows = 0;
    std::uint8_t columns = 0;
};

// GL names a matrix by its columns first: GL_FLOAT_MAT3x2 has 2 rows and 3 columns. ReadUniforms
// passes over uniforms of types not listed here.
constexpr TypeRow kTypes[] = {
    {GL_FLOAT, Kind::Vector, 1, 1},        {GL_FLOAT_VEC2, Kind::Vector, 1, 2},   {GL_FLOAT_VEC3, Kind::Vector, 1, 3},
    {GL_FLOAT_VEC4, Kind::Vector, 1, 4},   {GL_FLOAT_MAT2, Kind::Matrix, 2, 2},   {GL_FLOAT_MAT3x2, Kind::Matrix, 2, 3},
    {GL_FLOAT_MAT4x2, Kind::Matrix, 2, 4}, {GL_FLOAT_MAT2x3, Kind::Matrix, 3, 2}, {GL_FLOAT_MAT3, Kind::Matrix, 3, 3},
    {GL_FLOAT_MAT4x3, Kind::Matrix, 3, 4}, {GL_FLOAT_MAT2x4, Kind::Matrix, 4, 2}, {GL_FLOAT_MAT3x4, Kind::Matrix, 4, 3},
    {GL_FLOAT_MAT4, Kind::Matrix, 4, 4},   {GL_SAMPLER_1D, Kind::Sampler},        {GL_SAMPLER_2D, Kind::Sampler},
    {GL_SAMPLER_3D, Kind::Sampler},        {GL_SAMPLER_2D_RECT, Kind::Sampler},   {GL_SAMPLER_CUBE, Kind::Sampler},
};

/// By columns - 1.
constexpr PFNGLUNIFORM4FVPROC kVectorSetters[] = {glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv};

/// By rows - 2 and columns - 2.
constexpr PFNGLUNIFORMMATRIX4FVPROC kMatrixSetters[3][3] = {
    {glUniformMatrix2fv, glUniformMatrix3x2fv, glUniformMatrix4x2fv},
    {glUniformMatrix2x3fv, glUniformMatrix3fv, glUniformMatrix4x3fv},
    {glUniformMatrix2x4fv, glUniformMatrix3x4fv, glUniformMatrix4fv},
};

std::string ReadLog(GLuint object, PFNGLGETSHADERIVPROC query, PFNGLGETSHADERINFOLOGPROC read) {
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(length, '\0');
    read(object, length, &length, log.data());
    // The queried length counts the closing null, the one read back does not: a log of 20
    // characters gets a buffer of 21 and is cut to 20.
    log.resize(length);
    return log;
}

bool AttachStage(GLuint program, GLenum stage, std::string_view text, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const GLchar* start = text.data();
    // The length is passed along because a string_view need not end in a null.
    const auto length = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &start, &length);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (!isCompiled) {
        log = stage == GL_VERTEX_SHADER ? "vertex stage:\n" : "fragment stage:\n";
        log += ReadLog(shader, glGetShaderiv, glGetShaderInfoLog);
    }
    // Attached even when it did not compile, so that deleting the program frees the shader in
    // either case.
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It lives on while it is attached.
    return isCompiled;
}

/// Where targets can keep the window's rows from the top down, the fragment stage is told so after its version line:
/// the passes that read such a target read its rows the other way round only then.
std::string WithTopRowFirst(std::string_view fragmentText) {
    std::string text(fragmentText);
    if (Gl::Driver::CanCurrentPutTopRowFirst()) {
        // GLSL wants the version directive ahead of other code, so the define goes in after the
        // first line.
        const std::size_t versionEnd = text.find('\n');
        text.insert(versionEnd == std::string::npos ? text.size() : versionEnd + 1, "#define TOP_ROW_FIRST 1\n");
    }
    return text;
}

/// 0 on failure.
GLuint LinkProgram(std::string_view vertexText, std::string_view fragmentText, std::string& log) {
    const GLuint program = glCreateProgram();
    GLint isLinked = GL_FALSE;
    // A vertex stage that fails keeps the fragment stage from being compiled, so the log speaks of
    // one stage only.
    if (AttachStage(program, GL_VERTEX_SHADER, vertexText, log) &&
        AttachStage(program, GL_FRAGMENT_SHADER, WithTopRowFirst(fragmentText), log)) {
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
        // Read after a successful link as well, so the log may then hold a driver's warnings.
        log = ReadLog(program, glGetProgramiv, glGetProgramInfoLog);
    }
    if (!isLinked) {
        glDeleteProgram(program);
        return 0;
    }
    // Other contexts that share the program can count on its new state only once the commands have
    // completed, so this waits before the name is handed out.
    glFinish();
    return program;
}

/// The uniforms that FindUniform can answer: those of one float type or sampler, outside blocks.
std::vector<NamedUniform> ReadUniforms(GLuint program) {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<NamedUniform> uniforms;
    // At least one character, so that the buffer has room for the null even when there are no
    // uniforms.
    std::string name(static_cast<std::size_t>(std::max(longest, 1)), '\0');
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint elements = 0;
        GLenum type = GL_NONE;
        glGetActiveUniform(program, static_cast<GLuint>(index), static_cast<GLsizei>(name.size()), &length, &elements,
                           &type, name.data());
        const std::string found(name.data(), static_cast<std::size_t>(length));
        const GLint location = glGetUniformLocation(program, found.c_str());
        const TypeRow* row = std::ranges::find(kTypes, type, &TypeRow::type);
        // Members of uniform blocks have the location -1, and longer arrays have more than one
        // element.
        if (location < 0 || elements != 1 || row == std::end(kTypes)) {
            continue;
        }
        Uniform uniform{.kind = row->kind, .rows = row->rows, .columns = row->columns, .location = location};
        if (uniform.kind == Kind::Sampler) {
            // A sampler's value is its texture unit: 0, or what a binding in the text gives it.
            // Send does nothing for samplers.
            glGetUniformiv(program, location, &uniform.textureUnit);
        }
        uniforms.push_back({found, uniform});
    }
    return uniforms;
}

}  // namespace

// Acts on the program in use, which must be the one this uniform was found in. A matrix of 2 rows
// and 3 columns takes kMatrixSetters[0][1], glUniformMatrix3x2fv; GL_TRUE means that the values
// come row by row.
void Uniform::Send(const float* values) const {
    if (kind == Kind::Vector) {
        kVectorSetters[columns - 1](location, 1, values);
    } else if (kind == Kind::Matrix) {
        kMatrixSetters[rows - 2][columns - 2](location, 1, GL_TRUE, values);
    }
}

bool ShaderProgram::Link(std::string_view vertexText, std::string_view fragmentText, std::string& log) {
    const std::lock_guard lock(g_mutex);
    const auto [entry, isNew] = g_programs.try_emplace({std::string(vertexText), std::string(fragmentText)});
    SharedProgram& shared = entry->second;
    // Known texts cost no GL call and leave the log alone, even while their program is parked.
    if (isNew) {
        shared.name = LinkProgram(vertexText, fragmentText, log);
        if (shared.name == 0) {
            // Without this, the next Link of the same texts would find the entry and take it for a
            // linked program.
            g_programs.erase(entry);
            return false;
        }
        shared.uniforms = ReadUniforms(shared.name);
    }
    m_pShared = &shared;
    m_uiUser = ++g_lastUser;
    ++shared.users;
    return true;
}

void ShaderProgram::Delete() {
    const std::lock_guard lock(g_mutex);
    if (m_pShared != nullptr && --m_pShared->users == 0) {
        if (m_pShared->name != 0) {
            glDeleteProgram(m_pShared->name);
        }
        // The handle does not hold the key, so the entry is found by its address.
        std::erase_if(g_programs, [this](const auto& entry) { return &entry.second == m_pShared; });
    }
    *this = {};
}

// Parks the entry for all its users, but only before it has been prepared; ParkUnused handles the
// prepared ones.
void ShaderProgram::Park() {
    const std::lock_guard lock(g_mutex);
    if (m_pShared != nullptr && !m_pShared->isPrepared && m_pShared->name != 0) {
        glDeleteProgram(m_pShared->name);
        m_pShared->name = 0;
    }
}

bool ShaderProgram::Prepare(std::string& log) const {
    if (m_pShared == nullptr) {
        return false;
    }
    // Read before it is written, so that the threads that queue and bind the same program in a frame do not take its
    // line from each other at every draw.
    const std::uint64_t period = g_period.load(std::memory_order_relaxed);
    if (m_pShared->usedInPeriod.load(std::memory_order_relaxed) != period) {
        m_pShared->usedInPeriod.store(period, std::memory_order_relaxed);
    }
    // Pairs with the release in LinkParked: a thread that sees true also sees the name stored
    // before it.
    if (m_pShared->isPrepared.load(std::memory_order_acquire)) {
        return true;
    }
    if (!Gl::Surface::HasCurrentContext()) {
        return true;  // Draws may be recorded on any thread; the one that binds it links it then.
    }
    return LinkParked(log);
}

// Unlike Prepare it leaves the period alone, so a program linked ahead but not prepared still
// counts as unused.
bool ShaderProgram::LinkAhead(std::string& log) const {
    if (m_pShared == nullptr) {
        return false;
    }
    if (m_pShared->isPrepared.load(std::memory_order_acquire) || !Gl::Surface::HasCurrentContext()) {
        return true;
    }
    return LinkParked(log);
}

bool ShaderProgram::LinkParked(std::string& log) const {
    const std::lock_guard lock(g_mutex);
    SharedProgram& shared = *m_pShared;
    // Asked under the lock, as another thread may have linked it since the caller looked. A
    // program that still has its first link only gets its flag set.
    if (shared.name == 0) {
        const auto texts =
            std::ranges::find_if(g_programs, [&](const auto& entry) { return &entry.second == &shared; });
        const GLuint name = LinkProgram(texts->first.first, texts->first.second, log);
        if (name == 0) {
            return false;
        }
        // The parameters made at the first link keep its locations, and a driver gives equal texts the same ones.
        if (ReadUniforms(name) != shared.uniforms) {
            glDeleteProgram(name);
            log = "linked again, the program has other uniforms or locations";
            return false;
        }
        // The new GL object holds none of the values sent before, so the next Claim must answer
        // false even to the handle that sent last.
        shared.lastSender = 0;
        shared.name = name;
        ++t_links;
    }
    shared.isPrepared.store(true, std::memory_order_release);
    return true;
}

// Counts the relinks of parked programs, not first links. The difference between two calls on one
// thread tells how many fell in between.
std::uint64_t ShaderProgram::CountLinksHere() {
    return t_links;
}

unsigned ShaderProgram::Name() const {
    return m_pShared != nullptr ? m_pShared->name.load(std::memory_order_relaxed) : 0;
}

// True when this handle was also the last to claim the program. With users 1 and 2, the claims 1,
// 1, 2, 1 answer false, true, false, false. The handle must be linked.
bool ShaderProgram::Claim() {
    return std::exchange(m_pShared->lastSender, m_uiUser) == m_uiUser;
}

// Makes no GL call, so the programs' names are not deleted here. A handle linked before must not
// be used afterwards, not even for Delete, because its entry is gone.
void ShaderProgram::ForgetAll() {
    const std::lock_guard lock(g_mutex);
    g_programs.clear();
}

namespace {

// A parked program does not count, having nothing left to delete.
bool IsUnused(const SharedProgram& shared, std::uint64_t period) {
    return shared.name != 0 && shared.usedInPeriod.load(std::memory_order_relaxed) != period;
}

}  // namespace

bool ShaderProgram::HasUnused() {
    const std::lock_guard lock(g_mutex);
    const std::uint64_t period = g_period.load(std::memory_order_relaxed);
    return std::ranges::any_of(g_programs, [period](const auto& entry) { return IsUnused(entry.second, period); });
}

int ShaderProgram::ParkUnused() {
    const std::lock_guard lock(g_mutex);
    const std::uint64_t period = g_period.load(std::memory_order_relaxed);
    int parked = 0;
    for (auto& [texts, shared] : g_programs) {
        if (!IsUnused(shared, period)) {
            continue;
        }
        // Needs a current context, unlike HasUnused, which only looks.
        glDeleteProgram(shared.name);
        shared.name = 0;
        shared.isPrepared.store(false, std::memory_order_relaxed);
        ++parked;
    }
    // The period ends even when nothing was parked. In period 7 a program stamped 7 stays and one
    // stamped 6 goes; in period 8 the first must be prepared again to stay.
    g_period.store(period + 1, std::memory_order_relaxed);
    return parked;
}

std::optional<Uniform> ShaderProgram::FindUniform(std::string_view name) const {
    if (m_pShared == nullptr) {
        return std::nullopt;
    }
    // GL names an array of one element by its first.
    const auto isNamed = [name](const NamedUniform& found) {
        // "tint" finds "tint" and "tint[0]", while "tin" finds neither, as the rest is not "[0]".
        return found.name == name || (found.name.starts_with(name) && found.name.substr(name.size()) == "[0]");
    };
    const auto found = std::ranges::find_if(m_pShared->uniforms, isNamed);
    return found != m_pShared->uniforms.end() ? std::optional(found->uniform) : std::nullopt;
}

}  // namespace platform
