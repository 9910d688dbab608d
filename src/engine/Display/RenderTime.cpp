/*
 * Times a frame in one of two ways, chosen from the environment in Init: as the span from the last
 * stamped blank to Finish, or with two GL elapsed-time queries that take turns. A frame runs
 * through Begin, End and Finish in that order, while stamps and reads may come in between from
 * other threads, so every method takes the same mutex.
 */
#include "engine/Display/RenderTime.h"

#include "engine/Display/GLExtensions.h"

namespace QO::System {

void RenderTime::Init() {
    const std::lock_guard lock(m_mutex);
    if (ReadEnvironmentSwitch("__QO_DISABLE_RENDER_TIME")) {
        m_method = Method::Off;
    } else if (ReadEnvironmentSwitch("__QO_OLD_RENDER_TIME_METHOD")) {
        m_method = Method::Queries;
        glGenQueries(m_queries.size(), m_queries.data());
    } else {
        m_method = Method::Stamps;
    }
    m_bInFrame = false;
    m_uiIndex = 0;
    m_stamp = Clock::now();
    m_time = {};
}

void RenderTime::Begin() {
    const std::lock_guard lock(m_mutex);
    m_bInFrame = true;
    if (m_method == Method::Queries) {
        glBeginQuery(GL_TIME_ELAPSED, m_queries[m_uiIndex]);
    }
}

void RenderTime::End() {
    const std::lock_guard lock(m_mutex);
    if (m_method == Method::Queries) {
        glEndQuery(GL_TIME_ELAPSED);
    }
}

void RenderTime::Finish() {
    const std::lock_guard lock(m_mutex);
    m_bInFrame = false;
    if (m_method == Method::Stamps) {
        const Clock::time_point now = Clock::now();
        m_time = now - m_stamp;
        // A frame that follows without a blank in between is not charged for this one.
        m_stamp = now;
    } else if (m_method == Method::Queries) {
        GLuint64 nanoseconds = 0;
        // Asking for the result itself makes GL wait until the query has finished, with the mutex
        // held, so a concurrent Get or Stamp waits as well.
        glGetQueryObjectui64v(m_queries[m_uiIndex], GL_QUERY_RESULT, &nanoseconds);
        m_time = std::chrono::nanoseconds(nanoseconds);
        m_uiIndex = 1 - m_uiIndex;
    }
}

void RenderTime::Release() {
    const std::lock_guard lock(m_mutex);
    if (m_method == Method::Queries) {
        glDeleteQueries(m_queries.size(), m_queries.data());
    }
    m_method = Method::Off;
}

void RenderTime::Stamp() {
    const std::lock_guard lock(m_mutex);
    // A blank in mid-frame must not move the start: work that ends 20 ms after the blank before it
    // counts as 20 ms, even if another blank came at 17 ms.
    if (!m_bInFrame) {
        m_stamp = Clock::now();
    }
}

bool RenderTime::UsesQueries() const {
    const std::lock_guard lock(m_mutex);
    return m_method == Method::Queries;
}

std::uint64_t RenderTime::Get() const {
    const std::lock_guard lock(m_mutex);
    return std::chrono::duration_cast<std::chrono::microseconds>(m_time).count();
}

}  // namespace QO::System
