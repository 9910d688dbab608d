// The text of a menu script and its vocabulary, for the interpreter and for the tool that checks the scripts.
//
// A line is a command word and its arguments, separated by commas. Nothing is quoted or trimmed, not even a carriage
// return, and a line whose first token is no command is a comment.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace script {

inline constexpr size_t kMaxLines = 1024;  ///< Of commands.
inline constexpr size_t kMaxArguments = 16;
inline constexpr size_t kMaxTokenBytes = 127;

/// The name string in which a cancelled selection leaves its argument 7.
inline constexpr std::string_view kCancelNextName = "lbl_cancel_next_lbl";

/// The built-in commands. A host's own follow from Count on.
enum class Command : int {
    Load,
    LoadBack,
    LoadCenter,
    LoadTop,
    InitPreLoad,
    StPreLoad,
    SyncPreLoad,
    TermPreLoad,
    In,
    Out,
    Select,
    SkipFlag,
    Wait,
    Fwait,
    SetText,
    SetVal,
    Label,
    Switch,
    Goto,
    StGameInfo,
    SetGameInfoLastSel,
    SwGameInfo,
    SwBtn,
    SwBtnCoin,
    StOpeBusyVal,
    RstOpeBusyVal,
    SyncOpeBusy,
    UpdLayout,
    SetLayoutUpd,
    SyncLoad,
    SetRenderTexture,
    CreateRenderTexture,
    SetOutNo,
    SetNameStr,
    Return,
    SwVal,
    SetLayoutDisp,
    SwTimeUp,
    StHedderTitle,
    SetBGType,
    SysFade,
    TermRenderTexture,
    SetTimer,
    RemoveMenuCar,
    ChgSelfCar,
    SetClickParam,
    UnlockCoverType,
    SetNetIcon,
    CtlBtnLamp,
    SetAura,
    PlaySE,
    PlaySEOfBank,
    PlaySELoop,
    PlaySELoopOfBank,
    StopSELoop,
    PlaySEDecide,
    PlaySECancel,
    PlaySEMove,
    PlaySEcycle,
    StopSEcycle,
    PlayBGM,
    StopBGM,
    WindowMode,
    Tutorial,
    StopOkao,
    Count,
};

// The words of the language. A word's position is its number.
extern const std::span<const std::string_view> kCommandWords;
extern const std::span<const std::string_view> kToneNames;   ///< Of the system bank.
extern const std::span<const std::string_view> kLayerKinds;  ///< Of the layer manager.
extern const std::span<const std::string_view> kMusicKinds;
extern const std::span<const std::string_view> kBackgroundTypes;
extern const std::span<const std::string_view> kFadeKinds;  ///< The four fade types, and one more.

/// -1 when the list lacks it.
int FindWord(std::span<const std::string_view> words, std::string_view word);

/// Every piece between the separators, the empty ones too.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// Blanks, a sign and as many digits as there are; 0 without any. It saturates.
int ReadNumber(std::string_view token);

/// As layouts are named once they are loaded.
std::string ToUpper(std::string_view name);

}  // namespace script
