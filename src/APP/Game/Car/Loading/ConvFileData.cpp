/*
 * Reads one file under the "sim:" root through a single handle, at once or in the background, and
 * gives its bytes out raw or split into container entries. m_bInUse marks the handle as taken from
 * the start of a read until release(), so a holder has to be released before it can read again.
 */
#include "APP/Game/Car/Loading/ConvFileData.h"

#include <utility>

#include "APP/System/Log/Log.h"
#include "common/Xmd/Xmd.h"

bool ConvFileData::readFile(const std::string& path) {
    if (m_bInUse) {
        return false;
    }
    m_path = "sim:" + path;
    Sys::File::InitHandle(mDesc);
    if (!Sys::File::LoadSync(m_path, mDesc)) {
        return false;
    }
    m_bInUse = true;
    checkResult();
    return true;
}

bool ConvFileData::readFileAsync(const std::string& path) {
    if (m_bInUse) {
        return false;
    }
    m_path = "sim:" + path;
    Sys::File::InitHandle(mDesc);
    Sys::File::Load(m_path, mDesc);
    m_bInUse = true;
    return true;
}

bool ConvFileData::checkResult() const {
    if (const int result = mDesc.result; result != Sys::File::Handle::kSucceeded) {
        Sys::Printf(Sys::kLogError, "ConvFileData::readFile() : failed load[%s] error code[%d]\n", m_path.c_str(),
                    result);
        return false;
    }
    if (mDesc.data == nullptr) {
        Sys::Printf(Sys::kLogError, "ConvFileData::readFile() : mDesc.buff == NULL!!\n");
        return false;
    }
    return true;
}

common::ByteSpan ConvFileData::getBytes() const {
    return m_bInUse && !isLoading() ? mDesc.GetBytes() : common::ByteSpan();
}

// The entries are views into mDesc.data, not copies, so they must not be used after release().
CarContainer ConvFileData::getContainer() {
    const std::size_t length = getBytes().size();
    if (length == 0) {
        return {};
    }
    if (!XmdSetup(mDesc.data, length)) {
        Sys::Printf(Sys::kLogError, "ConvFileData : [%s] is no container\n", m_path.c_str());
        return {};
    }
    CarContainer container;
    for (std::uint32_t entry = 0; entry < XmdGetCount(mDesc.data); ++entry) {
        container.push_back({{XmdGetId(mDesc.data, entry)}, XmdGetBytes(mDesc.data, length, entry)});
    }
    return container;
}

// The pointer is swapped for null, so release() no longer finds the buffer that the caller now
// owns. The holder still counts as in use until then.
qoMemoryPtr<> ConvFileData::takeData() {
    return qoMemoryPtr<>(getBytes().empty() ? nullptr : static_cast<std::byte*>(std::exchange(mDesc.data, nullptr)));
}

// Clearing the flag in the same step makes a second call, such as the destructor's after an
// explicit release(), do nothing.
void ConvFileData::release() {
    if (std::exchange(m_bInUse, false)) {
        Sys::File::FreeData(mDesc);
    }
}
