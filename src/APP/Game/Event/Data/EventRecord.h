// The event list of a scene, "Event.xmlt": lists of timed and distance-triggered events in tag text, read into a flat
// list of records in file order. Nothing in the system writes it. Any one thread.
//
//     <LIST><LIST_TYPE>SLOW</LIST_TYPE><SEED><START_FRAME>30</START_FRAME><END_FRAME>90</END_FRAME>...</SEED></LIST>
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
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
inline constexpr int kEventParamCount = 16;
inline constexpr int kCutInRangeLists = 12;  ///< "CUT_IN_RANGE_0" to "CUT_IN_RANGE_11".

/// The editor's label of a type; "" outside 0-21.
std::string_view GetEventTypeLabel(int type);

/// One event. Whole numbers from the file are stored as floats.
struct EventRecord {
    std::int32_t type = 0;                    ///< EventType.
    std::int32_t startFrame = 0;              ///< Scene frame at which it starts.
    float length = 0.0f;                      ///< End frame minus start frame; 0 for a list without end frames.
    std::array<float, kEventParamCount> p{};  ///< By type.
    char m_FileName[kEventNameSize] = {};     ///< File, face or texture name, by type.
    char m_FileName0[kEventNameSize] = {};    ///< Further textures of a range cut-in.
    char m_FileName1[kEventNameSize] = {};
    char m_FileName2[kEventNameSize] = {};
    char m_FileName3[kEventNameSize] = {};

    EventType GetType() const { return static_cast<EventType>(type); }
};

/// Empties the list and appends one record per accepted seed, in file order. Reading stops where a closing tag that
/// the cursor needs to pass is missing, so a cut or unclosed file gives the records before the cut.
void parseEventList(std::span<const std::uint8_t> text, std::vector<EventRecord>& records);

/// Reads the file through the engine's file layer and parses it; a file that cannot be read is logged and leaves
/// the list as it was. False then.
bool loadEventList(std::string_view path, std::vector<EventRecord>& records);
