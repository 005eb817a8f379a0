/*
 * Tests the two routes of the error dialog. An ordinary error is translated by the database and
 * shown, with the technical text kept for copying. An error whose text contains CTB_ONLINE instead
 * has the pending inconsistencies stored, a report opened on them and this session's rows cleared.
 * A scripted prompter records dialogs in place of a modal loop, and a fake report notes what it
 * saw in a probe the test can still read afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <stdexcept>

#include "data/dialogs/TF_Erro.h"
#include "db/DbError.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace kirva::data {
namespace {

// FakeReport writes here because the factory gives the report itself away to the dialog. Separate
// counts tell a report that was created from one that was also shown.
struct ReportProbe {
    int created = 0, shown = 0;
    std::size_t rowsSeen = 0;
    bool failOnShow = false;
};

// Stands in for the inconsistency screen: its list is the stored table.
class FakeReport : public AccountingReport {
public:
    FakeReport(ReportProbe& probe, std::shared_ptr<db::Connection> connection)
        : probe_(probe), connection_(std::move(connection)) {
        ++probe_.created;
    }
    void reopenList() override {
        // Counts through the fixture's connection, and so sees the table as this session does.
        db::Query q(connection_);
        q.setSql("select count(*) N from kirva_fis.inconsistencia_contabilizacao");
        q.open();
        probe_.rowsSeen = static_cast<std::size_t>(q.field("N").asInteger());
    }
    // Answers from the last reopenList(), so the list reads as empty until that has run.
    bool listEmpty() const override { return probe_.rowsSeen == 0; }
    void showModal() override {
        ++probe_.shown;
        if (probe_.failOnShow) throw std::runtime_error("impressora indisponível");
    }

private:
    ReportProbe& probe_;
    std::shared_ptr<db::Connection> connection_;
};

class TF_ErroTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp does not stop this function, so it has to return by
        // itself before building the dialog.
        if (IsSkipped()) return;
        dialog = std::make_unique<TF_Erro>();
        dialog->setAccountingReportFactory(
            [this] { return std::make_unique<FakeReport>(probe, connection); });
    }
    void TearDown() override {
        // The dialog goes first, before the base class takes down the database setup it works
        // with.
        dialog.reset();
        DatabaseTest::TearDown();
    }
    void translate(const std::string& message) { dialog->Translate(nullptr, std::runtime_error(message)); }
    long long count(const std::string& table) { return scalar("select count(*) from " + table).asInteger(); }
    void addPendingInconsistency(const std::string& description) {
        exec(
            "INSERT INTO kirva_fis.inconsistencia_contabil_pendente "
            "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
            "VALUES (1, SYSDATE, 10, 'NF', '123', '" +
            description + "')");
    }

    test::ScopedPrompter prompter;
    ReportProbe probe;
    std::unique_ptr<TF_Erro> dialog;
};

TEST_P(TF_ErroTest, ShowsTheDatabasesTextForTheUserAndKeepsTheTechnicalOne) {
    translate("ORA-00001: unique constraint (KIRVA.PK) violated");
    EXPECT_EQ(dialog->Memo1->toPlainText().toStdString(),
              "Registro já cadastrado: já existe um registro com estes dados.");
    EXPECT_EQ(dialog->sMensagemTecnica, "ORA-00001: unique constraint (KIRVA.PK) violated");
    // An ASSERT, because the next line indexes the first entry and needs one to exist.
    ASSERT_EQ(prompter->count("dialog"), 1);
    EXPECT_EQ(prompter->shown[0].text, "F_Erro");
}

TEST_P(TF_ErroTest, CopyingGivesBothMessagesUnderTheirHeaders) {
    translate("falha desconhecida");  // the database keeps an unknown text under a general one
    ASSERT_EQ(dialog->Memo1->toPlainText(), "Ocorreu um erro inesperado.\nfalha desconhecida");
    dialog->Copiarinformaestcnicas1Click();
    // The technical part holds the raw text alone, without the general first line that the memo
    // shows.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "****** Mensagem Exibida ******\n"
              "Ocorreu um erro inesperado.\n"
              "falha desconhecida\n"
              "\n"
              "****** Mensagem Técnica ******\n"
              "falha desconhecida\n");
}

TEST_P(TF_ErroTest, TheAccountingFailureOpensTheReportInsteadOfTheDialog) {
    // An ordinary error comes first as a baseline: its dialog count of 1 and its technical text
    // must be unchanged after the accounting failure.
    translate("anterior");
    addPendingInconsistency("Conta contábil não cadastrada");
    addPendingInconsistency("Histórico padrão inexistente");
    translate("Falha na integração: CTB_ONLINE-0001");
    EXPECT_EQ(probe.created, 1);
    EXPECT_EQ(probe.rowsSeen, 2u);  // stored by grava_inconsistencia before the list opened
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(prompter->count("dialog"), 1);  // only the earlier error
    EXPECT_EQ(dialog->sMensagemTecnica, "anterior");
    EXPECT_EQ(count("kirva_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count("kirva_fis.inconsistencia_contabil_pendente"), 0);
}

// Another workstation's session (another connection on one SQLite file) has
// stored inconsistencies for its own report and found more: this session's
// report lists only its own, and its clean-up leaves the others' alone.
TEST_P(TF_ErroTest, TheAccountingPathListsAndClearsOnlyThisSessionsRows) {
    // A second connection is a session of its own, so it gets its own run and otherCount helpers;
    // exec and count work on the fixture's session.
    auto other = db::Connection::open(url);
    const auto run = [&](const std::string& sql) {
        db::Query q(other);
        q.setSql(sql);
        return q.execute();
    };
    const auto otherCount = [&](const std::string& table) {
        db::Query q(other);
        q.setSql("select count(*) N from " + table);
        q.open();
        return q.field("N").asInteger();
    };
    // Two rows for the other session against one for this session: a report that mixed them would
    // see 3 instead of 1.
    for (const char* description : {"Conta inexistente", "Centro de custo inválido"})
        run(std::string("INSERT INTO kirva_fis.inconsistencia_contabil_pendente (chave, descricao_erro) "
                        "VALUES (20, '") +
            description + "')");
    // Stores the other session's two rows but leaves them pending, which is why both tables still
    // hold 2 for it at the end.
    run("BEGIN  KIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    addPendingInconsistency("Conta contábil não cadastrada");
    translate("CTB_ONLINE");
    EXPECT_EQ(probe.rowsSeen, 1u);
    EXPECT_EQ(count("kirva_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(otherCount("kirva_fis.inconsistencia_contabilizacao"), 2);
    EXPECT_EQ(otherCount("kirva_fis.inconsistencia_contabil_pendente"), 2);
}

TEST_P(TF_ErroTest, WithoutInconsistenciesNoScreenShowsAndTheTablesAreCleared) {
    translate("CTB_ONLINE");
    // The report is created even so, because its list has to be opened before it can be found
    // empty.
    EXPECT_EQ(probe.created, 1);
    EXPECT_EQ(probe.shown, 0);
    EXPECT_EQ(prompter->count("dialog"), 0);
    EXPECT_EQ(count("kirva_fis.inconsistencia_contabilizacao"), 0);
}

TEST_P(TF_ErroTest, TheClearingBlockRunsEvenWhenTheReportFails) {
    // One row is needed here: with an empty list the report would not be shown and so could not
    // fail.
    addPendingInconsistency("Conta contábil não cadastrada");
    probe.failOnShow = true;
    // The report's own exception still reaches the caller; the clean-up does not replace it.
    EXPECT_THROW(translate("CTB_ONLINE"), std::runtime_error);
    EXPECT_EQ(count("kirva_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count("kirva_fis.inconsistencia_contabil_pendente"), 0);
}

TEST_P(TF_ErroTest, TheSearchForTheAccountingMarkIsCaseSensitive) {
    translate("erro ctb_online");
    EXPECT_EQ(probe.created, 0);
    EXPECT_EQ(prompter->count("dialog"), 1);
}

TEST_P(TF_ErroTest, AFailingTranslationQueryIsNotCaughtByTheDialog) {
    // With no alias the translation query has no connection to run on, so the error leaves
    // Translate before a dialog opens.
    db::ConnectionRegistry::instance().removeAlias("Data_Base");
    EXPECT_THROW(translate("ORA-00001"), db::DbError);
    EXPECT_EQ(prompter->count("dialog"), 0);
}

KIRVA_INSTANTIATE_BACKENDS(TF_ErroTest);

TEST(TF_Erro, HasTheComponentsAndCaptionsOfTheDialog) {
    // Built outside the fixture and only inspected, so this test needs neither a database nor a
    // prompter.
    TF_Erro dialog;
    EXPECT_EQ(dialog.size(), QSize(479, 208));
    EXPECT_EQ(dialog.windowTitle(), "Mensagem");
    EXPECT_TRUE(dialog.Memo1->isReadOnly());
    EXPECT_EQ(dialog.SpeedButton1->text(), "&OK");
    ASSERT_EQ(dialog.PopupMenu1->actions().size(), 2);
    EXPECT_EQ(dialog.PopupMenu1->actions()[0]->text(), "Copiar informações técnicas");
    EXPECT_EQ(dialog.Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
}

}  // namespace
}  // namespace kirva::data
