#include "APP/Network/Http/Detail/ClientState.h"

#include <boost/system/system_error.hpp>

#include "APP/Network/Http/Detail/Exchange.h"

namespace Sys::Http::Detail {
namespace {

constexpr size_t kMaxKeptConnections = 8;

}  // namespace

TlsContext* ClientState::GetTlsContext() {
    if (!m_pTlsContext) {
        m_pTlsContext = MakeClientTlsContext(m_settings.caFile);
    }
    if (m_pTlsContext && m_settings.identity && !m_bHasIdentity) {
        try {
            const TlsIdentity& identity = *m_settings.identity;
            UseCertificate(*m_pTlsContext, identity.certificateFile, identity.keyFile, identity.passPhrase);
            m_bHasIdentity = true;
        } catch (const boost::system::system_error&) {
            m_pTlsContext.reset();  // A client that cannot show who it is must not go on as somebody else.
        }
    }
    return m_pTlsContext.get();
}

std::unique_ptr<Transport> ClientState::TakeConnection(const Origin& origin) {
    while (auto kept = m_keptConnections.extract(origin)) {
        if (kept.mapped()->IsQuiet()) {
            return std::move(kept.mapped());
        }
    }
    return nullptr;
}

void ClientState::KeepConnection(const Origin& origin, std::unique_ptr<Transport> connection) {
    if (m_keptConnections.size() == kMaxKeptConnections) {
        m_keptConnections.erase(m_keptConnections.begin());
    }
    m_keptConnections.emplace(origin, std::move(connection));
}

void ClientState::CancelAll() {
    m_keptConnections.clear();
    for (const auto& running : std::exchange(m_running, {})) {
        if (const auto exchange = running.lock()) {
            exchange->Cancel();
        }
    }
}

}  // namespace Sys::Http::Detail
