/*
 * Gathers evidence about the player's run frame by frame and turns it into award flags. Event
 * passes a Run frame to the wall, contact and place notes, which either raise a flag in m_log at
 * once or add to counters and bit masks. Output copies m_log and works out the remaining flags
 * from those tallies, so it can be called at any moment without disturbing them. Init has to come
 * first in a race, as it wipes everything and settles which piers count.
 */
#include "Vorna/Race/rkPlayLog.h"

#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourse.h"

namespace rk {
namespace {

struct SPierArea {
    int areaId;
    int piers;
};
// Two bits for each area: a stage accepted for area 63 alone asks for 0b1100, one accepted for
// both asks for 0b1111.
constexpr SPierArea kPierAreas[] = {{63, 0b1100}, {64, 0b0011}};
constexpr int kPierBits = 0b1111;

constexpr float kCrashImpact = 20000.0f;
// In mm/s, which makes it 170 km/h; kVergeSpeed is 20 km/h in the same unit.
constexpr float kFastCrashSpeed = 47222.223f;
constexpr int kFastCrashFrames = 3;

// Cosines of the angle between the car's nose and the blow.
constexpr float kHeadOn = 0.85f;
constexpr float kGlancingFrom = 0.4f;
constexpr float kGlancingTo = 0.88f;
constexpr float kGlancingImpact = 3000.0f;
constexpr int kLastSmallCarType = kFirstTrafficCarType + 1;
constexpr int kGlancingFrames = 10;
constexpr int kLongContactFrames = 780;

constexpr float kVergeSpeed = 5555.5557f;
constexpr int kLongVergeFrames = 480;
constexpr float kTollLineLimit = 500.0f;
constexpr int kManyFlashes = 12;

}  // namespace

void PlayLog::Init(int stage, int startAreaId) {
    *this = {};
    for (const SPierArea& row : kPierAreas) {
        if (CheckStageArea(stage, startAreaId, row.areaId) != 0) {
            m_piersOfStage |= row.piers;
        }
    }
}

void PlayLog::Event(const SPlayLogCar& car, ERaceState state, float timeLeft) {
    // The end of the race is noted before the early return, because the states that end it are not
    // Run.
    m_isFinished |= IsRaceOver(state);
    m_log.bTimeUp |= state == ERaceState::TimeUp;
    m_log.bRetire |= state == ERaceState::Retire;
    if (state != ERaceState::Run) {
        return;
    }
    if (car.wall.bWall) {
        NoteWall(car);
    }
    if (car.contact.bHit) {
        NoteContact(car);
    }
    NotePlace(car);
    m_log.bManyFlashes = car.flashCount > kManyFlashes;
    m_log.fRestSec = timeLeft;
}

void PlayLog::NoteWall(const SPlayLogCar& car) {
    m_log.bZoneEntered = true;
    if (car.wall.fWallImpact <= kCrashImpact) {
        return;
    }
    // Counts frames, not blows, so a single hard scrape lasting four frames already passes
    // kFastCrashFrames.
    m_fastCrashFrames += car.speed > kFastCrashSpeed ? 1 : 0;
    if (car.wall.nWallKind == EWallKind::Outline) {
        m_piersHit |= GetValueRange1(car.area, car.az) & kPierBits;
    }
}

void PlayLog::NoteContact(const SPlayLogCar& car) {
    const SCarContact& contact = car.contact;
    // The blow lies opposite the way in which the car is pushed.
    const float alignment = -Dot(car.forward, contact.vPushDirection);
    if (contact.nPartner < kFirstTrafficIndex) {
        m_log.bRaceCarHit = true;
        m_log.bHeadOnRaceCarHit |= alignment > kHeadOn;
        ++m_contactFrames;
        return;
    }
    m_log.bTrafficHit = true;
    m_log.bHeadOnTrafficHit |= alignment > kHeadOn;
    const bool isSmall = contact.nPartnerLevel >= kFirstTrafficCarType && contact.nPartnerLevel <= kLastSmallCarType;
    // The range overlaps the head-on one: an alignment of 0.86 counts as head-on and, with a small
    // partner and enough impact, as glancing too.
    if (isSmall && alignment > kGlancingFrom && alignment < kGlancingTo && contact.fImpact > kGlancingImpact) {
        ++m_glancingFrames;
    }
}

void PlayLog::NotePlace(const SPlayLogCar& car) {
    if (car.speed > kVergeSpeed && FindEdgeZoneKind(car.area, car.az, car.px) != 0) {
        ++m_vergeFrames;
    }
    if (GetValueRange2(car.area, car.az) == kTollPlazaCode) {
        m_passedToll = true;
        m_strayedAtToll |= car.px > kTollLineLimit;
    }
    m_log.eAreaId = car.area.id;
    m_log.fAZ = car.az * kToMetres;
}

bool PlayLog::Output(SPlayLog& log) const {
    log = m_log;
    // The test against zero matters: a stage without piers would otherwise count as complete,
    // since 0 == 0.
    log.bZoneSectionsComplete = m_piersOfStage != 0 && (m_piersHit & m_piersOfStage) == m_piersOfStage;
    log.bFastInZone = m_fastCrashFrames > kFastCrashFrames;
    log.bGlancingHits = m_glancingFrames > kGlancingFrames;
    log.bLongContact = m_contactFrames > kLongContactFrames;
    log.bLongDriveInMarkedAreas = m_vergeFrames > kLongVergeFrames;
    log.bZone16KeptInLine = m_passedToll && !m_strayedAtToll;
    return m_isFinished;
}

}  // namespace rk
