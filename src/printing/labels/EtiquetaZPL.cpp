#include "printing/labels/EtiquetaZPL.h"

#include <optional>

#include "db/DbError.h"
#include "db/Query.h"
#include "printing/labels/LayoutEtiqueta.h"
#include "printing/labels/TemplateFill.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

const char* const kAlias = "Data_Base";

std::optional<db::ParamType> tipoDoParametro(std::uint8_t tipoDados) {
    switch (tipoDados) {
        case TipoDados::texto:
            return db::ParamType::String;
        case TipoDados::inteiro:
            return db::ParamType::Integer;
        case TipoDados::flutuante:
            return db::ParamType::Float;
        case TipoDados::dataHora:
            return db::ParamType::DateTime;
        default:
            return std::nullopt;
    }
}

std::vector<std::string> nomesDosParametros(db::Query& q) {
    std::vector<std::string> nomes;
    for (const db::Parameter& p : q.params()) nomes.push_back(p.name);
    return nomes;
}

// Every parameter of the statement must have an entry before anything is bound.
void exigirParametrosPrevistos(const std::vector<std::string>& nomes,
                               const TParametrosEtiquetaList& parametros, double idLayout) {
    for (const std::string& nome : nomes)
        if (!parametros.GetParam(nome))
            throw routines::KirvaError("Parâmetro (" + nome + ") informado no SQL do Layout de Etiqueta (" +
                                       numeroLayout(idLayout) + ") não previsto na Rotina de Impressão");
}

void vincular(db::Query& q, const std::string& nome, const TParametrosEtiqueta& entrada) {
    const auto tipo = tipoDoParametro(entrada.tipoDados);
    try {
        if (!tipo) throw db::DbError(db::ErrorCategory::Parameter, "unknown data type");
        q.bind(nome, *tipo, entrada.valor);
    } catch (const db::DbError&) {
        throw routines::KirvaError("Atenção Problemas no parâmetro " + nome + " com valor " +
                                   entrada.valor.asString() + " e tipo de dados " +
                                   std::to_string(entrada.tipoDados));
    }
}

void prepararDados(db::Query& dados, const TParametrosEtiquetaList& parametros, double idLayout) {
    const std::vector<std::string> nomes = nomesDosParametros(dados);
    exigirParametrosPrevistos(nomes, parametros, idLayout);
    for (const std::string& nome : nomes) vincular(dados, nome, *parametros.GetParam(nome));
}

std::vector<std::string> rotulosDasColunas(const db::Query& q) {
    std::vector<std::string> rotulos;
    for (std::size_t i = 0; i < q.fieldCount(); ++i) rotulos.push_back(q.fieldLabel(i));
    return rotulos;
}

}  // namespace

bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parametros, const std::string& porta,
                         const std::string& sqlSubstituta, const std::string& resolucao, double idLayout) {
    return imprimirEtiquetaZPL(parametros, porta, sqlSubstituta, resolucao, idLayout,
                               OutputChannels::system());
}

bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parametros, const std::string& porta,
                         const std::string& sqlSubstituta, const std::string& resolucao, double idLayout,
                         OutputChannels& canais) {
    const std::string resolucaoUsada = resolucao.empty() ? resolucaoImpressoraEstacao() : resolucao;
    const LayoutEtiqueta layout = lerLayoutEtiqueta(idLayout, resolucaoUsada);

    db::Query dados(kAlias);
    dados.setSql(sqlSubstituta.empty() ? layout.sql : sqlSubstituta);
    prepararDados(dados, parametros, idLayout);
    dados.open();

    const TemplateFill preenchimento(layout.modelo, rotulosDasColunas(dados));
    for (const std::vector<db::Value>& linha : dados.rows()) {
        canais.enviarTextoImpressora(preenchimento.preencher(linha), porta);
        routines::RegistraUsoLayout(kAlias, idLayout);
    }
    return true;
}

}  // namespace kirva::printing
