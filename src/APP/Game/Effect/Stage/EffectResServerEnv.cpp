/*
 * Loads a stage's model, texture and motion files in the background and keeps them in two lists,
 * found by index or by name prefix. Registering an entry builds an idle object; each UpdateLoad
 * then advances the objects by one state through a pointer to member: start, wait, end. An object
 * counts as loaded one step after its reads are over, even if they failed, so a missing file
 * cannot hold up the stage. File bytes move from the load handles into shared data, while textures
 * go to one bank common to all models, released together with the model list.
 */
#include "APP/Game/Effect/Stage/EffectResServerEnv.h"

#include <algorithm>
#include <cstdio>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"

namespace {

/// The object's path with the extension that `pattern` gives it after its %s.
std::string WithExtension(const char* pattern, const std::string& path) {
    char name[256];
    // snprintf cuts at 255 characters, so a path of up to 251 keeps its whole four-character
    // extension.
    std::snprintf(name, sizeof name, pattern, path.c_str());
    return name;
}

std::string Cut(const std::string& text) {
    return text.substr(0, EffectResServerEnv::kMaxText);
}

/// The handle's bytes as shared data, and the handle's buffer freed; null after a failed load.
EffectFileData TakeData(Sys::File::Handle& handle) {
    // The bytes are copied before the handle is freed, so whoever holds the result depends neither
    // on the handle nor on the server.
    EffectFileData data;
    if (handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr) {
        const auto bytes = handle.GetBytes();
        data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    }
    Sys::File::FreeData(handle);
    return data;
}

template <class Entry>
int FindByPrefix(const std::vector<std::unique_ptr<Entry>>& entries, const std::string& text) {
    // The first registered entry wins, not the longest match: with entries "fx" and "fx2" in that
    // order, the text "fx2.qod" yields the index of "fx". The load state plays no part.
    for (const auto& entry : entries) {
        if (text.starts_with(entry->name)) {
            return entry->index;
        }
    }
    return EffectResServerEnv::kNone;
}

template <class Entry>
bool IsCreated(const std::vector<std::unique_ptr<Entry>>& entries, const std::string& name) {
    // Only the first entry of that name is judged, so a name that is still loading answers false
    // and can be registered twice without a log line.
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return entry->name == name; });
    return found != entries.end() && (*found)->object->IsLoaded();
}

template <class Object, class Entry>
EffectResServerEnv::Found<Object> Find(const std::vector<std::unique_ptr<Entry>>& entries, int index) {
    // An unknown index gives kNoEntry, an entry still loading gives kNotLoaded without its object,
    // and only a loaded one hands the object out. The entry keeps ownership, so the pointer dies
    // with ReleaseModel or ReleaseAct.
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return entry->index == index; });
    if (found == entries.end()) {
        return {};
    }
    if (!(*found)->object->IsLoaded()) {
        return {EffectResServerEnv::kNotLoaded, nullptr};
    }
    return {EffectResServerEnv::kLoaded, (*found)->object.get()};
}

}  // namespace

// Model files.

EffectModelResObjectModel::EffectModelResObjectModel(std::string name, std::string path)
    : m_name(Cut(name)), m_path(Cut(path)) {
    // The destructor frees both handles even if no load was ever started, so they need a defined
    // state from here on.
    Sys::File::InitHandle(m_modelHandle);
    Sys::File::InitHandle(m_textureHandle);
}

EffectModelResObjectModel::~EffectModelResObjectModel() {
    Release();
}

void EffectModelResObjectModel::Update() {
    (this->*m_pMode)();
}

void EffectModelResObjectModel::ModeStart() {
    m_niModelCount = 1;
    m_niTextureCount = 1;
    Sys::File::Load(WithExtension("%s.qod", m_path), m_modelHandle);
    Sys::File::Load(WithExtension("%s.qot", m_path), m_textureHandle);
    m_pMode = &EffectModelResObjectModel::ModeLoadWait;
}

void EffectModelResObjectModel::ModeLoadWait() {
    // Both reads must be over before either is handled, so the steps below run once per load.
    if (Sys::File::IsLoading(m_modelHandle) || Sys::File::IsLoading(m_textureHandle)) {
        return;
    }
    if (m_modelHandle.result != Sys::File::Handle::kSucceeded) {
        Sys::Printf(Sys::kLogError, "Error: EffectModelResObjectModel::ModeLoadWait faild qod load...by \n");
        Sys::Printf(Sys::kLogInfo, "[ %s ]\n", m_path.c_str());
    }
    if (m_textureHandle.result != Sys::File::Handle::kSucceeded) {
        Sys::Printf(Sys::kLogError, "Error: EffectModelResObjectModel::ModeLoadWait faild qot load...by \n");
        Sys::Printf(Sys::kLogInfo, "[ %s ]\n", m_path.c_str());
    }
    // A failed read leaves null here and the state still moves on, so users must check
    // GetModelData: IsLoaded does not tell success from failure.
    m_modelData = TakeData(m_modelHandle);
    // An answer of 0 counts as failure and is only logged; the model data is kept all the same.
    if (m_textureHandle.result == Sys::File::Handle::kSucceeded && m_textureHandle.data != nullptr &&
        Sys::Util::SysTextureLoadBank(m_textureHandle.GetBytes(), 0, 0, kTextureBank) == 0) {
        Sys::Printf(Sys::kLogError, "Error: EffectModelResObjectModel::ModeLoadWait faild TextureLoadBank\n");
    }
    Sys::File::FreeData(m_textureHandle);
    m_pMode = &EffectModelResObjectModel::ModeEnd;
}

void EffectModelResObjectModel::ModeEnd() {
    m_bLoaded = true;
}

void EffectModelResObjectModel::Release() {
    Sys::File::FreeData(m_modelHandle);
    Sys::File::FreeData(m_textureHandle);
    m_modelData.reset();
    m_bLoaded = false;
    m_niModelCount = 0;
    m_niTextureCount = 0;
    // ModeNone ignores Update, so after a release no new read begins and IsLoaded stays false.
    m_pMode = &EffectModelResObjectModel::ModeNone;
}

// Motion files.

EffectModelResObjectAct::EffectModelResObjectAct(std::string name, std::string path)
    : m_name(Cut(name)), m_path(Cut(path)) {
    Sys::File::InitHandle(m_handle);
}

EffectModelResObjectAct::~EffectModelResObjectAct() {
    Release();
}

void EffectModelResObjectAct::Update() {
    (this->*m_pMode)();
}

void EffectModelResObjectAct::ModeStart() {
    m_niStarted = 1;
    Sys::File::Load(WithExtension("%s.ACT", m_path), m_handle);
    m_pMode = &EffectModelResObjectAct::ModeLoadWait;
}

void EffectModelResObjectAct::ModeLoadWait() {
    if (Sys::File::IsLoading(m_handle)) {
        return;
    }
    if (m_handle.result != Sys::File::Handle::kSucceeded) {
        Sys::Printf(Sys::kLogError, "Error: EffectModelResObjectAct::ModeLoadWait faild qot load...by \n");
    }
    m_actData = TakeData(m_handle);
    m_pMode = &EffectModelResObjectAct::ModeEnd;
}

void EffectModelResObjectAct::ModeEnd() {
    m_bLoaded = true;
}

void EffectModelResObjectAct::Release() {
    Sys::File::FreeData(m_handle);
    m_actData.reset();
    m_bLoaded = false;
    m_niStarted = 0;
    m_pMode = &EffectModelResObjectAct::ModeNone;
}

// The server.

EffectResServerEnv::~EffectResServerEnv() = default;

void EffectResServerEnv::CreateEffectResModel(const std::string& name, const std::string& path) {
    if (IsCreatedModel(name)) {
        Sys::Printf(Sys::kLogError,
                    "Error: created resource data. [ %s ] in EffectResServerEnv::CreateEffectResModel()\n",
                    name.c_str());
    }
    auto entry = std::make_unique<Entry<EffectModelResObjectModel>>();
    // The index is the count before the append. Entries are only appended or cleared together, so
    // index and position agree, and numbering restarts at 0 after ReleaseModel; an index kept
    // across that may name another file.
    entry->index = GetModelCount();
    entry->name = Cut(name);
    entry->path = Cut(path);
    entry->object = std::make_unique<EffectModelResObjectModel>(name, path);
    m_models.push_back(std::move(entry));
}

void EffectResServerEnv::CreateEffectResAct(const std::string& name, const std::string& path) {
    if (IsCreatedAct(name)) {
        Sys::Printf(Sys::kLogError,
                    "Error: created resource data. [ %s ] in EffectResServerEnv::CreateEffectResModel()\n",
                    name.c_str());
    }
    auto entry = std::make_unique<Entry<EffectModelResObjectAct>>();
    entry->index = GetActCount();
    entry->name = Cut(name);
    entry->path = Cut(path);
    entry->object = std::make_unique<EffectModelResObjectAct>(name, path);
    m_acts.push_back(std::move(entry));
}

void EffectResServerEnv::UpdateLoad() {
    for (const auto& entry : m_models) {
        entry->object->Update();
    }
    for (const auto& entry : m_acts) {
        entry->object->Update();
    }
}

bool EffectResServerEnv::IsLoadEndModel() const {
    return std::ranges::all_of(m_models, [](const auto& entry) { return entry->object->IsLoaded(); });
}

bool EffectResServerEnv::IsLoadEndAct() {
    bool all = true;
    for (const auto& entry : m_acts) {
        // Stepped before the test, so one motion still loading does not stop the rest from
        // advancing. A poll that has already called UpdateLoad thus gives the motions two steps.
        entry->object->Update();
        all = all && entry->object->IsLoaded();
    }
    return all;
}

EffectResServerEnv::Found<EffectModelResObjectModel> EffectResServerEnv::FindModel(int index) const {
    return Find<EffectModelResObjectModel>(m_models, index);
}

EffectResServerEnv::Found<EffectModelResObjectAct> EffectResServerEnv::FindAct(int index) const {
    return Find<EffectModelResObjectAct>(m_acts, index);
}

int EffectResServerEnv::FindModelByPrefix(const std::string& text) const {
    return FindByPrefix(m_models, text);
}

int EffectResServerEnv::FindActByPrefix(const std::string& text) const {
    return FindByPrefix(m_acts, text);
}

bool EffectResServerEnv::IsCreatedModel(const std::string& name) const {
    return IsCreated(m_models, name);
}

bool EffectResServerEnv::IsCreatedAct(const std::string& name) const {
    return IsCreated(m_acts, name);
}

bool EffectResServerEnv::IsLoadEndResource(int modelIndex, int actIndex) const {
    if (modelIndex < 0 || actIndex < 0) {
        return false;
    }
    if (FindModel(modelIndex).status == kLoaded && FindAct(actIndex).status == kLoaded) {
        return true;
    }
    Sys::Printf(Sys::kLogWarning, "Warning: EffectResServerEnv::IsLoadEndResource() can't Create EffectActModel....\n");
    Sys::Printf(Sys::kLogWarning, "Model[ %d ], ACT[ %d ]\n", modelIndex, actIndex);
    return false;
}

void EffectResServerEnv::ReleaseModel() {
    // Jobs that share a model's bytes keep them alive past this point.
    m_models.clear();
    Sys::Util::SysTextureReleaseBank(EffectModelResObjectModel::kTextureBank);
}

void EffectResServerEnv::ReleaseAct() {
    m_acts.clear();
}
