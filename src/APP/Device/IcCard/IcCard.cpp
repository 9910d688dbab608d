/*
 * Passes each static call on to the channel object that its id names. The objects live together in
 * one Channels instance, which Create builds and Finalize destroys, and Find turns an id into an
 * object or null. A request merely starts here: Update has to run every frame for it to progress
 * and for IsBusy to fall.
 */
#include "APP/Device/IcCard/IcCard.h"

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/IcCard/IcCardChannel.h"
#include "APP/Device/Serial/DeviceSetting.h"

namespace Sys::Device {
namespace {

struct Channels {
    explicit Channels(bool twoChannels) {
        // The library has to be up before a channel's first Update, whose attach it would
        // otherwise refuse. Repeated calls do nothing.
        trxrw_init();
        const std::shared_ptr<DeviceSetting> setting = DeviceSetting::GetInstance();
        byId[IcCard::kPlayer].emplace(IcCard::kPlayer, setting->GetIcCardPortPath(), twoChannels);
        if (twoChannels) {
            byId[IcCard::kVender].emplace(IcCard::kVender, setting->GetIcCardVenderPortPath(), twoChannels);
        }
    }

    // The channels are built in place and stay there, since their completions hold their address.
    std::array<std::optional<IcCardChannel>, IcCard::kVender + 1> byId;
};

IcCardChannel* Find(int id) {
    Channels* const channels = Instance<Channels>().get();
    // The range is checked before the array is indexed: id 2 is refused by the size, and id 1 by
    // its empty entry when there is one channel.
    if (channels == nullptr || id < 0 || id >= std::ssize(channels->byId) || !channels->byId[id]) {
        return nullptr;
    }
    return &*channels->byId[id];
}

}  // namespace

void IcCard::Create(bool twoChannels) {
    // While the channels exist, a second call changes nothing, even with another argument.
    EnsureInstance<Channels>(twoChannels);
}

void IcCard::Finalize() {
    // Each channel detaches its reader as it is destroyed, which also drops a request that is
    // still running.
    Instance<Channels>().reset();
}

bool IcCard::IsCreated() {
    return Instance<Channels>() != nullptr;
}

void IcCard::Update() {
    for (const Channel channel : {kPlayer, kVender}) {
        if (IcCardChannel* found = Find(channel)) {
            found->Update();
        }
    }
}

bool IcCard::SetEnable(int channel, bool enable) {
    return Find(channel) != nullptr && Find(channel)->SetEnable(enable);
}

bool IcCard::GetEnable(int channel) {
    return Find(channel) != nullptr && Find(channel)->GetEnable();
}

bool IcCard::IsBusy(int channel) {
    return Find(channel) != nullptr && Find(channel)->IsBusy();
}

bool IcCard::IsError(int channel) {
    return Find(channel) != nullptr && Find(channel)->GetError().IsSet();
}

boost::system::error_code IcCard::GetErrorCode(int channel) {
    return Find(channel) != nullptr ? Find(channel)->GetError().GetCode() : Error::Success();
}

int IcCard::GetResult(int channel) {
    return Find(channel) != nullptr ? Find(channel)->GetResult() : 0;
}

const IcCardResponse* IcCard::GetResponse(int channel) {
    // Points into the channel: the next successful WaitTouch overwrites the card, and Finalize
    // ends it.
    return Find(channel) != nullptr ? &Find(channel)->GetResponse() : nullptr;
}

bool IcCard::Reset(int channel) {
    return Find(channel) != nullptr && Find(channel)->Reset();
}

bool IcCard::WaitTouch(int channel, int seconds, int flags) {
    return Find(channel) != nullptr && Find(channel)->WaitTouch(seconds, flags);
}

bool IcCard::ReqLed(int channel, int pattern) {
    return Find(channel) != nullptr && Find(channel)->ReqLed(pattern);
}

bool IcCard::ReqBeep(int channel, int pattern) {
    return Find(channel) != nullptr && Find(channel)->ReqBeep(pattern);
}

bool IcCard::SendUrl(int channel, const std::string& address, const std::string& title, const IcCardResponse* header,
                     int seconds, int argument) {
    return Find(channel) != nullptr && Find(channel)->SendUrl(address, title, header, seconds, argument);
}

bool IcCard::Cancel(int channel) {
    return Find(channel) != nullptr && Find(channel)->Cancel();
}

}  // namespace Sys::Device
