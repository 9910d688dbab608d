// A button: it shows one of three sets of children and answers the pointer with actions and handlers.
#pragma once

#include "ostrel/Display/InteractiveObject.h"

namespace ostrel {

class Button final : public InteractiveObject {
public:
    static constexpr DisplayType kDisplayType = TYPE_BUTTON;

    Button(const Origin& origin, const ButtonDefinition& definition);

    DisplayType type() const override { return kDisplayType; }
    void start() override { show_state(kButtonUp); }
    void update_transform() override;
    void render(abstract::Renderer& renderer) override;
    void on_mouse_down() override;
    void on_mouse_move(flt x, flt y) override;
    void on_mouse_up() override;
    void on_key_down() override;
    void on_key_up() override;
    void unload() override;

private:
    bool has_handler_for(ClipEvent event) const override;

    void show_state(ButtonState state);
    void on_roll_over();
    void on_roll_out();
    /// Queues the actions of a pointer condition and the handler of its event.
    void raise(ButtonCondition condition, ClipEvent event);
    void run_conditions(ButtonCondition condition);

    const ButtonDefinition* m_define;
};

}  // namespace ostrel
