// What the downloader tells of itself.
#pragma once

#include "APP/Network/MakerService/engine/Lan/PeerTable.h"

namespace kovra {

/// The steps that each version goes through.
enum class Phase { Versions, Table, Check, Image };

/// As the client has set them.
struct Switches {
    bool enable = false;
    bool extAllowed = false;
    bool lanAllowed = false;
    bool busy = false;
    bool extFullSpeed = false;
    bool lanFullSpeed = false;
    bool announceExt = false;
    bool announceExtAlways = false;
    bool announcing = false;
};

struct VersionFigures {
    Version version = 0;
    std::uint32_t chunkCount = 0;
    std::uint64_t imageSize = 0;
    std::uint64_t storedBytes = 0;
};

/// A request, or how far the work has come.
struct Position {
    std::time_t time = 0;
    Version version = 0;
    Phase phase = Phase::Versions;
    std::uint32_t chunk = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct DownloaderStatus {
    Switches switches;
    LineType lineType = LineType::None;
    bool isWaiting = false;
    bool isComplete = false;  ///< Everything is whole and written.

    VersionFigures target;
    Version newestComplete = 0;

    VersionFigures job;
    Position lastRequest;
    Position progress;
    Version chunkVersion = 0;  ///< Of the chunk that is arriving.
    std::uint64_t chunkBytes = 0;
    std::uint64_t unflushedBytes = 0;

    bool isExternalMode = false;
    bool usesLocalFile = false;
    Address connectedPeer = 0;
    bool isPeerBusy = false;
    std::uint32_t closedCount = 0;  ///< Connections that the other side closed too early.

    bool extKeyAvail = false;
    bool extAvail = false;
    bool hasAuthorizationFailed = false;
    Version newestListed = 0;
    std::uint32_t extReceiveSize = 0;
    std::uint64_t extInterval = 0;

    PeerTable peers;
};

}  // namespace kovra
