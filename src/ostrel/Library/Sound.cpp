// The script class Sound. It starts and stops the movie's sounds; its other members only say that they are missing.
#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Platform.h"

namespace ostrel::as20 {

// Lets scripts start and stop the sounds that the running movie knows by name, through the
// platform's sound player. attachSound stores the id found for a name and start plays that id, so
// start does nothing until an attach has succeeded. stop takes a name itself and ignores the
// attached sound. Before the player gets an id, it is told which content the id belongs to. The
// members that are not implemented go through the template notice, which reports the call, charges
// for it and gives the fixed answer from a Missing record.
class Sound final : public Object {
public:
    static const TypeDescriptor kType;
    static constexpr const char* kTypeText = "as20::Sound*";

    explicit Sound(VM& vm) : Object(vm, kType) {}

    /// The id itself, not its table entry, since the object may outlive the movie.
    std::optional<ui32> attached;
};

const TypeDescriptor Sound::kType = TypeDescriptor::draw();

}  // namespace ostrel::as20

namespace ostrel::library {
namespace {

using as20::Sound;

/// The id of the sound that argument 1 names in the running movie.
std::optional<ui32> find_sound(Call& call) {
    const Symbol* name = call.string(1);
    // The name is looked up in the content that runs now, so the same name can give a different
    // id, or none, in another movie. Without a running content there is no sound to find.
    const Content* content = call.vm().current_content();
    const SoundResource* entry = content != nullptr ? content->find_sound_resource(name) : nullptr;
    return entry != nullptr ? std::optional(entry->id) : std::nullopt;
}

Any attach_sound(Sound& sound, Call& call) {
    // Also assigned when the name is unknown: a failed attach clears the earlier sound, and a
    // later start stays silent.
    sound.attached = find_sound(call);
    return Any::undefined();
}

Any start(Sound& sound, Call& call) {
    abstract::SoundPlayer* player = sound.context().sound_player;
    if (player != nullptr && sound.attached) {
        // Ids are found per content, so the content has to be set before play gets the id.
        player->set_content(call.vm().current_content());
        // Argument 1 is not read. Argument 2 is cut to 16 bits after the conversion, so 65537 is
        // passed on as 1.
        player->play(*sound.attached, static_cast<ui16>(truncate_to_int(call.real(2))));
    }
    return Any::undefined();
}

Any stop(Sound& sound, Call& call) {
    abstract::SoundPlayer* player = sound.context().sound_player;
    if (player == nullptr) {
        return Any::undefined();
    }
    // Only a call without arguments stops everything. A name that is not found stops nothing; it
    // does not fall back to stop_all.
    if (!call.has(1)) {
        player->stop_all();
    } else if (const auto id = find_sound(call)) {
        player->set_content(call.vm().current_content());
        player->stop(*id);
    }
    return Any::undefined();
}

// Nothing has no case of its own in notice and becomes undefined through the default branch.
enum class Answer { Nothing, Zero, False, EmptyObject };

/// A member that is not implemented: what its notice says, and what it answers.
struct Missing {
    const char* signature;
    // Goes into the notice as it stands. It is not tied to positions in this file, so moving code
    // here needs no change to it.
    int line;
    Answer answer;
};

// These records are named constants because notice takes a reference to one as its template
// parameter, which needs an object with static storage.
constexpr Missing kGetPolicy{"ostrel::boolean ostrel::as20::Sound::get_check_policy_file()", 35, Answer::False};
constexpr Missing kSetPolicy{"void ostrel::as20::Sound::set_check_policy_file(ostrel::boolean)", 43, Answer::Nothing};
constexpr Missing kDuration{"ostrel::flt ostrel::as20::Sound::get_duration()", 49, Answer::Zero};
constexpr Missing kBytesLoaded{"ostrel::flt ostrel::as20::Sound::get_bytes_loaded()", 56, Answer::Zero};
constexpr Missing kBytesTotal{"ostrel::flt ostrel::as20::Sound::get_bytes_total()", 63, Answer::Zero};
constexpr Missing kGetPan{"ostrel::flt ostrel::as20::Sound::get_pan()", 70, Answer::Zero};
constexpr Missing kGetTransform{"ostrel::ObjectPtr ostrel::as20::Sound::get_transform()", 77, Answer::EmptyObject};
constexpr Missing kGetVolume{"ostrel::flt ostrel::as20::Sound::get_volume()", 84, Answer::Zero};
constexpr Missing kId3{"ostrel::ObjectPtr ostrel::as20::Sound::get_id3()", 91, Answer::EmptyObject};
constexpr Missing kLoadSound{"void ostrel::as20::Sound::load_sound(const ostrel::Symbol*, ostrel::boolean)", 100,
                             Answer::Nothing};
constexpr Missing kPosition{"ostrel::flt ostrel::as20::Sound::get_position()", 106, Answer::Zero};
constexpr Missing kSetPan{"void ostrel::as20::Sound::set_pan(ostrel::flt)", 114, Answer::Nothing};
constexpr Missing kSetTransform{"void ostrel::as20::Sound::set_transform(const ostrel::ObjectPtr&)", 121,
                                Answer::Nothing};
constexpr Missing kSetVolume{"void ostrel::as20::Sound::set_volume(ostrel::flt)", 128, Answer::Nothing};

// Makes one native per record. The receiver is not used, so the answer is the same for each Sound,
// attached or not.
template <const Missing& Which>
Any notice(Sound& /*sound*/, Call& call) {
    report_no_implement(Which.signature, "../../src/ostrel_as20_sound", Which.line);
    // Charged on each call, so repeated notices use up the script's budget.
    call.vm().spend(VM::kReportWork);
    switch (Which.answer) {
    case Answer::Zero:
        return 0.0F;
    case Answer::False:
        return false;
    case Answer::EmptyObject:
        // A new object each time, so what a script stores in one answer does not show up in the
        // next.
        return call.vm().make_object();
    default:
        return Any::undefined();
    }
}

Any set_transform(Sound& sound, Call& call) {
    // The notice is given only when argument 1 is an object; otherwise the call ends without it.
    return call.object<Object>(1, "a1") ? notice<kSetTransform>(sound, call) : call.no_result();
}

Any load_sound(Sound& sound, Call& call) {
    // Called for its effects alone: the converted name is dropped and nothing is loaded.
    call.string(1);
    return notice<kLoadSound>(sound, call);
}

// Reads no arguments; a new Sound has nothing attached.
ObjectPtr make_sound(VM& vm) {
    return vm.make<Sound>();
}

constexpr Member kMembers[] = {
    method("attachSound", bind_self<attach_sound, "Sound_attach_sound">),
    method("start", bind_self<start, "Sound_start">),
    method("stop", bind_self<stop, "Sound_stop">),
    accessor("checkPolicyFile", bind_self<notice<kGetPolicy>, "Sound_get_check_policy_file">,
             bind_self<notice<kSetPolicy>, "Sound_set_check_policy_file">),
    method("duration", bind_self<notice<kDuration>, "Sound_get_duration">),
    method("getBytesLoaded", bind_self<notice<kBytesLoaded>, "Sound_get_bytes_loaded">),
    method("getBytesTotal", bind_self<notice<kBytesTotal>, "Sound_get_bytes_total">),
    method("getPan", bind_self<notice<kGetPan>, "Sound_get_pan">),
    method("getTransform", bind_self<notice<kGetTransform>, "Sound_get_transform">),
    method("getVolume", bind_self<notice<kGetVolume>, "Sound_get_volume">),
    method("id3", bind_self<notice<kId3>, "Sound_get_id3">),
    method("loadSound", bind_self<load_sound, "Sound_load_sound">),
    method("position", bind_self<notice<kPosition>, "Sound_get_position">),
    method("setPan", bind_self<notice<kSetPan>, "Sound_set_pan">),
    method("setTransform", bind_self<set_transform, "Sound_set_transform">),
    method("setVolume", bind_self<notice<kSetVolume>, "Sound_set_volume">),
};

}  // namespace

void install_sound(Object& global) {
    // The id must be the one that the constructor of Sound gives its objects, since it ties them
    // to this prototype.
    define_class(global, {.name = "Sound", .type = Sound::kType.id, .members = kMembers, .factory = make_sound});
}

}  // namespace ostrel::library
