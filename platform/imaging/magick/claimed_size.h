// Whether the size a picture's header claims is possible for the bytes the
// file holds. A damaged or hostile header can claim hundreds of millions of
// pixels over a few bytes; decoding it would allocate and fill the whole
// picture before the missing data shows. Each check computes the least
// number of bytes any file of that kind needs for the claimed pixels: the
// pixels themselves for uncompressed data, the best ratio the format's
// compression can reach for compressed data (where it has one), and refuses
// a file that holds fewer before anything is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

// PICTURE_SUCCESS, or PICTURE_ERR_INVALID_FORMAT when the file of this kind
// (a decoder name of picture_formats.h) cannot hold the picture its header
// claims. Kinds without such a bound (drawn metafiles, PICT's opcodes, run
// lengths with skips) pass; the imaging library's limits hold them.
int check_claimed_size(const char* decoder, const uint8_t* data, std::size_t size);

// The checks a file of this kind gets from its bytes before the imaging
// library reads its header, for the kinds whose header the library reads
// slowly at the sizes a hostile file claims (PSD and its large variant):
// PICTURE_ERR_TOO_LARGE for a stated size beyond the picture library's
// limits, then the check above. PICTURE_SUCCESS for the other kinds, and
// for a header too short or damaged to state a size, which the library
// then judges.
int check_before_library(const char* decoder, const uint8_t* data, std::size_t size);

// The same per kind, for the checks' tests and for callers that know the
// kind; `size` is the whole file.
int tga_claim_possible(const uint8_t* data, std::size_t size);
int bmp_claim_possible(const uint8_t* data, std::size_t size);
int pcx_claim_possible(const uint8_t* data, std::size_t size);
int sun_claim_possible(const uint8_t* data, std::size_t size);
int psd_claim_possible(const uint8_t* data, std::size_t size);
int png_claim_possible(const uint8_t* data, std::size_t size);

// A metafile is drawn at the size its placeable header states, whatever its
// bytes: a few bytes can state the largest picture the program takes. The
// header ends with the exclusive-or of its first ten words; one whose sum
// does not match is damaged, and the size it states is taken only up to
// `most_pixels` (a picture the imaging library draws within its floor
// budget), so that small files of writers that got the sum wrong still load.
// Metafiles without a placeable header, and intact headers, pass.
int metafile_claim_possible(const uint8_t* data, std::size_t size, long long width,
                            long long height, long long most_pixels);

// The largest number of raw bytes a stream of deflate data can give for
// each of its bytes (a run of 258-byte matches in the shortest codes).
constexpr unsigned long long DEFLATE_MOST_RATIO = 1032;
