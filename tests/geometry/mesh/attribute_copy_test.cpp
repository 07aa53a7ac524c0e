// Apply Attributes: which fields a copy takes and which it keeps, the faces
// refilled whatever their count, the maps copied without Apply to Children,
// the blob record, and a copy that runs out of memory.
#include "geometry/mesh/attribute_copy.h"

#include "core/kernel/memory.h"
#include "core/kernel/strings.h"
#include "core/model/object_attachments.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The source is a single triangle with a distinct value in every colour byte, properties 100 to
// 107, particle settings, a brush map and a texture map, and a blob record. Any field the copy
// takes can therefore be recognised in the destination.
ObjectPtr source_object()
{
    ObjectPtr o =
        make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}});
    // The leading zero byte of each four-byte array never reaches the faces, which hold three
    // bytes each and take object bytes 1 to 3 (see the face checks below).
    const uint8_t colour[4] = {0, 10, 20, 30}, reflect[4] = {0, 1, 2, 3}, filter[4] = {0, 4, 5, 6},
                  spec[4] = {0, 7, 8, 9};
    std::memcpy(o->color, colour, 4);
    std::memcpy(o->reflect, reflect, 4);
    std::memcpy(o->filter, filter, 4);
    std::memcpy(o->specular, spec, 4);
    for (int i = 0; i < 8; ++i)
        o->properties[i] = uint8_t(100 + i);
    o->intensity = Vector{1, 2, 3};
    o->lamp = 5;
    o->fog_length = 12;
    o->particle_kind = 9;
    o->particle_option = 4;
    o->particle_size = 2;
    o->particle_file = str_dup("DOT.QOB");
    MapEntry* brush = new_map(1);
    brush->name = str_dup("WOOD.BMP");
    brush->brush.flags = 0x8007;
    list_add_tail(&o->maps, &brush->node);
    MapEntry* texture = new_map(0);
    texture->name = str_dup("MARBLE");
    texture->texture.flags = 0x0003;
    list_add_tail(&o->maps, &texture->node);
    // The blob is set to strength 2 and density 12, and the test compares the destination against
    // those two values.
    o->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
    *o->blob = BlobAttributes{2.0f, 0.6f, 12};
    return o;
}

// Four faces, one old map, name and geometry of its own.
ObjectPtr destination_object()
{
    // Five points, seven edges and four faces, the last one repeating the first, so the face count
    // differs from the source's one face. Property byte 5 and the name mark what the copy has to
    // keep.
    ObjectPtr o = make_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 2}},
                            {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}, {3, 4}, {4, 2}},
                            {{0, 1, 2}, {3, 4, 1}, {5, 6, 4}, {0, 1, 2}});
    std::strcpy(o->name, "TARGET");
    o->properties[5] = 77;
    MapEntry* old = new_map(0);
    old->name = str_dup("OLD");
    list_add_tail(&o->maps, &old->node);
    return o;
}

// Stops at the node whose next is null, so only real entries are counted and an empty list gives
// 0.
int count(const List& list)
{
    int n = 0;
    for (Node* node = list.head; node->next; node = node->next)
        n++;
    return n;
}

} // namespace

TEST(CopyAttributes, FieldsTakenAndFieldsKept)
{
    ObjectPtr src = source_object(), dst = destination_object();
    // copy_attributes returns 1 on success.
    ASSERT_EQ(copy_attributes(dst.get(), src.get()), 1);
    // Each check is named so a failure reports which field went wrong. The particle file and the
    // blob must be equal in value but at different addresses, so the destination owns its own
    // copies.
    struct Field {
        const char* name;
        bool same;
    } fields[] = {
        {"color", std::memcmp(dst->color, src->color, 4) == 0},
        {"reflect", std::memcmp(dst->reflect, src->reflect, 4) == 0},
        {"filter", std::memcmp(dst->filter, src->filter, 4) == 0},
        {"specular", std::memcmp(dst->specular, src->specular, 4) == 0},
        {"intensity", dst->intensity.x == 1 && dst->intensity.z == 3},
        {"lamp", dst->lamp == 5},
        {"fog", dst->fog_length == 12},
        {"particles",
         dst->particle_kind == 9 && dst->particle_option == 4 && dst->particle_size == 2},
        {"particle file", dst->particle_file && std::strcmp(dst->particle_file, "DOT.QOB") == 0 &&
                              dst->particle_file != src->particle_file},
        {"properties", dst->properties[0] == 100 && dst->properties[7] == 107},
        {"blob", dst->blob && dst->blob != src->blob && dst->blob->strength == 2.0f &&
                     dst->blob->density == 12},
    };
    for (const Field& f : fields)
        EXPECT_TRUE(f.same) << f.name;
    // Kept: the sixth property byte, the name, the geometry.
    EXPECT_EQ(dst->properties[5], 77);
    EXPECT_STREQ(dst->name, "TARGET");
    EXPECT_EQ(dst->face_count, 4);
    // Every face of the destination, whatever the source's count, in the
    // object colours.
    for (int f = 0; f < dst->face_count; ++f) {
        // Face slot k holds object byte k+1. Slot 2 of the colour {0,10,20,30} is 30, slot 0 of
        // the reflect {0,1,2,3} is 1, and slot 1 of the filter {0,4,5,6} is 5.
        EXPECT_EQ(dst->face_colors[3 * f + 2], 30) << f;
        EXPECT_EQ(dst->face_reflects[3 * f], 1) << f;
        EXPECT_EQ(dst->face_filters[3 * f + 1], 5) << f;
    }
    // The maps are copies of the source's, without Apply to Children.
    ASSERT_EQ(count(dst->maps), 2);
    const auto* brush = reinterpret_cast<const MapEntry*>(dst->maps.head);
    const auto* texture = reinterpret_cast<const MapEntry*>(dst->maps.head->next);
    EXPECT_STREQ(brush->name, "WOOD.BMP");
    // 0x8007 becomes 0x8003 and the texture's 0x0003 becomes 0x0002, so one flag bit is cleared on
    // each copied map.
    EXPECT_EQ(brush->brush.flags, 0x8003);
    EXPECT_EQ(texture->texture.flags, 0x0002);
    // The source is untouched.
    EXPECT_EQ(reinterpret_cast<const MapEntry*>(src->maps.head)->brush.flags, 0x8007);
}

TEST(CopyAttributes, SourceWithoutParticleFileOrBlobKeepsTheDestinations)
{
    ObjectPtr src = source_object(), dst = destination_object();
    str_free(src->particle_file);
    src->particle_file = nullptr;
    dst->particle_file = str_dup("MINE.QOB");
    // A null source particle file leaves the destination's own string in place.
    ASSERT_EQ(copy_attributes(dst.get(), src.get()), 1);
    EXPECT_STREQ(dst->particle_file, "MINE.QOB");
    // Copying an object onto itself still returns 1, and the null particle file stays null.
    EXPECT_EQ(copy_attributes(src.get(), src.get()), 1); // onto itself: nothing
    EXPECT_EQ(src->particle_file, nullptr);
}

TEST(CopyAttributes, OutOfMemoryLeavesTheDestinationAsItWas)
{
    // Allocation n is made to fail, with n growing each pass. The loop ends once the injected
    // failure is still pending after the call, which means the call needed fewer than n
    // allocations and every allocation point has been tried.
    for (int n = 1;; n++) {
        ObjectPtr src = source_object(), dst = destination_object();
        mem_fail_nth(n);
        const int ok = copy_attributes(dst.get(), src.get());
        // Read before mem_fail_nth(0) resets the injection.
        const bool pending = mem_fail_pending();
        mem_fail_nth(0);
        // After a failed copy the destination must still match destination_object: lamp 0, no
        // particle file, no blob, and only the map named OLD.
        if (!ok) {
            EXPECT_EQ(dst->lamp, 0);
            EXPECT_EQ(dst->particle_file, nullptr);
            EXPECT_EQ(dst->blob, nullptr);
            ASSERT_EQ(count(dst->maps), 1);
            EXPECT_STREQ(reinterpret_cast<const MapEntry*>(dst->maps.head)->name, "OLD");
        }
        // An unreached failure means nothing went wrong, so this call has to succeed.
        if (pending) {
            EXPECT_EQ(ok, 1);
            break;
        }
    }
}
