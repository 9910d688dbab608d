// The two numberings of the events with which a page ends. Modules with compiled rules speak CompiledEvent (0 to 57,
// starting with 56); modules driven by a table speak TableEvent (0 to 62, starting with 0). The two are types of their
// own, so that a page of one kind cannot end with the other's number by mistake. Each event also decides what the page
// hands to the next one (LayoutSharing bits) and which request the communication page waits for.
#pragma once

#include <cstdint>

namespace tlayout {

enum class CompiledEvent : std::int32_t {};
enum class TableEvent : std::int32_t {};

constexpr CompiledEvent Compiled(int event) {
    return static_cast<CompiledEvent>(event);
}
constexpr TableEvent Table(int event) {
    return static_cast<TableEvent>(event);
}
constexpr int ToInt(CompiledEvent event) {
    return static_cast<int>(event);
}
constexpr int ToInt(TableEvent event) {
    return static_cast<int>(event);
}

inline constexpr int kCompiledEventCount = 58;
inline constexpr int kTableEventCount = 63;

inline constexpr CompiledEvent kCompiledStart = Compiled(56);
inline constexpr CompiledEvent kCompiledBack = Compiled(42);
inline constexpr CompiledEvent kCompiledFinish = Compiled(51);
inline constexpr CompiledEvent kCompiledError = Compiled(55);  ///< Carries the error request number.
inline constexpr TableEvent kTableStart = Table(0);
inline constexpr TableEvent kTableBack = Table(34);
inline constexpr TableEvent kTableFinish = Table(27);
inline constexpr TableEvent kTableError = Table(2);

/// The index with which a page runs: it has not ended yet.
inline constexpr int EventIdxInit = 999;
/// The request number of the error exit: the card exit module shows its error message.
inline constexpr std::uint16_t kErrorRequest = 999;

/// What a page hands over when it ends with an event.
struct HandOver {
    std::uint32_t flags = 0;    ///< LayoutSharing bits.
    std::uint16_t request = 0;  ///< Written as in the request names: T051 is 51, T1102 is 1102; 0 for none.
};

/// Of a compiled event; an event outside 0 to 57 hands nothing over.
HandOver HandOverOf(CompiledEvent event);
/// Of a table event; an event outside 0 to 62 hands nothing over.
HandOver HandOverOf(TableEvent event);

}  // namespace tlayout
