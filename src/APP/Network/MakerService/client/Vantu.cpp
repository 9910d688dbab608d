// Until the library is built, every operation fails and nothing is contacted.
#include "APP/Network/MakerService/client/Vantu.h"

std::int32_t VANTU_net_global_initialize(std::uint32_t flags) {
    static_cast<void>(flags);
    return -1;
}

void VANTU_net_global_finalize() {}

std::int32_t VANTU_initialize(vantu_handle* handle, const vantu_init_param* param) {
    static_cast<void>(handle);
    static_cast<void>(param);
    return -1;
}

std::int32_t VANTU_finalize(vantu_handle* handle) {
    static_cast<void>(handle);
    return -1;
}

std::int32_t VANTU_set_clock(const vantu_clock* clock) {
    static_cast<void>(clock);
    return -1;
}

std::int32_t VANTU_get_version(vantu_handle* handle, char* text, std::size_t capacity) {
    static_cast<void>(handle);
    static_cast<void>(text);
    static_cast<void>(capacity);
    return -1;
}

std::int32_t VANTU_get_init_info(vantu_handle* handle, vantu_init_param* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_init_info(vantu_handle* handle, const vantu_init_param* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_board_info(vantu_handle* handle, vantu_board_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_board_info(vantu_handle* handle, const vantu_board_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_router_info(vantu_handle* handle, vantu_router_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_router_info(vantu_handle* handle, const vantu_router_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_play_stat(vantu_handle* handle, vantu_play_stat* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_play_stat(vantu_handle* handle, const vantu_play_stat* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_connect_stat(vantu_handle* handle, vantu_connect_stat* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_connect_stat(vantu_handle* handle, const vantu_connect_stat* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_auth_info(vantu_handle* handle, vantu_auth_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_auth_info(vantu_handle* handle, const vantu_auth_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_update_info(vantu_handle* handle, vantu_update_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_update_info(vantu_handle* handle, const vantu_update_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_download_info(vantu_handle* handle, vantu_download_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_download_info(vantu_handle* handle, const vantu_download_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_get_reserved_info(vantu_handle* handle, vantu_reserved_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_set_reserved_info(vantu_handle* handle, const vantu_reserved_info* record) {
    static_cast<void>(handle);
    static_cast<void>(record);
    return -1;
}

std::int32_t VANTU_board_main(vantu_handle* handle) {
    static_cast<void>(handle);
    return -1;
}

std::int32_t VANTU_board_request(vantu_handle* handle) {
    static_cast<void>(handle);
    return -4;
}

std::int32_t VANTU_board_exit(vantu_handle* handle) {
    static_cast<void>(handle);
    return -1;
}

std::int32_t VANTU_board_get_auth_result(vantu_handle* handle, vantu_auth_result* result) {
    static_cast<void>(handle);
    static_cast<void>(result);
    return -4;
}

std::int32_t VANTU_download_main(vantu_handle* handle) {
    static_cast<void>(handle);
    return -3;
}

std::int32_t VANTU_download_request(vantu_handle* handle) {
    static_cast<void>(handle);
    return -3;
}

std::int32_t VANTU_download_exit(vantu_handle* handle) {
    static_cast<void>(handle);
    return -3;
}

std::int32_t VANTU_download_get_state(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

vantu_version VANTU_download_get_latest_version(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::int32_t VANTU_download_enable(vantu_handle* handle, std::int32_t enable) {
    static_cast<void>(handle);
    static_cast<void>(enable);
    return -3;
}

std::int32_t VANTU_download_import(vantu_handle* handle, const char* path, vantu_version version,
                                   std::uint32_t bufferSize) {
    static_cast<void>(handle);
    static_cast<void>(path);
    static_cast<void>(version);
    static_cast<void>(bufferSize);
    return -3;
}

std::int32_t VANTU_download_export_single(vantu_handle* handle, std::uint32_t major) {
    static_cast<void>(handle);
    static_cast<void>(major);
    return -3;
}

std::int32_t VANTU_download_export_all(vantu_handle* handle, std::uint32_t count) {
    static_cast<void>(handle);
    static_cast<void>(count);
    return -3;
}

std::int32_t VANTU_update_path_apply(const char* directory) {
    static_cast<void>(directory);
    return -1;
}

std::int32_t VANTU_update_apply(vantu_handle* handle) {
    static_cast<void>(handle);
    return -1;
}

std::int32_t VANTU_update_path_clean(const char* directory) {
    static_cast<void>(directory);
    return -1;
}

std::int32_t VANTU_update_clean(vantu_handle* handle) {
    static_cast<void>(handle);
    return -1;
}

std::int32_t VANTU_update_decrypt(vantu_handle* handle) {
    static_cast<void>(handle);
    return -1;
}

std::int32_t VANTU_download_is_complete(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::uint64_t VANTU_download_get_remaining(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::uint64_t VANTU_download_get_file_size(vantu_handle* handle, vantu_version version) {
    static_cast<void>(handle);
    static_cast<void>(version);
    return 0;
}

std::uint64_t VANTU_download_get_comp_file_size(vantu_handle* handle, vantu_version version) {
    static_cast<void>(handle);
    static_cast<void>(version);
    return 0;
}

vantu_version VANTU_download_find_version(vantu_handle* handle, std::uint32_t major) {
    static_cast<void>(handle);
    static_cast<void>(major);
    return 0;
}

vantu_version VANTU_download_get_complete_version(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

vantu_version VANTU_download_get_current_version(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

vantu_version VANTU_download_get_target_version(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::int32_t VANTU_download_set_ext_fullspeed(vantu_handle* handle, std::int32_t flag) {
    static_cast<void>(handle);
    static_cast<void>(flag);
    return -3;
}

std::int32_t VANTU_download_set_lan_fullspeed(vantu_handle* handle, std::int32_t flag) {
    static_cast<void>(handle);
    static_cast<void>(flag);
    return -3;
}

std::int32_t VANTU_download_set_busy(vantu_handle* handle, std::int32_t flag) {
    static_cast<void>(handle);
    static_cast<void>(flag);
    return -3;
}

std::int32_t VANTU_download_set_external(vantu_handle* handle, std::int32_t flag) {
    static_cast<void>(handle);
    static_cast<void>(flag);
    return -3;
}

std::int32_t VANTU_download_set_lan(vantu_handle* handle, std::int32_t flag) {
    static_cast<void>(handle);
    static_cast<void>(flag);
    return -3;
}

std::uint64_t VANTU_download_get_partition_size(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::uint64_t VANTU_download_get_partition_used(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::int32_t VANTU_download_get_file_error(vantu_handle* handle) {
    static_cast<void>(handle);
    return 0;
}

std::int64_t VANTU_download_job_value(vantu_handle* handle, vantu_job_value which, std::int32_t argument,
                                      std::uint32_t* done, std::uint32_t* total) {
    static_cast<void>(handle);
    static_cast<void>(which);
    static_cast<void>(argument);
    static_cast<void>(done);
    static_cast<void>(total);
    return -3;
}
