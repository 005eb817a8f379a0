#include "prelabel/overview/PortFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kirva::prelabel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::runtime_error fileError(const std::filesystem::path& file, int error) {
    return std::runtime_error("Não foi possível ler o arquivo " + file.string() + ": " +
                              std::strerror(error));
}

}  // namespace

std::string portaDaLinha(const std::string& firstLine) {
    if (firstLine.size() <= 7) return {};
    std::string port = firstLine.substr(7);
    std::size_t begin = 0, end = port.size();
    while (begin < end && isBlank(port[begin])) ++begin;
    while (end > begin && isBlank(port[end - 1])) --end;
    return port.substr(begin, end - begin);
}

std::optional<std::string> lerArquivoPorta(const std::filesystem::path& file) {
    std::error_code status;
    if (!std::filesystem::exists(file, status)) {
        if (status) throw fileError(file, status.value());
        return std::nullopt;
    }
    if (std::filesystem::is_directory(file)) throw fileError(file, EISDIR);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fileError(file, errno != 0 ? errno : EACCES);
    std::string line;
    std::getline(in, line);
    if (in.bad()) throw fileError(file, errno != 0 ? errno : EIO);
    return portaDaLinha(line);
}

}  // namespace kirva::prelabel
