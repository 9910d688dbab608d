#include "APP/Mode/Dummy/Dummy.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Dummy/DummyImpl.h"
#include "engine/Draw/Draw.h"
#include "platform/Site/SiteSettings.h"

namespace Mode {

DummySettings DummySettings::FromSite() {
    DummySettings settings;
    settings.logCredential = platform::SiteSetting("network_log.credential");
    return settings;
}

Dummy::Dummy(DummySettings settings) : m_pImpl(std::make_shared<Impl>(std::move(settings))) {}

Dummy::~Dummy() {
    m_pImpl->StopJobs();
}

void Dummy::init() {
    m_pImpl->init();
}

void Dummy::term() {
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.kind = CabinetKind::None;
    info.SetPlaceInfo(place);
}

bool Dummy::wait() {
    return !m_pImpl->IsLoadingTrail();
}

ModeId Dummy::ctrl() {
    m_pImpl->Step();
    return kModeNone;
}

void Dummy::draw() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

}  // namespace Mode
