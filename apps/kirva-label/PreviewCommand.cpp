/*
 * Fills a label layout with data from the database, draws the first resulting label and saves it
 * as a PNG, then prints a JSON summary. The options, the request if there is one, the connection
 * and the layout's template are worked through in that order to get ZPL text, and only then does
 * drawing begin. The layout and its parameters are read through a connection alias, which is
 * removed before drawing whether or not the reading succeeded. A failed step writes a message and
 * returns 1, a bad command line returns 2.
 */
#include "PreviewCommand.h"

#include <QGuiApplication>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "RequestJson.h"
#include "data/LibrarySettings.h"
#include "db/Connection.h"
#include "engine/printjob/LabelParameters.h"
#include "engine/printjob/LayoutHeader.h"
#include "preview/ZplPreview.h"
#include "printing/labels/EtiquetaZPL.h"
#include "printing/labels/LabelLayout.h"

namespace kirva::tools {

namespace {

const char* const kAlias = "Data_Base";

struct Options {
    std::string database;
    double layout = 0;
    std::string requestFile;
    std::string out;
    std::string resolution;  // "1", "2", "3" as the scale parameters hold it; empty: the workstation's
    bool internal = false;
    std::string user;
};

// The number must fill the whole text: "12" gives 12, while "12x", "0", "-3" and an empty text
// give nothing. Writing the test as !(value > 0) refuses NaN too, which from_chars can read, and
// the upper bound refuses infinity.
std::optional<double> positiveNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 9e15)
        return std::nullopt;
    return value;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    // Starts at 1 because args[0] is the command word, which the caller has already checked.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--internal") {
            options.internal = true;
        } else if (a == "--database" && hasValue) {
            options.database = args[++i];
        } else if (a == "--layout" && hasValue) {
            const auto id = positiveNumber(args[++i]);
            if (!id) {
                err << "--layout: o número de um layout\n";
                return std::nullopt;
            }
            options.layout = *id;
        } else if (a == "--request" && hasValue) {
            options.requestFile = args[++i];
        } else if (a == "--out" && hasValue) {
            options.out = args[++i];
        } else if (a == "--user" && hasValue) {
            options.user = args[++i];
        } else if (a == "--dpi" && hasValue) {
            const std::string& dpi = args[++i];
            // "300" becomes "2", for example. Any other number gives an empty text and is refused
            // at once, so an empty resolution later on can only mean that --dpi was not given.
            options.resolution = dpi == "203" ? "1" : dpi == "300" ? "2" : dpi == "600" ? "3" : "";
            if (options.resolution.empty()) {
                err << "--dpi: 203, 300 ou 600\n";
                return std::nullopt;
            }
        } else {
            err << "opção desconhecida ou sem valor: " << a << "\n";
            return std::nullopt;
        }
    }
    // positiveNumber does not return 0, so a layout of 0 here means that the option is missing.
    if (options.database.empty() || options.layout == 0 || options.out.empty()) return std::nullopt;
    return options;
}

// Text needs a Qt GUI application; a command-line run never shows a window.
std::unique_ptr<QGuiApplication> guiApplication() {
    // An application that already exists is used as it is; the null result means there is nothing
    // to own.
    if (QCoreApplication::instance()) return nullptr;
    // Qt keeps using argc and argv for as long as the application lives, so they are static and
    // not locals that end with this function. The texts are arrays because argv needs writable
    // characters.
    static int argc = 3;
    static char name[] = "kirva-label", platformOption[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// These are the dpi values in whole dots per millimetre: 203 / 25.4 is about 8, 300 gives 12 and
// 600 gives 24. A code other than "2" or "3" counts as 8.
int dotsPerMm(const std::string& resolution) { return resolution == "3" ? 24 : resolution == "2" ? 12 : 8; }

}  // namespace

int runPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = parseOptions(args, err);
    if (!options) {
        err << "uso: kirva-label preview --database URL --layout ID [--request ARQUIVO.json] --out "
               "ARQUIVO.png\n"
               "                         [--dpi 203|300|600] [--internal] [--user NOME]\n";
        return 2;
    }
    engine::TEtiqueta etiqueta;
    try {
        if (!options->requestFile.empty()) etiqueta = readRequestFile(options->requestFile);
    } catch (const std::exception& e) {
        err << "pedido inválido: " << e.what() << "\n";
        return 1;
    }
    // As the engine takes a request for internal labels.
    std::int32_t internalLabels = 0;
    if (options->internal) {
        etiqueta.etiquetaInterna = true;
        // The quantity moves out of the request: one that asks for 5 labels leaves internalLabels
        // at 5 and qtdEtiquetas at 1. The order matters, as the next line overwrites the quantity.
        internalLabels = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        // Additional parameters are dropped without --internal, even if the request file brought
        // some.
        etiqueta.Q_ParametrosAdicionais.reset();
        etiqueta.etiquetaInterna = false;
    }

    std::shared_ptr<db::Connection> connection;
    try {
        db::ConnectOptions connect = data::LibrarySettings().connectOptions();
        connect.user = options->user;
        connection = db::Connection::open(options->database, connect);
    } catch (const std::exception& e) {
        err << "banco de dados indisponível: " << e.what() << "\n";
        return 1;
    }
    db::ConnectionRegistry::instance().setAlias(kAlias, connection);
    std::vector<std::string> labels;
    std::string resolution = options->resolution;
    try {
        const auto layout = engine::readLayoutHeader(kAlias, options->layout);
        if (!layout || !layout->isTemplate())
            throw std::runtime_error(!layout ? "layout não encontrado" : "o layout não é um modelo ZPL");
        // Settled before the template is filled, because the same value is used for the filling
        // and later for the scale of the drawing, and the two must agree.
        if (resolution.empty()) resolution = printing::workstationPrinterResolution();
        labels = printing::fillLabelTemplate(
            engine::templateParameterList(kAlias, layout->sql, etiqueta, internalLabels),
            etiqueta.sqlFixaImpressao, resolution, options->layout);
    } catch (const std::exception& e) {
        // No guard object removes the alias, so this path and the one after the try block each
        // have to do it.
        db::ConnectionRegistry::instance().removeAlias(kAlias);
        err << "layout " << printing::layoutNumberText(options->layout) << ": " << e.what() << "\n";
        return 1;
    }
    db::ConnectionRegistry::instance().removeAlias(kAlias);
    // Must come before the drawing, since front() on an empty vector is undefined.
    if (labels.empty()) {
        err << "o SQL do layout não trouxe nenhuma linha para este pedido: nada seria impresso\n";
        return 1;
    }

    // Nothing reads this variable, but it has to stay alive while the label is drawn, as text
    // needs the application.
    const auto app = guiApplication();
    // Only the first label is drawn; "rows" in the summary tells how many the layout gave.
    const preview::RenderResult rendered = preview::renderZpl(labels.front(), dotsPerMm(resolution));
    // The file gets one bit per pixel, black or white. The conversion makes a new image, so the
    // size reported below comes from the rendered one.
    if (!rendered.image.convertToFormat(QImage::Format_Mono)
             .save(QString::fromStdString(options->out), "PNG")) {
        err << "não foi possível gravar " << options->out << "\n";
        return 1;
    }
    nlohmann::json summary;
    summary["out"] = options->out;
    summary["width"] = rendered.image.width();
    summary["height"] = rendered.image.height();
    summary["dotsPerMm"] = dotsPerMm(resolution);
    summary["rows"] = labels.size();
    summary["copies"] = rendered.copies;
    summary["warnings"] = rendered.warnings;
    out << summary.dump(2) << std::endl;
    return 0;
}

}  // namespace kirva::tools
