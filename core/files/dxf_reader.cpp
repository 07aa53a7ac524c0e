// The reader walks the groups once. Group 0 ends the entity collected so far
// and hands it to its handler; the other groups fill the entity record.
// Meshes are built in DxfMesh records and become objects only when the whole
// file has been read, so that a failed read has nothing to undo.
#include "core/files/dxf_reader.h"

#include "core/files/dxf_entities.h"
#include "core/files/dxf_pairs.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Inserts are bounded so that a small hostile file cannot ask for endless
// copies: nesting of blocks and elements in all here, columns and rows of one
// INSERT where it is read.
constexpr int MAX_INSERT_DEPTH = 16;
constexpr long MAX_TOTAL_ELEMENTS = 4000000;

enum Section { NO_SECTION, BLOCKS_SECTION, ENTITIES_SECTION, OTHER_SECTION };

struct Block {
    std::string name;
    Vector base{};
    DxfBuilder builder;
};

class CDxfReader {
public:
    CDxfReader(FILE* stream, const char* file_name, const DxfLoadOptions& options)
        : stream_(stream), file_name_(file_name), options_(options)
    {
        result_.options = &options_;
    }

    // 1 with the objects appended to list, or 0 after the message.
    int Read(List* list);

private:
    int ReadGroups();
    void StoreGroup(const DxfPair& pair);
    bool EndEntity();
    DxfBuilder& Builder() { return block_ ? block_->builder : result_; }
    const Block* FindBlock(const std::string& name) const;
    bool Expand(DxfMesh& insert, std::vector<std::unique_ptr<DxfMesh>>& out, int depth,
                std::vector<const Block*>& open);
    bool ResolveInserts(std::vector<std::unique_ptr<DxfMesh>>& meshes, int depth,
                        std::vector<const Block*>& open, bool top);
    bool Rescale();
    int MakeObjects(List* list);
    int Fail(DxfStatus status);
    void ReportFormatError() const;

    FILE* stream_;
    const char* file_name_;
    DxfLoadOptions options_;
    DxfEntity entity_;
    bool have_entity_ = false;
    Section section_ = NO_SECTION;
    bool entities_done_ = false;
    DxfBuilder result_;
    std::vector<std::unique_ptr<Block>> blocks_;
    Block* block_ = nullptr; // the block being defined
    long elements_ = 0;
    bool reported_ = false; // a limit told the user already
    bool rescaled_ = false;
};

int CDxfReader::Fail(DxfStatus status)
{
    switch (status) {
    case DXF_NO_MEMORY:
        error_no_memory();
        break;
    case DXF_TOO_MANY:
        break; // already told
    default:
        ReportFormatError();
        break;
    }
    return 0;
}

// The format message names the file, so that a user who loads several
// files can tell which one is damaged.
void CDxfReader::ReportFormatError() const
{
    error_printf("Error in file format\n\nReading file %s", file_name_);
}

void CDxfReader::StoreGroup(const DxfPair& pair)
{
    // Comments, and groups before the first entity of a section, belong to
    // no entity.
    if (pair.code != 999 && have_entity_)
        dxf_store_group(entity_, pair);
}

// Hands the collected entity to its handler; false ends the read with the
// builder's status.
bool CDxfReader::EndEntity()
{
    if (!have_entity_)
        return true;
    have_entity_ = false;
    const std::string& kind = entity_.kind;
    if (section_ == BLOCKS_SECTION) {
        if (kind == "BLOCK") {
            if (!Builder().finish_polyline())
                return false;
            auto block = std::make_unique<Block>();
            block->name = entity_.names[1];
            block->base = Vector{float(entity_.x[0]), float(entity_.y[0]), float(entity_.z[0])};
            block->builder.options = &options_;
            block_ = block.get();
            blocks_.push_back(std::move(block));
            return true;
        }
        if (kind == "ENDBLK") {
            if (block_ && !block_->builder.finish_polyline())
                return false;
            block_ = nullptr;
            return true;
        }
    }
    // Entities of BLOCKS outside a block belong to nothing.
    if (section_ == BLOCKS_SECTION && !block_)
        return true;
    if (section_ != BLOCKS_SECTION && section_ != ENTITIES_SECTION)
        return true;
    DxfBuilder& builder = Builder();
    if (!builder.handle(entity_))
        return false;
    return true;
}

int CDxfReader::ReadGroups()
{
    DxfPair pair;
    for (;;) {
        int read = dxf_read_pair(stream_, pair);
        if (read == DXF_PAIR_FORMAT)
            return Fail(DXF_FORMAT);
        if (read == DXF_PAIR_END) {
            // The end of the stream inside a section is a damaged file.
            if (section_ != NO_SECTION)
                return Fail(DXF_FORMAT);
            return 1;
        }
        if (pair.code != 0) {
            StoreGroup(pair);
            continue;
        }
        if (!EndEntity()) {
            DxfBuilder& failed = Builder();
            return Fail(failed.status);
        }
        const std::string& name = pair.text;
        if (section_ == NO_SECTION) {
            if (name == "EOF")
                return 1;
            if (name != "SECTION")
                continue;
            if (dxf_read_pair(stream_, pair) != DXF_PAIR_OK || pair.code != 2)
                return Fail(DXF_FORMAT);
            section_ = pair.text == "BLOCKS"     ? BLOCKS_SECTION
                       : pair.text == "ENTITIES" ? ENTITIES_SECTION
                                                 : OTHER_SECTION;
            continue;
        }
        if (name == "ENDSEC") {
            DxfBuilder& builder = Builder();
            if (!builder.finish_polyline())
                return Fail(builder.status);
            if (section_ == ENTITIES_SECTION) {
                entities_done_ = true;
                return 1;
            }
            block_ = nullptr;
            section_ = NO_SECTION;
            continue;
        }
        if (section_ == OTHER_SECTION)
            continue;
        entity_ = DxfEntity();
        entity_.kind = name;
        have_entity_ = true;
    }
}

const Block* CDxfReader::FindBlock(const std::string& name) const
{
    for (const auto& block : blocks_) {
        if (block->name == name)
            return block.get();
    }
    return nullptr;
}

// Elements of a mesh and its children, each mesh counting one more.
long tree_elements(const DxfMesh& mesh)
{
    long count = long(mesh.points.size() + mesh.edges.size() + mesh.faces.size()) + 1;
    for (const auto& child : mesh.children)
        count += tree_elements(*child);
    return count;
}

// The copies of an insert's block: one object per column and row, at its
// place, with copies of the block's objects (their own inserts expanded) as
// children. false after a limit or a missing block was reported.
bool CDxfReader::Expand(DxfMesh& insert, std::vector<std::unique_ptr<DxfMesh>>& out, int depth,
                        std::vector<const Block*>& open)
{
    const DxfInsert& spec = *insert.insert;
    const Block* block = FindBlock(spec.block);
    if (!block) {
        error_printf("Unresolved reference to BLOCK %s", spec.block.c_str());
        return true; // dropped, the reading goes on
    }
    for (const Block* b : open) {
        if (b == block)
            return false; // a block that places itself
    }
    if (depth >= MAX_INSERT_DEPTH)
        return false;
    // The block's content with its own inserts expanded, in block space.
    std::vector<std::unique_ptr<DxfMesh>> content;
    for (const auto& mesh : block->builder.meshes)
        content.push_back(copy_dxf_mesh(*mesh));
    open.push_back(block);
    bool ok = ResolveInserts(content, depth + 1, open, false);
    open.pop_back();
    if (!ok)
        return false;

    const double angle = spec.rotation * M_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const Axes& o = spec.ocs;
    const double ocs[3][3] = {{o.X.x, o.Y.x, o.Z.x}, {o.X.y, o.Y.y, o.Z.y}, {o.X.z, o.Y.z, o.Z.z}};
    // Block space to entity space: scale, rotate about the extrusion axis.
    const double rot[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    for (int row = 0; row < spec.rows; row++) {
        for (int column = 0; column < spec.columns; column++) {
            const double ox = column * spec.column_spacing, oy = row * spec.row_spacing;
            const double place[3] = {spec.point.x + c * ox - s * oy, spec.point.y + s * ox + c * oy,
                                     spec.point.z};
            DxfTransform t;
            for (int i = 0; i < 3; i++) {
                for (int j = 0; j < 3; j++) {
                    double sum = 0;
                    for (int k = 0; k < 3; k++)
                        sum += ocs[i][k] * rot[k][j];
                    t.m[i][j] = sum * spec.scale[j];
                }
                t.t[i] = ocs[i][0] * place[0] + ocs[i][1] * place[1] + ocs[i][2] * place[2];
            }
            const Vector base = block->base;
            for (int i = 0; i < 3; i++)
                t.t[i] -= t.m[i][0] * base.x + t.m[i][1] * base.y + t.m[i][2] * base.z;

            auto copy = std::make_unique<DxfMesh>();
            copy->name = spec.block;
            copy->layer = insert.layer;
            copy->colour = insert.colour;
            copy->frame.origin = dxf_ocs_to_world(o, place[0], place[1], place[2]);
            DxfTransform axes;
            std::copy(&t.m[0][0], &t.m[0][0] + 9, &axes.m[0][0]);
            copy->frame.axes.X = axes.direction(Vector{1, 0, 0});
            copy->frame.axes.Y = axes.direction(Vector{0, 1, 0});
            copy->frame.axes.Z = axes.direction(Vector{0, 0, 1});
            for (const auto& mesh : content) {
                auto child = copy_dxf_mesh(*mesh);
                transform_dxf_mesh(*child, t);
                elements_ += tree_elements(*child);
                copy->children.push_back(std::move(child));
            }
            if (elements_ > MAX_TOTAL_ELEMENTS) {
                error_no_memory();
                reported_ = true;
                return false;
            }
            out.push_back(std::move(copy));
        }
    }
    return true;
}

// Replaces each insert of the list by its copies; unresolved ones, at any
// depth, are dropped with their message.
bool CDxfReader::ResolveInserts(std::vector<std::unique_ptr<DxfMesh>>& meshes, int depth,
                                std::vector<const Block*>& open, bool top)
{
    std::vector<std::unique_ptr<DxfMesh>> out;
    for (auto& mesh : meshes) {
        if (!mesh->insert) {
            out.push_back(std::move(mesh));
            continue;
        }
        if (!Expand(*mesh, out, depth, open)) {
            if (top && !reported_)
                ReportFormatError();
            return false;
        }
    }
    meshes = std::move(out);
    return true;
}

void for_each_mesh(std::vector<std::unique_ptr<DxfMesh>>& meshes, auto&& visit)
{
    for (auto& mesh : meshes) {
        visit(*mesh);
        for_each_mesh(mesh->children, visit);
    }
}

// Moves and scales the result into a workable range: centred when any
// coordinate lies outside -2000..2000 or an extent is below 10, and scaled
// to a largest extent of 200 when it is above 4000 or below 10.
bool CDxfReader::Rescale()
{
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool any = false;
    for_each_mesh(result_.meshes, [&](DxfMesh& mesh) {
        for (const Vector& p : mesh.points) {
            const double v[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; i++) {
                low[i] = std::min(low[i], v[i]);
                high[i] = std::max(high[i], v[i]);
            }
            any = true;
        }
    });
    if (!any)
        return false;
    double largest = 0;
    bool inside = true;
    for (int i = 0; i < 3; i++) {
        const double extent = high[i] - low[i];
        largest = std::max(largest, extent);
        inside = inside && low[i] >= -2000 && high[i] <= 2000 && extent >= 10;
    }
    if (inside)
        return false;
    // Every point equal: centred, but there is no extent to scale by.
    const double scale = (largest > 4000 || largest < 10) && largest > 0 ? 200.0 / largest : 1.0;
    DxfTransform t;
    for (int i = 0; i < 3; i++) {
        t.m[i][i] = scale;
        t.t[i] = -(low[i] + high[i]) / 2 * scale;
    }
    for (auto& mesh : result_.meshes) {
        // Axes keep their directions under a uniform scale.
        transform_dxf_mesh(*mesh, t);
    }
    return true;
}

// Turns one mesh (and its children) into an object; null without memory.
Object* make_object(const DxfMesh& mesh, Object* parent)
{
    Object* object = new_object_geometry(int(mesh.points.size()), int(mesh.edges.size()),
                                         int(mesh.faces.size()));
    if (!object)
        return nullptr;
    object->parent = parent;
    object->frame = mesh.frame;
    std::copy(mesh.points.begin(), mesh.points.end(), object->points);
    std::copy(mesh.edges.begin(), mesh.edges.end(), object->edges);
    std::copy(mesh.faces.begin(), mesh.faces.end(), object->faces);
    // New faces are white.
    for (std::size_t i = 0; i < 3 * mesh.faces.size(); i++)
        object->face_colors[i] = 255;
    const std::string& name =
        mesh.tagged ? (mesh.layer.empty() ? std::string("0") : mesh.layer) : mesh.name;
    set_name_field(object->name, name.c_str());
    for (const auto& child : mesh.children) {
        Object* made = make_object(*child, object);
        if (!made) {
            free_object(object, nullptr);
            return nullptr;
        }
        list_add_tail(&object->children, &made->node);
    }
    return object;
}

int CDxfReader::MakeObjects(List* list)
{
    List made;
    list_new(&made);
    for (const auto& mesh : result_.meshes) {
        Object* object = make_object(*mesh, nullptr);
        if (!object) {
            free_object_list(&made, nullptr);
            error_no_memory();
            return 0;
        }
        list_add_tail(&made, &object->node);
    }
    list_append_all(list, &made);
    return 1;
}

int CDxfReader::Read(List* list)
{
    if (!ReadGroups())
        return 0;
    if (!entities_done_) {
        error_message("ENTITIES section not found");
        return 0;
    }
    // Meshes that got no element (every entity skipped) are no result.
    auto& meshes = result_.meshes;
    std::erase_if(meshes, [](const std::unique_ptr<DxfMesh>& mesh) {
        return !mesh->insert && mesh->points.empty();
    });
    if (meshes.empty()) {
        error_message("No (usable) data found");
        return 0;
    }
    std::vector<const Block*> open;
    if (!ResolveInserts(meshes, 0, open, true))
        return 0;
    if (meshes.empty()) {
        error_message("No (usable) data found");
        return 0;
    }
    rescaled_ = Rescale();
    if (!MakeObjects(list))
        return 0;
    if (rescaled_)
        error_message("Note: Object(s) have been rescaled/repositioned");
    return 1;
}

} // namespace

int read_dxf(const char* file_name, List* objects, const DxfLoadOptions& options)
{
    FILE* stream = std::fopen(file_name, "rb");
    if (!stream) {
        error_message("Can't open object file");
        return 0;
    }
    int result = 0;
    try {
        CDxfReader reader(stream, file_name, options);
        result = reader.Read(objects);
    } catch (const std::bad_alloc&) {
        error_no_memory();
        result = 0;
    }
    std::fclose(stream);
    return result;
}
