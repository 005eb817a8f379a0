/*
 * Sets up and drives the pre-label overview for the screen tests: the demo plant goes in and the
 * engine's defaults are replaced, then the overview is created, made current, shown and moved to a
 * line by arrow keys. Event processing follows the show and the line choice, so queued work is
 * done before a test reads the list. The engine's defaults are shared state, which TearDown
 * resets.
 */
#include "PreLabelScreenFixture.h"

#include <QElapsedTimer>
#include <QTest>

#include "engine/EngineRuns.h"
#include "engine/EngineServices.h"
#include "prelabel/overview/LookupComboBox.h"
#include "schema/Schema.h"

namespace kirva::prelabel {

// Processes events at least once, even for 0 ms, because the time is checked after the first pass.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents();
    } while (timer.elapsed() < ms);
}

void PreLabelScreenTest::SetUp() {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    schema::installDemoPlant(*connection);
    engine::EngineServices services;
    services.confirmationPause = std::chrono::milliseconds(0);
    engine::EngineServices::setDefaults(std::move(services));
}

void PreLabelScreenTest::TearDown() {
    // Running jobs have to end before the defaults and the database they may use are taken away.
    engine::EngineRuns::waitAll(std::chrono::seconds(20));
    engine::EngineServices::setDefaults({});
    DatabaseTest::TearDown();
}

std::unique_ptr<TF_PreEtiqueta> PreLabelScreenTest::showOverview(const std::string& lineStart) {
    auto screen = forms::createForm<TF_PreEtiqueta>();
    TF_PreEtiqueta::setCurrent(screen.get());
    screen->show();
    settle();
    if (lineStart != "Linha 01") chooseLine(*screen, lineStart);
    return screen;
}

void PreLabelScreenTest::chooseLine(TF_PreEtiqueta& screen, const std::string& lineStart) {
    LookupComboBox* box = screen.DBLookupComboBox1;
    box->setFocus();
    const int target = box->findText(QString::fromStdString(lineStart), Qt::MatchStartsWith);
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_GE(target, 0) << lineStart;
    while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > target) QTest::keyClick(box, Qt::Key_Up);
    settle();
}

std::vector<std::string> PreLabelScreenTest::mainListColumn(TF_PreEtiqueta& screen,
                                                            const std::string& field) {
    std::vector<std::string> texts;
    const int column = screen.DS_MainTable->columnOfField(field);
    for (int row = 0; row < screen.DS_MainTable->rowCount(); ++row)
        texts.push_back(screen.DS_MainTable->index(row, column).data().toString().toStdString());
    return texts;
}

}  // namespace kirva::prelabel
