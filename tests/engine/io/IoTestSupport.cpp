/*
 * Builds the inputs that the I/O tests feed to the engine: PNG, WAV and zip data in memory, files
 * in a temporary folder, and HTTP answers from a local server. The byte makers return plain
 * vectors, which a test can decode directly or hand to TempDir::Write. ZipBuilder collects members
 * first and produces the archive only in Finish. TempDir and LoopbackServer tie their folder and
 * thread to object lifetime, so a test cleans up by leaving scope.
 */
#include "IoTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stb_image_write.h>
#include <zip.h>

namespace iotest {

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// One colour fills the picture, with red in the highest byte and alpha in the lowest: 0x336699ff
// gives red 0x33, green 0x66, blue 0x99 and full alpha.
Bytes MakePng(int width, int height, std::uint32_t rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    Bytes png;
    // The encoder passes its output to the callback, which appends to the vector given as context,
    // so the result is right whether it comes in one piece or several.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

// Red grows with x, green with y, and blue follows the low byte of x * y. Alpha forms a disc whose
// radius is 90% of half the shorter side, 45 pixels for a 200 x 100 picture.
Bytes MakeArtPng(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    const float cx = width / 2.0f, cy = height / 2.0f, radius = std::min(cx, cy) * 0.9f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            const float d = std::hypot(x - cx, y - cy);
            p[0] = static_cast<std::uint8_t>(255 * x / width);
            p[1] = static_cast<std::uint8_t>(255 * y / height);
            p[2] = static_cast<std::uint8_t>((x * y) & 0xff);
            // Alpha rises by 32 for each pixel inside the edge, so it is 0 at the radius, 128 four
            // pixels in and full after about eight.
            p[3] = static_cast<std::uint8_t>(std::clamp((radius - d) * 32.0f, 0.0f, 255.0f));
        }
    }
    Bytes png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

// Writes a 44-byte header and then the interleaved samples, all little-endian. One channel of 8
// bits with 800 frames has a blockAlign of 1, a dataSize of 800 and a RIFF size of 836.
Bytes MakeWav(int channels, int sampleRate, int bits, int frames) {
    const int blockAlign = channels * bits / 8;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * blockAlign);
    Bytes out;
    out.reserve(44 + dataSize);
    // Bytes are pushed lowest first by shifting, so the output does not depend on the byte order
    // of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
    // samples.
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    // The format chunk is 16 bytes long, and format 1 is uncompressed PCM.
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * blockAlign));
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(dataSize);
    for (int f = 0; f < frames; ++f) {
        // A 440 Hz tone at half amplitude, the same in every channel. It swings between 64 and 192
        // in 8 bits, around the midpoint 128, and between -16384 and 16384 in 16 bits.
        const double s = std::sin(2.0 * M_PI * 440.0 * f / sampleRate) * 0.5;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                out.push_back(static_cast<std::uint8_t>(128 + std::lround(s * 127)));
            else
                u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
        }
    }
    return out;
}

// Copies the data into the member list and returns the builder, so calls can be chained; no zip
// work happens yet.
ZipBuilder& ZipBuilder::Add(const std::string& name, const Bytes& data, bool compress) {
    members_.push_back({name, {data, compress}});
    return *this;
}

Bytes ZipBuilder::Finish() {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* archiveSource = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to this source. The extra one taken here keeps
    // the finished bytes readable until zip_source_free below.
    zip_source_keep(archiveSource);
    zip_t* archive = zip_open_from_source(archiveSource, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open_from_source failed");
    for (auto& [name, member] : members_) {
        // The last argument 0 leaves the buffer with us: libzip borrows it and reads it during
        // zip_close, so members_ must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, member.first.data(), member.first.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed for " + name);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 member.second ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // Compression and writing happen here, so the source holds no archive before this call
    // succeeds.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    Bytes out;
    zip_source_open(archiveSource);
    // The size is learnt by seeking to the end, then the position goes back to the start for the
    // read.
    zip_source_seek(archiveSource, 0, SEEK_END);
    out.resize(static_cast<std::size_t>(zip_source_tell(archiveSource)));
    zip_source_seek(archiveSource, 0, SEEK_SET);
    zip_source_read(archiveSource, out.data(), out.size());
    zip_source_close(archiveSource);
    zip_source_free(archiveSource);
    zip_error_fini(&error);
    return out;
}

TempDir::TempDir() {
    std::random_device random;
    // A random number in the name keeps test processes running side by side out of each other's
    // folders.
    path_ = std::filesystem::temp_directory_path() / ("kids_io_" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on file system errors, which would end the
    // program if it happened in a destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const Bytes& data) const {
    const auto file = path_ / relative;
    // Missing parent folders are made first, so a name such as "Sounds/click.wav" works in an
    // empty folder.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the data has been
    // passed on before the path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return file;
}

// Routes are set before the thread starts, and the port is bound before that too, so Url is valid
// as soon as the constructor ends. The final wait returns only once the server runs, which also
// keeps a quick destructor from calling stop() before the start.
LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    server_.set_keep_alive_max_count(1);  // no idle connection holds up stop()
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // stop() makes listen_after_bind return; without it the join would wait forever, and an
    // unjoined thread would terminate the program.
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port field is zero, which asks the system to pick a free port; getsockname then reads
    // back which one. The socket never listens, so a connection to that port is refused.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace iotest
