// The grouping proxy: levels by the grouping columns' values in ascending
// order, leaves in source order mapped both ways, rebuilt when the source's
// rows or a grouping value change; the model contract checked throughout.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStandardItemModel>

#include "prelabel/overview/GroupedRows.h"

namespace kirva::prelabel {
namespace {

QList<QStandardItem*> row(const char* family, const char* order, const char* product) {
    return {new QStandardItem(family), new QStandardItem(order), new QStandardItem(product)};
}

TEST(GroupedRows, GroupsByFamilyThenOrderAndMapsLeavesToTheirSourceRows) {
    QStandardItemModel source;
    source.setHorizontalHeaderLabels({"Família", "Ordem", "Produto"});
    source.appendRow(row("Suínos", "Nenhuma OP vinculada", "3001"));
    source.appendRow(row("Bovinos", "12", "1001"));
    source.appendRow(row("Bovinos", "Nenhuma OP vinculada", "1002"));
    source.appendRow(row("Bovinos", "12", "1009"));
    GroupedRows proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&source);
    EXPECT_EQ(proxy.rowCount(), 4);  // no grouping: the flat list
    proxy.setGroupColumns({0, 1});

    ASSERT_EQ(proxy.rowCount(), 2);
    const QModelIndex bovinos = proxy.index(0, 0);
    EXPECT_TRUE(proxy.isGroup(bovinos));
    EXPECT_EQ(bovinos.data().toString(), QString::fromUtf8("Família: Bovinos"));
    ASSERT_EQ(proxy.rowCount(bovinos), 2);
    const QModelIndex order12 = proxy.index(0, 0, bovinos);
    EXPECT_EQ(order12.data().toString(), "Ordem: 12");
    ASSERT_EQ(proxy.rowCount(order12), 2);
    EXPECT_EQ(proxy.index(0, 2, order12).data().toString(), "1001");
    EXPECT_EQ(proxy.index(1, 2, order12).data().toString(), "1009");
    EXPECT_EQ(proxy.mapToSource(proxy.index(1, 2, order12)), source.index(3, 2));
    EXPECT_EQ(proxy.mapFromSource(source.index(0, 1)).parent().parent(), proxy.index(1, 0));
    EXPECT_FALSE(proxy.mapToSource(order12).isValid());
    EXPECT_EQ(proxy.headerData(2, Qt::Horizontal).toString(), "Produto");

    source.item(0, 0)->setText("Bovinos");  // a grouping value changes: one family left
    EXPECT_EQ(proxy.rowCount(), 1);
    EXPECT_EQ(proxy.rowCount(proxy.index(0, 0)), 2);
    source.item(1, 2)->setText("1001-A");  // another cell passes through
    EXPECT_EQ(proxy.index(0, 2, proxy.index(0, 0, proxy.index(0, 0))).data().toString(), "1001-A");
    source.removeRows(0, 4);
    EXPECT_EQ(proxy.rowCount(), 0);
}

}  // namespace
}  // namespace kirva::prelabel
