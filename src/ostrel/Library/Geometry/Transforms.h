// The script classes through which a movie reads and changes a clip's matrix and colours.
#pragma once

#include "ostrel/Library/Binding.h"
#include "ostrel/Script/Wrappers.h"

namespace ostrel {

/// Keeps a clip's script object alive. Given anything else it holds nothing, and acts as for a clip that has gone.
template <library::BindingName TypeText>
class ClipHolder final : public Object {
public:
    static inline const TypeDescriptor kType = TypeDescriptor::draw();
    static constexpr const char* kTypeText = TypeText.text;

    ClipHolder(VM& vm, const Any& target) : Object(vm, kType), m_target(target.as<MovieClip>()) {}

    static ObjectPtr construct(VM& vm) { return vm.make<ClipHolder>(vm.argument(1)); }

    /// May be null.
    Sprite* sprite() const { return m_target ? m_target->display_object() : nullptr; }

    void finalise() override {
        Object::finalise();
        m_target = nullptr;
    }

private:
    Ptr<MovieClip> m_target;
};

namespace as20 {
using Transform = ClipHolder<"as20::Transform*">;
}

namespace as10 {
using Color = ClipHolder<"as10::Color*">;
}

}  // namespace ostrel
