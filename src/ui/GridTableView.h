#pragma once
// A grid table view with a footer row: a summary (the row count) shown under
// one column, as "Total:" followed by the count with thousands separators.

#include <QLabel>
#include <QTableView>

namespace kirva::ui {

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The column under which the footer shows its count.
    void setFooterColumn(int column);
    void setFooterPrefix(const QString& prefix);
    QString footerText() const { return footer_->text(); }
    QLabel* footer() const { return footer_; }

    // "Total:" + 1.234 (the display format "Total:,0").
    static QString countText(const QString& prefix, long long count);

protected:
    void updateGeometries() override;

private:
    void refreshFooter();
    QLabel* footer_;
    int footerColumn_ = 0;
    QString prefix_ = "Total:";
};

}  // namespace kirva::ui
