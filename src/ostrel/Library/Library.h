// The families of the built-in library. VM::setup_library() installs them, each into the object that is passed.
#pragma once

namespace ostrel {
class NativeFunction2;
class Object;
}  // namespace ostrel

namespace ostrel::library {

void install_external_interface(Object& flash);
void install_global_functions(Object& global);
/// Before every other class, whose prototypes inherit from Object's.
NativeFunction2& install_object(Object& global);
NativeFunction2& install_function(Object& global);
void install_boolean(Object& global);
void install_number(Object& global);
void install_array(Object& global);
void install_string(Object& global);
void install_math(Object& global);
void install_date(Object& global);
void install_key_and_mouse(Object& global);

/// The prototypes of buttons and text fields.
void install_buttons_and_texts(Object& global);
/// The prototype of clips, and the global timeline functions.
void install_movie_clips(Object& global);
void install_sound(Object& global);
void install_clip_loader(Object& global);

/// Matrix, Point and Rectangle.
void install_geometry(Object& geom);
/// ColorTransform and Transform, and the global class Color.
void install_transforms(Object& geom, Object& global);

}  // namespace ostrel::library
