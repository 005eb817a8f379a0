#include "engine/printjob/LabelParameters.h"

#include <functional>
#include <optional>

#include "engine/printjob/LabelParameterValues.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine {

namespace {

using Valores = LabelParameterValues;
// The value a path supplies, or none when the path does not supply the parameter.
using Regra = std::function<std::optional<db::Value>(Valores&)>;
using Leitura = std::function<db::Value(Valores&)>;

constexpr std::uint8_t kTexto = 1, kInteiro = 3, kFlutuante = 6, kDataHora = 11;

struct Linha {
    const char* nome;
    std::uint8_t tipoDados;
    Regra modelo;
    Regra exportacao;
    bool exportaSoData = false;  // bound as a date without time on the export-style path
};

Regra sempre(Leitura leitura) {
    return [leitura](Valores& v) { return std::optional(leitura(v)); };
}
Regra nunca() {
    return [](Valores&) { return std::optional<db::Value>(); };
}
Regra seInterna(Leitura leitura, bool interna) {
    return [leitura, interna](Valores& v) {
        return v.etiqueta.etiquetaInterna == interna ? std::optional(leitura(v)) : std::nullopt;
    };
}
// The value converted to text or to a number; a null stays null.
Regra comoTexto(Leitura leitura) {
    return [leitura](Valores& v) {
        const db::Value valor = leitura(v);
        return std::optional(valor.isNull() ? valor : db::Value(valor.asString()));
    };
}
Regra comoNumero(Leitura leitura) {
    return [leitura](Valores& v) {
        const db::Value valor = leitura(v);
        return std::optional(valor.isNull() ? valor : db::Value(valor.asDouble()));
    };
}

db::Value numero(long double valor) { return db::Value(static_cast<double>(valor)); }

// A parameter both paths supply alike.
Linha ambos(const char* nome, std::uint8_t tipo, Leitura leitura) {
    return {nome, tipo, sempre(leitura), sempre(leitura)};
}
Linha soModelo(const char* nome, std::uint8_t tipo, Regra modelo) { return {nome, tipo, modelo, nunca()}; }

const std::vector<Linha>& tabela() {
    static const std::vector<Linha> linhas = {
        ambos("ID_LOTE_ENTRADA", kFlutuante, [](Valores& v) { return v.etiqueta.idLoteEntrada; }),
        ambos("NUMERO_CAIXA", kTexto, [](Valores& v) { return db::Value(v.etiqueta.numeroCaixa); }),
        ambos("ID_IDIOMA", kFlutuante, [](Valores& v) { return v.etiqueta.idIdioma; }),
        {"MAQUINA", kTexto, sempre([](Valores& v) { return v.maquina(); }),
         sempre([](Valores& v) { return db::Value(v.maquina().asString()); })},
        ambos("DATA_IMPRESSA", kDataHora, [](Valores& v) { return db::Value(v.etiqueta.dataImpressa); }),
        ambos("DATA_PRODUCAO", kDataHora, [](Valores& v) { return db::Value(v.etiqueta.dataProducao); }),
        soModelo("DATA", kDataHora, sempre([](Valores& v) { return db::Value(v.etiqueta.dataProducao); })),
        ambos("PESO", kFlutuante, [](Valores& v) { return numero(v.etiqueta.pesoLiquido); }),
        ambos("NUMERO_LOTE", kFlutuante, [](Valores& v) { return numero(v.etiqueta.numeroLote); }),
        {"DATA_VALIDADE", kDataHora, sempre([](Valores& v) { return db::Value(v.etiqueta.dataValidade); }),
         sempre([](Valores& v) { return db::Value(v.etiqueta.dataValidade); }), true},
        ambos("QUANTIDADE", kFlutuante, [](Valores& v) { return numero(v.etiqueta.qtdPC); }),
        ambos("CODIGO_PRODUTO", kTexto, [](Valores& v) { return db::Value(v.etiqueta.codigoProduto); }),
        ambos("TARA_CAIXA", kFlutuante, [](Valores& v) { return numero(v.etiqueta.taraCaixa); }),
        ambos("TARA_EMBALAGEM", kFlutuante, [](Valores& v) { return numero(v.etiqueta.taraEmbalagem); }),
        ambos("PESO_BRUTO", kFlutuante, [](Valores& v) { return numero(v.etiqueta.pesoBruto); }),
        ambos("PESO_LIQUIDO", kFlutuante, [](Valores& v) { return numero(v.etiqueta.pesoLiquido); }),
        ambos("SEQUENCIAL_PRODUTO", kFlutuante,
              [](Valores& v) { return numero(v.etiqueta.sequencialProduto); }),
        {"CODIGO_EMPRESA", kFlutuante, sempre([](Valores& v) { return v.empresaModelo(); }),
         sempre([](Valores& v) { return v.empresaExportacao(); })},
        {"EMPRESA", kFlutuante, seInterna([](Valores& v) { return v.empresaModelo(); }, false),
         sempre([](Valores& v) { return v.empresaExportacao(); })},
        ambos("CLIENTE", kFlutuante, [](Valores& v) { return v.etiqueta.codigoCliente; }),
        ambos("CODIGO_FABRICA", kTexto, [](Valores& v) { return db::Value(v.etiqueta.codigoFabricaCodBar); }),
        {"PRODUTO_SIMILAR", kTexto, sempre([](Valores& v) { return v.etiqueta.codigoProdutoSimilar; }),
         comoTexto([](Valores& v) { return v.etiqueta.codigoProdutoSimilar; })},
        {"SEQUENCIAL_PRODUTO_SIMILAR", kFlutuante,
         sempre([](Valores& v) { return v.etiqueta.sequencialProdutoSimilar; }),
         comoNumero([](Valores& v) { return v.etiqueta.sequencialProdutoSimilar; })},
        {"ID_CARCACA_PESAGEM", kFlutuante, sempre([](Valores& v) { return v.etiqueta.idCarcacaPesagem; }),
         comoNumero([](Valores& v) { return v.etiqueta.idCarcacaPesagem; })},
        ambos("CRACHA", kTexto, [](Valores& v) { return db::Value(v.etiqueta.cracha); }),
        ambos("DATA_ABATE", kDataHora, [](Valores& v) { return v.etiqueta.dataAbate; }),
        ambos("EMPRESA_CONECTADA", kFlutuante, [](Valores& v) { return v.empresaConectada(); }),
        ambos("ID_PALLET", kFlutuante, [](Valores& v) { return v.etiqueta.idPallet; }),
        ambos("ID_GANCHEIRA", kFlutuante, [](Valores& v) { return v.etiqueta.idGancheira; }),
        ambos("BANDA", kInteiro, [](Valores& v) { return db::Value(v.etiqueta.banda); }),
        soModelo("RASTREABILIDADE", kTexto,
                 sempre([](Valores& v) { return db::Value(v.etiqueta.rastreabilidade); })),
        soModelo("ID_TABELA_PCP", kFlutuante, sempre([](Valores& v) { return v.etiqueta.idTabelaPcp; })),
        soModelo("ID_ITEM_TABELA_PCP", kFlutuante,
                 sempre([](Valores& v) { return v.etiqueta.idItemTabelaPcp; })),
        soModelo("REPRESENTANTE", kInteiro,
                 seInterna([](Valores& v) { return db::Value(v.quantidadeEtiquetasInternas); }, true)),
        soModelo("QUANTIDADE_ETIQUETAS", kInteiro,
                 seInterna([](Valores& v) { return db::Value(v.quantidadeEtiquetasInternas); }, true)),
        // Layouts written for internal labels read the product code from EMPRESA.
        soModelo("EMPRESA", kTexto,
                 seInterna([](Valores& v) { return db::Value(v.etiqueta.codigoProduto); }, true)),
        soModelo(
            "CODIGO_BARRA", kTexto,
            seInterna([](Valores& v) { return db::Value(v.etiqueta.codigoBarrasEtiquetaInterna); }, true)),
    };
    return linhas;
}

db::ParamType tipoVinculo(const Linha& linha) {
    if (linha.exportaSoData) return db::ParamType::Date;
    switch (linha.tipoDados) {
        case kTexto:
            return db::ParamType::String;
        case kInteiro:
            return db::ParamType::Integer;
        case kDataHora:
            return db::ParamType::DateTime;
        default:
            return db::ParamType::Float;
    }
}

bool nomeado(const std::vector<std::string>& nomesNoSql, const char* nome) {
    for (const auto& n : nomesNoSql)
        if (text::toUpper(n) == nome) return true;
    return false;
}

}  // namespace

std::vector<ParametroEmbutido> parametrosEmbutidos(CaminhoLayout caminho,
                                                   const std::vector<std::string>& nomesNoSql,
                                                   const TEtiqueta& etiqueta,
                                                   std::int32_t quantidadeEtiquetasInternas) {
    Valores valores(etiqueta, quantidadeEtiquetasInternas);
    std::vector<ParametroEmbutido> parametros;
    for (const Linha& linha : tabela()) {
        if (!nomeado(nomesNoSql, linha.nome)) continue;
        const Regra& regra = caminho == CaminhoLayout::Modelo ? linha.modelo : linha.exportacao;
        if (auto valor = regra(valores))
            parametros.push_back({linha.nome, linha.tipoDados, std::move(*valor), tipoVinculo(linha)});
    }
    return parametros;
}

}  // namespace kirva::engine
