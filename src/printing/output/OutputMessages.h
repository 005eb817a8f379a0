#pragma once
// The operator's messages of the output channels, word for word.

#include <cstdint>
#include <string>

#include "platform/PrinterHostStatus.h"

namespace kirva::printing::mensagens {

inline constexpr int kFontePorta = 20;
inline constexpr int kFonteSpool = 9;

std::string abrirConexao(const std::string& porta);
std::string abrirPorta(const std::string& porta);
std::string enviarDados();
std::string fecharConexao();
std::string lerArquivo(const std::string& arquivo);
std::string acessarArquivo(const std::string& arquivo);

std::string impressoraPadraoNaoLocalizada();

// A printer that is not ready, with its causes (out of paper, out of ribbon,
// head open, paused): in the language of the screens (translated when a
// translation is installed), and in Portuguese.
std::string printerNotReady(const std::string& port, const platform::PrinterHostStatus& status);
std::string printerNotReadyReason(const std::string& port, const platform::PrinterHostStatus& status);
std::string adicionarNaFila(std::uint32_t codigo);
std::string transferirParaFila(std::uint32_t codigo);
std::string escalonarNaFila(std::uint32_t codigo);

}  // namespace kirva::printing::mensagens
