// The manager on a fake client library, a manual clock and a network core of the test's own, in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "APP/Network/MakerService/Manager/Manager.h"
#include "common/Clock.h"
#include "tests/APP/Network/MakerService/Manager/FakeLibrary.h"

namespace test {

/// 2026-12-28 21:00:00 UTC.
inline const common::Clock::UtcTime kNinePm = std::chrono::system_clock::from_time_t(1798491600);

class ManagerFixture : public testing::Test {
protected:
    using Manager = Sys::Vantu::Manager;

    static constexpr std::uint32_t kRunning = 0x0002000A;  ///< 2.10
    static constexpr std::uint32_t kRouter = 0xC0A80A01;
    static constexpr int kGood = 3;
    static constexpr int kBad = 2;

    explicit ManagerFixture(common::Clock::UtcTime start = kNinePm);
    ~ManagerFixture() override;

    Sys::Vantu::Dependencies MakeDependencies();
    void Initialize() { Manager::Initialize(MakeDependencies()); }

    /// Board and shop set, started, and the service's answer as given.
    void Boot(const std::string& serial, int receivedCode = 0);
    /// Polls as the network core does until `condition` holds.
    [[nodiscard]] bool PollUntil(const std::function<bool()>& condition);
    /// Boots a drive cabinet up to where downloads are enabled.
    [[nodiscard]] bool BootDrive();

    void SetVerdict(const std::string& name, int verdict);
    std::vector<std::string> Checked();
    std::vector<std::time_t> Dates();
    std::vector<boost::system::error_code> Reports();

    ScratchDirectory directory;
    common::ManualClock clock;
    std::shared_ptr<FakeLibraryState> library = std::make_shared<FakeLibraryState>();
    std::atomic<bool> isChecking = false;
    std::atomic<bool> acceptsPackages = true;

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_verdicts;  ///< By file name; 3 for any other.
    std::string m_checking;
    std::vector<std::string> m_checked;
    std::vector<std::time_t> m_dates;
    std::vector<boost::system::error_code> m_reports;
};

}  // namespace test
