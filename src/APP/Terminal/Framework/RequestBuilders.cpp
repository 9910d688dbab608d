/*
 * Fills the terminal's server requests from the records, answers and card data that the pages
 * hold. The make functions only write into the request they are given and never clear it, so each
 * expects a fresh one: a second call on the same request would append to its repeated fields.
 * Timestamps are read while the request is built, not when it is sent. The two lock senders go
 * further, collecting a lock record from the login answers and the card and sending it through the
 * response holders.
 */
#include "APP/Terminal/Framework/RequestBuilders.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

// A template because the load and the create request are unrelated types with the same setters.
// Both must describe a card alike. A phone is identified by chip id and device alone; its access
// code, type code and region code stay unset, which the server can tell from fields sent as empty
// or 0.
template <class Request>
void setCardIdentity(Request& request, const CICCard& card) {
    request.set_card_chip_id(card.getCardChipId());
    const bool phone = card.isMobile();
    if (!phone) {
        request.set_access_code(card.getAccessCode());
        request.set_card_type_code(card.getTypeCode());
        request.set_card_region_code(card.getRegionCode());
    }
    request.set_device(phone ? pb::DEVICE_PHONE : pb::DEVICE_CARD);
}

void makeLoadUser(pb::LoadUserRequest& request, const CICCard& card, std::uint32_t maxCars) {
    setCardIdentity(request, card);
    request.set_rom_version(Sys::VersionInfo::GetInstance().GetVersion());
    request.set_max_cars(maxCars);
    // Loading never registers a user; an unknown card is registered by the separate create
    // request.
    request.set_create_user(false);
}

// unlockAt is left at the record's default for the caller to set. For a phone the type and region
// codes are left out too, and makeUpdateUserLockRequest skips them by the same flag.
UserLockRecord lockRecordOf(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser,
                            const CICCard& card) {
    UserLockRecord lock;
    lock.userId = getCurrentUserId(loadUserAnswer, createUser);
    lock.chipId = card.getCardChipId();
    lock.phone = card.isMobile();
    if (!lock.phone) {
        lock.typeCode = card.getTypeCode();
        lock.regionCode = card.getRegionCode();
    }
    return lock;
}

void sendLock(const UserLockRecord& lock, CRPCCtrlResSet& holders) {
    // The lambda refers to `lock`, which belongs to the caller and may be a temporary, so the
    // request has to be filled before send returns.
    holders.m_updateUserLock.send(&pb::Rpc::update_user_lock, [&](pb::UpdateUserLockRequest& request) {
        makeUpdateUserLockRequest(request, lock);
    });
}

std::uint32_t tutorialsWithTeamCampaign(const TerminalResultRecord& record) {
    // The campaign bit is added to a copy. The record stays as it was, and building a request
    // twice gives the same value.
    std::uint32_t tutorials = record.tutorials;
    if (record.teamCampaignFirstTouch) {
        tutorials |= pb::TUTORIAL_TEAM_CAMPAIGN;
        Sys::Printf(kLogInfoT, "SaveCreateParam team campaign first touch %d\n", tutorials);
    }
    return tutorials;
}

}  // namespace

std::uint32_t getCurrentUserId(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser) {
    // Decided by the presence of the field, not its value: a load answer without an id and a
    // created user 42 give 42. The load answer wins when both carry one. When neither does, the
    // result is protobuf's default, 0.
    return loadUserAnswer.has_user_id() ? loadUserAnswer.user_id() : createUser.user_id();
}

void makeLoadUserRequest(pb::LoadUserRequest& request, const CICCard& card) {
    makeLoadUser(request, card, kLoginMaxCars);
}

void makeSecondCardLoadUserRequest(pb::LoadUserRequest& request, const CICCard& card) {
    // Asks for no cars, where the login asks for up to kLoginMaxCars; the user's own data is
    // requested in the same way.
    makeLoadUser(request, card, 0);
}

void makeCreateUserRequest(pb::CreateUserRequest& request, const CICCard& card) {
    setCardIdentity(request, card);
    request.set_timestamp(terminalNow());
}

void makeAskAccessCodeRequest(pb::AskAccessCodeRequest& request, const std::string& chipId) {
    request.set_card_chip_id(chipId);
}

void makeGrantCarRightRequest(pb::GrantCarRightRequest& request, std::uint32_t userId, std::uint32_t targetUserId) {
    request.set_user_id(userId);
    request.set_target_user_id(targetUserId);
    request.set_timestamp(terminalNow());
}

void makeUpdateUserLockRequest(pb::UpdateUserLockRequest& request, const UserLockRecord& lock) {
    request.set_user_id(lock.userId);
    request.set_card_chip_id(lock.chipId);
    if (!lock.phone) {
        request.set_card_type_code(lock.typeCode);
        request.set_card_region_code(lock.regionCode);
    }
    request.set_device(lock.phone ? pb::DEVICE_PHONE : pb::DEVICE_CARD);
    // Set in every case, even when the record holds 0, so the server receives an explicit time.
    request.set_unlock_at(lock.unlockAt);
}

// Sends the record with unlockAt as lockRecordOf left it, where sendUserLock writes a time of its
// own.
void sendSecondCardUnlock(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser,
                          const CICCard& card, CRPCCtrlResSet& holders) {
    sendLock(lockRecordOf(loadUserAnswer, createUser, card), holders);
}

void sendUserLock(const pb::LoadUserResponse& loadUserAnswer, const pb::CreateUserResponse& createUser,
                  const CICCard& card, CRPCCtrlResSet& holders, std::uint32_t seconds) {
    UserLockRecord lock = lockRecordOf(loadUserAnswer, createUser, card);
    // Read once, so that the logged time and the lock time share one base: at 1000 with 300
    // seconds, the lock runs to 1300.
    const std::uint32_t now = terminalNow();
    lock.unlockAt = now + seconds;
    Sys::Printf(kLogInfoT, "T052 unlock %u, now %u\n", lock.unlockAt, now);
    sendLock(lock, holders);
}

void makeLoadCarRequest(pb::LoadCarRequest& request, std::uint32_t carId) {
    request.set_car_id(carId);
}

void makeLoadGameHistoryRequest(pb::LoadGameHistoryRequest& request, std::uint32_t carId) {
    request.set_car_id(carId);
}

// Sends back both halves of a loaded car. The two variants below send only the car or only the
// setting, leaving the other field absent from the request. Here both are marked present even if
// the answer lacked one, since the mutable accessors create the field.
void makeUpdateCarRequest(pb::UpdateCarRequest& request, const pb::LoadCarResponse& answer) {
    request.set_car_id(answer.car().car_id());
    *request.mutable_car() = answer.car();
    *request.mutable_setting() = answer.setting();
    request.set_timestamp(terminalNow());
}

void makeUpdateCarRequestFromCar(pb::UpdateCarRequest& request, const pb::Car& car) {
    request.set_car_id(car.car_id());
    *request.mutable_car() = car;
    request.set_timestamp(terminalNow());
}

void makeUpdateCarRequestFromSetting(pb::UpdateCarRequest& request, const pb::CarSetting& setting) {
    // The id comes from the setting itself, as there is no car to take it from; a setting without
    // its car id would address car 0.
    request.set_car_id(setting.car_id());
    *request.mutable_setting() = setting;
    request.set_timestamp(terminalNow());
}

// Copies the looks, tuning, title and level of the converted car field by field. No car id is
// written, and fields not listed keep what `car` already held. A value added to Q7p2Q8CarRecord
// reaches the server only when it gets a line here.
void makeSuccessionCar(pb::Car& car, const Q7p2Q8CarRecord& converted) {
    car.set_name(converted.name);
    car.set_manufacturer(converted.manufacturer);
    car.set_model(converted.model);
    car.set_visual_model(converted.visualModel);
    car.set_default_color(converted.defaultColor);
    car.set_custom_color(converted.m_uiCustomColor);
    car.set_wheel(converted.m_uiWheel);
    car.set_wheel_color(converted.m_uiWheelColor);
    car.set_aero(converted.m_uiAero);
    car.set_bonnet(converted.m_uiBonnet);
    car.set_wing(converted.m_uiWing);
    car.set_mirror(converted.m_uiMirror);
    car.set_sticker(converted.m_uiSticker);
    car.set_sticker_color(converted.m_uiStickerColor);
    car.set_neon(converted.m_uiNeon);
    car.set_trunk(converted.trunk);
    car.set_plate(converted.plate);
    car.set_plate_color(converted.plateColor);
    car.set_special_sticker(converted.specialSticker);
    car.set_special_sticker_color(converted.specialStickerColor);
    car.set_tune_power(converted.tunePower);
    car.set_tune_handling(converted.tuneHandling);
    car.set_title(converted.title);
    car.set_level(converted.level);
    car.set_team_sticker(converted.teamSticker);
}

// The request has three parts: the old car's values, the raw image and the converted car. The
// first and last are optional, and a null pointer leaves their fields unset. The user id, the
// image and the timestamp are always written.
void makePrepareCarSuccessionRequest(pb::PrepareCarSuccessionRequest& request, const SuccessionRecord& record) {
    request.set_user_id(record.userId);
    if (record.previous != nullptr) {
        const Q7pCarRecord& car = *record.previous;
        request.set_q7p_mark(car.mark);
        // The `has` members are numbers in the record and booleans in the request, so any value
        // but 0 becomes true. The counts and ids pass through unchanged.
        request.set_q7p_has_zolt2_nolose_point(car.hasZolt2NoLosePoint != 0);
        request.set_q7p_id1(car.id1);
        request.set_q7p_id2(car.id2);
        request.set_q7p_tune_power(car.tunePower);
        request.set_q7p_tune_handling(car.tuneHandling);
        request.set_q7p_dress(car.dress);
        request.set_q7p_renewal(car.renewal);
        request.set_q7p_class(car.carClass);
        request.set_q7p_odo_count(car.odoCount);
        request.set_q7p_join_play_count(car.joinPlayCount);
        request.set_q7p_join_star_count(car.joinStarCount);
        request.set_q7p_has_story_nolose_point(car.hasStoryNoLosePoint != 0);
        request.set_q7p_has_story_lose(car.hasStoryLose != 0);
        request.set_q7p_target_play_count(car.targetPlayCount);
        request.set_q7p_target_win_count(car.targetWinCount);
        request.set_q7p_story_successive_victory_count(car.storySuccessiveVictoryCount);
        request.set_q7p_has_story_nolose_point2(car.hasStoryNoLosePoint2 != 0);
        request.set_q7p_has_story_clear_point(car.hasStoryClearPoint != 0);
        request.set_q7p_zolt_coin(car.zoltCoin);
        request.set_q7p_story_successive_victory_count_max(car.storySuccessiveVictoryCountMax);
        request.set_q7p_story_clear_count(car.storyClearCount);
    }
    // Built with an explicit length because the image is binary: a string made from the pointer
    // alone would end at the first zero byte. `image` has to point to at least imageSize readable
    // bytes.
    request.set_q7p_binary(std::string(reinterpret_cast<const char*>(record.image), record.imageSize));
    if (record.converted != nullptr) {
        // mutable_car creates the car in the request, so it is called only when there is a
        // converted record. Otherwise the server would see an empty car.
        makeSuccessionCar(*request.mutable_car(), *record.converted);
    }
    request.set_timestamp(terminalNow());
}

// Needs no car data: the succession id alone names the succession to carry out.
void makeSucceedCarRequest(pb::SucceedCarRequest& request, std::uint32_t successionId) {
    request.set_succession_id(successionId);
}

// Registers a campaign car from a record that already holds the card's data, so no CICCard is
// needed. Unlike setCardIdentity, it sends the access code, type code and region code for every
// device, with whatever the record holds.
void makeCreateCarRequestC181(pb::CreateCarRequest& request, const CarCampaignCarRecord& record) {
    request.set_user_id(record.userId);
    request.set_quilcard_am_id(record.quilcardAmId);
    request.set_card_chip_id(record.chipId);
    request.set_access_code(record.accessCode);
    request.set_card_type_code(record.typeCode);
    request.set_card_region_code(record.regionCode);
    // The cast checks nothing; record.device must already hold a value of pb::DeviceType.
    request.set_device(static_cast<pb::DeviceType>(record.device));
    request.set_transmission(record.transmission != 0);
    request.set_method(record.method);
    request.set_timestamp(terminalNow());
    pb::Car& car = *request.mutable_car();
    // Copied by field instead of assigning the whole message, so that only the listed fields go
    // out. The car id and the team sticker of record.car, for example, are not passed on.
    const pb::Car& from = record.car;
    car.set_name(from.name());
    car.set_manufacturer(from.manufacturer());
    car.set_model(from.model());
    car.set_visual_model(from.visual_model());
    car.set_default_color(from.default_color());
    car.set_custom_color(from.custom_color());
    car.set_wheel(from.wheel());
    car.set_wheel_color(from.wheel_color());
    car.set_aero(from.aero());
    car.set_bonnet(from.bonnet());
    car.set_wing(from.wing());
    car.set_mirror(from.mirror());
    car.set_sticker(from.sticker());
    car.set_sticker_color(from.sticker_color());
    car.set_neon(from.neon());
    car.set_trunk(from.trunk());
    car.set_plate(from.plate());
    car.set_plate_color(from.plate_color());
    car.set_special_sticker(from.special_sticker());
    car.set_special_sticker_color(from.special_sticker_color());
    car.set_tune_power(from.tune_power());
    car.set_tune_handling(from.tune_handling());
    car.set_title(from.title());
    car.set_level(from.level());
    Sys::Printf(kLogInfoT, "LoadCarCampaignInfo C181 車先行ゲットキャンペーンの車登録 %d\n",
                static_cast<int>(record.userId));
}

// Saves the result of a visit by a loaded user: car order, team car, tutorials and confirmed
// notices. Car places are indexes into the cars of record.loadUser and are turned into car ids
// here, so that answer must be the one the order was built from, with its cars still in the same
// sequence.
void makeSaveTerminalResultRequest(pb::SaveTerminalResultRequest& request, const TerminalResultRecord& record) {
    // An id left in the record without the succeeded flag counts as none.
    const std::uint32_t succeededCarId = record.succeeded ? record.succeededCarId : 0;
    Sys::Printf(kLogInfoT, "MessReqTypeSaveTerminalResult bSucceeded %d  uiSucceedeCarID %u \n",
                record.succeeded ? 1 : 0, succeededCarId);
    const pb::LoadUserResponse& loadUser =
        record.loadUser != nullptr ? *record.loadUser : pb::LoadUserResponse::default_instance();
    request.set_user_id(loadUser.user_id());
    request.set_timestamp(terminalNow());
    bool anyPlace = false;
    if (record.carOrder != nullptr) {
        for (const std::uint16_t place : *record.carOrder) {
            // An order of zeros alone counts as no order. A real order of two or more cars has at
            // least one place other than 0, even when the cars are in their original sequence.
            anyPlace = anyPlace || place != 0;
        }
    }
    if (record.succeeded || anyPlace) {
        // The succeeded car goes first, since the load answer has no place for it. With loaded
        // cars 10, 11 and 12, places 2, 0, 1 and succeeded car 99, the request lists 99, 12, 10,
        // 11. Without a succession it lists 12, 10, 11.
        if (record.succeeded) {
            request.add_car_order(succeededCarId);
        }
        if (record.carOrder != nullptr) {
            for (const std::uint16_t place : *record.carOrder) {
                // Tested before cars(place), which must not be given an index outside the list.
                // Only the bad place is dropped; those after it are still added in sequence.
                if (place >= loadUser.cars_size()) {
                    // The list was built from this answer; a place beyond it names no car.
                    Sys::Printf(Sys::kLogErrorT, "makeSaveTerminalResultRequest() car order place %u beyond %d cars\n",
                                place, loadUser.cars_size());
                    continue;
                }
                request.add_car_order(loadUser.cars(place).car_id());
            }
        }
    }
    // 0 means that no team car was chosen, and the field stays absent instead of being sent as 0.
    if (record.teamCarId != 0) {
        request.set_team_car_id(record.teamCarId);
    }
    request.set_tutorials(tutorialsWithTeamCampaign(record));
    request.set_team_notices_confirmed(record.teamNoticesConfirmed);
    Sys::Printf(kLogInfoT, "team notices confirmed %d\n", record.teamNoticesConfirmed ? 1 : 0);
}

// For a user created during this visit. The id is passed in because record.loadUser is not read
// here, and car order, team car and team notices are left out. The tutorials follow the same rule
// as for a loaded user.
void makeNewUserSaveTerminalResultRequest(pb::SaveTerminalResultRequest& request, std::uint32_t userId,
                                          const TerminalResultRecord& record) {
    Sys::Printf(kLogInfoT, "MessReqTypeSaveTerminalResult SaveCreateParam user_id %u \n", userId);
    request.set_user_id(userId);
    request.set_timestamp(terminalNow());
    request.set_tutorials(tutorialsWithTeamCampaign(record));
}

void makeLoadTeamInformationRequest(pb::LoadTeamInformationRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    Sys::Printf(kLogInfoT, "LoadTeamInformation T127 %u\n", userId);
}

void makeCheckTeamNameRequest(pb::CheckTeamNameRequest& request, const std::string& teamName) {
    request.set_team_name(teamName);
    Sys::Printf(kLogInfoT, "CheckTeamName T120\n");
}

void makeCreateTeamRequest(pb::CreateTeamRequest& request, std::uint32_t userId, const std::string& teamName) {
    request.set_user_id(userId);
    request.set_team_name(teamName);
    request.set_timestamp(terminalNow());
    Sys::Printf(kLogInfoT, "CreateTeam T121 %u\n", userId);
}

// Each condition is sent only when its text is not empty, so an unused one is absent and not an
// empty string to match. Name and place can both be set; when both are empty the request carries
// no condition. The last log line shows 1 when a name was set.
void makeSearchTeamRequest(pb::SearchTeamRequest& request, const std::string& name, const std::string& placeId) {
    if (!name.empty()) {
        request.set_name(name);
        Sys::Printf(kLogInfoT, "SearchTeam T122 name %s\n", name.c_str());
    }
    if (!placeId.empty()) {
        request.set_place_id(placeId);
        Sys::Printf(kLogInfoT, "SearchTeam T122 place %s\n", placeId.c_str());
    }
    Sys::Printf(kLogInfoT, "SearchTeam T122 %d\n", request.has_name() ? 1 : 0);
}

void makeJoinTeamRequest(pb::JoinTeamRequest& request, std::uint32_t userId, std::uint32_t teamId) {
    request.set_user_id(userId);
    request.set_team_id(teamId);
    Sys::Printf(kLogInfoT, "JoinTeam T123 %u\n", teamId);
}

// Only the user is named. No team id is passed here or when dissolving, unlike joining, where the
// user picks one of several teams.
void makeLeaveTeamRequest(pb::LeaveTeamRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    Sys::Printf(kLogInfoT, "LeaveTeam T125 %u\n", userId);
}

void makeDissolveTeamRequest(pb::DissolveTeamRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    Sys::Printf(kLogInfoT, "DissolveTeam T126 %u\n", userId);
}

void makeLoadTeamMembersRequest(pb::LoadTeamMembersRequest& request, std::uint32_t teamId) {
    request.set_team_id(teamId);
    Sys::Printf(kLogInfoT, "LoadTeamMembers T128 %u\n", teamId);
}

void makeLoadTeamApplicantsRequest(pb::LoadTeamApplicantsRequest& request, std::uint32_t teamId) {
    request.set_team_id(teamId);
    Sys::Printf(kLogInfoT, "LoadTeamApplicants T131 %u\n", teamId);
}

void makeUpdateTeamStickersRequest(pb::UpdateTeamStickersRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    request.set_timestamp(terminalNow());
    Sys::Printf(kLogInfoT, "UpdateTeamStickers T129 %u\n", userId);
}

void makeUpdateTeamRequest(pb::UpdateTeamRequest& request, std::uint32_t userId, std::uint32_t stickerFont,
                           std::int32_t closed) {
    request.set_user_id(userId);
    request.set_team_sticker_font(stickerFont);
    // Any value but 0 closes the team. The font and this flag are always sent together, so a
    // caller changing one must pass the current value of the other.
    request.set_closed(closed != 0);
    request.set_timestamp(terminalNow());
    Sys::Printf(kLogInfoT, "UpdateTeam T130 %u\n", userId);
}

// One table for the whole program, created on the first call and handed out by reference. Callers
// enter their decisions through this reference, and makeApproveTeamApplicantsRequest reads them
// from it. Entries outlive the request, so the table must match the current applicants before a
// request is built.
ApplicantDecisionTable& applicantDecisions() {
    static ApplicantDecisionTable table{};
    return table;
}

void makeApproveTeamApplicantsRequest(pb::ApproveTeamApplicantsRequest& request,
                                      const ApproveTeamApplicantsParam& param) {
    request.set_user_id(param.userId);
    const ApplicantDecisionTable& table = applicantDecisions();
    for (const ApplicantDecision& entry : table) {
        // User id 0 marks an unused entry. With user 7 approved, user 9 rejected and the remaining
        // entries unused, 7 is added here, and 9 below only when withRejected is set. An applicant
        // with neither decision appears in neither list.
        if (entry.userId != 0 && entry.decision == DECISION_APPROVE) {
            request.add_approved_users(entry.userId);
        }
    }
    // Without the flag, rejections stay in the table and are not sent; the approvals go out either
    // way.
    if (param.withRejected) {
        for (const ApplicantDecision& entry : table) {
            if (entry.userId != 0 && entry.decision == DECISION_REJECT) {
                request.add_rejected_users(entry.userId);
            }
        }
    }
    Sys::Printf(kLogInfoT, "ApproveTeamApplicants T124 %u\n", param.userId);
}

void makeGetTeamCampaignStatusRequest(pb::GetTeamCampaignStatusRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    Sys::Printf(kLogInfoT, "GetTeamCampaignStatus T171 %u\n", userId);
}

void makePreApplyTeamCampaignRequest(pb::PreApplyTeamCampaignRequest& request, std::uint32_t userId,
                                     const std::string& teamName) {
    request.set_user_id(userId);
    request.set_team_name(teamName);
    Sys::Printf(kLogInfoT, "PreApplyTeamCampaign T172 %u\n", userId);
}

void makeApplyTeamCampaignRequest(pb::ApplyTeamCampaignRequest& request, std::uint32_t userId,
                                  const std::string& teamName) {
    request.set_user_id(userId);
    request.set_team_name(teamName);
    Sys::Printf(kLogInfoT, "ApplyTeamCampaign T173 %u\n", userId);
}

void makeLoadCarCampaignInfoRequest(pb::LoadCarCampaignInfoRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    Sys::Printf(kLogInfoT, "LoadCarCampaignInfo T181 %u\n", userId);
}

void makeAcceptCarCampaignRequest(pb::AcceptCarCampaignRequest& request, std::uint32_t userId) {
    request.set_user_id(userId);
    Sys::Printf(kLogInfoT, "AcceptCarCampaign T182 %u\n", userId);
}

void makeSaveCarCampaignInfoRequest(pb::SaveCarCampaignInfoRequest& request, std::uint32_t userId,
                                    std::uint32_t lotteryOpenBits) {
    request.set_user_id(userId);
    // The bits are passed on as one value, and 0 is sent explicitly too.
    request.set_lottery_open_bits(lotteryOpenBits);
    request.set_timestamp(terminalNow());
    Sys::Printf(kLogInfoT, "SaveCarCampaignInfo T183 %u\n", userId);
}

void makeLoadGhostCompetitionRankingRequest(pb::LoadGhostCompetitionRankingRequest& request, std::uint32_t carId,
                                            std::uint32_t competitionId) {
    request.set_car_id(carId);
    request.set_competition_id(competitionId);
    Sys::Printf(kLogInfoT, "LoadGhostCompetitionRanking T110 全一 %d\n", carId);
    Sys::Printf(kLogInfoT, "LoadGhostCompetitionRanking T110 全一 %d\n", competitionId);
}

void makeRegisterOpponentGhostRequest(pb::RegisterOpponentGhostRequest& request, std::uint32_t carId,
                                      std::uint32_t specialGhostId) {
    request.set_car_id(carId);
    request.set_special_ghost_id(specialGhostId);
    Sys::Printf(kLogInfoT, "RegisterOpponentGhost T112 全一 %d\n", carId);
    Sys::Printf(kLogInfoT, "RegisterOpponentGhost T112 全一 %d\n", specialGhostId);
}

void makeGhostCompetitionTargetQuery(pb::GhostCompetitionTargetQuery& request, std::uint32_t competitionId,
                                     std::uint32_t periodId, std::int32_t anyPeriod) {
    request.set_competition_id(competitionId);
    // The period is left out when any period will do, so its absence carries the meaning. With
    // anyPeriod 0, even period 0 is sent as a condition. The log below prints periodId in both
    // cases, so it does not show whether the field was set.
    if (anyPeriod == 0) {
        request.set_period_id(periodId);
    }
    Sys::Printf(kLogInfoT, "GhostCompetitionTarget T111 全一 %d\n", competitionId);
    Sys::Printf(kLogInfoT, "GhostCompetitionTarget T111 全一 %d\n", periodId);
}

}  // namespace tlayout
