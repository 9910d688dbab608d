// The link between one voice and the mixer channel that it holds for as long as it sounds.
#pragma once

#include "sound/Core/Panning.h"
#include "sound/Format/BankFormat.h"
#include "sound/Mixer/kvusCore.h"

namespace QO::Sound2 {

/// What a voice asks of its channel.
struct MixParameters {
    float amplitude = 0;
    float cents = 0;
    float send = 0;  ///< Amplitude.
    float aux1 = 1;  ///< The aux levels end at the adapter: this mixer has nothing for them to control.
    float aux2 = 1;
    Matrix matrix = {};
    bool stop = false;  ///< The release has faded out.
};

/// The decoder that a voice plays a tone with.
struct ToneDecoder {
    Tag tag;
    DecoderDescriptor descriptor;
};

/// Nothing for a format that no voice plays: only PCM, VAG and the compressed format have decoders.
std::optional<ToneDecoder> DecoderOf(const Tone& tone);

class ChannelAdapter {
public:
    /// Lets go of the channel that it held, without waiting.
    qoSound2Result Open(const Tone& tone, common::ByteSpan wave);
    void Apply(const MixParameters& parameters);

    void Start();
    void Stop();
    void SetPaused(bool paused);

    /// Hands the channel back. The mixer may read the wave until the end of its block: see kvusCoreWaitForReleases.
    void Close();

    /// Once an update: closes a channel whose sound has ended.
    void Poll();

    bool IsOpen() const { return m_niChannel != kvus::kNoChannel; }
    bool IsPlaying() const { return kvusCoreChannelIsActive(m_niChannel); }

private:
    int m_niChannel = kvus::kNoChannel;
    int m_niRows = 0;
    bool m_bPaused = false;
};

}  // namespace QO::Sound2
