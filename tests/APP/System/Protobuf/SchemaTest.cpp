/*
 * Pins down the protobuf schema wherever a change would still compile but break something else:
 * wire bytes, fields looked up by name, method names, required fields and the match between
 * loading and saving a car. Most checks walk the generated descriptors, so a newly added method or
 * field is covered as well. Messages are written as text and built by FromText, which accepts
 * missing required fields; ExpectWireForm compares them with hex bytes in both directions. The
 * last test covers the helpers that read a field by a dotted path.
 */
#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>

#include <sstream>

#include "APP/System/Protobuf/Reflection.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Protobuf/system.pb.h"

namespace {

namespace pb = google::protobuf;
using namespace k529::protobuf;

// Empty text gives no words, and a separator at the end adds none. Two separators in a row do give
// an empty word, so the lists below use single blanks.
std::vector<std::string> Words(const std::string& text, char separator = ' ') {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; std::getline(stream, word, separator);) {
        words.push_back(word);
    }
    return words;
}

std::string FromHex(const std::string& text) {
    std::string bytes;
    for (const std::string& word : Words(text)) {
        // Each word is one byte in base 16, so "ff" becomes 255 and is stored as one char.
        bytes += static_cast<char>(std::stoi(word, nullptr, 16));
    }
    return bytes;
}

template <typename T>
T FromText(const std::string& text) {
    T message;
    pb::TextFormat::Parser parser;
    // Lets a test name just the fields it is about; otherwise parsing would fail on a message that
    // lacks a required one.
    parser.AllowPartialMessage(true);
    EXPECT_TRUE(parser.ParseFromString(text, &message)) << text;
    return message;
}

template <typename T>
void ExpectWireForm(const std::string& hex, const std::string& text) {
    // Checks writing and then reading. The text must be spelled as ShortDebugString prints it,
    // with fields in the order of their numbers, since the last comparison is by string. A field
    // that changed its number would print as an unknown number there instead of its name.
    EXPECT_EQ(FromText<T>(text).SerializePartialAsString(), FromHex(hex)) << text;
    T parsed;
    ASSERT_TRUE(parsed.ParsePartialFromString(FromHex(hex))) << text;
    EXPECT_EQ(parsed.ShortDebugString(), text);
}

TEST(Schema, FieldsKeepTheirNumbersAndEncodings) {
    // A tag is the field number times 8 plus the wire type: 28 is 40, so field 5 as a varint, and
    // ac 02 is 44 + 2 * 128 = 300. The two pings each carry their own tag 38, so the repeated
    // field is not packed.
    ExpectWireForm<Sys::protobuf::Command>("08 07 28 ac 02 38 01 38 02 5a 01 70",
                                           R"(sequence: 7 set_date: 300 ping: 1 ping: 2 check_pkg: "p")");
    ExpectWireForm<Sys::protobuf::Reply>("3a 04 08 03 28 05", "ping { state: State_OK value2: 5 }");
    // Field numbers from 16 up need two tag bytes: b8 01 is 56 + 128 = 184, which is field 23 with
    // wire type 0.
    ExpectWireForm<Car>("08 01 22 01 39 48 02 b8 01 03 d8 01 2f e0 01 01 80 02 04 8a 02 02 18 0d a2 02 01 4a",
                        R"(car_id: 1 search_code: "9" custom_color: 2 special_sticker_color: 3 level: 47 )"
                        R"(team_sticker: true last_played_at: 4 last_played_place { region_id: 13 } country: "J")");
    ExpectWireForm<Team>("08 05 32 01 4c 48 01 60 09 6a 03 12 01 53",
                         R"(team_id: 5 leader_car_name: "L" fullfilled: true created_at: 9 )"
                         R"(home_place { shop_name: "S" })");
    ExpectWireForm<GhostCompetitionSchedule>(
        "08 02 20 03 38 04 50 05",
        "competition_id: 2 competition_start_at: 3 length_of_period: 4 minigame_pattern_id: 5");
    // Empty submessages still take a tag and a zero length, and they survive as present. The mode
    // is zigzag coded: the byte 10 is 16 and stands for 8, where a plain int32 would read 16.
    ExpectWireForm<Message>("0a 02 00 ff 12 00 1a 00 20 01 2a 00 30 02 3a 00 42 00 4a 02 08 10",
                            R"(race_packet: "\000\377" car { } course { } vs_ok: 1 heart_beat { } )"
                            "batch_setting_state: 2 drive_cabinet_state { } batch_setting { } information { mode: 8 }");
    // The 03 of vs_cool_or_wild is zigzag for -2. The five bytes 80 80 80 80 10 are 16 shifted
    // left by 28, or 4294967296, one more than 32 bits can hold, so st_lose_bits must stay a
    // 64-bit field.
    ExpectWireForm<LoadCarResponse>("08 00 68 01 88 01 03 b8 01 07 f0 01 80 80 80 80 10 98 02 02 c8 02 05",
                                    "error: ERR_SUCCESS vs_play_count: 1 vs_cool_or_wild: -2 rg_progress: 7 "
                                    "st_lose_bits: 4294967296 owned_bgm: 2 owned_nameplates: 5");
    ExpectWireForm<LoadUserResponse>("08 0b 20 01 30 02 58 03 70 04 88 01 05",
                                     "error: ERR_USER_SUCCEEDED quilcard_am_id: 1 user_id: 2 hp600_count: 3 "
                                     "competition_user_state: COMPETITION_WON team_sticker_font: 5");
    ExpectWireForm<PrepareCarSuccessionRequest>("a0 01 01 b0 01 02 d8 01 03",
                                                "q7p_has_story_clear_point: true q7p_zolt_coin: 2 timestamp: 3");
    // A zigzag field again: 01 is -1, where an unsigned or plain signed field would give 1.
    ExpectWireForm<LoadGhostCompetitionRankingResponse::Entry>("10 01 40 02 50 03 70 04",
                                                               "result: -1 default_color: 2 title: 3 played_at: 4");
}

const pb::FieldDescriptor* ResolveInLinkMessage(const std::string& path) {
    const pb::Descriptor* type = Message::descriptor();
    const pb::FieldDescriptor* field = nullptr;
    for (const std::string& name : Words(path, '.')) {
        // Once a name is unknown, or a scalar is followed by a further name, type is null and the
        // rest of the path stays null. An empty path gives null too. For
        // "car.last_played_place.region_id" the walk goes through two message types and returns
        // the field in the second.
        field = type ? type->FindFieldByName(name) : nullptr;
        type = field ? field->message_type() : nullptr;
    }
    return field;
}

// The compiler cannot check these: the versus menus look them up by name, and accept only these kinds.
TEST(Schema, TheMenusPathsResolveToTheKindsTheyRead) {
    using Field = pb::FieldDescriptor;
    // The types of a row are alternatives: each name in it must have one of them. Names are
    // relative to the prefix, and an empty prefix means a field of Message itself.
    const struct {
        std::string prefix;
        std::string names;
        std::vector<Field::Type> types;
    } rows[] = {
        {"car.",
         "car_id region_id manufacturer model visual_model default_color custom_color wheel wheel_color aero bonnet "
         "wing mirror sticker sticker_color neon trunk plate plate_color special_sticker special_sticker_color "
         "tune_power tune_handling level title team_sticker_font last_played_at last_played_place.region_id",
         {Field::TYPE_UINT32}},
        {"car.", "team_sticker", {Field::TYPE_BOOL}},
        {"car.",
         "name search_code team_name last_played_place.place_id last_played_place.shop_name last_played_place.country",
         {Field::TYPE_STRING}},
        {"course.", "run_area_id player_no", {Field::TYPE_SINT32}},
        {"course.",
         "start_ramp_id timezone innner_mode assist player_max auto_select lamp_decision dist_decision random_seed",
         {Field::TYPE_SINT32, Field::TYPE_UINT32}},
        {"course.", "dist_base dist_num dist_rnd", {Field::TYPE_FLOAT}},
        {"information.",
         "bgm vs_star_count vs_consecutive_wins owned_meters",
         {Field::TYPE_SINT32, Field::TYPE_UINT32}},
        {"", "vs_ok", {Field::TYPE_INT32}},
    };
    for (const auto& row : rows) {
        for (const std::string& name : Words(row.names)) {
            const Field* field = ResolveInLinkMessage(row.prefix + name);
            // ASSERT ends the test at the first unknown name, because the lines below use the
            // pointer.
            ASSERT_NE(field, nullptr) << name;
            EXPECT_FALSE(field->is_repeated()) << name;
            EXPECT_THAT(row.types, testing::Contains(field->type())) << name;
        }
    }
}

// Stands in for a connection: it notes the method's name, leaves the response empty and never runs
// the closure. That is why CallEveryMethod can pass null for the controller and the closure.
struct RecordingChannel : pb::RpcChannel {
    void CallMethod(const pb::MethodDescriptor* method, pb::RpcController*, const pb::Message*, pb::Message*,
                    pb::Closure*) override {
        names.push_back(method->name());
    }
    std::vector<std::string> names;
};

template <typename Stub>
std::vector<std::string> CallEveryMethod() {
    RecordingChannel channel;
    Stub stub(&channel);
    // Goes by the descriptor's own count, so a new method is called without a change here, and the
    // comparison in the test then fails until its name is listed. The prototypes supply request
    // and response objects of the right type for each method.
    for (int i = 0; i < Stub::descriptor()->method_count(); ++i) {
        const pb::MethodDescriptor* method = Stub::descriptor()->method(i);
        const std::unique_ptr<pb::Message> response(stub.GetResponsePrototype(method).New());
        stub.CallMethod(method, nullptr, &stub.GetRequestPrototype(method), response.get(), nullptr);
    }
    return channel.names;
}

TEST(Schema, TheStubsReportTheNamesThatFormTheUrls) {
    // The order is free, but a missing, extra or renamed method fails. The literals are joined
    // before they are split, so each piece needs its blank at the end; without it two names would
    // fuse into one.
    EXPECT_THAT(CallEveryMethod<Rpc::Stub>(),
                testing::UnorderedElementsAreArray(Words(
                    "register_system_info register_system_stats ping load_user create_user update_user_lock "
                    "ask_access_code grant_car_right load_car create_car update_car prepare_car_succession succeed_car "
                    "load_game_history load_time_attack_record save_game_result save_multi_game_result "
                    "register_ghost_trail load_revenges load_ghost_battle_history load_ghost_battle_info lock_crown "
                    "load_ghost_competition_info load_ghost_competition_ranking register_opponent_ghost "
                    "save_terminal_result load_team_information check_team_name create_team search_team join_team "
                    "leave_team dissolve_team update_team update_team_stickers load_team_members load_team_applicants "
                    "approve_team_applicants get_team_campaign_status pre_apply_team_campaign apply_team_campaign "
                    "load_car_campaign_info accept_car_campaign save_car_campaign_info")));
    EXPECT_THAT(CallEveryMethod<Resource::Stub>(),
                testing::UnorderedElementsAreArray(
                    Words("place_list ghost_list ghost_trail ghost_summary car_summary car_summary_count crown_list "
                          "ranking active_team_list ghost_competition_target file_list")));
}

TEST(Schema, EveryRpcResponseRequiresItsErrorAsFieldOne) {
    for (int i = 0; i < Rpc::descriptor()->method_count(); ++i) {
        // Looked up by number, not by name, so moving the error to another number fails just as
        // renaming it does. enum_type is null for a field that is no enum, which fails the
        // comparison as well.
        const pb::FieldDescriptor* field = Rpc::descriptor()->method(i)->output_type()->FindFieldByNumber(1);
        EXPECT_TRUE(field->name() == "error" && field->is_required() && field->enum_type() == ErrorCode_descriptor())
            << field->full_name();
    }
}

TEST(Schema, ANewCarsRecordIsCompleteWithItsErrorAndItsLevel) {
    auto record = FromText<LoadCarResponse>(R"(
        car { name: "ＺＺＺＺＺ" manufacturer: 0 model: 23 visual_model: 0 default_color: 0 custom_color: 0 wheel: 0
              wheel_color: 0 aero: 0 bonnet: 0 wing: 0 mirror: 0 sticker: 0 sticker_color: 0 neon: 0 trunk: 0 plate: 0
              plate_color: 0 special_sticker: 0 special_sticker_color: 0 tune_power: 0 tune_handling: 0 title: 0
              level: 47 }
        setting { view: true transmission: false retire: false meter: 0 volume: 2 bgm: 0 })");
    // The record lacks just its error here, so setting that one field makes it complete. Clearing
    // the car's level afterwards shows that the check also reaches required fields inside
    // submessages.
    EXPECT_FALSE(record.IsInitialized());
    record.set_error(ERR_SUCCESS);
    EXPECT_TRUE(record.IsInitialized());
    record.mutable_car()->clear_level();
    EXPECT_FALSE(record.IsInitialized());
}

TEST(Schema, AResultCanCarryEveryCounterThatLoadingTheCarGivesBack) {
    const pb::Descriptor* const carriers[] = {SaveGameResultRequest::descriptor(),
                                              SaveGameResultRequest::StoryResult::descriptor(),
                                              SaveGameResultRequest::VersusBattleResult::descriptor(),
                                              SaveGameResultRequest::GhostBattleResult::descriptor()};
    // Fields of the loaded record that no result sends back. A new field of that kind has to be
    // added here, or the sum below is 0.
    const auto decidedByTheServer =
        Words("error challenger opponent_ghost opponent_trail_id opponent_competition_id competition_parameter");
    for (int i = 0; i < LoadCarResponse::descriptor()->field_count(); ++i) {
        const pb::FieldDescriptor* loaded = LoadCarResponse::descriptor()->field(i);
        const auto places = std::ranges::count_if(carriers, [loaded](const pb::Descriptor* carrier) {
            const pb::FieldDescriptor* saved = carrier->FindFieldByName(loaded->name());
            // The same name is not enough: a field that changed from a single value to a list, or
            // from signed to unsigned, does not count as a match.
            return saved && saved->type() == loaded->type() && saved->is_repeated() == loaded->is_repeated();
        });
        // The sum must be exactly 1. A field without a carrier gives 0; one that two carriers
        // hold, or that is both carried and listed as the server's, gives 2. This keeps each value
        // in one known place.
        EXPECT_EQ(places + std::ranges::count(decidedByTheServer, loaded->name()), 1) << loaded->name();
    }
}

TEST(Schema, PartialLinkMessagesMergeFieldByField) {
    auto state = FromText<Message>("course { assist: 1 } information { mode_state: ModeState_Vs_Race bgm: 3 }");
    Message frame;
    // The frame goes through its wire form first, so the test also shows that a field set to -1 is
    // still present after the transfer.
    ASSERT_TRUE(
        frame.ParseFromString(FromText<Message>("course { run_area_id: -1 } information { mode_state: ModeState_None }")
                                  .SerializeAsString()));
    // Merging overwrites what the frame has set and keeps the rest: run_area_id is added, assist
    // stays 1 and bgm stays 3. ModeState_None is a real value, -1, and so replaces
    // ModeState_Vs_Race instead of counting as absent.
    state.MergeFrom(frame);
    EXPECT_EQ(state.ShortDebugString(),
              "course { run_area_id: -1 assist: 1 } information { mode_state: ModeState_None bgm: 3 }");
    EXPECT_EQ(state.information().mode_state(), -1);
}

TEST(Reflection, ReadsPresentFieldsByPathAndAnswersTheDefaultOtherwise) {
    using namespace Sys::Protobuf;
    const auto record = FromText<LoadCarResponse>(
        "error: ERR_NOT_FOUND odometer: 0 rg_progress: 1 vs_cool_or_wild: 2 car { last_played_place { region_id: 13 } "
        "}");
    // A field that is present with the value 0 answers 0, not the default.
    EXPECT_EQ(GetUInt32(record, "odometer", 99), 0u);
    EXPECT_EQ(GetUInt32(record, "car.last_played_place.region_id", 99), 13u);
    // Each of these paths must fall back to 99: an empty or unknown name, a message instead of a
    // value, an absent field or parent, a path that goes on beyond a scalar, and fields that are
    // set but are not of the uint32 kind, such as rg_progress and the enum error.
    for (const char* path : {"", "nothing", "car", "car.", "car.level", "setting.volume", "rg_progress",
                             "vs_cool_or_wild", "odometer.x", "error"}) {
        EXPECT_EQ(GetUInt32(record, path, 99), 99u) << path;
    }
    EXPECT_EQ(GetEnumName(record, "error", "-"), "ERR_NOT_FOUND");
    EXPECT_EQ(GetEnumName(record, "odometer", "-"), "-");
    // mode_state is not set here, so the answer is the given text and not the name of the enum's
    // default value.
    EXPECT_EQ(GetEnumName(FromText<Message>("information { mode: 1 }"), "information.mode_state", "-"), "-");
}

}  // namespace
