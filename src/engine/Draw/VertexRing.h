// The memory of the vertices and indices that a frame's commands refer to. It has four parts: one being recorded, one
// waiting for the draw thread, one being drawn and one whose end is still to be drawn. Any thread may allocate; only
// the thread that presents advances or rewinds.
#pragma once

#include <cstddef>
#include <cstdint>

/// Where the draw thread finds an allocation.
struct qoDrawVertexAddress {
    static constexpr std::int32_t kNoBuffer = -1;

    const void* address = nullptr;
    std::int32_t buffer = kNoBuffer;  ///< The ring lies in ordinary memory, so there never is one.
};

struct qoVertexRingInfo {
    std::size_t free = 0;  ///< Bytes left in the current part.
    std::size_t partSize = 0;
};

/// Takes the size rounded up to 128 bytes; null when the current part has no room.
void* qoDrawVertexAlloc(std::size_t size, qoDrawVertexAddress* address = nullptr);

/// Takes exactly that size. The offset counts from the start of the part.
void* qoDrawVertexRingReserve(std::size_t size, std::size_t* offset = nullptr);

/// For writing in place: nothing is allocated until the unlock says where the data ended.
void* qoDrawVertexRingLock(std::size_t* offset = nullptr);
void qoDrawVertexRingUnlock(void* end);

std::size_t qoDrawVertexRingGetFree();
bool qoVertexRingGetInfo(qoVertexRingInfo* info);

bool qoDrawVertexRingCreate(std::size_t size);
void qoDrawVertexRingDestroy();
void qoDrawVertexRingAdvance();
void qoDrawVertexRingRewind();

/// Replaces the ring by one of another size (0: by none). The frame being recorded is dropped.
bool qoVertexRingReset(std::size_t size);
