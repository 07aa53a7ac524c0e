// Soft shadows: each light that asks for them is replaced by N point copies
// scattered within its size, whose colours share the light's colour.
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "render/tracer/ray_tracer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t LAMP_KINDS = 0x0003;
constexpr uint16_t LAMP_CASTS_SHADOWS = 0x0080;
constexpr uint16_t LAMP_SOFT = 0x0100;
constexpr double PI = 3.14159265358979323846;

// A draw of the C-runtime generator scaled to -1..1.
double signed_draw(CrtRand* rand)
{
    // next() yields 0..32767 and the factor is 1/32767, so 0 maps to -1, 32767 to 1 and 16384 to
    // about 0.00003.
    return (2.0 * rand->next() - 32767.0) * 3.0518509475997192e-05;
}

} // namespace

// Returns 1 when done, including when the soft count is below 1; returns 0 after reporting a
// memory failure, leaving earlier lights' copies in softCopies for End.
int CRayTracer::MakeSoftShadowLights()
{
    madeSoftLights = 0;
    const int n = settings.softCount;
    if (n < 1)
        return 1;
    // A fixed seed gives the same scatter on every call.
    jitterRand.seed(45);
    // The copies join the list at its tail; the walk stops before them.
    Object* last = last_object(&objects);
    for (Object* light = first_object(&objects); light; light = next_object(light, &objects)) {
        // Only lights with a kind bit, shadow casting and the soft bit are split.
        if (!(light->lamp & LAMP_KINDS) || !(light->lamp & LAMP_CASTS_SHADOWS) ||
            !(light->lamp & LAMP_SOFT)) {
            if (light == last)
                break;
            continue;
        }
        List copies;
        list_new(&copies);
        double weightSum = 0.0;
        bool failed = false;
        const double r = light->size.x;
        for (int i = 0; i < n && !failed; ++i) {
            Object* copy = new_object();
            if (!copy || !copy_map_list(&copy->maps, &light->maps)) {
                free_object(copy, nullptr);
                failed = true;
                break;
            }
            list_add_tail(&copies, &copy->node);
            copy->type = SHAPE_PLAIN;
            // The copies lose the soft bit, so they are plain point lights.
            copy->lamp = light->lamp & ~LAMP_SOFT;
            copy->frame = light->frame;
            copy->size = light->size;
            std::memcpy(copy->color, light->color, sizeof copy->color);
            double s1 = signed_draw(&jitterRand);
            double s2 = signed_draw(&jitterRand);
            double s3 = signed_draw(&jitterRand);
            // z, a ring of radius sqrt(1 - z²) and the angle π·s2 give a point on the unit sphere;
            // s3 then scales it to within r. For s1 = 0, s2 = 0.5, s3 = 0.5 the offset is 0.5r
            // along y.
            double z = s1;
            double ring = std::sqrt(std::max(0.0, 1.0 - z * z));
            double x = ring * std::cos(PI * s2) * s3;
            double y = ring * std::sin(PI * s2) * s3;
            z *= s3;
            copy->frame.origin.x = static_cast<float>(copy->frame.origin.x + r * x);
            copy->frame.origin.y = static_cast<float>(copy->frame.origin.y + r * y);
            copy->frame.origin.z = static_cast<float>(copy->frame.origin.z + r * z);
            // Copies nearer the centre weigh more: s3 = 0 gives 1/n, s3 = ±1 gives 0.
            double c = std::cos(s3 * PI / 2.0);
            double w = c * c / n;
            weightSum += w;
            copy->intensity.x = static_cast<float>(light->intensity.x * w);
            copy->intensity.y = static_cast<float>(light->intensity.y * w);
            copy->intensity.z = static_cast<float>(light->intensity.z * w);
        }
        if (failed) {
            free_object_list(&copies, nullptr);
            Report("Not enough RAM for soft shadow lights");
            return 0;
        }
        // Dividing by the sum makes the copies' intensities add up to the light's own.
        if (weightSum > 0.0) {
            for (Node* node = copies.head; node->next; node = node->next) {
                Object* copy = node_object(node);
                copy->intensity.x = static_cast<float>(copy->intensity.x / weightSum);
                copy->intensity.y = static_cast<float>(copy->intensity.y / weightSum);
                copy->intensity.z = static_cast<float>(copy->intensity.z / weightSum);
            }
            // The old lamp word is kept for End; clearing the kind bits stops the light shining
            // while its copies do.
            dimmedLights.emplace_back(light, light->lamp);
            light->lamp &= ~LAMP_KINDS;
            while (Node* node = list_rem_head(&copies)) {
                softCopies.push_back(node_object(node));
                list_add_tail(&objects, node);
            }
            madeSoftLights = 1;
        } else {
            free_object_list(&copies, nullptr);
        }
        if (light == last)
            break;
    }
    return 1;
}
