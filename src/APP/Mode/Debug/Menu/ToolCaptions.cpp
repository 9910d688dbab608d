/*
 * Builds the caption of an open tool from a table of keys and the menu's own names, and paints it
 * over a band at the bottom of the frame. DrawToolCaption looks the mode up, puts the text into
 * g_caption and pushes a callback onto the renderer's post packet. The text is read only when that
 * callback runs, so it lives in a file-level string and not in a local of the caller. A mode
 * without a row in kTools gets no caption, even if the menu lists it.
 */
#include "APP/Mode/Debug/Menu/ToolCaptions.h"

#include <algorithm>
#include <iterator>

#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Render/Render.h"
#include "engine/Display/Viewport.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

/// Every tool's keys, as docs/developer.md, docs/car-tools.md and docs/event-editor.md give them at length.
struct ToolKeys {
    int id;
    const char* name;  ///< For the tools that the menu does not list; null takes the menu's name.
    const char* keys;
};

// A null name is meant for an id that DebugMenu::kPages lists; without a menu entry the caption
// falls back to "TOOL". Ids have to be unique, because the search stops at the first match, while
// the order of the rows does not matter to it.
constexpr ToolKeys kTools[] = {
    {16, "NETWORK DUMMY", "plays ghost battles by itself with the test card of its board"},
    {18, nullptr, "re-enters itself every 601st frame"},
    {19, nullptr, "Up/Down choose  Left/Right the car's value  Enter next level  Space back"},
    {20, nullptr, "Enter decide  Space back  Up/Down choose  Left/Right a page  Z the menu  E: information"},
    {21, nullptr, "loads the shader banks"},
    {22, nullptr, "E the edit mode: camera, light, model, course values  arrows, Z, Space, X, Enter, C, V, N, B"},
    {23, nullptr, "Up/Down the slot  Enter open it: 0 the event editor, 7 preview, 8 movie, 9 car copy, 10 braking"},
    {26, nullptr, "Up/Down the car effect tool (EFF_CAR_SPOT_LIGHT, EFF_PARTICLE)"},
    {27, nullptr, "Up/Down choose  Enter next level  Space back  N the scene on the start row"},
    {28, nullptr, "Up/Down the row  Enter run it  Space close the page"},
    {29, "COURSE VIEW", "Q pause  E the debug camera  V the load to the log"},
    {30, "MAP VIEWER",
     "E the camera  Space faster  Enter slower  X brake  Z a point  Left/Right the branch  B display"},
    {31, nullptr, "Up/Down the maker  B the player's cars  N the rivals'  Enter next  X back"},
    {32, "CAR VIEWER", "Q/E the page  first stick orbit  C/V distance  B+N the camera  see docs/car-tools.md"},
    {33, nullptr, "Up/Down choose  Enter open or play  Space stop  Z back  X the volume mode  C, B, N, V volumes"},
    {34, nullptr, "Q writes TEST START and TEST END"},
    {35, nullptr, "Up/Down choose  Enter load and show  Space back to the list"},
    {36, nullptr, "Up/Down choose  Enter play  B held the glyph cache  V the load  R a capture"},
    {38, nullptr, "times an empty performance section"},
    {39, nullptr, "arrows move the probe  Z/Space lower, raise the view"},
    {40, nullptr,
     "Up/Down the folder  Enter load and check  N/B the model  R the camera  Q all  E textures  Space back"},
    {41, nullptr, "B/N the pause between upload pieces  C/V their size"},
    {42, nullptr, "the mouse moves the cross, its button throws a model  Up/Down its depth"},
    {43, nullptr, "Left/Right the sphere  Up/Down their count  Enter the order  Z hide"},
    {44, nullptr, "Up/Down the set or pattern  Enter load  Left/Right the second model  R the height  E back"},
    {45, nullptr, "Up/Down the row  Enter run it  Space close the page"},
    {46, nullptr, "Up/Down the item  Left/Right its value  Enter next page  Space back  B, C, V, N the switches"},
    {52, nullptr, "Enter by car type  Space by sound set  Up/Down, Left/Right choose  X start  Z stop  N, B, C"},
    {53, nullptr, "Up/Down choose  Enter open: terminal screens, two layout samples, user unlock, take-over"},
    {56, "ENTRY TEST", "Up/Down the item  Left/Right its value  C, N, B the link  Enter on  Q a credit  E entry"},
    {57, nullptr, "Up/Down choose  Enter play  Z read again  Q pause  C hide, B out, N in"},
    {58, nullptr, "Z movie or free cars  Enter next movie  C next car  B remove  Left/Right part  X kinds  Up/Down"},
    {59, nullptr, "Up/Down the value  Left/Right change it  N/B plate  V/C picture  T/R convention  Q/E awards"},
    {60, nullptr, "Up/Down choose  Left/Right the value  Enter next page  Space back  Z the player's car"},
    {61, nullptr, "Up/Down the board  Left/Right the pcb id  Enter restart the network  Space stop  X service test"},
    {62, "SERVICE TEST", "Up/Down the card or test  Left/Right by ten  Enter send"},
    {63, nullptr, "Space start/end choices  Enter deny/allow  Z challenger  Left/Right choose  X held assist"},
    {64, nullptr, "touch the IC card, then insert the old magnetic card"},
    {65, nullptr, "Up/Down the row  Enter raise  X lower  N a random default ghost"},
    {66, nullptr, "Up/Down choose  Enter open: bookkeeping, thread test, word filter"},
    {67, nullptr, "Space the mini game sample  X leave"},
    {68, nullptr, "Up/Down the kind  Enter its items  X error lists  Left/Right which  Space back  Z save"},
    {69, nullptr, "Up/Down the movie  Enter play  Space stop"},
    {70, nullptr, "Enter open the check  Space selection or menu  N/B the car  Up/Down row  Left/Right value  Z start"},
    {71, nullptr, "Up/Down choose  Left/Right by ten  Enter start  Up+Enter end  Up+Q leave"},
};

// DescribeToolKeys appends this to the keys of each tool, so the rows above leave the chord out.
constexpr const char* kExitKeys = "E held + Q: back to the debug menu";
constexpr int kCaptionColumn = 6;
constexpr int kCaptionRow = 38;  ///< Text cells from the top: the bottom of a 768-line screen.

// The pointer refers into the constant table and so stays valid for the whole run; null means that
// the mode has no caption.
const ToolKeys* FindTool(ModeId id) {
    const auto found = std::ranges::find(kTools, static_cast<int>(id), &ToolKeys::id);
    return found == std::end(kTools) ? nullptr : found;
}

// Walks all slots, including the end markers and the empty ones after them; the null check on the
// name keeps an id of kModeNone from matching those. Mode 53 stands on two pages, and the first
// hit is enough because both call it DEBUG_CORROW_T.
const char* MenuName(ModeId id) {
    for (const DebugMenu::Page& page : DebugMenu::kPages) {
        for (const DebugMenuEntry& entry : page) {
            if (entry.id == id && entry.name != nullptr) {
                return entry.name;
            }
        }
    }
    return nullptr;
}

/// The caption of the frame, which the post packet draws at its end.
std::string g_caption;

/// Pixels from the bottom of the screen that the caption's band covers.
constexpr float kBandHeight = 102.0f;

/// The band is cleared first: not every tool clears the whole screen, and the caption of the tool before would show
/// through. Called inside the post packet's draw list, which it leaves open as it found it.
void DrawCaption() {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    qoDrawGetScissor(&x, &y, &width, &height);
    // Copied before the band's black is set, so that the clear colour in force can be put back
    // right after the clear.
    const qoColor clear = QO::System::ClearState::Get().colour;
    // The scissor is changed only between draw lists: the open list is ended, and a new one begins
    // under the narrow scissor, so that the clear touches just the band. The last three calls do
    // the same with the saved rectangle, and what follows in the packet draws to the full area
    // again.
    qoDrawEnd();
    qoDrawSetScissor(x, y, width, kBandHeight);
    qoDrawBegin();
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawClear(qoClearColor);
    qoDrawSetClearColor(clear.r, clear.g, clear.b, clear.a);
    ToolPage::DrawPanel(g_caption, kCaptionColumn, kCaptionRow);
    qoDrawEnd();
    qoDrawSetScissor(x, y, width, height);
    qoDrawBegin();
}

}  // namespace

std::string NameTool(ModeId id) {
    const ToolKeys* tool = FindTool(id);
    if (tool == nullptr) {
        return {};
    }
    // The row's own name comes first, then the menu's, then "TOOL". Row 29 gives "COURSE VIEW
    // (29)"; row 33 has a null name and gives "DEBUG_SOUND (33)" from the menu.
    const char* name = tool->name != nullptr ? tool->name : MenuName(id);
    return std::string(name != nullptr ? name : "TOOL") + " (" + std::to_string(tool->id) + ")";
}

std::string DescribeToolKeys(ModeId id) {
    const ToolKeys* tool = FindTool(id);
    return tool == nullptr ? std::string() : std::string(tool->keys) + "\n" + kExitKeys;
}

void DrawToolCaption(ModeId id) {
    const std::string name = NameTool(id);
    Sys::Render* render = Sys::Render::GetInstance();
    // An empty name serves as the test for a mode that is not a tool: for a row of the table
    // NameTool at least adds the id, so its result is not empty there.
    if (name.empty() || render == nullptr) {
        return;
    }
    // For mode 33 this makes three lines: "DEBUG_SOUND (33)", its keys, and the exit chord. The
    // text must be complete before the push, as the callback captures nothing and reads g_caption
    // when it runs.
    g_caption = name + "\n" + DescribeToolKeys(id);
    render->GetPostPacket().Push([] { DrawCaption(); });
}

}  // namespace Mode
