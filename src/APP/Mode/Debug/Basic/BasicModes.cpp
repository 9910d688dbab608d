#include "APP/Mode/Debug/Basic/BasicModes.h"

#include <cstdio>

#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Math/Math.h"
#include "engine/Model/Model.h"
#include "engine/Program/Shader.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr float kNear = 0.1f;
constexpr float kFar = 150000.0f;
constexpr float kViewportDepth = 1000.0f;
constexpr int kShaderGroup = 0;
constexpr int kTestBank = 0;
constexpr std::uint32_t kTestModel = 0;

/// The time of the named section that has ended in this frame; none when the counters do not have it.
std::optional<float> ReadEndedSection(std::string_view name) {
    for (std::uint32_t index = 0; index < Sys::Performance::kSectionCount; ++index) {
        const Sys::Performance::Section* section = Sys::Performance::GetPerformance(index);
        if (section == nullptr) {
            return std::nullopt;
        }
        if (section->name == name) {
            return section->duration;
        }
    }
    return std::nullopt;
}

}  // namespace

// ---- DebugTest ------------------------------------------------------------------------------------------------------

void DebugTest::init() {
    LogLifeCycle(LifeStep::Init, "DebugTest");
}

void DebugTest::term() {
    LogLifeCycle(LifeStep::Term, "DebugTest");
}

bool DebugTest::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugTest");
    return true;
}

ModeId DebugTest::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if (m_niFrames < kFramesPerVisit) {
        ++m_niFrames;
        return kModeNone;
    }
    // The framework makes a new instance, which counts from 0 again. The play state keeps no word beyond its three
    // mode ids, so the line's number is always 0.
    Sys::Printf(Sys::kLogInfo, "CHANGE MODE::@%d\n", 0);
    return kId;
}

void DebugTest::draw() {
    ToolPage::DrawText(DescribePage());
}

std::string DebugTest::DescribePage() const {
    ToolPage page("MODE SWITCH SOAK");
    page.AddRow("FRAMES TO THE SWITCH", std::to_string(kFramesPerVisit - m_niFrames), false);
    return page.GetText();
}

// ---- DebugSystem ----------------------------------------------------------------------------------------------------

void DebugSystem::init() {
    LogLifeCycle(LifeStep::Init, "DebugSystem");
}

void DebugSystem::term() {
    LogLifeCycle(LifeStep::Term, "DebugSystem");
    Sys::Performance::Clear();
}

bool DebugSystem::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugSystem");
    return true;
}

ModeId DebugSystem::Step(const PadWords& words) {
    if ((words.held & DeveloperInput::kPadChordHold) != 0) {
        return (words.pressed & DeveloperInput::kPadChordPress) != 0 ? kModeDebugMenu : kModeNone;
    }
    if ((words.pressed & DeveloperInput::kPadChordPress) != 0) {
        // The place where a system test is run by hand.
        Sys::Printf(Sys::kLogInfo, "TEST START----------\n");
        Sys::Printf(Sys::kLogInfo, "TEST END------------\n");
    }
    return kModeNone;
}

void DebugSystem::draw() {
    DrawCleared();
}

// ---- DebugTovrin ----------------------------------------------------------------------------------------------------

void DebugTovrin::init() {
    mExitCount = 0;
    Sys::Shader::Load(kShaderGroup);
}

bool DebugTovrin::wait() {
    return !Sys::Shader::IsLoading();
}

ModeId DebugTovrin::Step(const PadWords& words) {
    if (mExitCount > 0) {
        Sys::Printf(Sys::kLogInfo, "mExitCount = %d\n", mExitCount);
        ++mExitCount;
        if (mExitCount > kExitFrames) {
            Sys::Printf(Sys::kLogInfo, "Exit\n");
            return kModeDebugMenu;
        }
        return kModeNone;
    }
    if (DeveloperInput::IsExitChord(words)) {
        mExitCount = 1;
    }
    return kModeNone;
}

void DebugTovrin::draw() {
    if (mExitCount > 0) {
        Sys::Printf(Sys::kLogInfo, "draw ExitCount = %d\n", mExitCount);
        return;
    }
    const auto [width, height] = GetScreenSize();
    if (height > 0.0f) {
        qoCameraSetPerspective(kFieldOfView, width / height, kNear, kFar);
    }
    qoDrawBegin();
    qoDrawSetViewport(0.0f, 0.0f, width, height, 0.0f, kViewportDepth);
    qoDrawSetClearColor(0.2f, 0.2f, 0.2f, 0.0f);
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

void DebugTovrin::term() {
    qoModelRelease(kTestModel);
    qoTextureReleaseBank(kTestBank);
    qoShaderReleaseBank(kTestBank);
    Sys::Shader::ReleaseLoadBuffer();
    Sys::Performance::Clear();
}

// ---- DebugPerformance -----------------------------------------------------------------------------------------------

void DebugPerformance::init() {
    LogLifeCycle(LifeStep::Init, "DebugPerformance");
    Sys::Performance::Start(kSectionName);
    Sys::Performance::End(kSectionName);
    m_sectionTime = ReadEndedSection(kSectionName);
}

void DebugPerformance::term() {
    LogLifeCycle(LifeStep::Term, "DebugPerformance");
    Sys::Performance::Clear();
}

bool DebugPerformance::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugPerformance");
    return true;
}

ModeId DebugPerformance::Step(const PadWords& words) {
    ++m_niFrames;
    return DeveloperInput::IsExitChord(words) ? kModeDebugMenu : kModeNone;
}

void DebugPerformance::draw() {
    ToolPage::DrawText(DescribePage());
}

std::string DebugPerformance::DescribePage() const {
    ToolPage page("EMPTY PERFORMANCE SECTION");
    std::string time = "not measured";
    if (m_sectionTime) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f us", *m_sectionTime);
        time = text;
    }
    page.AddRow(kSectionName, time, false);
    page.AddRow("FRAMES SINCE", std::to_string(m_niFrames), false);
    return page.GetText();
}

}  // namespace Mode
