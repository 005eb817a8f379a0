// Filling a realistic label template (about 4 KB of ZPL, 40 columns, their
// placeholders, one Unicode field, a few placeholders used twice) against a
// floor of one plain copy of the template text per column: the text evolves
// column by column, so a copy per column is what the filling cannot beat.
// Target: within 3x the floor. All run side by side in one run:
//   BM_TemplateFill          one more row of a prepared template (the row loop);
//   BM_TemplateFillFirstRow  preparing the template and filling one row, the
//                            whole cost of a label whose statement yields one row;
//   BM_ColumnByColumn        one row the general way, which templates with broken
//                            or nested placeholders (or values bringing "<") take.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "printing/labels/ColumnByColumnFill.h"
#include "printing/labels/TemplateFill.h"

namespace {

using kirva::db::Value;

const int kColunas = 40;

std::vector<std::string> labels() {
    std::vector<std::string> names = {"CODIGO_PRODUTO",
                                      "DESCRICAO",
                                      "DESCRICAO_ESPANHOL",
                                      "DESCRICAO_INGLES",
                                      "PESO_LIQUIDO",
                                      "PESO_BRUTO",
                                      "TARA_CAIXA",
                                      "TARA_EMBALAGEM",
                                      "QUANTIDADE",
                                      "NUMERO_CAIXA",
                                      "NUMERO_LOTE",
                                      "DATA_PRODUCAO",
                                      "DATA_VALIDADE",
                                      "DATA_ABATE",
                                      "DATA_IMPRESSA",
                                      "CODIGO_SIF",
                                      "RAZAO_SOCIAL",
                                      "ENDERECO",
                                      "CIDADE",
                                      "CNPJ",
                                      "INSCRICAO",
                                      "TEMPERATURA",
                                      "CONSERVACAO",
                                      "GTIN",
                                      "CODIGO_BARRAS",
                                      "PAIS_DESTINO",
                                      "CLIENTE",
                                      "PEDIDO",
                                      "ID_PALLET",
                                      "LINHA",
                                      "TURNO",
                                      "OPERADOR",
                                      "BANDA",
                                      "ESPECIE",
                                      "CORTE",
                                      "EMBALAGEM",
                                      "UNIDADE",
                                      "SEQUENCIAL",
                                      "NOME_UNICODE",
                                      "OBSERVACAO"};
    return names;
}

std::vector<Value> row() {
    std::vector<Value> values;
    for (int i = 0; i < kColunas; ++i) values.emplace_back("Valor " + std::to_string(i * 7919 % 1000));
    values[4] = Value(18.735);
    values[5] = Value(19.5);
    values[8] = Value(std::int64_t{12});
    values[11] = Value(kirva::db::TDateTime::fromParts(2026, 3, 14));
    values[12] = Value(kirva::db::TDateTime::fromParts(2026, 6, 12));
    values[24] = Value("17891234567895(3102)018735(10)L240314");
    values[38] = Value("50006900630061006E00680061002000E700E3006F00");  // "Picanha ção" in UTF-16LE
    return values;
}

// A 100 x 150 mm box label: frame, company block, product names in three
// languages, weights, dates, a GS1-128 barcode and its human-readable line.
std::string templateText() {
    const std::vector<std::string> names = labels();
    std::string zpl = "^XA^CI28^PW800^LL1200^LH0,0^MD10^PR4\n^FO20,20^GB760,1160,4^FS\n";
    int y = 40;
    for (int i = 0; i < kColunas; ++i) {
        const std::string& name = names[i];
        const std::string campo = i == 38 ? "<<UNICODE " + name + ">>" : "<<" + name + ">>";
        zpl += "^FO40," + std::to_string(y) + "^A0N,22,22^FD" + name.substr(0, 12) + ":^FS";
        zpl += "^FO260," + std::to_string(y) + "^A0N,26,26^FB480,1,0,L^FD" + campo + "^FS\n";
        if (i % 8 == 3) zpl += "^FO30," + std::to_string(y + 24) + "^GB740,2,2^FS\n";
        y += 27;
    }
    zpl += "^FO60,1000^BY3^BCN,110,N,N,N^FD>;<<CODIGO_BARRAS>>^FS\n";
    zpl += "^FO60,1120^A0N,24,24^FD<<CODIGO_BARRAS>>^FS\n";
    zpl += "^FO560,40^A0N,60,60^FD<<PESO_LIQUIDO>> kg^FS\n";
    while (zpl.size() < 4090) zpl += "^FO700,1100^GB40,40,20^FS\n";
    return zpl + "^XZ";
}

void BM_TemplateFill(benchmark::State& state) {
    const std::string subject = templateText();
    const kirva::printing::TemplateFill filler(subject, labels());
    const std::vector<Value> values = row();
    for (auto _ : state) {
        std::string label = filler.fill(values);
        benchmark::DoNotOptimize(label.data());
        benchmark::ClobberMemory();
    }
    state.counters["template_bytes"] = static_cast<double>(subject.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * subject.size()));
}
BENCHMARK(BM_TemplateFill);

void BM_TemplateFillFirstRow(benchmark::State& state) {
    const std::string subject = templateText();
    const std::vector<std::string> names = labels();
    const std::vector<Value> values = row();
    for (auto _ : state) {
        const kirva::printing::TemplateFill filler(subject, names);
        std::string label = filler.fill(values);
        benchmark::DoNotOptimize(label.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * subject.size()));
}
BENCHMARK(BM_TemplateFillFirstRow);

void BM_ColumnByColumn(benchmark::State& state) {
    const std::string subject = templateText();
    const kirva::printing::ColumnByColumnFill filler(subject, labels());
    const std::vector<Value> values = row();
    for (auto _ : state) {
        std::string label = filler.fill(values);
        benchmark::DoNotOptimize(label.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * subject.size()));
}
BENCHMARK(BM_ColumnByColumn);

void BM_CopyPerColumnFloor(benchmark::State& state) {
    const std::string subject = templateText();
    for (auto _ : state) {
        for (int i = 0; i < kColunas; ++i) {
            std::string copia(subject);
            benchmark::DoNotOptimize(copia.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * subject.size()));
}
BENCHMARK(BM_CopyPerColumnFloor);

}  // namespace

BENCHMARK_MAIN();
