/*
 * Holds the one title table, fills it from a file and finds titles by group and key. load reads
 * the file and hands its bytes to Parse, which accepts the table as a whole or leaves it empty.
 * Find then turns a group and a range of keys into a title's code, the record's index.
 */
#include "APP/Game/PlayState/Honor/HonorManager.h"

#include <algorithm>

#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"

namespace Game {
namespace {

std::optional<HonorManager> g_instance;

// The group must be a known one, and each line must end in a zero, since the lines are handed out
// as C strings.
bool IsSound(const HonorRecord& title) {
    return static_cast<uint32_t>(title.group) < kHonorGroupCount &&
           std::ranges::all_of(title.lines, [](const auto& line) { return line.back() == '\0'; });
}

}  // namespace

// A second call returns the table that exists, with its titles.
HonorManager& HonorManager::create() {
    return g_instance ? *g_instance : g_instance.emplace();
}

void HonorManager::del() {
    g_instance.reset();
}

HonorManager* HonorManager::GetInstance() {
    return g_instance ? &*g_instance : nullptr;
}

bool HonorManager::load(std::string_view path) {
    Sys::File::Handle file;
    Sys::File::LoadSync(path, file);
    const bool loaded = Parse(file.GetBytes());
    Sys::File::FreeData(file);
    if (!loaded) {
        Sys::Printf(Sys::kLogError, "HonorManager::load() faild \n");
    }
    return loaded;
}

bool HonorManager::Parse(common::ByteSpan file) {
    common::ByteReader reader(file);
    const auto header = reader.Read<HonorFileHeader>();
    m_titles = reader.ReadArray<HonorRecord>(header.count);
    // One bad record is enough to refuse the file, because dropping it alone would shift the codes
    // of the titles behind it.
    if (!reader.IsOk() || header.magic != HonorFileHeader::kMagic || !std::ranges::all_of(m_titles, IsSound)) {
        release();
        return false;
    }
    return true;
}

int HonorManager::GetCount(int group) const {
    return static_cast<int>(std::ranges::count(m_titles, static_cast<HonorGroup>(group), &HonorRecord::group));
}

std::optional<uint32_t> HonorManager::Find(HonorGroup group, uint32_t firstKey, uint32_t lastKey) const {
    // Runs backwards, so the highest code wins when several titles match. Ranges need only
    // overlap: a title with keys 10 to 20 matches a search from 15 to 30. An empty table ends the
    // loop at once.
    for (size_t code = m_titles.size(); code-- > 0;) {
        const HonorRecord& title = m_titles[code];
        if (title.group == group && title.firstKey <= lastKey && title.lastKey >= firstKey) {
            return code;
        }
    }
    return std::nullopt;
}

}  // namespace Game
