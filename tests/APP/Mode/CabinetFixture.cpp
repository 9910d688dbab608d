/*
 * Builds a cabinet inside the test's process and drives it frame by frame. The constructor
 * prepares memory, files and device scripts; PowerOn writes the settings, starts network, devices
 * and services in that order and hands over to StartAgain, which creates the start-up mode. From
 * then on Frame is the one place where time passes: peers speak, services update, and the mode
 * runs until it has given an answer. The Run functions repeat Frame until a condition holds, and
 * PowerOff takes everything down in reverse.
 */
#include "tests/APP/Mode/CabinetFixture.h"

#include <thread>

#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Network/Link/LinkSeal.h"
#include "APP/System/File/File.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Memory/Memory.h"
#include "platform/Site/SiteSettings.h"
#include "tests/Support/TestSupport.h"
#include "tools/Settings/SettingsWriter.h"

namespace test {

using Role = rig::CabinetHardware::Role;

CabinetFixture::CabinetFixture(Kind kind)
    : hardware(kind == Kind::Drive ? Role::Drive : Role::Terminal),
      serial(kind == Kind::Drive ? kDriveSerial : kTerminalSerial) {
    qoMemoryInitSizes(64 << 20, 0);
    Sys::File::Initialize();
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    hardware.WriteDeviceScripts(".");
    std::filesystem::create_directories("save/database00");
    std::filesystem::create_directories("save/database01");
}

CabinetFixture::~CabinetFixture() {
    PowerOff();
    Sys::File::Finalize();
}

// The order matters: the mode and the services go while network and devices still exist, and the
// peers' links use the network's io service, so they must be gone before Network::Finalize. The
// destructor calls this again after a test's own PowerOff.
void CabinetFixture::PowerOff() {
    mode.reset();
    services.reset();
    m_peers.clear();
    Sys::Device::JvioControl::Finalize();
    Sys::Network::Finalize();
}

// Both settings files are written first, so whatever starts below finds them. A failed ASSERT
// leaves only this function, not the test that called it.
void CabinetFixture::PowerOn() {
    ASSERT_TRUE(tools::WriteSavedSettings(".", settings));
    WriteFile(platform::kSiteSettingsFile,
              network.server->GetSiteSettings() + "board.serial = " + serial + "\n" + siteSettings);
    ASSERT_TRUE(Sys::Network::Initialize(kTerminalId + 1, parts));
    Sys::Device::JvioControl::Initialize();
    services.emplace(clock);
    info().SetModeIds({.current = Mode::kModeStartUp});
    // Reads `updates` at the time of the call, so a status that a test changes later is seen.
    info().GetLinks().getVantuStatus = [this] { return updates->status; };
    StartAgain();
}

void CabinetFixture::StartAgain() {
    // There is no mode on the first start or after PowerOff, hence nothing to end.
    if (mode) {
        mode->term();
    }
    mode.emplace(updates);
    mode->init();
    // The services must keep running here, or what wait() is waiting for would not move on.
    ASSERT_TRUE(WaitUntil([this] {
        services->Update();
        return mode->wait();
    }));
    // Frame calls ctrl() only while there is no answer, so an old one would keep the new start-up
    // from running.
    answer = Mode::kModeNone;
}

void CabinetFixture::UseNoDevices() {
    settings.mIcCardRw = settings.mIcCardVender = settings.mMgCardRw = 0;
    settings.mForceFeedback = settings.mTouchPanel = 0;
}

// The returned reference stays valid when more peers are added, because m_peers is a list. Tests
// change the message through it, and the next Frame sends the change.
k529::protobuf::Message& CabinetFixture::AddPeer(int pcbId) {
    // Held until the function returns, so that the link below is created and started inside the
    // new host.
    const auto visit = network.shop.AddHost().Enter();
    Peer& peer = m_peers.emplace_back();
    if (pcbId == kTerminalId) {
        // A drive takes a terminal's frames only under the seal of a terminal's certificate of the shop; each
        // terminal of the test has a serial of its own.
        const std::string name = "terminal-" + std::to_string(m_peers.size());
        const std::filesystem::path certificate = network.directory.Path() / (name + "-cert.pem");
        const std::filesystem::path key = network.directory.Path() / (name + "-key.pem");
        // The serial is the first ten characters of the terminal's and a number from the count of
        // peers: the first peer gets 11, the second 12.
        network.authority.IssueClient(std::string(kTerminalSerial).substr(0, 10) + std::to_string(10 + m_peers.size()),
                                      certificate, key);
        peer.link.SealFrames(Sys::Net::LinkSealer::Load(certificate, key, {}));
    }
    peer.link.start(pcbId, Sys::Network::GroupId());
    peer.message.mutable_heart_beat()->set_pcb_serial("280811000777");
    return peer.message;
}

k529::protobuf::Message& CabinetFixture::AddTerminal() {
    k529::protobuf::Message& message = AddPeer(kTerminalId);
    message.mutable_batch_setting()->set_software_revision(Sys::VersionInfo::GetInstance().GetVersion());
    message.mutable_batch_setting()->set_sync_time(1'600'000'000);
    return message;
}

// Peers post before the link is updated and the mode runs last, so ctrl() works on the state that
// this frame has brought.
void CabinetFixture::Frame() {
    // The counter is raised before the flag is tested, so a stopped clock does not shift the
    // rhythm: frames 10, 20 and 30 remain the ticking ones.
    const bool ticks = ++m_niFrames % 10 == 0 && isTerminalClockRunning;
    for (Peer& peer : m_peers) {
        if (ticks && peer.message.has_batch_setting()) {
            peer.message.mutable_batch_setting()->set_sync_time(peer.message.batch_setting().sync_time() + 1);
        }
        peer.link.post_message(&peer.message);
    }
    clock.skipped += skipPerFrame;
    services->UpdateLink();
    services->Update();
    if (answer == Mode::kModeNone && !isStartUpPaused) {
        answer = mode->ctrl();
    }
}

bool CabinetFixture::RunUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        Frame();
        return condition();
    });
}

// Halt and an answer end the wait too, so a start-up that took another way fails at once, and the
// names show where it stands.
bool CabinetFixture::RunTo(State state) {
    const bool hasStopped = RunUntil(
        [&] { return mode->GetState() == state || mode->GetState() == State::Halt || answer != Mode::kModeNone; });
    EXPECT_STREQ(GetName(mode->GetState()), GetName(state));
    return hasStopped && mode->GetState() == state;
}

Mode::ModeId CabinetFixture::RunToEnd() {
    EXPECT_TRUE(RunUntil([this] { return answer != Mode::kModeNone; })) << GetName(mode->GetState());
    return answer;
}

int CabinetFixture::RunToHalt() {
    EXPECT_TRUE(RunUntil([this] { return mode->GetState() == State::Halt || answer != Mode::kModeNone; }))
        << GetName(mode->GetState());
    return IsErrorMessageDisp() ? GetErrorMessageCode().value() : 0;
}

void CabinetFixture::Rush(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Frame();
    }
}

// Waits for the press before letting go, since a touch released between two readings of the panel
// could go unnoticed.
void CabinetFixture::Touch(int x, int y) {
    hardware.Panel()->Touch(x, y);
    ASSERT_TRUE(RunUntil([] { return info().GetTouchInput()->IsTouching(); }));
    hardware.Panel()->Release();
    ASSERT_TRUE(RunUntil([] { return !info().GetTouchInput()->IsTouching(); }));
}

std::vector<int> CabinetFixture::LoggedErrors(Sys::ErrorLog::Lists list) {
    const auto log = Sys::ErrorLog::Manager::GetInstance();
    std::vector<int> numbers;
    // Index 0 is the newest entry, so with three entries the loop reads 2, 1, 0. Counting n down
    // to 1 keeps the unsigned index from wrapping, also for an empty log.
    for (size_t n = log->GetCount(list); n > 0; --n) {
        numbers.push_back(log->GetEntry(n - 1, list).number);
    }
    return numbers;
}

// Each word is followed by a space, the last one included, so an expected line ends in a space
// before its newline.
std::string CabinetFixture::ToolLines() const {
    std::string lines;
    for (const platform::ToolCommand& command : network.tools->GetCommands()) {
        for (const std::string& word : command) {
            lines += word + " ";
        }
        lines += "\n";
    }
    return lines;
}

}  // namespace test
