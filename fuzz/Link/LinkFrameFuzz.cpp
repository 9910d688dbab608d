// Any bytes as a datagram of the cabinet link and, since a fuzzer does not guess checksums, as the payload of one.
#include <cstdlib>

#include "APP/Network/Link/LinkFrame.h"
#include "APP/System/Protobuf/message.pb.h"
#include "fuzz/Support/Require.h"

namespace {

using namespace Sys::Net;

using fuzz::Require;

bool Receive(common::ByteSpan datagram) {
    LinkFrame frame;
    if (DecodeFrame(datagram, frame) != FrameCheck::Good) {
        return false;
    }
    const common::Bytes again = EncodeFrame(frame);
    Require(again.size() <= datagram.size() && std::ranges::equal(again, datagram.first(again.size())));

    // A peer repeats itself sixty times a second, and its state must not grow by that.
    k529::protobuf::Message message;
    if (ParsePayload(frame.payload, message)) {
        // What is left is what the library's own discard of the unknown fields, at every depth, leaves.
        k529::protobuf::Message expected;
        Require(expected.ParsePartialFromArray(frame.payload.data(), static_cast<int>(frame.payload.size())));
        expected.DiscardUnknownFields();
        Require(message.SerializePartialAsString() == expected.SerializePartialAsString());
        k529::protobuf::Message state = message;
        state.MergeFrom(message);
        Require(state.ByteSizeLong() == message.ByteSizeLong());
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    google::protobuf::SetLogHandler(nullptr);
    const common::ByteSpan bytes(data, size);
    Receive(bytes);
    if (size <= kMaxLinkPayloadBytes) {
        Require(Receive(EncodeFrame({.payload = bytes})));
    }
    return 0;
}
