// Fetching from the maker's file server: the check files, then the chunks.

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/Download/DownloadLoop.h"
#include "APP/Network/MakerService/engine/Download/RangedHttp.h"

namespace kovra {
namespace {

constexpr std::size_t kMaxHeader = 4096;
constexpr int kFirstErrorStatus = 400;
constexpr int kLastErrorStatus = 599;
constexpr int kUnauthorized = 401;
constexpr int kCheckCrcPauseMs = 5000;

}  // namespace

DownloadLoop::Outcome DownloadLoop::RunExternalPass() {
    bool hasNewTables = false;
    for (const vantu_version_entry& entry : m_list) {
        if (IsInterrupted()) {
            return Outcome::Restart;
        }
        if (!CountChunks(entry)) {
            return Fail();
        }
        if (NeedsCheckFile(entry)) {
            if (const Outcome outcome = FetchCheckFile(entry); outcome != Outcome::Done) {
                return outcome;
            }
            hasNewTables = true;
        }
    }
    if (!hasNewTables) {
        return TransferChunks();
    }
    SetExternalMode(false);
    return Outcome::Restart;
}

bool DownloadLoop::NeedsCheckFile(const vantu_version_entry& entry) {
    // An import or an erasure may have removed the version since the list was taken up.
    const Version stored = m_store.GetStatus().StoreProgressOfMajor(MajorOf(entry.version));
    if (stored == kNoSuchMajor || stored <= entry.version) {
        AdoptListEntry(entry);
    }
    const auto lock = m_store.FileLock();
    return MajorOf(entry.version) >= m_store.StoreMinMajor() && m_store.StoreVersionRecord(entry.version) &&
           !m_store.StoreChunkInfoKnown(entry.version) && !m_store.StoreVersionTooBig(entry.version);
}

DownloadLoop::Outcome DownloadLoop::FetchCheckFile(const vantu_version_entry& entry) {
    if (m_checkFile.IsEmpty() || m_checkFileEntry != entry) {
        m_checkFile = Buffer(entry.checkSize);
        m_checkFileEntry = entry;
        m_checkFileArrival = {};
    }
    while (m_checkFileArrival.bytes < entry.checkSize) {
        if (const Outcome outcome = m_checkFile.IsEmpty() ? Fail() : ReceiveCheckFile(entry);
            outcome != Outcome::Done) {
            return outcome;
        }
    }
    const Buffer file = std::exchange(m_checkFile, {});
    if (m_checkFileArrival.crc != entry.checkCrc) {
        Report(entry.version, entry.checkUrl, m_params.codeCheckCrc, kCheckCrcPauseMs);
        return Fail();
    }
    const std::optional<ChunkList> chunks = ReadCheckFile(file.Bytes(), entry.imageSize);
    if (!chunks) {
        return Fail();
    }
    RegisterTable(entry.version, *chunks);
    return VerifyStoredChunks(entry.version);
}

/// As much of its rest as one reply brings.
DownloadLoop::Outcome DownloadLoop::ReceiveCheckFile(const vantu_version_entry& entry) {
    Arrival& arrival = m_checkFileArrival;
    const ByteRange rest = {arrival.bytes, entry.checkSize - arrival.bytes};
    RecordRequest({.version = entry.version, .phase = Phase::Table, .offset = rest.offset, .length = rest.length});
    const std::optional<ByteRange> data = RequestFromServer(entry.version, entry.checkUrl, rest);
    if (!data) {
        return Fail();
    }
    while (arrival.bytes < data->End()) {
        if (IsInterrupted()) {
            return Outcome::Restart;
        }
        const Pace pace = GetPace(false);
        const auto piece =
            m_checkFile.Bytes().subspan(arrival.bytes, std::min(pace.pieceSize, data->End() - arrival.bytes));
        if (!Receive(piece)) {
            return Fail();
        }
        arrival = {arrival.bytes + piece.size(), Crc32Update(piece, arrival.crc)};
        RecordProgress({.version = entry.version, .phase = Phase::Table, .length = arrival.bytes});
        SleepMs(pace.pauseMs);
    }
    SocketClose(m_socket);
    return Outcome::Done;
}

/// What will follow on the socket, which may be less than was asked for; nothing after a failure.
std::optional<ByteRange> DownloadLoop::RequestFromServer(Version version, const std::string& url,
                                                         const ByteRange& range) {
    if (!SubConnectSocketURI(url)) {
        return std::nullopt;
    }
    const std::string authorization = m_downloader.With([](Shared& shared) { return shared.authorization; });
    const std::string request = HttpMakeRangeRequest(url, authorization, range.offset, range.End() - 1, false);
    if (SocketSendWithTimeout(m_socket, common::AsBytes(request), kTimeoutMs) != kOk) {
        SocketClose(m_socket);
        ReportInternal(
            version, Format("KOVRA internal: image download: SocketSendWithTimeout() (err=%d)", SocketGetLastError()));
        return std::nullopt;
    }
    const std::optional<std::uint64_t> length = SubRecvSocketHttpResHeader(version, url, range.length);
    return length ? std::optional(ByteRange{range.offset, *length}) : std::nullopt;
}

bool DownloadLoop::SubConnectSocketURI(const std::string& uri) {
    const std::optional<HttpHost> host = HttpParseHost(uri, m_params.extPort);
    if (!host) {
        ReportInternal(0, Format("KOVRA internal: SubConnectSocketURI(): bad uri '%s' ", uri.c_str()));
        return false;
    }
    const std::optional<Address> address = prendalGetHostSockaddr(host->name);
    if (!address) {
        ReportInternal(
            0, Format("KOVRA internal: SubConnectSocketURI(): prendalGetHostSockaddr() failed '%s'", uri.c_str()));
        return false;
    }
    if (!Connect({*address, host->port})) {
        ReportInternal(0, Format("KOVRA internal: SubConnectSocketURI(): connect failed '%s' (err=%d)", uri.c_str(),
                                 SocketGetLastError()));
        return false;
    }
    return true;
}

/// Reads byte by byte, so as to take nothing of the body.
std::optional<std::uint64_t> DownloadLoop::SubRecvSocketHttpResHeader(Version version, const std::string& url,
                                                                      std::uint64_t expectedLength) {
    std::string text;
    HttpResHeader header;
    const auto isError = [&header] { return header.status >= kFirstErrorStatus && header.status <= kLastErrorStatus; };
    while (header.contentLength == 0 && !isError() && text.size() < kMaxHeader) {
        std::uint8_t byte = 0;
        if (!Receive({&byte, 1})) {
            ReportInternal(
                version, Format("KOVRA internal: SubRecvSocketHttpResHeader(): SocketRecvWithTimeout() failed (err=%d)",
                                SocketGetLastError()));
            return std::nullopt;
        }
        text.push_back(static_cast<char>(byte));
        header = HttpParseResHeader(text);
    }

    const std::uint64_t pauseMs = GetPace(false).pauseMs;
    if (header.contentLength > 0 && std::cmp_less_equal(header.contentLength, expectedLength)) {
        if (std::cmp_less(header.contentLength, expectedLength)) {
            Report(version, url, m_params.codeHttp, pauseMs);
        }
        return header.contentLength;
    }
    SocketClose(m_socket);
    if (isError() || header.contentLength > 0) {
        Report(version, url, isError() ? header.status : m_params.codeHttp, pauseMs);
    } else if (header.contentLength < 0) {
        ReportInternal(version,
                       Format("KOVRA internal: SubRecvSocketHttpResHeader(): HTTPres report '%150s'...", text.c_str()));
    } else {
        ReportInternal(
            version,
            Format("KOVRA internal: SubRecvSocketHttpResHeader(): bad HTTPresponse header '%150s'...", text.c_str()));
    }
    if (header.status == kUnauthorized) {
        m_downloader.With([](Shared& shared) { shared.hasAuthorizationFailed = true; });
        m_downloader.SubSetServerInfo(std::nullopt);
    }
    return std::nullopt;
}

}  // namespace kovra
