#pragma once
// libpng reading a file's bytes from memory, for the header reader and the
// decoder alike. Errors jump back to the caller's setjmp; warnings are dropped.

#include <png.h>

#include <cstddef>
#include <cstring>

namespace engine::png_memory {

struct Input {
    const unsigned char* bytes;
    size_t size;
    size_t at = 0;
};

inline void read(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    if (n > in->size - in->at) png_error(png, "end of data");
    std::memcpy(out, in->bytes + in->at, n);
    in->at += n;
}

inline void quiet(png_structp, png_const_charp) {}
inline void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace engine::png_memory
