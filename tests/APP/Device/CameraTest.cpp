/*
 * Runs the camera driver and the face worker against a made-up video source and face library, and
 * calls the picture conversions and the face steps directly. The two fixture tests create the
 * devices and step frames with RunUntil until a state shows, while the plain tests need no running
 * device. OneFace puts itself in as the face library when constructed and takes itself out when
 * destroyed, so it must outlive each use of the library. Tests steer the face steps by changing
 * its fields between calls.
 */
#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Camera/TrxOkao.h"
#include "APP/Device/Camera/USBCamera.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

using namespace platform::Face;

/// Sees one face in every picture.
class OneFace final : public Library {
public:
    OneFace() { InstallLibrary(this); }
    ~OneFace() override { InstallLibrary(nullptr); }

    bool GetFaceCount(Handle, int& count) override {
        count = 1;
        return true;
    }
    bool GetFaceInfo(Handle, int, Info&) override { return true; }
    bool SetFace(Handle, Handle, int) override { return true; }
    bool DetectParts(Handle, const GreyPicture&, Handle) override { return findsParts; }
    bool GetPoints(Handle, Parts& parts) override {
        parts.confidences.fill(900);
        return true;
    }
    bool GetDirection(Handle, Parts&) override { return true; }
    bool SetParts(Handle, Handle) override { return true; }
    bool RunEstimate(Handle, const GreyPicture&, Handle) override { return true; }
    bool GetEstimate(Handle, Estimate& estimate) override {
        // The worker test waits for the 42, and the confidence is read at each call, so a change
        // takes effect with the next estimate.
        estimate = {42, confidence};
        return true;
    }

    bool findsParts = true;
    int confidence = 700;
};

class WhiteSource final : public VideoSource {
public:
    // Only a reference is kept, so the flag must outlive the source, and the test can pull the
    // plug while the source is being read.
    explicit WhiteSource(const std::atomic<bool>& plugged) : m_plugged(plugged) {}

    bool Open() override { return m_plugged; }
    bool Start() override { return true; }
    void Stop() override {}
    Capture Read(CameraFrame& frame) override {
        // Sets the pace of the reading loop, which would otherwise spin, as no real camera makes
        // it wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frame.pixels.fill(0xFF);
        return m_plugged ? Capture::Frame : Capture::Failed;
    }

private:
    const std::atomic<bool>& m_plugged;
};

using CameraTest = DriveTest;

// /dev/null can be opened but answers no video request, so the failure comes from a device that
// exists and is no camera.
TEST_F(CameraTest, WithoutACameraItFailsAndTheDetectionStillStarts) {
    USBCamera::Create(MakeV4l2Source("/dev/null"));
    OkaoSample::Create();
    ASSERT_TRUE(RunUntil([] { return USBCamera::IsFailed() && OkaoSample::IsReady(); }));
    EXPECT_FALSE(USBCamera::IsInitialized());
    EXPECT_EQ(USBCamera::GetFrame(), nullptr);
}

TEST_F(CameraTest, PicturesReachTheFaceWorkerUntilTheCameraIsLost) {
    const OneFace library;
    std::atomic<bool> plugged = true;
    USBCamera::Create(std::make_unique<WhiteSource>(plugged));
    OkaoSample::Create();
    OkaoSample::StartRecognize();
    EXPECT_TRUE(RunUntil([] { return OkaoSample::GetRecognition().b.value == 42; }));
    plugged = false;
    EXPECT_TRUE(RunUntil(USBCamera::IsError));
    plugged = true;
    // Plugging in alone is not relied on: the flag is set first, then the restart is asked for, so
    // that the source can open again.
    USBCamera::Restart();
    EXPECT_TRUE(RunUntil([] { return USBCamera::IsInitialized() && !USBCamera::IsError(); }));
    // Done here and not left to the fixture's destructor, which runs after the body's locals are
    // gone: the source refers to plugged, and the worker uses library.
    FinalizeDevices();
}

TEST(CameraPicture, IsConvertedAndFlipped) {
    common::Bytes yuyv;
    // Four bytes hold two pixels, hence half as many rounds as there are pixels.
    for (int i = 0; i < CameraFrame::kWidth * CameraFrame::kHeight / 2; ++i) {
        // In the order Y, U, Y, V this is pure red in video range: Y 81, U 90, V 240 gives 255, 0,
        // 0.
        yuyv.insert(yuyv.end(), {81, 90, 81, 240});
    }
    const auto frame = std::make_unique<CameraFrame>();
    ASSERT_TRUE(ConvertYuyv(yuyv, 1280, *frame));
    EXPECT_EQ(common::Bytes(frame->pixels.end() - 3, frame->pixels.end()), (common::Bytes{255, 0, 0}));
    EXPECT_FALSE(ConvertYuyv(yuyv, 1284, *frame));

    common::Bytes grey(2);
    // Each pixel takes four bytes, and equal colour parts give a grey of the same value. The rows
    // 10 and 90 therefore come out as 90 and 10 once flipped.
    EXPECT_EQ(TrxOkaoConvertImage(common::Bytes{10, 10, 10, 0, 90, 90, 90, 0}, 1, 2, grey, true), 0);
    EXPECT_EQ(grey, (common::Bytes{90, 10}));
}

TEST(TrxOkao, RefusesParametersOutOfRange) {
    const std::tuple<int TrxOkaoParam::*, int, int> cases[] = {
        {&TrxOkaoParam::faceLimit, 0, -9},      {&TrxOkaoParam::faceLimit, 5, -9},
        {&TrxOkaoParam::historySlots, 101, -9}, {&TrxOkaoParam::minFaceSize, 19, -9},
        {&TrxOkaoParam::timeLimit, -1, -9},     {&TrxOkaoParam::detectionSetting2, 41, -9},
        {&TrxOkaoParam::rollLimit, 181, -8},    {&TrxOkaoParam::rollLimit, 180, 0},
    };
    // Each case changes one field of a fresh default parameter set, so the answer is due to that
    // field alone. The last two pin the roll limit's edge: 180 is accepted and 181 is not.
    for (const auto& [field, value, result] : cases) {
        TrxOkaoParam param;
        param.*field = value;
        TrxOkaoHandles handles;
        EXPECT_EQ(TrxOkaoParamInitialize(param, &handles, kTrxOkaoEverything), result) << value;
    }
}

TEST(TrxOkao, AFullHistoryReplacesItsLeastConfidentResult) {
    OneFace library;
    TrxOkaoMemory memory;
    const TrxOkaoParam param{.faceLimit = 1, .historySlots = 3};
    TrxOkaoHandles handles;
    ASSERT_EQ(TrxOkaoAllocWorkMemory(&memory, 0, 0), 0);
    ASSERT_EQ(TrxOkaoParamInitialize(param, &handles, kTrxOkaoEverything), 0);
    const std::uint8_t pixel[1] = {};
    Info faces[1];
    Parts parts[1];
    Estimate a[1];
    TrxOkaoOutput output{0, faces, parts, a, {}};
    const TrxOkaoJob job{{pixel, 1, 1}, memory, param, 1, output};
    EXPECT_EQ(TrxOkaoExecuteFull(job, handles), -10);

    // The first three results fill the slots with 500, 100 and 100. The first 900 then replaces
    // the earlier of the two equal lowest, slot 1, and the second replaces slot 2. That leaves 500
    // as the lowest, so even a result of confidence 1 takes slot 0.
    for (const auto& [confidence, slot] : {std::pair(500, 0), {100, 1}, {100, 2}, {900, 1}, {900, 2}, {1, 0}}) {
        library.confidence = confidence;
        ASSERT_EQ(TrxOkaoExecuteEstimateA(job, handles), 0);
        EXPECT_EQ(handles.a.currentSlots[0], slot);
    }
    // Set by hand, since OneFace answers GetDirection without filling in any angle.
    parts[0].yaw = -16;
    parts[0].roll = 30;
    EXPECT_EQ(TrxOkaoCheckFaceA(param, parts[0], a[0].confidence), 0x24u);

    library.findsParts = false;
    // The log text is compared whole, line number included, so a change to that number in the
    // message fails here.
    EXPECT_EQ(CaptureLog([&] { EXPECT_EQ(TrxOkaoExecuteParts(job, handles), 1); }),
              "**************** index = 0, line = 657 ****************\n");
}

}  // namespace
}  // namespace test
