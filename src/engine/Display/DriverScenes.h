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
//
// Every flush of a thread that draws ends the scene that it was drawing, and so does a change of the target that it
// draws into: each of those places notes the end with a fence, so that the unsignalled fences are the scenes in flight.
#pragma once

#include <array>
#include <cstdint>

namespace QO::System::DriverScenes {

/// The scenes that the driver makes at most in one context.
inline constexpr int kDriverScenes = 64;

/// The scenes that a thread that draws keeps in flight at once, at most, counted by their fences.
inline constexpr int kMostInFlight = 48;
/// Scenes that a thread may have besides those: the one that it is drawing, and those that the driver ends by itself
/// (a scene whose bins or textures grow past the driver's bounds).
inline constexpr int kOtherScenes = 8;
/// A renewal's pass and the scenes behind it stay below the driver's limit.
static_assert(kMostInFlight + kOtherScenes < kDriverScenes - 1);

/// Where a thread that draws ends the scene that it is drawing.
enum class SceneEnd : int {
    kTargetChange,   ///< Its target changes: a bind, a copy's, a taken texture's clear.
    kWaiterLetIn,    ///< Its work is sent on so that a thread that waits for the driver lock may make its calls.
    kLockGivenBack,  ///< Its work is sent on as it gives the driver lock back, to wait or for good.
    kPartSent,       ///< A frame's first part is sent on, to be ended there or by the end thread; or the end is.
    kFrameBegun,     ///< A driver that wants it has the frame's start flushed.
    kCount
};

/// The scenes in flight when the most were, by where they were ended.
using EndsBySite = std::array<int, static_cast<int>(SceneEnd::kCount)>;

/// Whether a waiting thread's wait may give the driver lock back.
enum class Waits { kGivingLockBack, kHoldingLock };

/// From a thread that draws, holding the driver lock, where it has just flushed, or in `kLockGivenBack`'s place as it
/// gives the lock back: puts in a fence behind the scene that ended, and once `kMostInFlight` of those are unsignalled,
/// waits for the oldest (with the lock given back meanwhile where `waits` lets it; otherwise it forgets the oldest,
/// which then counts as drawn). Notes the most that were in flight at once. Does nothing on other threads: only the
/// contexts of threads that begin frames are renewed.
void NoteSceneEnd(SceneEnd site, Waits waits = Waits::kGivingLockBack);

/// As `NoteSceneEnd(SceneEnd::kTargetChange)`, before the target changes: the fence flushes the scene being drawn.
/// Does nothing on a thread that does not hold the driver lock.
void NoteTargetChange();

/// The scenes that the calling thread's next renewal begins: the most that were ever in flight at once, which its
/// context has had at least, and `kOtherScenes` more. It never falls, since the driver keeps its scenes, and rises
/// only with scenes that were in flight, so that the renewals of a context make at most `kOtherScenes` scenes that it
/// would not have had anyway.
int RenewedScenes();

/// Of the calling thread: where the scenes in flight were ended when the most were.
EndsBySite MostInFlightBySite();

/// From any thread: each thread that draws begins the scenes of its context anew at its next `RenewIfAsked`.
void AskToRenew();

/// From any thread: how many renewals have been asked so far. A thread that answers one answers all asked before.
std::uint32_t CountAsks();

/// From a thread that draws, where its part of a frame begins: from then on it counts the scenes that it ends. A thread
/// that only answers renewals, as an idle end thread does, counts none.
void CountFromHere();

/// From a thread that draws, holding the driver lock: when asked since it last did, waits for the work that is queued,
/// then keeps the raster threads busy with one small pass and behind it begins `RenewedScenes()` scenes that clear a
/// pixel each, so that the driver begins each scene that the context has in turn. The pass is drawn longer, up to a
/// limit, while it ended before the last of those scenes was begun. The context's state is as it was. A context that
/// has had no scene in flight is left alone until it has. Answers false, with a line in the log, where even the longest
/// pass ended first, as it does once the driver begins every scene in the first.
bool RenewIfAsked();

}  // namespace QO::System::DriverScenes

/// From any thread, between modes: `QO::System::DriverScenes::AskToRenew`.
void qoGLRenewScenes();
