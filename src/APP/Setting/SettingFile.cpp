#include "APP/Setting/SettingFile.h"

#include "APP/Setting/SaveDataPack.h"
#include "APP/System/Data/BitBuffers.h"
#include "APP/System/Log/Log.h"

using namespace Sys::Setting;
using Sys::Utility::FilePack;

SettingFileWriter::SettingFileWriter(SettingData data, std::string_view path) {
    data.UpdateSum();
    BitVector bits;
    data.Pack(bits);
    SaveDataPack pack(Ktr2TestModeDataHeader);
    pack.SetBody(bits.ToBytes());
    if (pack.IsSaveData()) {
        m_pJob = FilePack::CreateWriter(path, pack.GetData(), FilePack::Mode::Async);
    } else {
        Sys::Printf(Sys::kLogError, "SettingFileWriter ERROR [%s]\n", "IsSaveData ERROR");
    }
}

SettingFileReader::SettingFileReader(std::string_view path)
    : m_pJob(FilePack::CreateReader(path, FilePack::Mode::Async)) {}

std::optional<SettingData> SettingFileReader::Parse() {
    SaveDataPack pack(Ktr2TestModeDataHeader);
    pack.SetData(m_pJob->GetBytes());
    if (!pack.IsSaveData()) {
        Fail("IsSaveData ERROR");
        return std::nullopt;
    }

    SettingData data;
    ApplyBitWriter image(pack.GetBody());
    data.Unpack(image);
    if (image.HasError()) {
        Fail("APPLY WRITE ERROR");
    }
    if (image.HasError() || data.m_Sum != static_cast<uint16_t>(data.CalcSum())) {
        Fail("CheckSum Error");
        return std::nullopt;
    }
    return data;
}
