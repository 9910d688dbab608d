/*
 * Carries protobuf service calls over HTTP. CallMethod checks the request, looks up the route, has
 * the derived channel encode the call, and sends it; the answer is decoded into the response
 * message or into an error text on the controller. RpcChannel posts the serialized message, while
 * ResChannel puts it all into the URL of a GET. Every path ends in one shared step that records
 * the outcome and then runs the caller's closure.
 */
#include "APP/Network/Core/Detail/Channel.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "APP/Network/Form/Form.h"
#include "APP/Network/Http/Reply.h"
#include "APP/System/Protobuf/Revision.h"

namespace Sys::Net {
namespace {

using google::protobuf::Message;

/// A request that got no answer has the status that a relay would have given it.
int StatusOf(int result) {
    switch (result) {
    case Http::kNotRequested:
        return Http::kBadRequest;
    case Http::kMalformedReply:
    case Http::kHandshakeFailed:
        return Http::kBadGateway;
    case Http::kHostNotFound:
    case Http::kTimedOut:
    case Http::kConnectionFailed:
        return Http::kGatewayTimeout;
    default:
        // Real HTTP statuses pass through unchanged; only the transport's own results are mapped
        // above.
        return result;
    }
}

std::string ErrorText(int status, const std::string& detail) {
    const std::string text = std::to_string(status) + " " + std::string(Http::ReasonPhrase(status));
    // The detail follows without a space: kGatewayTimeout with "No Route" reads "504 Gateway
    // Timeout(No Route)".
    return detail.empty() ? text : text + "(" + detail + ")";
}

std::string DetailOf(const Transport::Answer& answer) {
    const auto header = Http::Headers::Find(answer.headers, "X-Error-Message");
    return header != answer.headers.end() ? header->value : std::string();
}

/// Answers the error text, or nothing for a success.
std::string Decode(const Transport::Answer& answer, Message& response) {
    response.Clear();
    // A relay that has stocked an upload has no message to pass on: the outcome is a plain success.
    const auto* outcome = response.GetDescriptor()->FindFieldByName("error");
    // The body is ignored here. Without an `error` field in the response type, kAccepted falls
    // through to the next branch and counts as a failure.
    if (answer.result == Http::kAccepted && outcome) {
        // Setting the default explicitly marks the field as present, so a required `error` passes
        // the final check. The field has to be an enum for this call.
        response.GetReflection()->SetEnum(&response, outcome, outcome->default_value_enum());
    } else if (answer.result != Http::kOk) {
        // Also reached by kAccepted for a response type that has no `error` field.
        return ErrorText(StatusOf(answer.result), DetailOf(answer));
    } else if (!response.ParsePartialFromString(answer.body)) {
        // The partial parse tolerates missing required fields, so broken bytes are reported here
        // and an incomplete message separately below.
        return ErrorText(Http::kBadGateway, "Illegal Message");
    }
    return response.IsInitialized() ? std::string() : ErrorText(Http::kBadGateway, "Incomplete Message");
}

}  // namespace

void Channel::CallMethod(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController* controller,
                         const Message* request, Message* response, google::protobuf::Closure* done) {
    // The pointers are captured as they are, so the caller must keep controller and response alive
    // until the closure has run. The outcome is written before Run, because the closure may read
    // or delete both.
    const auto finish = [controller, response, done](const std::string& errorText) {
        if (!errorText.empty()) {
            response->Clear();
            controller->SetFailed(errorText);
        }
        if (done) {
            done->Run();
        }
    };
    if (!m_pTransport) {
        // With no transport there is nothing to post to, so this is the one path on which the
        // closure runs inside CallMethod itself. A caller must not hold a lock that its closure
        // takes.
        finish(ErrorText(Http::kGatewayTimeout, "Network Stopped"));
        return;
    }
    if (!request->IsInitialized()) {
        // Posted rather than finished on the spot, so the outcome is delivered by the transport,
        // as a real answer is.
        m_pTransport->Post([finish] { finish(ErrorText(Http::kBadRequest, "Incomplete Message")); });
        return;
    }
    const Route route = m_findRoute();
    if (route.baseUri.empty()) {
        m_pTransport->Post([finish] { finish(ErrorText(Http::kGatewayTimeout, "No Route")); });
        return;
    }

    Transport::Request http = Encode(method->name(), *request);
    // Taken before the base URI is put in front, so a GET is logged as "/resource/name?query"
    // without its host, and other calls by their method name.
    const std::string subject = http.method == "GET" ? http.url : method->name();
    http.url.insert(0, route.baseUri);
    http.headers.push_back({"User-Agent", route.sender.GetUserAgent()});
    http.headers.push_back({"Accept", std::string(Protobuf::kContentType)});
    http.timeoutSeconds = route.timeoutSeconds;
    http.isInShop = route.isInShop;
    http.serverName = route.serverName;
    // The callback holds its own copy of the route, which keeps the log, the watcher and the
    // sender's serial usable however late the answer comes.
    m_pTransport->Send(http, [route, subject, response, finish](const Transport::Answer& answer) {
        const std::string errorText = Decode(answer, *response);
        // A cabinet without a log or a watcher spends nothing on them.
        for (LogPart* hearer : {route.log.get(), route.watch.get()}) {
            if (hearer != nullptr) {
                const std::string detail = DetailOf(answer);
                // The status is that of the transfer, not of the decoding: a kOk answer with an
                // unreadable body is logged as kOk, and the error text tells what went wrong. A
                // detail header from the server takes precedence over that text.
                hearer->put(route.sender.serial, subject, StatusOf(answer.result), answer.duration,
                            detail.empty() ? errorText : detail);
            }
        }
        // Must come last, since the closure may free the response and the controller.
        finish(errorText);
    });
}

}  // namespace Sys::Net

namespace Sys {

Net::Transport::Request RpcChannel::Encode(const std::string& name, const google::protobuf::Message& request) const {
    // The URL is only the path here; CallMethod prepends the base URI, which therefore must not
    // end in a slash.
    return {"POST",
            "/method/" + name,
            {{"Content-Type", std::string(Protobuf::kContentType)}},
            request.SerializeAsString()};
}

Net::Transport::Request ResChannel::Encode(const std::string& name, const google::protobuf::Message& request) const {
    const std::string query = Net::EncodeQuery(request);
    // The '?' is added only when there is a query, so a request with no encoded fields for a
    // method "Foo" gives plain "/resource/Foo".
    return {"GET", "/resource/" + name + (query.empty() ? "" : "?" + query), {}, {}};
}

}  // namespace Sys
