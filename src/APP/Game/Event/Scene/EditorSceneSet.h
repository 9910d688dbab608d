// The editor's save and load of a scene's "Scene.Lua", "Environment.Lua" and, from a preview folder,
// "MovieParam.xmlt", into the scene's settings. Main thread.
#pragma once

#include "APP/Game/Event/Scene/EventSceneData.h"

/// The folder that holds a scene's set: "data/Scene/" + its folder, or the override folder when one is set.
std::string EditorSceneFolder(const EventSceneInfo& info);
/// False when a file could not be written.
bool saveEditorSceneSet(const EventSceneInfo& info);
/// Without a "Scene.Lua" the settings take their defaults.
void loadEditorSceneSet(EventSceneInfo& info);
