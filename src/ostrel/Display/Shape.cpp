/*
 * Places and draws shapes and static texts, whose geometry comes from definitions that are only
 * read. update_transform() refreshes the world matrix and area and merges the bounds into the
 * parent; render() then passes these to the renderer, so it relies on the update having run.
 */
#include "ostrel/Display/Shape.h"

namespace ostrel {
namespace {

ImageSamples SamplesOf(ui16 fill_type) {
    switch (fill_type) {
    case ChunkDefineShapeGraphic::kOpaqueWhiteImageFill:
        return ImageSamples::OpaqueWhite;
    case ChunkDefineShapeGraphic::kVerticalFadeImageFill:
        return ImageSamples::VerticalFade;
    // Tiled images end up here too; their tiling reaches the renderer as a separate flag.
    default:
        return ImageSamples::Texels;
    }
}

}  // namespace

void Shape::update_transform() {
    if (update_world()) {
        // A single quad serves as the area itself; with none or several, the bounds stored for the
        // whole shape are used.
        if (m_define->graphics.size() == 1) {
            set_area(m_define->graphics.front().quad);
        } else {
            set_area(m_resource->get_rectangle(m_define->chunk.bounds));
        }
    }
    // Done even when the area has not changed, because a sprite with hit testing on empties its
    // bounds in each pass and collects them again from its children.
    merge_bounds_into_parent();
    clear_dirty_flags();
}

void Shape::render(abstract::Renderer& renderer) {
    const Matrix& matrix = get_world_matrix();
    const ColorTransform& transform = get_world_color_transform();
    for (const ChunkDefineShapeGraphic& graphic : m_define->graphics) {
        // The fill value is a colour index for a solid fill; otherwise it goes to draw_image()
        // unchanged.
        if (graphic.fill_type == ChunkDefineShapeGraphic::kSolidFill) {
            // The rectangle is drawn under the parent's name, or an empty one if the parent has
            // none. The parent itself is not tested, so a shape must have one.
            const Symbol* parent_name = parent()->name();
            renderer.draw_rectangle(parent_name != nullptr ? parent_name->text() : "",
                                    transform.apply(m_resource->get_color(graphic.fill)), graphic.quad, matrix,
                                    transform, get_bounds());
        } else {
            renderer.draw_image(graphic.fill, graphic.quad, matrix, transform, get_bounds(),
                                graphic.fill_type == ChunkDefineShapeGraphic::kTiledImageFill,
                                SamplesOf(graphic.fill_type));
        }
    }
}

StaticText::StaticText(const Origin& origin, const StaticTextDefinition& definition)
    : DisplayObject(origin), m_define(&definition) {
    // Without a matrix in the chunk, m_text_matrix keeps its default value.
    if (definition.chunk.matrix != kNoIndex) {
        m_text_matrix = m_resource->load_matrix(definition.chunk.matrix);
    }
}

void StaticText::update_transform() {
    if (update_world(&m_text_matrix)) {
        set_area(m_resource->get_rectangle(m_define->chunk.bounds));
    }
    // As with shapes, the parent needs the bounds in each pass, not just after a change.
    merge_bounds_into_parent();
    clear_dirty_flags();
}

void StaticText::render(abstract::Renderer& renderer) {
    renderer.draw_static_text(m_define->runs, get_world_matrix(), get_world_color_transform(), get_bounds());
}

}  // namespace ostrel
