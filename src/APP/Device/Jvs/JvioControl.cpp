#include "APP/Device/Jvs/JvioControl.h"

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Jvs/JvioThread.h"
#include "APP/Device/Jvs/Library/Q9JVIO.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Log/Log.h"

namespace Sys::Device {
namespace {

JvioControl* Control() {
    return Instance<JvioControl>().get();
}

void LogBanner(const char* line) {
    constexpr int kRepeats = 3;
    for (int i = 0; i < kRepeats; ++i) {
        Printf(kLogInfo, "%s", line);
    }
}

}  // namespace

JvioControl::JvioControl() {
    LogBanner("******** JVIO START ********\n");
    Printf(kLogInfo, "JvioControl::JvioControl()\n");

    const std::shared_ptr<DeviceSetting> setting = DeviceSetting::GetInstance();
    const Baud baud = std::min(setting->GetJvioParam().baud, Baud::k115200);
    {
        const std::lock_guard lock(Q9JVIO_GetMutex());
        Q9JVIO_SetPort(setting->GetJvioPortPath(), kBaudRates[static_cast<int>(baud)]);
    }
    m_pBoard = std::make_unique<JvioThread>(setting->IsJvioEnabled(), Q9JVIO_GetMutex());
    m_thread = std::thread(std::ref(*m_pBoard));
}

JvioControl::~JvioControl() {
    m_pBoard->Stop();
    m_thread.join();
    {
        const std::lock_guard lock(Q9JVIO_GetMutex());
        Q9JVIO_Close();
    }
    Printf(kLogInfo, "JvioControl::~JvioControl()\n");
    LogBanner("******** JVIO CLOSED ********\n");
}

void JvioControl::Initialize() {
    EnsureInstance<JvioControl>();
}

void JvioControl::Finalize() {
    Instance<JvioControl>().reset();
}

std::shared_ptr<JvioControl> JvioControl::GetInstance() {
    return EnsureInstance<JvioControl>();
}

void JvioControl::Update() {
    if (!IsReady()) {
        return;
    }
    JvioControl& control = *Control();
    for (int node = 0; node < std::ssize(control.m_images); ++node) {
        control.m_images[node] = control.m_pBoard->GetNodeImage(node);
    }
    control.m_pBoard->RequestOutputUpdate();
    LampIO::Update();
    control.m_coinWatch.Update(control.m_images[kIoBoardNode]);
}

bool JvioControl::IsReady() {
    return Control() != nullptr && Control()->m_pBoard->IsReady();
}

bool JvioControl::IsError() {
    return Control() != nullptr && Control()->m_pBoard->IsError();
}

boost::system::error_code JvioControl::GetErrorCode() {
    return Control() != nullptr ? Control()->m_pBoard->GetErrorCode() : Error::Success();
}

bool JvioControl::IsCoinError1() {
    return Control() != nullptr && Control()->m_coinWatch.IsJammed();
}

bool JvioControl::IsCoinError2() {
    return Control() != nullptr && Control()->m_coinWatch.IsServiceStuck();
}

bool JvioControl::IsCoinError3() {
    return Control() != nullptr && Control()->m_coinWatch.IsCounterDisconnected();
}

JvioNodeImage JvioControl::GetNodeInput(int node) {
    if (Control() == nullptr || node < 0 || node >= std::ssize(Control()->m_images)) {
        return {};
    }
    return Control()->m_images[node];
}

bool JvioControl::IsCoinLock() {
    return (GetNodeInput(kIoBoardNode).generalOutputs[kControlOutputByte] & kOutputCoinAcceptor) == 0;
}

void JvioControl::SetCoinLock(bool locked) {
    SetGeneralOutput(kIoBoardNode, kControlOutputByte, locked ? 0 : kOutputCoinAcceptor, kOutputCoinAcceptor);
}

void JvioControl::SetGeneralOutput(int node, int index, std::uint8_t value, std::uint8_t mask) {
    if (Control() != nullptr) {
        Control()->m_pBoard->SetGeneralOutput(node, index, value, mask);
    }
}

void JvioControl::SetAnalogOutput(int node, int channel, std::uint16_t value, std::uint16_t mask) {
    if (Control() != nullptr) {
        Control()->m_pBoard->SetAnalogOutput(node, channel, value, mask);
    }
}

void JvioControl::WriteSerial(int node, common::ByteSpan bytes) {
    if (Control() != nullptr) {
        Control()->m_pBoard->WriteSerial(node, bytes);
    }
}

int JvioControl::ReadSerial(std::span<std::uint8_t> buffer) {
    return Control() != nullptr ? Control()->m_pBoard->ReadSerial(buffer) : 0;
}

int JvioControl::GetCoinCount(int node, int slot) {
    return GetInstance()->m_pBoard->GetCoinCount(node, slot);
}

int JvioControl::GetServiceCount(int node, int slot) {
    return GetInstance()->m_pBoard->GetServiceCount(node, slot);
}

int JvioControl::AddCoin(int node, int slot, int n) {
    return GetInstance()->m_pBoard->AddCoin(node, slot, n);
}

int JvioControl::AddService(int node, int slot, int n) {
    return GetInstance()->m_pBoard->AddService(node, slot, n);
}

std::string JvioControl::GetStatusText(int kind, int index) {
    const std::lock_guard lock(Q9JVIO_GetMutex());
    return Q9JVIO_GetStatusText(kind, index);
}

void JvioControl::SetMechCoin(int node, int slot, std::uint16_t mode) {
    const std::lock_guard lock(Q9JVIO_GetMutex());
    ::SetMechCoin(node, slot, mode);
}

}  // namespace Sys::Device
