// The DXF entity handlers: the groups of one entity, and the builder that
// chooses the mesh for each entity by the load options and adds the
// entity's points, edges and faces to it.
#pragma once

#include "core/files/dxf_mesh.h"
#include "core/files/dxf_options.h"
#include "core/files/dxf_pairs.h"

#include <memory>
#include <string>
#include <vector>

// The groups of the entity being collected.
struct DxfEntity {
    std::string kind;                       // its group 0
    std::string names[3];                   // groups 1, 2, 3
    std::string layer = "0";                // group 8
    double x[4] = {}, y[4] = {}, z[4] = {}; // groups 10-13, 20-23, 30-33
    double extrusion[3] = {0, 0, 1};        // 210, 220, 230
    double scale[3] = {1, 1, 1};            // 41, 42, 43
    double thickness = 0;                   // 39
    double elevation = 0;                   // 38
    double radius = 0;                      // 40
    double spacing[2] = {};                 // 44, 45
    double angles[2] = {};                  // 50, 51
    int colour = 256;                       // 62, "by layer" when absent
    long flags = 0;                         // 70
    long counts[5] = {};                    // 71-75
    long follow = 0;                        // 66
};

// Stores the group's value in the entity (other groups are dropped).
void dxf_store_group(DxfEntity& entity, const DxfPair& pair);

enum DxfStatus {
    DXF_FINE = 0,
    DXF_FORMAT = 1,    // "Error in file format"
    DXF_NO_MEMORY = 2, // "Not enough memory"
    DXF_TOO_MANY = 3,  // a limit, already reported
};

// The meshes of the result or of one block, and the polyline in progress.
struct DxfBuilder {
    const DxfLoadOptions* options = nullptr;
    std::vector<std::unique_ptr<DxfMesh>> meshes; // in file order, inserts among them
    DxfMesh* current = nullptr;
    DxfStatus status = DXF_FINE;

    // Adds the entity; false ends the read with status.
    bool handle(const DxfEntity& entity);
    // Ends a polyline that is still open (SEQEND missing); false on failure.
    bool finish_polyline();

private:
    struct Polyline {
        bool active = false;
        bool skip = false; // ignored, or of an unknown type
        DxfEntity header;
        Axes ocs{};
        int begin = 0;                     // point count when it began
        int vertices = 0;                  // vertices added
        int first = -1, last = -1;         // first and last vertex points
        int first_top = -1, last_top = -1; // their raised twins
    };

    DxfMesh* choose(const DxfEntity& entity, const char* name);
    bool check(DxfMesh* mesh);
    bool add_3dface(const DxfEntity& e);
    bool add_polyline(const DxfEntity& e);
    bool add_vertex(const DxfEntity& e);
    bool end_polyline();
    bool add_line(const DxfEntity& e);
    bool add_point(const DxfEntity& e);
    bool add_circle(const DxfEntity& e, bool arc);
    bool add_trace(const DxfEntity& e, const char* name);
    bool add_insert(const DxfEntity& e);
    bool skipped(const DxfEntity& e) const;

    Polyline polyline_;
};
