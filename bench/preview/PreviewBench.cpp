// Rendering the demo plant's product pre-label (ten text fields, two rules and a
// GS1-128 bar code, filled with realistic values) to an image, per label, at
// 203 and 600 dpi: the work of the preview pane when the cursor moves. Target:
// a few milliseconds of CPU per label. BM_RenderAndEncodePng adds the PNG
// encoding, for a fair comparison with renderers that hand back a PNG.
//
//   kirva_preview_bench --write-labels=DIR   writes the filled labels
//   (product-203.zpl, product-600.zpl) for bench/preview/npm-renderer.sh and exits.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "preview/ZplPreview.h"
#include "schema/DemoLabels.h"

namespace {

using kirva::schema::demo::Resolution;

std::string productLabel(Resolution resolution) {
    static const std::map<std::string, std::string> values = {
        {"EMPRESA", "Frigorífico Kirva Demonstração Ltda"},
        {"SIF", "1234"},
        {"LINHA", "Linha 01 - Desossa Bovina (peças por caixa)"},
        {"DESCRICAO", "Picanha Bovina Resfriada"},
        {"CODIGO_PRODUTO", "1001"},
        {"FAMILIA", "Traseiro Bovino"},
        {"CONSERVACAO", "Resfriado: conservar de 0 °C a 7 °C"},
        {"PESO_NOMINAL", "18,000"},
        {"PECAS", "10"},
        {"DATA_PRODUCAO", "14/12/2026"},
        {"DATA_VALIDADE", "12/02/2027"},
        {"LOTE", "L261214"},
        {"ORDEM", "-"},
        {"ID_ALFA", "-"},
        {"BARRAS_GS1", "(01)17891234510010(3102)001800(11)261214(17)270212(10)L261214"},
        {"NUMERO_CAIXA", "3"}};
    std::string zpl = kirva::schema::demo::productPreLabelZpl(resolution);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "<<" + name + ">>";
        for (std::size_t at; (at = zpl.find(placeholder)) != std::string::npos;)
            zpl.replace(at, placeholder.size(), value);
    }
    return zpl;
}

Resolution resolutionOf(int dpmm) { return dpmm == 24 ? Resolution::Dpi600 : Resolution::Dpi203; }

void BM_RenderProductLabel(benchmark::State& state) {
    const int dpmm = static_cast<int>(state.range(0));
    const std::string zpl = productLabel(resolutionOf(dpmm));
    for (auto _ : state) {
        auto result = kirva::preview::renderZpl(zpl, dpmm);
        benchmark::DoNotOptimize(result.image.constBits());
    }
}
BENCHMARK(BM_RenderProductLabel)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderAndEncodePng(benchmark::State& state) {
    const int dpmm = static_cast<int>(state.range(0));
    const std::string zpl = productLabel(resolutionOf(dpmm));
    for (auto _ : state) {
        const auto result = kirva::preview::renderZpl(zpl, dpmm);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        result.image.convertToFormat(QImage::Format_Mono).save(&png, "PNG");
        benchmark::DoNotOptimize(png.data().constData());
    }
}
BENCHMARK(BM_RenderAndEncodePng)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--write-labels=", 15) == 0) {
            const std::string dir = argv[i] + 15;
            std::ofstream(dir + "/product-203.zpl", std::ios::binary) << productLabel(Resolution::Dpi203);
            std::ofstream(dir + "/product-600.zpl", std::ios::binary) << productLabel(Resolution::Dpi600);
            return 0;
        }
    // Text needs a GUI application; a benchmark shows no window.
    static int qtArgc = 3;
    static char name[] = "kirva_preview_bench", platformOption[] = "-platform", platform[] = "offscreen";
    static char* qtArgv[] = {name, platformOption, platform, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
