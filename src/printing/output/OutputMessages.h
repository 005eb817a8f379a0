#pragma once
// The operator's messages of the output channels, word for word.

#include <cstdint>
#include <string>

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
std::string adicionarNaFila(std::uint32_t codigo);
std::string transferirParaFila(std::uint32_t codigo);
std::string escalonarNaFila(std::uint32_t codigo);

}  // namespace kirva::printing::mensagens
