/*
 * Adapts the shared search dialog through overrides. Open wraps the caller's statement as a
 * subselect and hands the lines to openLines, and the hooks adjust search columns, grid, focus and
 * what follows a search. One helper recognises ROWID, so combo box and grid leave out the same
 * columns.
 */
#include "forms/search/TF_PesquisaGlobal5.h"

namespace kirva::forms {

namespace {

bool isRowId(const QString& name) { return name.compare("ROWID", Qt::CaseInsensitive) == 0; }

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaGlobal2(parent, "F_PesquisaGlobal5", "B_Localiza") {
    // Must be set before retranslateUi, which writes the button's caption.
    B_Localiza = SearchButton;
    B_Localiza->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    retranslateUi();
}

void TF_PesquisaGlobal5::retranslateUi() {
    TF_PesquisaGlobal2::retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
}

QStringList TF_PesquisaGlobal5::operatorWords() const {
    return {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
}

db::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style, const std::string& OrderField) {
    std::vector<std::string> lines{"SELECT * FROM (", SQL, ")", kWhereMarker, kOrderByMarker};
    const QString order = QString::fromStdString(OrderField).trimmed();
    // A blank order field adds no line.
    if (!order.isEmpty()) lines.push_back("ORDER BY " + quotedName(order.toStdString()));
    return openLines(lines, ResultField, DefaultField, DefaultOperator, Style);
}

void TF_PesquisaGlobal5::filterSearchColumns() {
    // Runs backwards because removing an item shifts only later ones, already checked.
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (isRowId(ComboBox1->itemText(i))) ComboBox1->removeItem(i);
}

void TF_PesquisaGlobal5::afterQueryOpen() {
    TF_PesquisaGlobal2::afterQueryOpen();
    if (DataSource1 == nullptr) return;
    // Writes the flag for visible columns too, so one hidden under an earlier statement can show
    // again.
    for (int column = 0; column < DataSource1->columnCount(); ++column)
        DBGrid1->setColumnHidden(column, isRowId(QString::fromStdString(DataSource1->column(column).field)));
}

void TF_PesquisaGlobal5::FormShow() {
    if (wordSearch_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::afterSearch() {
    TF_PesquisaGlobal2::afterSearch();
    if (Query().recordCount() == 1) B_OK->click();
}

void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

}  // namespace kirva::forms
