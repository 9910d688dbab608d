// Which texture each unit of the calling thread's GL context holds. Binding the texture a unit already holds sends
// nothing: when contexts share their objects, this driver takes every bind as a new texture and looks again at every
// texture the next draw reads.
#pragma once

#include "platform/Gl/Gl.h"

namespace QO::Texture::UnitBindings {

/// Binds `name` to `target` on the active unit, which is `unit`, unless it is known to be bound there already.
void Bind(int unit, GLenum target, GLuint name);

/// From a thread that draws: `name` is drawn into from now on. Before a later `Bind` of it, a thread that holds the
/// driver lock waits for the work that every context has queued, with the lock given back meanwhile: this driver makes
/// the draw after such a bind wait for the same inside the lock, for as long as it keeps the finished work that drew
/// into the texture, which this takes to be the frame and the next.
void NoteDrawnInto(GLuint name);

/// The draw thread, at the start of each frame.
void NoteFrame();

/// From any thread: every thread binds again at its next `Bind`. For whatever changes a binding, a name or what a
/// bound name shows behind this cache's back: a texture name made or deleted (GL hands deleted names out again), a
/// bind made directly, another context made current, contents uploaded in another context (which a context is
/// sure to see only when it binds the texture again).
void Forget();

}  // namespace QO::Texture::UnitBindings
