#include "engine/printjob/LabelFilePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/PrintJobHost.h"

namespace kirva::engine {

namespace {

// Where the label files go when the system names no temporary folder.
const char* const kPastaTemporariaPadrao = "/tmp";

std::string carimboHora(const std::tm& t) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d%02d%02d_%02d_%02d_%02d", t.tm_mday, t.tm_mon + 1,
                  t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec);
    return texto;
}

// A box number is text from the request: it names a file, never a path.
std::string nomeSeguro(const std::string& numeroCaixa) {
    std::string nome = numeroCaixa;
    for (char& c : nome)
        if (c == '/' || c == '\0') c = '_';
    return nome;
}

std::runtime_error erroPasta(const std::string& pasta, const std::string& motivo) {
    return std::runtime_error("pasta de arquivos de etiqueta " + pasta + ": " + motivo);
}

}  // namespace

std::tm horaLocalAtual() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return local;
}

std::string pastaArquivosEtiqueta(const platform::TempFolder& temporaria) {
    std::string base = temporaria.path();
    if (base.empty()) base = kPastaTemporariaPadrao;
    const std::string pasta =
        (std::filesystem::path(base) / ("KIRVA-" + std::to_string(::geteuid()))).string();
    std::error_code ignorado;
    std::filesystem::create_directories(base, ignorado);  // a missing temporary folder shows up just below
    if (::mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) throw erroPasta(pasta, std::strerror(errno));
    // Whoever made it, it must be this user's own private folder, not a link planted there.
    struct stat estado {};
    if (::lstat(pasta.c_str(), &estado) != 0) throw erroPasta(pasta, std::strerror(errno));
    if (!S_ISDIR(estado.st_mode)) throw erroPasta(pasta, "não é uma pasta");
    if (estado.st_uid != ::geteuid()) throw erroPasta(pasta, "pertence a outro usuário");
    if ((estado.st_mode & 077) != 0) throw erroPasta(pasta, "acessível a outros usuários");
    return pasta + "/";
}

std::string nomeArquivoEtiqueta(const std::string& pasta, const std::string& numeroCaixa,
                                const RelogioLocal& relogio) {
    const std::string base = pasta + "etiqueta_" + nomeSeguro(numeroCaixa);
    std::string nome = base;
    for (int tentativas = 0;; ++tentativas) {
        const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return nome;
        }
        if (errno != EEXIST) throw std::runtime_error(nome + ": " + std::strerror(errno));
        if (tentativas == 11) throw EngineAbort();
        nome = base + carimboHora(relogio());
    }
}

}  // namespace kirva::engine
