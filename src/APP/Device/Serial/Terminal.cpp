#include "APP/Device/Serial/Terminal.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Sys::Device {
namespace {

constexpr int kPassingErrors[] = {ENOENT, EINTR, EAGAIN, ENOMEM, EILSEQ};

speed_t ToSpeed(Baud baud) {
    switch (baud) {
    case Baud::k9600:
        return B9600;
    case Baud::k19200:
        return B19200;
    case Baud::k38400:
        return B38400;
    default:
        return B115200;
    }
}

tcflag_t ToControlFlags(const SerialParam& param) {
    constexpr int kSmallestSize = 5;
    constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    const auto size = static_cast<unsigned>(param.charSize) - kSmallestSize;

    tcflag_t flags = CLOCAL | CREAD | (size < std::size(kSizes) ? kSizes[size] : CS8);
    flags |= param.stopBits == 2 ? CSTOPB : 0;
    flags |= param.parity == Parity::Odd ? PARENB | PARODD : 0;
    flags |= param.parity == Parity::Even ? PARENB : 0;
    flags |= param.hardflow ? CRTSCTS : 0;
    return flags;
}

bool Apply(int descriptor, termios attributes) {
    if (tcsetattr(descriptor, TCSANOW, &attributes) == 0) {
        return true;
    }
    // A pseudo-terminal keeps no parity, and the C library may call that a failure.
    attributes.c_cflag &= ~(PARENB | PARODD);
    return errno == EINVAL && tcsetattr(descriptor, TCSANOW, &attributes) == 0;
}

}  // namespace

Terminal::OpenResult Terminal::Open(const std::string& path, const SerialParam& param) {
    Close();
    m_niLastError = 0;
    m_niDescriptor = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (!IsOpen()) {
        return OpenResult::NoDevice;
    }

    termios attributes{};
    if (tcgetattr(m_niDescriptor, &attributes) != 0) {
        Close();
        return OpenResult::CannotGetAttributes;
    }
    cfmakeraw(&attributes);
    attributes.c_iflag &= ~IXOFF;
    attributes.c_cflag = ToControlFlags(param);
    cfsetspeed(&attributes, ToSpeed(param.baud));
    if (!Apply(m_niDescriptor, attributes)) {
        Close();
        return OpenResult::CannotSetAttributes;
    }
    tcflush(m_niDescriptor, TCIFLUSH);
    return OpenResult::Opened;
}

bool Terminal::Close() {
    if (!IsOpen()) {
        return true;
    }
    // With flow control, closing would wait for a unit that is not there to take what is unsent.
    if (int unsent = 0; ioctl(m_niDescriptor, TIOCOUTQ, &unsent) == 0 && unsent > 0) {
        tcflush(m_niDescriptor, TCOFLUSH);
    }
    if (close(std::exchange(m_niDescriptor, -1)) != 0) {
        m_niLastError = errno;
        return false;
    }
    return true;
}

void Terminal::SetLowLatency() {
    if (serial_struct serial{}; ioctl(m_niDescriptor, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(m_niDescriptor, TIOCSSERIAL, &serial);
    }
}

int Terminal::Write(common::ByteSpan bytes) {
    return IsOpen() ? Judge(write(m_niDescriptor, bytes.data(), bytes.size())) : -1;
}

int Terminal::Read(std::span<std::uint8_t> buffer) {
    return IsOpen() ? Judge(read(m_niDescriptor, buffer.data(), buffer.size())) : -1;
}

int Terminal::Judge(long transferred) {
    if (transferred >= 0) {
        return static_cast<int>(transferred);
    }
    if (std::ranges::find(kPassingErrors, errno) != std::end(kPassingErrors)) {
        return 0;
    }
    m_niLastError = errno;
    return -1;
}

}  // namespace Sys::Device
