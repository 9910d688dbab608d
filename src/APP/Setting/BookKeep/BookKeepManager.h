// The operator's statistics: counters, running times, and the averages and ratios derived from them.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "APP/Setting/BookKeep/BookKeepRecord.h"
#include "APP/Setting/MirroredFile.h"
#include "common/Clock.h"

namespace Sys::Utility {

/// Measures in whole seconds, and carries the rest over to the next lap.
class CheckTimer {
public:
    explicit CheckTimer(common::Clock::TimePoint now) : m_start(now) {}

    std::chrono::seconds TakeWholeSeconds(common::Clock::TimePoint now) {
        const auto whole = std::chrono::floor<std::chrono::seconds>(now - m_start);
        m_start += whole;
        return whole;
    }

private:
    common::Clock::TimePoint m_start;
};

}  // namespace Sys::Utility

namespace Sys::BookKeep {

/// Initialize, OpenFiles, then Load once a frame until it is true; before that nothing is counted or saved.
/// A kind or an id that is none names no item. Main thread only.
class Manager final : public Utility::UpdateInterface {
public:
    /// The arguments of a later call are ignored.
    static std::shared_ptr<Manager> Initialize(bool isTerminal, common::Clock& clock = common::Clock::System());
    static std::shared_ptr<Manager> GetInstance();

    /// Finishes the saves that have been asked for, so the file service must be running. Nothing else is saved.
    static void Finalize();

    static int GetItemCount(Kind kind);

    Manager(bool isTerminal, common::Clock& clock);
    ~Manager() override;

    void OpenFiles();
    bool Load();
    bool Update() override;

    /// False when the kind's last write still runs: it is then saved on a later frame, with that frame's values.
    bool Save(Kind kind);
    /// Whether a save of the kind has not yet reached the disk: it waits for an earlier write, or no copy that a
    /// start reads first holds it and has been flushed, and its write has not failed. The write's other copy may
    /// still run.
    bool IsSaving(Kind kind);

    /// Brings the item up to date first, when it is a power-on time or is derived from others.
    Item GetItem(Kind kind, int16_t id);

    /// False when refused. Counters stop at 0 and at 999999999.
    bool CountUp(Kind kind, int16_t id, bool save);
    bool CountDown(Kind kind, int16_t id, bool save);

    /// True when the timer runs afterwards.
    bool StartTimer(Kind kind, int16_t id);
    /// `add` puts the measured time into the item; `restart` keeps the timer running.
    void StopTimer(Kind kind, int16_t id, bool restart, bool save, bool add);
    bool IsTimerRunning(Kind kind, int16_t id);
    bool StartPowerOnTimers();
    void StopPowerOnTimers();

    /// In between, coins and the service switch are not counted. A play that was being timed is dropped.
    void EnterTestMode();
    void LeaveTestMode() { m_bTestMode = false; }

    void Clear(Kind kind, int16_t id, Span span);
    void ClearAll(Span span, bool save);

private:
    struct Ledger {
        Setting::MirroredFile file;
        std::vector<BookKeepRecord> records;  ///< By id.
        bool savePending = false;
    };

    BookKeepRecord* Find(Kind kind, int16_t id);
    BookKeepRecord* FindToCount(Kind kind, int16_t id, ItemType type);
    Item View(Kind kind, int16_t id);
    Kind OperationKind() const { return m_bTerminal ? kTTOpe : kDriveOpe; }
    bool IsCountable(Kind kind, int16_t id) const;
    bool Count(Kind kind, int16_t id, int step, bool save);
    void Merge(Kind kind);
    void Refresh(Kind kind, int16_t id);
    void RefreshKind(Kind kind);
    std::optional<BookKeepRecord::Value> Derive(Kind kind, int16_t id, Span span);
    bool IsSaving();

    const bool m_bTerminal;
    common::Clock& m_clock;
    std::vector<Ledger> m_ledgers;  ///< By kind.
    std::map<const BookKeepRecord*, Utility::CheckTimer> m_timers;
    bool m_bLoaded = false;
    bool m_bTestMode = false;
};

}  // namespace Sys::BookKeep
