// The stdio functions through which streams read unless the game installs its own.
#pragma once

namespace QO::Sound2 {

/// Does nothing when an open function is installed already.
void InstallDefaultFileFunctions();

void CloseDefaultFiles();

}  // namespace QO::Sound2
