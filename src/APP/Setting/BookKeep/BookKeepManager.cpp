#include "APP/Setting/BookKeep/BookKeepManager.h"

#include "APP/System/Log/Log.h"
#include "common/ByteWriter.h"

namespace Sys::BookKeep {
namespace {

constexpr int64_t kMaxCount = 999999999;

struct ItemName {
    Kind kind;
    int16_t id;

    bool operator==(const ItemName&) const = default;
};

/// The operator tries these out in the test mode.
constexpr ItemName kNotCountedInTestMode[] = {{kDriveOpe, DriveOpe::kServiceSwitch},
                                              {kDriveOpeCoin, kCoins},
                                              {kTTOpe, TTOpe::kServiceSwitch},
                                              {kTTOpeCoin, kCoins}};

constexpr ItemName kPowerOnTimes[] = {
    {kDriveOpe, Ope::kPowerOnTime}, {kTTOpe, Ope::kPowerOnTime}, {kSystem, System::kTimer}};

/// A mode's share of all plays.
struct SelectionRatio {
    ItemName ratio;
    int16_t counter;
};

constexpr SelectionRatio kSelectionRatios[] = {
    {{kStory, Race::kSelectionRatio}, Race::kSelections},   {{kVS, Race::kSelectionRatio}, Race::kSelections},
    {{kGhost, Ghost::kSelectionRatio}, Ghost::kSelections}, {{kTA, Race::kSelectionRatio}, Race::kSelections},
    {{kEvent, Event::kSelectionRatio}, Event::kRaces},
};

std::shared_ptr<Manager> g_pInstance;

bool Lists(std::span<const ItemName> names, ItemName name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::shared_ptr<Manager> Manager::Initialize(bool isTerminal, common::Clock& clock) {
    if (!g_pInstance) {
        g_pInstance = std::make_shared<Manager>(isTerminal, clock);
        Utility::UpdateManager::Register(g_pInstance);
    }
    return g_pInstance;
}

std::shared_ptr<Manager> Manager::GetInstance() {
    return g_pInstance;
}

void Manager::Finalize() {
    Utility::UpdateManager::RunUntil([] { return !g_pInstance || !g_pInstance->IsSaving(); });
    g_pInstance.reset();
}

int Manager::GetItemCount(Kind kind) {
    return kind < kKindCount ? GetKindDesc(kind).items.size() : 0;
}

Manager::Manager(bool isTerminal, common::Clock& clock) : m_bTerminal(isTerminal), m_clock(clock) {
    for (uint8_t kind = 0; kind < kKindCount; ++kind) {
        const KindDesc& desc = GetKindDesc(Kind{kind});
        Ledger ledger{{"bookkeep", desc.fileName, desc.settleFrames}};
        for (const BookKeepItemDesc& item : desc.items) {
            ledger.records.push_back({item.type, kind, static_cast<int16_t>(ledger.records.size())});
        }
        m_ledgers.push_back(std::move(ledger));
    }
    Printf(kLogInfo, "constract BookKeep::Manager()\n");
}

Manager::~Manager() {
    Printf(kLogInfo, "destract BookKeep::Manager()\n");
}

void Manager::OpenFiles() {
    for (Ledger& ledger : m_ledgers) {
        ledger.file.Read();
    }
}

bool Manager::Load() {
    const auto hasEnded = [](const Ledger& ledger) { return ledger.file.HasEnded(); };
    if (!m_bLoaded && std::all_of(m_ledgers.begin(), m_ledgers.end(), hasEnded)) {
        for (uint8_t kind = 0; kind < kKindCount; ++kind) {
            Merge(Kind{kind});
        }
        m_bLoaded = true;
    }
    return m_bLoaded;
}

/// A file from a version with other items still loads: what is known takes its record, the rest stays zero.
void Manager::Merge(Kind kind) {
    Setting::MirroredFile& file = m_ledgers[kind].file;
    common::ByteReader reader(file.GetBody());
    for (int index = 0; reader.Remaining() >= sizeof(BookKeepRecord); ++index) {
        const auto stored = reader.Read<BookKeepRecord>();
        if (stored.kind != kind) {
            Printf(kLogWarning, "Sys_BookKeep:Load Data Not Set[%d:%d]: illegal kind=%d, id=%d\n", kind, index,
                   stored.kind, stored.id);
        } else if (BookKeepRecord* record = Find(kind, stored.id); record && record->type == stored.type) {
            *record = stored;
        }
    }
    file.ReleaseBody();
}

bool Manager::Update() {
    for (uint8_t kind = 0; kind < kKindCount; ++kind) {
        if (!m_ledgers[kind].file.IsBusy() && m_ledgers[kind].savePending) {
            Save(Kind{kind});
        }
    }
    return true;
}

bool Manager::IsSaving() {
    return std::any_of(m_ledgers.begin(), m_ledgers.end(),
                       [](Ledger& ledger) { return ledger.file.IsBusy() || ledger.savePending; });
}

bool Manager::IsSaving(Kind kind) {
    return kind < kKindCount && (m_ledgers[kind].savePending || m_ledgers[kind].file.IsSaving());
}

bool Manager::Save(Kind kind) {
    if (!m_bLoaded || kind >= kKindCount) {
        return false;
    }
    Ledger& ledger = m_ledgers[kind];
    ledger.savePending = ledger.file.IsBusy();
    if (ledger.savePending) {
        return false;
    }
    RefreshKind(kind);
    common::ByteWriter body;
    body.WriteArray(ledger.records);
    return ledger.file.Write(body.View());
}

BookKeepRecord* Manager::Find(Kind kind, int16_t id) {
    return id >= 0 && id < GetItemCount(kind) ? &m_ledgers[kind].records[id] : nullptr;
}

BookKeepRecord* Manager::FindToCount(Kind kind, int16_t id, ItemType type) {
    BookKeepRecord* record = Find(kind, id);
    return m_bLoaded && IsCountable(kind, id) && record && record->type == type ? record : nullptr;
}

bool Manager::IsCountable(Kind kind, int16_t id) const {
    return !m_bTestMode || !Lists(kNotCountedInTestMode, {kind, id});
}

Item Manager::View(Kind kind, int16_t id) {
    const BookKeepRecord* record = Find(kind, id);
    return record ? Item(GetKindDesc(kind).items[id], *record) : Item();
}

Item Manager::GetItem(Kind kind, int16_t id) {
    Refresh(kind, id);
    return View(kind, id);
}

std::optional<BookKeepRecord::Value> Manager::Derive(Kind kind, int16_t id, Span span) {
    if (kind == kDriveOpe || kind == kTTOpe) {
        const BookKeepTime usage = View(kind, Ope::kUsageTime).GetTime(span);
        if (id == Ope::kAverageTime) {
            return std::bit_cast<BookKeepRecord::Value>(
                BookKeepTime::Average(usage, View(kind, Ope::kUses).GetCount(span)));
        }
        if (id == Ope::kOperatingRate) {
            return {{BookKeepTime::Percent(usage, View(kind, Ope::kPowerOnTime).GetTime(span))}};
        }
    }
    for (const SelectionRatio& row : kSelectionRatios) {
        if (row.ratio == ItemName{kind, id}) {
            return {{Percentage(View(kind, row.counter).GetCount(span), View(kDriveOpe, Ope::kUses).GetCount(span))}};
        }
    }
    return std::nullopt;
}

void Manager::Refresh(Kind kind, int16_t id) {
    if (Lists(kPowerOnTimes, {kind, id})) {
        StopTimer(kind, id, /*restart=*/true, /*save=*/false, /*add=*/true);
    }
    for (const Span span : {kSinceClear, kTotal}) {
        if (const std::optional<BookKeepRecord::Value> value = Derive(kind, id, span)) {
            Find(kind, id)->values[span] = *value;
        }
    }
}

void Manager::RefreshKind(Kind kind) {
    for (int16_t id = 0; id < GetItemCount(kind); ++id) {
        Refresh(kind, id);
    }
}

bool Manager::Count(Kind kind, int16_t id, int step, bool save) {
    BookKeepRecord* record = FindToCount(kind, id, ItemType::Counter);
    if (!record) {
        return false;
    }
    for (BookKeepRecord::Value& value : record->values) {
        value.number = std::clamp<int64_t>(int64_t{value.number} + step, 0, kMaxCount);
    }
    if (save) {
        Save(kind);
    }
    return true;
}

bool Manager::CountUp(Kind kind, int16_t id, bool save) {
    return Count(kind, id, 1, save);
}

bool Manager::CountDown(Kind kind, int16_t id, bool save) {
    return Count(kind, id, -1, save);
}

bool Manager::StartTimer(Kind kind, int16_t id) {
    const BookKeepRecord* record = FindToCount(kind, id, ItemType::Time);
    if (record) {
        m_timers.try_emplace(record, m_clock.Now());
    }
    return record != nullptr;
}

void Manager::StopTimer(Kind kind, int16_t id, bool restart, bool save, bool add) {
    BookKeepRecord* record = Find(kind, id);
    const auto running = m_timers.find(record);
    if (running == m_timers.end()) {
        return;
    }
    Utility::CheckTimer& timer = running->second;
    if (add) {
        const std::chrono::seconds measured = timer.TakeWholeSeconds(m_clock.Now());
        for (BookKeepRecord::Value& value : record->values) {
            auto time = std::bit_cast<BookKeepTime>(value);
            time.AddSeconds(measured.count());
            value = std::bit_cast<BookKeepRecord::Value>(time);
        }
    } else {
        timer = Utility::CheckTimer(m_clock.Now());
    }
    if (!restart) {
        m_timers.erase(running);
    }
    if (save) {
        Save(kind);
    }
}

bool Manager::IsTimerRunning(Kind kind, int16_t id) {
    return m_timers.contains(Find(kind, id));
}

bool Manager::StartPowerOnTimers() {
    StartTimer(OperationKind(), Ope::kPowerOnTime);
    return StartTimer(kSystem, System::kTimer);
}

void Manager::StopPowerOnTimers() {
    StopTimer(OperationKind(), Ope::kPowerOnTime, /*restart=*/false, /*save=*/false, /*add=*/true);
    StopTimer(kSystem, System::kTimer, /*restart=*/false, /*save=*/false, /*add=*/true);
}

void Manager::EnterTestMode() {
    m_bTestMode = true;
    for (const Kind kind : {kDriveOpe, kTTOpe}) {
        StopTimer(kind, Ope::kUsageTime, /*restart=*/false, /*save=*/false, /*add=*/false);
    }
}

void Manager::Clear(Kind kind, int16_t id, Span span) {
    BookKeepRecord* record = Find(kind, id);
    if (!record) {
        return;
    }
    // The time up to the clear still reaches the total.
    StopTimer(kind, id, /*restart=*/true, /*save=*/false, /*add=*/true);
    for (const Span each : {kSinceClear, kTotal}) {
        if (span == each || span == kBothSpans) {
            record->values[each] = {};
        }
    }
}

void Manager::ClearAll(Span span, bool save) {
    for (uint8_t kind = 0; kind < kKindCount; ++kind) {
        for (int16_t id = 0; id < GetItemCount(Kind{kind}); ++id) {
            Clear(Kind{kind}, id, span);
        }
        if (save) {
            Save(Kind{kind});
        }
    }
}

}  // namespace Sys::BookKeep
