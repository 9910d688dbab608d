// The shader runtime: links pairs of GLSL texts and sets their uniforms. Every call needs a current GL context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A uniform that a linked program really uses.
struct Uniform {
    enum class Kind : std::uint8_t { Vector, Matrix, Sampler };

    Kind kind = Kind::Vector;
    std::uint8_t rows = 0;     ///< 1 for a scalar or a vector, 0 for a sampler.
    std::uint8_t columns = 0;  ///< Floats in a row.
    int location = -1;
    int textureUnit = 0;  ///< Of a sampler, as its text fixes it.

    std::size_t FloatCount() const { return std::size_t{rows} * columns; }

    /// Sets it in the bound program. A matrix comes row by row, for shaders that write `v * M`.
    void Send(const float* values) const;
};

struct SharedProgram;

/// Only a name: the owner calls `Delete`, on a thread that has a context. Programs of equal texts share one GL program,
/// because compiling is slow, and with it the values of its uniforms.
class ShaderProgram {
public:
    /// False, with the driver's messages in `log`, when a stage does not compile or the two do not link. On success the
    /// program is complete, so that another context may use it.
    bool Link(std::string_view vertexText, std::string_view fragmentText, std::string& log);
    void Delete();

    /// When the last GL context has gone, and with it the programs that nobody deleted.
    static void ForgetAll();

    /// Nothing for a uniform that is unused, an array, or neither made of floats nor a sampler.
    std::optional<Uniform> FindUniform(std::string_view name) const;

    /// Before sending uniforms, on the thread that draws. False when the values last sent may not be this one's.
    bool Claim();

    /// For glUseProgram; 0 before `Link`.
    unsigned Name() const { return m_uiName; }

private:
    unsigned m_uiName = 0;
    SharedProgram* m_pShared = nullptr;
    std::uint64_t m_uiUser = 0;  ///< Tells it from all others that have shared the program.
};

}  // namespace platform
