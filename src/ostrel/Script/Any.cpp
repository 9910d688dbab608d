/*
 * Gives a script value its weak form, its type descriptor and its typeof text. A weak value holds
 * a WeakCell in place of its object, and its descriptor is that of undefined once the object is
 * gone.
 */
#include "ostrel/Script/Any.h"

namespace ostrel {
namespace {

// Indexed by the type tag, so the entries must stay in the order of the tags.
constexpr TypeDescriptor kPrimitiveTypes[] = {{SOTYPE_NULL},  {SOTYPE_UNDEFINED}, {SOTYPE_BOOLEAN}, {SOTYPE_INTEGER},
                                              {SOTYPE_FLOAT}, {SOTYPE_NATIVE},    {SOTYPE_STRING}};

}  // namespace

Any Any::weak_copy() const {
    Base* object = base();
    if (object == nullptr) {
        return *this;
    }
    // The constructor below takes the bits uncounted, so the reference is taken here; release_cell
    // gives it back.
    WeakCell* cell = object->weak_cell(object->alloc());
    cell->add_ref();
    return {m_tag | kWeakFlag, reinterpret_cast<Payload>(cell)};
}

const TypeDescriptor& Any::descriptor() const {
    if (const Base* object = base()) {
        return object->descriptor();
    }
    return kPrimitiveTypes[is_weak() ? SOTYPE_UNDEFINED : type()];
}

const char* Any::type_name() const {
    switch (type()) {
    case SOTYPE_NULL:
        return "null";
    case SOTYPE_UNDEFINED:
        return "undefined";
    case SOTYPE_BOOLEAN:
        return "boolean";
    case SOTYPE_INTEGER:
    case SOTYPE_FLOAT:
        return "number";
    case SOTYPE_STRING:
        return "string";
    case SOTYPE_ENV_LIST:
        return "[envlist]";
    case SOTYPE_MOVIE_CLIP:
        return "movieclip";
    default:
        return is_function() ? "function" : "object";
    }
}

void Any::release_cell(Payload payload) {
    reinterpret_cast<WeakCell*>(payload)->release();
}

}  // namespace ostrel
