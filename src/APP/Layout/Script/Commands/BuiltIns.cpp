/*
 * Runs one script line's built-in command and reports whether the line is done. Execute first
 * offers the command to RunWaiting, whose commands can answer false to be called again; whatever
 * that does not know goes to RunAtOnce and is done in the same call. The object itself holds no
 * progress: the run, the cursor and the step are references into the script, so they outlast it.
 * The helpers at the end read the line's arguments and find loaded layouts by name.
 */
#include "APP/Layout/Script/Commands/BuiltIns.h"

#include <algorithm>

using script::Command;

bool LayoutScript::BuiltIns::Execute(Command command) {
    // Three answers are possible: true is done, false is to be called again, and no value means
    // that the command is not a waiting one. The test is therefore for a value, not for true.
    if (const std::optional<bool> done = RunWaiting(command)) {
        return *done;
    }
    RunAtOnce(command);
    return true;
}

/// A jumping command that is entered with a step has been returned to, or has found no label: it is done.
std::optional<bool> LayoutScript::BuiltIns::RunWaiting(Command command) {
    const bool jumped = m_step != 0;
    // clang-format off
    switch (command) {
    // With a step set, the right side is skipped, so a line that has been returned to does not
    // jump a second time. The same holds for the commands down to SwBtnCoin.
    case Command::Goto:                return jumped || JumpOrPass(Label(1));
    case Command::Return:              return jumped || Return();
    case Command::Switch:              return jumped || Switch();
    case Command::SwGameInfo:          return jumped || SwitchOnGameInfo();
    case Command::SwVal:               return jumped || SwitchOnVariable();
    case Command::SwTimeUp:            return jumped || SwitchOnTimeUp();
    case Command::SwBtn:               return jumped || SwitchOnButton(false);
    case Command::SwBtnCoin:           return jumped || SwitchOnButton(true);
    case Command::Wait:                return Wait();
    case Command::Fwait:               return WaitFrames();
    case Command::Select:              return Select();
    case Command::WindowMode:          return Window();
    case Command::Tutorial:            return Tutorial();
    case Command::SyncOpeBusy:         return !IsBusy();
    case Command::SyncPreLoad:         return SyncPreload();
    case Command::InitPreLoad:
    case Command::TermPreLoad:         return ReleaseAll();
    // Waits for every layout of that name, not just the last. If none has the name, all_of is true
    // and the line passes at once.
    case Command::SyncLoad:            return std::ranges::all_of(AllSlots(1), &Slot::registered);
    case Command::SetLayoutDisp:       return SetDisplay();
    case Command::In:                  return In();
    case Command::Out:                 return Out();
    case Command::CreateRenderTexture: return CreateRenderTexture();
    case Command::TermRenderTexture:   return TermRenderTexture();
    case Command::SysFade:             return Fade();
    default:                           return std::nullopt;
    }
    // clang-format on
}

void LayoutScript::BuiltIns::RunAtOnce(Command command) {
    // clang-format off
    switch (command) {
    case Command::StGameInfo:          return m_script.SetGameInfoVal(Text(1), NumberOrLocal(2));
    case Command::SetGameInfoLastSel:  return m_script.SetGameInfoVal(Text(1), m_cursor.position);
    case Command::SetVal:              return SetVariable();
    case Command::SetText:             return SetText();
    // Both arguments go in as written; Text would put them through GetNameStr first.
    case Command::SetNameStr:          return m_script.SetNameStr(Written(1), Written(2));
    case Command::SkipFlag:            return SetSkipMask();
    case Command::SetTimer:            return SetTimer();
    case Command::StOpeBusyVal:        return AddBusyCondition();
    case Command::RstOpeBusyVal:       return m_run.busyConditions.clear();
    case Command::Load:                return Load();
    case Command::LoadBack:            return LoadInto(kBackGroup);
    case Command::LoadCenter:          return LoadInto(kCenterGroup);
    case Command::LoadTop:             return LoadInto(kTopGroup);
    case Command::StPreLoad:           return AddPreload();
    case Command::UpdLayout:           return UpdateOnce();
    case Command::SetLayoutUpd:        return SetUpdating();
    case Command::SetOutNo:            return SetOutValue();
    // These three share a handler, which needs the command to tell them apart.
    case Command::StHedderTitle:
    case Command::UnlockCoverType:
    case Command::SetBGType:           return SetCommonMenu(command);
    case Command::SetRenderTexture:    return SetRenderTexture();
    case Command::RemoveMenuCar:       return ScriptLinks::Get().removeMenuCar(Number(1));
    case Command::ChgSelfCar:          return ChangeSelfCar();
    case Command::SetAura:             return SetAura();
    case Command::PlaySE:              return PlayNamedTone();
    case Command::PlaySEOfBank:        return m_script.PlaySEOfBank(Number(1), Number(2));
    case Command::PlaySELoop:          return m_script.PlaySELoop(Number(1), Number(2));
    case Command::PlaySELoopOfBank:    return PlayLoopOfBank();
    case Command::StopSELoop:          return StopLoop();
    case Command::PlaySEDecide:        return m_script.PlaySEDecide();
    case Command::PlaySECancel:        return m_script.PlaySECancel();
    case Command::PlaySEMove:          return m_script.PlaySEMove();
    case Command::PlaySEcycle:         return StartSoundCycle();
    case Command::StopSEcycle:         return StopSoundCycle();
    case Command::PlayBGM:             return PlayMusic();
    case Command::StopBGM:             return StopMusic();
    case Command::CtlBtnLamp:          return SetButtonLamp();
    case Command::SetNetIcon:          return SetNetIcon();
    case Command::StopOkao:            return StopOkao();
    // Does nothing, yet Execute still answers true, so such a line never holds up the script.
    default:                           return;  // Label and SetClickParam.
    }
    // clang-format on
}

std::string_view LayoutScript::BuiltIns::Written(int number) const {
    // With three arguments, 3 reads index 2, while 0 and 4 give an empty text. A command can thus
    // ask for an argument that was left out without checking first.
    const bool given = number >= 1 && number <= std::ssize(m_line.arguments);
    return given ? m_line.arguments[number - 1] : std::string_view();
}

std::optional<std::string> LayoutScript::BuiltIns::After(int number, std::string_view prefix) const {
    const std::string text = Text(number);
    // No value means that the prefix is absent; an argument that is just the prefix gives an empty
    // string. With the prefix "x", "x12" gives "12", "x" gives "" and "12" gives no value.
    return text.starts_with(prefix) ? std::optional(text.substr(prefix.size())) : std::nullopt;
}

std::vector<LayoutScript::Slot*> LayoutScript::BuiltIns::AllSlots(int number) const {
    const std::string name = Text(number);
    // A copy, so that erasing the other names leaves the script's list as it is. The order is
    // kept, which LastSlot and LastGroupsSlot rely on, and the pointers still lead to the script's
    // own slots.
    std::vector<Slot*> slots = m_script.m_layouts;
    std::erase_if(slots, [&name](const Slot* slot) { return slot->name != name; });
    return slots;
}

LayoutScript::Slot* LayoutScript::BuiltIns::LastSlot(int number) const {
    const std::vector<Slot*> slots = AllSlots(number);
    return slots.empty() ? nullptr : slots.back();
}

LayoutScript::Slot* LayoutScript::BuiltIns::LastGroupsSlot(int number) const {
    const std::vector<Slot*> slots = AllSlots(number);
    // For slots of one name in groups A, B, B this gives the second, where LastSlot gives the
    // third; for A, B, A it gives the first. The search cannot fail, since the last slot matches
    // its own group, so the result may be dereferenced.
    return slots.empty() ? nullptr : *std::ranges::find(slots, slots.back()->group, &Slot::group);
}

bool LayoutScript::BuiltIns::Enter() {
    if (m_step != 0) {
        return false;
    }
    // Written through to the script's step, so the next object made for the same line finds it and
    // Enter answers false. A command can do its setup behind Enter and only wait in later calls.
    m_step = 1;
    return true;
}
