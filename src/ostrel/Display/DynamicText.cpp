/*
 * Shows a text field whose content is either its own text or a variable on its parent's script
 * object. start() binds the variable, get_text() looks it up again for each render, and set_text()
 * writes both places. The definition supplies the defaults and is only read, while font, format
 * and text are held per field and can change.
 */
#include "ostrel/Display/DynamicText.h"

#include <algorithm>

#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

// The cast keeps the low eight bits: 12.9 becomes 12, and 300 becomes 44.
ui8 to_byte(flt value) {
    return static_cast<ui8>(truncate_to_int(value));
}

// Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, so (255, 128, 0) gives 0xFF8000.
ui32 pack_rgb(const Color& color) {
    constexpr int kChannelBits = 8;
    return static_cast<ui32>(color.red << 2 * kChannelBits | color.green << kChannelBits | color.blue);
}

TextFormat make_format(const ChunkDefineDynamicText& chunk, const Resource& resource) {
    const Rectangle& box = resource.get_rectangle(chunk.box);
    TextFormat format{.color = pack_rgb(resource.get_color(chunk.color)),
                      .option = chunk.option,
                      .box_height = box.height(),
                      .box_width = box.width(),
                      .size = to_byte(chunk.size),
                      .alignment = static_cast<ui8>(chunk.alignment),
                      .setting = chunk.setting,
                      .flag_a = chunk.flag_a,
                      .flag_b = chunk.flag_b,
                      .box_matrix = {.tx = box.xmin, .ty = box.ymin}};
    // Writes one byte for each value in the chunk's layout, so format.layout must be at least as
    // long.
    std::ranges::transform(chunk.layout, format.layout.begin(), to_byte);
    return format;
}

}  // namespace

// initial_text() reads m_define, so m_define must stay declared, and thus initialised, before
// m_text.
DynamicText::DynamicText(const Origin& origin, const DynamicTextDefinition& definition)
    : DisplayObject(origin),
      m_define(&definition),
      m_font(&m_resource->get_font_resource(definition.chunk.font)),
      m_text(initial_text()),
      m_variable(m_resource->get_symbol2(definition.chunk.variable)),
      m_format(make_format(definition.chunk, *m_resource)) {}

void DynamicText::start() {
    // Not in the constructor: binding can run a script, which must find this field in its parent's list.
    set_variable(m_variable);
}

void DynamicText::update_transform() {
    if (update_world(&m_format.box_matrix)) {
        set_area(m_resource->get_rectangle(m_define->chunk.box));
    }
    clear_dirty_flags();
}

void DynamicText::mark_texts() const {
    DisplayObject::mark_texts();
    m_text->mark_in_use();
    m_variable->mark_in_use();
}

void DynamicText::render(abstract::Renderer& renderer) {
    const ZScope z(*this, renderer);
    const Symbol* text = get_text();
    renderer.draw_dynamic_text(name() != nullptr ? name()->text() : "", *m_font, text->text(), m_format,
                               get_world_matrix(), get_world_color_transform());
}

const Symbol* DynamicText::get_text() {
    if (m_variable->empty()) {
        return m_text;
    }
    // A getter or a toString may run here, in the middle of a render.
    const VM::ContentScope scope(vm(), &content());
    const Any holder = variable_holder();
    const Any value = vm().get_member(holder, m_variable);
    // Only undefined falls back to the own text; a variable holding an empty string shows as
    // empty.
    return value.is_undefined() ? m_text : vm().to_string(value);
}

void DynamicText::set_text(const Symbol* text) {
    // The own text is stored even when the field is bound, so it is what shows if the variable
    // later becomes undefined.
    m_text = text;
    if (!m_variable->empty()) {
        const Any holder = variable_holder();
        vm().set_member(holder, m_variable, text);
    }
}

void DynamicText::set_variable(const Symbol* name) {
    m_variable = name;
    // When the definition names no variable, the new name is kept but no member is created for it.
    // get_text() then shows the own text until a script defines the variable.
    if (m_resource->get_symbol2(m_define->chunk.variable)->empty()) {
        return;
    }
    // Unbinding brings back the definition's text, not the text last shown.
    if (name->empty()) {
        m_text = initial_text();
        return;
    }
    const Any holder = variable_holder();
    Object* object = holder.as<Object>();
    // A member that already exists keeps its value; the initial text is put in only where the name
    // is not found. The null test covers a holder that is not an object.
    if (object != nullptr && object->lookup(name) == nullptr) {
        object->put(name, initial_text());
    }
}

void DynamicText::set_font_by_name(const Symbol* name) {
    if (const FontResource* font = m_resource->find_font_resource(name)) {
        m_font = font;
    }
}

Any DynamicText::variable_holder() {
    return verify(parent() != nullptr, "parent()") ? vm().script_object(*parent()) : Any();
}

}  // namespace ostrel
