// The one owner of the visual effects of a race or of the menus' scene: the effect textures, the stage effect, the car
// effects of the four race cars, the car effect work and the car aura model, stepped and drawn in a fixed order under
// a word of enable flags and two rows of switches. It hands the car display's records to the car effects.
//
// A race:   Initialize(63) and LoadStgEffectResource(GetStgEffectResource(), GetResServer()); while loading,
//           GetResTexture().Load(), IsLoadEndStgEffectResource and IsLoading; SetCarEffect for each car,
//           SetOtherCarEffect for the others and SetupStage; once loaded SetCarEffectReady and SetStageEffectReady;
//           each frame RequestEffectSet for the active sets, Update, then DrawRegisterSkidMarks, DrawRegister and,
//           after the course and cars, DrawRegisterSparks; at the end ReleaseStgEffectResource, GetResTexture().Init(),
//           ResetCarEffect for each car, ResetOtherCarEffect for the others and Term. RaceEffects does all this.
// Menus:    Initialize(24); the same polls; each frame Update and RegisterTextureRenderDraws; at the end the same.
//
// It is made by the first Initialize and lives until the process ends. Main thread only; the draw callbacks run in the
// render pass of the same frame.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Game/Effect/Ambient/StgEffect.h"
#include "APP/Game/Effect/Manager/CarAuraModel.h"
#include "APP/Game/Effect/Manager/CarEffectWork.h"
#include "APP/Game/Effect/Manager/EffectResTexture.h"
#include "APP/Game/Effect/Stage/EffectModelBankObject.h"
#include "APP/Game/Effect/Stage/EffectResServerEnv.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/Effect/Stage/StgEffectSetPlayer.h"

namespace GFX {
class OrderPacket;
}

class EffectManager {
public:
    static constexpr int kSwitchCount = 12;
    static constexpr int kCarSlotCount = 4;
    static constexpr int kOtherCarCount = 18;
    static constexpr int kMaxSetRequests = 8;  ///< Effect-set names a frame.
    static constexpr std::size_t kMaxSetName = 63;
    static constexpr int kLightSpotSlot =
        4;  ///< The texture slot of the beam that the head lights throw on the course.

    enum Flag : int {
        kRaceAuraFiles = 0x01,  ///< The aura model loads the race's files, not the menus'.
        kStage = 0x02,
        kCarEffects = 0x04,  ///< Also the value of every switch after Initialize.
        kCarEffectWork = 0x08,
        kAuraModel = 0x10,
        kEffectSets = 0x20,
    };
    static constexpr int kRaceFlags = 63;
    static constexpr int kMenuFlags = kCarEffectWork | kAuraModel;

    /// What each switch turns on, in both rows.
    enum Switch : int {
        kHeadLampRoad,
        kAfterFire,
        kHeadLampGlare,
        kTireSmoke,
        kSkidMarks,
        kTailLampTrails,
        kTailLampGlow,
        kSparks,
        kCherryPetals,
        kCarAura,  ///< Also what makes RegisterTextureRenderDraws do anything.
        kAuraMask,
        kStreetLampGlow,
    };

    /// Null before the first Initialize.
    static EffectManager* GetInstance();
    /// Makes the instance if there is none, sets every switch from kCarEffects, reads the stage's effect sets, and
    /// starts loading the aura model.
    static EffectManager* Initialize(int flags);

    void Update();
    /// The race's release: the effect sets' models go at once, and the sets are forgotten.
    void Term();
    /// While the aura model loads.
    bool IsLoading();

    /// 0. Binds the effect sets to the stage's loaded models. The light kind: 4 at night, 3 by day.
    int SetupStage(int lightKind);
    /// 0. Slot 0 to 3; menus give no night.
    int SetCarEffect(unsigned slot, int carId, bool night);
    /// Also resets the whole aura model: it draws again only after the next Initialize has loaded it.
    void ResetCarEffect(int slot);
    void SetOtherCarEffect(int index, int carId);
    void ResetOtherCarEffect(int index);
    /// False, and the name dropped, when this frame already has eight.
    bool RequestEffectSet(std::string_view name);
    void SetCarEffectReady(bool ready);
    void SetStageEffectReady(bool ready);
    /// Whether an effect set's model is still ending.
    bool IsBusy() const;
    /// A one-frame request of slot 0 to 3, which the next Update clears.
    void SetSmokeBurst(int slot, bool on);
    void SetAuraMaskValue(int slot, float value);

    /// Appends the draws of render scenes 6 (the main one), 3 (road lights and far glare) and 24 (the aura mask).
    void DrawRegister();
    /// Appends the sparks to render scene 6, after the course and the cars.
    void DrawRegisterSparks();
    /// Appends the skid marks to render scene 6.
    void DrawRegisterSkidMarks();
    /// Appends DrawTextureRender to a render texture's own packet; -1 draws without filtering by render texture.
    void AddTextureRenderDraw(GFX::OrderPacket& packet, std::int32_t renderTexture);
    /// With the car aura on: the aura's draw into each of the menus' renders that has a render texture.
    void RegisterTextureRenderDraws(std::span<TextureRender* const> renders);

    /// Whether the player car's head lights throw their beam on the course: the stage effect's head light is in use
    /// and the head-lamp road light's draw switch is on.
    bool IsLightSpotOn() const;
    /// Lamp 0 (left) or 1 (right): the view-projection through which its beam falls on the course.
    const qoMatrix& GetLightSpotProjection(int lamp) const {
        return m_stgEffect.GetHeadlight().getViewProjection(lamp);
    }

    int GetFlags() const { return m_niFlags; }
    bool GetDrawSwitch(int index) const;
    void SetDrawSwitch(int index, bool on);
    bool GetUpdateSwitch(int index) const;
    void SetUpdateSwitch(int index, bool on);

    EffectResTexture& GetResTexture() { return m_resTexture; }
    CarAuraModel& GetAuraModel() { return m_auraModel; }
    CarEffectWork& GetCarEffectWork() { return m_carEffectWork; }
    /// Slot 0 to 3.
    CarEffect& GetCarEffect(int slot) { return m_carEffects[static_cast<std::size_t>(slot)]; }
    StgEffect& GetStgEffect() { return m_stgEffect; }
    /// The draws of a texture render, here the start scene's cars; -1 filters nothing.
    void DrawTextureRender(std::int32_t renderTexture);
    EffectResServerEnv& GetResServer() { return m_resServer; }
    EffectModelBankObject& GetModelBank() { return m_modelBank; }
    StgEffectResourceList& GetStgEffectResource() { return m_stgResource; }
    StgEffectSetPlayer& GetEffectSetPlayer() { return m_setPlayer; }
    int GetStageLightKind() const { return m_niStageLightKind; }

private:
    EffectManager() = default;

    void DrawMain();
    void DrawScene3();
    void DrawScene24();
    void DrawSparks();
    void DrawSkidMarks() const;

    int m_niFlags = 0;
    std::array<bool, kSwitchCount> m_drawSwitches{};
    std::array<bool, kSwitchCount> m_updateSwitches{};
    bool m_bLastFirstPerson = false;
    StgEffectResourceList m_stgResource;
    EffectResServerEnv m_resServer;
    EffectModelBankObject m_modelBank;  ///< Before the set player, whose models give their ids back to it.
    EffectResTexture m_resTexture;
    StgEffectSetPlayer m_setPlayer{m_resServer, m_modelBank};
    StgEffect m_stgEffect;
    std::array<CarEffect, kCarSlotCount> m_carEffects;
    CarEffectWork m_carEffectWork;
    CarAuraModel m_auraModel;

    int m_niStageLightKind = 0;
};
