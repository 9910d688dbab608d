// The event list of a scene, "Event.xmlt": lists of timed and distance-triggered events in tag text, read into a flat
// list of records in file order. Nothing in the system writes it. Any one thread.
//
//     <LIST><LIST_TYPE>SLOW</LIST_TYPE><SEED><START_FRAME>30</START_FRAME><END_FRAME>90</END_FRAME>...</SEED></LIST>
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

/// What a record does; the labels are the editor's names of them.
enum class EventType : std::int32_t {
    Poem = 0,
    CarVisible1 = 1,  ///< Hides race car 1, and the next three cars 2 to 4.
    CarVisible2 = 2,
    CarVisible3 = 3,
    CarVisible4 = 4,
    CameraShake = 5,
    SoundEffect = 6,
    PostEffect = 7,
    DepthBlend = 8,
    Slow = 9,
    Layout = 10,
    Message = 11,
    Lettering = 12,
    Bgm = 13,
    BgmVolume = 14,
    EnvVolume = 15,
    CarEffect = 16,
    RaceCutIn = 17,
    CutInHit0 = 18,
    CutInHit1 = 19,
    CutInRange0 = 20,
    CutInRange1 = 21,
};

inline constexpr int kEventTypeCount = 22;
inline constexpr std::size_t kEventNameSize = 128;  ///< Of each name field, with its terminating zero.
inline constexpr int kCutInRangeLists = 12;         ///< "CUT_IN_RANGE_0" to "CUT_IN_RANGE_11".

/// The editor's label of a type; "" outside 0-21.
std::string_view GetEventTypeLabel(int type);

// The parameters of each kind of event, named for the tags that they are read from. Whole numbers are kept as floats,
// as the records have always kept them: a car effect hands on the bit pattern of its float.

/// "CAR_VISIBLE", types 1 to 4.
struct CarVisibleParams {
    float typeId = 0.0f;  ///< "<TYPE_ID>", unused.
    float carId = 0.0f;   ///< "<CAR_ID>": race car 1 to 4.
};

/// "CAM_SHAKE".
struct CameraShakeParams {
    float strength = 0.0f;  ///< "<TYPE_ID>": 0 light, 1 middle, 2 strong.
};

/// "SE".
struct SoundEffectParams {
    float bank = 0.0f;    ///< "<BANK>".
    float tone = 0.0f;    ///< "<ID>".
    float volume = 0.0f;  ///< "<VOL>", 0 to 1.
    float pan = 0.0f;     ///< "<PAN>", unused.
    float pitch = 0.0f;   ///< "<PITCH>", unused.
    float loop = 0.0f;    ///< "<LOOP>": 1 plays the tone as a loop until the event's end.
};

/// "POST_EFFECT".
struct PostEffectParams {
    float pass = 0.0f;  ///< "<TYPE_ID>": which post effect.
    float red = 0.0f;   ///< "<C_R>" to "<C_A>": the colour of pass 0, each 0 to 1.
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    float startStrength = 0.0f;  ///< "<START_P>", at the event's first frame.
    float endStrength = 0.0f;    ///< "<END_P>", at its last.
    float blurScale = 0.0f;      ///< "<BLUR_S>": scales both strengths of pass 5.
    float blurRange = 0.0f;      ///< "<BLUR_R>": scales both strengths of pass 4.
    float carId = 0.0f;          ///< "<CAR_ID>": race car 1 to 4 of the aura passes.
    float aura = 0.0f;           ///< "<AURA>": the aura value of pass 7; 1 where it is not above 0.
};

/// "DEPTH_BLEND": the focus moves from one car to another.
struct DepthBlendParams {
    float firstCar = 0.0f;     ///< "<START_ID>" less one: the car slot in focus at the start.
    float secondCar = 0.0f;    ///< "<END_ID>" less one: at the end.
    float startPf = 0.0f;      ///< "<START_PF>", unused.
    float endPf = 0.0f;        ///< "<END_PF>", unused.
    float startOffset = 0.0f;  ///< "<START_PO>": the focus offset at the start.
    float endOffset = 0.0f;    ///< "<END_PO>".
    float startRange = 0.0f;   ///< "<START_P>": the focus range at the start.
    float endRange = 0.0f;     ///< "<END_P>".
};

/// "SLOW".
struct SlowParams {
    float speed = 0.0f;  ///< "<TYPE_ID>": 0 to 6, from half speed to a hundredth.
};

/// "FLASH": a layout movie, `m_FileName`.
struct LayoutParams {
    float typeId = 0.0f;   ///< "<TYPE_ID>", unused.
    float offsetX = 0.0f;  ///< "<OFFSET_X>", "<OFFSET_Y>": where the movie stands, in screen pixels.
    float offsetY = 0.0f;
};

/// "MESSAGE": a speech bubble with the face `m_FileName`.
struct MessageParams {
    float position = 0.0f;   ///< "<POS>": the bubble's place, 1 to 5; others give 0.
    float messageId = 0.0f;  ///< "<MES_ID>": of the scene's messages.
    float offsetX = 0.0f;    ///< "<OFFSET_X>", "<OFFSET_Y>", unused.
    float offsetY = 0.0f;
};

/// "LETTERING": the lettering movie `m_FileName`.
struct LetteringParams {
    float typeId = 0.0f;  ///< "<TYPE_ID>", unused.
    float anim = 0.0f;    ///< "<ANIM>": the movie's "set_anim".
    float layout = 0.0f;  ///< "<LAYOUT>": its "set_layout".
};

/// "BGM".
struct BgmParams {
    float music = 0.0f;  ///< "<ID>": the music number.
};

/// "BGM_VOL": the music's volume runs from one value to another over the event.
struct BgmVolumeParams {
    float bank = 0.0f;         ///< "<BANK>", unused.
    float volume = 0.0f;       ///< "<VOL>", unused.
    float startVolume = 0.0f;  ///< "<START_VOL>", 0 to 1.
    float endVolume = 0.0f;    ///< "<END_VOL>", 0 to 1.
};

/// "ENV_VOLUME": the volume of the surround stream.
struct EnvVolumeParams {
    float volume = 0.0f;  ///< "<VOLUME>", 0 to 1.
    float pan = 0.0f;     ///< "<PAN>" to "<END_VOL>", unused.
    float pitch = 0.0f;
    float decibel = 0.0f;
    float startVolume = 0.0f;
    float endVolume = 0.0f;
};

/// "CAR_EFFECT".
struct CarEffectParams {
    float onOff = 0.0f;     ///< "<EFFECT_ON_OFF>": 1 switches on; also the value of ids 11 and 12.
    float effectId = 0.0f;  ///< "<EFFECT_ID>": 0 to 10 are the effect manager's switches, 11 and 12 a car's values.
    float carSlot = 0.0f;   ///< "<EFFECT_CAR_ID>".
};

/// "RACE_CUT_IN": a cut-in of the race, with the face `m_FileName`.
struct RaceCutInParams {
    float cutInId = 0.0f;    ///< "<CUT_IN_ID>".
    float cutInType = 0.0f;  ///< "<CUT_IN_TYPE>".
    float messageId = 0.0f;  ///< "<CUT_IN_MES_ID>".
    float hitId = 0.0f;      ///< "<CUT_IN_HIT_ID>"; -1 for none, which a seed without it reads.
};

/// "CUT_IN_HIT_0": what a rival says when hit, with the face `m_FileName`.
struct CutInHit0Params {
    float carSlot = 0.0f;    ///< "<CAR_ID>" less one.
    float messageId = 0.0f;  ///< "<MES_ID>".
    float position = 0.0f;   ///< "<POS>": the bubble's place.
};

/// "CUT_IN_HIT_1": the hit layout movie `m_FileName`.
struct CutInHit1Params {
    float carSlot = 0.0f;  ///< "<CAR_ID>" less one.
    float offsetX = 0.0f;  ///< "<OFFSET_X>", "<OFFSET_Y>": where the movie stands, in screen pixels.
    float offsetY = 0.0f;
};

/// "CUT_IN_RANGE_0" to "CUT_IN_RANGE_11": what is said once the player has come this far.
struct CutInRangeParams {
    float range = 0.0f;      ///< "<RANGE>": the distance or result that it waits for.
    float messageId = 0.0f;  ///< "<MES_ID>".
    float position = 0.0f;   ///< The list's number, 0 to 11: the cut-in's place.
    float selif = 0.0f;      ///< "<EX_DATA_0>": the line's voice.
    float extra = 0.0f;      ///< "<EX_DATA_1>", unused.
};

/// By the record's type; std::monostate for the two types that no list makes.
using EventParams =
    std::variant<std::monostate, CarVisibleParams, CameraShakeParams, SoundEffectParams, PostEffectParams,
                 DepthBlendParams, SlowParams, LayoutParams, MessageParams, LetteringParams, BgmParams, BgmVolumeParams,
                 EnvVolumeParams, CarEffectParams, RaceCutInParams, CutInHit0Params, CutInHit1Params, CutInRangeParams>;

/// The parameters that a record of this type holds, each at its default.
EventParams MakeEventParams(EventType type);

/// One event. Whole numbers from the file are stored as floats.
struct EventRecord {
    std::int32_t type = 0;                  ///< EventType.
    std::int32_t startFrame = 0;            ///< Scene frame at which it starts.
    float length = 0.0f;                    ///< End frame minus start frame; 0 for a list without end frames.
    EventParams params;                     ///< Of the kind that `type` names.
    char m_FileName[kEventNameSize] = {};   ///< File, face or texture name, by type.
    char m_FileName0[kEventNameSize] = {};  ///< Further textures of a range cut-in.
    char m_FileName1[kEventNameSize] = {};
    char m_FileName2[kEventNameSize] = {};
    char m_FileName3[kEventNameSize] = {};

    EventType GetType() const { return static_cast<EventType>(type); }

    /// The parameters of this kind; those of a record of another kind read as the defaults.
    template <class Params>
    const Params& Get() const {
        static const Params kDefaults{};
        const Params* const held = std::get_if<Params>(&params);
        return held != nullptr ? *held : kDefaults;
    }
    /// Makes them this kind's first, at their defaults, when they are another's.
    template <class Params>
    Params& Set() {
        Params* const held = std::get_if<Params>(&params);
        return held != nullptr ? *held : params.emplace<Params>();
    }
};

/// Empties the list and appends one record per accepted seed, in file order. Reading stops where a closing tag that
/// the cursor needs to pass is missing, so a cut or unclosed file gives the records before the cut.
void parseEventList(std::span<const std::uint8_t> text, std::vector<EventRecord>& records);

/// Reads the file through the engine's file layer and parses it; a file that cannot be read is logged and leaves
/// the list as it was. False then.
bool loadEventList(std::string_view path, std::vector<EventRecord>& records);
