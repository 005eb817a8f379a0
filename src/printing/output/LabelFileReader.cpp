#include "printing/output/LabelFileReader.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

namespace kirva::printing {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void appendWithoutLineEnds(std::string& bytes, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (data[i] != '\r' && data[i] != '\n') bytes.push_back(data[i]);
}

}  // namespace

bool labelFileExists(const std::string& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

LabelFileText readLabelFile(const std::string& path, const platform::CodePage& codePage) {
    LabelFileText result;
    std::string bytes;
    try {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file) {
            result.problem = LabelFileText::Problem::Read;
            return result;
        }
        char buffer[16384];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            appendWithoutLineEnds(bytes, buffer, got);
        if (std::ferror(file.get()) != 0) result.problem = LabelFileText::Problem::Read;
    } catch (const std::exception&) {
        result.problem = LabelFileText::Problem::Access;
    }
    result.text = codePage.toUtf8(bytes);
    return result;
}

}  // namespace kirva::printing
