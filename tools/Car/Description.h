// What the sources in content/cars say. They explain their own settings.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "APP/Game/Car/Color/BodyColor.h"

namespace tools::car {

// Positions such as nose, cowl and frontAxle are z values that fall towards the tail. Hull adds
// its lift for the tyres to deck and roof.
struct BodyStyle {
    std::string name;
    std::vector<float> models;
    float width;
    float nose;
    float tail;
    float frontAxle;
    float rearAxle;
    // Heights at even spacing from nose to tail; ReadBody demands seven.
    std::vector<float> deck;
    float cowl;
    float roofFront;
    float roofRear;
    float cabinRear;
    float roof;
    // What an axle adds to the body's half width, fading with distance from it.
    float flare;
    float spoiler;
    float cargo;
    bool hasRoundLamps;
};

struct AeroKit {
    float intakeWidth;
    float intakeHeight;
    float lip;
    float skirt;
    int ducts;
    int canards;
    int fins;
};

struct WingStyle {
    float span;
    float height;
    float chord;
    float plates;
    int tiers = 1;
    bool isCarbon = false;
};

struct WheelStyle {
    // GetWheel raises this in its copy once the designs repeat.
    int spokes;
    float width;
    float dish;
    float split;
    float twist;
};

struct VinylStyle {
    std::string pattern;
    // Handed to the pattern as its count. The chequer divides by it, so it must not be 0 there.
    int count;
};

struct Description {
    /// Throws when a source is faulty.
    explicit Description(const std::filesystem::path& sources);

    const BodyStyle& GetBody(int carId) const;
    WheelStyle GetWheel(int wheel) const;
    /// Empty for an id without a text.
    std::string GetText(int message) const;

    std::vector<BodyStyle> bodies;
    std::vector<AeroKit> kits;
    std::vector<WingStyle> wings;
    std::vector<WheelStyle> wheels;
    std::vector<VinylStyle> vinyls;
    // The paint at index 0 has libraryNum 1.
    std::vector<BodyColor> paints;
    std::vector<qoVector3> trafficColors;
    std::vector<qoVector3> inks;
    std::vector<qoVector3> alloys;
    std::map<int, std::string> texts;
};

}  // namespace tools::car
