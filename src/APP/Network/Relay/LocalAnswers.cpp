// The requests that the relay answers from the shop's own crowns and rankings, and the results that change those.
#include "APP/Network/Relay/Handler.h"
#include "APP/Network/Relay/LogName.h"
#include "APP/System/Protobuf/Revision.h"

namespace Sys::Net {
namespace {

namespace pb = k529::protobuf;

// Parameters after the type are accepted and a longer type name is not: "application/x-protobuf;
// v=1" matches, "application/x-protobuf2" does not.
bool CarriesMessage(const Http::HeaderList& headers) {
    return Http::Headers::Find(headers, "Content-Type", R"(^\s*application/x-protobuf\s*($|;.*$))") != headers.end();
}

Http::Reply MessageReply(const google::protobuf::Message& message, int32_t status = Http::kOk) {
    return {
        .status = status, .content = message.SerializeAsString(), .contentType = std::string(Protobuf::kContentType)};
}

// Only a malformed request and an unknown object become HTTP errors. Any other error travels as
// 200, so the cabinet has to read it from the message itself.
int32_t StatusOf(pb::ErrorCode error) {
    switch (error) {
    case pb::ERR_REQUEST:
        return Http::kBadRequest;
    case pb::ERR_NOT_FOUND:
        return Http::kNotFound;
    default:
        return Http::kOk;
    }
}

}  // namespace

// The body is parsed only for a 200. One that does not parse counts as a refusal, just like one
// that carries an error.
bool IsAccepted(int32_t result, const RequestHandler::Handler& handler) {
    pb::SaveGameResultResponse answer;
    return result == Http::kOk && answer.ParseFromString(handler.GetUpstreamBody()) &&
           answer.error() == pb::ERR_SUCCESS;
}

void RequestHandler::ServeCrownList(Http::Reply& reply) {
    // Takes m_mutex itself, so RouteResource calls this before it locks the same mutex for
    // forwarding. ServeRanking works the same way.
    const std::scoped_lock lock(m_mutex);
    reply = MessageReply(m_crowns.BuildList());
}

void RequestHandler::ServeRanking(Http::Reply& reply) {
    const std::scoped_lock lock(m_mutex);
    reply = MessageReply(m_rankings.BuildRanking());
}

void RequestHandler::ServeLockCrown(const Http::Request& request, Http::Reply& reply) {
    const std::string requester = RequesterSerial(request.headers);
    // Without a serial there is nobody to hold the lock. Only the status is set here;
    // HandleRequest passes the reply through FinishReply afterwards.
    if (requester.empty() || !CarriesMessage(request.headers)) {
        reply.status = Http::kBadRequest;
        return;
    }
    pb::LockCrownRequest wish;
    pb::LockCrownResponse response;
    const std::scoped_lock lock(m_mutex);
    // Bytes that do not parse never reach the crowns: they give ERR_REQUEST, which StatusOf turns
    // into a 400 that still carries a message.
    response.set_error(wish.ParseFromString(request.content) ? m_crowns.Lock(wish, requester) : pb::ERR_REQUEST);
    reply = MessageReply(response, StatusOf(response.error()));
}

/// The shop's own standings take a result that the server has accepted, and one that waits in the stock for a server
/// that is away until the server answers it; what the server refused stays out, or any cabinet could write them.
void RequestHandler::hookResponse(int32_t result, const Handler& handler, bool isStocked) {
    if (!handler.IsPostOf("save_game_result")) {
        return;
    }
    Printf(kLogInfo, " %s: %s(%d): uri=%s\n", kRelayLogName, "hookResponse", result, handler.GetTarget().c_str());
    if (!isStocked && !IsAccepted(result, handler)) {
        Printf(kLogWarning, " %s: result refused by the server, not ranked: uri=%s\n", kRelayLogName,
               handler.GetTarget().c_str());
        return;
    }
    const std::string_view body = handler.GetBody();
    pb::SaveGameResultRequest game;
    // A partial parse followed by IsInitialized accepts the same messages as a full parse, but
    // protobuf does not log an error of its own when a required field is missing.
    if (!game.ParsePartialFromArray(body.data(), static_cast<int>(body.size())) || !game.IsInitialized() ||
        !game.has_car_id()) {
        return;
    }

    // A stocked result is entered under the address of its handler, and SettleStandings later
    // confirms or withdraws it by that same address. It must therefore be given the same Handler
    // object, not a copy. Null means that the server has already accepted the result.
    const PendingTicket pending = isStocked ? &handler : nullptr;
    const std::scoped_lock lock(m_mutex);
    // The branches exclude each other: a game with an rg_result is not searched for a time attack
    // or a versus result.
    if (game.has_rg_result()) {
        Printf(kLogInfo, " %s: zolt coin ranking:\n", kRelayLogName);
        if (game.rg_result().has_zolt_coin()) {
            m_rankings.AddRankingRecord(pb::RANKING_ZOLT_COIN, game.rg_result().zolt_coin(), game.car(), pending);
        }
        // Independent of the coins above, so one game can both enter the ranking and change a
        // crown.
        if (game.rg_result().has_area()) {
            m_crowns.ApplyBattle(game, RequesterSerial(handler.GetHeaders()), pending);
        }
    } else if (game.has_ta_result()) {
        Printf(kLogInfo, " %s: time attack ranking:\n", kRelayLogName);
        const pb::SaveGameResultRequest::TimeAttackResult& run = game.ta_result();
        // The course number itself serves as the ranking type, so IsTimeAttack has to pass before
        // the cast below.
        if (run.has_time() && run.has_course() && Rankings::IsTimeAttack(run.course())) {
            m_rankings.AddRankingRecord(static_cast<pb::RankingType>(run.course()), run.time(), game.car(), pending);
        }
    } else if (game.has_vs_result()) {
        Printf(kLogInfo, " %s: star ranking:\n", kRelayLogName);
        if (game.vs_result().has_vs_star_count()) {
            m_rankings.AddRankingRecord(pb::RANKING_VS_STAR, game.vs_result().vs_star_count(), game.car(), pending);
        }
    }
}

// Closes the entries that hookResponse made with a pending ticket. It takes no lock although it
// changes what m_mutex guards elsewhere, so the caller must hold that mutex.
void RequestHandler::SettleStandings(const Handler& handler, bool isAccepted) {
    if (!handler.IsPostOf("save_game_result")) {
        return;
    }
    if (isAccepted) {
        m_rankings.Confirm(&handler);
        m_crowns.Confirm(&handler);
        return;
    }
    Printf(kLogWarning, " %s: stocked result not taken by the server, out of the standings: uri=%s\n", kRelayLogName,
           handler.GetTarget().c_str());
    m_rankings.Withdraw(&handler);
    m_crowns.Withdraw(&handler);
}

}  // namespace Sys::Net
