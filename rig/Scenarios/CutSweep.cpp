/*
 * Paces a sweep of cuts and decides when it ends: a caller cuts at After(), hands the outcome to
 * Record(), which moves on one step, and repeats until IsOver(). With SharedEnds, the first time
 * found done also goes to a file, and the end then rests on the latest time of all slices.
 */
#include "rig/Scenarios/CutSweep.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace rig {

std::chrono::milliseconds Slice::FirstFrom(std::chrono::milliseconds from, std::chrono::milliseconds step) const {
    const auto number = static_cast<std::uint32_t>((from + step - std::chrono::milliseconds(1)) / step);
    // Adding count first keeps the unsigned difference from wrapping. Index 1 of 3, from 250 ms at
    // step 100 ms: number is 3, its remainder 0, so the result is step 4, 400 ms.
    return step * (number + (index + count - number % count) % count);
}

SharedEnds::SharedEnds(std::filesystem::path folder, std::string sweep, Slice slice)
    : m_folder(std::move(folder)), m_sweep(std::move(sweep)), m_slice(slice) {}

std::filesystem::path SharedEnds::FileOf(std::uint32_t index) const {
    return m_folder / (m_sweep + "." + std::to_string(index) + "-of-" + std::to_string(m_slice.count));
}

void SharedEnds::Tell(std::chrono::milliseconds doneAt) const {
    // Written aside and renamed, so that no other slice reads half of it.
    const std::filesystem::path file = FileOf(m_slice.index);
    std::filesystem::path writing = file;
    writing += ".writing";
    {
        std::ofstream out(writing, std::ios::trunc);
        out << doneAt.count() << '\n';
        // Flushing brings a write error out here, before the rename.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + writing.string());
        }
    }
    std::filesystem::rename(writing, file);
}

std::optional<std::chrono::milliseconds> SharedEnds::Latest() const {
    std::chrono::milliseconds latest{0};
    for (std::uint32_t index = 0; index < m_slice.count; ++index) {
        std::ifstream in(FileOf(index));
        std::int64_t doneAt = 0;
        // A slice that has not told yet has no file, so the read fails.
        if (!(in >> doneAt)) {
            return std::nullopt;
        }
        latest = std::max(latest, std::chrono::milliseconds(doneAt));
    }
    return latest;
}

Sweep::Sweep(const SweepTimes& times, std::optional<SharedEnds> shared)
    : m_times(times), m_shared(std::move(shared)), m_after(times.from) {}

std::optional<std::chrono::milliseconds> Sweep::LatestDone() const {
    if (!m_doneAt) {
        return std::nullopt;
    }
    return m_shared ? m_shared->Latest() : m_doneAt;
}

bool Sweep::IsOver() const {
    if (m_after > m_times.longest) {
        return true;
    }
    if (m_after <= m_times.span) {
        return false;
    }
    const std::optional<std::chrono::milliseconds> latest = LatestDone();
    // While a slice has yet to tell, only `longest` ends the sweep.
    return latest && m_after > *latest + m_times.pastTheEnd;
}

void Sweep::Record(bool isDone) {
    if (isDone && !m_doneAt) {
        // Taken before m_after moves on, as the result belongs to the cut just made.
        m_doneAt = m_after;
        if (m_shared) {
            m_shared->Tell(*m_doneAt);
        }
    }
    m_after += m_times.step;
}

std::optional<std::chrono::milliseconds> Sweep::End() const {
    const std::optional<std::chrono::milliseconds> latest = LatestDone();
    if (!latest) {
        return std::nullopt;
    }
    // With latest 400, pastTheEnd 200, span 1000 and longest 5000, this gives 1000.
    return std::min(std::max(*latest + m_times.pastTheEnd, m_times.span), m_times.longest);
}

}  // namespace rig
