// The interpreter's own commands. One object serves one call of one line.
#pragma once

#include <optional>

#include "APP/Layout/Script/LayoutScript.h"

/// A command that may take several frames answers whether its line is done, and keeps its progress in the step.
/// Arguments count from 1.
class LayoutScript::BuiltIns {
public:
    BuiltIns(LayoutScript& script, const Line& line)
        : m_script(script), m_run(script.m_run), m_cursor(script.m_cursor), m_step(script.m_step), m_line(line) {}

    bool Execute(script::Command command);

private:
    /// The labels of swBtn and swBtnCoin, from the first.
    enum KeyLabel { kRight, kLeft, kAccel, kBrake, kView, kVs, kTimeUp, kCredit };

    std::optional<bool> RunWaiting(script::Command command);
    void RunAtOnce(script::Command command);

    /// Empty beyond the line's last.
    std::string_view Written(int number) const;
    std::string Text(int number) const { return std::string(m_script.GetNameStr(Written(number))); }
    int Number(int number) const { return script::ReadNumber(Text(number)); }
    int Label(int number) const { return m_script.FindLabel(Text(number)); }
    /// The rest of an argument that begins with the prefix.
    std::optional<std::string> After(int number, std::string_view prefix) const;

    /// A name that is loaded twice means the last layout to most commands, and the last group's first to the others.
    Slot* LastSlot(int number) const;
    Slot* LastGroupsSlot(int number) const;
    std::vector<Slot*> AllSlots(int number) const;

    /// True on the line's first call, which it notes.
    bool Enter();

    // FlowCommands.cpp
    bool Jump(int line);
    bool JumpOrPass(int line);
    bool Return();
    int LabelByValue(int value, int firstLabel) const;
    bool Switch();
    bool SwitchOnGameInfo();
    bool SwitchOnVariable();
    bool SwitchOnTimeUp();
    bool Wait();
    bool WaitFrames();
    int NumberOrLocal(int number) const;
    void SetVariable();
    void SetText();

    // SelectCommands.cpp
    bool Select();
    void BeginChoice(Slot* layout);
    void MoveCursor();
    bool StepRight(bool wrap);
    bool StepLeft(bool wrap);
    bool IsSkipped(int choice) const;
    void ShowCursor();
    bool TakeDecision();
    bool Cancel();
    bool Window();
    void CloseWindow();
    bool Tutorial();
    bool SwitchOnButton(bool withCredit);
    int ChooseKeyLabel(int firstLabel) const;
    bool IsKey(std::uint32_t key) const;
    bool IsCountdownOver() const;
    void StartCountdown(int count);
    void SaveCountdown();
    void SetTimer();
    void SetSkipMask() { m_cursor.skipMask = static_cast<std::uint32_t>(Number(1)); }
    void AddBusyCondition();
    bool IsBusy() const;

    // LayoutCommands.cpp
    void Load();
    void LoadInto(Group group);
    void AddPreload();
    bool SyncPreload();
    bool ReleaseAll();
    bool SetDisplay();
    bool In();
    void BringCoverIn();
    void StartHeaderCountdown(int count);
    bool Out();
    bool OutOfAll();
    void UpdateOnce();
    void SetUpdating();
    void SetOutValue();
    void SetCommonMenu(script::Command command);
    void SetRenderTexture();
    bool CreateRenderTexture();
    void AssignRenderTexture(int number, int renderId);
    bool TermRenderTexture();
    void ChangeSelfCar();
    void SetAura();

    // EffectCommands.cpp
    void PlayNamedTone();
    void PlayLoopOfBank();
    void StopLoop();
    void StartSoundCycle();
    void StopSoundCycle() { m_run.soundCycle.on = false; }
    void PlayMusic();
    void StopMusic();
    bool Fade();
    void SetButtonLamp();
    void SetNetIcon();
    void StopOkao();

    LayoutScript& m_script;
    Run& m_run;
    Cursor& m_cursor;
    int& m_step;
    const Line& m_line;
};
