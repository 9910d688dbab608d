// The fixed values of the maker's service as this game uses them.
#pragma once

#include <cstdint>

namespace Sys::Vantu {

inline constexpr char kLogName[] = "vantu";
inline constexpr char kUpdateDirectory[] = "./update";
inline constexpr char kOldSeriesFolder[] = "old_series";
inline constexpr char kMarkerName[] = "UPDATE";
inline constexpr char kChunkPath[] = "./chunk";
inline constexpr char kFrontPath[] = "/vantu_front";

inline constexpr int kTimerPriority = 0;
inline constexpr int kExchangeTimeout = 60;  ///< Seconds.
inline constexpr int kRetrySeconds = 60;     ///< Between two retries of an authentication that could not reach.

/// Also the magic number of the chunk store's header: the same in every cabinet of this game.
inline constexpr std::uint32_t kPacketGroupId = 0x56150544;
inline constexpr std::uint16_t kServicePort = 80;
inline constexpr std::uint16_t kLanPort = 9388;
inline constexpr std::int32_t kBroadbandLine = 3;
inline constexpr std::uint64_t kDefaultStoreSize = 34359738368;  ///< 32 GiB.

inline constexpr std::uint16_t kFrontPorts[2] = {10082, 10112};  ///< HTTPS, by region.
inline constexpr std::uint16_t kUnusedFrontPort = 8180;
inline constexpr std::uint16_t kOtherPorts[2] = {80, 443};
inline constexpr int kDayAnchor = 25200;      ///< 07:00 local: the daily authentication, before the phase.
inline constexpr int kRequestAnchor = 25800;  ///< 07:10 local: the daily download request.
inline constexpr int kGracePeriod = 604800;   ///< Seconds that a last success stands in for an unreachable service.
inline constexpr int kPhaseModulus = 600;

inline constexpr std::uint32_t kImportBufferSize = 65536;

}  // namespace Sys::Vantu
