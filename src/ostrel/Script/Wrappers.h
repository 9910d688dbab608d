// Script objects that stand for something else: a primitive value or a display object.
#pragma once

#include "ostrel/Script/Object.h"

namespace ostrel {

class Button;
class DisplayObject;
class DynamicText;
class Sprite;

/// Holds a boolean, a number or a string, fixed when it is made.
class PrimitiveWrapper : public Object {
public:
    const Any& value() const { return m_value; }

    void mark_texts() const override {
        Object::mark_texts();
        mark_text(m_value);
    }

protected:
    PrimitiveWrapper(VM& vm, const TypeDescriptor& type, Any value) : Object(vm, type), m_value(std::move(value)) {}

private:
    Any m_value;
};

class BooleanObject final : public PrimitiveWrapper {
public:
    static constexpr TypeDescriptor kType{SOTYPE_BOOLEAN_OBJECT, &Object::kType};
    static constexpr const char* kTypeText = "BooleanObject*";

    BooleanObject(VM& vm, bool value) : PrimitiveWrapper(vm, kType, value) {}
};

class NumberObject final : public PrimitiveWrapper {
public:
    static constexpr TypeDescriptor kType{SOTYPE_NUMBER_OBJECT, &Object::kType};
    static constexpr const char* kTypeText = "NumberObject*";

    /// `number` is an integer or a float.
    NumberObject(VM& vm, Any number) : PrimitiveWrapper(vm, kType, std::move(number)) {}
};

class StringObject final : public PrimitiveWrapper {
public:
    static constexpr TypeDescriptor kType{SOTYPE_STRING_OBJECT, &Object::kType};
    static constexpr const char* kTypeText = "StringObject*";

    StringObject(VM& vm, const Symbol* text) : PrimitiveWrapper(vm, kType, text) {}

    const Symbol* symbol() const { return value().symbol(); }
};

/// What a number or string object holds; any other value as it is.
inline const Any& unwrap_number_or_string(const Any& value) {
    const bool wraps = value.type() == SOTYPE_NUMBER_OBJECT || value.type() == SOTYPE_STRING_OBJECT;
    return wraps && value.base() != nullptr ? static_cast<const PrimitiveWrapper*>(value.base())->value() : value;
}

/// The same, for boolean objects too.
inline const Any& unwrap_primitive(const Any& value) {
    const BooleanObject* wrapper = value.as<BooleanObject>();
    return wrapper != nullptr ? wrapper->value() : unwrap_number_or_string(value);
}

/// The script object of a display object; made by VM::script_object(). Scripts may hold it longer than that lives.
template <class T>
class DisplayObjectWrapper : public Object {
public:
    /// Null once the display object has gone.
    T* display_object() const { return m_display_object; }

    /// The display object calls this before it is destroyed.
    void finalise() override {
        Object::finalise();
        m_display_object = nullptr;
    }

protected:
    DisplayObjectWrapper(VM& vm, const TypeDescriptor& type, T& object) : Object(vm, type), m_display_object(&object) {}

private:
    T* m_display_object;
};

class MovieClip final : public DisplayObjectWrapper<Sprite> {
public:
    static constexpr TypeDescriptor kType{SOTYPE_MOVIE_CLIP, &Object::kType};
    static constexpr const char* kTypeText = "MovieClip*";

    MovieClip(VM& vm, Sprite& sprite) : DisplayObjectWrapper(vm, kType, sprite) {}

    /// Falls back on the child of that name.
    Any get_member(const Symbol* key, bool& found) override;
    using Object::get_member;
};

class TextObject final : public DisplayObjectWrapper<DynamicText> {
public:
    static constexpr TypeDescriptor kType{SOTYPE_TEXT, &Object::kType};
    static constexpr const char* kTypeText = "TextObject*";

    TextObject(VM& vm, DynamicText& text) : DisplayObjectWrapper(vm, kType, text) {}
};

class ButtonObject final : public DisplayObjectWrapper<Button> {
public:
    static constexpr TypeDescriptor kType{SOTYPE_BUTTON, &Object::kType};
    static constexpr const char* kTypeText = "ButtonObject*";

    ButtonObject(VM& vm, Button& button) : DisplayObjectWrapper(vm, kType, button) {}
};

/// Whether the value is a MovieClip, a TextObject or a ButtonObject.
inline bool is_display_wrapper(const Any& value) {
    return value.type() >= SOTYPE_MOVIE_CLIP && value.type() <= SOTYPE_BUTTON;
}

/// What such a value stands for; null for any other value, and once the display object has gone.
DisplayObject* display_object_of(const Any& value);
/// The same for movie clips only.
Sprite* sprite_of(const Any& value);

}  // namespace ostrel
