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
void install_math(Object& global);

}  // namespace ostrel::library
