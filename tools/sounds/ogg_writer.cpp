/*
 * Encodes a mono sample buffer as an Ogg Vorbis file in one streaming pass. Blocks of samples go
 * into the Vorbis analysis state, which yields packets; the Ogg stream gathers these into pages,
 * and each page is written as soon as it is complete. The libraries' state lives in one object
 * whose destructor releases it, so an exception partway through leaks neither that state nor the
 * open file.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace sounds {
namespace {

// The stream serial number: fixed, so a generator run always writes the same bytes.
constexpr int kSerial = 0x50544d31;  // "PTM1"
constexpr int kBlock = 4096;

// Owns the five library structures. The constructor sets up only info and comment, which hold the
// settings; dsp, block and stream become valid later, and `analysing` records that, so the
// destructor never clears structures that were not initialised. Teardown runs from dependents to
// what they rely on: block before dsp, and info last.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

}  // namespace

void WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    float quality) {
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("cannot write " + path + ": " + why);
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                        &std::fclose);
    if (!out) fail("cannot open it");
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, quality) != 0)
        fail("the Vorbis encoder refuses this rate and quality");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "picture-tiles sound_generator");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kSerial);
    // Set only once all three structures above are initialised.
    e.analysing = true;

    ogg_page page;
    auto writePage = [&] {
        if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out.get()) !=
                static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out.get()) !=
                static_cast<size_t>(page.body_len))
            fail("a write failed");
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    while (ogg_stream_flush(&e.stream, &page) != 0) writePage();

    size_t at = 0;
    bool done = false;
    // Runs until the page marked end-of-stream is written, not until the samples run out, because
    // the encoder still holds audio at that point. Empty input goes straight to the end marker.
    while (!done) {
        const size_t n = std::min<size_t>(kBlock, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
    // The deleter discards the result of fclose, so buffered data that fails to reach the file has
    // to be caught here.
    if (std::fflush(out.get()) != 0) fail("a write failed");
}

}  // namespace sounds
