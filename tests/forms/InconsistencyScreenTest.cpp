/*
 * Tests the screen that lists accounting inconsistencies, from its creation to its report, against
 * rows inserted for today. SetUp writes a company and two rows before any screen exists, because
 * the screen reads company, period and list while it is created. The report is then built from
 * that same screen, its header labels being filled just before printing. The scripted prompter
 * records dialogs, so previews and modal screens can be checked without a user.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"
#include "forms/report/ReportRenderer.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/LanguageDispatcher.h"

namespace kirva::forms {
namespace {

QString todayText() { return QDate::currentDate().toString("dd/MM/yyyy"); }

// The text of a PDF when poppler's pdftotext is installed; empty otherwise.
QString pdfText(const QString& path) {
    // The path stands in single quotes for the shell and so must not contain one. Errors are
    // discarded, so a missing tool simply gives no output.
    const std::string command = "pdftotext -layout '" + path.toStdString() + "' - 2>/dev/null";
    // popen starts a shell, which succeeds even when pdftotext is not installed; null means that
    // the pipe itself could not be opened.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    QByteArray out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, static_cast<qsizetype>(n));
    pclose(pipe);
    // Decoding waits until all bytes are read, as a chunk of 4096 may end in the middle of a UTF-8
    // character.
    return QString::fromUtf8(out);
}

class InconsistencyScreenTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base class returns from its own SetUp only, so the inserts below have to
        // be stopped here.
        if (IsSkipped()) return;
        exec(
            "INSERT INTO kirva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico São "
            "João')");
        // Key 2 goes in before key 1, so that the insertion order cannot pass for the sorted
        // order.
        insertRow(2, "NF", "Conta não cadastrada");
        insertRow(1, "CTE", longDescription);
    }
    // The arguments become part of the SQL text, so kind and description must not contain a single
    // quote. TRUNC(SYSDATE) stores today without a time.
    void insertRow(int key, const std::string& kind, const QString& description) {
        exec(
            "INSERT INTO kirva_fis.inconsistencia_contabilizacao "
            "(codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES (1, TRUNC(SYSDATE), " +
            std::to_string(key) + ", '" + kind + "', 'DOC-" + std::to_string(key) + "', '" +
            description.toStdString() + "')");
    }
    // Reads the display text, as the grid would show it. Columns run from 0 (Empresa) to 5
    // (Descrição).
    QString cell(int row, int column) {
        return screen->DS_Inconsistencia->index(row, column).data().toString();
    }

    // 300 characters, the last 50 of them "Z": past the grid's 250.
    const QString longDescription =
        QString("Lançamento sem contrapartida ").repeated(9).left(250) + QString("Z").repeated(50);
    // Declared before the screen and therefore destroyed after it, so the prompter is in place for
    // the screen's whole life.
    test::ScopedPrompter prompter;
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> screen;
};

TEST_P(InconsistencyScreenTest, CreationFillsCompanyPeriodAndTheList) {
    screen = createForm<TF_ProcessarContabilizacaoInconsistencia>();
    EXPECT_EQ(screen->sEmpresaContabil.toStdString(), "FRIGORíFICO SãO JOãO");  // only a-z upper-cased
    EXPECT_EQ(screen->sPeriodoContabil, todayText() + " a " + todayText());
    EXPECT_EQ(screen->windowTitle(), "Inconsistências Contábeis");
    ASSERT_EQ(screen->DS_Inconsistencia->rowCount(), 2);
    EXPECT_EQ(cell(0, 2), "1");  // ordered by data, then especie: CTE before NF
    EXPECT_EQ(cell(1, 3), "NF");
    EXPECT_EQ(cell(0, 1), todayText());
    // The cut at 250 removes exactly the fifty Z, which the report further down must still print.
    EXPECT_EQ(cell(0, 5), longDescription.left(250));
    EXPECT_EQ(screen->cxGrid1DBTableView1->footerText(), "Total:2");
    const QStringList headers{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(screen->DS_Inconsistencia->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  headers[c]);
}

TEST_P(InconsistencyScreenTest, TheReportPrintsTheFullDescriptionUnderItsHeader) {
    screen = createForm<TF_ProcessarContabilizacaoInconsistencia>();
    // The label starts as a dash, so finding the company in it afterwards proves that the handler
    // has run.
    EXPECT_EQ(screen->pplbEmpresa, "-");
    const report::ReportDocument document = screen->reportDocument();
    EXPECT_EQ(screen->pplbEmpresa, screen->sEmpresaContabil);  // RelatorioBeforePrint ran
    ASSERT_EQ(document.pages.size(), 1u);
    const QStringList texts = document.pages[0].texts();
    // contains() on a list compares whole strings: the description must be one item with all 300
    // characters, not a shortened one.
    for (const QString& expected :
         {QString("Relação Inconsistências Contabilização"), QString("Empresa:"), screen->sEmpresaContabil,
          QString("Período:"), screen->sPeriodoContabil, QString("Descrição"), longDescription,
          QString("Kirva - Sistemas Corporativos - RB"), "Emissão: " + todayText(), QString("Pag.: 1")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    report::ReportRenderer::writePdf(document, pdf);
    EXPECT_TRUE(QFile::exists(pdf));
    // Collapses the line breaks and column gaps of the extracted layout, so that phrases can be
    // found.
    const QString text = pdfText(pdf).simplified();
    // Without the tool the text is empty, and the check ends with the file's existence.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização"));
        // Z fills only the part past 250 characters. A run of ten is still found if a line break
        // splits the fifty.
        EXPECT_TRUE(text.contains("ZZZZZZZZZZ")) << "the description is printed in full";
    }
}

TEST_P(InconsistencyScreenTest, PrintingOpensThePreviewFromWhichThePrinterIsChosen) {
    screen = createForm<TF_ProcessarContabilizacaoInconsistencia>();
    screen->B_Imprime->click();
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "ReportPreview");
    EXPECT_EQ(screen->pplbPeriodo, screen->sPeriodoContabil);
}

TEST_P(InconsistencyScreenTest, TheScreenFollowsTheLanguageDispatcher) {
    screen = createForm<TF_ProcessarContabilizacaoInconsistencia>();
    ui::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(3);
    // Lets queued events reach the screen before its texts are read.
    QApplication::processEvents();
    EXPECT_EQ(screen->windowTitle(), "Accounting Inconsistencies");
    EXPECT_EQ(screen->B_Sair->text(), "E&xit");
    EXPECT_EQ(screen->DS_Inconsistencia->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Company");
    // Switching back shows that the texts follow each change, and not just the first one.
    dispatcher.setActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(screen->windowTitle(), "Inconsistências Contábeis");
}

// The adapter brings its own screen, so the fixture's stays unset. Its list is a snapshot: after
// the rows are deleted, reopenList() must run before listEmpty() and the footer can show it.
TEST_P(InconsistencyScreenTest, TheErrorDialogsAdapterShowsTheScreenOnlyWithRows) {
    InconsistencyReportAdapter adapter;
    adapter.reopenList();
    EXPECT_FALSE(adapter.listEmpty());
    adapter.showModal();
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "F_ProcessarContabilizacaoInconsistencia");
    exec("DELETE FROM kirva_fis.inconsistencia_contabilizacao");
    adapter.reopenList();
    EXPECT_TRUE(adapter.listEmpty());
    EXPECT_EQ(adapter.screen().cxGrid1DBTableView1->footerText(), "Total:0");
}

KIRVA_INSTANTIATE_BACKENDS(InconsistencyScreenTest);

}  // namespace
}  // namespace kirva::forms
