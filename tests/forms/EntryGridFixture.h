/*
 * Gives the entry-grid tests a form whose record actions only count their calls, and a database
 * whose rows have known keys, dates and texts. SetUp fills the table before each test; the test
 * then creates a ProbeList, changes its SQL or the user's restrictions while it is still hidden,
 * and shows it. showForm() is the shortcut for tests that need keyboard focus.
 */
#pragma once
// A small list screen on TF_EntryGrid5 over the accounting-inconsistency
// table (numbers, dates and texts), five rows, on both backends.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "forms/entrygrid/TF_EntryGrid5.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/DbGrid.h"
#include "ui/GridTableView.h"

namespace kirva::forms::test {

inline constexpr const char* kProbeSql =
    "select CHAVE, DATA, ESPECIE, DOCUMENTO from kirva_fis.inconsistencia_contabilizacao\n"
    "/* Clausula WHERE */\n"
    "/* Clausula ORDER BY */\n"
    "ORDER BY CHAVE";

class ProbeList : public TF_EntryGrid5 {
public:
    // Grid and table view share one model, so both present the same dataset. B_Novo is counted
    // through its signal, the other two actions through overrides.
    ProbeList() {
        setObjectName("F_ProbeList");
        MainTable.query().setSql(kProbeSql);
        auto* model = setMainTableColumns({{"CHAVE", "Chave", Qt::AlignRight | Qt::AlignVCenter},
                                           {"DATA", "Data"},
                                           {"ESPECIE", "Espécie"},
                                           {"DOCUMENTO", "Documento"}});
        auto* layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(clientArea());
        edit->setObjectName("edit");
        grid = new ui::DbGrid(clientArea());
        grid->setObjectName("DBGrid1");
        grid->setModel(model);
        view = new ui::GridTableView(clientArea());
        view->setObjectName("cxGrid1DBTableView1");
        view->setModel(model);
        layout->addWidget(edit);
        layout->addWidget(grid);
        layout->addWidget(view);
        connect(B_Novo, &QToolButton::clicked, this, [this] { ++novo; });
    }
    void B_AlteraClick() override { ++altera; }
    void B_ExcluiClick() override { ++exclui; }
    QLineEdit* edit;
    ui::DbGrid* grid;
    ui::GridTableView* view;
    int novo = 0, altera = 0, exclui = 0;
};

class EntryGridTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the inserts
        // would still run.
        if (IsSkipped()) return;
        const char* rows[][3] = {
            {"1", "NF-e", "DOC-1"},   {"2", "NF-e", "DOC-2"},
            {"3", "CT-e", "O'Brien"}, {"4", "CT-e", "x') OR (1=1 --; /* y */"},
            {"5", "MDF-e", "DOC-5"},
        };
        int day = 1;
        for (const auto& row : rows) {
            auto q = query(
                "INSERT INTO kirva_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, "
                "documento) VALUES (1, :data, :chave, :especie, :documento)");
            // Keys 1 to 5 get 5, 10, 15, 20 and 25 February 2024. Binding stores the quotes and
            // comment marks in the texts unchanged.
            q.bindDateTime("data", db::TDateTime::fromParts(2024, 2, day++ * 5));
            q.bindFloat("chave", std::stod(row[0]));
            q.bindString("especie", row[1]);
            q.bindString("documento", row[2]);
            q.execute();
        }
    }

    std::unique_ptr<ProbeList> showForm() {
        auto form = createForm<ProbeList>();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The arguments are pasted in as SQL, so "null" stores a NULL. The delete leaves a single row
    // when a test calls this twice.
    void restrict(const char* noInsert, const char* noUpdate, const char* noDelete) {
        connection->setSessionUser("operador");
        exec("DELETE FROM kirva.usuario_restricao");
        exec(std::string(
                 "INSERT INTO kirva.usuario_restricao (usuario, no_insert, no_update, no_delete) VALUES "
                 "('OPERADOR', ") +
             noInsert + ", " + noUpdate + ", " + noDelete + ")");
    }

    // Column 0 is CHAVE in the probe's select; the keys come back in the dataset's current order.
    static std::vector<double> keys(db::Dataset& table) {
        std::vector<double> out;
        for (std::size_t r = 0; r < table.recordCount(); ++r) out.push_back(table.valueAt(r, 0).asDouble());
        return out;
    }

    kirva::test::ScopedPrompter prompter;
};

}  // namespace kirva::forms::test
