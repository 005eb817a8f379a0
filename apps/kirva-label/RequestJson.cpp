/*
 * Turns a JSON object into a TEtiqueta by table lookup. readRequestFile parses the file and hands
 * the object to requestFromJson, which looks up each key in setters() and runs the entry found;
 * that entry converts the value with one of the read functions and assigns the member. The read
 * functions check the JSON type before they extract anything, so a bad value ends in a
 * RequestError naming its field and not in a library exception. Limits on the values are checked
 * last, and only on the file path.
 */
#include "RequestJson.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/RequestLimits.h"

namespace kirva::tools {

namespace {

using engine::TEtiqueta;
using nlohmann::json;

// Marked noreturn so the readers can end with this call and need no return value after it.
[[noreturn]] void wrongKind(const std::string& field, const char* expected) {
    throw RequestError("campo " + field + ": esperado " + expected);
}

// Null is refused here, unlike in the number and text readers: a flag has to be left out to keep
// its default. Any nonzero number counts as true, so 0.5 and -1 do as well as 1.
bool readBool(const json& v, const std::string& field) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    wrongKind(field, "true/false ou 0/1");
}

// Null reads as 0, and readInteger inherits that because it starts from this function.
double readNumber(const json& v, const std::string& field) {
    if (v.is_number()) return v.get<double>();
    if (v.is_null()) return 0;
    wrongKind(field, "um número");
}

// Accepts a number by its value, not its spelling: 2.0 passes as 2, while 2.5 differs from its
// truncation 2 and is refused. With std::int16_t, 40000 is above 32767 and is refused rather than
// wrapped. The limits of 16 and 32 bit types are exact as doubles; a 64 bit maximum would round
// up, so the range test would not be exact for such a type.
template <typename Int>
Int readInteger(const json& v, const std::string& field) {
    const double d = readNumber(v, field);
    // Compared as doubles first: converting a value outside the type's range is undefined.
    if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          d <= static_cast<double>(std::numeric_limits<Int>::max())) ||
        d != std::trunc(d))
        wrongKind(field, "um número inteiro");
    return static_cast<Int>(d);
}

// A bare number is accepted and formatted by the data layer. A code with leading zeros must come
// as a string, since a JSON number cannot carry them.
std::string readText(const json& v, const std::string& field) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    if (v.is_number()) return db::Value::formatNumber(v.get<double>());
    wrongKind(field, "um texto");
}

// A number is taken directly as the day count and null gives a default TDateTime. Text that does
// not parse falls through to the error at the end.
db::TDateTime readDate(const json& v, const std::string& field) {
    if (v.is_number()) return db::TDateTime{v.get<double>()};
    if (v.is_null()) return {};
    if (v.is_string())
        if (auto parsed = db::TDateTime::parse(v.get<std::string>())) return *parsed;
    wrongKind(field, "uma data \"YYYY-MM-DD[ HH:MM:SS]\" ou \"dd/mm/yyyy\"");
}

db::Value readNullable(const json& v, const std::string& field) {
    if (v.is_null()) return db::Value::null();
    if (v.is_number()) return db::Value(v.get<double>());
    if (v.is_string()) return db::Value(v.get<std::string>());
    if (v.is_boolean()) return db::Value(v.get<bool>() ? 1.0 : 0.0);
    wrongKind(field, "null, um número ou um texto");
}

// Text is tried as a date first, because readNullable would store it as plain text; numbers and
// null go straight to that reader.
db::Value readNullableDate(const json& v, const std::string& field) {
    if (v.is_string())
        if (auto parsed = db::TDateTime::parse(v.get<std::string>())) return db::Value(*parsed);
    return readNullable(v, field);
}

// Null gives a null pointer, while [] gives a list that exists but is empty. The items are checked
// as strictly as the request itself, so a misspelt key inside one is an error, and a key left out
// keeps the default of TLoteAbate.
std::shared_ptr<engine::TLoteAbateList> readLotes(const json& v, const std::string& field) {
    if (v.is_null()) return nullptr;
    if (!v.is_array()) wrongKind(field, "uma lista de {idLoteAbate, quantidadePeca}");
    auto list = std::make_shared<engine::TLoteAbateList>();
    for (const json& item : v) {
        if (!item.is_object()) wrongKind(field, "uma lista de {idLoteAbate, quantidadePeca}");
        auto lote = std::make_unique<engine::TLoteAbate>();
        for (const auto& [key, value] : item.items()) {
            if (key == "idLoteAbate")
                lote->idLoteAbate = readNullable(value, field + ".idLoteAbate");
            else if (key == "quantidadePeca")
                lote->quantidadePeca = readNullable(value, field + ".quantidadePeca");
            else
                throw RequestError("campo " + field + ": chave desconhecida " + key);
        }
        // The list takes over ownership of the item, which is added only once all its keys have
        // been read.
        list->push_back(std::move(lote));
    }
    return list;
}

using Setter = std::function<void(TEtiqueta&, const json&)>;

// The one name serves as JSON key, as member and as field name in error messages, so the three
// cannot drift apart. A misspelt member does not compile.
#define KIRVA_FIELD(name, reader)                                              \
    {                                                                          \
#name, [](TEtiqueta & e, const json& v) { e.name = reader(v, #name); } \
    }
// The type given sets the range readInteger checks, so it should be the member's own: a wider one
// would let the assignment narrow the value after the check.
#define KIRVA_INT(name, type)                                                             \
    {                                                                                     \
#name, [](TEtiqueta & e, const json& v) { e.name = readInteger<type>(v, #name); } \
    }

// Built once, on the first call, and shared by later ones. A member of TEtiqueta can be set from
// JSON only if it has a row here; without one its key is reported as unknown.
const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table{
        KIRVA_INT(iteracaoEtiquetas, std::int32_t),
        KIRVA_FIELD(geraLoteEntrada, readBool),
        KIRVA_FIELD(geraProducaoAutomatica, readBool),
        KIRVA_FIELD(validaTesteira, readBool),
        KIRVA_FIELD(seta2ViaImpressa, readBool),
        KIRVA_FIELD(idMotivoSegundaVia, readNullable),
        KIRVA_FIELD(validaPcPrdRastreabilidade, readBool),
        KIRVA_FIELD(atualizaPrateleira, readBool),
        KIRVA_FIELD(usaSpoolImpressora, readBool),
        KIRVA_FIELD(imprimeTesteira, readBool),
        KIRVA_FIELD(utilizaRendimento, readBool),
        KIRVA_FIELD(OrdemProducaoGenerica, readBool),
        KIRVA_FIELD(retornoValidacaoTesteira, readBool),
        KIRVA_INT(qtdEtiquetas, std::int32_t),
        KIRVA_FIELD(validaQtdMinima, readBool),
        KIRVA_INT(qtdPcMinima, std::int32_t),
        KIRVA_FIELD(validaQtdMaxima, readBool),
        KIRVA_INT(qtdPcMaxima, std::int32_t),
        KIRVA_FIELD(validaPesoMinimoMaximo, readBool),
        KIRVA_FIELD(pesoMinimo, readNumber),
        KIRVA_FIELD(pesoMaximo, readNumber),
        KIRVA_FIELD(ImprimePallet, readBool),
        KIRVA_FIELD(PreEtiquetaID, readNumber),
        KIRVA_FIELD(PreEtiquetaQtdePecas, readNumber),
        KIRVA_FIELD(PreEtiquetasLeitura, readText),
        KIRVA_FIELD(idLoteEntradaGerado, readNullable),
        KIRVA_FIELD(origemProcessoLinha, readText),
        KIRVA_FIELD(operacaoProcessoTela, readText),
        KIRVA_FIELD(sequencialProduto, readNumber),
        KIRVA_FIELD(codigoProduto, readText),
        KIRVA_FIELD(unidadeMedidaProduto, readText),
        KIRVA_FIELD(tipoPrateleira, readText),
        KIRVA_FIELD(portaImpressora, readText),
        KIRVA_INT(qtdPC, std::int32_t),
        KIRVA_FIELD(validaTara, readBool),
        KIRVA_FIELD(tara, readNumber),
        KIRVA_FIELD(taraEmbalagem, readNumber),
        KIRVA_FIELD(taraCaixa, readNumber),
        KIRVA_FIELD(validaPeso, readBool),
        KIRVA_FIELD(pesoLiquido, readNumber),
        KIRVA_FIELD(pesoBruto, readNumber),
        KIRVA_FIELD(dataProducao, readDate),
        KIRVA_FIELD(dataImpressa, readDate),
        KIRVA_FIELD(validarDataValidade, readBool),
        KIRVA_FIELD(dataValidade, readDate),
        KIRVA_FIELD(dataAbate, readNullableDate),
        KIRVA_FIELD(dataCongelamento, readNullableDate),
        KIRVA_FIELD(sexo, readNullable),
        KIRVA_INT(producao, std::int32_t),
        KIRVA_INT(reimpressao, std::int32_t),
        KIRVA_INT(reprocessamento, std::int32_t),
        KIRVA_INT(reclassificacao, std::int32_t),
        KIRVA_FIELD(tipoMovimento, readNumber),
        KIRVA_FIELD(especieMovimento, readText),
        KIRVA_FIELD(numeroCaixa, readText),
        KIRVA_FIELD(codigoSif, readText),
        KIRVA_FIELD(numeroLote, readNumber),
        KIRVA_FIELD(idParametroLote, readNumber),
        KIRVA_FIELD(idLocalProducao, readNullable),
        KIRVA_FIELD(tipoEmbalagem, readNullable),
        KIRVA_FIELD(idOrdemVenda, readNullable),
        KIRVA_FIELD(sequencialPedido, readNullable),
        KIRVA_FIELD(idTabelaPcp, readNullable),
        KIRVA_FIELD(idItemTabelaPcp, readNullable),
        KIRVA_FIELD(idLoteAnteriorRep, readNullable),
        KIRVA_FIELD(cracha, readText),
        KIRVA_FIELD(idCarcacaPesagem, readNullable),
        KIRVA_FIELD(idLoteEntrada, readNullable),
        KIRVA_INT(banda, std::int32_t),
        KIRVA_FIELD(idLinhaProducao, readNumber),
        KIRVA_FIELD(codigoEmpresa, readNullable),
        KIRVA_FIELD(validaIdiomaProduto, readBool),
        KIRVA_FIELD(idIdioma, readNullable),
        KIRVA_FIELD(idLayoutImpressao, readNumber),
        KIRVA_FIELD(idLayoutImpressaoSecundaria, readNumber),
        KIRVA_FIELD(imprimeCodigoFabricaCodBar, readBool),
        KIRVA_FIELD(codigoFabricaCodBar, readText),
        KIRVA_FIELD(sqlFixaImpressao, readText),
        KIRVA_FIELD(codigoCliente, readNullable),
        KIRVA_FIELD(codigoProdutoSimilar, readNullable),
        KIRVA_FIELD(sequencialProdutoSimilar, readNullable),
        KIRVA_FIELD(idPallet, readNullable),
        KIRVA_FIELD(idGancheira, readNullable),
        KIRVA_INT(atualizaLoteAbate, std::int16_t),
        KIRVA_FIELD(nomeTerminal, readText),
        KIRVA_FIELD(listaLoteAbate, readLotes),
        KIRVA_FIELD(pesoPadraoReal, readNumber),
        KIRVA_FIELD(utilizaProcessoProducao, readBool),
        KIRVA_FIELD(idProcesso, readNumber),
        KIRVA_FIELD(agruparProcesso, readText),
        KIRVA_FIELD(qtdeVara, readNumber),
        KIRVA_FIELD(idRecipienteIndustrial, readNumber),
        KIRVA_FIELD(taraTotalVara, readNumber),
        KIRVA_FIELD(pesoRecipiente, readNumber),
        KIRVA_FIELD(rastreabilidade, readText),
        KIRVA_FIELD(etiquetaInterna, readBool),
        KIRVA_FIELD(atualizarQuantidadeEtiquetasInternasImpressas, readBool),
        KIRVA_FIELD(dataBaseName, readText),
        KIRVA_FIELD(setaImpressaoClassificacaoFinalRastreabilidade, readBool),
        KIRVA_FIELD(codigoBarrasEtiquetaInterna, readText),
        KIRVA_FIELD(idRecepcaoOrigem, readNullable),
        KIRVA_FIELD(idRastreioOrigem, readNullable),
        KIRVA_FIELD(etiquetaRetornoMateriaPrima, readBool),
        KIRVA_FIELD(pesoRetornoMateriaPrima, readNumber),
        KIRVA_FIELD(qtdeEtiquetaRetorno, readNumber),
    };
    return table;
}

#undef KIRVA_FIELD
#undef KIRVA_INT

// Fields that name screen objects: a headless run has none to give.
const std::set<std::string>& screenFields() {
    static const std::set<std::string> fields{
        "BarraProgressao",   "BarraStatus",           "Q_Rastreabilidade",  "Q_Resumo",
        "Q_BuscaPallet",     "Q_SaldoProducao",       "pnlConfirmaPesagem", "TimerConfirmaPesagem",
        "Q_EtiquetaInterna", "Q_ParametrosAdicionais"};
    return fields;
}

}  // namespace

// Fills a local object, so a throw part way never hands the caller a half-filled request. Each
// setter writes its own member alone, so the order of the keys does not matter.
TEtiqueta requestFromJson(const json& request) {
    if (!request.is_object()) throw RequestError("o pedido deve ser um objeto JSON");
    TEtiqueta etiqueta;
    for (const auto& [key, value] : request.items()) {
        // Looked up before the setters, which have no rows for these names, so that the error says
        // why the field is refused instead of calling it unknown.
        if (screenFields().count(key)) {
            // An explicit null is let through and skipped, as it asks for no screen object.
            if (!value.is_null())
                throw RequestError("campo " + key + ": objetos de tela não podem ser informados");
            continue;
        }
        const auto setter = setters().find(key);
        // Must come before the call below, since end() has no setter to run.
        if (setter == setters().end()) throw RequestError("campo desconhecido: " + key);
        setter->second(etiqueta, value);
    }
    return etiqueta;
}

// Fails with RequestError at each stage (opening, parsing, converting, checking limits), so a
// caller has one type to catch for a bad request.
engine::TEtiqueta readRequestFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw RequestError("não foi possível ler " + file);
    json request;
    try {
        // Only the parse needs translating from the library's exceptions, which also cover an
        // empty file; requestFromJson stays outside the try because it already throws
        // RequestError.
        request = json::parse(in);
    } catch (const json::exception& e) {
        throw RequestError(file + ": JSON inválido: " + e.what());
    }
    engine::TEtiqueta etiqueta = requestFromJson(request);
    // Checked once all fields are in place. Code that calls requestFromJson directly does not get
    // this check and has to call requestProblem itself.
    if (auto problem = engine::requestProblem(etiqueta)) throw RequestError(*problem);
    return etiqueta;
}

}  // namespace kirva::tools
