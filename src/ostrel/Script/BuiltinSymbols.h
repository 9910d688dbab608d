// The symbols that every symbol table interns first, so that their ids are fixed.
#pragma once

#include <iterator>

#include "ostrel/Support/Types.h"

namespace ostrel {

/// X to YMouse are also the property indices of GetProperty and SetProperty; OnLoad to OnDragOver follow ClipEvent.
enum class SymbolId : ui32 {
    // The ids count up from 0 without gaps and index kBuiltinSymbolNames, so inserting a name in
    // the middle shifts the id of each later one.
    X,
    Y,
    XScale,
    YScale,
    CurrentFrame,
    TotalFrames,
    Alpha,
    Visible,
    Width,
    Height,
    Rotation,
    Target,
    FramesLoaded,
    Name,
    DropTarget,
    Url,
    HighQuality,
    FocusRect,
    SoundBufTime,
    Quality,
    XMouse,
    YMouse,
    Parent,
    Root,
    Level0,
    Global,
    This,
    Super,
    Arguments,
    Null,
    Undefined,
    // These two are the words as text, "true" and "false", not boolean values.
    TrueText,
    FalseText,
    ToString,
    OnLoad,
    OnUnload,
    OnEnterFrame,
    OnMouseMove,
    OnMouseDown,
    OnMouseUp,
    OnKeyDown,
    OnKeyUp,
    OnData,
    OnPress,
    OnRelease,
    OnReleaseOutside,
    OnRollOut,
    OnRollOver,
    OnDragOut,
    OnDragOver,
    Prototype,
    Proto,
    Constructor,
    // Stands for "__constructor__", a different symbol from Constructor, which is "constructor".
    HiddenConstructor,
    Object,
    Function,
    // Not a symbol but the number of them, 56 here. A name added just before it moves no other id.
    BuiltinCount,
};

// In the order of SymbolId: Parent is 22, and entry 22 is "_parent".
inline constexpr const char* kBuiltinSymbolNames[] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible", "_width", "_height", "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url", "_highquality", "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse", "_parent", "_root", "_level0", "_global", "this", "super", "arguments", "null", "undefined", "true", "false", "toString", "onLoad", "onUnload", "onEnterFrame", "onMouseMove", "onMouseDown", "onMouseUp", "onKeyDown", "onKeyUp", "onData", "onPress", "onRelease", "onReleaseOutside", "onRollOut", "onRollOver", "onDragOut", "onDragOver", "prototype", "__proto__", "constructor", "__constructor__", "Object", "Function"};

// Catches a missing or an extra name, but not two that are swapped: the order has to be kept by
// hand.
static_assert(std::size(kBuiltinSymbolNames) == static_cast<size_type>(SymbolId::BuiltinCount));

}  // namespace ostrel
