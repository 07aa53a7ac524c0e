// Strip Object Data: each box of the dialog removes or resets its kind of
// data and leaves the others.
#include "geometry/mesh/strip_object.h"

#include "core/kernel/strings.h"
#include "core/model/forms_data.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Edge mark bits set on all three edges of loaded_object and expected cleared only by their own
// box.
constexpr uint8_t QUICK = 0x40, SHARP = 0x80;

// Counts nodes up to the one whose next is null, the list's end marker.
int count(const List& list)
{
    int n = 0;
    for (Node* node = list.head; node->next; node = node->next)
        n++;
    return n;
}

// A triangle with every kind of data the dialog can strip.
ObjectPtr loaded_object()
{
    ObjectPtr o =
        make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
    Object* p = o.get();
    for (int e = 0; e < 3; e++)
        p->edge_marks[e] |= QUICK | SHARP;
    // Every attribute gets a value unlike its reset value, so attributes_reset can only be true
    // after a real reset.
    std::memset(p->color, 7, 4);
    std::memset(p->reflect, 7, 4);
    std::memset(p->filter, 7, 4);
    std::memset(p->specular, 7, 4);
    std::memset(p->properties, 9, 8);
    p->lamp = 3;
    p->intensity = Vector{1, 2, 3};
    p->fog_length = 40;
    std::memset(p->face_colors, 5, 3);
    std::memset(p->face_reflects, 5, 3);
    std::memset(p->face_filters, 5, 3);
    MapEntry* brush = new_map(1);
    brush->name = str_dup("WOOD.BMP");
    list_add_tail(&p->maps, &brush->node);
    MapEntry* texture = new_map(0);
    texture->name = str_dup("MARBLE");
    list_add_tail(&p->maps, &texture->node);
    // The subgroup has no faces, so face_count stays 0 in every case. Its words, value and text
    // are the fields the particles box resets.
    Subgroup* s = new_subgroup("TOP");
    s->words[0] = 9;
    s->words[1] = 4;
    s->value = 2.5f;
    s->text = str_dup("PART.QOB");
    list_add_tail(&p->subgroups, &s->node);
    list_add_tail(&p->states, &new_state("OPEN", 0)->node);
    p->forms = new_forms_data(3, 2, 0, 0);
    std::strcpy(p->bone_subgroup1, "ARM");
    std::strcpy(p->bone_subgroup2, "LEG");
    p->particle_kind = 9;
    p->particle_option = 7;
    p->particle_size = 3;
    p->particle_file = str_dup("DOT.QOB");
    return o;
}

// Samples one or two entries per array. It is true only if each sample holds its reset value, e.g.
// color 255, reflect 0, properties[5] 9 and [6] 1, intensity 255.
bool attributes_reset(const Object* o)
{
    return o->color[1] == 255 && o->color[3] == 255 && o->reflect[2] == 0 && o->filter[2] == 0 &&
           o->specular[2] == 0 && o->properties[5] == 9 && o->properties[6] == 1 &&
           o->properties[0] == 0 && o->properties[7] == 0 && o->lamp == 0 &&
           o->intensity.x == 255.0f && o->intensity.z == 255.0f && o->fog_length == 0 &&
           o->face_colors[0] == 255 && o->face_colors[2] == 255 && o->face_reflects[1] == 0 &&
           o->face_filters[2] == 0;
}

} // namespace

TEST(StripObjectData, EachBoxStripsItsOwnDataOnly)
{
    struct Case {
        const char* name;
        // A pointer to the int member of StripDataChoice that this case sets to 1.
        int StripDataChoice::*field;
    } cases[] = {
        {"attributes", &StripDataChoice::attributes}, {"bones", &StripDataChoice::bones},
        {"brushes", &StripDataChoice::brushes},       {"forms", &StripDataChoice::forms},
        {"particles", &StripDataChoice::particles},   {"quick", &StripDataChoice::quickEdges},
        {"sharp", &StripDataChoice::sharpEdges},      {"states", &StripDataChoice::states},
        {"subgroups", &StripDataChoice::subgroups},   {"textures", &StripDataChoice::textures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectPtr o = loaded_object();
        StripDataChoice choice;
        choice.*c.field = 1;
        strip_object_data(choice, o.get());
        const std::string n = c.name;
        // Every kind is checked in every case, so a box that also touched another kind's data
        // fails that case.
        EXPECT_EQ(attributes_reset(o.get()), n == "attributes");
        EXPECT_EQ(o->bone_subgroup1[0] == 0 && o->bone_subgroup2[0] == 0, n == "bones");
        int brushes = 0, textures = 0;
        for (Node* node = o->maps.head; node->next; node = node->next)
            (reinterpret_cast<MapEntry*>(node)->kind ? brushes : textures)++;
        EXPECT_EQ(brushes, n == "brushes" ? 0 : 1);
        EXPECT_EQ(textures, n == "textures" ? 0 : 1);
        EXPECT_EQ(o->forms == nullptr, n == "forms");
        EXPECT_EQ(count(o->states), n == "states" ? 0 : 1);
        EXPECT_EQ(count(o->subgroups), n == "subgroups" ? 0 : 1);
        EXPECT_EQ((o->edge_marks[1] & QUICK) == 0, n == "quick");
        EXPECT_EQ((o->edge_marks[1] & SHARP) == 0, n == "sharp");
        const bool particles = n == "particles";
        EXPECT_EQ(o->particle_kind == 0 && o->particle_option == 0 && o->particle_size == 10.0f &&
                      o->particle_file == nullptr,
                  particles);
        // When the subgroup survives, only the particles box resets its fields: zero words, value
        // 10, no text.
        if (n != "subgroups") {
            const auto* s = reinterpret_cast<const Subgroup*>(o->subgroups.head);
            EXPECT_EQ(s->words[0] == 0 && s->words[1] == 0 && s->value == 10.0f &&
                          s->text == nullptr,
                      particles);
            EXPECT_EQ(s->face_count, 0);
        }
    }
}

TEST(StripObjectData, EverythingAtOnceKeepsTheGeometry)
{
    ObjectPtr o = loaded_object();
    // All ten boxes on; the mesh itself (3 points, 3 edges, 1 face) must survive.
    StripDataChoice all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    strip_object_data(all, o.get());
    EXPECT_TRUE(attributes_reset(o.get()));
    EXPECT_EQ(count(o->maps), 0);
    EXPECT_EQ(count(o->subgroups), 0);
    EXPECT_EQ(o->edge_marks[0] & (QUICK | SHARP), 0);
    EXPECT_EQ(o->point_count, 3);
    EXPECT_EQ(o->edge_count, 3);
    EXPECT_EQ(o->face_count, 1);
    strip_object_data(all, nullptr); // nothing to strip, no fault
}
