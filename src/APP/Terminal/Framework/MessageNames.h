// The server's messages that the terminal's headers name by reference. Their definitions come with the generated
// message header, which only the sources include.
#pragma once

namespace k529::protobuf {
class Car;
class CreateUserResponse;
class LoadCarCampaignInfoResponse;
class LoadCarResponse;
class LoadUserResponse;
class PrepareCarSuccessionRequest;
}  // namespace k529::protobuf
