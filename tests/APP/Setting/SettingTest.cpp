/*
 * Checks how the machine's settings are held, saved, packed and defaulted. A SettingHolder reads
 * the saved text from two copies, save/setting00 and save/setting01, takes replacements and passes
 * the current record to GameSetting, from which other threads may copy it. Defaults come from a
 * Lua file laid over the factory values, and a separate packed binary form has its own writer and
 * reader. Loading needs Update calls over several frames, which WaitLoaded makes. The last tests
 * cover the cabinet configuration and the head that SaveDataPack puts before its body.
 */
#include <gmock/gmock.h>

#include <thread>

#include "APP/Setting/KTR2_conf.h"
#include "APP/Setting/SaveDataPack.h"
#include "APP/Setting/SettingDefault.h"
#include "APP/Setting/SettingFields.h"
#include "APP/Setting/SettingFile.h"
#include "APP/Setting/SettingHolder.h"
#include "APP/Setting/SettingLuaWriter.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tools/Settings/SettingsWriter.h"

using namespace Sys::Setting;
using testing::HasSubstr;

namespace {

class Settings : public test::SystemFixture {
protected:
    /// What a new process would find.
    static SettingData Restart() {
        // The shared record is reset first, so that nothing but the saved files can supply the
        // values.
        GameSetting::GetInstance().Set({});
        SettingHolder holder;
        WaitLoaded(holder);
        return holder.Get();
    }

    static void WaitLoaded(SettingHolder& holder) {
        EXPECT_TRUE(RunFramesUntil([&] {
            holder.Update();
            return holder.IsLoaded();
        }));
    }

    static SettingData DefaultsFrom(std::string_view text) {
        test::WriteFile("data/Setting/SettingDefault.lua", text);
        return GetDefaultSetting();
    }

    static void Damage(const char* path, size_t offset = 100) {
        std::string bytes = test::ReadFile(path);
        // One bit is flipped and the size kept. at() throws if the file has no byte at the offset,
        // so a 64-byte packed file needs a smaller one than the default of 100.
        bytes.at(offset) ^= 1;
        test::WriteFile(path, bytes);
    }
};

TEST_F(Settings, ChangeSurvivesAnImmediateExitAndOneDamagedCopy) {
    const SettingData changed{.mGameCost = 7, .mCloseMon = 88, .mClockOffset = -100000, .mTimeZoneHourOffset = -9};
    {
        SettingHolder holder;
        WaitLoaded(holder);
        holder.Replace({.mGameCost = 5});
        holder.Update();
        // The first save may still be running when this replacement comes, and the holder is
        // destroyed with no further frame. Its destruction must therefore leave the last record in
        // both files.
        holder.Replace(changed);
    }
    EXPECT_EQ(test::ReadFile("save/setting00/Setting.lua"), test::ReadFile("save/setting01/Setting.lua"));
    EXPECT_EQ(Restart(), changed);
    Damage("save/setting00/Setting.lua");
    EXPECT_EQ(Restart(), changed);
    // The start before this read the good second copy but did not mend the first, so now neither
    // can be used and the factory values come back.
    Damage("save/setting01/Setting.lua");
    EXPECT_EQ(Restart(), SettingData());

    ASSERT_TRUE(tools::WriteSavedSettings(".", changed));
    EXPECT_EQ(Restart(), changed);
}

TEST_F(Settings, HolderSavesRealChangesOnlyAndNotBeforeItHasRead) {
    const SettingData saved{.mGameVol = 3};
    ASSERT_TRUE(tools::WriteSavedSettings(".", saved));
    GameSetting::GetInstance().Set({});
    {
        SettingHolder holder;
        holder.Replace({.mGameVol = 4});
        EXPECT_EQ(GameSetting::GetInstance().Get().mGameVol, 4) << "at once";
        WaitLoaded(holder);
        EXPECT_EQ(holder.Get(), saved) << "what was read replaces it, and is what is saved next";
        EXPECT_TRUE(RunFramesUntil([&] {
            holder.Update();
            return !holder.IsSaving();
        }));

        SettingData sumOnly = saved;
        // The checksum follows from the other fields, so a difference in it alone must not start a
        // write.
        sumOnly.m_Sum ^= 1;
        holder.Replace(sumOnly);
        EXPECT_FALSE(holder.IsSaving()) << "the checksum word is no change";
    }
    EXPECT_EQ(Restart(), saved);
}

TEST_F(Settings, FailedSaveIsLogged) {
    test::WriteFile("save", "a file where the folder should be");
    EXPECT_THAT(test::CaptureLog([] {
                    SettingHolder holder;
                    WaitLoaded(holder);
                    holder.Replace({.mFreePlay = 1});
                }),
                HasSubstr("cannot save sim:save/setting00/Setting.lua"));
}

TEST_F(Settings, TextHasItsFixedFrameAndNoChecksum) {
    const std::string text = FormatSettingText({.mCloseSun = 0xFFFFFFFF});
    const std::string line = std::string(32, '-') + "\n";
    EXPECT_THAT(text, testing::StartsWith(line + "---- Setting.lua\n" + line + "\nmCalibHandleCenter = 32768\n"));
    EXPECT_THAT(text, testing::EndsWith("m_Sum = 0\n" + line + "---- EOF\n" + line));
    EXPECT_THAT(text, HasSubstr("\nmCloseSun = -1\n"));
    // This is the full sum. The m_Sum field holds its low 16 bits: 150946 - 2 * 65536 = 19874.
    EXPECT_EQ(SettingData().CalcSum(), 150946u);
}

TEST(SettingFields, FactoryValuesLieInTheirRangesAndEveryRangeFitsItsPackedWidth) {
    const SettingData factory;
    for (const Sys::Setting::SettingField& field : Sys::Setting::GetSettingFields()) {
        SCOPED_TRACE(field.key);
        EXPECT_GE(field.Get(factory), field.minimum);
        EXPECT_LE(field.Get(factory), field.maximum);
        // A signed field's bits are split evenly about zero, so the wider side counts twice: -100
        // to 99 spans max(100, 100) * 2 = 200 and needs 8 bits. A field from 0 to 99 spans 100 and
        // fits in 7.
        const int64_t span =
            field.IsSigned() && field.minimum < 0 ? std::max(-field.minimum, field.maximum + 1) * 2 : field.maximum + 1;
        EXPECT_LE(span, int64_t{1} << field.packedBits);
    }
    EXPECT_EQ(Sys::Setting::kSettingRanges.mCoinChute.Clamp(0), 1);
    EXPECT_EQ(Sys::Setting::kSettingRanges.mCloseDay.Clamp(200), Sys::Setting::kNoClosingSlot);
}

TEST_F(Settings, DefaultsAreOverlaidAndKeptInRange) {
    EXPECT_EQ(GetDefaultSetting().m_Sum, SettingData().m_Sum) << "without a file";

    // A number is first narrowed to its field and then kept in range: 300 becomes 300 - 256 = 44
    // in a byte, while 100 fits the byte and is cut to 99. The value true is no number and leaves
    // the default. When a script fails or never ends, the assignments before that point stand; one
    // that does not parse changes nothing.
    const std::pair<const char*, SettingData> kCases[] = {
        {"mIcCardRw = SettingConst.State.Disable", {.mIcCardRw = 0}},
        {"mFreePlay = SettingConst.ForceFeedBackLevel.TorqueLevel3", {.mFreePlay = 1}},
        {"mCoinChute = 300 mGameCost = 100 mFreePlay = 256", {.mCoinChute = 44, .mGameCost = 99}},
        {"mCoinChute = true mGameVol = '12' mAttractVol = 2.9", {.mGameVol = 12, .mAttractVol = 2}},
        {"mCloseMon = -1 mTimeZoneHourOffset = -13", {.mTimeZoneHourOffset = -12}},
        {"mClockOffset = 1e300 mCalibMotorCenter = 0/0", {.mCalibMotorCenter = 0, .mClockOffset = INT32_MAX}},
        {"mGameVol = 1 os.execute('touch harm') mAttractVol = 1", {.mGameVol = 1}},
        {"mGameVol = 2 while true do end", {.mGameVol = 2}},
        {"mGameVol = = 3", {}},
    };
    for (const auto& [text, expected] : kCases) {
        const SettingData read = DefaultsFrom(text);
        EXPECT_EQ(FormatSettingText(read), FormatSettingText(expected)) << text;
        EXPECT_EQ(read.m_Sum, static_cast<uint16_t>(expected.CalcSum()));
    }
    EXPECT_FALSE(std::filesystem::exists("harm"));
}

TEST_F(Settings, TheDataTreesDefaultsAreTheFactorySettingsReadWithoutAnErrorLine) {
    std::filesystem::create_directories("data/Setting");
    std::filesystem::copy_file(test::BuildPath("tree/data/Setting/SettingDefault.lua"),
                               "data/Setting/SettingDefault.lua");
    SettingData read;
    const std::string log = test::CaptureEveryLevel([&] { read = GetDefaultSetting(); });
    EXPECT_EQ(FormatSettingText(read), FormatSettingText({}));
    EXPECT_EQ(read.m_Sum, static_cast<uint16_t>(SettingData().CalcSum()));
    // The line break put before the log lets the pattern match its first line as well.
    for (const char* level : {"\n2 ", "\n3 "}) {
        EXPECT_THAT("\n" + log, testing::Not(HasSubstr(level))) << log;
    }
}

TEST_F(Settings, PackedFileRoundTripsAndRefusesDamage) {
    const auto write = [](const SettingData& data) {
        SettingFileWriter writer(data, "sim:Setting.bin");
        EXPECT_TRUE(RunFramesUntil([&] { return writer.IsFinished(); }));
    };
    const auto isRefused = [] {
        SettingFileReader reader("sim:Setting.bin");
        return reader.Get() == SettingData() && reader.IsError();
    };

    write({});
    const std::string file = test::ReadFile("Setting.bin");
    ASSERT_EQ(file.size(), 64u);
    // Bit 288 is byte 36 of the packed record, which starts after a head of 24 bytes: 24 + 36 =
    // 60. The bytes A2 4D, low byte first, are 0x4DA2 = 19874.
    EXPECT_EQ(file.substr(60), std::string("\xA2\x4D\0\0", 4)) << "the checksum, 19874, at bit 288";

    const SettingData extreme{
        .mCalibHandleCenter = 65535, .mClockOffset = INT32_MIN, .mTimeZoneHourOffset = -12, .mSummerTimeMinOffset = 59};
    write(extreme);
    EXPECT_EQ(SettingFileReader("sim:Setting.bin").Get(), extreme);
    Damage("Setting.bin", 30);
    EXPECT_TRUE(isRefused());
    write({.mGameVol = 20});
    EXPECT_TRUE(isRefused()) << "20 does not fit its four bits";
}

TEST(GameSettingTest, ACopyIsNeverHalfOfTwoRecords) {
    GameSetting setting = GameSetting::GetInstance();
    std::thread writer([] {
        for (int32_t n = 0; n < 20000; ++n) {
            GameSetting::GetInstance().Set({.mCalibHandleCenter = n, .mClockOffset = n});
        }
    });
    for (int read = 0; read < 20000; ++read) {
        const SettingData copy = setting.Get();
        // Before the first Set the record has the factory value 0x8000 beside a clock offset of 0,
        // so 0x8000 counts as 0. The writer stops at 19999 and never stores 0x8000 itself.
        ASSERT_EQ(copy.mCalibHandleCenter == 0x8000 ? 0 : copy.mCalibHandleCenter, copy.mClockOffset);
    }
    writer.join();
    // The copy in setting shares its record with the instance, so this restores the factory
    // settings for the tests that follow.
    setting.Set({});
}

TEST(CabinetConfiguration, AnswersNothingWithoutAnInstanceAndFindsExactNames) {
    EXPECT_EQ(KTR2_conf::GetFlag(), 0);
    EXPECT_EQ(KTR2_conf::FindEntry("JVIO_Enable"), nullptr);
    Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    const Sys::VersionInfo::LocaleKind locale = version.GetLocale();
    ASSERT_TRUE(version.SetLocaleKind(Sys::VersionInfo::KIND_CN));
    KTR2_conf::Create();
    version.SetLocaleKind(locale);
    const KTR2_conf::Entry* first = KTR2_conf::GetEntry(0);
    KTR2_conf::Create();
    EXPECT_EQ(KTR2_conf::GetEntry(0), first) << "a second Create keeps the first instance";
    EXPECT_EQ(KTR2_conf::GetRegion(), Sys::VersionInfo::REGION_CN) << "copied once, when it was made";
    ASSERT_EQ(KTR2_conf::GetEntryCount(), 2);
    EXPECT_EQ(KTR2_conf::FindEntry("Network_GroupId"), KTR2_conf::GetEntry(1));
    EXPECT_EQ(KTR2_conf::FindEntry("network_groupid"), nullptr);
    EXPECT_EQ(KTR2_conf::GetEntry(2), nullptr);
    KTR2_conf::Destroy();
    EXPECT_EQ(KTR2_conf::GetEntryCount(), 0);
    EXPECT_EQ(KTR2_conf::GetEntry(0), nullptr);
}

TEST(SaveDataPack, HeadCarriesCrcSignedSumAndSize) {
    using namespace std::string_view_literals;
    // The view literal keeps the zero bytes, at which a C string would end. The single body byte
    // 255 counts as -1 in the sum, hence the four FF bytes, and the 1 after them is the body's
    // size.
    constexpr auto kStored = "KTR2BOOK\1\0\0\0\0\xFF\0\0\xFF\xFF\xFF\xFF\1\0\0\0\xFF"sv;
    SaveDataPack pack(Ktr2TestModeDataHeader);
    pack.SetBody(common::Bytes{255});
    EXPECT_EQ(common::AsText(pack.GetData()), kStored);

    // Every shorter length must be refused, from an empty pack to one that lacks only its last
    // byte.
    for (size_t size = 0; size <= kStored.size(); ++size) {
        pack.SetData(common::AsBytes(kStored.substr(0, size)));
        EXPECT_EQ(pack.IsSaveData(), size == kStored.size()) << size;
    }
    SaveDataPack other(DummyDataHeader);
    other.SetData(common::AsBytes(kStored));
    EXPECT_FALSE(other.IsSaveData());
}

}  // namespace
