// Measures how long the graphics hardware takes over a frame.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace QO::System {

class RenderTime {
public:
    // The draw thread: at its start, around a frame's commands, once the frame is complete, and at its end.
    void Init();
    void Begin();
    void End();
    void Finish();
    void Release();

    /// At every vertical blank.
    void Stamp();

    /// Microseconds of the last frame; 0 while measuring is switched off. Any thread.
    std::uint64_t Get() const;

    /// GL's timer queries, which belong to one context, measure the frames. Any thread, after Init.
    bool UsesQueries() const;

private:
    using Clock = std::chrono::steady_clock;

    enum class Method {
        Off,
        Stamps,   ///< From the last blank before the frame until its work is complete.
        Queries,  ///< By the hardware's own timer.
    };

    mutable std::mutex m_mutex;
    Method m_method = Method::Off;
    bool m_bInFrame = false;
    std::size_t m_uiIndex = 0;  ///< Of the query in use; the two take turns.
    std::array<unsigned, 2> m_queries = {};
    Clock::time_point m_stamp;
    std::chrono::nanoseconds m_time = {};
};

}  // namespace QO::System
