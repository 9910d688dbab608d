/*
 * Runs the cut-ins of event scenes and story races: it loads their movies, swaps textures into
 * their pictures and supplies their lines of dialogue. An owner's SetMessage copies a file's texts
 * into a list of its own and hands the member a pointer to it; the member's next Update publishes
 * the chosen line under its text key, and the resolver gives that line to the movie when its texts
 * are drawn. Textures take another path: a slot becomes a place in an image list, then a picture
 * index looked up once the movie exists. The published lines are one table shared by both owners,
 * so each owner withdraws its own keys when it is destroyed.
 */
#include "APP/Game/Event/Layout/EventCutIns.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "APP/Game/Event/Layout/EventLayoutEventResource.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Log/Log.h"
#include "ostrel/Value.h"

namespace {

constexpr int kToneCutIn = 59;
constexpr int kToneScroll = 16;

// Shared by two lists: it is the speakers' only image and also the third of kTexImages, at
// kTexFace.
constexpr const char* kFaceImage = "event_cutin_face_r000.tga";
// The order must match TexImage, whose values index this list. It holds seven names, as many as
// kImageCount; OnCreate would ignore an eighth.
constexpr const char* kTexImages[] = {"race_cutin_lrgselif_seli_l000.tga",
                                      "race_cutin_lrgselif_seli_r000.tga",
                                      kFaceImage,
                                      "race_cutin_scroll_face_l000.tga",
                                      "race_cutin_scroll_face_r000.tga",
                                      "race_cutin_scroll_lrg_img000.tga",
                                      "race_start_name_000.tga"};
// The order must match ExImage, and the list is bound by kImageCount in the same way.
constexpr const char* kExImages[] = {"race_cutin_sp_4lu_face000.tga", "race_cutin_sp_4ld_face000.tga",
                                     "race_cutin_sp_4ru_face000.tga", "race_cutin_sp_4rd_face000.tga",
                                     "race_cutin_sp_2l_face000.tga",  "race_cutin_sp_2r_face000.tga",
                                     "race_cutin_sp_1r_face000.tga"};

// Indices into the image lists above.
enum TexImage : int { kLargeLeft, kLargeRight, kTexFace, kScrollLeft, kScrollRight, kScrollLarge, kStartName };
// kFour0 to kFour3 must stay consecutive, since EventLayoutRaceCutIn_Ex::SetFaceTex reaches them
// as kFour0 + slot.
enum ExImage : int { kFour0, kFour1, kFour2, kFour3, kTwo0, kTwo1, kOne };

// Indexed by the cut-in's number: cut-in 3 shows the line of "event_cutin_selif_03".
constexpr const char* kEventTextKeys[kEventCutInCount] = {"event_cutin_selif_00", "event_cutin_selif_01",
                                                          "event_cutin_selif_02", "event_cutin_selif_03",
                                                          "event_cutin_selif_04", "event_cutin_selif_05"};
constexpr const char* kRaceTextKeys[2] = {"race_cutin_selif_00", "race_cutin_selif_01"};

/// The published lines, by key. A line is a copy: it stays valid whatever becomes of the lists it came from. Never
/// destroyed: a scene manager that is still there at exit is destroyed after it, and clears it as it goes.
std::map<std::string, std::string>& Published() {
    static auto& texts = *new std::map<std::string, std::string>;
    return texts;
}

/// Hands a line to the layout texts too, so that a movie shows it under its key whichever resolver draws it.
void HandToLayoutTexts(std::string_view key, const char* text) {
    // A key found in neither list passes through without effect. Null as the text withdraws the
    // line.
    for (int number = 0; number < kEventCutInCount; ++number) {
        if (key == kEventTextKeys[number]) {
            SetEventCutinSelif(number, text);
        }
    }
    for (int number = 0; number < 2; ++number) {
        if (key == kRaceTextKeys[number]) {
            SetRaceCutinSelif(number, text);
        }
    }
}

// The layout texts get null before the entry is erased, because the pointer they were handed
// earlier points into that entry's string. A key that was never published does no harm here.
void Unpublish(const char* key) {
    HandToLayoutTexts(key, nullptr);
    Published().erase(key);
}

// Tests the prefix only, 18 and 17 characters long, so a key with a number that no cut-in uses is
// taken as a cut-in key too.
bool IsCutInKey(const char* text) {
    return std::strncmp(text, "event_cutin_selif_", 18) == 0 || std::strncmp(text, "race_cutin_selif_", 17) == 0;
}

bool IsKey(const char* text) {
    return IsCutInKey(text) || IsMenuLayoutTextKey(text);
}

// A cut-in key without a published line yields the key itself, so the movie shows the key's name.
// An empty published line is not null and shows as nothing.
const char* Lookup(const char* key) {
    if (IsCutInKey(key)) {
        const char* const text = GetCutInSelifText(key);
        return text != nullptr ? text : key;
    }
    return GetMenuLayoutText(key);
}

// One race cut-in: its number, which callers use, the class that is made for it, and its movie.
struct RaceMemberRow {
    int number;
    enum Kind { N, Tex, Ex } kind;
    const char* movie;
};

// The place in this table is the order of making and loading, not the number: number 8 stands at
// place 6 and number 6 at place 9. A row of kind N must have number 0 or 1, since the number also
// indexes kRaceTextKeys.
constexpr RaceMemberRow kRaceRows[kRaceCutInCount] = {
    {0, RaceMemberRow::N, "EVENT/RACE_CUTIN00"},
    {1, RaceMemberRow::N, "EVENT/RACE_CUTIN01"},
    {2, RaceMemberRow::Tex, "EVENT/RACE_CUTIN_LRGSELIF_L_00"},
    {3, RaceMemberRow::Tex, "EVENT/RACE_CUTIN_LRGSELIF_R_00"},
    {4, RaceMemberRow::Tex, "EVENT/RACE_CUTIN_SCROLL_L00"},
    {5, RaceMemberRow::Tex, "EVENT/RACE_CUTIN_SCROLL_R00"},
    {8, RaceMemberRow::Tex, "EVENT/RACE_CUTIN_SCROLL_LRG_R00"},
    {9, RaceMemberRow::Tex, "EVENT/RACE_STARTEFF_VSNAME"},
    {7, RaceMemberRow::Ex, "EVENT/RACE_CUTIN_SP2_00"},
    {6, RaceMemberRow::Ex, "EVENT/RACE_CUTIN_SP4_00"},
    {10, RaceMemberRow::Ex, "EVENT/RACE_CUTIN_SP1_00"},
    {11, RaceMemberRow::Ex, "EVENT/RACE_CUTIN_SP1_01"},
};

/// The order of drawing and of the pictures' members.
constexpr int kRaceDrawOrder[kRaceCutInCount] = {0, 1, 2, 3, 4, 5, 8, 9, 6, 7, 10, 11};

}  // namespace

// The line is handed on anew at each call because assigning to the string may move its characters.
// Other keys' pointers stay valid, as a map does not move its entries.
void SetCutInSelifText(const char* key, const std::string& text) {
    std::string& published = Published()[key];
    published = text;
    HandToLayoutTexts(key, published.c_str());
}

// The pointer holds only until the key is published again, withdrawn or cleared.
const char* GetCutInSelifText(const char* key) {
    const auto found = Published().find(key);
    return found == Published().end() ? nullptr : found->second.c_str();
}

void InstallCutInTextResolver() {
    Sys::Flash::SetTextResolver(IsKey, Lookup);
}

// Each line is withdrawn from the layout texts first, while its string still exists; only then are
// the strings destroyed.
void ClearCutInSelifTexts() {
    for (const auto& [key, text] : Published()) {
        HandToLayoutTexts(key, nullptr);
    }
    Published().clear();
}

// ---- Members ----------------------------------------------------------------------------------------------------

bool IsLayoutStillLoading(MenuLayoutStartSelFlashBase& layout) {
    return layout.IsLoading() && !layout.GetLoader().HasFailed();
}

// In and Out keep the two flags opposite; both are false until the first call. The in flag stays
// set after the movement has ended, until Out is called.
void EventCutInMember::In() {
    MenuLayoutStartSelFlashBase::In();
    m_flag_in = true;
    m_flag_out = false;
}

void EventCutInMember::Out() {
    MenuLayoutStartSelFlashBase::Out();
    m_flag_out = true;
    m_flag_in = false;
}

// Catches the moment the movie comes into being: OnCreate runs when created turns from false to
// true, and again if the movie goes and is made anew.
void EventCutInMember::Update() {
    const bool created = IsCreated() && LayoutFlash::IsCreated();
    if (created && !m_bCreatedSeen) {
        OnCreate();
    }
    // Set after OnCreate, so PutTexture still writes nothing when called from within OnCreate.
    m_bCreatedSeen = created;
    MenuLayoutStartSelFlashBase::Update();
}

// The base must run first, since it fills the indices read here. A speaker names one image, so its
// face is at 0.
void EventCutInSpeaker::OnCreate() {
    EventCutInMember::OnCreate();
    m_faceTexIndex = ImageIndex(0);
}

void EventCutInMember::OnCreate() {
    m_flashData = &GetDocument();
    // Drops indices found in an earlier movie, so that places beyond the member's own names read
    // as -1.
    m_texIndex.fill(-1);
    const std::vector<const char*> names = ImageNames();
    for (std::size_t i = 0; i < names.size() && i < m_texIndex.size(); ++i) {
        m_texIndex[i] = GetMovieImageIndex(GetDocument(), names[i]);
    }
}

// A texture given before Update has seen the movie is dropped, not kept for later, so the caller
// has to give it again. The negative check also catches the -1 of an image that was not found,
// before the cast to an unsigned type would turn it into a huge index.
void EventCutInMember::PutTexture(int imageIndex, int textureId) {
    if (!m_bCreatedSeen || imageIndex < 0) {
        return;
    }
    const std::span<std::uint32_t> table = GetTextureTable();
    if (static_cast<std::size_t>(imageIndex) < table.size()) {
        table[imageIndex] = static_cast<std::uint32_t>(textureId);
    }
}

std::vector<const char*> EventCutInSpeaker::ImageNames() const {
    return {kFaceImage};
}

// The text goes first, so that a new line is published and the glyph cache let go before the movie
// is updated.
void EventCutInSpeaker::Update() {
    UpdateText();
    EventCutInMember::Update();
}

void EventCutInSpeaker::SetFaceTex(int textureId) {
    if (m_flashData != nullptr) {
        PutTexture(m_faceTexIndex, textureId);
    }
}

// Only the pointer is kept: the list belongs to the caller and must outlive its use here. Nothing
// is published until the next Update.
void EventCutInSpeaker::SetMessageList(std::vector<std::string>* list, unsigned message) {
    m_messageList = list;
    m_messageNo = message;
    m_isTextDirty = true;
}

// Picks another line of the list already set; it is published at the next Update.
void EventCutInSpeaker::SelectMessage(unsigned message) {
    m_messageNo = message;
    m_isTextDirty = true;
}

// Does its work once per selection, because the flag is cleared first. Without a list it returns
// before publishing, so the key keeps whatever it had.
void EventCutInSpeaker::UpdateText() {
    const bool listChanged = m_messageList != m_messageListSeen;
    m_messageListSeen = m_messageList;
    if (m_isTextDirty) {
        m_isTextDirty = false;
        if (m_messageList == nullptr) {
            return;
        }
        if (m_messageNo < m_messageList->size()) {
            std::string& message = (*m_messageList)[m_messageNo];
            // The expanded text replaces the entry in the owner's list, so selecting the same
            // number again passes the already expanded text through.
            message = ExpandPlayerCar(message);
            SetCutInSelifText(m_pTextKey, message);
        } else {
            // A number beyond the file's texts shows nothing rather than another scene's line.
            SetCutInSelifText(m_pTextKey, std::string());
        }
    } else if (!listChanged) {
        return;
    }
    // The movie prints its texts into its glyph cache once and draws them from there: the new line shows only once
    // the cache has been let go.
    CleanFontCache();
}

// The number completes the movie's name and picks its key: 3 gives "EVENT/EVENT_CUTIN03". It is
// not checked, so it must lie from 0 to 5.
EventLayoutEventCutIn_FA::EventLayoutEventCutIn_FA(int number)
    : EventCutInSpeaker(number, "EVENT/EVENT_CUTIN0" + std::to_string(number), kEventTextKeys[number]) {}

// Drawn from In until the out movement has ended; before the first In nothing is drawn, even when
// drawing is enabled.
void EventLayoutEventCutIn_FA::Draw() {
    if (m_flag_in || (m_flag_out && !IsOutEnd())) {
        MenuLayoutStartSelFlashBase::Draw();
    }
}

// The same condition as in Draw, so that the texts come and go with the picture; change both
// together.
void EventLayoutEventCutIn_FA::DrawUpdateText() {
    if (m_flag_in || (m_flag_out && !IsOutEnd())) {
        MenuLayoutStartSelFlashBase::DrawUpdateText();
    }
}

void EventLayoutRaceCutIn_N::In() {
    EventCutInMember::In();
    PlaySE(kToneCutIn);
}

std::vector<const char*> EventLayoutRaceCutIn_Tex::ImageNames() const {
    return {std::begin(kTexImages), std::end(kTexImages)};
}

void EventLayoutRaceCutIn_Tex::SetFaceTex0(int textureId) {
    SetFaceTex(0, textureId);
    if (m_id == 9) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP2 id %d  %d %d  \n", textureId, 0,
                    ImageIndex(kStartName));
    }
}

void EventLayoutRaceCutIn_Tex::SetFaceTex1(int textureId) {
    SetFaceTex(1, textureId);
}

// Translates in two steps: number and slot give a place in kTexImages, and ImageIndex turns that
// into the movie's picture index. For number 3, slot 1 gives kLargeRight, which is place 1. A slot
// the cut-in lacks leaves -1, which passes through ImageIndex and makes PutTexture do nothing.
void EventLayoutRaceCutIn_Tex::SetFaceTex(int slot, int textureId) {
    int image = -1;
    switch (m_id) {
    case 2:
        image = slot == 0 ? kTexFace : slot == 1 ? kLargeLeft : -1;
        break;
    case 3:
        image = slot == 0 ? kTexFace : slot == 1 ? kLargeRight : -1;
        break;
    case 4:
        image = slot == 0 ? kScrollLeft : -1;
        break;
    case 5:
        image = slot == 0 ? kScrollRight : -1;
        break;
    case 8:
        image = slot == 0 ? kScrollLarge : -1;
        break;
    case 9:
        image = kStartName;
        break;
    default:
        break;
    }
    PutTexture(ImageIndex(image), textureId);
}

std::vector<const char*> EventLayoutRaceCutIn_Ex::ImageNames() const {
    return {std::begin(kExImages), std::end(kExImages)};
}

void EventLayoutRaceCutIn_Ex::SetFaceTex0(int textureId) {
    SetFaceTex(0, textureId);
    if (m_id == 6) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP4Set FaceTex0 id %d  %d %d  \n", textureId, 0,
                    ImageIndex(kFour0));
    }
}

void EventLayoutRaceCutIn_Ex::SetFaceTex1(int textureId) {
    SetFaceTex(1, textureId);
    if (m_id == 6) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP4 SetFaceTex1 id %d  %d %d  \n", textureId, 1,
                    ImageIndex(kFour1));
    } else if (m_id == 7) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP2 id %d  %d %d  \n", textureId, 1,
                    ImageIndex(kTwo1));
    }
}

void EventLayoutRaceCutIn_Ex::SetFaceTex2(int textureId) {
    SetFaceTex(2, textureId);
    if (m_id == 6) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP4 SetFaceTex2 id %d   %d %d  \n", textureId, 2,
                    ImageIndex(kFour2));
    }
}

void EventLayoutRaceCutIn_Ex::SetFaceTex3(int textureId) {
    SetFaceTex(3, textureId);
    if (m_id == 6) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP4  SetFaceTex3 id %d %d %d  \n", textureId, 3,
                    ImageIndex(kFour3));
    }
}

// Works as in EventLayoutRaceCutIn_Tex, with places in kExImages: for number 6, slot 2 gives place
// 2, "race_cutin_sp_4ru_face000.tga"; for number 7, slot 1 gives kTwo1, place 5. Numbers 10 and 11
// have one face each, under the same image name.
void EventLayoutRaceCutIn_Ex::SetFaceTex(int slot, int textureId) {
    int image = -1;
    switch (m_id) {
    case 6:
        image = slot >= 0 && slot <= 3 ? kFour0 + slot : -1;
        break;
    case 7:
        image = slot == 0 ? kTwo0 : slot == 1 ? kTwo1 : -1;
        break;
    case 10:
    case 11:
        image = slot == 0 ? kOne : -1;
        break;
    default:
        break;
    }
    PutTexture(ImageIndex(image), textureId);
}

void EventLayoutRaceCutIn_Ex::SetSelif(int value) {
    // Without a made movie the value is dropped and not remembered, so it has to be set again once
    // the movie exists.
    if (LayoutFlash::IsCreated() && GetContent() != nullptr) {
        SetVariable("set_selif", ostrel::Value(value));
    }
}

// ---- The event owner ----------------------------------------------------------------------------------------------

EventLayoutEventCutIn::EventLayoutEventCutIn() {
    // The number is the index into m_members as well as the order in which the movies are added.
    for (int number = 0; number < kEventCutInCount; ++number) {
        m_members[number] = std::make_unique<EventLayoutEventCutIn_FA>(number);
        AddMovie(*m_members[number]);
    }
}

// The published table outlives this owner, so its lines would otherwise stay on show under their
// keys.
EventLayoutEventCutIn::~EventLayoutEventCutIn() {
    for (const char* key : kEventTextKeys) {
        Unpublish(key);
    }
}

// Null for a number outside 0 to 5; the methods below rely on this as their range check.
EventLayoutEventCutIn_FA* EventLayoutEventCutIn::Get(int number) {
    return number >= 0 && number < kEventCutInCount ? m_members[number].get() : nullptr;
}

void EventLayoutEventCutIn::Create() {
    ForEachMovie([](MenuLayoutStartSelFlashBase& member) { member.Create(); });
}

bool EventLayoutEventCutIn::IsLoading() {
    bool loading = false;
    // The member's call stands left of the "or", so every member is asked even after one has
    // answered true.
    ForEachMovie([&](MenuLayoutStartSelFlashBase& member) { loading = IsLayoutStillLoading(member) || loading; });
    return loading;
}

// The entry chooses the texture in the resource, the number the cut-in that receives it. The call
// has no effect until the cut-in's movie has been made.
void EventLayoutEventCutIn::SetFaceTex(const EventLayoutEventResource& resource, int entry, int number) {
    if (EventLayoutEventCutIn_FA* member = Get(number)) {
        member->SetFaceTex(resource.GetTextureId(entry));
    }
}

// The old line is withdrawn at once, while the new one appears only at the member's next Update. A
// negative message is raised to 0, so -1 picks the first text; 9 in a file of four texts publishes
// an empty line.
void EventLayoutEventCutIn::SetMessage(const EventLayoutEventResource& resource, int file, int message, int number) {
    EventLayoutEventCutIn_FA* member = Get(number);
    if (member == nullptr) {
        return;
    }
    Unpublish(member->GetTextKey());
    resource.CopyMessages(file, m_messages[number]);
    // The list is a member of this owner, so the pointer stays good while the owner lives, and
    // repeated calls reuse the same list.
    member->SetMessageList(&m_messages[number], static_cast<unsigned>(std::max(message, 0)));
}

void EventLayoutEventCutIn::SetEnable(bool on, int number) {
    if (EventLayoutEventCutIn_FA* member = Get(number)) {
        member->SetUpdateEnable(on);
        member->SetDrawEnable(on);
    }
}

void EventLayoutEventCutIn::ResetInOut() {
    for (const auto& member : m_members) {
        member->ResetInOut();
    }
}

void EventLayoutEventCutIn::In(int number) {
    if (EventLayoutEventCutIn_FA* member = Get(number)) {
        SetEnable(true, number);
        member->In();
    }
    // Member 0 plays the tone whichever cut-in comes in. The line stands outside the check, so the
    // tone also sounds for a number that Get refuses.
    m_members[0]->PlaySE(kToneCutIn);
}

// Enables the cut-in again so that its out movement is updated and drawn even if it had been
// switched off. Nothing here disables it afterwards; that is left to the caller.
void EventLayoutEventCutIn::Out(int number) {
    if (EventLayoutEventCutIn_FA* member = Get(number)) {
        SetEnable(true, number);
        member->Out();
    }
}

// The resolver is set anew on each call and before any text is drawn, so that one set elsewhere in
// the meantime does not decide what these movies show.
void EventLayoutEventCutIn::DrawUpdateText() {
    InstallCutInTextResolver();
    Sys::Flash::Update();
    LayoutScreen::DrawUpdateText();
}

// ---- The race owner -----------------------------------------------------------------------------------------------

EventLayoutRaceCutIn::EventLayoutRaceCutIn() {
    for (int order = 0; order < kRaceCutInCount; ++order) {
        const RaceMemberRow& row = kRaceRows[order];
        switch (row.kind) {
        case RaceMemberRow::N:
            m_members[order] =
                std::make_unique<EventLayoutRaceCutIn_N>(row.number, row.movie, kRaceTextKeys[row.number]);
            break;
        case RaceMemberRow::Tex:
            m_members[order] = std::make_unique<EventLayoutRaceCutIn_Tex>(row.number, row.movie);
            break;
        case RaceMemberRow::Ex:
            m_members[order] = std::make_unique<EventLayoutRaceCutIn_Ex>(row.number, row.movie);
            break;
        }
    }
    // Every number in kRaceDrawOrder must have a row in kRaceRows, since the result of Get is used
    // without a check. All twelve must be made before this loop runs.
    for (const int number : kRaceDrawOrder) {
        AddMovie(*Get(number));
    }
}

EventLayoutRaceCutIn::~EventLayoutRaceCutIn() {
    for (const char* key : kRaceTextKeys) {
        Unpublish(key);
    }
}

// Searches by number because the place in m_members is the table's: for number 6 it finds place 9.
// Gives null for an unknown number.
EventCutInMember* EventLayoutRaceCutIn::Get(int number) {
    for (const auto& member : m_members) {
        if (member->GetNumber() == number) {
            return member.get();
        }
    }
    return nullptr;
}

// Walks m_members rather than the added movies, because those follow the drawing order and loading
// follows the table.
void EventLayoutRaceCutIn::Create() {
    for (const auto& member : m_members) {
        member->Create();
    }
}

bool EventLayoutRaceCutIn::IsLoading() {
    bool loading = false;
    for (const auto& member : m_members) {
        // Asked before the "or", so that no member is passed over.
        loading = member->IsStillLoading() || loading;
    }
    return loading;
}

// The member's class decides which slots count: a speaker takes slot 0 only, the pictures pass on
// any slot, and the faces take 0 to 3. The numbered setters are used where they exist because some
// of them also log.
void EventLayoutRaceCutIn::SetFaceTex(const EventLayoutEventResource& resource, int slot, int entry, int number) {
    EventCutInMember* member = Get(number);
    if (member == nullptr) {
        return;
    }
    const int id = resource.GetTextureId(entry);
    if (number == 6) {
        Sys::Printf(Sys::kLogInfo, "===========EVENT_LAYOUT_RACE_CUTIN_SP4  TEX_id %d  res_tes %d \n", entry, id);
    }
    if (auto* speaker = dynamic_cast<EventLayoutRaceCutIn_N*>(member)) {
        if (slot == 0) {
            speaker->SetFaceTex(id);
        }
    } else if (auto* pictures = dynamic_cast<EventLayoutRaceCutIn_Tex*>(member)) {
        if (slot == 0) {
            pictures->SetFaceTex0(id);
        } else if (slot == 1) {
            pictures->SetFaceTex1(id);
        } else {
            // Matters for number 9, which accepts any slot; for the other picture cut-ins, such a
            // slot ends as -1 and writes nothing.
            pictures->SetFaceTex(slot, id);
        }
    } else if (auto* faces = dynamic_cast<EventLayoutRaceCutIn_Ex*>(member)) {
        using Setter = void (EventLayoutRaceCutIn_Ex::*)(int);
        // Indexed by slot, so the order must stay 0 to 3 and the range check below must match the
        // table's length.
        constexpr Setter kSetters[] = {&EventLayoutRaceCutIn_Ex::SetFaceTex0, &EventLayoutRaceCutIn_Ex::SetFaceTex1,
                                       &EventLayoutRaceCutIn_Ex::SetFaceTex2, &EventLayoutRaceCutIn_Ex::SetFaceTex3};
        if (slot >= 0 && slot < 4) {
            (faces->*kSetters[slot])(id);
        }
    }
}

void EventLayoutRaceCutIn::SetMessage(const EventLayoutEventResource& resource, int file, int message, int number) {
    // Only 0 and 1 are speakers. This check also justifies the static_cast below, since the table
    // makes both as EventLayoutRaceCutIn_N, and it bounds m_messages, which has two lists.
    if (number != 0 && number != 1) {
        return;
    }
    auto* member = static_cast<EventLayoutRaceCutIn_N*>(Get(number));
    Unpublish(member->GetTextKey());
    resource.CopyMessages(file, m_messages[number]);
    member->SetMessageList(&m_messages[number], static_cast<unsigned>(std::max(message, 0)));
}

void EventLayoutRaceCutIn::SetEnable(bool on, int number) {
    if (EventCutInMember* member = Get(number)) {
        member->SetUpdateEnable(on);
        member->SetDrawEnable(on);
    }
}

// Takes effect for numbers 6, 7, 10 and 11. Other kinds, and the null of an unknown number, fail
// the cast and are ignored.
void EventLayoutRaceCutIn::SetSelif(int value, int number) {
    if (auto* faces = dynamic_cast<EventLayoutRaceCutIn_Ex*>(Get(number))) {
        faces->SetSelif(value);
    }
}

void EventLayoutRaceCutIn::ResetInOut() {
    for (const auto& member : m_members) {
        member->ResetInOut();
    }
}

// Goes by the flags, not by movement: a cut-in standing still after its entry counts, one on its
// way out does not.
bool EventLayoutRaceCutIn::IsIn() const {
    return std::ranges::any_of(m_members, [](const auto& member) { return member->IsInFlag(); });
}

// Skips cut-ins that are not in, so one already leaving does not start its out movement again.
// Unlike Out, it does not enable update and draw.
void EventLayoutRaceCutIn::OutAll() {
    for (const auto& member : m_members) {
        if (member->IsInFlag()) {
            member->Out();
        }
    }
}

void EventLayoutRaceCutIn::In(int number) {
    EventCutInMember* member = Get(number);
    if (member == nullptr) {
        return;
    }
    // Enabled before the movement starts, so that a cut-in switched off earlier is updated and
    // drawn from its beginning.
    SetEnable(true, number);
    member->In();
    if (number == 0 || number == 1 || number == 2 || number == 3) {
        member->PlaySE(kToneCutIn);
    } else {
        member->PlaySE(kToneScroll);
    }
}

void EventLayoutRaceCutIn::Out(int number) {
    if (EventCutInMember* member = Get(number)) {
        SetEnable(true, number);
        member->Out();
    }
}

void EventLayoutRaceCutIn::DrawUpdateText() {
    // The same order as for the event cut-ins: the resolver has to be in place before the texts
    // are drawn.
    InstallCutInTextResolver();
    Sys::Flash::Update();
    LayoutScreen::DrawUpdateText();
}
