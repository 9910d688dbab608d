// How the rig has the game server program run the maker's log server beside it, so that the log server's certificate
// comes from the authority that the cabinets check, and how the program reports what it takes.
#pragma once

namespace rig {

/// In the server's directory: the credential that the log server takes, readable by its owner alone. Without the
/// file no log server runs.
inline constexpr char kLogCredentialFile[] = "log-credential";
/// The environment variable that holds the log server's port in decimal.
inline constexpr char kLogPortVariable[] = "GAME_SERVER_LOG_PORT";
/// In the server's directory: each file taken, under its own name.
inline constexpr char kLogUploadFolder[] = "uploads";
/// Begins the line of output for each file taken, followed by its name and its size in bytes.
inline constexpr char kLogUploadLine[] = "# log upload ";

}  // namespace rig
