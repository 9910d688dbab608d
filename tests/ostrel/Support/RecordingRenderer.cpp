/*
 * Turns drawing calls into lines of text that a test can compare. The overrides append to one list
 * in the order of the calls, so a test checks the drawing order along with the contents. Parts of
 * a matrix or a tint that equal their defaults are left out, which keeps the common lines short.
 * Quads are not written as text; those of images go to a list of their own, which is emptied
 * separately.
 */
#include "tests/ostrel/Support/RecordingRenderer.h"

#include <sstream>

#include "ostrel/Content.h"
#include "ostrel/Format/Resource.h"

namespace ostrel::test {
namespace {

// The stream position is still 0 at the first value, so only later ones get a comma: {10, 20}
// becomes "10,20".
std::string numbers(std::initializer_list<flt> values) {
    std::ostringstream text;
    for (const flt value : values) {
        text << (text.tellp() > 0 ? "," : "") << value + 0.0F;  // The sum turns -0 into 0.
    }
    return text.str();
}

std::string describe(const Color& color) {
    return numbers({flt(color.red), flt(color.green), flt(color.blue), flt(color.alpha)});
}

std::string describe(const Matrix& matrix, const ColorTransform& transform = {}) {
    std::string text = " at " + numbers({matrix.tx, matrix.ty});
    // Compares with a matrix that has the same offset and defaults elsewhere, so a plain move does
    // not add the "by" part.
    if (matrix != Matrix{.tx = matrix.tx, .ty = matrix.ty}) {
        text += " by " + numbers({matrix.a, matrix.b, matrix.c, matrix.d});
    }
    if (transform != ColorTransform{}) {
        text += " times " + describe(transform.multipliers) + " plus " + describe(transform.offsets);
    }
    return text;
}

}  // namespace

void RecordingRenderer::draw_image(ui32 image_id, const Quad& quad, const Matrix& matrix,
                                   const ColorTransform& transform, const Rectangle& /*bounds*/, bool /*tiled*/,
                                   ImageSamples samples) {
    // Indexed by the value of the enum, so the order here must match ImageSamples.
    constexpr const char* kSamples[] = {"", " opaque white", " vertical fade"};
    m_image_quads.push_back(quad);
    m_lines.push_back("image " + std::to_string(image_id) + describe(matrix, transform) +
                      kSamples[static_cast<int>(samples)]);
}

void RecordingRenderer::draw_rectangle(const char* /*parent_name*/, const Color& color, const Quad& /*quad*/,
                                       const Matrix& matrix, const ColorTransform& /*transform*/,
                                       const Rectangle& /*bounds*/) {
    m_lines.push_back("rectangle " + describe(color) + describe(matrix));
}

void RecordingRenderer::draw_static_text(std::span<const TextRun> runs, const Matrix& matrix,
                                         const ColorTransform& transform, const Rectangle& /*bounds*/) {
    for (const TextRun& run : runs) {
        // The run refers to its text by symbol, which the content looks up, so set_content() has
        // to come before this call.
        const std::string text = m_content->get_symbol(run.text->text).text;
        m_lines.push_back("text " + text + describe(matrix * Matrix{.tx = run.x, .ty = run.y}, transform));
    }
}

void RecordingRenderer::draw_dynamic_text(const char* name, const FontResource& /*font*/, const char* text,
                                          const TextFormat& /*format*/, const Matrix& matrix,
                                          const ColorTransform& transform) {
    m_lines.push_back(std::string("field ") + name + "=" + text + describe(matrix, transform));
}

void RecordingRenderer::set_blend_mode(BlendMode mode) {
    m_lines.push_back("blend " + std::to_string(static_cast<int>(mode)));
}

void RecordingRenderer::offset_z(flt z) {
    m_lines.push_back("z " + numbers({z}));
}

}  // namespace ostrel::test
