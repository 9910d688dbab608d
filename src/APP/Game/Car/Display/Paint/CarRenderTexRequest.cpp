/*
 * Makes and releases the eight render textures of one shown car, either all at once on the calling
 * thread or one per request on the load-request worker. On the worker path SetRenderNum names the
 * block, Offer hands the object to the service, and each execute makes the texture at m_niStep and
 * moves the step on. The worker reads the number and the step, so CreateRenderSameThread, Release
 * and Forget first wait for it. A number of -1 means that there is no block.
 */
#include "APP/Game/Car/Display/Paint/CarRenderTexRequest.h"

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Thread/Sleep.h"
#include "engine/Target/RenderTexture.h"

namespace {

struct TextureRow {
    const char* name;
    int width;
    int height;
};

// The body and the bonnet are composed at the size of their sources, the shading and the vinyls: a larger picture
// holds no more detail, and each pixel of a car in the race would read from four to eight times as much memory.
constexpr int kPaintSourceWidth = 512;
constexpr int kPaintSourceHeight = 256;

// Indexed by CarColorTexture, so the rows must keep the order of that enum.
constexpr TextureRow kTextures[kCarColorTextureCount] = {
    {"BODY_COLOR", kPaintSourceWidth, kPaintSourceHeight},
    {"BODY_SPECULAR", kPaintSourceWidth, kPaintSourceHeight},
    {"NUBER_PLATE_COLOR", 256, 256},
    {"NUBER_PLATE_SPECULAR", 256, 256},
    {"BONNET_COLOR", kPaintSourceWidth, kPaintSourceHeight},
    {"BONNET_SPECULAR", kPaintSourceWidth, kPaintSourceHeight},
    {"NEON", 256, 512},
    {"TEAM_STICKER_COLOR", 256, 128},
};

// Creation at once and release both walk this list, so it must name each kind exactly once.
constexpr CarColorTexture kLargestFirst[] = {BODY_COLOR,        BODY_SPECULAR,        BONNET_COLOR, BONNET_SPECULAR,
                                             NUBER_PLATE_COLOR, NUBER_PLATE_SPECULAR, NEON,         TEAM_STICKER_COLOR};

constexpr int kTexelBytes = 4;

void CreateTexture(int displayNumber, CarColorTexture kind) {
    const TextureRow& row = kTextures[kind];
    if (!Sys::Util::SysRenderTextureCreate(CAR_COLOR_TEXID(displayNumber, kind), row.width, row.height, qoTargetRgba8,
                                           0)) {
        Sys::Printf(Sys::kLogError, "failed Sys::Util::SysRenderTextureCreate() : %s\n", row.name);
    }
    // Four bytes a texel: a body texture of 512 x 256 counts as 524,288 bytes.
    Sys::Performance::AddMemory(kCarMemoryCounter, row.width * row.height * kTexelBytes);
}

}  // namespace

void createCarRenderTextures(int displayNumber) {
    // One wait for the driver for the block: each of its own would wait for the frames queued in between as well.
    qoRenderTextureBeginCreating();
    for (const CarColorTexture kind : kLargestFirst) {
        CreateTexture(displayNumber, kind);
    }
    qoRenderTextureEndCreating();
}

void releaseCarRenderTextures(int displayNumber) {
    for (const CarColorTexture kind : kLargestFirst) {
        Sys::Util::SysRenderTextureRelease(CAR_COLOR_TEXID(displayNumber, kind));
    }
}

void CarRenderTexRequest::CreateRenderSameThread(int displayNumber) {
    WaitForWorker();
    if (IsDone()) {
        return;
    }
    // Must come before m_RenderNum changes, since Release frees the block of the old number.
    if (m_niStep > 0) {
        Release();  // Or what the worker has made would exist twice.
        m_niStep = 0;
    }
    m_RenderNum = displayNumber;
    if (displayNumber == -1) {
        return;
    }
    Sys::Printf(Sys::kLogInfo,
                "CarRenderTexRequest::CreateRenderSameThread() : Create RenderTexture Top Start. "
                "CAR_COLOR_TEXID( %d ) = 0x%x + %d\n",
                displayNumber, CAR_COLOR_TEXID(displayNumber), m_niStep.load());
    createCarRenderTextures(displayNumber);
    m_niStep = kCarColorTextureCount;
}

void CarRenderTexRequest::SetRenderNum(int displayNumber) {
    if (!IsDone()) {
        m_RenderNum = displayNumber;
    }
}

bool CarRenderTexRequest::Offer() {
    LoadRequest* const service = LoadRequest::GetInstance();
    // Only an idle service is asked, so one texture at most is under way and the step cannot be
    // taken twice.
    if (IsDone() || m_RenderNum == -1 || service == nullptr || !service->IsIdle()) {
        return false;
    }
    m_bOffered = service->Request(this);
    return m_bOffered;
}

int CarRenderTexRequest::execute() {
    const int number = m_RenderNum;
    const int step = m_niStep;
    if (number == -1) {
        return 0;
    }
    Sys::Printf(Sys::kLogInfo,
                "CarRenderTexRequest::execute() : Create RenderTexture CAR_COLOR_TEXID( %d ) = 0x%x + %d\n", number,
                CAR_COLOR_TEXID(number), step);
    if (step < kCarColorTextureCount) {
        CreateTexture(number, static_cast<CarColorTexture>(step));
        // Moved on only after the texture has been created, so IsDone cannot turn true while the
        // last one is still being made.
        m_niStep = step + 1;
    }
    return 0;
}

// Goes through all eight ids whatever the step is. The step itself stays, so a complete block
// still counts as done until Forget sets it back.
void CarRenderTexRequest::Release() {
    WaitForWorker();
    if (m_RenderNum == -1) {
        Sys::Printf(Sys::kLogInfo, "CarRenderTexRequest::Release() No Release RenderTexture  m_RenderNum[%d]\n", -1);
        return;
    }
    releaseCarRenderTextures(m_RenderNum);
}

void CarRenderTexRequest::Forget() {
    WaitForWorker();
    m_RenderNum = -1;
    m_niStep = 0;
}

void CarRenderTexRequest::Reset() {
    // In this order, because Release needs the number that Forget clears.
    Release();
    Forget();
}

void CarRenderTexRequest::WaitForWorker() {
    const LoadRequest* const service = LoadRequest::GetInstance();
    // Idleness is that of the whole service, so this may also wait for another object's request.
    // Without an offer of its own it returns at once.
    while (m_bOffered && service != nullptr && !service->IsIdle()) {
        VXL::Yield();
    }
    m_bOffered = false;
}
