#pragma once
// A banded grid table view: a grid table view whose columns are gathered
// under bands, captions drawn in a row above the column headers. Columns that
// belong to no band sit under an empty band cell. Hiding a column hides it
// from the listing too (listings of a banded view take only visible columns).

#include <QString>
#include <vector>

#include "ui/GridTableView.h"

namespace kirva::ui {

class BandHeader;

class GridBandedTableView : public GridTableView {
    Q_OBJECT
public:
    explicit GridBandedTableView(QWidget* parent = nullptr);

    // A new band; returns its index.
    int addBand(const QString& caption);
    void setBandCaption(int band, const QString& caption);
    QString bandCaption(int band) const;
    int bandCount() const { return static_cast<int>(bands_.size()); }
    void setColumnBand(int column, int band);
    int columnBand(int column) const;  // -1: none
    // The band's span in viewport coordinates (empty when none of its columns shows).
    QRect bandRect(int band) const;

protected:
    void updateGeometries() override;

private:
    friend class BandHeader;
    std::vector<QString> bands_;
    std::vector<int> columnBands_;
    BandHeader* bandHeader_;
};

}  // namespace kirva::ui
