// The course's scripts, which say what there is to load. The main thread and the loading worker both ask, so every
// question takes the object's lock. One that fails is logged, and answers 0 or an empty text.
//
// Numbers of textures, sets and models count from 0; sections are given by index unless an id is named.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "APP/System/Lua/LuaObject.h"
#include "APP/System/Thread/Mutex.h"

class CourseLua {
public:
    /// A list of numbers that a script answers, of at most kMaxNumbers: it is asked for while the race runs, so it
    /// keeps its numbers in place.
    struct NumberList {
        static constexpr std::size_t kMaxNumbers = 32;

        std::size_t size() const { return count; }
        /// Beyond the list, 0.
        int operator[](std::size_t index) const { return index < count ? numbers[index] : 0; }

        std::array<int, kMaxNumbers> numbers = {};
        std::size_t count = 0;
    };

    CourseLua() { m_lock.create(); }
    ~CourseLua() { m_lock.remove(); }

    /// Runs the start-up file and the two scripts that it names.
    bool load();
    bool addOpen(const std::string& path);

    /// With a trailing slash.
    std::string getCourseDataPath();

    std::string getAreaRef(int map, bool night, int number);
    int getSectionMember();

    int getResidentTextureMember();
    int getResidentTextureBank();
    std::string getResidentTextureName(int texture);

    // An address is the offset of a model in its file.

    int getSkydomeModelMember();
    std::string GetSkydome();
    int getSkydomeAdrs(int model);

    int getResidentModelMember();
    std::string getResidentModelName();
    int getResidentModelAdrs(int model);

    int getStageTextureSet();
    int getStageTextureBank(int set);
    int getStageTextureMember(int set);
    std::string getStageTextureName(int set, int texture);

    /// The number of categories, and the number of models in each.
    int getRegMax(int section);
    NumberList getRegList(int section);
    std::string getRegName(int section, int category, int model);
    /// The section's model file, into `path`, whose room is kept.
    void getSectionInfo(int section, std::string& path);
    int getLoadingAdrs(int section, int category, int model);

    /// The id itself, then pairs of a neighbour's id and its low-detail flag.
    NumberList getSectionBuffer(int sectionId, int count);

private:
    template <class... Numbers>
    int AskNumber(const char* failure, const char* function, Numbers... arguments);
    template <class... Numbers>
    std::string AskText(const char* failure, const char* function, Numbers... arguments);
    /// Into `answer`; empty when the question fails.
    template <class... Numbers>
    void AskTextInto(std::string& answer, const char* failure, const char* function, Numbers... arguments);
    template <class... Numbers>
    NumberList AskNumbers(const char* failure, const char* function, Numbers... arguments);

    LuaObject m_lua;
    VXL::Mutex m_lock;
    std::string m_list;  ///< The text of the last list asked for, under the lock.
};
