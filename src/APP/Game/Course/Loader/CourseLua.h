// The course's scripts, which say what there is to load. The main thread and the loading worker both ask, so every
// question takes the object's lock. One that fails is logged, and answers 0 or an empty text.
//
// Numbers of textures, sets and models count from 0; sections are given by index unless an id is named.
#pragma once

#include <string>
#include <vector>

#include "APP/System/Lua/LuaObject.h"
#include "APP/System/Thread/Mutex.h"

class CourseLua {
public:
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
    std::vector<int> getRegList(int section);
    std::string getRegName(int section, int category, int model);
    /// The section's model file.
    std::string getSectionInfo(int section);
    int getLoadingAdrs(int section, int category, int model);

    /// The id itself, then pairs of a neighbour's id and its low-detail flag.
    std::vector<int> getSectionBuffer(int sectionId, int count);

private:
    template <class... Numbers>
    int AskNumber(const char* failure, const char* function, Numbers... arguments);
    template <class... Numbers>
    std::string AskText(const char* failure, const char* function, Numbers... arguments);

    LuaObject m_lua;
    VXL::Mutex m_lock;
};
