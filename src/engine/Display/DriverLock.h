// Keeps the GL calls of different threads apart where the software driver lets one thread's calls touch another's
// queued work.
//
// Such a driver's swap, and any texture upload or bind, looks at the queued scenes and the bound targets of every
// context, while each context's thread changes its bound targets, and sets those of a scene that it starts, without a
// lock that the looking thread takes. The draw thread therefore holds this lock while it sends commands and lets a
// waiting thread in after each of its flushes; other threads hold it around the calls that walk or make queued work
// (writing a texture's pixels or a buffer's bytes, the swap) and give it back across their waits. Making and deleting
// names and storage does neither. A thread that goes on calling GL outside the lock has its context's work sent on
// first, so that none of those calls starts a scene.
//
// A draw-thread command or callback that waits for another thread holds the lock meanwhile: that thread must not be
// about to take it. Nor may a thread give the lock back and take it again while it holds a mutex that another thread
// takes under this lock (see Keep).
#pragma once

namespace QO::System::DriverLock {

/// Takes the lock for the calling thread, unless that thread holds it already. First come, first served.
class Hold {
public:
    Hold();
    ~Hold();

    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

/// Keeps the lock, where the calling thread holds it, across the waits and yields inside, which elsewhere give it back:
/// for a stretch that meanwhile holds a mutex that other threads may take while they hold this lock, as taking this
/// lock again there would wait for them while they wait for that mutex. A wait inside must therefore be for the driver
/// or the clock, never for another thread that takes the lock. Takes nothing itself.
class Keep {
public:
    Keep();
    ~Keep();

    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;
};

/// What a thread does while it has given the lock back.
enum class Meanwhile {
    CallsGl,        ///< Waits for GL, say: its context's queued work is sent on first.
    MakesNoGlCall,  ///< Its context's queued work stays as it is, and nobody else changes it.
};

/// Gives the lock back for as long as the calling thread waits, and takes it again afterwards. Does nothing on a thread
/// that does not hold it, or inside a Keep.
class Release {
public:
    explicit Release(Meanwhile meanwhile);
    ~Release();

    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;

private:
    int m_niDepth;  ///< The Holds that the thread had open; 0 for none.
};

/// For the holder, at a point where its context has sent all its work on: lets a thread that waits for the lock make
/// its calls first. Does nothing when none waits, when the calling thread does not hold the lock, or inside a Keep.
void Yield();

/// Whether the calling thread holds the lock.
bool IsHeld();

/// Whether a thread waits for the lock while another holds it. Any thread.
bool IsAwaited();

}  // namespace QO::System::DriverLock
