// The folders of recorded movies under "sim:/data/pr_movie/", as the scene tools list them. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"

inline constexpr const char* kMovieRoot = "sim:/data/pr_movie/";
inline constexpr int kMovieListRows = 5;

/// The folder names in byte order; files and names that begin with "." are left out.
std::vector<std::string> FindMovieFolders();

/// A list of folders and its cursor, with the tools' keys.
class MovieFolderList {
public:
    MovieFolderList();

    /// Up and down by one, left and right by the shown rows. True when decide chose a folder (never on an empty
    /// list).
    bool StepKeys(const Mode::PadWords& pad);
    bool IsCancelled(const Mode::PadWords& pad) const;
    const std::string& GetChosen() const;
    bool IsEmpty() const { return m_names.empty(); }
    const std::vector<std::string>& GetNames() const { return m_names; }
    const CommonScrList2& GetCursor() const { return m_list; }
    /// "DATA [%3d/%3d]", an empty line, and the shown rows with their numbers.
    std::string Text() const;

private:
    std::vector<std::string> m_names;
    CommonScrList2 m_list;
};
