#include "APP/Network/MakerService/engine/Store/StoreDevice.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/Store/StoreFormat.h"

namespace kovra {
namespace {

constexpr std::size_t kWipePiece = 65536;

bool IsAmong(int error, std::initializer_list<int> errors) {
    return std::ranges::find(errors, error) != errors.end();
}

/// The request was at fault, not the device; 0 is the end of the file.
bool IsHarmless(int error) {
    return IsAmong(error, {0, EAGAIN, EFAULT, EINVAL});
}

}  // namespace

void StoreDevice::Open(const std::string& path, std::uint64_t size, ErrorCallback onError) {
    m_path = path;
    m_onError = std::move(onError);
    m_bReported = false;
    m_uiCapacity = 0;
    for (bool mayRetry = true;;) {
        const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
        const int error = descriptor >= 0 ? 0 : errno;
        m_file = Descriptor(descriptor);
        if (error == EINTR) {
            continue;
        }
        m_niLastError = error;
        if (error != 0) {
            Report(error, kOpen);
        }
        if (!IsAmong(error, {EPERM, EACCES, EISDIR, ENOMEM, ENFILE, EMFILE, ENOSPC}) ||
            !std::exchange(mayRetry, false)) {
            break;
        }
    }
    m_bOpen = m_file.IsOpen();
    m_bOpenFlag = true;
    if (m_bOpen) {
        Measure(size);
    }
}

void StoreDevice::Measure(std::uint64_t size) {
    const std::int64_t deviceSize = m_file.Size();
    if (deviceSize < 0) {
        FileError(errno, kMeasure);
        return;
    }
    m_uiDeviceSize = deviceSize;
    if (m_uiDeviceSize < std::max(size, StoreChunkAreaStart())) {
        FileError(0, kTooSmall);
        return;
    }
    m_uiCapacity = size != 0 ? size : m_uiDeviceSize;
}

void StoreDevice::Close() {
    m_bOpen = false;
    m_bOpenFlag = false;
    m_file.FdClose();
}

bool StoreDevice::FileReadAt(std::span<std::uint8_t> bytes, std::uint64_t offset) {
    if (m_bOpen && m_file.ReadAt(bytes, offset)) {
        return true;
    }
    const int error = m_bOpen ? errno : 0;
    std::ranges::fill(bytes, 0);
    const bool isMended = error == EIO && FileWriteAt(bytes, offset) && m_file.ReadAt(bytes, offset);
    if (!isMended && !IsHarmless(error)) {
        FileError(error, kRead);
    }
    return false;
}

void StoreDevice::Wipe(std::uint64_t offset, std::uint64_t size, const std::atomic<bool>& isAborted) {
    const common::Bytes zeros(kWipePiece);
    const std::uint64_t end = std::min<std::uint64_t>(offset + StoreRoundUp4K(size), m_uiCapacity);
    for (; offset < end && !isAborted; offset += kWipePiece) {
        if (!WriteUnsynchronised(std::span(zeros).first(std::min(kWipePiece, end - offset)), offset, kWrite)) {
            return;
        }
    }
    Synchronise(kWrite);
}

void StoreDevice::Examine() {
    struct stat status;
    if (m_bOpen && fstat(m_file.Get(), &status) != 0) {
        FileError(errno, kExamine);
    }
}

bool StoreDevice::Write(common::ByteSpan bytes, std::uint64_t offset, Site site) {
    return WriteUnsynchronised(bytes, offset, site) && Synchronise(site);
}

bool StoreDevice::WriteUnsynchronised(common::ByteSpan bytes, std::uint64_t offset, Site site) {
    if (!m_bOpen || offset > m_uiCapacity || bytes.size() > m_uiCapacity - offset) {
        return false;
    }
    if (m_file.WriteAt(bytes, offset)) {
        return true;
    }
    if (!IsHarmless(errno)) {
        FileError(errno, site);
    }
    return false;
}

bool StoreDevice::Synchronise(Site site) {
    if (m_bOpen && fdatasync(m_file.Get()) != 0 && !IsHarmless(errno)) {
        FileError(errno, site);
    }
    return m_bOpen;
}

void StoreDevice::FileError(int error, Site site) {
    if (m_bOpen.exchange(false)) {
        m_niLastError = error;
        m_bOpenFlag = false;
        Report(error, site);
    }
}

void StoreDevice::Report(int error, Site site) {
    if (m_onError && !m_bReported.exchange(true)) {
        m_onError(Format("FILE ERROR rev=%d line=%d func=%s errno=%d(0x%x:%s) %s", 0, site.line, site.function, error,
                         error, std::generic_category().message(error).c_str(), m_path.c_str()));
    }
}

}  // namespace kovra
