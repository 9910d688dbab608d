#include "APP/Mode/Dummy/Dummy.h"

#include <limits>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Dummy/DummyImpl.h"
#include "engine/Draw/Draw.h"
#include "platform/Site/SiteSettings.h"

namespace Mode {
namespace {

constexpr std::int64_t kLeastUploadFrames = 60;

}  // namespace

DummySettings DummySettings::FromSite() {
    DummySettings settings;
    settings.logCredential = platform::SiteSetting("network_log.credential");
    // A slot shorter than a second would upload without end; one beyond the frame counter's range never comes.
    const std::int64_t frames = platform::SiteNumber("network_log.upload_frames", settings.uploadFrames);
    if (frames >= kLeastUploadFrames && frames <= std::numeric_limits<std::uint32_t>::max()) {
        settings.uploadFrames = static_cast<std::uint32_t>(frames);
    }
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
