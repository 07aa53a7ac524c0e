// Particle objects: the object files that particles of kind 9 are made of,
// loaded once per render and shared by name.
#include "core/files/object_file.h"
#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "render/renderer/renderer.h"

#include <strings.h>

namespace {

// Each of these per-face lists takes three bytes a face. The pointer is nulled so that a later
// free of the object does not free it again.
void drop_face_list(uint8_t*& list, int faces)
{
    mem_free(list, 3u * faces);
    list = nullptr;
}

} // namespace

int CRenderer::LoadParticleObject(const char* name)
{
    // A name already loaded counts as success and is not read again.
    if (FindParticleObject(name))
        return 1;
    // Messages go out only when a particles window exists.
    auto tell = [this, name](const char* format) {
        if (particlesWindow)
            error_box_printf(particlesWindow, format, name);
    };
    List loaded;
    list_new(&loaded);
    // The reader stays quiet: the user hears of the failure once, below.
    if (!load_object_file(name, &loaded, nullptr, 0)) {
        // The list is freed even after a failed read, since the reader may have left objects in
        // it.
        free_object_list(&loaded, nullptr);
        tell("Can't load particle object: %s\n");
        return 0;
    }
    // Only the first object of the file is kept; the rest of the list is freed with everything in
    // it.
    Node* first = list_rem_head(&loaded);
    free_object_list(&loaded, nullptr);
    if (!first) {
        tell("Error loading particle object: %s\n");
        return 0;
    }
    Object* object = node_object(first);
    free_object_list(&object->children, nullptr);
    // The shape test below runs on the object after its faces are converted.
    ConvertFacesToPoints(object);
    if (object_shape(object) != SHAPE_PLAIN) {
        free_object(object, nullptr);
        tell("Illegal particle object type in file: %s\n");
        return 0;
    }
    // States, subgroups, both map lists and the colour, reflect and filter lists are stripped, so
    // the kept object brings none of them into the render.
    free_states(object);
    free_subgroups(object);
    free_map_list(&object->maps);
    free_map_list(&object->extra_maps);
    drop_face_list(object->face_colors, object->face_count);
    drop_face_list(object->face_reflects, object->face_count);
    drop_face_list(object->face_filters, object->face_count);
    str_free(object->particle_file);
    object->particle_file = str_dup(name);
    // Without the name copy the object is freed rather than added, and the user is told memory ran
    // out.
    if (!object->particle_file) {
        free_object(object, nullptr);
        if (particlesWindow)
            error_box(particlesWindow, "Not enough memory");
        return 0;
    }
    object->particle_kind = 0;
    list_add_tail(&particles, &object->node);
    return 1;
}
