/*
 * Decides which picture kind a file is, and how each save format code is written.
 * recognise_picture tests the first bytes against fixed signatures in a set order. For kinds with
 * no signature it falls back to the lower-cased extension, and it returns a coder name or a
 * refusal code. find_picture_writer looks a format code up in a fixed table of encoders, JPEG
 * sampling and palette flags. jpeg_quality_for maps the library's quality factor onto a JPEG
 * quality.
 */
#include "platform/imaging/magick/picture_formats.h"

#include "platform/imaging/picture_library.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool starts_with(const uint8_t* data, std::size_t size, const char* magic, std::size_t length)
{
    // The length test comes first, so data shorter than the signature is never read past its end.
    return size >= length && std::memcmp(data, magic, length) == 0;
}

std::string lower_extension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a directory: "a.d/name" has no extension and gives an
    // empty string, as does a name with no dot.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// PCX: manufacturer byte 10, a known version, run-length encoding 0 or 1,
// and a plausible depth.
bool is_pcx(const uint8_t* d, std::size_t size)
{
    // Data shorter than 128 bytes, or whose first byte differs, is never taken as PCX.
    if (size < 128 || d[0] != 0x0A)
        return false;
    const bool version = d[1] == 0 || d[1] == 2 || d[1] == 3 || d[1] == 4 || d[1] == 5;
    const bool depth = d[3] == 1 || d[3] == 2 || d[3] == 4 || d[3] == 8;
    return version && d[2] <= 1 && depth;
}

} // namespace

PictureKind recognise_picture(const uint8_t* d, std::size_t size, const std::string& file_name)
{
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    static const uint8_t tiff_le[] = {'I', 'I', 42, 0};
    static const uint8_t tiff_be[] = {'M', 'M', 0, 42};
    static const uint8_t sun[] = {0x59, 0xA6, 0x6A, 0x95};
    static const uint8_t wmf_placeable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    static const uint8_t wmf_plain[] = {0x01, 0x00, 0x09, 0x00, 0x00, 0x03};
    static const uint8_t wmf_disk[] = {0x02, 0x00, 0x09, 0x00, 0x00, 0x03};
    auto has = [&](const uint8_t* magic, std::size_t n) {
        return starts_with(d, size, reinterpret_cast<const char*>(magic), n);
    };
    // Signatures are tried before the name, so the bytes decide over the extension: a file named
    // x.tga that starts with "BM" is read as BMP.
    if (has(png, sizeof png))
        return {"PNG", PICTURE_SUCCESS};
    if (has(jpeg, sizeof jpeg))
        return {"JPEG", PICTURE_SUCCESS};
    if (has(tiff_le, sizeof tiff_le) || has(tiff_be, sizeof tiff_be))
        return {"TIFF", PICTURE_SUCCESS};
    if (starts_with(d, size, "BM", 2))
        return {"BMP", PICTURE_SUCCESS};
    if (starts_with(d, size, "8BPS", 4))
        return {"PSD", PICTURE_SUCCESS};
    if (has(sun, sizeof sun))
        return {"SUN", PICTURE_SUCCESS};
    if (has(wmf_placeable, sizeof wmf_placeable) || has(wmf_plain, sizeof wmf_plain) ||
        has(wmf_disk, sizeof wmf_disk))
        return {"WMF", PICTURE_SUCCESS};
    if (is_pcx(d, size))
        return {"PCX", PICTURE_SUCCESS};

    // Targa and PICT files carry no signature: their extension decides.
    const std::string ext = lower_extension(file_name);
    if (ext == "tga" || ext == "vda" || ext == "icb" || ext == "vst")
        return {"TGA", PICTURE_SUCCESS};
    if (ext == "pct" || ext == "pict")
        return {"PICT", PICTURE_SUCCESS};
    // The CMP format has no public description; such files are refused.
    if (ext == "cmp")
        return {nullptr, PICTURE_ERR_UNSUPPORTED_FORMAT};
    // Anything else is not a picture, refused with a code distinct from the unsupported CMP case.
    return {nullptr, PICTURE_ERR_INVALID_FORMAT};
}

const PictureWriter* find_picture_writer(int format)
{
    static const PictureWriter writers[] = {
        {PICTURE_FORMAT_PCX, "PCX", 0, nullptr, 1},
        {PICTURE_FORMAT_TIFF, "TIFF", 0, nullptr, 1},
        {PICTURE_FORMAT_TGA, "TGA", 0, nullptr, 1},
        {PICTURE_FORMAT_BMP, "BMP3", 0, nullptr, 1},
        {PICTURE_FORMAT_JFIF_444, "JPEG", 0, "1x1", 0},
        {PICTURE_FORMAT_JTIF_444, "TIFF", 1, "1x1", 0},
        {PICTURE_FORMAT_WMF, nullptr, 0, nullptr, 1},
        {PICTURE_FORMAT_JFIF_411, "JPEG", 0, "2x2", 0},
        {PICTURE_FORMAT_JTIF_411, "TIFF", 1, "2x2", 0},
        {PICTURE_FORMAT_JFIF_422, "JPEG", 0, "2x1", 0},
        {PICTURE_FORMAT_JTIF_422, "TIFF", 1, "2x1", 0},
        {PICTURE_FORMAT_SUN, "SUN", 0, nullptr, 1},
        {PICTURE_FORMAT_PICT, "PICT", 0, nullptr, 0},
        {PICTURE_FORMAT_PNG, "PNG", 0, nullptr, 1},
        {PICTURE_FORMAT_PSD, "PSD", 0, nullptr, 0},
    };
    // A linear search over the table; a code with no entry yields null, which the save path takes
    // as a format it cannot write.
    for (const PictureWriter& w : writers)
        if (w.format == format)
            return &w;
    return nullptr;
}

int jpeg_quality_for(int quality)
{
    const int q = std::clamp(quality, 2, 255);
    // Maps 2..255 linearly onto 100..1 with truncating division, after clamping values outside
    // that range. Example: 128 gives (126*99)/253 = 49, so quality 51; 255 gives 1.
    return 100 - (q - 2) * 99 / 253;
}
