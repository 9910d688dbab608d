// Which texture each unit of the calling thread's GL context holds. Binding the texture a unit already holds sends
// nothing: when contexts share their objects, this driver takes every bind as a new texture and looks again at every
// texture the next draw reads.
#pragma once

#include <cstddef>

#include "platform/Gl/Gl.h"

namespace QO::Texture::UnitBindings {

/// The fences are kept by the low bits of the names: of two names that share them, the one fenced later has a fence.
constexpr std::size_t kFencedNames = 1 << 12;

/// Binds `name` to `target` on `unit`, which it makes the active one, unless the unit is known to hold it already:
/// then it sends nothing, and the active unit stays as it was, for each change of the active unit makes this driver
/// look again at every texture and sampler of the next draw (about a microsecond a draw). Answers whether it bound.
bool Bind(int unit, GLenum target, GLuint name);

/// Makes the unit of the calling thread's last `Bind` the active one, where it is not known to be: before a call for
/// the texture just bound, as one that sets how it is read or reads its pixels.
void ActivateBound();

/// From a thread that draws: `name` is drawn into from now on, and has no fence until `NoteDrawingEnds` puts one in
/// after the last draw into it. A later `Bind` of it waits for nothing itself: this driver makes the draw after such a
/// bind wait, inside the driver lock, for the work that every context has queued, for as long as it keeps the finished
/// work that drew into the texture.
void NoteDrawnInto(GLuint name);

/// From a thread that draws: `name` is written beside the noted targets, as a clear outside them writes it. It loses
/// its fence.
void NoteDrawnBeside(GLuint name);

/// From a thread that draws, where the textures noted since it last called this are no longer drawn into (the targets
/// are switched, or resolved and their levels renewed): puts in a fence for each, which is also a flush, so that their
/// raster work starts at once. A thread that does not hold the driver lock puts in none.
void NoteDrawingEnds();

/// Whether the work that last drew into `name` is known to be done: its fence is signalled. From any thread with a
/// context that shares the drawing threads' objects.
bool IsDrawnWorkDone(GLuint name);

/// Where the display's main context is new: the fences went with the contexts before it, and none is deleted.
void ForgetFences();

/// From any thread: each thread that draws binds no texture to any unit of its context at its next
/// `UnbindIfAsked`. A unit keeps the texture that it was given last, and the driver keeps the pixels of a texture that
/// another context deleted for as long as a unit holds it: the textures that a mode drew last would otherwise stay in
/// memory through the modes after it, in each unit that those do not use.
void AskToUnbind();

/// From a thread that draws, where its part of a frame begins: unbinds every unit when asked to since it last did.
void UnbindIfAsked();

/// From any thread: every thread binds again at its next `Bind`. For whatever changes a binding, a name or what a
/// bound name shows behind this cache's back: a texture name made or deleted (GL hands deleted names out again), a
/// bind made directly or a unit made active so, another context made current, contents uploaded in another context
/// (which a context is sure to see only when it binds the texture again).
void Forget();

}  // namespace QO::Texture::UnitBindings
