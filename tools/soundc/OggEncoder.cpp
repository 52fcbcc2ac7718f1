/*
 * Encodes interleaved samples as a complete Ogg Vorbis stream in memory. Header packets go out
 * first, then audio passes in chunks through analysis, bitrate handling and Ogg paging, and
 * finished pages are appended to the result. The loop runs until a page carries the end-of-stream
 * flag, not merely until the samples run out.
 */
#include "tools/soundc/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace soundc {

namespace {

// A page only points into memory owned by the stream state, so its bytes are copied before the
// next page is requested.
void append(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<unsigned char> OggEncoder::encode(const AudioBuffer& audio, float quality, std::uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, audio.channels, audio.sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refused the settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "skybolt-soundc");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));

    std::vector<unsigned char> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(out, page);

    const std::size_t frames = audio.frames();
    const int ch = audio.channels;
    const std::size_t chunk = 4096;
    bool eos = false;
    for (std::size_t at = 0; !eos;) {
        // For 10000 frames the chunks are 4096, 4096 and 1808, and then 0.
        std::size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            // Writing zero frames tells the encoder that the input has ended, which lets it
            // release the last blocks and mark the final packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // The encoder wants one array per channel: in stereo, frame 2 of channel 1 comes from
            // samples[5].
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < ch; ++c) buf[c][i] = audio.samples[(at + i) * ch + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }

    // Cleared from dependent to owner: the block and analysis state refer to vi, so it goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace soundc
