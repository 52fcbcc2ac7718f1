/*
 * Turns Ogg Vorbis bytes into interleaved float samples through vorbisfile, for tests on built
 * sounds. readBytes loads the file and decodeOgg decodes it; a missing file gives no bytes, so
 * opening fails and ok stays false. Check ok before using the samples, since an error midway
 * leaves those decoded so far.
 */
#pragma once
// Test helper: decodes an Ogg Vorbis file (or bytes in memory) to float samples.

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0.0; }
};

inline Decoded decodeOgg(const std::vector<unsigned char>& bytes) {
    struct Mem {
        const std::vector<unsigned char>* data;
        std::size_t at;
    } mem{&bytes, 0};
    ov_callbacks cb{};
    // Copies no more than what is left, so at the end it returns 0, which vorbisfile takes as end
    // of file. With no seek callback the stream is read once, front to back.
    cb.read_func = [](void* ptr, size_t size, size_t n, void* src) -> size_t {
        Mem* m = static_cast<Mem*>(src);
        std::size_t want = std::min(size * n, m->data->size() - m->at);
        std::memcpy(ptr, m->data->data() + m->at, want);
        m->at += want;
        return size ? want / size : 0;
    };
    Decoded d;
    OggVorbis_File vf;
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0) return d;
    vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) { ov_clear(&vf); return d; }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.channels; ++c) d.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    d.ok = true;
    return d;
}

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
