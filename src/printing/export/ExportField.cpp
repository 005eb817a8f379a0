#include "printing/export/ExportField.h"

#include <cmath>
#include <optional>

#include "db/DbError.h"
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

// A width or a record order as the statement takes it: a whole number, never
// the stored text itself (a NUMBER column of SQLite keeps any text it is given).
// Nothing when unset, as before any width was stored. A record order is part
// of a column alias, so it has no sign.
std::string numeroInteiro(const db::Value& valor, bool semSinal = false) {
    if (valor.isNull()) return {};
    const double d = valor.asDouble();
    if (!std::isfinite(d) || std::fabs(d) >= 1e15 || (semSinal && d < 0))
        throw db::DbError(db::ErrorCategory::Conversion,
                          "'" + valor.asString() + "' não é um número inteiro");
    return db::Value::formatNumber(std::trunc(d));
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

void appendExportField(const ExportField& campo, const ColumnClassOf& columnClass, std::string& sqlFormatacao,
                       bool& impressaoDll) {
    const bool valor = campo.tipo == "V" || campo.tipo == "U";
    const bool unicode = campo.tipo == "U";

    Conteudo conteudo = Conteudo::Constante;
    if (valor) conteudo = conteudoDaColuna(columnClass(campo.conteudo));
    if (unicode) impressaoDll = true;

    const Partes partes{text::quotedIdentifier(campo.conteudo), text::quotedLiteral(campo.conteudo),
                        text::quotedLiteral(campo.formato), numeroInteiro(campo.tamanho)};
    const auto expressao = campo.fixo ? expressaoFixa(conteudo, campo.eliminaEspacoVazio, partes)
                                      : expressaoVariavel(conteudo, campo.eliminaEspacoVazio, partes);
    if (!expressao) return;

    const std::string apelido =
        " AS X" + numeroInteiro(campo.ordemRegistro, true) + (unicode ? "UNICODE" : "");
    sqlFormatacao += (sqlFormatacao.empty() ? "SELECT " : ", \r") + *expressao + apelido;
}

}  // namespace kirva::printing
