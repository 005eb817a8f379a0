#pragma once
// The editors of a criteria row: list-only combo boxes for the connector, the
// field and the operator, line edits for the two values. Every change is
// committed at once, so the criteria rows always hold what the user sees.

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace kirva::forms {

class CriteriaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Column { Conector = 0, Campo, Operador, Valor1, Valor2 };

    CriteriaDelegate(const QStringList* fields, QObject* parent);

    // Runs after the operator box changed by the user (DBComboBox2Change).
    std::function<void()> operatorChanged;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    static const char* editorName(int column);

private:
    const QStringList* fields_;
};

}  // namespace kirva::forms
