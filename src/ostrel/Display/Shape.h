// The display objects that scripts cannot reach: shapes and static texts.
#pragma once

#include "ostrel/Display/DisplayObject.h"

namespace ostrel {

/// Quads, each filled with a colour or a picture.
class Shape final : public DisplayObject {
public:
    static constexpr DisplayType kDisplayType = TYPE_SHAPE;

    Shape(const Origin& origin, const ShapeDefinition& definition) : DisplayObject(origin), m_define(&definition) {}

    DisplayType type() const override { return kDisplayType; }
    void update_transform() override;
    void render(abstract::Renderer& renderer) override;

private:
    const ShapeDefinition* m_define;
};

class StaticText final : public DisplayObject {
public:
    static constexpr DisplayType kDisplayType = TYPE_STATIC_TEXT;

    StaticText(const Origin& origin, const StaticTextDefinition& definition);

    DisplayType type() const override { return kDisplayType; }
    void update_transform() override;
    void render(abstract::Renderer& renderer) override;

private:
    const StaticTextDefinition* m_define;
    Matrix m_text_matrix;
};

}  // namespace ostrel
