// Every form of the framework carries its form name as objectName and every
// named component is a child with its name, so tests and automation find it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <functional>
#include <memory>

#include "forms/entrygrid/TF_EntryGrid5.h"
#include "forms/filter/TF_FiltroGlobal2.h"
#include "forms/listing/TF_Listagem5.h"
#include "forms/search/TF_PesquisaGlobal.h"
#include "forms/search/TF_PesquisaGlobal2.h"
#include "forms/search/TF_PesquisaGlobal5.h"
#include "forms/search/TF_PesquisaGlobal5Report.h"
#include "support/DatabaseFixture.h"

namespace kirva::forms {
namespace {

using ComponentNames = test::DatabaseTest;

// A form's expected name, a factory and the names to look for inside it. The factory lets the loop
// build a form only when its turn comes and destroy it before the next one, and returning QObject
// lets dialogs and report forms share one table.
struct FormNames {
    const char* form;
    std::function<std::unique_ptr<QObject>()> make;
    QStringList components;
};

// Builds each form in turn without showing it, so the names must be there straight after
// construction, or after the extra steps its factory takes. The check runs one way: a listed name
// that is absent fails, while a named child left out of the list goes unnoticed. A component added
// to a form therefore has to be added here too.
TEST_P(ComponentNames, EveryFormAndNamedComponentCarriesItsName) {
    // The 16 names that F_PesquisaGlobal2 and F_PesquisaGlobal5 have in common; each adds one
    // button of its own, so 17 are checked for either. F_PesquisaGlobal5Report spells out its own
    // list because it has cxGrid1 in place of DBGrid1.
    const QStringList searchBar = {"B_OK",          "B_Cancela",   "Panel1",         "ComboBox1",
                                   "ComboBox2",     "Word_Search", "RadioMaiuscula", "RadioMinuscula",
                                   "RadioIdentico", "PopupMenu1",  "Pesquisar1",     "OK1",
                                   "Cancela1",      "PopupMenu2",  "Localizar1",     "DBGrid1"};
    const FormNames forms[] = {
        {"F_EntryGrid5",
         [] { return std::make_unique<TF_EntryGrid5>(); },
         {"Template_Panel1",
          "Panel_ToolBar",
          "Panel_TopToolBar",
          "ToolBar1",
          "Bevel_Panel",
          "Template_Separator1",
          "B_Novo",
          "B_Altera",
          "B_Exclui",
          "Template_Separator2",
          "B_Localiza",
          "B_Pesquisa_Principal",
          "B_Filtro",
          "B_Print",
          "Template_Separator3",
          "B_Sair",
          "PopupMenu1",
          "Novo1",
          "Altera1",
          "Exclui1",
          "N1",
          "Filtro1",
          "Imprime1",
          "N2",
          "Sair1"}},
        {"F_FiltroGlobal2",
         [] {
             // The row editors exist on the current criteria row.
             auto dialog = std::make_unique<TF_FiltroGlobal2>();
             // The criterion is appended and posted first so that the control grid has a row 0 to
             // make current. Without a current row the lookups of the row editors, such as
             // DBComboBox3 and DBEdit1, would find nothing.
             dialog->Q_Criterio.append();
             dialog->Q_Criterio.post();
             dialog->DBCtrlGrid1->setCurrentIndex(dialog->DBCtrlGrid1->model()->index(0, 0));
             return dialog;
         },
         {"B_OK", "B_Cancela", "Label5", "Label1", "Label2", "Label3", "DBNavigator1", "DBCtrlGrid1",
          "DBComboBox3", "DBComboBox1", "DBComboBox2", "DBEdit1", "DBEdit2"}},
        {"F_PesquisaGlobal",
         [] { return std::make_unique<TF_PesquisaGlobal>(); },
         {"B_OK", "B_Cancela", "B_Localiza", "Panel1", "Word_Search", "DBGrid1", "PopupMenu1", "OK1",
          "Cancela1", "Pesquisar1", "PopupMenu2", "Pesquisar2"}},
        {"F_PesquisaGlobal2", [] { return std::make_unique<TF_PesquisaGlobal2>(); },
         searchBar + QStringList{"B_Pesquisa"}},
        {"F_PesquisaGlobal5", [] { return std::make_unique<TF_PesquisaGlobal5>(); },
         searchBar + QStringList{"B_Localiza"}},
        {"F_PesquisaGlobal5Report",
         [] { return std::make_unique<TF_PesquisaGlobal5Report>(); },
         {"B_OK",
          "B_Cancela",
          "B_Localiza",
          "B_Tabela",
          "Panel1",
          "ComboBox1",
          "ComboBox2",
          "Word_Search",
          "RadioMaiuscula",
          "RadioMinuscula",
          "RadioIdentico",
          "pnlAtivo",
          "chkAtivos",
          "chkInativos",
          "pnlMultiplasSelecao",
          "b_SelecionarTodos",
          "b_DesmarcarTodos",
          "b_InverterSelecao",
          "cxGrid1",
          "cxGrid1DBTableView1",
          "grdColunSelecionado",
          "cxGrid1DBTableView1Column2",
          "cxGrid1DBTableView1Column10",
          "grdAtivo",
          "PopupMenu1",
          "Pesquisar1",
          "OK1",
          "Cancela1",
          "PopupMenu2",
          "Localizar1"}},
        {"F_Listagem5",
         [] { return std::make_unique<TF_Listagem5>(); },
         {"QRBand2", "QRImage1", "QRLabel1", "QRShape2", "QRBand4", "QRLabel4", "QRLabel5", "QRSysData1",
          "QRLabel6", "QRSysData2", "ShapeRodape", "ColumnHeaderBand1", "DetailBand1"}},
        {"F_Relatorio_Default5",
         [] { return std::make_unique<TF_Relatorio_Default5>(); },
         {"QRBand2", "QRImage1", "QRLabel1", "QRShape2", "QRBand4", "QRLabel4", "QRLabel5", "QRSysData1",
          "QRLabel6", "QRSysData2", "ShapeRodape"}},
    };
    for (const FormNames& f : forms) {
        // Adds the form's name to a failure, since several forms share component names such as
        // B_OK.
        SCOPED_TRACE(f.form);
        const std::unique_ptr<QObject> form = f.make();
        EXPECT_EQ(form->objectName(), f.form);
        // findChildren searches the whole tree below the form, so nesting does not matter. Exactly
        // one match is required: a missing component gives 0 and a name used twice gives 2. EXPECT
        // lets the loop go on, so one run reports every wrong name.
        for (const QString& name : f.components)
            EXPECT_EQ(form->findChildren<QObject*>(name).size(), 1) << name.toStdString();
    }
}

KIRVA_INSTANTIATE_BACKENDS(ComponentNames);

}  // namespace
}  // namespace kirva::forms
