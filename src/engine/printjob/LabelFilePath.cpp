#include "engine/printjob/LabelFilePath.h"

#include <cstdio>
#include <filesystem>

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

bool existe(const std::string& caminho) {
    std::error_code erro;
    return std::filesystem::exists(caminho, erro);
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
    const std::string pasta = (std::filesystem::path(base) / "KIRVA" / "").string();
    std::error_code ignorado;
    std::filesystem::create_directories(pasta, ignorado);
    return pasta;
}

std::string nomeArquivoEtiqueta(const std::string& pasta, const std::string& numeroCaixa,
                                const RelogioLocal& relogio) {
    const std::string base = pasta + "etiqueta_" + numeroCaixa;
    std::string nome = base;
    for (int tentativas = 0; existe(nome); ++tentativas) {
        if (tentativas == 11) throw EngineAbort();
        nome = base + carimboHora(relogio());
    }
    return nome;
}

}  // namespace kirva::engine
