#include "tests/APP/Network/MakerService/Manager/ManagerFixture.h"

namespace test {

ManagerFixture::ManagerFixture(common::Clock::UtcTime start) : clock(start) {
    std::filesystem::create_directory("update");
}

ManagerFixture::~ManagerFixture() {
    Manager::Finalize();
}

Sys::Vantu::Dependencies ManagerFixture::MakeDependencies() {
    Sys::Vantu::Dependencies dependencies;
    dependencies.makeLibrary = [state = library] { return std::make_unique<FakeLibrary>(state); };
    dependencies.clock = &clock;
    dependencies.isChecking = [this] { return isChecking.load(); };
    dependencies.setDate = [this](std::time_t date) {
        const std::scoped_lock lock(m_mutex);
        m_dates.push_back(date);
        return true;
    };
    dependencies.checkPackage = [this](const std::string& path) {
        const std::scoped_lock lock(m_mutex);
        if (!acceptsPackages) {
            m_checked.push_back("refused");
            return false;
        }
        m_checking = std::filesystem::path(path).filename().string();
        m_checked.push_back(m_checking);
        return true;
    };
    dependencies.getPackageCheckResult = [this] {
        const std::scoped_lock lock(m_mutex);
        const auto verdict = m_verdicts.find(m_checking);
        return verdict == m_verdicts.end() ? kGood : verdict->second;
    };
    dependencies.report = [this](const boost::system::error_code& error) {
        const std::scoped_lock lock(m_mutex);
        m_reports.push_back(error);
    };
    dependencies.frontHost = "front.invalid";
    dependencies.secondFrontHost = "second.invalid";
    dependencies.otherHost = "other.invalid";
    dependencies.updatePassPhrase.clear();
    dependencies.storeSize = 0x100000005;
    return dependencies;
}

void ManagerFixture::Boot(const std::string& serial, int receivedCode) {
    {
        const std::scoped_lock lock(library->mutex);
        library->authFetch = 0;
        library->auth.receivedCode = receivedCode;
        library->auth.receivedTime = clock.UtcSeconds();
        library->auth.reply.URL_1 = "https://game.invalid:10443";
    }
    Initialize();
    Manager::SetBoardInfo({.version = kRunning, .gameCd = "ABCD", .serial = serial, .utcOffset = 32400});
    Manager::SetAuthInfo({.placeCode = "PLACE0001", .routerAddress = kRouter});
    Manager::Start();
}

bool ManagerFixture::PollUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
        Manager::Poll();
        return condition();
    });
}

bool ManagerFixture::BootDrive() {
    Boot("ABCD00000000");
    return PollUntil([] { return Manager::GetAuthState() == Manager::kAuthPassed; });
}

void ManagerFixture::SetVerdict(const std::string& name, int verdict) {
    const std::scoped_lock lock(m_mutex);
    m_verdicts[name] = verdict;
}

std::vector<std::string> ManagerFixture::Checked() {
    const std::scoped_lock lock(m_mutex);
    return m_checked;
}

std::vector<std::time_t> ManagerFixture::Dates() {
    const std::scoped_lock lock(m_mutex);
    return m_dates;
}

std::vector<boost::system::error_code> ManagerFixture::Reports() {
    const std::scoped_lock lock(m_mutex);
    return m_reports;
}

}  // namespace test
