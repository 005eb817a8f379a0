/*
 * Keeps list index and dataset row number equal, so that a choice can move the dataset by its
 * index alone. reload() has to run again after the dataset's rows change, or the two drift apart.
 */
#include "prelabel/overview/LookupComboBox.h"

#include <QTimer>

namespace kirva::prelabel {

LookupComboBox::LookupComboBox(db::Dataset& listSource, std::string keyField, std::string listField,
                               QWidget* parent)
    : QComboBox(parent),
      listSource_(listSource),
      keyField_(std::move(keyField)),
      listField_(std::move(listField)) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, &LookupComboBox::chosen);
}

void LookupComboBox::reload() {
    const QSignalBlocker quiet(this);
    clear();
    if (!listSource_.active()) return;
    const int key = listSource_.fieldIndex(keyField_);
    const int text = listSource_.fieldIndex(listField_);
    for (std::size_t row = 0; row < listSource_.recordCount(); ++row)
        addItem(QString::fromStdString(listSource_.valueAt(row, static_cast<std::size_t>(text)).asString()),
                listSource_.valueAt(row, static_cast<std::size_t>(key)).asDouble());
    // Adding to an empty box selects its first item; -1 leaves it blank until setKeyValue names a
    // row.
    setCurrentIndex(-1);
}

void LookupComboBox::setKeyValue(double key) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(key));
}

// 0 stands for no choice.
double LookupComboBox::keyValue() const { return currentIndex() < 0 ? 0 : currentData().toDouble(); }

void LookupComboBox::showPopup() {
    popupOpen_ = true;
    QComboBox::showPopup();
}

// A choice in the list is reported (activated) right after the list hides:
// closeUp waits for it so the handler sees the row chosen.
void LookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (!popupOpen_) return;
    // Qt emits activated after hidePopup returns, so the zero timer fires once chosen() has moved
    // the dataset. Until then popupOpen_ stays true, which keeps chosen() from reporting the same
    // close a second time.
    QTimer::singleShot(0, this, [this] {
        popupOpen_ = false;
        emit closeUp();
    });
}

void LookupComboBox::chosen(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < listSource_.recordCount())
        listSource_.moveTo(static_cast<std::size_t>(index));
    if (!popupOpen_) emit closeUp();
}

}  // namespace kirva::prelabel
