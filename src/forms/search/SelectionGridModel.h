#pragma once
// The model under TF_PesquisaGlobal5Report's table view: eleven columns bound
// to fields by the dialog. Column 0 shows the selection field as a check box
// (1 checked, 0 not) that the user ticks; the mark is posted to the dialog's
// query in memory. Rows whose active flag is not "1" are drawn in red while
// the active/inactive filter is shown.

#include "ui/DatasetModel.h"

namespace kirva::forms {

class SelectionGridModel : public ui::DatasetModel {
    Q_OBJECT
public:
    SelectionGridModel(db::Dataset& dataset, std::vector<ui::ColumnBinding> columns, QObject* parent);

    std::string activeField;  // empty: every row black
    int checkColumn = 0;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    bool isMarked(int row) const;
    // Sets the row's selection field (edit, set, post).
    void setMark(int row, bool marked);
    // Black, or red for a row whose active flag text is not "1".
    QColor textColour(int row) const;

private:
    int fieldOf(int column) const;
    db::Dataset& rows_;
};

}  // namespace kirva::forms
