// The display mesh of one sphere or ground object, built from the editor's
// mesh settings when objects arrive (a load, a stage effect's result).
#pragma once

struct Object;

// The editor settings the display meshes are built with.
struct DisplayMeshSettings {
    int sphere_points = 8;
    int ground_points = 12;
    double ground_size = 1000.0;
    bool show_blobs = true;
};

// What build_display_mesh did with an object.
enum DisplayMeshResult {
    DISPLAY_MESH_NONE,         // neither a sphere nor a ground: nothing to build
    DISPLAY_MESH_BUILT,        // the sphere or ground mesh was built
    DISPLAY_MESH_BLOB_PENDING, // a blob sphere marked for the blob mesher
    DISPLAY_MESH_NO_MEMORY,    // the mesh could not be allocated
};

// Builds the display mesh of a sphere or ground object. A blob sphere, while
// blobs are shown, is marked for the blob mesher (STATE_FLAG_BLOB_PENDING)
// instead; a sphere that is a path is left alone unless path_spheres.
// Reports nothing: the caller tells the user.
DisplayMeshResult build_display_mesh(Object* object, const DisplayMeshSettings& settings,
                                     bool path_spheres);
