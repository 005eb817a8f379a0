/*
 * Produces the text of the demo label layouts and the SELECT statements that supply their data. A
 * small builder chains ZPL commands into a template, scaling positions and sizes from one 203 dpi
 * drawing to the requested resolution. Template and statement are tied together only by name: each
 * <<NAME>> in a template must be a column alias of its statement, so renaming one side means
 * renaming the other. The export layout takes another path: it is a list of records whose fields
 * name the columns and carry their formats, and it is not scaled.
 */
#include "schema/DemoLabels.h"

#include <cmath>

namespace kirva::schema::demo {

namespace {

// Builds ZPL drawn for 203 dpi (8 dots/mm) and scaled to the printer's resolution.
class ZplBuilder {
public:
    // The drawing uses 8 dots per millimetre; 300 dpi printers have 12 and 600 dpi printers 24,
    // hence the factors 1.5 and 3. Any value other than the first two gets the factor 3.
    explicit ZplBuilder(Resolution resolution)
        : scale_(resolution == Resolution::Dpi203   ? 1.0
                 : resolution == Resolution::Dpi300 ? 1.5
                                                    : 3.0) {}

    // Assigns the buffer where the other steps append, so it must come first: whatever was added
    // before it is lost.
    ZplBuilder& start(int widthDots, int lengthDots) {
        // ^CI28: field data is UTF-8, so accents print as they are stored.
        out_ = "^XA\n^CI28\n^PW" + d(widthDots) + "\n^LL" + d(lengthDots) + "\n^LH0,0\n";
        return *this;
    }
    // The data goes in unescaped, which lets the placeholders through. Fixed text must therefore
    // avoid ^ and ~, which ZPL reads as the start of a command.
    ZplBuilder& text(int x, int y, int height, const std::string& data) {
        out_ += "^FO" + d(x) + "," + d(y) + "^A0N," + d(height) + "," + d(height) + "^FD" + data + "^FS\n";
        return *this;
    }
    // The box is as high as its border is thick, so it prints as a solid line.
    ZplBuilder& rule(int x, int y, int width, int thickness) {
        out_ +=
            "^FO" + d(x) + "," + d(y) + "^GB" + d(width) + "," + d(thickness) + "," + d(thickness) + "^FS\n";
        return *this;
    }
    // Code 128; mode D reads (AI) groups as GS1-128 with FNC1 separators.
    ZplBuilder& code128(int x, int y, int height, int module, const std::string& data, bool gs1) {
        // The module width is scaled too, which keeps the barcode's printed size the same at each
        // resolution. ^BY accepts 1 to 10 dots, so a module of 3 becomes 9 at 600 dpi and a module
        // of 4 would already be out of range. "Y,N,N" prints the readable text below the bars and
        // adds no check digit of its own.
        out_ += "^FO" + d(x) + "," + d(y) + "^BY" + d(module) + "^BCN," + d(height) + ",Y,N,N" +
                (gs1 ? ",D" : "") + "^FD" + data + "^FS\n";
        return *this;
    }
    // Prints the label this many times (^PQ), a count the data may fill.
    ZplBuilder& copies(const std::string& count) {
        // The count is a string and is not scaled, since it is a number of labels and may be a
        // placeholder.
        out_ += "^PQ" + count + "\n";
        return *this;
    }
    std::string finish() { return out_ + "^XZ\n"; }

private:
    // Rounds halves away from zero: 609 dots at 300 dpi are 913.5 and become 914.
    std::string d(int dots) const { return std::to_string(std::lround(dots * scale_)); }
    double scale_;
    std::string out_;
};

// An SQL literal with its inner quotes doubled; Oracle reads it as NLS_NUMERIC_CHARACTERS=',.',
// decimal comma first, then the group separator. With it 20.5 prints as "20,500" whatever the
// session's own setting is.
const char* const kDecimalComma = "'NLS_NUMERIC_CHARACTERS='',.'''";

}  // namespace

std::string productPreLabelZpl(Resolution resolution) {
    return ZplBuilder(resolution)
        .start(812, 609)  // 100 x 75 mm
        .text(30, 20, 30, "<<EMPRESA>>")
        .text(30, 56, 22, "SIF <<SIF>> - <<LINHA>>")
        .rule(30, 84, 752, 3)
        .text(30, 96, 44, "<<DESCRICAO>>")
        .text(30, 148, 24, "Código <<CODIGO_PRODUTO>> - <<FAMILIA>>")
        .text(30, 178, 24, "<<CONSERVACAO>>")
        .text(30, 208, 24, "Peso nominal: <<PESO_NOMINAL>> kg - Peças por caixa: <<PECAS>>")
        .text(30, 238, 24, "Produção: <<DATA_PRODUCAO>> - Validade: <<DATA_VALIDADE>>")
        .text(30, 268, 24, "Lote: <<LOTE>> - OP: <<ORDEM>> - ID: <<ID_ALFA>>")
        .code128(30, 304, 100, 2, "<<BARRAS_GS1>>", true)
        .rule(30, 480, 752, 3)
        .text(30, 500, 30, "Pré-etiqueta")
        .text(480, 494, 56, "<<NUMERO_CAIXA>>")
        .finish();
}

// Expiry = production day + shelf life. The day is written through TO_DATE so
// that the date arithmetic is recognisable as such on every backend.
std::string productPreLabelSql() {
    // The std::string wrapper is needed because two character pointers cannot be added. In the
    // barcode, (3102) means a weight with two decimals in six digits: 20.5 kg becomes 2050 and
    // then "002050". The batch comes last because its length varies, so no field has to be
    // separated from it. Optional columns fall back to '-' to keep the printed line complete. The
    // joins are inner joins: a pre-label without a matching product, family, line or company gives
    // no row.
    return std::string(
               "select e.id_pre_etiqueta NUMERO_CAIXA,\n"
               "       emp.razao_social EMPRESA, emp.sif SIF, l.descricao LINHA,\n"
               "       pr.codigo_produto CODIGO_PRODUTO, pr.descricao DESCRICAO, f.descricao FAMILIA,\n"
               "       pr.temperatura CONSERVACAO,\n"
               "       to_char(pr.peso_liquido, 'FM990D000', ") +
           kDecimalComma +
           ") PESO_NOMINAL,\n"
           "       nvl(to_char(e.quantidade_pecas), '-') PECAS,\n"
           "       nvl(to_char(e.id_tabela_pcp), '-') ORDEM,\n"
           "       nvl(e.id_alfa, '-') ID_ALFA,\n"
           "       to_char(e.data_criacao, 'DD/MM/YYYY') DATA_PRODUCAO,\n"
           "       to_char(to_date(to_char(e.data_criacao, 'DD/MM/YYYY'), 'DD/MM/YYYY') + pr.dias_validade,\n"
           "               'DD/MM/YYYY') DATA_VALIDADE,\n"
           "       'L' || to_char(e.data_criacao, 'YYMMDD') LOTE,\n"
           "       '(01)' || pr.gtin || '(3102)' || to_char(round(pr.peso_liquido * 100), 'FM000000') ||\n"
           "       '(11)' || to_char(e.data_criacao, 'YYMMDD') ||\n"
           "       '(17)' || to_char(to_date(to_char(e.data_criacao, 'DD/MM/YYYY'), 'DD/MM/YYYY') +\n"
           "                         pr.dias_validade, 'YYMMDD') ||\n"
           "       '(10)L' || to_char(e.data_criacao, 'YYMMDD') BARRAS_GS1\n"
           "  from kirva_pcp.pre_etiqueta e, kirva_ven.produto pr, kirva_pcp.familia f,\n"
           "       kirva_pcp.linha_producao l, kirva_fis.empresa emp\n"
           " where e.id_pre_etiqueta = :numero_caixa\n"
           "   and pr.sequencial_produto = e.sequencial_produto\n"
           "   and f.id_familia = e.id_familia_rendimento\n"
           "   and l.id_linha_producao = e.id_linha_producao\n"
           "   and emp.codigo_empresa = l.codigo_empresa";
}

// The barcode carries the bare piece count as plain Code 128, without GS1 groups. The copies step
// must come before finish, since ^PQ belongs inside the label format.
std::string quantityPreLabelZpl(Resolution resolution) {
    return ZplBuilder(resolution)
        .start(812, 406)  // 100 x 50 mm
        .text(30, 20, 30, "<<EMPRESA>>")
        .rule(30, 58, 752, 3)
        .text(30, 70, 26, "Pré-etiqueta por quantidade - <<DATA_IMPRESSAO>>")
        .text(30, 110, 90, "<<PECAS>> peças")
        .code128(30, 220, 100, 3, "<<PECAS>>", false)
        .copies("<<COPIAS>>")
        .finish();
}

// The parameter numero_caixa carries the piece count here, not a box number. Both parameters pass
// straight through as columns, and the table supplies only the company's name, so the statement
// gives one row per matching company.
std::string quantityPreLabelSql() {
    // QUANTIDADE: the labels the operator asked for with this piece count.
    return "select :numero_caixa PECAS, :quantidade COPIAS, emp.razao_social EMPRESA,\n"
           "       to_char(sysdate, 'DD/MM/YYYY HH24:MI') DATA_IMPRESSAO\n"
           "  from kirva_fis.empresa emp\n"
           " where emp.codigo_empresa = :empresa_conectada";
}

// Fields are kind, content, format and width, in that order. Positions are fixed 203 dpi dots,
// because nothing here goes through ZplBuilder. In the fixed-width record a four-digit product
// code fills half of its width of 8, while the constants keep width 0, which addExportField
// replaces with their own length.
const std::vector<ExportRecord>& exportPreLabelRecords() {
    // One ZPL command per record (line); the fixed-width record shows padding at work.
    // Label files travel in the Windows-1252 code page, hence ^CI27 (not UTF-8).
    static const std::vector<ExportRecord> records = {
        {false, {{"C", "^XA^CI27^PW812^LL609", "", 0}}},
        {false, {{"C", "^FO30,30^A0N,48,48^FD", "", 0}, {"V", "DESCRICAO", "", 0}, {"C", "^FS", "", 0}}},
        {true,
         {{"C", "^FO30,100^A0N,30,30^FDProduto: ", "", 0},
          {"V", "CODIGO_PRODUTO", "", 8},
          {"C", "^FS", "", 0}}},
        {false,
         {{"C", "^FO30,150^A0N,30,30^FDPeso nominal: ", "", 0},
          {"V", "PESO", "FM990D000", 0},
          {"C", " kg^FS", "", 0}}},
        {false,
         {{"C", "^FO30,200^A0N,30,30^FDProdução: ", "", 0},
          {"V", "DATA_PRODUCAO", "DD/MM/YYYY", 0},
          {"C", "^FS", "", 0}}},
        {false,
         {{"C", "^FO30,260^BY3^BCN,120,Y,N,N^FD", "", 0},
          {"V", "NUMERO_CAIXA", "FM999999999990", 0},
          {"C", "^FS", "", 0}}},
        {false, {{"C", "^XZ", "", 0}}},
    };
    return records;
}

// Weight and date are returned as stored, unlike in productPreLabelSql, because the formats sit in
// the export fields.
std::string exportPreLabelSql() {
    // Quoted labels: the export fields name their columns exactly, on every backend.
    return "select e.id_pre_etiqueta \"NUMERO_CAIXA\", pr.codigo_produto \"CODIGO_PRODUTO\",\n"
           "       pr.descricao \"DESCRICAO\", pr.peso_liquido \"PESO\", e.data_criacao \"DATA_PRODUCAO\"\n"
           "  from kirva_pcp.pre_etiqueta e, kirva_ven.produto pr\n"
           " where e.id_pre_etiqueta = :numero_caixa\n"
           "   and pr.sequencial_produto = e.sequencial_produto";
}

}  // namespace kirva::schema::demo
