// The debug tasks' scrolling lists of texts, ten rows a page, walked with the pad; and a list of the files of a
// directory with their "sim:" paths. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "APP/Mode/Debug/TerminalTasks/Task.h"

namespace tlayout::debug {

class Selector {
public:
    static constexpr int kPageRows = 10;

    Selector() = default;
    explicit Selector(const char* first) { addItem(first); }
    virtual ~Selector() = default;

    virtual void addItem(const char* text) { m_items.emplace_back(text); }
    /// Cursor and page keep their values.
    virtual void clear() { m_items.clear(); }
    /// Up and down by one, left and right by ten, wrapping; only the first of them that is pressed acts.
    virtual void updateCursor(const PadWords& words);
    /// The cleared screen and the rows of the cursor's page.
    virtual void draw() const;

    int getCursor() const { return m_niCursor; }
    int getPage() const { return m_niPage; }
    int getCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<std::string>& getItems() const { return m_items; }
    /// The rows of the cursor's page, the cursor's marked with '>'.
    std::string describePage() const;

private:
    std::vector<std::string> m_items;
    int m_niCursor = 0;
    int m_niPage = 0;
};

class FileSelector final : public Selector {
public:
    /// The entries of a plain directory whose names contain `pattern` (all for null), in the order it gives them;
    /// the list and the paths are replaced and the cursor goes to 0. A null path changes nothing and answers 0.
    int setDirectory(const char* path, const char* pattern);
    /// The "sim:" path at the cursor, or null when there is none.
    const char* getSelectedPath() const;
    /// That path from the last `separator` on, cut at the first ".ZQD"; the whole path when it holds no separator.
    std::optional<std::string> getSelectedBaseName(const char* separator) const;

private:
    std::vector<std::string> m_paths;
};

}  // namespace tlayout::debug
