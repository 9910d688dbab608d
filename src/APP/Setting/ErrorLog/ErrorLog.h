// The cabinet's twenty latest errors, by E-number: one list for the operator and one for the game server.
#pragma once

#include <array>
#include <atomic>
#include <boost/system/error_code.hpp>
#include <mutex>
#include <thread>

#include "APP/Setting/MirroredFile.h"

struct ErrorLogRecord {
    uint32_t number = 0;
    uint32_t time = 0;  ///< Seconds since 1970.
};

namespace Sys::ErrorLog {

enum Lists : uint8_t { kDisp, kSend, kBothLists };

/// Records an error, now, in the lists that its number calls for; some numbers are not recorded at all. Any thread.
void Put(const boost::system::error_code& error);

/// Initialize, Load, then IsLoaded once a frame until it is true. Put and the getters serve any thread.
class Manager final : public Utility::UpdateInterface {
public:
    static constexpr size_t kCapacity = 20;

    static std::shared_ptr<Manager> Initialize();
    static std::shared_ptr<Manager> GetInstance();

    /// Finishes what is still to be saved, so the file service must be running.
    static void Finalize();

    Manager();
    ~Manager() override;

    void Load();
    bool IsLoaded();
    bool Update() override;

    /// False, and nothing is recorded, before the lists are loaded and while recording is disabled.
    bool Put(uint32_t number, uint32_t time, Lists lists);
    void Clear(Lists lists);

    /// Entry 0 is the newest; one that is not there is all zero.
    ErrorLogRecord GetEntry(size_t n, Lists list);
    size_t GetCount(Lists list);

    /// Writes the list, or deletes its files when it is empty. False when that has to wait for a later frame.
    bool SaveList(Lists list);

    void Disable() { m_bDisabled = true; }
    void Enable() { m_bDisabled = false; }
    bool IsDisabled() const { return m_bDisabled; }

private:
    struct ErrorLogList {
        Setting::MirroredFile file;
        std::vector<ErrorLogRecord> records;  ///< Newest first.
        bool savePending = false;
    };

    template <typename Function>
    void ChangeAndSave(Lists lists, Function change);
    bool IsSaving();

    const std::thread::id m_mainThread = std::this_thread::get_id();
    std::recursive_mutex m_mutex;
    std::array<ErrorLogList, kBothLists> m_lists;
    bool m_bLoaded = false;
    std::atomic<bool> m_bDisabled = false;
};

}  // namespace Sys::ErrorLog
