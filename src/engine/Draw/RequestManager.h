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
/// stopped, or when it is busy and is not waited for. qoDrawWake follows a success, and qoDrawDropList a failure.
qoResult qoDrawSubmitList(bool waitForDrawThread);
void qoDrawWake();
void qoDrawDropList();

/// The frame being recorded makes pixels that outlive it, so it is rasterised even when nobody looks. Any thread.
void qoDrawRequireRaster();
