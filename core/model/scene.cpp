/*
 * Constructs, resets, copies and destroys the scene record. The constructor relies on Reset and
 * SetDefaults to set the object list, work areas and render settings to their starting values. The
 * destructor and Copy free the owned objects through the scene's hooks and free each of the four
 * global bars.
 */
#include "core/model/scene.h"

#include "core/model/bar.h"
#include "core/model/object.h"

#include <algorithm>
#include <cstddef>

namespace {

// N comes from the array types, so source and destination must have the same length, and this is
// checked at compile time.
template <typename T, std::size_t N> void copy_array(T (&dst)[N], const T (&src)[N])
{
    std::copy(src, src + N, dst);
}

template <typename T, std::size_t N> void clear_array(T (&array)[N])
{
    std::fill(array, array + N, T{});
}

// Render settings 1-6 and 7-14, in order; SetDefaults copies them over the zeroed arrays.
constexpr uint16_t kDefaultSettings16[6] = {1, 32, 20, 8, 6, 45};
constexpr uint32_t kDefaultSettings32[8] = {5120, 0xffffffffu, 0, 8, 12, 1000, 1, 0x00ffffffu};

} // namespace

CScene::CScene()
    : camera(nullptr), width(64), height(48), aspect_x(1), aspect_y(1), zone_x(0), zone_y(0),
      zone_width(64), zone_height(48), mode(4), frame_work{}, factor(3.0f), work_words{},
      work_word(0), work_pair_a{}, work_pair_b{}, global_bars{}, words{}, flags{1, 1}, more_words{},
      settings16{}, settings32{}
{
    // Reset sets up the list header again and clears the work areas; SetDefaults then overwrites
    // the zeroes that settings16 and settings32 got in the initializer list.
    list_new(&objects);
    Reset();
    SetDefaults();
}

CScene::~CScene()
{
    free_object_list(&objects, hooks);
    // A bar pointer dropped by ForgetGlobalBars is null here, so bars owned by the GLOBALS actor
    // are not reached.
    for (Bar*& bar : global_bars) {
        free_bar(bar);
        bar = nullptr;
    }
}

void CScene::ForgetGlobalBars()
{
    for (Bar*& bar : global_bars)
        bar = nullptr;
}

void CScene::Reset()
{
    list_new(&objects);
    for (Bar*& bar : global_bars)
        bar = nullptr;
    camera = nullptr;
    clear_array(frame_work);
    clear_array(work_words);
    work_word = 0;
    clear_array(work_pair_a);
    clear_array(work_pair_b);
    factor = 3.0f;
}

void CScene::SetDefaults()
{
    copy_array(settings16, kDefaultSettings16);
    copy_array(settings32, kDefaultSettings32);
}

int CScene::Copy(const CScene& other)
{
    // Copying onto itself must return early: otherwise the freeing below would destroy the
    // source's own objects and bars.
    if (&other == this)
        return 1;
    free_object_list(&objects, hooks);
    for (Bar*& bar : global_bars) {
        free_bar(bar);
        bar = nullptr;
    }

    width = other.width;
    height = other.height;
    aspect_x = other.aspect_x;
    aspect_y = other.aspect_y;
    zone_x = other.zone_x;
    zone_y = other.zone_y;
    zone_width = other.zone_width;
    zone_height = other.zone_height;
    mode = other.mode;
    copy_array(frame_work, other.frame_work);
    factor = other.factor;
    copy_array(work_words, other.work_words);
    work_word = other.work_word;
    copy_array(work_pair_a, other.work_pair_a);
    copy_array(work_pair_b, other.work_pair_b);
    copy_array(words, other.words);
    copy_array(flags, other.flags);
    copy_array(more_words, other.more_words);
    copy_array(settings16, other.settings16);
    copy_array(settings32, other.settings32);
    // hooks is not taken from other, so this scene keeps its own value.
    globals = other.globals;

    // The object list stays empty and the camera unset: a copy never shares
    // objects with its source. The bar pointers are null until each copy is
    // made, so a failure leaves nothing that the source also owns.
    list_new(&objects);
    camera = nullptr;
    for (int i = 0; i < 4; ++i) {
        if (!other.global_bars[i])
            continue;
        global_bars[i] = copy_bar(other.global_bars[i]);
        if (!global_bars[i])
            return 0;
    }
    return 1;
}
