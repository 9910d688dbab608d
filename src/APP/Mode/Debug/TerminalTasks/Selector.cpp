#include "APP/Mode/Debug/TerminalTasks/Selector.h"

#include <dirent.h>

#include <cstring>
#include <memory>

namespace tlayout::debug {
namespace {

constexpr char kSimPrefix[] = "sim:";
constexpr char kMovieSuffix[] = ".ZQD";

}  // namespace

void Selector::updateCursor(const PadWords& words) {
    const int count = getCount();
    if (count == 0) {
        return;
    }
    const auto wrapped = [count](int cursor) { return cursor < 0 ? count - 1 : (cursor >= count ? 0 : cursor); };
    if ((words.pressed & kKeyUp) != 0) {
        m_niCursor = wrapped(m_niCursor - 1);
    } else if ((words.pressed & kKeyDown) != 0) {
        m_niCursor = wrapped(m_niCursor + 1);
    } else if ((words.pressed & kKeyTenUp) != 0) {
        m_niCursor = wrapped(m_niCursor - kPageRows);
    } else if ((words.pressed & kKeyTenDown) != 0) {
        m_niCursor = wrapped(m_niCursor + kPageRows);
    }
    m_niPage = m_niCursor / kPageRows;
}

std::string Selector::describePage() const {
    std::string text;
    const int first = m_niPage * kPageRows;
    for (int row = first; row < first + kPageRows && row < getCount(); ++row) {
        text += row == m_niCursor ? "> " : "  ";
        text += m_items[static_cast<std::size_t>(row)];
        text += '\n';
    }
    return text;
}

void Selector::draw() const {
    drawTaskStatus(describePage());
}

int FileSelector::setDirectory(const char* path, const char* pattern) {
    if (path == nullptr) {
        return 0;
    }
    clear();
    m_paths.clear();
    // Not every entry: the directory's own and its parent pass the filter like any other name.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(path), closedir);
    if (directory) {
        while (const dirent* entry = readdir(directory.get())) {
            if (pattern == nullptr || std::strstr(entry->d_name, pattern) != nullptr) {
                addItem(entry->d_name);
            }
        }
    }
    for (const std::string& item : getItems()) {
        m_paths.push_back(kSimPrefix + std::string(path) + item);
    }
    return getCount();
}

const char* FileSelector::getSelectedPath() const {
    const int cursor = getCursor();
    if (cursor < 0 || cursor >= static_cast<int>(m_paths.size())) {
        return nullptr;
    }
    return m_paths[static_cast<std::size_t>(cursor)].c_str();
}

std::optional<std::string> FileSelector::getSelectedBaseName(const char* separator) const {
    const char* path = getSelectedPath();
    if (path == nullptr) {
        return std::nullopt;
    }
    std::string name(path);
    if (const std::size_t last = name.rfind(separator); last != std::string::npos) {
        name.erase(0, last);
    }
    if (const std::size_t movie = name.find(kMovieSuffix); movie != std::string::npos) {
        name.erase(movie);
    }
    return name;
}

}  // namespace tlayout::debug
