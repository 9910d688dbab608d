#include "APP/Device/Serial/DeviceSetting.h"

#include <iostream>
#include <optional>

#include "APP/Device/Frame/Instance.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuabindPack.h"

namespace Sys::Device {
namespace {

struct DeviceRow {
    const char* scriptName;
    const char* logName;
    std::optional<SerialParam> defaults;  ///< The IC readers' library chooses its own parameters.
};

constexpr DeviceRow kDevices[] = {
    {"JVIO", "Jvio", SerialParam{.port = 2, .baud = Baud::k115200}},
    {"STR2", "Str2", SerialParam{}},
    {"MGCARD", "Card", SerialParam{.port = 1, .baud = Baud::k38400, .parity = Parity::Even, .hardflow = true}},
    {"3MTS", "3mts", SerialParam{.stopBits = 1}},
    {"ICCARD", "iccd", std::nullopt},
    {"ICCARDV", "iccv", std::nullopt},
};

/// The results of GetDeviceParam, in their order.
struct ScriptParam {
    static constexpr std::size_t kResultCount = 8;

    bool valid = false;
    bool enabled = false;
    int port = 0;
    int baudRate = 0;
    int charSize = 0;
    int stopBits = 0;
    int parity = 0;
    bool hardflow = false;
};

std::optional<std::string> ReadScript(std::string_view path) {
    File::Handle file;
    if (!File::LoadSync(path, file) || file.result != File::Handle::kSucceeded) {
        return std::nullopt;
    }
    std::string text(file.GetBytes().begin(), file.GetBytes().end());
    File::FreeData(file);
    return text;
}

ScriptParam AskDeviceParam(Lua::LuabindPack& lua, const char* name) {
    const std::vector<Lua::Value> results = lua.Call("GetDeviceParam", name);
    if (results.size() < ScriptParam::kResultCount) {
        return {};
    }
    auto next = results.end() - ScriptParam::kResultCount;
    const auto flag = [&next] { return next++->ToBool(); };
    const auto number = [&next] { return next++->ToInt(); };
    return {flag(), flag(), number(), number(), number(), number(), number(), flag()};
}

std::string AskPortPath(Lua::LuabindPack& lua, int port) {
    const std::vector<Lua::Value> results = lua.Call("GetSerialPortPath", port);
    return results.empty() ? std::string() : results.front().ToString();
}

SerialParam Convert(const ScriptParam& given) {
    SerialParam param{
        given.port,    ToBaud(given.baudRate), given.charSize, given.stopBits, static_cast<Parity>(given.parity),
        given.hardflow};
    if (param.port < 0 || param.port >= SerialParam::kUnsupportedPort) {
        Printf(kLogError, "ERROR :Unsupport PortNum(%d)\n", given.port);
        param.port = SerialParam::kUnsupportedPort;
    }
    if (param.baud == Baud::Unsupported) {
        Printf(kLogError, "ERROR :Unsupport Baud(%d)\n", given.baudRate);
    }
    if (param.parity < Parity::None || param.parity >= Parity::Unsupported) {
        Printf(kLogError, "ERROR :Unsupport Parity(%d)\n", given.parity);
        param.parity = Parity::Unsupported;
    }
    return param;
}

}  // namespace

std::shared_ptr<DeviceSetting> DeviceSetting::GetInstance() {
    return EnsureInstance<DeviceSetting>();
}

void DeviceSetting::Initial() {
    static_assert(std::size(kDevices) == kDeviceCount);
    Printf(kLogInfo, "**** DeviceSetting::Initial ****\n");
    for (int i = 0; i < kDeviceCount; ++i) {
        m_entries[i].param = kDevices[i].defaults.value_or(SerialParam());
    }

    const std::optional<std::string> paramScript = ReadScript("sim:data/Device/DeviceParam.lua");
    const std::optional<std::string> settingScript = ReadScript("sim:data/Device/DeviceSetting.lua");
    if (!paramScript || !settingScript) {
        Printf(kLogInfo, "**** DeviceSetting::Initial Error Finish ****\n");
        return;
    }

    Lua::LuabindPack lua;
    try {
        lua.DoString(*paramScript);
        lua.DoString(*settingScript);
    } catch (const std::exception& e) {
        std::cout << "catch ( std::exception& e )\n" << e.what() << std::endl;
    }

    for (int i = 0; i < kDeviceCount; ++i) {
        const ScriptParam given = AskDeviceParam(lua, kDevices[i].scriptName);
        Entry& entry = m_entries[i];
        entry.enabled = given.valid && given.enabled;
        if (given.valid && kDevices[i].defaults) {
            entry.param = Convert(given);
        }
        if (entry.enabled) {
            entry.path = AskPortPath(lua, given.port);
        }
        Printf(kLogInfo, "%s SerialParam port(%d)[%s],Baud(%d) charsize(%d) stopbit(%d) Parity(%d) hardflow(%s)\n",
               kDevices[i].logName, given.port, entry.path.c_str(), given.baudRate, given.charSize, given.stopBits,
               given.parity, given.hardflow ? "TRUE" : "FALSE");
    }
    Printf(kLogInfo, "**** DeviceSetting::Initial OK ****\n");
}

}  // namespace Sys::Device
