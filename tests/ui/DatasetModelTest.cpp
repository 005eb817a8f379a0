/*
 * Runs the grid's models and views against a real dataset on each instantiated database backend.
 * The fixture loads five rows, and each test builds its own models over that one dataset. Changes
 * then go in from either side, through dataset calls, setData or key presses, and the checks look
 * at the other side. The row numbers in the tests rest on the query's order by CHAVE, which puts
 * key n at row n - 1 until something is inserted or deleted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "db/Dataset.h"
#include "support/DatabaseFixture.h"
#include "support/ModelChecker.h"
#include "ui/DatasetModel.h"
#include "ui/GridTableView.h"
#include "ui/GroupedGridView.h"
#include "ui/GroupingProxyModel.h"
#include "ui/NumberFormat.h"

namespace kirva::ui {
namespace {

// Five rows over three kinds (a grouping column), a check-box column and an editable number.
class DatasetModelTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the connection.
        if (IsSkipped()) return;
        const char* rows[][3] = {{"1", "NF-e", "1234.5"},
                                 {"2", "CT-e", "10"},
                                 {"3", "NF-e", "7"},
                                 {"4", "MDF-e", "0.25"},
                                 {"5", "CT-e", "1000000"}};
        // The third item goes into codigo_empresa, which the query below reads back as VALOR: key
        // 1 has the value 1234.5.
        for (const auto& r : rows)
            exec(std::string(
                     "INSERT INTO kirva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, "
                     "documento) VALUES (") +
                 r[2] + ", " + r[0] + ", '" + r[1] + "', 'DOC-" + r[0] + "')");
        dataset = std::make_unique<db::Dataset>(connection);
        // SEL is a constant 0 in the query, not a stored column, so each row starts unchecked.
        dataset->query().setSql(
            "select 0 SEL, CHAVE, ESPECIE, CODIGO_EMPRESA VALOR from kirva_fis.inconsistencia_contabilizacao "
            "order by CHAVE");
        // Edits are held in the dataset, which is what lets cancelUpdates() bring back the five
        // original rows later.
        dataset->setCachedUpdates(true);
        dataset->open();
    }

    // The order fixes the column numbers used throughout: 0 SEL, 1 CHAVE, 2 ESPECIE, 3 VALOR. Of
    // the two flags, the first makes a column editable and the second makes it a check box. {2,
    // true} is two decimals with grouping.
    std::vector<ColumnBinding> columns() const {
        return {{"SEL", "", Qt::AlignCenter, {}, true, true},
                {"CHAVE", "Chave"},
                {"ESPECIE", "Espécie"},
                {"VALOR",
                 "Valor",
                 Qt::AlignRight | Qt::AlignVCenter,
                 {2, true},
                 true,
                 false,
                 QColor(0xFF, 0xF8, 0xB3)}};
    }

    // The models built on it are locals of the test bodies, so they are destroyed before it.
    std::unique_ptr<db::Dataset> dataset;
};

TEST(NumberFormat, BrazilianSeparatorsFixedDecimalsAndGrouping) {
    EXPECT_EQ(formatNumber(1234567.891, {2, true}), "1.234.567,89");
    // With no decimals the half rounds up, from 1234567.5 to 1.234.568.
    EXPECT_EQ(formatNumber(1234567.5, {0, true}), "1.234.568");
    EXPECT_EQ(formatNumber(1234.5, {2, false}), "1234,50");
    EXPECT_EQ(formatNumber(-0.5, {1, true}), "-0,5");
    // -1 keeps the decimals the value has, still with the comma and the grouping.
    EXPECT_EQ(formatNumber(1234.25, {-1, true}), "1.234,25");
    EXPECT_EQ(formatNumber(1234.25, {}), "1234.25");  // the layer's own conversion
}

TEST_P(DatasetModelTest, TwoModelsAndAGroupingFollowEveryChangeOfOneDataset) {
    // The collected messages are static and outlive a checker, so those of an earlier test would
    // count here.
    test::ModelChecker::clear();
    test::ModelChecker checker;
    auto first = std::make_unique<DatasetModel>(*dataset, columns());
    DatasetModel second(*dataset, columns());
    GroupingProxyModel groups;
    groups.setSourceModel(&second);
    // Groups by ESPECIE. The groups come out in name order, so NF-e is group 2 although key 1
    // comes first in the dataset.
    groups.setGroupColumns({2});
    checker.watch(first.get());
    checker.watch(&second);
    checker.watch(&groups);
    QSignalSpy inserted(&second, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&second, &QAbstractItemModel::rowsRemoved);

    EXPECT_EQ(second.rowCount(), 5);
    EXPECT_EQ(groups.rowCount(), 3);  // CT-e, MDF-e, NF-e
    EXPECT_EQ(groups.index(0, 0).data().toString(), "Espécie : CT-e");
    EXPECT_EQ(groups.rowCount(groups.index(2, 0)), 2);  // NF-e: keys 1 and 3, source order
    EXPECT_EQ(groups.index(1, 1, groups.index(2, 0)).data().toString(), "3");

    // Row 1 is key 2, so the new row lands between keys 1 and 2. Once it is posted as NF-e, that
    // group holds key 1, the new row and key 3.
    dataset->moveTo(1);
    dataset->insert();  // shown at once, before the current row
    EXPECT_EQ(second.rowCount(), 6);
    dataset->setValue("ESPECIE", db::Value("NF-e"));
    dataset->post();
    EXPECT_EQ(groups.rowCount(groups.index(2, 0)), 3);
    dataset->moveTo(0);
    dataset->append();
    dataset->cancel();  // the appended row goes again
    EXPECT_EQ(second.rowCount(), 6);
    // The text is read with a decimal comma. Row 2 is key 2 now, because the insert moved it down
    // by one.
    ASSERT_TRUE(second.setData(second.index(2, 3), "12,5"));  // posts at once
    EXPECT_DOUBLE_EQ(dataset->valueAt(2, 3).asDouble(), 12.5);
    EXPECT_FALSE(second.setData(second.index(2, 3), "doze"));
    EXPECT_FALSE(second.setData(second.index(2, 1), "9"));  // CHAVE is read-only
    // Six rows remain, so row 5 is the last one, key 5.
    dataset->moveTo(5);
    dataset->deleteRecord();
    // The insert and the append make two insertions; the cancelled append and the deletion make
    // two removals.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 2);

    // The tester has to go before its model, as it still points to it.
    checker.forget(first.get());
    first.reset();  // the other models keep their link
    dataset->cancelUpdates();
    EXPECT_EQ(second.rowCount(), 5);
    EXPECT_EQ(groups.rowCount(), 3);
    dataset->close();
    EXPECT_EQ(second.rowCount(), 0);
    EXPECT_EQ(groups.rowCount(), 0);
    dataset->open();
    // Group 0 is CT-e, with keys 2 and 5 again after the reopening.
    EXPECT_EQ(groups.rowCount(groups.index(0, 0)), 2);
    EXPECT_TRUE(checker.problems().isEmpty()) << checker.problems().join("\n").toStdString();
}

TEST_P(DatasetModelTest, RolesCarryFormatsCheckBoxesHighlightsAndFieldNames) {
    DatasetModel model(*dataset, columns());
    EXPECT_EQ(model.index(0, 3).data().toString(), "1.234,50");
    EXPECT_EQ(model.index(4, 3).data().toString(), "1.000.000,00");
    // The edit role gives the plain value, without the grouping and the padded decimals of the
    // display text.
    EXPECT_EQ(model.index(0, 3).data(Qt::EditRole).toString(), "1234.5");
    EXPECT_EQ(model.index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xF8, 0xB3));
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    const QStringList fields = {"SEL", "CHAVE", "ESPECIE", "VALOR"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, DatasetModel::FieldNameRole).toString(), fields[c]);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Chave");
}

TEST_P(DatasetModelTest, TheGridIsKeyboardFirst) {
    DatasetModel model(*dataset, columns());
    GridTableView view;
    view.setModel(&model);
    view.resize(500, 300);
    view.show();
    QApplication::setActiveWindow(&view);
    // The editor is reached below through focusWidget(), which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    // Space toggles the check box of the current row.
    view.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(dataset->recNo(), 1u);  // the view's row is the dataset's
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(dataset->valueAt(1, 0).asDouble(), 1.0);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(dataset->valueAt(1, 0).asDouble(), 0.0);

    // Typing starts an edit; Enter commits and moves on to the next cell.
    view.setEnterMovesToNextCell(true);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    ASSERT_EQ(view.currentIndex(), model.index(1, 3));
    // The first digit goes to the view and opens the editor with it; the second goes to the
    // focused editor, which makes 42.
    QTest::keyClick(&view, Qt::Key_4);
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the delegate closes its editor through the event loop
    EXPECT_EQ(dataset->valueAt(1, 3).asDouble(), 42.0);
    EXPECT_EQ(dataset->state(), db::DatasetState::Browse);
    EXPECT_EQ(view.currentIndex(), model.index(2, 0));  // wrapped to the next row
    // No editor is open this time, so Enter only moves on.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.currentIndex(), model.index(2, 1));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.currentIndex(), model.index(2, 2));
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(dataset->recNo(), 1u);

    // Moving the dataset moves the view; Down on the last row appends when asked to.
    dataset->last();
    EXPECT_EQ(view.currentIndex().row(), 4);
    view.setAppendFromLastRow(true);
    QTest::keyClick(&view, Qt::Key_Down);
    // The appended row counts before it is posted: it is row 5, the current one, and the footer
    // includes it.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(dataset->state(), db::DatasetState::Insert);
    EXPECT_EQ(view.currentIndex().row(), 5);
    EXPECT_EQ(view.footerText(), "Total:6");
}

TEST_P(DatasetModelTest, TheGroupedGridStaysExpandedAndFollowsTheDataset) {
    DatasetModel model(*dataset, columns());
    GroupingProxyModel groups;
    groups.setSourceModel(&model);
    groups.setGroupColumns({2});
    GroupedGridView view;
    view.setModel(&groups);
    // The group rows already show ESPECIE, so its column is hidden.
    view.setColumnHidden(2, true);
    view.resize(500, 300);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    for (int g = 0; g < 3; ++g) EXPECT_TRUE(view.isExpanded(groups.index(g, 0)));
    EXPECT_TRUE(view.isFirstColumnSpanned(0, {}));

    // The groups hold keys 2 and 5, then 4, then 1 and 3, so this row is the only child of group
    // 1.
    dataset->moveTo(3);  // key 4, the only MDF-e row
    EXPECT_EQ(view.currentIndex().parent(), groups.index(1, 0));
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(dataset->valueAt(3, 0).asDouble(), 1.0);
    QTest::keyClick(&view, Qt::Key_Down);  // over the NF-e group row to its first row
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(dataset->recNo(), 0u);
    QTest::keyClick(&view, Qt::Key_Left);  // no collapsing by hand
    EXPECT_TRUE(view.isExpanded(groups.index(2, 0)));
    // Reloading the rows must leave the three groups expanded.
    dataset->refresh();
    for (int g = 0; g < 3; ++g) EXPECT_TRUE(view.isExpanded(groups.index(g, 0)));
    // Columns keep their model numbers, so VALOR is still 3 with column 2 hidden.
    EXPECT_EQ(view.fieldName(3), "VALOR");
}

// The TEST_P bodies run only through this instantiation; the NumberFormat test needs no database
// and runs once.
KIRVA_INSTANTIATE_BACKENDS(DatasetModelTest);

}  // namespace
}  // namespace kirva::ui
