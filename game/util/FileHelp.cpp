/*
 * Lists, clears, writes and reads files for callers that work with path strings. Listing takes two
 * steps: regular files are collected, then their paths are filtered and shaped. A listing root
 * that is not a folder is logged and gives an empty list; other failures of the file system calls,
 * and of writing or opening a file, reach the caller as exceptions.
 */
#include "util/FileHelp.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder, bool recursive) {
    std::vector<fs::path> files;
    if (recursive) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

}  // namespace

std::vector<std::string> FileHelp::GetAllFile(const std::string& root, std::string_view extraName,
                                              bool hasExtraName) {
    std::error_code error;
    if (root.empty() || !fs::is_directory(root, error)) {
        engine::Log::Error("目标路径不对");
        return {};
    }
    // The root's own files come first, without recursion, so that the loop can add the whole tree
    // of each subfolder without listing these files twice.
    std::vector<std::string> out = GetFileInDir(FilesIn(root, false), extraName, hasExtraName);
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        auto inTree = GetFileInDir(FilesIn(entry.path(), true), extraName, hasExtraName);
        out.insert(out.end(), inTree.begin(), inTree.end());
    }
    return out;
}

std::vector<std::string> FileHelp::GetFileInDir(const std::vector<fs::path>& files,
                                                std::string_view extraName, bool hasExtraName) {
    std::vector<std::string> out;
    for (const auto& file : files) {
        const std::string full = file.string();
        if (full.find(".DS_Store") != std::string::npos || full.find(".meta") != std::string::npos) continue;
        // A substring test on the full path, so extraName also matches inside folder names; when
        // empty it filters nothing.
        if (!extraName.empty() && full.find(extraName) == std::string::npos) continue;
        out.push_back(hasExtraName ? full : (file.parent_path() / file.stem()).string());
    }
    return out;
}

void FileHelp::DelectDir(const std::string& path) {
    std::vector<fs::path> entries;
    // Paths are gathered first so that nothing is deleted while the iterator still walks the
    // folder. The folder itself stays.
    for (const auto& entry : fs::directory_iterator(path)) entries.push_back(entry.path());
    for (const auto& entry : entries) fs::remove_all(entry);
}

void FileHelp::CreateFile(const std::string& path, const std::string& fileName, std::string_view info) {
    fs::create_directories(path);
    std::string lower = fileName;
    // Only fileName is lowered; path keeps its case. The unsigned char parameter matters because
    // std::tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::string filePath = path + "/" + lower;
    std::string text(info);
    text += '\n';
    std::string error;
    if (!engine::WriteFileAtomically(filePath, text, error)) throw std::runtime_error("CreateFile: " + error);
}

std::string FileHelp::ReadTxt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("ReadTxt: cannot read " + path);
    std::string text, line;
    while (std::getline(in, line)) {
        // Binary mode can leave a '\r' before the line break, so it is removed by hand. Lines are
        // joined without a separator: "a\r\nb\n" comes back as "ab".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
    }
    return text;
}
