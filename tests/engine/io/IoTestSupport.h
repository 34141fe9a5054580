// Fixtures for the I/O tests: bundles, pictures and sounds made in memory, a temporary folder and
// a loopback HTTP server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace iotest {

using Bytes = std::vector<std::uint8_t>;

Bytes MakePng(int width, int height, std::uint32_t rgba = 0xff0000ff);
// A picture with gradients and soft edges, compressing like drawn art rather than a flat fill.
Bytes MakeArtPng(int width, int height);
// A sine wave of `frames` frames; 8-bit samples are unsigned as WAV stores them.
Bytes MakeWav(int channels, int sampleRate, int bits, int frames);
Bytes ToBytes(const std::string& text);

// Writes a zip archive in memory with libzip.
class ZipBuilder {
public:
    ZipBuilder& Add(const std::string& name, const Bytes& data, bool compress = true);
    ZipBuilder& Add(const std::string& name, const std::string& text) { return Add(name, ToBytes(text)); }
    Bytes Finish();

private:
    std::vector<std::pair<std::string, std::pair<Bytes, bool>>> members_;
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& relative, const Bytes& data) const;

private:
    std::filesystem::path path_;
};

// A cpp-httplib server on 127.0.0.1 and a free port, serving until destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    std::string Url(const std::string& path) const;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A port nothing listens on (bound, then released).
int UnusedPort();

}  // namespace iotest
