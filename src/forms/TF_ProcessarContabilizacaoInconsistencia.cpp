/*
 * Shows the recorded accounting inconsistencies in a grid and prints the same records as a report.
 * One dataset, Q_Inconsistencia, feeds both: the constructor gives it its statement and wires the
 * grid model and the report callbacks to it, and FormCreate() opens it, so the screen has to be
 * made through createForm(). The print button lays the report out from the records then loaded and
 * opens the preview. The adapter at the end keeps one screen alive, so that its list can be
 * reloaded and tested for rows before it is shown.
 */
#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QDate>
#include <QHeaderView>
#include <QVBoxLayout>

#include "data/DataBase.h"
#include "data/DatabaseComponent.h"
#include "data/DateFormat.h"
#include "forms/report/ReportRenderer.h"
#include "routines/Kirva.h"
#include "ui/Prompter.h"
#include "ui/UnhandledExceptions.h"

namespace kirva::forms {

namespace {

// The error text comes twice: descricao, cut to 250 characters, is for the grid, while the full
// descricao_erro, which arrives through i.*, is what the report prints.
const char* const kSelect =
    "select i.*, substr(i.descricao_erro, 1, 250) descricao\n"
    "  from kirva_fis.inconsistencia_contabilizacao i\n"
    " order by i.data, i.especie";

// Report columns (mm from the left margin) in the order of their captions.
struct ReportColumn {
    const char* field;
    double x, width;
    Qt::Alignment alignment;
};
// A column must start after the one before it ends: the first covers 0 to 16 and the next starts
// at 19, and the last runs from 133 to 197.3. Right-aligned columns are followed by a 3 mm gap,
// the others by 1 mm. reportHeader() pairs these rows with its captions by index, so both lists
// change together.
const ReportColumn kReportColumns[] = {
    {"CODIGO_EMPRESA", 0, 16, Qt::AlignRight | Qt::AlignTop},
    {"DATA", 19, 30, Qt::AlignLeft | Qt::AlignTop},
    {"CHAVE", 50, 18, Qt::AlignRight | Qt::AlignTop},
    {"ESPECIE", 71, 30, Qt::AlignLeft | Qt::AlignTop},
    {"DOCUMENTO", 102, 30, Qt::AlignLeft | Qt::AlignTop},
    {"DESCRICAO_ERRO", 133, 64.3, Qt::AlignLeft | Qt::AlignTop},
};

QFont reportFont(int points, bool bold = false, bool italic = false) {
    QFont font("Arial");
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(data::kDataBase) {
    setObjectName("F_ProcessarContabilizacaoInconsistencia");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName("ToolButton1");
    ToolButton1->setEnabled(false);
    ToolButton1->setFixedWidth(8);
    ToolBar1->addWidget(ToolButton1);
    B_Imprime = new QToolButton(ToolBar1);
    B_Imprime->setObjectName("B_Imprime");
    B_Imprime->setAutoRaise(true);
    B_Imprime->setFixedHeight(26);
    ToolBar1->addWidget(B_Imprime);
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this] { B_ImprimeClick(); }));
    Q_Inconsistencia.query().setSql(kSelect);
    // When the database closes, the dataset is closed with it. The lambda holds this, so the
    // handle is kept for the destructor to remove the listener.
    if (auto* database = data::DatabaseComponent::forAlias(data::kDataBase))
        closeListener_ = database->addCloseListener([this] { Q_Inconsistencia.close(); });
    buildGrid();
    buildReport();
    resize(760, 420);
    // Comes after buildGrid(), since it sets captions on the model and the footer text on the
    // view; the base constructor's own call could not reach this override.
    retranslateUi();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    if (auto* database = data::DatabaseComponent::forAlias(data::kDataBase))
        database->removeCloseListener(closeListener_);
    // Members are destroyed before the QWidget base deletes its child widgets, so the view
    // outlives DS_Inconsistencia and must let go of it here.
    cxGrid1DBTableView1->setModel(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid() {
    // The position in this list is the column number that the widths below and the captions in
    // retranslateUi() rely on. Captions stay empty until that method sets them.
    DS_Inconsistencia = std::make_unique<ui::DatasetModel>(
        Q_Inconsistencia, std::vector<ui::ColumnBinding>{
                              {"CODIGO_EMPRESA", {}, Qt::AlignRight | Qt::AlignVCenter},
                              {"DATA", {}, Qt::AlignLeft | Qt::AlignVCenter},
                              {"CHAVE", {}, Qt::AlignRight | Qt::AlignVCenter},
                              {"ESPECIE", {}, Qt::AlignLeft | Qt::AlignVCenter},
                              {"DOCUMENTO", {}, Qt::AlignLeft | Qt::AlignVCenter},
                              {"DESCRICAO", {}, Qt::AlignLeft | Qt::AlignVCenter},
                          });
    cxGrid1 = new QWidget(clientArea());
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1DBTableView1 = new ui::GridTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    QFont gridFont = cxGrid1DBTableView1->font();
    gridFont.setPointSize(8);
    cxGrid1DBTableView1->setFont(gridFont);
    cxGrid1DBTableView1->setModel(DS_Inconsistencia.get());
    const int widths[] = {76, 74, 69, 126, 146};
    // Widths can be set only once the model is attached, because the header has no sections
    // before. Five widths serve six columns: the last, the description, stretches over what is
    // left.
    for (int column = 0; column < 5; ++column) cxGrid1DBTableView1->setColumnWidth(column, widths[column]);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setFooterColumn(0);
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(cxGrid1DBTableView1);
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxGrid1);
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    const QString captions[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                                tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int column = 0; column < 6; ++column) DS_Inconsistencia->setCaption(column, captions[column]);
    cxGrid1DBTableView1->setFooterPrefix(tr("Total:"));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = QString::fromStdString(routines::NomeEmpresa(routines::EmpresaAtual()));
    const std::string today = data::dateToText(routines::DataHoraServidor());
    sPeriodoContabil = QString::fromStdString(today + " a " + data::dateToText(routines::DataHoraServidor()));
    // The dataset opens last, so if reading the company name or the server date throws, the list
    // stays closed.
    Q_Inconsistencia.open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() { TF_Single_Form5::FormShow(); }

// reportHeader() prints these two copies, not the values FormCreate() stored, so this has to run
// before the header is built.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    pplbEmpresa = sEmpresaContabil;
    pplbPeriodo = sPeriodoContabil;
}

report::ReportDocument TF_ProcessarContabilizacaoInconsistencia::reportDocument() const {
    return Relatorio.layout();
}

// The report goes to the printer from the preview, where the operator picks it.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    report::ReportRenderer::preview(reportDocument(), this);
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport() {
    Relatorio.beforePrint = [this] { RelatorioBeforePrint(); };
    Relatorio.header = [this] { return reportHeader(); };
    // The dataset may have been closed by the database listener; the report then has no detail
    // records instead of reading a closed dataset.
    Relatorio.recordCount = [this] { return Q_Inconsistencia.active() ? Q_Inconsistencia.recordCount() : 0; };
    Relatorio.detail = [this](std::size_t record) { return reportDetail(record); };
    Relatorio.footer = [this](int page) { return reportFooter(page); };
}

report::Band TF_ProcessarContabilizacaoInconsistencia::reportHeader() const {
    const double width = Relatorio.setup.contentWidth();
    report::Band band;
    band.text(QRectF(0, 0, width, 8), tr("Relação Inconsistências Contabilização"), reportFont(14, true),
              Qt::AlignRight | Qt::AlignVCenter);
    band.line(0, 9, width);
    band.text(QRectF(0, 10, 18, 5), tr("Empresa:"), reportFont(9, false, true));
    band.text(QRectF(19, 10, 120, 5), pplbEmpresa, reportFont(9, false, true));
    band.text(QRectF(0, 15, 18, 5), tr("Período:"), reportFont(9, false, true));
    band.text(QRectF(19, 15, 120, 5), pplbPeriodo, reportFont(9, false, true));
    band.line(0, 21, width);
    const QString captions[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                                tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int i = 0; i < 6; ++i)
        band.text(QRectF(kReportColumns[i].x, 22, kReportColumns[i].width, 4), captions[i], reportFont(8),
                  kReportColumns[i].alignment);
    band.line(0, 26.5, width);
    // Draws nothing; its rectangle reaches from 27 to 28 mm and so keeps a little room under the
    // rule at 26.5.
    band.text(QRectF(0, 27, width, 1), QString(), reportFont(8));
    return band;
}

report::Band TF_ProcessarContabilizacaoInconsistencia::reportDetail(std::size_t record) const {
    report::Band band;
    for (const ReportColumn& column : kReportColumns) {
        // Fields are looked up by name, and a negative index means the result has no such field:
        // that cell is left blank and the rest of the row still prints.
        const int field = Q_Inconsistencia.fieldIndex(column.field);
        const QString text =
            field < 0 ? QString()
                      : QString::fromStdString(
                            Q_Inconsistencia.valueAt(record, static_cast<std::size_t>(field)).asString());
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address. Only the full error text may stretch, as it can need more than one
        // 4 mm line.
        const bool stretch = std::string(column.field) == "DESCRICAO_ERRO";
        band.text(QRectF(column.x, 0.5, column.width, 4), text, reportFont(8), column.alignment, stretch);
    }
    // Has to follow the loop: the height is read after the texts are placed, so this empty strip
    // lands beneath them and separates the record from the next.
    band.text(QRectF(0, band.height(), 1, 0.5), QString(), reportFont(8));
    return band;
}

report::Band TF_ProcessarContabilizacaoInconsistencia::reportFooter(int pageNumber) const {
    const double width = Relatorio.setup.contentWidth();
    // The issue date comes from the workstation's clock, unlike the period in the header, which
    // uses the server's date.
    const QString today = QString::fromStdString(data::dateToText(db::TDateTime::fromParts(
        QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day())));
    report::Band band;
    band.line(0, 1, width);
    band.text(QRectF(0, 2, 80, 5), "Kirva - Sistemas Corporativos - RB", reportFont(9));
    band.text(QRectF(90, 2, 50, 5), tr("Emissão:") + " " + today, reportFont(9));
    // The page number is placed back from the right margin. The issue date ends at 90 + 50 = 140
    // mm, so the two stay apart while the content is at least 180 mm wide.
    band.text(QRectF(width - 40, 2, 40, 5), tr("Pag.:") + " " + QString::number(pageNumber), reportFont(9),
              Qt::AlignRight | Qt::AlignTop);
    return band;
}

// createForm() also runs FormCreate(), so the query is already opened while the adapter is being
// constructed, and an error there leaves no adapter.
InconsistencyReportAdapter::InconsistencyReportAdapter()
    : screen_(createForm<TF_ProcessarContabilizacaoInconsistencia>()) {}

// Closing first makes the statement run again, which picks up rows recorded since the last open;
// it also brings the list back after the database listener closed it.
void InconsistencyReportAdapter::reopenList() {
    screen_->Q_Inconsistencia.close();
    screen_->Q_Inconsistencia.open();
}

// Answers for the rows as last loaded; call reopenList() first when the current state matters.
bool InconsistencyReportAdapter::listEmpty() const { return screen_->Q_Inconsistencia.isEmpty(); }

// Shows the list without reloading it. The screen remains with the adapter afterwards and can be
// shown again.
void InconsistencyReportAdapter::showModal() { ui::prompter().exec(*screen_); }

}  // namespace kirva::forms
