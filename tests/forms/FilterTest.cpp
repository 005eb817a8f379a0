/*
 * Drives the filter dialog of a list form, by keyboard and by writing criteria rows directly, and
 * checks the statement, rows and saved criteria that follow. The dialog runs inside the call that
 * opens it: the prompter's onDialog hook fills Q_Criterio there, and dialogResults says how it
 * ends, so the hook has to be set before the opening click. An accepted run rewrites the part of
 * MainTable's statement between its two marker lines and keeps the criteria in Q_Criterio_Filtro2,
 * from which the next dialog starts. Cancelled, refused or failed runs must leave statement, rows
 * and saved criteria as they were.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "EntryGridFixture.h"
#include "db/DbError.h"
#include "db/StatementProbe.h"
#include "forms/filter/TF_FiltroGlobal2.h"

namespace kirva::forms::test {
namespace {

using Filter = EntryGridTest;

// The order of the members matters: runFilter writes them to Q_Criterio by position, 0 to 4. The
// tests read the saved criteria by the same positions, so valueAt(0, 2) is the operator and
// valueAt(0, 3) the first value.
struct Row {
    const char *conector, *campo, *operador, *valor1, *valor2;
};

// Runs the filter dialog of a shown form on these rows, accepted (or cancelled).
void runFilter(ProbeList& form, kirva::test::ScopedPrompter& prompter, const std::vector<Row>& rows,
               bool accept = true) {
    // Capturing by reference works because the hook runs inside B_FiltroClick() below, while rows
    // is still alive.
    prompter->onDialog = [&](QDialog& dialog) {
        auto& filter = static_cast<TF_FiltroGlobal2&>(dialog);
        while (!filter.Q_Criterio.isEmpty()) filter.Q_Criterio.deleteRecord();
        // The dialog opens with the criteria saved by the last accepted run, so they are deleted
        // first and the run holds these rows and no others.
        for (const auto& r : rows) {
            filter.Q_Criterio.append();
            const char* values[] = {r.conector, r.campo, r.operador, r.valor1, r.valor2};
            for (std::size_t i = 0; i < 5; ++i) filter.Q_Criterio.setValue(i, db::Value(values[i]));
            filter.Q_Criterio.post();
        }
    };
    // Assigning the list, rather than adding to it, drops any answer left over from an earlier
    // dialog.
    prompter->dialogResults = {accept ? QDialog::Accepted : QDialog::Rejected};
    // The whole dialog runs within this call, and a DbError from the new statement comes out of it
    // to the caller.
    form.B_FiltroClick();
    prompter->onDialog = nullptr;
}

// Returns the lines strictly between the first one containing from and the first one containing
// to, without the two marker lines. The result is empty when a marker is missing or to stands
// before from, so a filter that has lost its markers shows up as a failed comparison.
std::vector<std::string> between(const std::vector<std::string>& lines, const char* from, const char* to) {
    auto a = std::find_if(lines.begin(), lines.end(),
                          [&](const auto& l) { return l.find(from) != std::string::npos; });
    auto b = std::find_if(lines.begin(), lines.end(),
                          [&](const auto& l) { return l.find(to) != std::string::npos; });
    return a == lines.end() || b == lines.end() || a > b ? std::vector<std::string>{}
                                                         : std::vector<std::string>(a + 1, b);
}

// One form goes through four stages that build on each other: filter by keyboard, sort and cancel,
// accept an empty list, close. Each stage starts from the criteria and ordering the one before has
// left.
TEST_P(Filter, AUserFiltersSortsKeepsAndRemovesCriteriaWithTheKeyboard) {
    auto form = showForm();
    TF_FiltroGlobal2* seen = nullptr;
    prompter->onDialog = [&](QDialog& dialog) {
        auto& filter = static_cast<TF_FiltroGlobal2&>(dialog);
        seen = &filter;
        EXPECT_EQ(form->filterDialog(), &filter);
        // Qt reports a focus widget only for an active window, and the key clicks below rely on
        // QApplication::focusWidget().
        QApplication::setActiveWindow(&filter);
        // A failed ASSERT inside the hook returns from the lambda only; the test body goes on
        // after the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&filter));
        QTest::keyClick(&filter, Qt::Key_Insert);  // a new row: E, first field, IGUAL
        ASSERT_NE(filter.DBComboBox1(), nullptr);
        EXPECT_EQ(filter.DBComboBox1()->currentText(), "CHAVE");
        EXPECT_EQ(filter.DBComboBox2()->currentText(), "IGUAL");
        // Typing in a closed combo box selects by prefix, so DOC picks DOCUMENTO.
        QTest::keyClicks(filter.DBComboBox1(), "DOC");
        QTest::keyClick(filter.DBComboBox1(), Qt::Key_Tab);
        // The keys go to whichever widget Tab has reached, so the tab order from field to operator
        // to first value is tested along the way.
        QTest::keyClicks(QApplication::focusWidget(), "CON");  // CONTENDO
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), filter.DBEdit1());
        QTest::keyClicks(filter.DBEdit1(), "DOC-");
        QTest::keyClick(filter.DBEdit1(), Qt::Key_Tab);
        EXPECT_TRUE(filter.DBEdit2()->isReadOnly());  // only ENTRE takes a second value
        // The mnemonic works from any focused widget and ends the dialog through its own button,
        // so that result() holds a real decision.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !filter.isVisible(); }));  // a mnemonic animates its click
        prompter->dialogResults = {filter.result()};                        // what B_OK decided
    };
    QTest::keyClick(form->grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(seen, nullptr);
    // Rows 1, 2 and 5 are the ones whose document contains DOC-.
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{1, 2, 5}));
    // The first criterion gets no connector although its row carries E; WHERE stands on a line of
    // its own and the clause follows it.
    EXPECT_EQ(between(form->MainTable.query().lines(), "Clausula WHERE", "Clausula ORDER BY"),
              (std::vector<std::string>{"WHERE ", "  \"DOCUMENTO\" LIKE '%DOC-%'"}));
    // The form's own ordering stays the last line, since the filter is written above its marker.
    EXPECT_EQ(form->MainTable.query().lines().back(), "ORDER BY CHAVE");
    ASSERT_EQ(form->Q_Criterio_Filtro2.recordCount(), 1u);
    EXPECT_EQ(form->Q_Criterio_Filtro2.valueAt(0, 2).asString(), "CONTENDO");
    EXPECT_EQ(form->filterDialog(), nullptr);
    // The form forgets the dialog at once, but the object is deleted later through a posted event.
    // The QPointer is taken while the object still exists and turns null when it goes; sending the
    // DeferredDelete events by hand saves a return to the event loop.
    QPointer<QObject> released(seen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull());

    // A title click adds an ordering; cancelling the next run changes nothing.
    form->CliqueTitulo(form->grid, 3);
    // A copy, so that it can be compared after the next run.
    const auto sorted = form->MainTable.query().lines();
    prompter->onDialog = [&](QDialog& dialog) {
        auto& filter = static_cast<TF_FiltroGlobal2&>(dialog);
        EXPECT_EQ(filter.DBComboBox1()->currentText(), "DOCUMENTO");  // the saved criteria are back
        QApplication::setActiveWindow(&filter);
        // Deleting the row here touches the dialog's own list; the form's saved criterion must
        // survive the cancel.
        QTest::keyClick(&filter, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(filter.Q_Criterio.isEmpty());
    };
    prompter->dialogResults = {QDialog::Rejected};
    form->B_Filtro->click();
    EXPECT_EQ(form->MainTable.query().lines(), sorted);
    EXPECT_EQ(form->Q_Criterio_Filtro2.recordCount(), 1u);

    // Accepting an empty list removes the filter and its marker; the ordering stays.
    prompter->dialogResults = {QDialog::Accepted};
    // The hook from the cancelled run is still installed. It finds the saved criterion again,
    // deletes it with Ctrl+Delete, and this time the emptied list is accepted.
    form->B_Filtro->click();
    // All five rows are back, in document order: the DOC- rows 1, 2 and 5, then O'Brien (3), then
    // the document starting with x (4).
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{1, 2, 5, 3, 4}));
    EXPECT_EQ(form->Q_Criterio_Filtro2.recordCount(), 0u);
    const auto& lines = form->MainTable.query().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.find("Clausula WHERE") != std::string::npos; }),
              0);
    EXPECT_EQ(lines.back(), "ORDER BY \"DOCUMENTO\"");
    form->close();
    EXPECT_FALSE(form->Q_Criterio_Filtro2.active());  // closing discards the saved criteria
}

// Quotes, comment marks, semicolons and brackets in a value must be compared as plain text. Row 4
// has such a document, so a value that ended its literal early would change the keys found or
// bring up the error message.
TEST_P(Filter, TypedValuesNeverChangeTheStatement) {
    auto form = showForm();
    // DENTRO splits at commas, trims the items and drops quotes around them: "O'Brien, 'DOC-1'
    // ,DOC-5" finds 3, 1 and 5. ENTRE includes both ends, so A to O'Brien takes in row 3 but not
    // row 4, which sorts after it. An upper end of "DOC-2') OR (1=1 --" sorts just behind DOC-2
    // and gives 1 and 2. Number values may have blanks around them.
    struct Case {
        Row row;
        std::vector<double> keys;
    } cases[] = {
        {{"E", "DOCUMENTO", "IGUAL", "O'Brien", ""}, {3}},
        {{"E", "DOCUMENTO", "IGUAL", "x') OR (1=1 --; /* y */", ""}, {4}},
        {{"E", "DOCUMENTO", "CONTENDO", ") OR (1=1", ""}, {4}},
        {{"E", "DOCUMENTO", "CONTENDO", "'", ""}, {3, 4}},
        {{"E", "DOCUMENTO", "FINALIZADO", "*/", ""}, {4}},
        {{"E", "DOCUMENTO", "INICIADO", "x'", ""}, {4}},
        {{"E", "DOCUMENTO", "CONTENDO", "--", ""}, {4}},
        {{"E", "DOCUMENTO", "CONTENDO", ";", ""}, {4}},
        {{"E", "DOCUMENTO", "DENTRO", "O'Brien, 'DOC-1' ,DOC-5", ""}, {1, 3, 5}},
        {{"E", "DOCUMENTO", "DENTRO", "') OR (1=1", ""}, {}},
        {{"E", "DOCUMENTO", "INICIADO", "DOC-_", ""}, {1, 2, 5}},  // _ keeps its LIKE meaning
        {{"E", "DOCUMENTO", "ENTRE", "A", "O'Brien"}, {1, 2, 3, 5}},
        {{"E", "DOCUMENTO", "ENTRE", "DOC-1", "DOC-2') OR (1=1 --"}, {1, 2}},
        {{"E", "CHAVE", "DENTRO", "2, 4", ""}, {2, 4}},
        {{"E", "CHAVE", "MAIOR IGUAL", " 4 ", ""}, {4, 5}},
    };
    for (const auto& c : cases) {
        // Names the failing case, as they all run in one loop.
        SCOPED_TRACE(std::string(c.row.operador) + " " + c.row.valor1 + " " + c.row.valor2);
        runFilter(*form, prompter, {c.row});
        EXPECT_EQ(keys(form->MainTable), c.keys);
        // A refused value would leave the previous case's rows on screen, and neighbouring cases
        // often expect the same key 4. Requiring no message rules out such a false match.
        EXPECT_EQ(prompter->count("message"), 0);
    }
    // A number field refuses text: the message, and the screen keeps its rows and criteria.
    const auto before = form->MainTable.query().lines();
    // The state to be kept is that of the last case above, CHAVE MAIOR IGUAL " 4 ": rows 4 and 5,
    // and the saved text with its blanks.
    for (const char* value : {"1 OR 1=1", "1); DELETE FROM x; --", "abc"}) {
        runFilter(*form, prompter, {{"E", "CHAVE", "IGUAL", value, ""}});
        ASSERT_FALSE(prompter->shown.empty());
        EXPECT_EQ(prompter->shown.back().text, "Erro no Critério de Seleção!");
        EXPECT_EQ(form->MainTable.query().lines(), before);
        EXPECT_EQ(keys(form->MainTable), (std::vector<double>{4, 5}));
        EXPECT_EQ(form->Q_Criterio_Filtro2.valueAt(0, 3).asString(), " 4 ");
    }
    // Counts in the database itself, past any filter of the form.
    EXPECT_EQ(scalar("select count(*) from kirva_fis.inconsistencia_contabilizacao").asDouble(), 5.0);
}

// Checks the exact clause text for text, date and number fields together, then replaces that
// filter and tries values that must be refused.
TEST_P(Filter, ClausesFollowTheRowsOperatorsAndFieldTypes) {
    auto form = showForm();
    runFilter(*form, prompter,
              {{"OU", "ESPECIE", "IGUAL", "NF-e", "ignored"},
               {"OU", "DATA", "ENTRE", "01/02/2024", "12/2/2024"},
               {"E", "DOCUMENTO", "NULO", "abc", "def"},
               {"E", "CHAVE", "DIFERENTE", "2,0", ""}});
    // The OU of the first row leaves no trace, while later rows begin with OR or AND. IGUAL
    // ignores its second value and NULO both. Dates are written with two-digit days and months
    // (12/2/2024 becomes 12/02/2024), and the decimal comma is read, so "2,0" becomes 2.
    EXPECT_EQ(between(form->MainTable.query().lines(), "Clausula WHERE", "Clausula ORDER BY"),
              (std::vector<std::string>{"WHERE ", "  \"ESPECIE\" = 'NF-e'",
                                        "OR  \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND "
                                        "TO_DATE('12/02/2024', 'DD-MM-YYYY')",
                                        "AND  \"DOCUMENTO\" IS NULL ", "AND  \"CHAVE\" <> 2"}));
    // AND binds tighter than OR, so the last three clauses form one alternative. Row 2 is found
    // through the ESPECIE clause alone, which is why CHAVE <> 2 does not remove it.
    EXPECT_EQ(keys(form->MainTable),
              (std::vector<double>{1, 2}));  // NF-e, or (5 to 12 Feb and no document...)

    // A second run replaces the criteria instead of adding to them.
    runFilter(*form, prompter, {{"E", "DATA", "MAIOR", "15/02/2024", ""}});
    // Two lines are WHERE and a single clause; criteria left from the run before would add more.
    EXPECT_EQ(between(form->MainTable.query().lines(), "Clausula WHERE", "Clausula ORDER BY").size(), 2u);
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{4, 5}));

    // Bad dates stop the run with their message; the screen keeps its filter.
    for (Row row :
         {Row{"E", "DATA", "IGUAL", "31/02/2024", ""}, Row{"E", "DATA", "CONTENDO", "01/02/2024", ""},
          Row{"E", "DATA", "ENTRE", "01/02/2024", "amanhã"}}) {
        // The three rows fail for different reasons: a day that does not exist, an operator that
        // does not apply to dates although the date is good, and a range whose second value is no
        // date.
        runFilter(*form, prompter, {row});
        ASSERT_FALSE(prompter->shown.empty());
        EXPECT_EQ(prompter->shown.back().text, "Data Inválida!\n\rFormato válido : DD/MM/AAAA");
        EXPECT_EQ(keys(form->MainTable), (std::vector<double>{4, 5}));
    }
    // A list of blanks holds no item to search for. The field is text, so the general message
    // appears and not the one for dates.
    runFilter(*form, prompter, {{"E", "ESPECIE", "DENTRO", "  ", ""}});
    EXPECT_EQ(prompter->shown.back().text, "Erro no Critério de Seleção!");

    // A field the query does not have is the data layer's error; the dialog is released all the same.
    EXPECT_THROW(runFilter(*form, prompter, {{"E", "NAO_EXISTE", "IGUAL", "1", ""}}), db::DbError);
    EXPECT_EQ(form->filterDialog(), nullptr);
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{4, 5}));
    // Still the last accepted criterion; none of the failed runs was saved.
    EXPECT_EQ(form->Q_Criterio_Filtro2.valueAt(0, 3).asString(), "15/02/2024");
}

// Follows a filter through the points where it can fail. TestaCriterio first lets the database
// check the statement without fetching rows, then the real open runs it; a failure at either point
// must restore the screen.
TEST_P(Filter, ParametersKeepTheirValuesAndTheTestRunChecksTheStatement) {
    auto form = createForm<ProbeList>();
    // The parameter's WHERE sits in the inner select, which leaves the outer level free for the
    // WHERE that the filter adds at its marker. Both marker lines must be there for the filter to
    // find its place.
    form->MainTable.query().setSql(
        "select * from (select CHAVE, DATA, ESPECIE, DOCUMENTO from kirva_fis.inconsistencia_contabilizacao "
        "where "
        "CHAVE >= :minimo)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY CHAVE");
    form->MainTable.query().bindFloat("minimo", 3);
    form->show();
    runFilter(*form, prompter, {{"E", "ESPECIE", "DIFERENTE", "MDF-e", ""}});
    // The parameter limits the rows to 3, 4 and 5, and the filter then takes out 5. Had the
    // rewrite lost the bound value, this open could not give these rows.
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{3, 4}));

    TF_FiltroGlobal2 dialog;
    db::Query test(connection);
    test.setSql("select CHAVE from kirva_fis.inconsistencia_contabilizacao");
    EXPECT_TRUE(dialog.TestaCriterio(test));  // no rows: WHERE 1 = 0
    EXPECT_EQ(test.lines().back(), "WHERE 1 = 0");
    // One posted row without values is enough: with a criterion present, the test expects a WHERE
    // to exist already and adds AND 1 = 0 in place of WHERE 1 = 0.
    dialog.Q_Criterio.append();
    dialog.Q_Criterio.post();
    // The dangling || makes the statement invalid. The database's error must come back as false,
    // not as an exception, and leave the query closed.
    test.setSql("select CHAVE from kirva_fis.inconsistencia_contabilizacao where CHAVE = 'x' ||");
    EXPECT_FALSE(dialog.TestaCriterio(test));
    EXPECT_EQ(test.lines().back(), "AND 1 = 0");
    EXPECT_FALSE(test.isOpen());

    // A statement the database rejects (here a WHERE of its own at the outer level): the message,
    // and the screen keeps its statement, rows and saved criteria.
    auto outerWhere = createForm<ProbeList>();
    outerWhere->MainTable.query().setSql(
        "select CHAVE, DATA, ESPECIE, DOCUMENTO from kirva_fis.inconsistencia_contabilizacao where CHAVE > "
        "1\n"
        "/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY CHAVE");
    outerWhere->show();
    const auto before = outerWhere->MainTable.query().lines();
    runFilter(*outerWhere, prompter, {{"E", "ESPECIE", "IGUAL", "NF-e", ""}});
    ASSERT_FALSE(prompter->shown.empty());
    EXPECT_EQ(prompter->shown.back().text, "Erro no Critério de Seleção!");
    EXPECT_EQ(outerWhere->MainTable.query().lines(), before);
    // Rows 2 to 5 are what the form's own CHAVE > 1 gives, with no filter on top.
    EXPECT_EQ(keys(outerWhere->MainTable), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_TRUE(outerWhere->Q_Criterio_Filtro2.isEmpty());

    // An open that fails after a passing test run (a runtime error): the error goes on, the screen
    // keeps its statement, parameter and rows, and the criteria are not saved.
    db::setStatementProbe([](db::Connection&, const std::string& sql) {
        // Lets the test run pass, as that one contains 1 = 0, and throws on the real open of the
        // CT-e filter. All other statements go through untouched.
        if (sql.find("'CT-e'") != std::string::npos && sql.find("1 = 0") == std::string::npos)
            throw db::DbError(db::ErrorCategory::Conversion, "valor inválido");
    });
    const auto filtered = form->MainTable.query().lines();
    EXPECT_THROW(runFilter(*form, prompter, {{"E", "ESPECIE", "IGUAL", "CT-e", ""}}), db::DbError);
    // The probe is set for the whole db layer, not for one form, so it is taken out before any
    // further statement runs.
    db::setStatementProbe({});
    EXPECT_EQ(form->MainTable.query().lines(), filtered);
    EXPECT_EQ(keys(form->MainTable), (std::vector<double>{3, 4}));
    EXPECT_EQ(form->Q_Criterio_Filtro2.valueAt(0, 3).asString(), "MDF-e");
}

// The operator decides which value boxes can be edited, and changing it clears the values it has
// no use for. The dialog is cancelled at the end, as only its widgets matter here.
TEST_P(Filter, TheValueBoxesFollowTheOperator) {
    auto form = showForm();
    prompter->onDialog = [&](QDialog& dialog) {
        auto& filter = static_cast<TF_FiltroGlobal2&>(dialog);
        QApplication::setActiveWindow(&filter);
        QTest::keyClick(&filter, Qt::Key_Insert);
        filter.DBComboBox2()->setFocus();
        QTest::keyClicks(filter.DBComboBox2(), "ENT");  // ENTRE
        QTest::keyClick(filter.DBComboBox2(), Qt::Key_Tab);
        QTest::keyClicks(filter.DBEdit1(), "1");
        QTest::keyClick(filter.DBEdit1(), Qt::Key_Tab);
        EXPECT_FALSE(filter.DBEdit2()->isReadOnly());
        QTest::keyClicks(filter.DBEdit2(), "3");
        // The record holds the typed text at once, before the focus leaves the box.
        EXPECT_EQ(filter.Q_Criterio.value("VALOR2").asString(), "3");
        filter.DBComboBox2()->setFocus();
        // Keys typed within this interval join the search text before them, and ENT followed by IG
        // would match no operator.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);  // a new type-ahead search
        QTest::keyClicks(filter.DBComboBox2(), "IG");              // IGUAL clears the second value only
        EXPECT_EQ(filter.Q_Criterio.value("VALOR1").asString(), "1");
        EXPECT_TRUE(filter.Q_Criterio.value("VALOR2").isNull());
        EXPECT_TRUE(filter.DBEdit2()->isReadOnly());
        // End jumps to the last of the twelve operators, which is NULO at index 11.
        QTest::keyClick(filter.DBComboBox2(), Qt::Key_End);  // NULO clears both
        EXPECT_TRUE(filter.Q_Criterio.value("VALOR1").isNull());
        EXPECT_TRUE(filter.DBEdit1()->isReadOnly());
        EXPECT_EQ(filter.DBEdit1()->text(), "");
        EXPECT_EQ(filter.DBComboBox3()->count(), 2);
        EXPECT_EQ(filter.DBComboBox2()->count(), 12);
        EXPECT_EQ(filter.DBComboBox2()->itemText(11), "NULO");
        EXPECT_EQ(filter.windowTitle(), "Filtro");
    };
    prompter->dialogResults = {QDialog::Rejected};
    form->B_Filtro->click();
}

// TEST_P bodies run only for the parameters they are instantiated with; the tests above depend on
// this line.
KIRVA_INSTANTIATE_BACKENDS(Filter);

}  // namespace
}  // namespace kirva::forms::test
