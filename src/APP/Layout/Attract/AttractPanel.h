// What the attract screen's panels share: the numbered steps of a panel, and how a panel puts a texture into a picture
// of its movie. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class LayoutFlash;

namespace Mode {
class MenuCarUtilEx;
}

namespace attract {

/// The modes of a panel's Go.
enum PanelMode : int { kModeStart = 0, kModeEnd = 1, kModeIdle = 2, kModeCreate = 3, kModeRemove = 4, kModeDisp = 5 };

/// Of a panel's car pictures.
enum CarState : int { kNoCars = 0, kCarsCreating = 1, kCarsRemoving = 2, kCarsShown = 3 };

/// Puts the texture in place of the movie's picture of that name; false when the movie has no such picture.
bool SetPicture(LayoutFlash& movie, const std::string& picture, std::uint32_t texture);
/// The movie has content, and so a table of its pictures.
bool HasPictures(const LayoutFlash& movie);
/// The texture of the menu scene's render, once it has been drawn; -1 before.
int GetDrawnRenderTexture(int render);
/// The work still loads its cars. Without the menu scene no car can come, and the panel goes on without a picture.
bool IsCarWorkLoading(const Mode::MenuCarUtilEx& works);
/// A menu text by name.
void SetText(const std::string& name, const std::string& text);

}  // namespace attract
