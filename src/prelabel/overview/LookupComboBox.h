#pragma once
// The line box: a drop-down list over the rows of a dataset (the text of one
// field shown, the row chosen moves the dataset) that reports closeUp each time
// its list closes, with or without a new choice, after the choice has moved
// the dataset. A choice made with the arrow keys on the closed box counts as
// a list that opened and closed.

#include <QComboBox>
#include <string>

#include "db/Dataset.h"

namespace kirva::prelabel {

class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    LookupComboBox(db::Dataset& listSource, std::string keyField, std::string listField,
                   QWidget* parent = nullptr);

    // Refills the list from the dataset's rows (call after it opens).
    void reload();
    // Shows the row whose key field holds this value (none: empty box).
    void setKeyValue(double key);
    double keyValue() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void closeUp();

private:
    void chosen(int index);

    db::Dataset& listSource_;
    std::string keyField_;
    std::string listField_;
    bool popupOpen_ = false;
};

}  // namespace kirva::prelabel
