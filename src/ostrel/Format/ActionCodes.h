// The byte code of movie scripts, shared by the interpreter and the script compiler.
//
// A record is one code byte; from kFirstLongAction up it goes on with a 16-bit length and that many bytes of data.
// Numbers are little-endian, and a string operand is an index into the movie's symbol list.
#pragma once

#include "ostrel/Support/Types.h"

namespace ostrel {

inline constexpr ui8 kFirstLongAction = 0x80;
inline constexpr size_type kLongActionHeaderSize = 3;

/// The comments give a long action's data with its widths in bits. An action that is not implemented is reported and
/// skipped; a code that is not listed is reported and ends the block.
enum class ActionCode : ui8 {
    End = 0x00,
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,  ///< Not implemented.
    StopSounds = 0x09,     ///< Not implemented.
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    CloneSprite = 0x24,
    RemoveSprite = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,  ///< Not implemented.
    EndDrag = 0x28,    ///< Not implemented.
    StringLess = 0x29,
    Throw = 0x2A,         ///< Not implemented.
    CastOp = 0x2B,        ///< Not implemented.
    ImplementsOp = 0x2C,  ///< Not implemented.
    RandomNumber = 0x30,
    MBStringLength = 0x31,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,  ///< Not implemented.
    MBStringExtract = 0x35,
    MBCharToAscii = 0x36,
    MBAsciiToChar = 0x37,
    Delete = 0x3A,   ///< Pushes undefined.
    Delete2 = 0x3B,  ///< Pushes nothing.
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,  ///< Not implemented.
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    Enumerate2 = 0x55,  ///< Not implemented.
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    StringGreater = 0x68,
    Extends = 0x69,
    GotoFrame = 0x81,        ///< Frame from 0 (16).
    GetURL = 0x83,           ///< URL and window, each as NUL-terminated text.
    StoreRegister = 0x87,    ///< Register (8).
    ConstantPool = 0x88,     ///< Skipped.
    WaitForFrame = 0x8A,     ///< Not implemented.
    SetTarget = 0x8B,        ///< Symbol (16).
    GoToLabel = 0x8C,        ///< Symbol (16).
    WaitForFrame2 = 0x8D,    ///< Not implemented.
    DefineFunction2 = 0x8E,  ///< See FunctionFlag.
    Try = 0x8F,              ///< Not implemented.
    With = 0x94,             ///< Size of the body that follows the record (16).
    Push = 0x96,             ///< Values, each a PushType and its data.
    Jump = 0x99,             ///< Offset from the record's end (16, signed).
    GetURL2 = 0x9A,          ///< Method (8), ignored.
    DefineFunction = 0x9B,   ///< Name (16), parameter count (16), their symbols (16 each), body size (16).
    If = 0x9D,               ///< As Jump.
    Call = 0x9E,             ///< Not implemented.
    GotoFrame2 = 0x9F,       ///< Flags (8): kGotoPlayFlag.
};

enum class PushType : ui8 {
    String = 0,  ///< Symbol (16).
    Float = 1,
    Null = 2,
    Undefined = 3,
    Register = 4,    ///< Register (8).
    Boolean = 5,     ///< One byte.
    Double = 6,      ///< Narrowed to a float.
    Integer = 7,     ///< Signed (32). Argument counts must be of this type.
    Constant8 = 8,   ///< Symbol (8).
    Constant16 = 9,  ///< Symbol (16).
};

/// The flags of DefineFunction2, whose data is: name (16; the empty symbol pushes the function instead of naming it),
/// parameter count (16), register count (8), flags (16), for each parameter a register (8; 0 for none) and a symbol
/// (16), and the size of the body that follows the record (16).
///
/// Preloaded values take the registers from 1 up, in the order below. What is neither preloaded nor suppressed becomes
/// a local variable, unless the flags are 0.
enum FunctionFlag : ui16 {
    kPreloadThis = 0x0001,
    kSuppressThis = 0x0002,
    kPreloadArguments = 0x0004,  ///< Always null.
    kSuppressArguments = 0x0008,
    kPreloadSuper = 0x0010,
    kSuppressSuper = 0x0020,
    kPreloadRoot = 0x0040,
    kPreloadParent = 0x0080,
    kPreloadGlobal = 0x0100,
};

/// What a function made by DefineFunction gets.
inline constexpr ui16 kPlainFunctionFlags = kSuppressThis | kSuppressArguments | kSuppressSuper;

/// GotoFrame2 leaves the clip as it was, playing or not, instead of stopping it.
inline constexpr ui8 kGotoPlayFlag = 0x01;

/// A URL that starts so names a command of the game.
inline constexpr char kCommandPrefix[] = "FSCommand:";

}  // namespace ostrel
