// The relay cabinet's mode: it keeps the cabinet registered with the game server and its network log uploaded, and,
// given a test card, plays the server's side of a ghost battle without a player, over and over, as a soak test.
//
//     modes.Register(kModeNetworkDummy, [] { return std::make_shared<Dummy>(DummySettings::FromSite()); });
//
// It never leaves by itself: the run ends when the cabinet is switched off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "APP/Mode/Base/Base.h"

namespace Mode {

/// Where the mode finds its files and its log server's credential. Paths are the working directory's.
struct DummySettings {
    /// The developer program plays with the test cards of this file; a cabinet never reads it.
    bool readsCardFile = false;
    std::string cardFile = "data/TEST/Network/dummy_config.lua";
    std::string trailFile = "data/TEST/Network/osaka_trail.bin";  ///< The ghost trail that every play registers.
    std::string caFile = "data/Network/certs/k529-ca-cert.pem";   ///< The log server's authority.
    /// Base64 of "user:password" for the log server; empty: the log is never uploaded.
    std::string logCredential;
    /// Frames between two uploads of the network log: eight hours.
    std::uint32_t uploadFrames = 1728000;

    /// The site's settings: network_log.credential and network_log.upload_frames.
    static DummySettings FromSite();
};

class Dummy final : public Base {
public:
    class Impl;

    explicit Dummy(DummySettings settings = {});
    ~Dummy() override;

    void init() override;
    void term() override;
    bool wait() override;    ///< True once the trail file is read.
    ModeId ctrl() override;  ///< Always kModeNone.
    void draw() override;

    Impl& GetImpl() { return *m_pImpl; }

private:
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Mode
