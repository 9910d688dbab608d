#include "ostrel/Library/Library.h"

#include "ostrel/Context.h"
#include "ostrel/Library/Binding.h"

namespace ostrel {

void VM::setup_library(Context& context) {
    using namespace library;

    // Every class has drawn its id during start-up, so one more is above them all.
    static const TypeId type_count = TypeDescriptor::draw().id;

    m_context = &context;
    m_symbols = &context.symbols();
    make_current(nullptr);
    refill_budget();
    m_stack.resize(kBaseStackSize);
    m_class_prototypes.resize(type_count);
    for (const auto table :
         {&GlobalScope::global, &GlobalScope::externals, &GlobalScope::fscommands, &GlobalScope::classes}) {
        m_own_scope.*table = make_object();
    }

    Object& global = global_object();
    install_key_and_mouse(global);
    Object& flash = define_object(global, "flash");
    install_external_interface(flash);
    install_global_functions(global);
    m_object_constructor = &install_object(global);
    m_function_constructor = &install_function(global);
    install_boolean(global);
    install_number(global);
    // Clips are made by display lists; `new MovieClip()` gives an ordinary object.
    global.put("MovieClip", make<NativeFunction2>(do_nothing));
    install_array(global);
    install_string(global);
    install_movie_clips(global);
    install_buttons_and_texts(global);
    install_math(global);

    Object& geom = define_object(flash, "geom");
    install_geometry(geom);
    install_transforms(geom, global);
    install_sound(global);
    install_date(global);
    install_clip_loader(global);
}

}  // namespace ostrel
