// The software rasteriser's scenes in each GL context that draws: kept below that driver's limit, and begun anew
// between modes.
//
// That driver keeps in a context as many scenes as the context ever had in flight at once, and begins each new one in
// the first of them whose raster work is done. A scene lets go of the targets and textures that it drew with, and of
// the commands that it binned, only when a scene is begun in it again. A race's picture sends many targets one after
// another, so many scenes are in flight; the attract's sends few, so from then on the first scenes are begun again and
// again, and the others hold the race's last targets, deleted as they were, and their bins, until the next race.
// Unbinding, flushing or finishing in the context lets go of none of it. And once the driver has made as many scenes
// in a context as it makes at most, it begins every scene of that context in the first one, after waiting for it to
// be drawn, for good: the others stand idle with what they held, and the context's scenes are drawn one at a time.
#pragma once

namespace QO::System::DriverScenes {

/// The scenes that the driver makes at most in one context.
inline constexpr int kDriverScenes = 64;

/// Target changes of a thread that draws between two of its checkpoints, and the checkpoints that it keeps: at most
/// `(kCheckpoints + 1) * kScenesPerCheckpoint` of the scenes that its target changes ended are in flight at once.
inline constexpr int kScenesPerCheckpoint = 12;
inline constexpr int kCheckpoints = 3;
/// Scenes that a thread may have in flight besides those: ended by its presents, copies and the flushes that let a
/// waiting thread in.
inline constexpr int kOtherScenes = 8;

/// From a thread that draws, holding the driver lock, where the target that it draws into changes, which ends the
/// scene being drawn: at every `kScenesPerCheckpoint`-th, puts in a fence, and waits for the one put in `kCheckpoints`
/// checkpoints before, with the lock given back meanwhile. Notes how many scenes may have been in flight.
void NoteTargetChange();

/// From any thread: each thread that draws begins the scenes of its context anew at its next `RenewIfAsked`.
void AskToRenew();

/// From a thread that draws, holding the driver lock, where its part of a frame begins: when asked since it last did,
/// waits for the work that is queued, then keeps the raster threads busy with one small pass and behind it begins
/// scenes that clear a pixel each, as many in all as this context may have had in flight since it last did (so that
/// the driver begins each scene that it may have used since in turn, the others being as that renewal left them),
/// with `kOtherScenes` more. The pass is drawn longer, up to a limit, while it ended before the last of those scenes
/// was begun. The context's state is as it was. Answers false, with a line in the log, where even the longest pass
/// ended first, as it does once the driver begins every scene in the first.
bool RenewIfAsked();

}  // namespace QO::System::DriverScenes

/// From any thread, between modes: `QO::System::DriverScenes::AskToRenew`.
void qoGLRenewScenes();
