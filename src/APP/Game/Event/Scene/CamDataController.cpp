/*
 * Steps and jumps a camera through keyed ranges and loads, edits and saves the key sets behind
 * them. Movement reads only the range table m_keys, so a change to a set takes effect there after
 * RefreshChannelKeys or RebuildKeys. Two clocks run side by side: the camera frame stands still
 * while a wait key holds it, and the timeline frame counts the held steps too. Steps advance both
 * clocks, while SetCameraFrame places the camera and lets Resync derive the timeline and the wait
 * state from the table.
 */
#include "APP/Game/Event/Scene/CamDataController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "APP/System/Log/Log.h"

namespace {

constexpr float kTableEnd = 500.0f;
constexpr float kRebuiltEnd = 100.0f;
/// Below the data root, in the scene's folder: one file a camera channel.
constexpr const char* kSetFiles[kCameraChannelCount] = {"%s%s/CamData0.EES", "%s%s/CamData1.EES", "%s%s/CamData2.EES",
                                                        "%s%s/CamData3.EES", "%s%s/CamData.EES"};

// Root and folder are joined without a separator, so the root has to end in one where it is
// needed.
std::string SetPath(const char* root, const char* folder, int set) {
    char path[256];
    std::snprintf(path, sizeof path, kSetFiles[set], root, folder);
    return path;
}

}  // namespace

void KeyRangeTable::Reset() {
    channel = 0;
    cameraFrame.fill(0.0f);
    end.fill(kTableEnd);
    for (int c = 0; c < kCameraChannelCount; ++c) {
        std::fill(std::begin(start[c]), std::end(start[c]), -1.0f);
        std::fill(std::begin(length[c]), std::end(length[c]), -1.0f);
        std::fill(std::begin(wait[c]), std::end(wait[c]), std::uint8_t{0});
    }
}

// Looks in the selected channel only; where keys overlap, the lowest slot wins. An ordinary key
// covers both its ends: start 10 and length 5 cover 10 to 15. A wait key covers its start frame
// alone, since its length is time held there and not camera frames.
int KeyRangeTable::KeyAt(int frame) const {
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (IsEmpty(slot)) {
            continue;
        }
        const float first = start[channel][slot];
        const bool covers = wait[channel][slot] != 0 ? first == static_cast<float>(frame)
                                                     : first <= static_cast<float>(frame) &&
                                                           static_cast<float>(frame) <= first + length[channel][slot];
        if (covers) {
            return slot;
        }
    }
    return -1;
}

ES2E_EED_CamDataController::~ES2E_EED_CamDataController() {
    for (Sys::File::Handle& handle : m_handles) {
        Sys::File::FreeData(handle);
    }
}

void ES2E_EED_CamDataController::Init() {
    m_shake = CSC_Shake();
    // Freed before it is initialised again, so that a buffer from an earlier load is not lost.
    for (Sys::File::Handle& handle : m_handles) {
        Sys::File::FreeData(handle);
        Sys::File::InitHandle(handle);
    }
    m_fStep = 1.0f;
    m_fTimelineFrame = 0.0f;
    m_fTimelineLength = 0.0f;
    m_fWaited = 0.0f;
    m_fWait = 0.0f;
    m_niWaitKey = -1;
    m_bModified = false;
    m_bLoading = false;
    m_keys.Reset();
    for (EventSceneCamData& set : m_sets) {
        InitEventSceneCamData(set);
    }
    RebuildKeys();
}

void ES2E_EED_CamDataController::Term() {
    for (EventSceneCamData& set : m_sets) {
        DeleteEventSceneCamData(set);
    }
}

void ES2E_EED_CamDataController::RebuildKeys() {
    // A rebuild overrides an end given through SetEnd, so that has to be set after loading.
    m_keys.end.fill(kRebuiltEnd);
    for (int c = 0; c < kCameraChannelCount; ++c) {
        const EventSceneCamData& set = m_sets[c];
        const int count = std::min(set.GetKeyCount(), kCameraKeyCount);
        // The slots are first set to hold no range, so a key that is now empty in the set loses
        // its old one.
        for (int slot = 0; slot < count; ++slot) {
            m_keys.start[c][slot] = -1.0f;
            m_keys.length[c][slot] = -1.0f;
            m_keys.wait[c][slot] = 1;
        }
        for (int slot = 0; slot < count; ++slot) {
            const EventScene2InfoCamera& key = set.keys[slot];
            if (!key.IsEmpty()) {
                m_keys.start[c][slot] = static_cast<float>(key.m_StratFrame);
                m_keys.length[c][slot] = key.m_ActFrame;
                m_keys.wait[c][slot] = key.m_WiatMode;
            }
        }
    }
}

// Copies filled keys only. Unlike in RebuildKeys, a slot emptied in the set keeps its range in the
// table until ClearKeyRange or a rebuild.
void ES2E_EED_CamDataController::RefreshChannelKeys() {
    m_bModified = true;
    const int c = m_keys.channel;
    const EventSceneCamData& set = m_sets[c];
    const int count = std::min(set.GetKeyCount(), kCameraKeyCount);
    for (int slot = 0; slot < count; ++slot) {
        const EventScene2InfoCamera& key = set.keys[slot];
        if (!key.IsEmpty()) {
            m_keys.start[c][slot] = static_cast<float>(key.m_StratFrame);
            m_keys.length[c][slot] = key.m_ActFrame;
            m_keys.wait[c][slot] = key.m_WiatMode;
        }
    }
}

// Takes the first empty slot; when there is none, the key is dropped without notice. The range
// table does not change here.
void ES2E_EED_CamDataController::AddKey(const EventScene2InfoCamera& key) {
    for (EventScene2InfoCamera& slot : m_sets[m_keys.channel].keys) {
        if (slot.IsEmpty()) {
            slot = key;
            return;
        }
    }
}

void ES2E_EED_CamDataController::ClearKey(int slot) {
    m_bModified = true;
    EventSceneCamData& set = m_sets[m_keys.channel];
    if (slot >= 0 && slot < set.GetKeyCount()) {
        set.keys[slot] = EventScene2InfoCamera{};
    }
    RefreshChannelKeys();
}

void ES2E_EED_CamDataController::ClearKeyRange(int slot) {
    if (slot >= 0 && slot < kCameraKeyCount) {
        m_keys.start[m_keys.channel][slot] = -1.0f;
        m_keys.length[m_keys.channel][slot] = -1.0f;
        m_keys.wait[m_keys.channel][slot] = 0;
    }
}

void ES2E_EED_CamDataController::SetEnd(float frame) {
    m_keys.end.fill(frame);
}

// Changes the channel alone. The camera frames, timeline and wait state stay as they were, whereas
// PrevChannel and NextChannel bring them into line.
void ES2E_EED_CamDataController::SelectChannel(int channel) {
    if (channel >= 0 && channel < kCameraChannelCount) {
        m_keys.channel = channel;
    }
}

// The range table is emptied at once, but the sets keep their old keys until UpdateLoad has seen
// all the files finish.
void ES2E_EED_CamDataController::StartLoad(const char* root, const char* folder) {
    m_keys.Reset();
    for (int set = 0; set < kCameraChannelCount; ++set) {
        Sys::File::FreeData(m_handles[set]);
        Sys::File::InitHandle(m_handles[set]);
        Sys::File::Load(SetPath(root, folder, set), m_handles[set]);
    }
    m_bLoading = true;
}

void ES2E_EED_CamDataController::LoadSync(const char* root, const char* folder) {
    for (int set = 0; set < kCameraChannelCount; ++set) {
        loadEventSceneCamData(SetPath(root, folder, set), m_sets[set]);
    }
    RebuildKeys();
    Sys::Printf(Sys::kLogInfo, "LoadCamData　\n");
}

// To be called repeatedly after StartLoad. It waits for every handle, so that the table is rebuilt
// once, from all the sets together.
void ES2E_EED_CamDataController::UpdateLoad() {
    if (!m_bLoading) {
        return;
    }
    if (std::ranges::any_of(m_handles, [](const Sys::File::Handle& handle) { return Sys::File::IsLoading(handle); })) {
        return;
    }
    for (int set = 0; set < kCameraChannelCount; ++set) {
        Sys::File::Handle& handle = m_handles[set];
        // A file that failed to load leaves its set as it was.
        if (handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr) {
            readEventSceneCamData(handle.GetBytes(), m_sets[set]);
        }
        Sys::File::FreeData(handle);
    }
    RebuildKeys();
    m_bLoading = false;
}

bool ES2E_EED_CamDataController::SaveAll(const char* root, const char* folder, int chosen) {
    bool saved = true;
    // The chosen set is written a second time under the play channel's name; a choice out of range
    // leaves that file alone.
    if (chosen >= 0 && chosen < kCameraChannelCount) {
        saved = saveEventSceneCamData(SetPath(root, folder, kPlayChannel), m_sets[chosen]);
    }
    for (int set = 0; set < kEditChannelCount; ++set) {
        // The save stands before "&& saved" so that the remaining sets are still written after one
        // has failed.
        saved = saveEventSceneCamData(SetPath(root, folder, set), m_sets[set]) && saved;
    }
    Sys::Printf(Sys::kLogInfo, "SaveCamData　\n");
    return saved;
}

void ES2E_EED_CamDataController::SetAllCameraFrames(float frame) {
    m_keys.cameraFrame.fill(frame);
}

void ES2E_EED_CamDataController::ClearWait() {
    m_niWaitKey = -1;
    m_fWaited = 0.0f;
    m_fWait = 0.0f;
}

void ES2E_EED_CamDataController::StepForward() {
    m_fTimelineFrame += m_fStep;
    // While a wait runs, only the timeline and m_fWaited advance. With a wait of 3 and steps of 1,
    // three steps count 1, 2 and 3; the fourth gives 4, which is not below 3 + 1, and the camera
    // moves on.
    if (m_fWait != 0.0f) {
        const float t = m_fWaited + m_fStep;
        if (static_cast<float>(static_cast<int>(t)) < m_fWait + 1.0f) {
            m_fWaited = t;
            return;
        }
    }
    SetAllCameraFrames(GetCameraFrame() + m_fStep);
    const int k = m_keys.KeyAt(static_cast<int>(GetCameraFrame() + 1.0f));
    // Meeting the key whose wait has just ended clears the wait state instead of starting the same
    // wait again on this step.
    if (k == -1 || m_keys.wait[m_keys.channel][k] == 0 || k == m_niWaitKey) {
        ClearWait();
    } else {
        m_niWaitKey = k;
        m_fWait = m_keys.length[m_keys.channel][k];
        m_fWaited = 0.0f;
    }
}

void ES2E_EED_CamDataController::StepBackward() {
    m_fTimelineFrame -= m_fStep;
    // A wait is undone before the camera moves: m_fWaited runs down to 0 first.
    if (m_fWaited != 0.0f) {
        m_fWaited -= m_fStep;
        return;
    }
    float c = GetCameraFrame() - m_fStep;
    // The camera stops at frame 0, and the timeline is put to 0 with it so that the two agree.
    if (c < 0.0f) {
        c = 0.0f;
        m_fTimelineFrame = 0.0f;
    }
    SetAllCameraFrames(c);
    const int k = m_keys.KeyAt(static_cast<int>(c));
    if (k == -1 || m_keys.wait[m_keys.channel][k] == 0 || k == m_niWaitKey) {
        ClearWait();
    } else {
        m_niWaitKey = k;
        m_fWait = m_keys.length[m_keys.channel][k];
        // Entered from behind, a wait starts fully served and is then stepped down, so a length of
        // 3 again holds the camera for three steps.
        m_fWaited = m_fWait;
    }
}

// The limit is on the timeline, so that the waits up to the last frame can still be played
// through. A step too far is taken back.
void ES2E_EED_CamDataController::StepForwardClamped() {
    const int last = GetLastTimelineFrame();
    StepForward();
    if (static_cast<int>(m_fTimelineFrame) > last) {
        StepBackward();
    }
}

void ES2E_EED_CamDataController::StepBackwardClamped() {
    const int first = GetStartFrame();
    StepBackward();
    // Without keys the first frame is -1 and this never holds, as StepBackward stops at 0.
    if (static_cast<int>(GetCameraFrame()) < first) {
        StepForward();
    }
}

// Moving within a key or out into a gap is allowed; a step into a different key is undone and
// gives false.
bool ES2E_EED_CamDataController::StepForwardInKey() {
    const int before = m_keys.KeyAt(static_cast<int>(GetCameraFrame()));
    StepForward();
    const int after = m_keys.KeyAt(static_cast<int>(GetCameraFrame()));
    if (after == -1 || after == before) {
        return true;
    }
    StepBackward();
    return false;
}

bool ES2E_EED_CamDataController::StepBackwardInKey() {
    const int before = m_keys.KeyAt(static_cast<int>(GetCameraFrame()));
    StepBackward();
    const int after = m_keys.KeyAt(static_cast<int>(GetCameraFrame()));
    if (after == -1 || after == before) {
        return true;
    }
    StepForward();
    return false;
}

void ES2E_EED_CamDataController::SetCameraFrame(float frame) {
    m_niWaitKey = -1;
    SetAllCameraFrames(frame);
    m_fWait = 0.0f;
    Resync();
}

// The held time that separates timeline from camera frames. With waits of 3 at frame 10 and 5 at
// frame 20, frame 20 gives 3, or 8 when inclusive.
float ES2E_EED_CamDataController::WaitLengthsBefore(int frame, bool inclusive) const {
    const int c = m_keys.channel;
    float sum = 0.0f;
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (m_keys.IsEmpty(slot) || m_keys.wait[c][slot] == 0) {
            continue;
        }
        const float first = m_keys.start[c][slot];
        if (first < static_cast<float>(frame) || (inclusive && first == static_cast<float>(frame))) {
            sum += m_keys.length[c][slot];
        }
    }
    return sum;
}

// Derives the timeline from the whole part of the camera frame: camera 15 after a wait of 3 at
// frame 10 is timeline 18. Landing on a wait key arms its wait with nothing served yet.
void ES2E_EED_CamDataController::Resync() {
    m_fTimelineLength = GetEnd() + WaitLengthsBefore(INT32_MAX, true);
    const int c = static_cast<int>(GetCameraFrame());
    m_fTimelineFrame = static_cast<float>(c) + WaitLengthsBefore(c, false);
    ClearWait();
    const int k = m_keys.KeyAt(c);
    if (k != -1 && m_keys.wait[m_keys.channel][k] != 0) {
        m_niWaitKey = k;
        m_fWait = m_keys.length[m_keys.channel][k];
    }
}

void ES2E_EED_CamDataController::PrevChannel() {
    const int channel = m_keys.channel;
    // Cycles through the editing channels only; from the first one, or from a channel beyond them,
    // it goes to the last.
    m_keys.channel = channel <= 0 || channel >= kEditChannelCount ? kEditChannelCount - 1 : channel - 1;
    // The new channel's own frame is taken and given to all the channels.
    SetAllCameraFrames(m_keys.cameraFrame[m_keys.channel]);
    Resync();
}

void ES2E_EED_CamDataController::NextChannel() {
    const int channel = m_keys.channel;
    m_keys.channel = channel + 1 >= kEditChannelCount ? 0 : channel + 1;
    SetAllCameraFrames(m_keys.cameraFrame[m_keys.channel]);
    Resync();
}

// The nearest key that starts strictly after the camera frame, or -1; of equal starts the lower
// slot is taken.
int ES2E_EED_CamDataController::NextKey() const {
    const int c = m_keys.channel;
    const float frame = GetCameraFrame();
    int best = -1;
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (m_keys.IsEmpty(slot)) {
            continue;
        }
        const float distance = m_keys.start[c][slot] - frame;
        if (distance > 0.0f && distance < GetEnd() && (best == -1 || m_keys.start[c][slot] < m_keys.start[c][best])) {
            best = slot;
        }
    }
    return best;
}

// The nearest start strictly before the camera frame. Inside a key, past its start, that can be
// the key itself: at 12 in a key from 10 to 15, its start 10 counts.
int ES2E_EED_CamDataController::PrevKey() const {
    const int c = m_keys.channel;
    const float frame = GetCameraFrame();
    int best = -1;
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (m_keys.IsEmpty(slot)) {
            continue;
        }
        const float distance = frame - m_keys.start[c][slot];
        if (distance > 0.0f && distance < GetEnd() && (best == -1 || m_keys.start[c][slot] > m_keys.start[c][best])) {
            best = slot;
        }
    }
    return best;
}

bool ES2E_EED_CamDataController::JumpToNextKey() {
    const int ch = m_keys.channel;
    const int c = static_cast<int>(GetCameraFrame());
    const int k = m_keys.KeyAt(c);
    const int n = NextKey();
    const float before = m_fTimelineFrame;
    if (k == -1) {
        SetCameraFrame(n == -1 ? GetEnd() : m_keys.start[ch][n]);
        return false;
    }
    const bool isWait = m_keys.wait[ch][k] != 0;
    const float start = m_keys.start[ch][k];
    const float length = m_keys.length[ch][k];
    // Inside an ordinary key, the first stop is its own end: from 12 in a key from 10 to 15, the
    // camera goes to 15.
    if (!isWait && c - static_cast<int>(start) != static_cast<int>(length)) {
        SetCameraFrame(start + length);
        return true;
    }
    if (n == -1 && !isWait) {
        SetCameraFrame(GetEnd());
        return false;
    }
    // No key follows this wait, so its end is reached by replaying the hold from the start, one
    // step at a time.
    if (n == -1) {
        SetCameraFrame(start);
        const int steps = static_cast<int>(std::ceil(length));
        for (int step = 0; step < steps; ++step) {
            StepForward();
        }
        return true;
    }
    SetCameraFrame(m_keys.start[ch][n]);
    // When the jump skipped timeline frames, the frame just before the next key is tried. With a
    // wait of 3 at 10 and a key at 11, timeline 10 would become 14; the step back gives camera 10
    // with the wait fully served. If no key covers that frame, the step is undone.
    if (static_cast<int>(m_fTimelineFrame) > static_cast<int>(before) + 1) {
        StepBackward();
        if (m_keys.KeyAt(static_cast<int>(GetCameraFrame())) == -1) {
            StepForward();
        }
    }
    return true;
}

bool ES2E_EED_CamDataController::JumpToPrevKey() {
    const int ch = m_keys.channel;
    const int c = static_cast<int>(GetCameraFrame());
    const int k = m_keys.KeyAt(c);
    const int p = PrevKey();
    const float before = m_fTimelineFrame;
    if (k == -1) {
        if (p == -1) {
            SetCameraFrame(0.0f);
            return false;
        }
        if (m_keys.wait[ch][p] != 0) {
            SetCameraFrame(m_keys.start[ch][p]);
            JumpToNextKey();
            return true;
        }
        SetCameraFrame(m_keys.start[ch][p] + m_keys.length[ch][p]);
        return true;
    }
    // Past the start of a key, the first stop is that start.
    if (c != static_cast<int>(m_keys.start[ch][k])) {
        SetCameraFrame(m_keys.start[ch][k]);
        return true;
    }
    if (p == -1) {
        SetCameraFrame(0.0f);
        return false;
    }
    if (m_keys.wait[ch][p] == 0) {
        SetCameraFrame(m_keys.start[ch][p] + m_keys.length[ch][p]);
        // With a gap between the keys, the stop is the first frame after the earlier one: from 20,
        // with a key from 10 to 15 before it, the camera goes to 15 and then to 16.
        if (static_cast<int>(before) > static_cast<int>(m_fTimelineFrame) + 1) {
            StepForward();
        }
        return true;
    }
    // Part of this wait has been served, so the stop is its beginning; setting the camera frame
    // clears m_fWaited.
    if (m_fWaited != 0.0f) {
        SetCameraFrame(m_keys.start[ch][k]);
        return true;
    }
    StepBackward();
    if (m_keys.KeyAt(static_cast<int>(GetCameraFrame())) != -1) {
        return true;
    }
    // The step back met a gap, so the camera goes to the earlier wait key and its hold is replayed
    // up to its end.
    SetCameraFrame(m_keys.start[ch][p]);
    const int steps = static_cast<int>(std::ceil(m_keys.length[ch][p]));
    for (int step = 0; step < steps; ++step) {
        StepForward();
    }
    return true;
}

void ES2E_EED_CamDataController::JumpToPrevKeyClamped() {
    const int first = GetStartFrame();
    JumpToPrevKey();
    if (GetCameraFrame() < static_cast<float>(first)) {
        JumpToNextKey();
    }
}

void ES2E_EED_CamDataController::JumpToNextKeyClamped() {
    const int last = GetLastFrame();
    JumpToNextKey();
    if (GetCameraFrame() > static_cast<float>(last)) {
        JumpToPrevKey();
    }
}

int ES2E_EED_CamDataController::GetStartFrame() {
    if (m_keys.KeyAt(0) != -1) {
        return 0;
    }
    // NextKey searches from the camera frame, so the frames are put to 0 for the call and restored
    // afterwards. It skips a start at 0 itself, which the check above has dealt with.
    const std::array<float, kCameraChannelCount> kept = m_keys.cameraFrame;
    SetAllCameraFrames(0.0f);
    const int n = NextKey();
    m_keys.cameraFrame = kept;
    return n == -1 ? -1 : static_cast<int>(m_keys.start[m_keys.channel][n]);
}

// The end of the first unbroken run of keys. Keys 10 to 15 and 16 to 30 give 30, because frame 16
// is covered; with 40 to 50 in place of the second, the result is 15. Without keys it is the end
// of the table.
int ES2E_EED_CamDataController::GetLastFrame() const {
    const int ch = m_keys.channel;
    int r = static_cast<int>(GetEnd());
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (m_keys.IsEmpty(slot) || m_keys.start[ch][slot] > static_cast<float>(r)) {
            continue;
        }
        const int b = m_keys.wait[ch][slot] != 0
                          ? static_cast<int>(m_keys.start[ch][slot])
                          : static_cast<int>(static_cast<float>(static_cast<int>(m_keys.start[ch][slot])) +
                                             m_keys.length[ch][slot]);
        if (m_keys.KeyAt(b + 1) == -1) {
            r = b;
        }
    }
    return r;
}

// Waits up to and including the last frame are added: last frame 30 with a wait of 3 at frame 10
// gives 33.
int ES2E_EED_CamDataController::GetLastTimelineFrame() const {
    const int last = GetLastFrame();
    return last + static_cast<int>(WaitLengthsBefore(last, true));
}
