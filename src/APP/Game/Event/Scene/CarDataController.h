// The recorded runs of a scene's four cars: played back at the camera frame, replaced frame by frame by a playing
// movie, and recorded from the player's car for the editor. It also keeps each car's display id, visibility and
// tire positions, and finishes the reads of the car data files. Main thread; only the file reads run elsewhere.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Game/Event/Movie/EventSceneCarFile.h"
#include "APP/System/File/File.h"

inline constexpr int kSceneCarCount = 4;

class ES2E_EED_CarDataController {
public:
    ~ES2E_EED_CarDataController();

    void Init();
    void Term();

    /// Takes the scene's car ids and starts reading "CarData0.EES" to "CarData3.EES" of the scene folder.
    void InitLoad2(const char* root, const char* folder, const std::array<int, kSceneCarCount>& carIds);
    void LoadSync(const char* root, const char* folder, const std::array<int, kSceneCarCount>& carIds);
    bool IsLoading() const { return m_bLoading; }
    void UpdateLoad();

    void SetFrame(float frame) { m_fFrame = frame; }
    float GetFrame() const { return m_fFrame; }
    /// The longest recording's last frame; logs which car has it.
    int GetMaxFrame() const;
    /// The pose of a car this frame; false when it is not to be drawn (its draw flag is cleared then).
    bool GetCarFrame(int slot, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect);
    /// A movie's frame for a car instead of its recording; null withdraws it. Slot 4 is ignored.
    void SetSource(int slot, const rk::SInfoCarDisp* disp, const rk::SInfoCarEffect* effect);
    void SetVisible(int slot, bool visible);
    bool IsVisible(int slot) const { return slot >= 0 && slot < kSceneCarCount && m_visible[slot] != 0; }
    /// Only ids 86 to 163 in slots 0-3 are taken, with their tire positions; answers the lookup, or the id.
    int SetCarId(int slot, int id);
    int GetCarId(int slot) const { return slot >= 0 && slot < kSceneCarCount ? m_carIds[slot] : -1; }
    /// Values that the car effect events hand on to the car display.
    void SetEffectValueA(int slot, std::int32_t value);
    void SetEffectValueB(int slot, std::int32_t value);

    /// The editor's save of one car's run; false when it failed or there is no such car.
    bool SaveCar(const char* root, const char* folder, int slot) const;

    void SetRecordSlot(int slot) { m_niRecordSlot = slot; }
    int GetRecordSlot() const { return m_niRecordSlot; }
    void StartRecording();
    void RecordFrame();
    /// -1 gives the recording slot's; null without one.
    EventSceneCarData* GetCarData(int slot);
    EventSceneCarData& GetBackup() { return m_backup; }

private:
    void RefreshTires(int slot);
    void ApplySource(int slot, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect);
    EventSceneCarSlot SlotOf(int slot) const;

    std::array<const rk::SInfoCarDisp*, kSceneCarCount> m_sourceDisp{};
    std::array<const rk::SInfoCarEffect*, kSceneCarCount> m_sourceEffect{};
    std::array<EventSceneCarData, kSceneCarCount> m_cars;
    std::array<std::uint8_t, kSceneCarCount> m_visible{};
    std::array<int, kSceneCarCount> m_carIds{};
    std::array<rk::Vec3, kSceneCarCount> m_frontTires{};
    std::array<rk::Vec3, kSceneCarCount> m_rearTires{};
    std::array<std::uint8_t, kSceneCarCount> m_tiresFound{};
    EventSceneCarData m_backup;
    std::array<Sys::File::Handle, kSceneCarCount> m_handles;
    bool m_bLoading = false;
    bool m_bRecording = false;
    float m_fFrame = 0.0f;
    int m_niRecordSlot = -1;
    std::array<std::int32_t, kSceneCarCount> m_effectA{};
    std::array<std::int32_t, kSceneCarCount> m_effectB{};
};
