/*
 * Gives the game a handle to a display object that may be null or of any kind. Each call narrows
 * the pointer to the kind it needs and forwards to it; if that fails, a setter does nothing and a
 * getter returns a neutral value such as 0, false or null. Texts coming in are turned into symbols
 * through the object's context, and most texts going out are kept alive for the game. Calls that
 * move the timeline, load movies or change a text's content first open a ScriptEntry, which must
 * stand until the forwarded call has returned.
 */
#include "ostrel/DisplayObjectRef.h"

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/Button.h"
#include "ostrel/Display/DynamicText.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

// Both constants have static storage, so get_matrix and get_world_matrix can return a reference to
// the matrix even for a null ref. The fields a and d are zeroed by name, and the others keep their
// defaults.
constexpr Matrix kZeroMatrix{.a = 0, .d = 0};
constexpr ColorTransform kZeroTransform{Color{}, Color{}};

/// For operations that can run scripts at once, which must then see their own content's `_global` and classes.
class ScriptEntry : VM::ContentScope {
public:
    // Takes the content from the object that is called, not from whatever content runs at the
    // moment. It has to be a named local: an unnamed temporary would end at its semicolon, before
    // the forwarded call.
    explicit ScriptEntry(const DisplayObject& object) : ContentScope(object.vm(), &object.content()) {}
};

// Turns a null object and one of another kind into the same null, so callers need a single test.
template <class T>
T* of_kind(DisplayObject* object) {
    return object != nullptr ? object->as<T>() : nullptr;
}

/// What the names, texts and labels of the game's calls become: they are looked up, or held by the display objects.
const Symbol* intern(const DisplayObject& object, const char* text) {
    return object.context().symbols().intern_transient(text);
}

/// The game may hold a text that it was given until the context is reset.
const char* text_or_null(const Symbol* symbol) {
    if (symbol == nullptr) {
        return nullptr;
    }
    // Must come before the pointer is handed out, since the caller holds only the characters and
    // nothing that refers to the symbol.
    symbol->keep();
    return symbol->text();
}

}  // namespace

// The conversion to the base pointer needs the complete Sprite type, which Sprite.h provides here;
// a forward declaration would not be enough.
DisplayObjectRef::DisplayObjectRef(Sprite* sprite) : m_object(sprite) {}

// The pointer converts to a new ref, which is null for another kind. Calls on that ref are then
// harmless no-ops, so a chain of calls needs no test in between.
DisplayObjectRef DisplayObjectRef::as_sprite() const {
    return of_kind<Sprite>(m_object);
}

DisplayObjectRef DisplayObjectRef::as_button() const {
    return of_kind<Button>(m_object);
}

DisplayObjectRef DisplayObjectRef::as_dynamic_text() const {
    return of_kind<DynamicText>(m_object);
}

// A null ref gives 0, which is also a valid position, so the result alone does not tell whether
// there is an object. The same holds for the other numeric getters below.
flt DisplayObjectRef::get_x() const {
    return m_object != nullptr ? m_object->get_x() : 0;
}

// Const here covers only the handle: the pointer stays as it is while the object behind it
// changes. That is why the setters work on a const ref and are seen through every copy of it.
void DisplayObjectRef::set_x(flt x) const {
    if (m_object != nullptr) {
        m_object->set_x(x);
    }
}

flt DisplayObjectRef::get_y() const {
    return m_object != nullptr ? m_object->get_y() : 0;
}

void DisplayObjectRef::set_y(flt y) const {
    if (m_object != nullptr) {
        m_object->set_y(y);
    }
}

flt DisplayObjectRef::get_xscale() const {
    return m_object != nullptr ? m_object->get_xscale() : 0;
}

// The value goes on in percent exactly as given, so a caller with a factor of 0.5 has to pass 50.
void DisplayObjectRef::set_xscale(flt percent) const {
    if (m_object != nullptr) {
        m_object->set_xscale(percent);
    }
}

flt DisplayObjectRef::get_yscale() const {
    return m_object != nullptr ? m_object->get_yscale() : 0;
}

void DisplayObjectRef::set_yscale(flt percent) const {
    if (m_object != nullptr) {
        m_object->set_yscale(percent);
    }
}

flt DisplayObjectRef::get_rotation() const {
    return m_object != nullptr ? m_object->get_rotation() : 0;
}

void DisplayObjectRef::set_rotation(flt degrees) const {
    if (m_object != nullptr) {
        m_object->set_rotation(degrees);
    }
}

flt DisplayObjectRef::get_alpha() const {
    return m_object != nullptr ? m_object->get_alpha() : 0;
}

void DisplayObjectRef::set_alpha(flt percent) const {
    if (m_object != nullptr) {
        m_object->set_alpha(percent);
    }
}

flt DisplayObjectRef::get_width() const {
    return m_object != nullptr ? m_object->get_width() : 0;
}

void DisplayObjectRef::set_width(flt width) const {
    if (m_object != nullptr) {
        m_object->set_width(width);
    }
}

flt DisplayObjectRef::get_height() const {
    return m_object != nullptr ? m_object->get_height() : 0;
}

void DisplayObjectRef::set_height(flt height) const {
    if (m_object != nullptr) {
        m_object->set_height(height);
    }
}

// Returned by value, unlike the matrices below, so the caller's copy does not follow later changes
// of the object.
ColorTransform DisplayObjectRef::get_color_transform() const {
    return m_object != nullptr ? m_object->get_color_transform() : kZeroTransform;
}

void DisplayObjectRef::set_color_transform(const ColorTransform& transform) const {
    if (m_object != nullptr) {
        m_object->set_color_transform(transform);
    }
}

// A null ref counts as invisible.
bool DisplayObjectRef::get_visible() const {
    return m_object != nullptr && m_object->get_visible();
}

void DisplayObjectRef::set_visible(bool visible) const {
    if (m_object != nullptr) {
        m_object->set_visible(visible);
    }
}

flt DisplayObjectRef::get_z() const {
    return m_object != nullptr ? m_object->get_z() : 0;
}

void DisplayObjectRef::set_z(flt z) const {
    if (m_object != nullptr) {
        m_object->set_z(z);
    }
}

si32 DisplayObjectRef::get_depth() const {
    return m_object != nullptr ? m_object->depth() : 0;
}

// Null can mean a null ref or an object without a name symbol; text_or_null covers the second
// case.
const char* DisplayObjectRef::get_name() const {
    return m_object != nullptr ? text_or_null(m_object->name()) : nullptr;
}

Context* DisplayObjectRef::get_context() const {
    return m_object != nullptr ? &m_object->context() : nullptr;
}

Content* DisplayObjectRef::get_content() const {
    return m_object != nullptr ? &m_object->content() : nullptr;
}

// The reference leads into the object itself when there is one, so a caller that needs the matrix
// beyond the object's life or its next change should copy it.
const Matrix& DisplayObjectRef::get_matrix() const {
    return m_object != nullptr ? m_object->get_matrix() : kZeroMatrix;
}

const Matrix& DisplayObjectRef::get_world_matrix() const {
    return m_object != nullptr ? m_object->get_world_matrix() : kZeroMatrix;
}

ColorTransform DisplayObjectRef::get_world_color_transform() const {
    return m_object != nullptr ? m_object->get_world_color_transform() : kZeroTransform;
}

// Only the direct parent is looked at: if it is not a sprite, the result is null and not the next
// sprite further up.
DisplayObjectRef DisplayObjectRef::get_parent() const {
    return m_object != nullptr ? of_kind<Sprite>(m_object->parent()) : nullptr;
}

DisplayObjectRef DisplayObjectRef::get_root() const {
    return m_object != nullptr ? &m_object->root() : nullptr;
}

void DisplayObjectRef::swap_depths(si32 depth) const {
    if (m_object != nullptr) {
        m_object->swap_depths(depth);
    }
}

// The pointer in this ref, and in any copy of it, is not cleared, so the ref does not become null
// through the removal.
void DisplayObjectRef::remove_movie_clip() const {
    if (m_object != nullptr) {
        m_object->remove_movie_clip();
    }
}

bool DisplayObjectRef::hit_test_point(flt x, flt y) const {
    return m_object != nullptr && m_object->hit_test(x, y);
}

// The other ref is tested before it is dereferenced. Only this object's content is asked whether
// hit tests are enabled; hit_test_point does not ask here at all.
bool DisplayObjectRef::hit_test_object(DisplayObjectRef other) const {
    return m_object != nullptr && !other.is_null() && m_object->content().is_hit_test_enabled() &&
           m_object->hit_test_object(*other.m_object);
}

// Searches the direct children only, while find_object below goes through all descendants.
DisplayObjectRef DisplayObjectRef::find_child(const Symbol* name) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->find_child(name) : nullptr;
}

DisplayObjectRef DisplayObjectRef::find_child(const char* name) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->find_child(intern(*sprite, name)) : nullptr;
}

DisplayObjectRef DisplayObjectRef::find_object(const Symbol* name) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->children()->find_descendant(name) : nullptr;
}

// The sprite is checked first because interning needs an object through which to reach the
// context's symbols. The second lookup of the kind, inside the other overload, then succeeds too.
DisplayObjectRef DisplayObjectRef::find_object(const char* name) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? find_object(intern(*sprite, name)) : DisplayObjectRef();
}

DisplayObjectRef DisplayObjectRef::get_child_at_depth(si32 depth) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_instance_at_depth(depth) : nullptr;
}

// Frames count from 1 here, as in Sprite. The scope is needed because a jump can place clips whose
// constructors run at once.
void DisplayObjectRef::goto_frame(si32 frame) const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        sprite->goto_frame(frame);
    }
}

bool DisplayObjectRef::goto_label(const Symbol* label) const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        return sprite->goto_label(label);
    }
    return false;
}

// The symbol overload opens the ScriptEntry, so none is needed here.
bool DisplayObjectRef::goto_label(const char* label) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr && goto_label(intern(*sprite, label));
}

// Only sets a flag and shows no frame, so no script can run and no ScriptEntry is needed. The same
// goes for stop().
void DisplayObjectRef::play() const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        sprite->play();
    }
}

void DisplayObjectRef::stop() const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        sprite->stop();
    }
}

bool DisplayObjectRef::is_playing() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr && sprite->is_playing();
}

// Unlike Sprite::next_frame, this also stops the clip. It wraps around: on frame 5 of 5 it goes to
// frame 1 and stops there.
void DisplayObjectRef::next_frame() const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        sprite->next_frame_and_stop();
    }
}

void DisplayObjectRef::prev_frame() const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        sprite->prev_frame_and_stop();
    }
}

// Sprite counts from 0 and the game from 1, so index 2 is given as 3, which goto_frame accepts as
// it is. Before any frame has been shown, kNoFrame gives -1 + 1 = 0, the same as for a null ref.
si32 DisplayObjectRef::get_current_frame() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_current_frame() + 1 : 0;
}

si32 DisplayObjectRef::get_total_frames() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_total_frames() : 0;
}

si32 DisplayObjectRef::get_label_count() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_label_count() : 0;
}

const char* DisplayObjectRef::get_label_name(si32 index) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_label_name(index) : nullptr;
}

// The index counts from 0, but the frame returned counts from 1. A missing label and a ref that is
// no sprite both give -1, so 0 never stands for an error here.
si32 DisplayObjectRef::get_label_frame(si32 index) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_label_frame(index) : Sprite::kNoFrame;
}

// Changes the sprite although it reads like a getter: each call uses up a number, so two calls in
// a row give, say, 4 and then 5. Call it once and keep the result.
si32 DisplayObjectRef::get_next_highest_depth() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_next_highest_depth() : 0;
}

// Passes no listener, so the game gets no callback through this call and can follow the progress
// with get_bytes_loaded and get_bytes_total.
bool DisplayObjectRef::load_movie(const char* url) const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        return sprite->load_movie(url);
    }
    return false;
}

void DisplayObjectRef::unload_movie() const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        sprite->unload_movie();
    }
}

si32 DisplayObjectRef::get_bytes_loaded() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_bytes_loaded() : 0;
}

si32 DisplayObjectRef::get_bytes_total() const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->get_bytes_total() : 0;
}

DisplayObjectRef DisplayObjectRef::create_empty_movie_clip(const char* name, si32 depth) const {
    Sprite* sprite = of_kind<Sprite>(m_object);
    return sprite != nullptr ? sprite->create_empty_movie_clip(intern(*sprite, name), depth) : nullptr;
}

// The copy becomes a sibling of this sprite, not a child, so it is found through the parent.
DisplayObjectRef DisplayObjectRef::duplicate_movie_clip(const char* name, si32 depth) const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        return sprite->duplicate_movie_clip(intern(*sprite, name), depth);
    }
    return nullptr;
}

// The first name picks the definition in the movie, the second becomes the name of the new child,
// by which find_child can then find it.
DisplayObjectRef DisplayObjectRef::attach_movie(const char* definition_name, const char* name, si32 depth) const {
    if (Sprite* sprite = of_kind<Sprite>(m_object)) {
        const ScriptEntry entry(*sprite);
        return sprite->attach_movie(intern(*sprite, definition_name), intern(*sprite, name), depth);
    }
    return nullptr;
}

const char* DisplayObjectRef::get_text() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text_or_null(text->get_text()) : nullptr;
}

void DisplayObjectRef::set_text(const char* characters) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        const ScriptEntry entry(*text);
        text->set_text(intern(*text, characters));
    }
}

// Measures get_own_text(), whereas get_text returns the result of another call, so the length
// should not be taken as that of the string from get_text.
si32 DisplayObjectRef::get_text_length() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? static_cast<si32>(text->get_own_text()->length()) : 0;
}

const char* DisplayObjectRef::get_variable_name() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    // An empty variable name is given as null, so the game needs only one test for a text that is
    // bound to no variable.
    return text != nullptr && !text->get_variable()->empty() ? text_or_null(text->get_variable()) : nullptr;
}

void DisplayObjectRef::set_variable_name(const char* name) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        const ScriptEntry entry(*text);
        text->set_variable(intern(*text, name));
    }
}

const char* DisplayObjectRef::get_font_name() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text_or_null(text->get_font_name()) : nullptr;
}

void DisplayObjectRef::set_font_name(const char* name) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->set_font_by_name(intern(*text, name));
    }
}

// This and the accessors below read and write the fields of format() directly, with no conversion
// or range check on the way.
ui32 DisplayObjectRef::get_text_color() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text->format().color : 0;
}

void DisplayObjectRef::set_text_color(ui32 rgb) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->format().color = rgb;
    }
}

// This is the width of the text's box in its format, a different value from get_width, which asks
// the display object.
flt DisplayObjectRef::get_text_width() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text->format().box_width : 0;
}

void DisplayObjectRef::set_text_width(flt width) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->format().box_width = width;
    }
}

flt DisplayObjectRef::get_text_height() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text->format().box_height : 0;
}

void DisplayObjectRef::set_text_height(flt height) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->format().box_height = height;
    }
}

// For a ref that is no dynamic text the result is 0, which a real option may equal too;
// as_dynamic_text tells the two apart.
ui16 DisplayObjectRef::get_text_option() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text->format().option : 0;
}

void DisplayObjectRef::set_text_option(ui16 option) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->format().option = option;
    }
}

ui8 DisplayObjectRef::get_text_flag_a() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text->format().flag_a : 0;
}

void DisplayObjectRef::set_text_flag_a(ui8 flag) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->format().flag_a = flag;
    }
}

ui8 DisplayObjectRef::get_text_flag_b() const {
    DynamicText* text = of_kind<DynamicText>(m_object);
    return text != nullptr ? text->format().flag_b : 0;
}

void DisplayObjectRef::set_text_flag_b(ui8 flag) const {
    if (DynamicText* text = of_kind<DynamicText>(m_object)) {
        text->format().flag_b = flag;
    }
}

}  // namespace ostrel
