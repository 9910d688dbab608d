// The certificates of one run. The authority's own key never leaves memory, so nothing of a run is trusted after it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rig {

/// Below a cabinet's working directory.
inline constexpr char kCaCertificateFile[] = "data/Network/certs/k529-ca-cert.pem";
inline constexpr char kTerminalCertificateFile[] = "data/Network/certs/terminal-cert_k529.pem";
inline constexpr char kTerminalKeyFile[] = "data/Network/private/terminal-key_k529.pem";
/// What a cabinet shows the shop's relay.
inline constexpr char kCabinetCertificateFile[] = "data/Network/certs/cabinet-cert.pem";
inline constexpr char kCabinetKeyFile[] = "data/Network/private/cabinet-key.pem";

/// A server's identity, and where to put it.
struct ServerIdentity {
    std::vector<std::string> names;  ///< Host names and addresses; at least one.
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;  ///< Readable by its owner alone.
    std::string passPhrase;         ///< Empty for an unencrypted key.
};

/// Its certificates hold from 2000 to 2099, since a cabinet's clock may be years off. Files are PEM, and their folders
/// are made as needed. Throws std::runtime_error when one cannot be written.
class CertificateAuthority {
public:
    /// A new one, unrelated to any other.
    CertificateAuthority();
    ~CertificateAuthority();

    /// The file that a client needs to trust this authority.
    void WriteCertificate(const std::filesystem::path& file) const;

    void Issue(const ServerIdentity& server) const;

    /// A certificate that a client shows to a server that asks for one; `name`, its common name, is a cabinet's board
    /// serial. It serves no server.
    void IssueClient(const std::string& name, const std::filesystem::path& certificateFile,
                     const std::filesystem::path& keyFile, const std::string& passPhrase = {}) const;

    /// A client certificate that no authority has issued: its own key signs it. What a stranger can make at will.
    static void IssueSelfSigned(const std::string& name, const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile);

    /// Writes the authority's certificate and the relay's identity, which names the board serial of the cabinet that
    /// runs it: drives check that name. All the cabinets and servers of a run must get theirs from one authority.
    void EquipCabinet(const std::filesystem::path& directory, const std::string& passPhrase = {},
                      const std::string& serial = {}) const;

    /// Writes the authority's certificate and the cabinet's own client certificate for `serial`; only a cabinet that
    /// runs the relay (one that is no drive) gets the relay's identity too.
    void EquipShopCabinet(const std::filesystem::path& directory, const std::string& serial) const;

    /// The cabinet's own client certificate for `serial`.
    void IssueCabinet(const std::filesystem::path& directory, const std::string& serial) const;

private:
    struct Credentials;
    std::unique_ptr<Credentials> m_pCredentials;
};

}  // namespace rig
