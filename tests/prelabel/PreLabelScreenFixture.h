#pragma once
// The demo plant on either backend with the pre-label screens' surroundings:
// the scripted prompter, the engine's defaults (headless, no confirmation
// pause) and a helper that opens the overview on a chosen line.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "forms/TF_Global_Form5.h"
#include "forms/entrygrid/TF_EntryGrid5.h"
#include "prelabel/overview/TF_PreEtiqueta.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace kirva::prelabel {

class PreLabelScreenTest : public test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new overview, shown (its FormShow runs) with the line whose description starts so.
    std::unique_ptr<TF_PreEtiqueta> showOverview(const std::string& lineStart = "Linha 01");
    // Chooses a line in the line box with the keyboard (arrow keys on the closed box).
    void chooseLine(TF_PreEtiqueta& screen, const std::string& lineStart);
    // The texts of the main list's column for a field, row by row.
    std::vector<std::string> mainListColumn(TF_PreEtiqueta& screen, const std::string& field);
    long long count(const std::string& sql) { return scalar(sql).asInteger(); }

    test::ScopedPrompter prompter;
};

// Lets queued events (a deferred close-up, an engine's screen step) run.
void settle(int ms = 0);

}  // namespace kirva::prelabel
