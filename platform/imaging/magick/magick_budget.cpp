#include "platform/imaging/magick/magick_budget.h"

#include "platform/imaging/picture_library.h"

#include <Magick++.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <mutex>

namespace {

// The library's fixed costs (coder state, colour tables, run buffers) that
// any picture may take, and its time for a picture of no size.
constexpr std::size_t FLOOR_BYTES = std::size_t(32) << 20;
constexpr double FLOOR_SECONDS = 10.0;

// A pixel of the library's cache takes 8 bytes and 2 more for a palette
// index; a load holds up to three such pictures at once (the decoded one,
// a copy in another colour model, the palette search).
constexpr std::size_t CACHE_BYTES_PER_PIXEL = 10;
constexpr std::size_t PICTURES_AT_ONCE = 3;

// Decoding, conversion and export take well under a microsecond a pixel
// (about one in a build with the sanitizers); the time limit is a last
// resort for a decoder that loops without end, and allows several times
// that. A file claiming more than its bytes hold is refused before, and
// one whose decoder takes more than the memory its size needs is stopped
// by the allowance, long before either limit is reached.
constexpr double PIXELS_PER_SECOND = 250e3;

// The ceilings: the cache of the largest picture the program takes, in
// memory only.
constexpr auto CEILING_BYTES =
    static_cast<MagickCore::MagickSizeType>(PICTURE_MAX_PIXELS) * CACHE_BYTES_PER_PIXEL;

// What the work on the current thread may still take.
struct Allowance {
    MagickCore::MagickSizeType cache_limit = 0;
    long long bytes_left = 0;
    double deadline = 0;
    bool exceeded = false;
};

thread_local Allowance* current = nullptr;

double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Whether `bytes` more fit the allowance; a refusal marks the work as over
// budget.
bool fits(Allowance* allowance, std::size_t bytes)
{
    if (!allowance || static_cast<long long>(bytes) <= allowance->bytes_left)
        return true;
    allowance->exceeded = true;
    return false;
}

void count(Allowance* allowance, void* memory, long long sign)
{
    if (allowance && memory)
        allowance->bytes_left -= sign * static_cast<long long>(malloc_usable_size(memory));
}

// The library's allocators: the system's, counted against the allowance of
// the work on this thread (none outside a budget). A request beyond it is
// refused before anything is allocated. Pixel caches are held by the
// resource limits instead.
void* budget_acquire(std::size_t size)
{
    Allowance* allowance = current;
    if (!fits(allowance, size))
        return nullptr;
    void* memory = std::malloc(size);
    count(allowance, memory, 1);
    return memory;
}

void* budget_resize(void* memory, std::size_t size)
{
    Allowance* allowance = current;
    const std::size_t before = memory ? malloc_usable_size(memory) : 0;
    if (size > before && !fits(allowance, size - before))
        return nullptr;
    count(allowance, memory, -1);
    void* resized = std::realloc(memory, size);
    count(allowance, resized ? resized : memory, 1);
    return resized;
}

void budget_destroy(void* memory)
{
    count(current, memory, -1);
    std::free(memory);
}

// Called by the decoders as they go; refusing stops them.
MagickCore::MagickBooleanType watch_time(const char*, const MagickCore::MagickOffsetType,
                                         const MagickCore::MagickSizeType, void* data)
{
    auto* allowance = static_cast<Allowance*>(data);
    if (thread_seconds() <= allowance->deadline)
        return MagickCore::MagickTrue;
    allowance->exceeded = true;
    return MagickCore::MagickFalse;
}

// The area limit counts the pixels of one cache; a decoder may hold pieces
// larger than the picture (layers reaching beyond the canvas).
MagickCore::MagickSizeType area_for(MagickCore::MagickSizeType bytes)
{
    const MagickCore::MagickSizeType pixels = bytes / CACHE_BYTES_PER_PIXEL;
    return std::min<MagickCore::MagickSizeType>(pixels * 4, PICTURE_MAX_PIXELS);
}

void set_cache_limits(MagickCore::MagickSizeType bytes)
{
    Magick::ResourceLimits::memory(bytes);
    Magick::ResourceLimits::map(bytes);
    Magick::ResourceLimits::area(area_for(bytes));
}

std::recursive_mutex& budget_lock()
{
    static std::recursive_mutex lock;
    return lock;
}

long long pixels_of(long long width, long long height)
{
    return width > 0 && height > 0 && picture_size_allowed(width, height) ? width * height : 0;
}

} // namespace

struct MagickBudget::State {
    std::unique_lock<std::recursive_mutex> hold{budget_lock()};
    Allowance allowance;
    Allowance* outer = nullptr;
};

namespace {

// What work on a picture of this size takes, before the ceiling.
std::size_t needs_of(long long width, long long height, std::size_t working_bytes)
{
    const auto pixels = static_cast<std::size_t>(pixels_of(width, height));
    return FLOOR_BYTES + pixels * CACHE_BYTES_PER_PIXEL * PICTURES_AT_ONCE +
           std::min<std::size_t>(working_bytes, CEILING_BYTES);
}

} // namespace

std::size_t MagickBudget::allowance_for(long long width, long long height,
                                        std::size_t working_bytes)
{
    return std::min<std::size_t>(needs_of(width, height, working_bytes), CEILING_BYTES);
}

bool MagickBudget::beyond_ceiling(long long width, long long height, std::size_t working_bytes)
{
    return needs_of(width, height, working_bytes) > CEILING_BYTES;
}

double MagickBudget::seconds_for(long long width, long long height)
{
    return FLOOR_SECONDS + double(pixels_of(width, height)) / PIXELS_PER_SECOND;
}

bool MagickBudget::holds_picture(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return false;
    MagickCore::ImageInfo* info = MagickCore::AcquireImageInfo();
    if (!info)
        return false;
    MagickCore::Image* probe = MagickCore::AcquireImage(info);
    bool held = false;
    if (probe) {
        // The pixel cache is had (not filled) when the picture's extent is
        // set; a palette picture's cache keeps an index beside each pixel.
        probe->storage_class = MagickCore::PseudoClass;
        held =
            MagickCore::SetImageExtent(probe, static_cast<std::size_t>(width),
                                       static_cast<std::size_t>(height)) != MagickCore::MagickFalse;
        MagickCore::DestroyImage(probe);
    }
    MagickCore::DestroyImageInfo(info);
    return held;
}

long long MagickBudget::floor_pixels()
{
    return static_cast<long long>(FLOOR_BYTES / (CACHE_BYTES_PER_PIXEL * PICTURES_AT_ONCE));
}

MagickBudget::MagickBudget(long long width, long long height, std::size_t working_bytes)
    : state_(new State)
{
    const std::size_t bytes = allowance_for(width, height, working_bytes);
    state_->allowance.cache_limit = bytes;
    state_->allowance.bytes_left = static_cast<long long>(bytes);
    state_->allowance.deadline = thread_seconds() + seconds_for(width, height);
    state_->outer = current;
    current = &state_->allowance;
    set_cache_limits(bytes);
}

MagickBudget::~MagickBudget()
{
    set_cache_limits(state_->outer ? state_->outer->cache_limit : CEILING_BYTES);
    current = state_->outer;
    delete state_;
}

void MagickBudget::watch(Magick::Image* image)
{
    MagickCore::SetImageInfoProgressMonitor(image->imageInfo(), watch_time, &state_->allowance);
}

bool MagickBudget::exceeded() const
{
    return state_->allowance.exceeded;
}

std::size_t decoder_working_bytes(const char* decoder, long long width, long long height)
{
    if (std::strcmp(decoder, "PICT") != 0 || pixels_of(width, height) == 0)
        return 0;
    // A row of 32-bit pixels, and the 128 KB run buffer.
    return static_cast<std::size_t>(height) * (std::size_t(128) << 10) +
           static_cast<std::size_t>(height) * static_cast<std::size_t>(width) * 4;
}

void install_imaging_limits()
{
    Magick::ResourceLimits::width(PICTURE_MAX_SIDE);
    Magick::ResourceLimits::height(PICTURE_MAX_SIDE);
    set_cache_limits(CEILING_BYTES);
    Magick::ResourceLimits::disk(0);
    Magick::ResourceLimits::thread(1);
    MagickCore::SetMagickMemoryMethods(budget_acquire, budget_resize, budget_destroy);
}
