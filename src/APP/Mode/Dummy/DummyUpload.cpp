// The upload of the network log to the maker's log server: a gzip file of the last two days, by PUT over HTTPS.
#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <chrono>
#include <cstdio>

#include "APP/Mode/Dummy/DummyImpl.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/URI.h"
#include "APP/Network/MakerService/Manager/Worker.h"
#include "APP/Network/Store/Log.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr char kLogName[] = "dummy";
constexpr std::streamsize kChunkBytes = 4096;
constexpr int kRequestTimeoutSeconds = 5;

// Each format has to take three strings, the log name, the method and the URL, because
// on_upload_response passes the same three arguments whichever row it picks.
struct StatusLine {
    int status;
    const char* format;
    unsigned level;
};

// The statuses are distinct, so at most one row matches. A status without a row, such as 404, is
// logged as an error with its number.
constexpr StatusLine kStatusLines[] = {
    {200, " %s: %s(): ok, url=%s\n", Sys::kLogWarning},
    {201, " %s: %s(): created, url=%s\n", Sys::kLogInfo},
    {202, " %s: %s(): accepted, url=%s\n", Sys::kLogInfo},
    {204, " %s: %s(): no content, url=%s\n", Sys::kLogWarning},
};

}  // namespace

// The flag is tested and set under one lock, so of two callers at the same moment one queues the
// job and the other returns. While it is up, no second job can touch the member streams and
// m_uploadUrl.
void Dummy::Impl::StartUploadLog() {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_bUploading) {
            return;
        }
        m_bUploading = true;
    }
    // The captured pointer keeps this object alive until the worker has run the job.
    m_pWorker->Queue([self = shared_from_this()] { self->do_upload_log(); });
}

bool Dummy::Impl::IsUploading() const {
    const std::scoped_lock lock(m_mutex);
    return m_bUploading;
}

void Dummy::Impl::EndUpload() {
    const std::scoped_lock lock(m_mutex);
    m_bUploading = false;
}

// The stamp is in UTC: serial 12 at time 0 gives log_12_19700101T000000.csv.gz. tm_year counts
// from 1900 and tm_mon from 0, hence the additions.
std::string Dummy::Impl::UploadFileName(const std::string& boardSerial, std::time_t now) {
    std::tm date{};
    gmtime_r(&now, &date);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday,
                  date.tm_hour, date.tm_min, date.tm_sec);
    return "log_" + boardSerial + "_" + stamp + ".csv.gz";
}

// A new return path here must call EndUpload first, as the early returns do; otherwise
// m_bUploading stays set and StartUploadLog refuses later uploads. After AsyncRequest that duty
// passes to on_upload_response.
void Dummy::Impl::do_upload_log() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::time_t since = now - kUploadSpan;
    // A failed clear costs this upload: the log is created anew and the job ends, so nothing is
    // sent until a later StartUploadLog. An error from create is logged and goes no further.
    if (!m_pLog->clear(since)) {
        Sys::Printf(Sys::kLogError, " %s: network_log broken\n", kLogName);
        m_pLog->wait_idle();
        try {
            m_pLog->create();
        } catch (const std::exception& error) {
            Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "do_upload_log", error.what());
        }
        EndUpload();
        return;
    }
    update_log_server();
    if (m_baseUri.empty()) {
        Sys::Printf(Sys::kLogWarning, " %s: %s(): no log server\n", kLogName, "do_upload_log");
        EndUpload();
        return;
    }
    // The server would refuse us anyway, and sending "Basic " alone tells it nothing.
    if (m_settings.logCredential.empty() || m_pClient == nullptr) {
        Sys::Printf(Sys::kLogWarning, " %s: %s(): no log credential\n", kLogName, "do_upload_log");
        EndUpload();
        return;
    }
    // str({}) empties a stream but leaves its state flags, so clear() follows; an end-of-file flag
    // from earlier reading would make the next use fail.
    m_requestBody.str({});
    m_requestBody.clear();
    std::stringstream csv;
    if (!m_pLog->get(csv, since) || !encode(csv, m_requestBody)) {
        EndUpload();
        return;
    }
    m_uploadUrl = m_baseUri + UploadFileName(m_boardSerial, now);
    m_responseHeaders.clear();
    m_responseBody.str({});
    m_responseBody.clear();
    m_pClient->AsyncRequest(
        "PUT", Sys::URI(m_uploadUrl), m_requestHeaders, &m_requestBody, m_responseHeaders, m_responseBody,
        [self = shared_from_this()](std::int32_t status) { self->on_upload_response(status); }, kRequestTimeoutSeconds);
}

// An unchanged URL_2, or a state that is neither ready nor failed, leaves m_baseUri as it is.
// m_lastLogServer is stored before the address is checked, so a refused address is not parsed and
// logged again at the next upload.
void Dummy::Impl::update_log_server() {
    Sys::Vantu::Manager::Ident ident;
    const int state = getIdent(ident);
    if (state == Sys::Vantu::Manager::kIdentFailed) {
        m_baseUri.clear();
        return;
    }
    if (state != Sys::Vantu::Manager::kIdentReady || ident.URL_2 == m_lastLogServer) {
        return;
    }
    m_lastLogServer = ident.URL_2;
    if (m_lastLogServer.empty()) {
        m_baseUri.clear();
        Sys::Printf(Sys::kLogWarning, " %s: %s(): base_uri is nothing\n", kLogName, "update_log_server");
        return;
    }
    try {
        // The appended part climbs one level: with the dot segment resolved, the path /a/log
        // becomes /a/upload/. The closing slash is needed because do_upload_log appends the file
        // name directly.
        const Sys::URI base = Sys::URI(m_lastLogServer + "/../upload/").Normalize();
        // The log and the credential go to no server that has not shown a certificate of our authority.
        if (base.GetScheme() != "https") {
            m_baseUri.clear();
            Sys::Printf(Sys::kLogError, " %s: %s(): base_uri is not https(%s)\n", kLogName, "update_log_server",
                        m_lastLogServer.c_str());
            return;
        }
        m_baseUri = base.ToString();
        Sys::Printf(Sys::kLogInfo, " %s: %s(): base_uri=%s\n", kLogName, "update_log_server", m_baseUri.c_str());
    } catch (const std::invalid_argument& error) {
        m_baseUri.clear();
        Sys::Printf(Sys::kLogError, " %s: %s(): base_uri is illegal(%s)\n", kLogName, "update_log_server",
                    error.what());
    }
}

bool Dummy::Impl::encode(std::istream& input, std::ostream& output) {
    try {
        boost::iostreams::filtering_istream gzip;
        // Data is pulled through the chain: copy reads from the compressor, which reads from
        // input. The compressor is pushed first because pushing the source completes the chain.
        gzip.push(boost::iostreams::gzip_compressor(boost::iostreams::gzip_params(), kChunkBytes), kChunkBytes);
        gzip.push(input, kChunkBytes);
        boost::iostreams::copy(gzip, output, kChunkBytes);
        Sys::Printf(Sys::kLogInfo, " %s: %s(): done\n", kLogName, "encode");
        return true;
    } catch (const std::exception& error) {
        Sys::Printf(Sys::kLogError, " %s: %s(): %s\n", kLogName, "encode", error.what());
        return false;
    }
}

void Dummy::Impl::on_upload_response(int status) {
    const StatusLine* line = nullptr;
    for (const StatusLine& row : kStatusLines) {
        if (row.status == status) {
            line = &row;
        }
    }
    if (line != nullptr) {
        Sys::Printf(line->level, line->format, kLogName, "on_upload_response", m_uploadUrl.c_str());
    } else {
        Sys::Printf(Sys::kLogError, " %s: %s(): status_code=%d, url=%s\n", kLogName, "on_upload_response", status,
                    m_uploadUrl.c_str());
    }
    // Comes after the logging, because once the flag is down a new job may overwrite m_uploadUrl.
    EndUpload();
}

}  // namespace Mode
