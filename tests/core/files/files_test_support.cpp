/*
 * Helps the file tests with fixture lookup, IFF chunk building, whole-file byte reads and writes,
 * a scratch folder per test, an object list that owns its objects, and a deep comparison of two
 * object trees. The lists walked here end in a node whose next is null; that node is never an
 * element, so every walk stops before it. expect_same_object walks both trees in step and recurses
 * into children. Its ASSERTs on counts end the comparison of that one object before any array
 * sized by those counts is read.
 */
#include "tests/core/files/files_test_support.h"

#include "core/kernel/byte_order.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/state.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::string fixture_path(const std::string& name)
{
    // An empty variable counts as unset, so the build-time FILES_TEST_DATA is used instead.
    const char* root = std::getenv("SOLVANE_TEST_DATA");
    return std::string(root && *root ? root : FILES_TEST_DATA) + "/files/" + name;
}

std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body)
{
    // Copies exactly four id bytes and then keeps four more for the length.
    std::vector<uint8_t> out(id, id + 4);
    out.resize(8);
    // The length is the body size without the pad byte: a 5-byte body gives length 5 and 14 bytes
    // in all.
    put_be32(out.data() + 4, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // An odd body gets one zero byte so the next chunk starts at an even offset.
    if (body.size() & 1)
        out.push_back(0);
    return out;
}

// Taking a by value lets chained sums such as chunk(..) + chunk(..) + chunk(..) append to one
// temporary.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator reads raw bytes and skips no whitespace. A file that can't be opened
    // gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ScratchFolder::ScratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins the process id, the suite and the test name, so parallel runs and different
    // tests get separate folders.
    folder_ = (fs::temp_directory_path() / ("solvane-files-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name()))
                  .string();
    for (char& c : folder_)
        if (c == '\\')
            c = '_';
    // Anything left from an earlier run under the same name is removed first, so every test starts
    // with an empty folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // Owner permissions are restored first so a test that locked the folder can still have it
    // removed. The error_code overloads keep the destructor from throwing.
    fs::permissions(folder_, fs::perms::owner_all, error);
    fs::remove_all(folder_, error);
}

std::size_t ScratchFolder::entries() const
{
    // Counts only the folder's direct entries, not those inside subfolders.
    return std::size_t(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
}

ObjectList::~ObjectList()
{
    free_object_list(&list, nullptr);
}

std::size_t ObjectList::size() const
{
    std::size_t n = 0;
    // The last node reached, whose next is null, ends the list and is not counted.
    for (const Node* node = list.head; node->next; node = node->next)
        ++n;
    return n;
}

Object* ObjectList::at(std::size_t index) const
{
    Node* node = list.head;
    for (; node->next && index > 0; node = node->next)
        --index;
    // An index at or past the size stops on the end node and gives nullptr.
    return node->next ? node_object(node) : nullptr;
}

namespace {

template <typename T> bool same_bytes(const T& a, const T& b)
{
    // Compares whole structs byte for byte, padding included, so floats match only when
    // bit-identical: -0 and 0 differ.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_array(const void* a, const void* b, std::size_t bytes)
{
    // A zero length matches even when one pointer is null.
    if (bytes == 0)
        return true;
    // With bytes to compare, two nulls match but a null and a non-null don't.
    if (!a || !b)
        return a == b;
    return std::memcmp(a, b, bytes) == 0;
}

std::size_t list_length(const List* list)
{
    std::size_t n = 0;
    for (const Node* node = list->head; node->next; node = node->next)
        ++n;
    return n;
}

bool same_string(const char* a, const char* b)
{
    // Null and empty strings count as equal.
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

} // namespace

void expect_same_object(const Object* a, const Object* b, const std::string& where)
{
    // An ASSERT returns only from this call, so a parent that is comparing its children goes on
    // with the rest.
    ASSERT_TRUE(a && b) << where;
    // The location grows by one name per level, e.g. "/root/a" for child a of root, so a failure
    // names its object.
    const std::string at = where + "/" + a->name;
    EXPECT_EQ(object_shape(a), object_shape(b)) << at;
    EXPECT_EQ(a->lamp, b->lamp) << at;
    EXPECT_TRUE(same_bytes(a->frame, b->frame)) << at;
    EXPECT_TRUE(same_bytes(a->size, b->size)) << at;
    EXPECT_TRUE(same_array(a->properties, b->properties, 8)) << at;
    EXPECT_STREQ(a->name, b->name) << at;
    // The counts are asserted before the arrays below are compared, so memcmp never reads past the
    // shorter array.
    ASSERT_EQ(a->knot_count, b->knot_count) << at;
    ASSERT_EQ(a->point_count, b->point_count) << at;
    ASSERT_EQ(a->edge_count, b->edge_count) << at;
    ASSERT_EQ(a->face_count, b->face_count) << at;
    EXPECT_TRUE(same_array(a->knots, b->knots, sizeof(Knot) * a->knot_count)) << at;
    EXPECT_TRUE(same_array(a->points, b->points, sizeof(Vector) * a->point_count)) << at;
    EXPECT_TRUE(same_array(a->edges, b->edges, sizeof(Edge) * a->edge_count)) << at;
    EXPECT_TRUE(same_array(a->faces, b->faces, sizeof(Face) * a->face_count)) << at;
    // Only the top two bits (0xc0) of each edge mark are compared, and only when both objects have
    // marks.
    for (int i = 0; i < a->edge_count && a->edge_marks && b->edge_marks; ++i)
        EXPECT_EQ(a->edge_marks[i] & 0xc0, b->edge_marks[i] & 0xc0) << at << " edge " << i;
    EXPECT_TRUE(same_array(a->color, b->color, 4)) << at;
    EXPECT_TRUE(same_array(a->reflect, b->reflect, 4)) << at;
    EXPECT_TRUE(same_array(a->filter, b->filter, 4)) << at;
    EXPECT_TRUE(same_array(a->specular, b->specular, 4)) << at;
    if (a->lamp) {
        EXPECT_TRUE(same_bytes(a->intensity, b->intensity)) << at;
    }
    // Three bytes per face: 12 faces compare 36 bytes of each per-face array.
    const std::size_t per_face = 3u * a->face_count;
    EXPECT_TRUE(same_array(a->face_colors, b->face_colors, per_face)) << at;
    EXPECT_TRUE(same_array(a->face_reflects, b->face_reflects, per_face)) << at;
    EXPECT_TRUE(same_array(a->face_filters, b->face_filters, per_face)) << at;
    EXPECT_EQ(a->fog_length, b->fog_length) << at;
    EXPECT_TRUE(same_bytes(a->bbox_min, b->bbox_min) && same_bytes(a->bbox_max, b->bbox_max)) << at;
    EXPECT_EQ(a->particle_kind, b->particle_kind) << at;
    if (a->particle_kind) {
        EXPECT_EQ(a->particle_option, b->particle_option) << at;
        EXPECT_EQ(a->particle_size, b->particle_size) << at;
        EXPECT_TRUE(same_string(a->particle_file, b->particle_file)) << at;
    }
    EXPECT_EQ(a->joint_count, b->joint_count) << at;
    if (a->joint_count) {
        EXPECT_TRUE(same_array(a->joint_values, b->joint_values, 16)) << at;
    }
    EXPECT_STREQ(a->bone_subgroup1, b->bone_subgroup1) << at;
    EXPECT_STREQ(a->bone_subgroup2, b->bone_subgroup2) << at;
    // Both objects must have blob data, or neither, before its fields are read.
    ASSERT_EQ(!a->blob, !b->blob) << at;
    if (a->blob) {
        EXPECT_EQ(a->blob->strength, b->blob->strength) << at;
        EXPECT_EQ(a->blob->factor, b->blob->factor) << at;
        EXPECT_EQ(a->blob->density, b->blob->density) << at;
    }
    ASSERT_EQ(!a->forms, !b->forms) << at;
    if (a->forms) {
        const FormsData* fa = a->forms;
        const FormsData* fb = b->forms;
        EXPECT_EQ(fa->point_count, fb->point_count) << at;
        EXPECT_EQ(fa->slice_count, fb->slice_count) << at;
        EXPECT_EQ(fa->flags, fb->flags) << at;
        ASSERT_EQ(fa->key_count, fb->key_count) << at;
        EXPECT_TRUE(same_bytes(fa->orientation, fb->orientation)) << at;
        EXPECT_TRUE(same_bytes(fa->offset, fb->offset)) << at;
        // The forms point total comes from the block's own counts, which are checked just above.
        EXPECT_TRUE(same_array(fa->points, fb->points, sizeof(Vector) * forms_point_total(fa)))
            << at;
        EXPECT_TRUE(same_array(fa->key_slices, fb->key_slices, 2u * fa->key_count)) << at;
    }

    // Equal lengths are asserted first, so the paired walk below reaches both ends together; y
    // only advances in step with x.
    ASSERT_EQ(list_length(&a->key_cells), list_length(&b->key_cells)) << at;
    for (const Node *x = a->key_cells.head, *y = b->key_cells.head; x->next;
         x = x->next, y = y->next) {
        // Each node is read as the start of its KeyCell.
        const KeyCell* p = reinterpret_cast<const KeyCell*>(x);
        const KeyCell* q = reinterpret_cast<const KeyCell*>(y);
        EXPECT_EQ(p->id, q->id) << at;
        EXPECT_TRUE(same_bytes(p->frame, q->frame) && same_bytes(p->size, q->size)) << at;
    }
    ASSERT_EQ(list_length(&a->subgroups), list_length(&b->subgroups)) << at;
    for (const Node *x = a->subgroups.head, *y = b->subgroups.head; x->next;
         x = x->next, y = y->next) {
        const Subgroup* p = reinterpret_cast<const Subgroup*>(x);
        const Subgroup* q = reinterpret_cast<const Subgroup*>(y);
        EXPECT_STREQ(p->name, q->name) << at;
        ASSERT_EQ(p->face_count, q->face_count) << at;
        EXPECT_TRUE(same_array(p->faces, q->faces, 2u * p->face_count)) << at;
        EXPECT_TRUE(same_array(p->words, q->words, 4)) << at;
        EXPECT_EQ(p->value, q->value) << at;
        EXPECT_TRUE(same_string(p->text, q->text)) << at;
    }
    ASSERT_EQ(list_length(&a->maps), list_length(&b->maps)) << at;
    for (const Node *x = a->maps.head, *y = b->maps.head; x->next; x = x->next, y = y->next) {
        const MapEntry* p = reinterpret_cast<const MapEntry*>(x);
        const MapEntry* q = reinterpret_cast<const MapEntry*>(y);
        // A nonzero kind selects the brush fields and zero selects the texture fields, so both
        // sides must agree before either is read.
        ASSERT_EQ(p->kind != 0, q->kind != 0) << at;
        EXPECT_TRUE(same_string(p->name, q->name)) << at;
        EXPECT_TRUE(same_bytes(p->axes, q->axes)) << at;
        if (p->kind) {
            const BrushMap &s = p->brush, &t = q->brush;
            EXPECT_TRUE(s.usage == t.usage && s.flags == t.flags && s.word == t.word &&
                        s.max_sequence == t.max_sequence && s.mix == t.mix && s.from == t.from &&
                        s.to == t.to)
                << at;
            EXPECT_STREQ(s.subgroup, t.subgroup);
            EXPECT_STREQ(s.tacking_state, t.tacking_state);
            EXPECT_STREQ(s.label, t.label);
        } else {
            const TextureMap &s = p->texture, &t = q->texture;
            EXPECT_EQ(s.flags, t.flags) << at;
            EXPECT_TRUE(same_array(s.params, t.params, sizeof s.params)) << at;
            EXPECT_TRUE(same_array(s.param_kinds, t.param_kinds, 16)) << at;
            EXPECT_EQ(s.mix, t.mix) << at;
            EXPECT_STREQ(s.subgroup, t.subgroup);
            EXPECT_STREQ(s.tacking_state, t.tacking_state);
            EXPECT_STREQ(s.label, t.label);
        }
    }
    ASSERT_EQ(list_length(&a->states), list_length(&b->states)) << at;
    for (const Node *x = a->states.head, *y = b->states.head; x->next; x = x->next, y = y->next) {
        const State* p = reinterpret_cast<const State*>(x);
        const State* q = reinterpret_cast<const State*>(y);
        EXPECT_STREQ(p->name, q->name) << at;
        EXPECT_EQ(p->flags, q->flags) << at;
        // The state blocks nested in each state are compared the same way, their size asserted
        // before the payload from state_block_data is compared.
        ASSERT_EQ(list_length(&p->blocks), list_length(&q->blocks)) << at;
        for (const Node *u = p->blocks.head, *v = q->blocks.head; u->next;
             u = u->next, v = v->next) {
            const StateBlock* s = reinterpret_cast<const StateBlock*>(u);
            const StateBlock* t = reinterpret_cast<const StateBlock*>(v);
            EXPECT_EQ(s->kind, t->kind) << at;
            EXPECT_EQ(s->extra, t->extra) << at;
            ASSERT_EQ(s->size, t->size) << at;
            EXPECT_TRUE(same_array(state_block_data(s), state_block_data(t), s->size))
                << at << " state block " << s->kind;
        }
    }
    ASSERT_EQ(list_length(&a->children), list_length(&b->children)) << at;
    for (const Node *x = a->children.head, *y = b->children.head; x->next;
         x = x->next, y = y->next) {
        // Children are compared in list order, and the location so far is passed down.
        expect_same_object(reinterpret_cast<const Object*>(x), reinterpret_cast<const Object*>(y),
                           at);
        // Only b's children are checked for a link back to their parent b.
        EXPECT_EQ(reinterpret_cast<const Object*>(y)->parent, b) << at;
    }
}
