// What is global to one content, or to the whole VM.
#pragma once

#include "ostrel/Script/Object.h"

namespace ostrel {

/// Each object is null until it is first needed. A content's objects have the VM's as their prototypes.
struct GlobalScope {
    explicit GlobalScope(const abstract::Alloc& alloc) : key_listeners(&alloc), mouse_listeners(&alloc) {}

    ObjectPtr global;      ///< `_global`, where the game's variables live and name lookups end.
    ObjectPtr externals;   ///< The game's functions behind ExternalInterface.call.
    ObjectPtr callbacks;   ///< The [instance, method] pairs that a movie has published for the game.
    ObjectPtr fscommands;  ///< The game's functions behind "FSCommand:" URLs.
    ObjectPtr classes;     ///< Object.registerClass: definition name to class.
    Vector<ObjectPtr> key_listeners;
    Vector<ObjectPtr> mouse_listeners;
};

}  // namespace ostrel
