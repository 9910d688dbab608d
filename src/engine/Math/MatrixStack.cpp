/*
 * Holds each thread's current matrix and the stack that saves it. A push fills the slot numbered
 * by the depth and then counts up; a pop counts down and then reads that slot. The slots are the
 * thread's own or a buffer that the caller owns.
 */
#include <array>

#include "engine/Math/Matrix.h"

namespace QO {

constinit thread_local qoMatrix t_currentMatrix;

namespace {

constexpr int kOwnSlotCount = 32;
// A nominal limit only: the buffer itself must have room for every push made.
constexpr int kUncountedSlotCount = 65535;

struct MatrixStack {
    qoMatrix* buffer = nullptr;  ///< Null selects the thread's own slots.
    int capacity = kOwnSlotCount;
    int depth = 0;  ///< Goes on counting beyond the capacity, so that the pops below it still find their matrices.
};

constinit thread_local MatrixStack t_stack;
constinit thread_local std::array<qoMatrix, kOwnSlotCount> t_ownSlots;

// The depth must be below the capacity, which push and pop check first.
qoMatrix& TopSlot() {
    return (t_stack.buffer != nullptr ? t_stack.buffer : t_ownSlots.data())[t_stack.depth];
}

}  // namespace

}  // namespace QO

using QO::t_stack;

void qoMatrixStackInit(qoMatrix* buffer, int slotCount) {
    // With a null buffer slotCount is ignored.
    t_stack = buffer != nullptr ? QO::MatrixStack{buffer, slotCount} : QO::MatrixStack{};
}

void qoMatrixStackInitUncounted(qoMatrix* buffer) {
    qoMatrixStackInit(buffer, QO::kUncountedSlotCount);
}

void qoMatrixStackInitDefault() {
    t_stack = {};
}

void qoMatrixStackReset() {
    t_stack.depth = 0;
}

int qoMatrixStackDepth() {
    return t_stack.depth;
}

void qoMatrixPush() {
    if (t_stack.depth < t_stack.capacity) {
        QO::TopSlot() = QO::t_currentMatrix;
    }
    ++t_stack.depth;
}

void qoMatrixPop() {
    if (t_stack.depth == 0) {
        return;
    }
    --t_stack.depth;
    // After 33 pushes on 32 slots, the first pop restores nothing and the second restores slot 31.
    if (t_stack.depth < t_stack.capacity) {
        QO::t_currentMatrix = QO::TopSlot();
    }
}
