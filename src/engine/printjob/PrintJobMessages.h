#pragma once
// The operator's messages and the reason codes of the print job.

#include <string>
#include <vector>

#include "db/Query.h"
#include "engine/printjob/LayoutHeader.h"

namespace kirva::engine::mensagens {

inline constexpr int kFonteAviso = 20;
inline constexpr int kFonteFalha = 9;

inline constexpr const char* kMotivoSemDados = "02-";
inline constexpr const char* kMotivoFalhaLayout = "03-";
inline constexpr const char* kMotivoFalhaImpressao = "04-Falha na impressão";

// What a silent abort inside the export-style path reports as its own text.
inline constexpr const char* kOperacaoAbortada = "Operation aborted";

std::string layoutNaoEncontrado(double numero);
std::string layoutInativo(double numero);
// The data statement yielded no row: the layout and every parameter with its value.
std::string etiquetaSemDados(double numero, const std::vector<db::Parameter>& parametros);
// Any other failure of an export-style label.
std::string erroImprimirEtiqueta(const CabecalhoLayout& layout, const std::string& erro);

}  // namespace kirva::engine::mensagens
