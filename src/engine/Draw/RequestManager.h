// The draw thread, and the hand-over of frames to it. These calls belong to the thread that presents.
#pragma once

#include "engine/Core/Result.h"

namespace QO::System {
struct Viewport;
}

/// Starts the draw thread; the display must be open.
void qoDrawSystemStart();

/// Stops it, if qoDrawStop has not, and frees the command buffer.
void qoDrawSystemTerm();

/// Queues the viewport and opens the side lists, unless the frame has overflowed or is nearly full.
void qoDrawOpenLists(const QO::System::Viewport& viewport);
void qoDrawFlushLists();

/// Makes the recorded frame the draw thread's and starts the next. Fails when the frame overflowed, when the thread has
/// stopped, or when the frame is not waited for and the one before it still waits for the thread, which is busy with
/// a third. A waited-for frame is handed over once the thread is done with the frames before it. qoDrawWake follows a
/// success, and qoDrawDropList a failure.
qoResult qoDrawSubmitList(bool waitForDrawThread);
void qoDrawWake();
void qoDrawDropList();

/// What the frame being recorded draws from here on need not reach the screen before the next frame is handed over: the
/// draw thread may hold it back until then and draw it before that frame, as it would have drawn it anyway. Frames that
/// are waited for, looked at or read back are drawn whole. Only the first mark of a frame counts.
void qoDrawMarkEnd();

/// From here on the frame being recorded draws into what the last frame's end reads, so its commands wait until that
/// end has been sent. A frame with an end and without this mark waits before its first command. Only the first counts.
void qoDrawMarkOverwrite();

/// The frame being recorded makes pixels that outlive it, so it is rasterised even when nobody looks. Any thread.
void qoDrawRequireRaster();
