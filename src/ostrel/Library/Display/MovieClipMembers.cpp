// The members that only clips have, and the global timeline functions.
#include "ostrel/Display/Sprite.h"
#include "ostrel/Library/Display/DisplayMembers.h"
#include "ostrel/Library/Geometry/Transforms.h"
#include "ostrel/Library/Library.h"

namespace ostrel::library {
namespace {

// Gives clips their timeline, loading and depth members, and scripts the global functions of the
// same kind. Bodies work on a Sprite and come to it in two ways: of_clip takes the sprite behind
// `this`, and on_target() takes the VM's target sprite. Small templates such as perform, ask and
// goto_and turn Sprite methods into bodies, so both tables can share them. install_movie_clips()
// makes the prototype first and then adds `_lockroot` and the globals.
template <auto Operation>
Any perform(Sprite& sprite, Call& /*call*/) {
    (sprite.*Operation)();
    return Any::undefined();
}

// Like perform(), but hands the method's result back to the script.
template <auto Query>
Any ask(Sprite& sprite, Call& /*call*/) {
    return (sprite.*Query)();
}

/// To the frame number or the label of argument 1; false when there is no such frame.
bool jump(Sprite& sprite, Call& call) {
    bool exact = call.value(1).is_number();
    // For a value that is not a number, to_int_exact() reports through `exact` whether it
    // converted to one. Only if it did not is the value taken as a label.
    const si32 number = exact ? call.integer(1) : VM::to_int_exact(call.value(1), exact);
    if (!exact) {
        return sprite.goto_label(call.string(1));
    }
    // Frames count from 1 for scripts, so 0 and negative numbers do nothing and return false.
    if (number > 0) {
        sprite.goto_frame(number);
    }
    return number > 0;
}

template <auto Afterwards>
Any goto_and(Sprite& sprite, Call& call) {
    // Play or stop happens only after a successful jump. With an unknown label the clip goes on as
    // it was.
    if (jump(sprite, call)) {
        (sprite.*Afterwards)();
    }
    return Any::undefined();
}

Any current_frame(MovieClip& clip, Call& /*call*/) {
    // The sprite counts frames from 0 and scripts from 1: the first frame reads as 1, so 0 is free
    // to mean that the clip has gone. This is why the member is bound with bind_self; of_clip
    // would give undefined.
    return clip.display_object() != nullptr ? clip.display_object()->get_current_frame() + 1 : 0;
}

Any total_frames(MovieClip& clip, Call& /*call*/) {
    return clip.display_object() != nullptr ? clip.display_object()->get_total_frames() : 0;
}

Any attach_movie(Sprite& sprite, Call& call) {
    const Symbol* definition = call.string(1);
    // Arguments 2 and 3 are the string and the integer that follow the definition. A null result
    // becomes undefined.
    return script_object_or_undefined(call.vm(), sprite.attach_movie(definition, call.string(2), call.integer(3)));
}

// Serves duplicateMovieClip and createEmptyMovieClip, whose Sprite methods both take a string and
// an integer and may return null.
template <auto Create>
Any create_clip(Sprite& sprite, Call& call) {
    return script_object_or_undefined(call.vm(), (sprite.*Create)(call.string(1), call.integer(2)));
}

Any load_movie(Sprite& sprite, Call& call) {
    // No listener is passed, so unlike MovieClipLoader this tells nobody how the load goes, and
    // the script gets undefined even if it fails.
    sprite.load_movie(call.string(1)->text());
    return Any::undefined();
}

Any get_instance_at_depth(Sprite& sprite, Call& call) {
    DisplayObject* child = sprite.get_instance_at_depth(call.integer(1));
    // Only clips are returned. A child of another kind at that depth is narrowed to null and reads
    // as undefined, just like an empty depth.
    return script_object_or_undefined(call.vm(), child != nullptr ? child->as<Sprite>() : nullptr);
}

Any swap_depths(Sprite& sprite, Call& call) {
    const Sprite* sibling = sprite_of(call.value(1));
    // A sibling must share this sprite's parent, since its depth has a meaning only in that
    // parent's list, and must not have been removed. A clip that fails this is not a number
    // either, so nothing is swapped.
    if (sibling != nullptr && sibling->parent() == sprite.parent() && !sibling->is_removed()) {
        sprite.swap_depths(sibling->depth());
    } else if (call.value(1).is_number()) {
        sprite.swap_depths(call.integer(1));
    }
    return Any::undefined();
}

Any get_transform(Sprite& /*sprite*/, Call& call) {
    // Each read makes a new Transform around `this`, so two reads give two different objects.
    // Assigning to the property does nothing.
    return call.vm().make<as20::Transform>(call.this_value());
}

// The bodies get a live sprite; on_displayed() answers undefined when there is none.
template <auto Body, BindingName Name>
constexpr Native of_clip = bind_self<on_displayed<MovieClip, Body>, Name>;

// `_totalframes` and `_currentframe` are bound apart from the rest because they answer 0, not
// undefined, for a clip that has gone.
constexpr Member kClipMembers[] = {
    accessor("transform", of_clip<get_transform, "Sprite_get_transform">, do_nothing),
    read_only("_totalframes", bind_self<total_frames, "Sprite_total_frames">),
    read_only("_currentframe", bind_self<current_frame, "Sprite_current_frame">),
    method("play", of_clip<perform<&Sprite::play>, "Sprite_play">),
    method("stop", of_clip<perform<&Sprite::stop>, "Sprite_stop">),
    method("gotoAndPlay", of_clip<goto_and<&Sprite::play>, "Sprite_gotoAndPlay">),
    method("gotoAndStop", of_clip<goto_and<&Sprite::stop>, "Sprite_gotoAndStop">),
    method("nextFrame", of_clip<perform<&Sprite::next_frame_and_stop>, "Sprite_nextFrame">),
    method("prevFrame", of_clip<perform<&Sprite::prev_frame_and_stop>, "Sprite_prevFrame">),
    method("attachMovie", of_clip<attach_movie, "Sprite_attachMovie">),
    method("duplicateMovieClip", of_clip<create_clip<&Sprite::duplicate_movie_clip>, "Sprite_duplicateMovieClip">),
    method("createEmptyMovieClip",
           of_clip<create_clip<&Sprite::create_empty_movie_clip>, "Sprite_createEmptyMovieClip">),
    method("removeMovieClip", of_clip<perform<&Sprite::remove_movie_clip>, "Sprite_removeMovieClip">),
    method("loadMovie", of_clip<load_movie, "Sprite_loadMovie">),
    method("unloadMovie", of_clip<perform<&Sprite::unload_movie>, "Sprite_unloadMovie">),
    method("getBytesLoaded", of_clip<ask<&Sprite::get_bytes_loaded>, "Sprite_getBytesLoaded">),
    method("getBytesTotal", of_clip<ask<&Sprite::get_bytes_total>, "Sprite_getBytesTotal">),
    method("getNextHighestDepth", of_clip<ask<&Sprite::get_next_highest_depth>, "Sprite_getNextHighestDepth">),
    method("getInstanceAtDepth", of_clip<get_instance_at_depth, "Sprite_getInstanceAtDepth">),
    method("swapDepths", of_clip<swap_depths, "Sprite_swapDepths">),
    kHandler<MovieClip, SymbolId::OnLoad, "MovieClip_get_onLoad", "MovieClip_set_onLoad">,
    kHandler<MovieClip, SymbolId::OnUnload, "MovieClip_get_onUnload", "MovieClip_set_onUnload">,
    kHandler<MovieClip, SymbolId::OnEnterFrame, "MovieClip_get_onEnterFrame", "MovieClip_set_onEnterFrame">,
    kHandler<MovieClip, SymbolId::OnMouseMove, "MovieClip_get_onMouseMove", "MovieClip_set_onMouseMove">,
    kHandler<MovieClip, SymbolId::OnMouseDown, "MovieClip_get_onMouseDown", "MovieClip_set_onMouseDown">,
    kHandler<MovieClip, SymbolId::OnMouseUp, "MovieClip_get_onMouseUp", "MovieClip_set_onMouseUp">,
    kHandler<MovieClip, SymbolId::OnData, "MovieClip_get_onData", "MovieClip_set_onData">,
    kHandler<MovieClip, SymbolId::OnPress, "MovieClip_get_onPress", "MovieClip_set_onPress">,
    kHandler<MovieClip, SymbolId::OnRelease, "MovieClip_get_onRelease", "MovieClip_set_onRelease">,
    kHandler<MovieClip, SymbolId::OnReleaseOutside, "MovieClip_get_onReleaseOutside", "MovieClip_set_onReleaseOutside">,
    kHandler<MovieClip, SymbolId::OnRollOut, "MovieClip_get_onRollOut", "MovieClip_set_onRollOut">,
    kHandler<MovieClip, SymbolId::OnRollOver, "MovieClip_get_onRollOver", "MovieClip_set_onRollOver">,
    kHandler<MovieClip, SymbolId::OnDragOut, "MovieClip_get_onDragOut", "MovieClip_set_onDragOut">,
    kHandler<MovieClip, SymbolId::OnDragOver, "MovieClip_get_onDragOver", "MovieClip_set_onDragOver">,
};

/// A native's own frame has no target, so these change nothing; a bare name in a clip's code finds the clip's method.
template <auto Body>
Any on_target(Call& call) {
    Sprite* sprite = call.vm().target_sprite();
    return sprite != nullptr ? Body(*sprite, call) : Any::undefined();
}

template <auto Afterwards>
Any global_goto_and(Call& call) {
    on_target<goto_and<Afterwards>>(call);
    // The body's undefined is dropped in favour of no_result(), which sets these two apart from
    // the globals bound straight to on_target().
    return call.no_result();
}

Any global_duplicate(Call& call) {
    // The clip is argument 1 here, which moves the string and the integer to 2 and 3. They are
    // read only if a sprite was found.
    Sprite* sprite = call.vm().resolve_sprite(call.value(1));
    Sprite* copy = sprite != nullptr ? sprite->duplicate_movie_clip(call.string(2), call.integer(3)) : nullptr;
    return script_object_or_undefined(call.vm(), copy);
}

// None of these has a receiver, so they use bind. They reuse the bodies of the clip methods,
// except duplicateMovieClip with its extra argument.
constexpr Member kGlobalFunctions[] = {
    method("duplicateMovieClip", bind<global_duplicate>),
    method("gotoAndPlay", bind<global_goto_and<&Sprite::play>>),
    method("gotoAndStop", bind<global_goto_and<&Sprite::stop>>),
    method("nextFrame", bind<on_target<perform<&Sprite::next_frame_and_stop>>>),
    method("prevFrame", bind<on_target<perform<&Sprite::prev_frame_and_stop>>>),
    method("stop", bind<on_target<perform<&Sprite::stop>>>),
    method("play", bind<on_target<perform<&Sprite::play>>>),
};

}  // namespace

void install_movie_clips(Object& global) {
    VM& vm = global.vm();
    // Must come before the next line, which fetches this prototype by its type and follows the
    // pointer without a test.
    define_display_prototype(vm, SOTYPE_MOVIE_CLIP, kClipMembers);
    // add_members() takes a span, so the single member is passed as a span of length 1. It is
    // added here and not in the shared table, which would give it to buttons and text fields too.
    add_members(*vm.class_prototype(SOTYPE_MOVIE_CLIP), {&kLockRoot, 1});
    add_members(global, kGlobalFunctions);
}

}  // namespace ostrel::library
