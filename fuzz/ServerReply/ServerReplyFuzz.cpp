// The game server's answer to loading a car, as the game makes it the play's car: repeated fields of any length and
// numbers beyond every table. The car then goes back to the server in an update and in a save of each mode, which
// carry the loaded car's id and settings that the screens can show, and which are whole messages whenever the loaded
// car was whole, since the network cannot send anything else.
#include <cstdlib>

#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "fuzz/Support/Seeds.h"

namespace {

namespace pb = k529::protobuf;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

/// The highest settings that the screens have pictures for.
constexpr std::uint32_t kLastMeter = 4;
constexpr std::uint32_t kLastVolume = 3;
constexpr std::uint32_t kLastNameplate = 24;
constexpr std::uint32_t kLastNameplateColor = 5;

void CheckSetting(const pb::CarSetting& setting, std::uint32_t carId) {
    Require(setting.car_id() == carId);
    Require(setting.meter() <= kLastMeter && setting.volume() <= kLastVolume);
    Require(setting.nameplate() <= kLastNameplate && setting.nameplate_color() <= kLastNameplateColor);
}

/// Gives the required numbers and texts that are missing their defaults, so that the seed is a whole message.
void Complete(google::protobuf::Message& message) {
    const google::protobuf::Descriptor& descriptor = *message.GetDescriptor();
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    for (int n = 0; n < descriptor.field_count(); ++n) {
        const google::protobuf::FieldDescriptor& field = *descriptor.field(n);
        if (!field.is_required() || reflection.HasField(message, &field)) {
            continue;
        }
        switch (field.cpp_type()) {
        case google::protobuf::FieldDescriptor::CPPTYPE_UINT32:
            reflection.SetUInt32(&message, &field, field.default_value_uint32());
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_INT32:
            reflection.SetInt32(&message, &field, field.default_value_int32());
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_UINT64:
            reflection.SetUInt64(&message, &field, field.default_value_uint64());
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_BOOL:
            reflection.SetBool(&message, &field, field.default_value_bool());
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_STRING:
            reflection.SetString(&message, &field, field.default_value_string());
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_ENUM:
            reflection.SetEnum(&message, &field, field.default_value_enum());
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE:
            Complete(*reflection.MutableMessage(&message, &field));
            break;
        default:
            break;
        }
    }
}

common::Bytes Seed(const pb::LoadCarResponse& response) {
    const std::string bytes = response.SerializePartialAsString();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    pb::LoadCarResponse response;
    pb::Car& car = *response.mutable_car();
    car.set_car_id(42);
    car.set_name("NIGHT");
    car.set_visual_model(4000);
    car.set_tune_power(22);
    Complete(car);
    Complete(*response.mutable_setting());
    Complete(response);
    response.mutable_setting()->set_meter(3);
    pb::LoadCarResponse huge = response;
    huge.mutable_car()->set_visual_model(0xFFFFFFFF);
    huge.mutable_car()->set_title(0xFFFFFFFF);
    huge.mutable_setting()->set_meter(0xFFFFFFFF);
    for (int n = 0; n < 1000; ++n) {
        huge.add_rg_progress(0xFFFFFFFF);
    }
    huge.set_earned_title(0xFFFFFFFF);
    fuzz::WriteSeeds(*argc, *argv, {Seed(response), Seed(huge)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pb::LoadCarResponse response;
    if (!response.ParseFromArray(data, static_cast<int>(size))) {
        return 0;
    }
    static const common::ManualClock clock;
    Mode::GameInfo& game = Mode::GameInfo::Initialize(clock);
    Mode::ApplyLoadedCar(game, response);

    const std::uint32_t carId = response.car().car_id();
    const pb::UpdateCarRequest update = Mode::MakeUpdateCarRequest(game);
    Require(update.car_id() == carId);
    CheckSetting(update.setting(), carId);
    Require(!response.has_car() || update.IsInitialized());
    for (const Mode::PlayMode mode :
         {Mode::PlayMode::Story, Mode::PlayMode::Target, Mode::PlayMode::TimeAttack, Mode::PlayMode::Versus}) {
        const pb::SaveGameResultRequest save = Mode::MakeSaveRequest(game, mode);
        Require(save.car_id() == carId);
        CheckSetting(save.setting(), carId);
        Require(!response.has_car() || save.IsInitialized());
    }
    return 0;
}
