// Proves which models no eye can see. From each eye it draws the occluders into a depth cube, six square faces
// around the eye, and tests the candidates' faces against it. The test leans towards "seen": a candidate counts
// wherever it touches a pixel at all, at the nearest depth of its face, and an opening in the occluders is widened
// by a few pixels, so that eyes between two samples see no more than the samples do.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace sight {

/// World units.
struct Vec {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
};

double Dot(Vec a, Vec b);
Vec Cross(Vec a, Vec b);

/// Its front is the side from which the corners run as the renderer draws them (see `Proof::IsFront`).
using Triangle = std::array<Vec, 3>;

struct ProofSettings {
    int faceSize = 128;           ///< Pixels along a side of each face of the cube.
    int widening = 2;             ///< Pixels by which openings between occluders grow.
    double occluderNear = 7.6;    ///< Occluders nearer than this are left out: the renderer's near plane may clip them.
    double candidateNear = 1.0;   ///< Nearer than any camera's near plane.
    double occluderReach = 7000;  ///< Horizontally: an occluder counts only with a corner this close to the eye.
};

class Proof {
public:
    explicit Proof(const ProofSettings& settings = {});

    /// A model that may hide others. Its group decides, for each eye, whether it is drawn there.
    void AddOccluder(int group, const std::vector<Triangle>& faces);
    /// A model whose visibility is asked. Answers its number, from 0 in the order of the calls.
    int AddCandidate(const std::vector<Triangle>& faces);

    /// Draws the occluders of the given groups around the eye, and marks the candidates that show.
    void Look(Vec eye, const std::vector<int>& groups);

    bool IsSeen(int candidate) const { return m_seen[candidate]; }
    int GetLookCount() const { return m_looks; }

    /// Whether the renderer draws the face from that eye: the back faces of its models are culled.
    static bool IsFront(const Triangle& face, Vec eye);

private:
    struct Cluster {
        Vec low;
        Vec high;
        std::vector<Triangle> faces;
    };
    struct Candidate {
        std::vector<Cluster> clusters;
    };
    struct Occluder {
        int group = 0;
        Triangle face;
    };
    struct Basis {
        Vec right;
        Vec up;
        Vec ahead;
    };

    void DrawOccluder(const Basis& basis, Vec eye, const Triangle& face);
    void Widen();
    bool Shows(const Basis& basis, Vec eye, const Cluster& cluster) const;
    bool ShowsFace(const Basis& basis, Vec eye, const Triangle& face) const;

    ProofSettings m_settings;
    std::vector<Occluder> m_occluders;
    std::map<std::pair<long, long>, std::vector<int>> m_cells;  ///< Occluders by where their first corner lies.
    double m_longestEdge = 0.0;                                 ///< Of any occluder.
    std::vector<Candidate> m_candidates;
    std::vector<bool> m_seen;
    std::vector<float> m_depth;     ///< Of the nearest occluder, per pixel.
    std::vector<float> m_farthest;  ///< The farthest depth around each pixel, after widening.
    std::vector<float> m_tiles;     ///< The farthest of `m_farthest` in each tile.
    int m_looks = 0;
};

}  // namespace sight
