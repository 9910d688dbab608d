// A text field. It shows its own text, or a variable of its parent clip when it is bound to one.
#pragma once

#include "ostrel/Display/DisplayObject.h"

namespace ostrel {

class DynamicText final : public DisplayObject {
public:
    static constexpr DisplayType kDisplayType = TYPE_DYNAMIC_TEXT;

    DynamicText(const Origin& origin, const DynamicTextDefinition& definition);

    DisplayType type() const override { return kDisplayType; }
    void start() override;
    void update_transform() override;
    void render(abstract::Renderer& renderer) override;
    void mark_texts() const override;

    /// What is shown: the bound variable unless it is undefined, else the field's own text.
    const Symbol* get_text();
    /// Also writes the bound variable.
    void set_text(const Symbol* text);
    const Symbol* get_own_text() const { return m_text; }

    /// Empty when the field is not bound.
    const Symbol* get_variable() const { return m_variable; }
    void set_variable(const Symbol* name);

    const FontResource& get_font() const { return *m_font; }
    const Symbol* get_font_name() const { return m_resource->get_symbol2(m_font->name); }
    /// Keeps the font when the movie has none of that name.
    void set_font_by_name(const Symbol* name);

    /// Colour, box size, option and flags; the renderer receives it as it is.
    TextFormat& format() { return m_format; }

private:
    const Symbol* initial_text() const { return m_resource->get_symbol2(m_define->chunk.text); }
    /// The parent's script object, which holds the variable.
    Any variable_holder();

    const DynamicTextDefinition* m_define;
    const FontResource* m_font;
    const Symbol* m_text;
    const Symbol* m_variable;
    TextFormat m_format;
};

}  // namespace ostrel
