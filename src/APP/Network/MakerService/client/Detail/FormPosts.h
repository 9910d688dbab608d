// The exchanges with the service's front server: HTTPS form posts whose replies are key=value pairs joined by "&",
// with RESULTS=001 for success. Values go into the bodies exactly as they are: the service reads them unescaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Network/MakerService/client/Detail/Context.h"

// Replies.

/// Points into the body that it was cut from.
struct vantu_form_pair {
    const char* key = nullptr;
    std::size_t keyLength = 0;
    const char* value = nullptr;  ///< Null: the piece had no "=".
    std::size_t valueLength = 0;
};

/// Cuts at every "&", skips empty pieces, splits each at its first "=". `count` holds the capacity and receives the
/// number of pieces; -1 when they were more than the capacity, else 0.
std::int32_t vantu_form_parse(vantu_form_pair* pairs, std::int32_t* count, const char* body);
/// The first pair with exactly that key, or null.
const vantu_form_pair* vantu_form_find(const vantu_form_pair* pairs, std::int32_t count, std::string_view key);
/// The value as it is, cut to width - 1 bytes and terminated; empty when absent.
void vantu_form_copy(const vantu_form_pair* pair, char* field, std::size_t width);
/// The same with "+" as a space and "%XX" as that byte; a "%" without two hexadecimal digits stays.
void vantu_form_copy_decoded(const vantu_form_pair* pair, char* field, std::size_t width);
/// RESULTS read as a decimal number; -1 when it is missing or the body has more than 16 pairs.
std::int32_t vantu_form_results(const char* body);

/// What an update check offers.
struct vantu_update_offer {
    std::vector<kovra::vantu_version_entry> versions;  ///< In the reply's order; entry i is the group i.
    kovra::vantu_download_param server;                ///< Pacing and credentials of the last group.
    vantu_version latestVersion = 0;
    std::int32_t infoInterval = 0;
    std::int32_t lanInfoInterval = 0;
};

/// Reads an updatacheck.do reply: 0 versions offered, 2 none, -1 refused, -3 not in the reply's grammar, -6 a version
/// out of range or more than 99 groups.
std::int32_t vantu_parse_updatacheck(std::string_view body, vantu_update_offer& offer);

/// Reads a boardauth.do reply into a zeroed record: 0, or -3 when it has more than 64 pairs.
std::int32_t vantu_parse_boardauth(const char* body, vantu_auth_reply& reply);

// Transport.

struct vantu_http_target {
    std::string host;
    std::uint16_t port = 0;
    std::string path;
    std::uint32_t optionFlags = 0;
    std::int32_t timeoutSeconds = 0;  ///< 0 or less: 30.
    std::string caFile;               ///< Empty: the system's authorities.
};

/// One exchange over HTTPS, with the peer's certificate and name checked. The reply keeps at most `capacity` bytes;
/// `length` receives how many and `status` the HTTP status. 0 when the exchange completed, whatever its status;
/// -1 otherwise, and at once when the host is empty.
std::int32_t vantu_http_request(const vantu_http_target& target, std::string_view method, std::string_view body,
                                char* reply, std::size_t capacity, std::size_t* length, long* status);

/// Only statuses of 2xx count as the service's answer; another one without a RESULTS pair is an outage.
bool vantu_is_outage(long status, const char* reply);

// The serial number.

/// Blowfish-CBC of `plain` under the key that `keyOrder` makes of an eight-digit `keyDate`, as upper-case hex.
/// 0; -7 for a key date or key order that is not eight digits; -3 when the output cannot hold it.
std::int32_t vantu_serial_encrypt(char* output, std::size_t* length, const char* plain, const char* keyDate,
                                  const char* keyOrder);
/// The service's side. False when the text is not what the key gives.
bool vantu_serial_decrypt(std::string& plain, std::string_view hex, const char* keyDate, const char* keyOrder);

// The four posts, on the timer thread.

std::int32_t vantu_post_boardauth(vantu_context& context, vantu_auth_reply& reply);
/// Also stores its result as the handle's update-check result, and on success hands the offer to the engine.
std::int32_t vantu_post_updatacheck(vantu_context& context);
std::int32_t vantu_post_downloadstate(vantu_context& context);
std::int32_t vantu_post_downloaderror(vantu_context& context, vantu_version version, const char* url,
                                      std::int32_t code);

/// The texts of errMessage.
const char* vantu_error_message(std::int32_t code);
