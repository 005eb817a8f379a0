#include "printing/export/MontarCampoExportacao.h"

#include <optional>

#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {

namespace {

enum class Conteudo { Constante, Numero, DataHora, Texto, Outro };

// The parts of a field's expression, as SQL text.
struct Partes {
    std::string coluna;   // K: the data column as a quoted identifier
    std::string texto;    // Q: the constant as a literal
    std::string formato;  // F
    std::string tamanho;  // T
};

Conteudo conteudoDaColuna(db::ColumnClass classe) {
    switch (classe) {
        case db::ColumnClass::Number:
            return Conteudo::Numero;
        case db::ColumnClass::DateTime:
            return Conteudo::DataHora;
        case db::ColumnClass::Text:
            return Conteudo::Texto;
        case db::ColumnClass::Other:
            break;
    }
    return Conteudo::Outro;
}

// The column's class, matched by its label exactly as the statement reports it:
// the expression names it as a quoted identifier, which is case-sensitive.
db::ColumnClass classeDaColuna(const db::Query& dados, const std::string& nome) {
    for (std::size_t i = 0; i < dados.fieldCount(); ++i)
        if (dados.fieldLabel(i) == nome) return dados.columnClass(i);
    throw routines::KirvaError("Campo " + nome + " não encontrado no comando SQL do layout de exportação");
}

std::string numero(const Partes& p) {
    return "TO_CHAR(" + p.coluna + ", " + p.formato + ", " + kFormatoNumericoNls + ")";
}
std::string data(const Partes& p) { return "TO_CHAR(" + p.coluna + ", " + p.formato + ")"; }

// Fixed-width records pad every field to its width, unless the field asks to be trimmed.
std::optional<std::string> expressaoFixa(Conteudo conteudo, bool elimina, const Partes& p) {
    switch (conteudo) {
        case Conteudo::Constante:
            return elimina ? " TRIM(" + p.texto + ")" : " RPAD(" + p.texto + ", " + p.tamanho + ")";
        case Conteudo::Numero:
            return elimina ? " TRIM(" + numero(p) + ")" : " RPAD(TRIM(" + numero(p) + "), " + p.tamanho + ")";
        case Conteudo::DataHora:
            return elimina ? " TRIM(" + data(p) + ")" : " RPAD(" + data(p) + ", " + p.tamanho + ")";
        case Conteudo::Texto:
            return elimina ? " TRIM(" + p.coluna + ")" : " RPAD(" + p.coluna + ", " + p.tamanho + ")";
        case Conteudo::Outro:
            break;
    }
    return std::nullopt;
}

// Variable-width records take every value as it comes, unless the field asks to be trimmed.
std::optional<std::string> expressaoVariavel(Conteudo conteudo, bool elimina, const Partes& p) {
    switch (conteudo) {
        case Conteudo::Constante:
            return elimina ? " TRIM(" + p.texto + ")" : p.texto;
        case Conteudo::Numero:
            return elimina ? " TRIM(" + numero(p) + ")" : " " + numero(p);
        case Conteudo::DataHora:
            return elimina ? " TRIM(" + data(p) + ")" : " " + data(p);
        case Conteudo::Texto:
            return elimina ? " TRIM(" + p.coluna + ")" : " " + p.coluna;
        case Conteudo::Outro:
            break;
    }
    return std::nullopt;
}

}  // namespace

void montarCampoExportacao(const db::Query& campos, const db::Query& dados, std::string& sqlFormatacao,
                           bool& impressaoDll) {
    const std::string tipo = campos.field("TIPO").asString();
    const std::string conteudoCampo = campos.field("CONTEUDO").asString();
    const bool valor = tipo == "V" || tipo == "U";
    const bool unicode = tipo == "U";

    Conteudo conteudo = Conteudo::Constante;
    if (valor) conteudo = conteudoDaColuna(classeDaColuna(dados, conteudoCampo));
    if (unicode) impressaoDll = true;

    const Partes partes{"\"" + conteudoCampo + "\"", text::quotedLiteral(conteudoCampo),
                        text::quotedLiteral(campos.field("FORMATO").asString()),
                        campos.field("TAMANHO").asString()};
    const bool fixo = campos.field("FIXO").asInteger() == 1;
    const bool elimina = campos.field("ELIMINA_ESPACO_VAZIO").asDouble() == 1;
    const auto expressao =
        fixo ? expressaoFixa(conteudo, elimina, partes) : expressaoVariavel(conteudo, elimina, partes);
    if (!expressao) return;

    const std::string apelido =
        " AS X" + campos.field("ORDEM_REGISTRO").asString() + (unicode ? "UNICODE" : "");
    sqlFormatacao += (sqlFormatacao.empty() ? "SELECT " : ", \r") + *expressao + apelido;
}

}  // namespace kirva::printing
