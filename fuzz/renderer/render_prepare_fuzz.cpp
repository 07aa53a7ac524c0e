// Object files of any content, read and then prepared for rendering as the
// renderers do: whatever the file holds (edge and point numbers out of range,
// open faces, subgroups naming faces that do not exist, particles on every
// face), preparation must neither crash nor read outside the arrays.
#include "core/files/object_file.h"
#include "core/model/object.h"
#include "fuzz/files/fuzz_file.h"
#include "render/renderer/phong.h"
#include "render/renderer/renderer.h"

namespace {

class CPrepareOnly : public CRenderer {
public:
    int Step() override { return STEP_DONE; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    CPrepareOnly renderer;
    renderer.messageWindow = reinterpret_cast<void*>(1);
    if (!load_object_file(file.name(), &renderer.objects, nullptr, 0))
        return 0;
    if (renderer.PrepareMapSubgroups(&renderer.objects)) {
        renderer.PrepareTackingStates(&renderer.objects);
        BoundsPair box;
        for (Object* o = first_object(&renderer.objects); o;
             o = next_object(o, &renderer.objects)) {
            if (!setup_phongs(o, renderer.messageWindow))
                break;
            CRenderer::ConvertFacesToPoints(o);
            int count = 0;
            if (!renderer.PrepareFaces(o, &count, 1, &box))
                break;
            orient_corner_normals(o);
            renderer.PrepareFaceEdges(o, 1);
        }
    }
    renderer.End(nullptr);
    return 0;
}
