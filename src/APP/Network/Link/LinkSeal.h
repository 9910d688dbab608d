// The seal that a cabinet puts after the checksum of its link frames: its certificate of the shop's authority and its
// signature. A frame is as easy to forge as a datagram is to send; a seal only the shop's own cabinets can make, so the
// drives take the shop's settings from the terminal's frames alone.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "common/ByteReader.h"

namespace Sys::Net {

/// "K5SL", the signer's counter (8 bytes, little-endian), its certificate in DER, then its signature (SHA-256) of the
/// frame and all of the seal before the signature; the certificate and the signature each after a 2-byte
/// little-endian length. Receivers that know nothing of seals ignore the bytes after a checksum.
inline constexpr char kLinkSealMagic[] = "K5SL";

/// What a good seal says.
struct LinkSignature {
    std::string signer;    ///< The common name of its certificate: a board serial.
    uint64_t counter = 0;  ///< Larger in each frame of a signer: a frame heard again is no news.
};

class LinkSealer {
public:
    /// Null, with a logged error, when the files do not load or do not match.
    static std::unique_ptr<LinkSealer> Load(const std::string& certificateFile, const std::string& keyFile,
                                            const std::string& passPhrase);
    ~LinkSealer();

    /// The seal of a whole frame (its checksum included); empty when the signing fails.
    common::Bytes Seal(common::ByteSpan frame, uint64_t counter) const;

private:
    struct Keys;
    explicit LinkSealer(std::unique_ptr<Keys> keys);
    std::unique_ptr<Keys> m_pKeys;
};

class LinkSealChecker {
public:
    /// Null, with a logged error, when the authority's file does not load.
    static std::unique_ptr<LinkSealChecker> Load(const std::string& caFile);
    ~LinkSealChecker();

    /// The signer, when `seal` is whole and nothing follows it, its certificate is of the authority and valid at
    /// `now`, and its signature of `frame` holds.
    std::optional<LinkSignature> Check(common::ByteSpan frame, common::ByteSpan seal,
                                       std::time_t now = std::time(nullptr)) const;

private:
    struct Authority;
    explicit LinkSealChecker(std::unique_ptr<Authority> authority);
    std::unique_ptr<Authority> m_pAuthority;
};

}  // namespace Sys::Net
