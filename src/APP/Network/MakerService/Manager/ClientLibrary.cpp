// The manager's calls, made on one handle of this program's client library.
#include <cstring>

#include "APP/Network/MakerService/Manager/Library.h"
#include "APP/Network/MakerService/client/Vantu.h"

namespace Sys::Vantu {
namespace {

/// Cuts to the field and terminates it.
template <std::size_t kSize>
void CopyText(char (&field)[kSize], const std::string& text) {
    const std::size_t length = std::min(text.size(), kSize - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::string Text(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

template <std::size_t kSize>
std::string Text(const char (&field)[kSize]) {
    return Text(field, kSize);
}

Ident ReadIdent(const vantu_auth_reply& reply) {
    Ident ident;
    ident.FILE_URL = Text(reply.fileUrl);
    ident.URL_1 = Text(reply.url1);
    ident.URL_2 = Text(reply.url2);
    ident.URL_3 = Text(reply.url3);
    ident.EXPIRATION_DATE = Text(reply.expirationDate);
    ident.COUNTRY_CD = Text(reply.countryCode);
    ident.PLACE_ID = Text(reply.placeId);
    ident.SHOP_NAME = Text(reply.shopName);
    ident.SHOP_NICKNAME = Text(reply.shopNickname);
    ident.AREA_0 = Text(reply.area[0]);
    ident.AREA_1 = Text(reply.area[1]);
    ident.AREA_2 = Text(reply.area[2]);
    ident.AREA_3 = Text(reply.area[3]);
    ident.SHOP_NAME_EN = Text(reply.shopNameEn);
    ident.SHOP_NICKNAME_EN = Text(reply.shopNicknameEn);
    ident.AREA_0_EN = Text(reply.areaEn[0]);
    ident.AREA_1_EN = Text(reply.areaEn[1]);
    ident.AREA_2_EN = Text(reply.areaEn[2]);
    ident.AREA_3_EN = Text(reply.areaEn[3]);
    ident.PREFECTURE_ID = Text(reply.prefectureId);
    return ident;
}

class ClientLibrary final : public Library {
public:
    int NetGlobalInitialize(int flags) override {
        return VANTU_net_global_initialize(static_cast<std::uint32_t>(flags));
    }
    void NetGlobalFinalize() override { VANTU_net_global_finalize(); }

    int Initialize(const InitSettings& settings) override {
        vantu_init_param param;
        param.priority = settings.priority;
        param.timeoutSeconds = settings.timeoutSeconds;
        CopyText(param.caFile, settings.caFile);
        CopyText(param.serialKeyOrder, settings.serialKeyOrder);
        return VANTU_initialize(&m_handle, &param);
    }

    void Finalize() override {
        if (m_handle) {
            VANTU_finalize(&m_handle);
        }
    }

    int SetUpdateInfo(const UpdateSettings& settings) override {
        vantu_update_info record;
        CopyText(record.directory, settings.directory);
        CopyText(record.passPhrase, settings.passPhrase);
        record.progress = settings.progress;
        return VANTU_set_update_info(&m_handle, &record);
    }

    int SetDownloadInfo(const DownloadSettings& settings) override {
        vantu_download_info record;
        record.groupId = settings.groupId;
        record.servicePort = settings.servicePort;
        record.lanPort = settings.lanPort;
        CopyText(record.chunkPath, settings.chunkPath);
        record.storeSizeLow = static_cast<std::uint32_t>(settings.s[0]);
        record.storeSizeHigh = static_cast<std::uint32_t>(settings.s[1]);
        record.storeFileMode = settings.s[2];
        record.unused = settings.s[3];
        record.storeCipherRecords = settings.s[4];
        record.storeCipherData = settings.s[5];
        record.storeCipherKeyLow = static_cast<std::uint32_t>(settings.s[6]);
        record.storeCipherKeyHigh = static_cast<std::uint32_t>(settings.s[7]);
        record.storeByteOrder = settings.s[8];
        record.noZeroFill = settings.flagA;
        record.lanSilent = settings.flagB;
        record.minMajor = settings.s10;
        record.lineKind = settings.lineKind;
        record.reserved = settings.s11;
        record.cpuMask = settings.s12;
        record.noWait = settings.noWait;
        record.storeSwitch = settings.s13;
        record.internalErrors = settings.internalErrors;
        record.packetKey[0] = settings.packetKey[0];
        record.packetKey[1] = settings.packetKey[1];
        return VANTU_set_download_info(&m_handle, &record);
    }

    int SetBoardInfo(const BoardSettings& settings) override {
        vantu_board_info record;
        record.gameVersion = settings.version;
        CopyText(record.gameCode, settings.gameCd);
        CopyText(record.serial, settings.serial);
        CopyText(record.countryCode, settings.countryCd);
        CopyText(record.boardType, settings.boardType);
        CopyText(record.boardId, settings.boardId);
        CopyText(record.diskInfo, settings.hddInfo);
        CopyText(record.mac, settings.mac);
        return VANTU_set_board_info(&m_handle, &record);
    }

    int SetAuthInfo(const AuthSettings& settings) override {
        vantu_auth_info record;
        CopyText(record.frontHost, settings.frontHost);
        CopyText(record.frontPath, settings.frontPath);
        record.port = settings.unusedPort;
        record.httpsPort = settings.frontPort;
        CopyText(record.secondHost, settings.otherHost);
        record.secondPort = settings.otherPorts[0];
        record.thirdPort = settings.otherPorts[1];
        CopyText(record.placeId, settings.placeId);
        CopyText(record.storeRouterIp, settings.storeRouterIp);
        record.periodic = settings.periodic;
        record.timeOfDay = settings.timeOfDay;
        record.offlineGrace = settings.offlineGrace;
        record.gracePeriod = settings.gracePeriod;
        return VANTU_set_auth_info(&m_handle, &record);
    }

    int SetClock(std::int64_t offsetSeconds, std::int64_t offsetNanoseconds, std::int64_t zoneWest) override {
        const vantu_clock clock{offsetSeconds, static_cast<std::uint64_t>(offsetNanoseconds), zoneWest};
        return VANTU_set_clock(&clock);
    }

    int BoardMain() override { return VANTU_board_main(&m_handle); }
    int BoardRequest() override { return VANTU_board_request(&m_handle); }
    int BoardExit() override { return VANTU_board_exit(&m_handle); }

    int BoardGetAuthResult(AuthResult& result) override {
        // Large: kept off the caller's stack.
        const auto record = std::make_unique<vantu_auth_result>();
        const int fetched = VANTU_board_get_auth_result(&m_handle, record.get());
        if (fetched == 0) {
            result.receivedCode = record->receivedCode;
            result.receivedTime = record->receivedTime;
            result.serverTimeUtc = Text(record->receivedReply.serverTimeUtc);
            result.reply = ReadIdent(record->receivedReply);
        }
        return fetched;
    }

    int DownloadMain() override { return VANTU_download_main(&m_handle); }
    int DownloadRequest() override { return VANTU_download_request(&m_handle); }
    int DownloadExit() override { return VANTU_download_exit(&m_handle); }
    int DownloadGetState() override { return VANTU_download_get_state(&m_handle); }
    void DownloadEnable(bool enable) override { VANTU_download_enable(&m_handle, enable ? 1 : 0); }
    void DownloadSetLan(bool allowed) override { VANTU_download_set_lan(&m_handle, allowed ? 1 : 0); }
    void DownloadSetExternal(bool allowed) override { VANTU_download_set_external(&m_handle, allowed ? 1 : 0); }
    void DownloadSetLanFullspeed(bool fullSpeed) override {
        VANTU_download_set_lan_fullspeed(&m_handle, fullSpeed ? 1 : 0);
    }
    void DownloadSetExtFullspeed(bool fullSpeed) override {
        VANTU_download_set_ext_fullspeed(&m_handle, fullSpeed ? 1 : 0);
    }
    bool DownloadIsComplete() override { return VANTU_download_is_complete(&m_handle) != 0; }
    std::uint32_t DownloadGetTargetVersion() override { return VANTU_download_get_target_version(&m_handle); }
    std::uint32_t DownloadGetLatestVersion() override { return VANTU_download_get_latest_version(&m_handle); }
    std::uint32_t DownloadGetCompleteVersion() override { return VANTU_download_get_complete_version(&m_handle); }
    std::uint32_t DownloadGetCurrentVersion() override { return VANTU_download_get_current_version(&m_handle); }
    std::uint64_t DownloadGetCompFileSize(std::uint32_t version) override {
        return VANTU_download_get_comp_file_size(&m_handle, version);
    }
    std::uint64_t DownloadGetFileSize(std::uint32_t version) override {
        return VANTU_download_get_file_size(&m_handle, version);
    }
    std::uint64_t DownloadGetRemaining() override { return VANTU_download_get_remaining(&m_handle); }
    std::uint64_t DownloadGetPartitionUsed() override { return VANTU_download_get_partition_used(&m_handle); }
    std::uint64_t DownloadGetPartitionSize() override { return VANTU_download_get_partition_size(&m_handle); }
    int DownloadImport(const std::string& path, std::uint32_t version, std::uint32_t bufferSize) override {
        return VANTU_download_import(&m_handle, path.c_str(), version, bufferSize);
    }
    int DownloadExportSingle(std::uint32_t major) override { return VANTU_download_export_single(&m_handle, major); }

    int UpdatePathApply(const std::string& directory) override { return VANTU_update_path_apply(directory.c_str()); }
    int UpdatePathClean(const std::string& directory) override { return VANTU_update_path_clean(directory.c_str()); }
    int UpdateApply() override { return VANTU_update_apply(&m_handle); }
    int UpdateClean() override { return VANTU_update_clean(&m_handle); }
    int UpdateDecrypt() override { return VANTU_update_decrypt(&m_handle); }

private:
    vantu_handle m_handle = nullptr;
};

}  // namespace

std::unique_ptr<Library> MakeClientLibrary() {
    return std::make_unique<ClientLibrary>();
}

}  // namespace Sys::Vantu
