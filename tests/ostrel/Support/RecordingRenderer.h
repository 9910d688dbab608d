// A renderer that writes down what it is asked to draw, one short line for each call.
#pragma once

#include <string>
#include <vector>

#include "ostrel/Platform.h"

namespace ostrel::test {

/// Lines look like "image 7 at 10,20", "rectangle 256,0,0,255 at 0,0", "text Hello at 5,5", "field score=12 at 0,0",
/// "begin_mask", "blend 8" and "z 3". A scale or a turn adds " by a,b,c,d", a tint " times r,g,b,a plus r,g,b,a", and
/// an image that samples only opaque white " opaque white".
class RecordingRenderer : public abstract::Renderer {
public:
    using Lines = std::vector<std::string>;

    /// The lines since the last call.
    Lines take() { return std::exchange(m_lines, {}); }
    Content* content() const { return m_content; }
    /// The quads of the images drawn since the last call, in their shapes' own terms.
    std::vector<Quad> take_image_quads() { return std::exchange(m_image_quads, {}); }

    void set_content(Content* content) override { m_content = content; }
    void draw_image(ui32 image_id, const Quad& quad, const Matrix& matrix, const ColorTransform& transform,
                    const Rectangle& bounds, bool tiled, ImageSamples samples) override;
    void draw_rectangle(const char* parent_name, const Color& color, const Quad& quad, const Matrix& matrix,
                        const ColorTransform& transform, const Rectangle& bounds) override;
    void draw_static_text(std::span<const TextRun> runs, const Matrix& matrix, const ColorTransform& transform,
                          const Rectangle& bounds) override;
    void draw_dynamic_text(const char* name, const FontResource& font, const char* text, const TextFormat& format,
                           const Matrix& matrix, const ColorTransform& transform) override;
    void begin_mask() override { m_lines.push_back("begin_mask"); }
    void end_mask() override { m_lines.push_back("end_mask"); }
    void begin_masked() override { m_lines.push_back("begin_masked"); }
    void end_masked() override { m_lines.push_back("end_masked"); }
    void set_blend_mode(BlendMode mode) override;
    void offset_z(flt z) override;

private:
    Content* m_content = nullptr;
    Lines m_lines;
    std::vector<Quad> m_image_quads;
};

}  // namespace ostrel::test
