// The shader runtime: links pairs of GLSL texts and sets their uniforms. Every call that reaches GL needs a current GL
// context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    bool operator==(const Uniform&) const = default;
};

struct SharedProgram;

/// Only a handle: the owner calls `Delete`, on a thread that has a context. Programs of equal texts share one GL
/// program, because compiling is slow, and with it the values of its uniforms.
///
/// A software driver holds a hundred kilobytes or more for each linked program, so a program that has been linked only
/// to learn its uniforms may be parked: the driver forgets it, its texts and its uniforms stay, and the first `Prepare`
/// links it again. A program that has once been prepared stays linked until it is deleted, or until a period of use
/// ends in which nothing prepared it.
class ShaderProgram {
public:
    /// False, with the driver's messages in `log`, when a stage does not compile or the two do not link. On success the
    /// program is complete, so that another context may use it, and its uniforms are known.
    bool Link(std::string_view vertexText, std::string_view fragmentText, std::string& log);
    void Delete();

    /// Lets the driver forget the program until it is prepared, unless it has been prepared already.
    void Park();

    /// Before a draw with it is queued, and again before it is bound: links a parked program again. False, with the
    /// reason in `log`, when that fails or gives its uniforms other locations. Cheap once it has been prepared. On a
    /// thread without a context it does nothing, and the binding thread links it.
    bool Prepare(std::string& log) const;

    /// Links a parked program again, as `Prepare` does, where a thread may take its time and no draw waits for it, as
    /// a load does. It is no use of the program: the end of the period of use parks it again unless a draw has prepared
    /// it meanwhile. False, with the reason in `log`, as for `Prepare`. Needs a context.
    bool LinkAhead(std::string& log) const;

    /// How many programs `Prepare` and `LinkAhead` have linked again on the calling thread.
    static std::uint64_t CountLinksHere();

    /// When the last GL context has gone, and with it the programs that nobody deleted.
    static void ForgetAll();

    /// Whether a linked program has not been asked for by `Prepare` in this period of use.
    static bool HasUnused();
    /// Ends the period of use: parks every linked program that no `Prepare` has asked for since the last call, and
    /// with it what the driver made of it for the states it was drawn in, and starts the next period. Needs a context,
    /// and no other thread may prepare or bind a program meanwhile. Answers how many it parked.
    static int ParkUnused();

    /// Nothing for a uniform that is unused, an array, or neither made of floats nor a sampler. Needs no context.
    std::optional<Uniform> FindUniform(std::string_view name) const;

    /// Before sending uniforms, on the thread that draws. False when the values last sent may not be this one's.
    bool Claim();

    /// Whether `Link` has succeeded.
    bool IsLinked() const { return m_pShared != nullptr; }

    /// For glUseProgram: 0 before `Link`, and while the program is parked.
    unsigned Name() const;

private:
    /// Links it where it is parked, and marks it prepared.
    bool LinkParked(std::string& log) const;

    SharedProgram* m_pShared = nullptr;
    std::uint64_t m_uiUser = 0;  ///< Tells it from all others that have shared the program.
};

}  // namespace platform
