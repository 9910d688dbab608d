// The entry menus' cars on the menu scene: the sixteen menu cars of the flow script's car works, which stand behind
// the entry screens, and the car stands of the purchase, each a car work of its own.
#include "APP/Mode/Entry/EntryLinks.h"

#include <array>
#include <optional>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/MenuUtil/Car/MenuCarLoader.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/System/Protobuf/message.pb.h"

namespace pb = k529::protobuf;

namespace Mode {
namespace {

/// The purchase screens show a stand's picture at 800 x 450, so twice that in each direction gives every pixel of it
/// the mean of four samples, which is what smooths the cars' edges; a larger picture is only thinned out again as the
/// movie shrinks it. In the shape of the menus' own car pictures, so that the field of view stays as it is.
constexpr float kRenderWidth = 1600.0f;
constexpr float kRenderHeight = 900.0f;

CarDispManager::MenuCarCreateParam MakeParam(const pb::Car& car) {
    CarDispManager::MenuCarCreateParam param;
    param.setParamProCar(car, false, true);
    return param;
}

/// The script's car works, whose renders the script's own commands create.
class ScriptCarWorks final : public EntryMenuCars {
public:
    explicit ScriptCarWorks(MenuCarUtil& cars) : m_cars(cars) {}

    void RequestMenuCar(int slot, const pb::Car& car) override {
        if (slot < 0 || slot >= MenuCarUtil::kSlotCount) {
            return;
        }
        const CarDispManager::MenuCarCreateParam param = MakeParam(car);
        if (m_cars.SetCar(slot, &param)) {
            m_shown[slot] = car;
        }
    }
    const pb::Car* GetMenuCar(int slot) const override {
        return slot >= 0 && slot < MenuCarUtil::kSlotCount && m_shown[slot] ? &*m_shown[slot] : nullptr;
    }
    int SetIDRepCut(int slot, int repetition, int cut, int selection) override {
        return m_cars.SetIDRepCut(slot, repetition, cut, selection);
    }
    void SetAllCarState(int repetition, int cut) override { m_cars.SetRepCutAll(repetition, cut); }
    void SetupAura(int work, const pb::Car* car) override { m_cars.SetupAura(work, car); }
    Aura GetAura(int work) const override {
        const qoColor aura = m_cars.GetAura(work);
        return {.display = aura.a, .red = aura.r, .green = aura.g, .blue = aura.b};
    }

private:
    MenuCarUtil& m_cars;
    std::array<std::optional<pb::Car>, MenuCarUtil::kSlotCount> m_shown;
};

/// One car work: the stand of the colour and transmission screens, or one place of the carousel.
class CarWorkStand final : public EntryCarStand {
public:
    CarWorkStand() { m_work.SetRenderSize(kRenderWidth, kRenderHeight); }

    void Reset() override {
        m_work.Reset();
        m_work.SetRenderSize(kRenderWidth, kRenderHeight);
    }
    void SetMotion(const std::string& file, int mode) override { m_work.SetMotion(file, mode); }
    void SetMotionFrame(int frame) override { m_work.SetMotionFrame(frame); }
    void SetCar(int work, int menuCar, const pb::Car& car) override {
        const CarDispManager::MenuCarCreateParam param = MakeParam(car);
        m_work.SetCar(work, menuCar, &param);
    }
    void SetRenderIndex(int index) override { m_work.SetRenderIndex(index); }
    bool IsLoading() override { return Game::MenuManager::Exists() && m_work.IsLoading(); }
    void Update(bool everyFrame) override {
        if (everyFrame) {
            m_work.ClearCameraSet();
        }
        m_work.Update();
    }
    void RemoveCars() override { m_work.RemoveCars(); }
    int GetTexture() const override {
        const int id = m_work.GetTextureRenderID();
        if (id == MenuCarUtil::kNoRender || !Game::MenuManager::Exists()) {
            return -1;
        }
        const TextureRender* render = Game::MenuManager::GetTextureRender(id);
        const bool drawn = render != nullptr && render->GetState() == TextureRender::State::Drawn;
        return drawn && render->GetTexture() != TextureRender::kNone ? static_cast<int>(render->GetTexture()) : -1;
    }
    void PoseAt(int frame, int menuCar) override { m_work.PoseAt(frame, menuCar); }
    void HoldPicture(bool held) override { m_work.HoldPicture(held); }

private:
    MenuCarUtilEx m_work;
};

}  // namespace

std::unique_ptr<EntryMenuCars> MakeMenuCarWorks(LayoutScript& script) {
    // The menus' scripts make their cars with the menus' loader, whose car works the entry shares.
    return std::make_unique<ScriptCarWorks>(dynamic_cast<MenuCarLoader&>(script.GetCarLoader()).GetCars());
}

std::unique_ptr<EntryCarStand> MakeCarWorkStand() {
    return std::make_unique<CarWorkStand>();
}

}  // namespace Mode
