#include "engine/assets/PngFastDecode.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// With four channels this bounds the raw size to 65537 * 16384 bytes, about 1 GiB, so the size
// sums below also fit 32 bits.
constexpr std::uint32_t kMaxSide = 16384;

// The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow a
// signed int.
std::uint32_t BigEndian(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. For a = 100, b = 110, c = 100
// the target is 110, so b is returned.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's Sub, Average or Paeth filter with N bytes a pixel, the pixel to the left held
// in registers: through memory each byte would wait for the store of the one before it.
template <int N>
void UnfilterLeft(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes) {
    // The first pixel has nothing to its left, which the PNG filters count as zero.
    int left[N] = {}, upLeft[N] = {};
    for (std::size_t i = 0; i + N <= bytes; i += N)
        for (int c = 0; c < N; ++c) {
            const int up = prior[i + c];
            int v = row[i + c];
            // Filters 0 and 2 and values above 4 were dealt with in Unfilter, so the last branch
            // is Paeth.
            if (filter == 1)
                v += left[c];
            else if (filter == 3)
                v += (left[c] + up) >> 1;
            else
                v += Paeth(left[c], up, upLeft[c]);
            // Filter sums wrap at 256: 200 + 100 is 300 and is kept as 44, the value the next
            // pixel must see.
            left[c] = v & 0xff;
            upLeft[c] = up;
            row[i + c] = static_cast<std::uint8_t>(v);
        }
}

#if defined(__SSE2__)
// Paeth for four bytes a pixel, the four at once in 16-bit lanes.
void UnpaethRgba(std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;  // left and upper left, unpacked
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        std::int32_t upBits, rawBits;
        // memcpy reads four bytes at any alignment.
        std::memcpy(&upBits, prior + i, 4);
        std::memcpy(&rawBits, row + i, 4);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(upBits), zero);
        // With p = a + b - c, p - a is b - c, p - b is a - c, and p - c is their sum. That sum
        // reaches 510 either way, which is why bytes are widened to 16 bits.
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        // SSE2 has no 16-bit absolute value, so it takes the larger of v and -v.
        auto absolute = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
        const __m128i pa = absolute(bc), pb = absolute(ac), pc = absolute(_mm_add_epi16(bc, ac));
        // a when pa <= pb and pa <= pc, else b when pb <= pc, else c.
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i notB = _mm_cmpgt_epi16(pb, pc);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
        const __m128i guess = _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
        // The guess is within 0 to 255, so packing clips nothing; the byte add wraps at 256 as the
        // filter requires.
        const __m128i sum = _mm_add_epi8(_mm_packus_epi16(guess, guess), _mm_cvtsi32_si128(rawBits));
        const std::int32_t out = _mm_cvtsi128_si32(sum);
        std::memcpy(row + i, &out, 4);
        // The finished pixel, not the filtered one, is the left neighbour of the next.
        a = _mm_unpacklo_epi8(sum, zero);
        c = b;
    }
}
#endif

// Undoes one row's filter in place; `prior` is the unfiltered row above (zeros for the first).
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes, int bpp) {
    // The filter byte comes from the picture data, and PNG defines only 0 to 4.
    if (filter > 4) return false;
    if (filter == 0) return true;
    if (filter == 2) {
        for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
        return true;
    }
    switch (bpp) {
        case 1:
            UnfilterLeft<1>(filter, row, prior, bytes);
            break;
        case 2:
            UnfilterLeft<2>(filter, row, prior, bytes);
            break;
        case 3:
            UnfilterLeft<3>(filter, row, prior, bytes);
            break;
        default:
#if defined(__SSE2__)
            if (filter == 4) {
                UnpaethRgba(row, prior, bytes);
                break;
            }
#endif
            UnfilterLeft<4>(filter, row, prior, bytes);
    }
    return true;
}

// Lets the unique_ptr release the decompressor on each return path.
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool DecodePngFast(const std::uint8_t* data, std::size_t size, int& width, int& height, PixelBytes& rgba) {
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    std::uint32_t w = 0, h = 0;
    int channels = 0;
    std::vector<std::uint8_t> packed;
    bool header = false, end = false;
    for (std::size_t at = 8; at + 12 <= size && !end;) {
        const std::uint32_t length = BigEndian(data + at);
        if (length > size - at - 12) return false;
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = data + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13) return false;
            w = BigEndian(body);
            h = BigEndian(body + 4);
            const std::uint8_t depth = body[8], colour = body[9];
            // compression, filter method, interlace
            if (depth != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
            channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
            if (channels == 0 || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
            header = true;
        } else if (!header) {
            return false;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0) {
            return false;  // a transparent colour or a palette: the general decoder knows them
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            end = true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!header || packed.empty()) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
    const std::size_t rawSize = (rowBytes + 1) * h;
    // Deflate cannot expand more than about 1032 times: a header claiming more lies, and the
    // picture it asks for is not allocated.
    if (rawSize / 1032 > packed.size() + 1) return false;
    // Four channels are inflated straight into the picture and closed up in place: a fresh
    // buffer of the size of a full-screen picture costs more in page faults than the decoding.
    // Neither buffer is zeroed: the inflate writes every byte of `raw` (got == rawSize), the
    // closing up or the conversion every byte of `out`.
    PixelBytes out;
    std::unique_ptr<std::uint8_t[]> separate;
    std::uint8_t* raw = nullptr;
    if (channels == 4) {
        out.resize(rawSize);
        raw = out.data();
    } else {
        separate.reset(new std::uint8_t[rawSize]);  // left uninitialised: every byte is written
        raw = separate.get();
    }
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    std::size_t got = 0;
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), packed.data(), packed.size(), raw, rawSize, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != rawSize)
        return false;
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    const std::uint8_t* prior = zeros.data();
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint8_t* line = raw + static_cast<std::size_t>(y) * (rowBytes + 1);
        if (!Unfilter(line[0], line + 1, prior, rowBytes, channels)) return false;
        prior = line + 1;
    }
    if (channels == 4) {
        for (std::uint32_t y = 0; y < h; ++y)
            std::memmove(raw + static_cast<std::size_t>(y) * rowBytes, raw + static_cast<std::size_t>(y) * (rowBytes + 1) + 1,
                         rowBytes);
        out.resize(rowBytes * h);
    } else {
        out.resize(static_cast<std::size_t>(w) * h * 4);
        std::uint8_t* o = out.data();
        for (std::uint32_t y = 0; y < h; ++y) {
            const std::uint8_t* p = raw + static_cast<std::size_t>(y) * (rowBytes + 1) + 1;
            switch (channels) {
                case 3:
                    for (std::uint32_t x = 0; x < w; ++x, p += 3, o += 4) {
                        o[0] = p[0];
                        o[1] = p[1];
                        o[2] = p[2];
                        o[3] = 255;
                    }
                    break;
                case 2:
                    for (std::uint32_t x = 0; x < w; ++x, p += 2, o += 4) {
                        o[0] = o[1] = o[2] = p[0];
                        o[3] = p[1];
                    }
                    break;
                default:
                    for (std::uint32_t x = 0; x < w; ++x, ++p, o += 4) {
                        o[0] = o[1] = o[2] = p[0];
                        o[3] = 255;
                    }
            }
        }
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgba = std::move(out);
    return true;
}

}  // namespace engine
