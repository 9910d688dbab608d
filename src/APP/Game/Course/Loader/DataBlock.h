// What is known of the loaded course: the loader writes it, and the drawing and the clip effects read it.
//
// There is no lock. The main thread fills in what a job needs before it posts the job, and a section's models belong to
// the worker until its `loaded` is set.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "engine/Model/ModelFormat.h"

struct DataBlock {
    static constexpr int kMaxSections = 127;
    static constexpr int kMaxCategories = 16;
    static constexpr int kMaxSectionModels = 512;
    static constexpr int kMaxSkydomes = 2;
    static constexpr int kMaxResidentModels = 32;
    static constexpr int kMaxTextureSets = 32;
    static constexpr int kMaxSetTextures = 32;
    static constexpr int kNeighbourCount = 6;

    // The engine's model indices.
    static constexpr std::uint32_t kFirstSkydomeSlot = 6000;
    static constexpr std::uint32_t kFirstResidentSlot = 6010;
    static constexpr std::uint32_t kFirstSectionSlot = 6100;

    struct TextureSet {
        int bank = 0;
        std::vector<std::string> files;
        int references = 0;  ///< Of a stage's set: the sections, loaded or on their way, that use it.
        bool loaded = false;
    };

    struct Model {
        std::uint32_t slot = 0;
        QO::Model::Sphere sphere;  ///< A radius of 0 hides it.
        bool clipped = false;      ///< Hidden in this frame by a clip effect.
    };

    struct Section {
        int stage = 0;  ///< From 1; 0 for none.
        std::array<std::vector<Model>, kMaxCategories> categories;
        std::atomic<bool> loaded = false;
    };

    struct Neighbour {
        int section = 0;  ///< 0 for none.
        bool lowDetail = false;
    };

    static bool Initialize();
    static void Finalize();
    /// Null, with an error line, when there is none.
    static DataBlock* GetInstance();

    /// Null unless its models are there.
    Section* FindLoadedSection(int section);
    /// Null for a stage without one.
    TextureSet* FindStageTextures(int stage);

    int map = 0;
    int course = 0;
    bool night = false;

    TextureSet residentTextures;
    int skydomeCount = 0;
    int residentModelCount = 0;
    std::vector<TextureSet> stageTextures;

    int sectionCount = 0;
    std::array<Section, kMaxSections + 1> sections;  ///< By index; the first is not used.

    int currentSection = 0;
    std::array<Neighbour, kNeighbourCount> neighbours;  ///< The current section is the first.
};
