/*
 * Runs the debug page that exercises the game settings. Opening it logs a read-back test of the
 * live settings, and its menu rows then work on m_copy, a copy taken at construction. Every row
 * with a handler, apart from EXIT, hands m_copy to m_setting, so the copy and the live settings
 * agree once the handler returns. Saving and loading go through the templates Save and Load, which
 * take the writer or reader job as a type and block in Poll until it ends. m_bLoadError holds the
 * outcome of the last load until a default or a save clears it.
 */
#include "APP/Mode/Debug/Devices/DebugPellY2Setting.h"

#include <algorithm>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Setting/SettingDefault.h"
#include "APP/Setting/SettingFields.h"
#include "APP/Setting/SettingFile.h"
#include "APP/Setting/SettingLuaReader.h"
#include "APP/Setting/SettingLuaWriter.h"
#include "APP/System/Data/BitBuffers.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"

namespace Mode {
namespace {

using Sys::Setting::SettingData;
using Sys::Setting::SettingField;

/// Left and right act on the rows as decide does.
constexpr std::uint32_t kDecideMask = DeveloperInput::kPadDecide | DeveloperInput::kPadRight | DeveloperInput::kPadLeft;
constexpr const char* kCreateName = "static Mode::spDebugPellY2Setting Mode::DebugPellY2Setting::CreateInstance()";

/// Until the job has ended, well or not.
template <class Job>
void Poll(Job& job) {
    // Either flag ends the wait, so a caller that cares has to ask IsError afterwards. The sleep
    // of about 83 ms holds the calling thread, and the page does nothing else meanwhile.
    while (!job.IsFinished() && !job.IsError()) {
        Sys::Utility::Sleep(DebugPellY2Setting::kPollSeconds);
    }
}

}  // namespace

// A separator has no handler. The handlers leave their argument unnamed, so a row does the same
// whichever key of kDecideMask set it off.
const MenuItem<DebugPellY2Setting> DebugPellY2Setting::kItems[] = {
    {"Default Setting", &DebugPellY2Setting::DefaultSetting},
    {kMenuSeparator, nullptr},
    {"Setting Save", &DebugPellY2Setting::SettingSave},
    {"Setting Load", &DebugPellY2Setting::SettingLoad},
    {kMenuSeparator, nullptr},
    {"Setting Save Lua", &DebugPellY2Setting::SettingSaveLua},
    {"Setting Load Lua", &DebugPellY2Setting::SettingLoadLua},
    {kMenuSeparator, nullptr},
    // These make the copy the live settings; none changes the field it names.
    {"Locale", &DebugPellY2Setting::Apply},
    {"Language", &DebugPellY2Setting::Apply},
    {"Difficlut", &DebugPellY2Setting::Apply},
    {"NetworkMode", &DebugPellY2Setting::Apply},
    {"NetworkID", &DebugPellY2Setting::Apply},
    {"ForceFeedBackLevel", &DebugPellY2Setting::Apply},
    {"HandleCenter", &DebugPellY2Setting::Apply},
    {kMenuSeparator, nullptr},
    {"EXIT", &DebugPellY2Setting::Exit},
};

// The numbered log lines stand between the steps, so the last one in the log tells how far the
// creation came.
spDebugPellY2Setting DebugPellY2Setting::CreateInstance() {
    Sys::Printf(Sys::kLogInfo, "********\n");
    Sys::Printf(Sys::kLogInfo, "%s\n", kCreateName);
    Sys::Printf(Sys::kLogInfo, "******** 1\n");
    Sys::Printf(Sys::kLogInfo, "******** 2\n");
    auto [page, menu] = CreateStanderdMenu<DebugPellY2Setting>(kItems);
    Sys::Printf(Sys::kLogInfo, "******** 3\n");
    menu->SetDecideMask(kDecideMask);
    Sys::Printf(Sys::kLogInfo, "******** 4\n");
    menu->SetTitle("DebugPellY2Setting");
    menu->SetPosition(kMenuX, kMenuY);
    page->m_menu = menu;
    Sys::Printf(Sys::kLogInfo, "%s Finish\n", kCreateName);
    return page;
}

// m_copy is initialised from m_setting, so m_setting must stay declared before it in the class:
// members are built in the order of declaration, not of this list.
DebugPellY2Setting::DebugPellY2Setting()
    : m_setting(Sys::Setting::GameSetting::GetInstance()), m_copy(m_setting.Get()) {
    Sys::Printf(Sys::kLogInfo, "%s\n", "Mode::DebugPellY2Setting::DebugPellY2Setting()");
    Sys::Printf(Sys::kLogInfo, "******** GameSetting Test Start ********\n");
    RunReadBackTest(m_setting.Get());
    Sys::Printf(Sys::kLogInfo, "******** GameSetting Test End ********\n\n");
}

DebugPellY2Setting::~DebugPellY2Setting() {
    Sys::Printf(Sys::kLogInfo, "%s\n", "virtual Mode::DebugPellY2Setting::~DebugPellY2Setting()");
}

// Appends each field's bits to one common stream and reads them back from there. With fields of 3
// and 5 bits, the second is read from position 3 of a stream that is then 8 bits long.
void DebugPellY2Setting::RunReadBackTest(const SettingData& data) {
    BitVector bits;
    std::size_t position = 0;
    for (const SettingField& field : Sys::Setting::GetSettingFields()) {
        const std::int64_t value = field.Get(data);
        // Lowest bit first: 6 in a 3-bit field goes in as 0, 1, 1. Higher bits are dropped, so 9
        // in 3 bits would come back as 1, which the log line then shows.
        for (int bit = 0; bit < field.packedBits; ++bit) {
            bits.PushBack((value >> bit & 1) != 0);
        }
        // Through the field's own storage, so that a field narrower than its width keeps what fits.
        SettingData readBack;
        const bool whole = bits.GetBitCount() >= static_cast<std::size_t>(field.packedBits);
        field.Set(readBack, whole ? field.ReadPacked(bits, position) : 0);
        // Keeps position equal to the stream's length at the top of each pass, which is where the
        // next field's bits begin.
        position += field.packedBits;
        Sys::Printf(Sys::kLogInfo, "[%s] %d/%d bit_size=%d\n", field.key, static_cast<std::int32_t>(value),
                    static_cast<std::int32_t>(field.Get(readBack)), field.packedBits);
        // The last number is the span of the range, not its maximum: a field from -1 to 2 prints
        // 3.
        Sys::Printf(Sys::kLogInfo, "[%s] leasetbits = %d, Sys::Utility::MaxUintTraits<T>::value = %d\n", field.key,
                    field.packedBits,
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(field.maximum - field.minimum)));
    }
}

// Only swaps the state, so later updates run State_Idle; the page's work is done in the menu
// handlers.
bool DebugPellY2Setting::State_Entry() {
    m_state.Set(&DebugPellY2Setting::State_Idle);
    return false;
}

void DebugPellY2Setting::DefaultSetting(std::uint32_t) {
    m_copy = Sys::Setting::GetDefaultSetting();
    m_setting.Set(m_copy);
    m_bLoadError = false;
}

template <class Writer>
void DebugPellY2Setting::Save(const char* path) {
    m_setting.Set(m_copy);
    Writer writer(m_copy, path);
    Poll(writer);
    m_bLoadError = false;
}

// m_copy changes only when the read passes both error checks; otherwise it keeps its values.
template <class Reader>
void DebugPellY2Setting::Load(const char* path) {
    Reader reader(path);
    Poll(reader);
    if (reader.IsError()) {
        m_bLoadError = true;
    } else {
        // Held apart until IsError has been asked again, so that an error that shows up only while
        // the result is taken cannot reach m_copy.
        const SettingData read = reader.Get();
        m_bLoadError = reader.IsError();
        if (!m_bLoadError) {
            m_copy = read;
        }
    }
    // Reached after a failed load too: the live settings then become the copy as it stood before.
    m_setting.Set(m_copy);
}

void DebugPellY2Setting::SettingSave(std::uint32_t) {
    Save<SettingFileWriter>(kImagePath);
}

void DebugPellY2Setting::SettingLoad(std::uint32_t) {
    Load<SettingFileReader>(kImagePath);
}

void DebugPellY2Setting::SettingSaveLua(std::uint32_t) {
    Save<SettingLuaWriter>(kLuaPath);
}

void DebugPellY2Setting::SettingLoadLua(std::uint32_t) {
    Load<SettingLuaReader>(kLuaPath);
}

void DebugPellY2Setting::Apply(std::uint32_t) {
    m_setting.Set(m_copy);
}

bool DebugPellY2Setting::Draw() {
    DrawMenu();
    std::size_t width = kMinimumNameWidth;
    for (const SettingField& field : Sys::Setting::GetSettingFields()) {
        width = std::max(width, std::string_view(field.key).size());
    }
    m_fieldLines.clear();
    for (const SettingField& field : Sys::Setting::GetSettingFields()) {
        std::string line = field.key;
        // With a longest name of 12, each line is 13 characters and even that name ends in a
        // space. If all names are shorter than 8, the lines are 9 long. No name is cut, as width
        // is at least its length.
        line.resize(width + 1, ' ');
        m_fieldLines.push_back(std::move(line));
    }
    return true;
}

}  // namespace Mode
