/*
 * Looks up members of movie clips and turns script values back into the display objects they stand
 * for. Both conversions give null for a value of another type or a finalised wrapper, so callers
 * must test the result.
 */
#include "ostrel/Script/Wrappers.h"

#include "ostrel/Display/Button.h"
#include "ostrel/Display/DynamicText.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

Any MovieClip::get_member(const Symbol* key, bool& found) {
    Any member = Object::get_member(key, found);
    // A member of the object itself hides a child with the same name.
    if (found || display_object() == nullptr) {
        return member;
    }
    DisplayObject* child = display_object()->find_child(key);
    found = child != nullptr;
    return found ? vm().script_object(*child) : member;
}

DisplayObject* display_object_of(const Any& value) {
    if (const TextObject* text = value.as<TextObject>()) {
        return text->display_object();
    }
    if (const ButtonObject* button = value.as<ButtonObject>()) {
        return button->display_object();
    }
    return sprite_of(value);
}

Sprite* sprite_of(const Any& value) {
    const MovieClip* clip = value.as<MovieClip>();
    return clip != nullptr ? clip->display_object() : nullptr;
}

}  // namespace ostrel
