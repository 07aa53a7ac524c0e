// The edge filter: which edges of an object qualify under the Edge Filter
// settings (the angle between their two faces, the number of faces that use
// them, their sharp and quick-edge bits), for picking or unpicking them.
#pragma once

#include <cstdint>
#include <vector>

struct Object;

struct EdgeFilterSettings {
    int by_angle = 0;
    double min_angle = 30.0; // degrees
    double max_angle = 180.0;
    int by_count = 1;
    int min_count = 2;
    int max_count = 999;
    int action = 0;    // 0 pick, 1 unpick
    int shading = 0;   // 0 don't care, 1 sharp only, 2 soft only
    int quickdraw = 0; // 0 don't care, 1 quickdraw only, 2 normal only
};

// What the filter knows of one edge.
struct EdgeFaceInfo {
    int32_t count = 0; // faces that use the edge
    int first = -1;    // the first and second such face
    int second = -1;
    double cosine = 0.0;    // between the two faces' normals
    bool has_angle = false; // two faces, both with an area
};

// The face uses of every edge, and for visible edges with exactly two faces
// the cosine of the angle between them. Each face's normal is taken at the
// shared edge and the edge after it in the face's list. A face of no area
// has no normal: its edges get no angle.
std::vector<EdgeFaceInfo> edge_face_info(const Object* object, bool with_angles);

// The bounds on the cosine that the angles allow.
void edge_filter_bounds(const EdgeFilterSettings& settings, double* lower, double* upper);

// Whether the edge (its mark byte and its face info) passes the settings.
bool edge_filter_accepts(const EdgeFilterSettings& settings, uint8_t mark,
                         const EdgeFaceInfo& info);

// The edges the filter changes, in edge order: visible edges that qualify
// and are not picked (action Pick) or are picked (action Unpick).
std::vector<int> edge_filter_edges(const Object* object, const EdgeFilterSettings& settings);
