/*
 * Creates the cell editors of a criteria row and carries values between them and the model. User
 * input emits commitData, which makes the view call setModelData; a change in the model comes back
 * through setEditorData. The operator callback runs after its commit, so it finds the new operator
 * already stored.
 */
#include "forms/filter/CriteriaDelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "forms/filter/CriteriaClause.h"

namespace kirva::forms {

// The list is not owned and must outlive the delegate. It is read when a field box is created, so
// later changes reach new boxes only.
CriteriaDelegate::CriteriaDelegate(const QStringList* fields, QObject* parent)
    : QStyledItemDelegate(parent), fields_(fields) {}

const char* CriteriaDelegate::editorName(int column) {
    static const char* names[] = {"DBComboBox3", "DBComboBox1", "DBComboBox2", "DBEdit1", "DBEdit2"};
    return column >= 0 && column < 5 ? names[column] : "";
}

QWidget* CriteriaDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* self = const_cast<CriteriaDelegate*>(this);
    if (index.column() >= Valor1) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(editorName(index.column()));
        edit->setFrame(false);
        // textEdited fires for typing but not for setText, so filling the box from the model does
        // not commit again.
        connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
        return edit;
    }
    auto* combo = new QComboBox(parent);  // list only: no free typing
    combo->setObjectName(editorName(index.column()));
    combo->setFrame(false);
    if (index.column() == Conector) combo->addItems({"E", "OU"});
    if (index.column() == Campo) combo->addItems(*fields_);
    if (index.column() == Operador)
        for (const auto& word : operatorWords()) combo->addItem(QString::fromStdString(word));
    const bool isOperator = index.column() == Operador;
    connect(combo, &QComboBox::activated, self, [self, combo, isOperator] {
        emit self->commitData(combo);
        if (isOperator && self->operatorChanged) self->operatorChanged();
    });
    return combo;
}

void CriteriaDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString value = index.data(Qt::EditRole).toString().trimmed();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The match ignores case. An unknown or empty value gives -1, which leaves the box without
        // a selection, and setModelData then writes nothing.
        combo->setCurrentIndex(combo->findText(value, Qt::MatchFixedString));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // setText moves the cursor to the end, so a box that already shows the value is left alone.
    if (edit != nullptr && edit->text() != value) edit->setText(value);
}

void CriteriaDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentText());
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) model->setData(index, edit->text());
}

}  // namespace kirva::forms
