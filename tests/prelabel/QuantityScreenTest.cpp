// Quantity pre-labels typed and printed by keyboard to a fake TCP printer on
// the demo plant, both backends: the bytes at the printer, the rows' states,
// nothing recorded, the scratch table emptied; rows that cannot be saved; an
// inactive or missing layout warned once per row.

#include <QTest>

#include "PreLabelScreenFixture.h"
#include "prelabel/quantity/TF_PreEtiquetaQuantidade.h"
#include "support/FakeTcpPrinter.h"
#include "ui/GridTableView.h"

namespace kirva::prelabel {
namespace {

class QuantityScreenTest : public PreLabelScreenTest {
protected:
    // Opens the quantity screen from the overview (line 03) by keyboard and runs `work` in it.
    void withQuantityScreen(const std::string& port,
                            const std::function<void(TF_PreEtiquetaQuantidade&)>& work) {
        overview = showOverview("Linha 03");
        overview->ComboBox1->setEditText(QString::fromStdString(port));
        prompter->onDialog = [&](QDialog& dialog) {
            auto* screen = qobject_cast<TF_PreEtiquetaQuantidade*>(&dialog);
            ASSERT_NE(screen, nullptr);
            work(*screen);
            dialog.close();  // B_Sair / Esc
        };
        QTest::keyClick(overview->B_Filtro, Qt::Key_Space);
    }

    // Types one row: piece count, Enter, label count, Enter; then Down and Home for the next row.
    // Keys go where the focus is, as a keyboard's do (the first digit opens the cell's editor).
    static void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(QApplication::focusWidget(), *c);
            settle();
        }
    }
    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        settle();
    }

    // Types one row: piece count, Enter, label count, Enter; then Down and Home for the next row.
    static void typeRow(const char* numero, const char* gerar, bool more) {
        type(numero);
        key(Qt::Key_Return);
        type(gerar);
        key(Qt::Key_Return);
        if (more) {
            key(Qt::Key_Down);  // a new row under the last one
            key(Qt::Key_Home);  // its first cell
        }
    }

    static std::vector<std::string> column(TF_PreEtiquetaQuantidade& screen, const std::string& field) {
        std::vector<std::string> texts;
        const int c = screen.DS_MainTable->columnOfField(field);
        for (int row = 0; row < screen.DS_MainTable->rowCount(); ++row)
            texts.push_back(screen.DS_MainTable->index(row, c).data().toString().toStdString());
        return texts;
    }

    static void print(TF_PreEtiquetaQuantidade& screen) {
        ASSERT_TRUE(screen.B_Print->isEnabled());
        QTest::keyClick(screen.B_Print, Qt::Key_Space);
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : prompter.prompter->shown)
            if (shown.kind == "message") texts.push_back(shown.text.toStdString());
        return texts;
    }

    std::unique_ptr<TF_PreEtiqueta> overview;
};

TEST_P(QuantityScreenTest, RowsTypedByKeyboardPrintOneRequestEachAndRecordNothing) {
    test::FakeTcpPrinter printer;
    const long long preLabels = count("select count(*) from kirva_pcp.pre_etiqueta");
    const long long lots = count("select count(*) from kirva_pcp.lote_entrada");
    exec("insert into kirva.clausula_in (numero, chave, caracter) values (99, 0, 'left over')");
    prompter->answers = {ui::Button::Yes};
    withQuantityScreen(" " + printer.portString() + " ", [&](TF_PreEtiquetaQuantidade& screen) {
        EXPECT_EQ(screen.objectName(), "F_PreEtiquetaQuantidade");
        QStringList fields;
        for (int c = 0; c < screen.DS_MainTable->columnCount(); ++c)
            fields << screen.DS_MainTable->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        EXPECT_EQ(fields.join(","), "NUMERO,GERAR,SITUACAO");
        EXPECT_EQ(count("select count(*) from kirva.clausula_in"), 0);  // emptied at show
        EXPECT_EQ(column(screen, "SITUACAO"), (std::vector<std::string>{"Não enviado"}));
        EXPECT_FALSE(screen.B_Print->isEnabled());  // a new row is being typed
        for (QToolButton* hidden :
             {screen.B_Novo, screen.B_Altera, screen.B_Exclui, screen.B_Filtro, screen.B_Localiza})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        typeRow("10", "5", true);
        typeRow("12", "2", false);
        EXPECT_EQ(column(screen, "NUMERO"), (std::vector<std::string>{"10", "12"}));
        EXPECT_EQ(column(screen, "GERAR"), (std::vector<std::string>{"5", "2"}));
        print(screen);
        EXPECT_EQ(column(screen, "SITUACAO"), (std::vector<std::string>{"Enviado", "Enviado"}));
        const auto jobs = printer.waitForJobs(2);
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_NE(jobs[0].find("10 peças"), std::string::npos) << jobs[0];
        EXPECT_NE(jobs[0].find("^PQ5\n"), std::string::npos) << jobs[0];  // five labels of 10 pieces
        EXPECT_NE(jobs[1].find("12 peças"), std::string::npos) << jobs[1];
        EXPECT_NE(jobs[1].find("^PQ2\n"), std::string::npos) << jobs[1];
    });
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Deseja enviar os dados para impressora?", "Impressão finalizada"}));
    EXPECT_EQ(count("select count(*) from kirva.clausula_in"), 0);  // emptied at close
    EXPECT_EQ(count("select count(*) from kirva_pcp.pre_etiqueta"), preLabels);
    EXPECT_EQ(count("select count(*) from kirva_pcp.lote_entrada"), lots);
}

TEST_P(QuantityScreenTest, ARowWithoutCountsCannotBeSavedAndAnswerNoSendsNothing) {
    test::FakeTcpPrinter printer;
    prompter->answers = {ui::Button::No};
    withQuantityScreen(printer.portString(), [&](TF_PreEtiquetaQuantidade& screen) {
        typeRow("7", "0", false);
        EXPECT_EQ(screen.MainTable.state(), db::DatasetState::Insert);  // refused silently, still in edit
        EXPECT_FALSE(screen.B_Print->isEnabled());
        type("3");
        key(Qt::Key_Return);
        EXPECT_EQ(screen.MainTable.state(), db::DatasetState::Browse);
        print(screen);
        EXPECT_EQ(column(screen, "SITUACAO"), (std::vector<std::string>{"Não enviado"}));
    });
    EXPECT_EQ(messages(), (std::vector<std::string>{"Deseja enviar os dados para impressora?"}));
    EXPECT_EQ(printer.connections(), 0u);
}

TEST_P(QuantityScreenTest, AnInactiveOrMissingLayoutIsWarnedOncePerRowAndTheRowsFail) {
    struct Case {
        const char* change;
        const char* shownId;
    } cases[] = {
        {"update kirva_ven.layout_exp set ativo = 0 where id_layout_exp in "
         "(select id_layout_pre_etq_quantidade from kirva_pcp.linha_producao)",
         "2"},
        {"update kirva_pcp.linha_producao set id_layout_pre_etq_quantidade = null", ""},
    };
    test::FakeTcpPrinter printer;
    for (const Case& c : cases) {
        exec(c.change);
        prompter->shown.clear();
        prompter->answers = {ui::Button::Yes};
        withQuantityScreen(printer.portString(), [&](TF_PreEtiquetaQuantidade& screen) {
            typeRow("10", "5", true);
            typeRow("12", "2", false);
            print(screen);
            EXPECT_EQ(column(screen, "SITUACAO"),
                      (std::vector<std::string>{"Falha no envio", "Falha no envio"}));
        });
        const std::string warning =
            std::string("Layout (") + c.shownId +
            ") encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir "
            "com a copia!";
        EXPECT_EQ(messages(), (std::vector<std::string>{"Deseja enviar os dados para impressora?", warning,
                                                        warning, "Impressão finalizada"}));
    }
    EXPECT_EQ(printer.connections(), 0u);
}

KIRVA_INSTANTIATE_BACKENDS(QuantityScreenTest);

}  // namespace
}  // namespace kirva::prelabel
