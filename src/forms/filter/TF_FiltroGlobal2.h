#pragma once
// TF_FiltroGlobal2 (C_FiltroGlobal2): the criteria filter of an entry-grid
// screen. The caller loads Q_Criterio with its saved criteria, calls Filtro
// with its main query and, when OK is true afterwards, saves the criteria back.
// On OK the rows become a WHERE clause placed at the query's WHERE marker,
// before its ORDER BY part; the statement is test-run ("AND 1 = 0") and, if
// valid, the query reopens with it and its parameter values (by position).
//
// Each criteria row is edited in DBCtrlGrid1: the current row carries the
// editors DBComboBox3 (connector), DBComboBox1 (field), DBComboBox2
// (operator), DBEdit1 (VALOR1) and DBEdit2 (VALOR2, read-only unless ENTRE).
// Tab and the arrow keys move between cells and rows; DBNavigator1 inserts
// (Ins) and deletes (Ctrl+Del) rows.

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "db/Dataset.h"
#include "db/Query.h"
#include "ui/DatasetModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QFrame;

namespace kirva::forms {

class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    void Filtro(db::Dataset& MTable);
    bool TestaCriterio(db::Query& query);

    // Handlers.
    void Q_CriterioAfterInsert();
    void DBEdit1Click();
    void DBEdit2Click();
    void DBComboBox2Change();
    void B_OK1Click();
    void B_Cancela1Click();

    // Components.
    QFrame* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QWidget* DBNavigator1;
    QToolButton* DBNavigator1Insert;
    QToolButton* DBNavigator1Delete;
    QTableView* DBCtrlGrid1;
    db::Dataset Q_Criterio;
    std::unique_ptr<ui::DatasetModel> DS_Criterio;
    db::Query QryTeste;

    // The editors of the current row (null while none is open).
    QComboBox* DBComboBox3() const;
    QComboBox* DBComboBox1() const;
    QComboBox* DBComboBox2() const;
    QLineEdit* DBEdit1() const;
    QLineEdit* DBEdit2() const;

    // Field names offered by DBComboBox1 (the filtered query's fields).
    const QStringList& fieldNames() const { return fieldNames_; }

    std::vector<db::Parameter> ParametersValues;
    QString CampoDefault;
    bool OK = false;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void openRowEditors(int row);
    void closeRowEditors();
    void applyEditorRules();
    void insertRow();
    void deleteRow();
    bool buildAndApply(db::Dataset& MTable);
    template <class T>
    T* editor(int column) const;

    QStringList fieldNames_;
    int editorRow_ = -1;
};

}  // namespace kirva::forms
