// The effect resource server: the model files (with their textures, which go to bank 50) and the motion files (.ACT)
// of the current stage, each registered under its file name, loaded in the background and looked up by the position
// of its entry or by the prefix of a name. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "APP/System/File/File.h"
#include "common/ByteReader.h"

/// A loaded file's bytes, shared with the model jobs that may still read them after the server has let them go.
using EffectFileData = std::shared_ptr<const std::vector<std::uint8_t>>;

/// One model file "PATH.qod" and its textures "PATH.qot", which are registered in texture bank 50.
class EffectModelResObjectModel {
public:
    static constexpr int kTextureBank = 50;

    EffectModelResObjectModel(std::string name, std::string path);
    virtual ~EffectModelResObjectModel();

    /// One step of the load.
    void Update();
    /// Frees the data and starts again from the beginning.
    void Release();

    /// Also after a failed load, which leaves no data.
    bool IsLoaded() const { return m_bLoaded; }
    /// Null when the file could not be read.
    const EffectFileData& GetModelData() const { return m_modelData; }
    int GetModelCount() const { return m_niModelCount; }
    int GetTextureCount() const { return m_niTextureCount; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetPath() const { return m_path; }

private:
    using Mode = void (EffectModelResObjectModel::*)();

    void ModeStart();
    void ModeLoadWait();
    void ModeEnd();
    void ModeNone() {}

    Mode m_pMode = &EffectModelResObjectModel::ModeStart;
    std::string m_name;
    std::string m_path;  ///< Without the extensions that the load adds.
    bool m_bLoaded = false;
    int m_niModelCount = 0;
    int m_niTextureCount = 0;
    EffectFileData m_modelData;
    Sys::File::Handle m_modelHandle;
    Sys::File::Handle m_textureHandle;
};

/// One motion file "PATH.ACT".
class EffectModelResObjectAct {
public:
    EffectModelResObjectAct(std::string name, std::string path);
    virtual ~EffectModelResObjectAct();

    void Update();
    void Release();

    bool IsLoaded() const { return m_bLoaded; }
    bool IsStarted() const { return m_niStarted != 0; }
    /// Null when the file could not be read.
    const EffectFileData& GetActData() const { return m_actData; }
    const std::string& GetName() const { return m_name; }

private:
    using Mode = void (EffectModelResObjectAct::*)();

    void ModeStart();
    void ModeLoadWait();
    void ModeEnd();
    void ModeNone() {}

    Mode m_pMode = &EffectModelResObjectAct::ModeStart;
    std::string m_name;
    std::string m_path;
    bool m_bLoaded = false;
    int m_niStarted = 0;
    EffectFileData m_actData;
    Sys::File::Handle m_handle;
};

class EffectResServerEnv {
public:
    static constexpr int kNone = -1;
    static constexpr std::size_t kMaxText = 255;  ///< Of names and paths.

    /// What a look-up by index found.
    enum Status : int { kNotLoaded = 1, kLoaded = 2, kNoEntry = 4 };

    template <class Object>
    struct Entry {
        int index = 0;  ///< Its position in its list when it was registered.
        std::string name;
        std::string path;
        std::unique_ptr<Object> object;
    };
    template <class Object>
    struct Found {
        Status status = kNoEntry;
        Object* object = nullptr;  ///< Only when loaded.
    };

    virtual ~EffectResServerEnv();

    /// A name that is loaded already is logged, and registered again. Loading begins with the next UpdateLoad.
    void CreateEffectResModel(const std::string& name, const std::string& path);
    void CreateEffectResAct(const std::string& name, const std::string& path);

    /// One step of every model's load, then of every motion's.
    void UpdateLoad();
    /// True for an empty list.
    bool IsLoadEndModel() const;
    /// Takes one more step of every motion's load first.
    bool IsLoadEndAct();

    Found<EffectModelResObjectModel> FindModel(int index) const;
    Found<EffectModelResObjectAct> FindAct(int index) const;
    /// The first entry whose whole name begins the text, or kNone.
    int FindModelByPrefix(const std::string& text) const;
    int FindActByPrefix(const std::string& text) const;
    /// An entry of exactly this name exists and is loaded.
    bool IsCreatedModel(const std::string& name) const;
    bool IsCreatedAct(const std::string& name) const;
    /// Both loaded; a negative index is false without a word, anything else not loaded is warned about.
    bool IsLoadEndResource(int modelIndex, int actIndex) const;

    /// Deletes the model entries, then releases texture bank 50.
    void ReleaseModel();
    void ReleaseAct();

    int GetModelCount() const { return static_cast<int>(m_models.size()); }
    int GetActCount() const { return static_cast<int>(m_acts.size()); }
    const Entry<EffectModelResObjectModel>& GetModelEntry(int position) const { return *m_models[position]; }
    const Entry<EffectModelResObjectAct>& GetActEntry(int position) const { return *m_acts[position]; }

private:
    std::vector<std::unique_ptr<Entry<EffectModelResObjectModel>>> m_models;
    std::vector<std::unique_ptr<Entry<EffectModelResObjectAct>>> m_acts;
};
