/*
 * Fills an empty schema with the demo plant by passing one DemoPlantIds through the steps in turn,
 * so that later steps can look up the ids earlier ones stored.
 */
#include "db/DbError.h"
#include "schema/DemoPlantSteps.h"
#include "schema/Schema.h"
#include "schema/ScriptTransaction.h"

namespace kirva::schema {

void installDemoPlant(db::Connection& connection) {
    ScriptTransaction transaction(connection);
    demo::DemoWriter writer(connection);
    // Checked before the first step writes, so a filled schema is refused untouched.
    if (writer.count("kirva_fis.empresa") > 0)
        throw db::DbError(
            db::ErrorCategory::Other,
            "O banco de dados já tem empresas cadastradas: a planta de demonstração é instalada "
            "somente num esquema vazio.",
            "installDemoPlant");
    demo::DemoPlantIds ids;
    demo::addCompanies(writer, ids);
    demo::addStationSettings(writer, ids);
    demo::addProducts(writer, ids);
    demo::addLayouts(writer, ids);
    demo::addLines(writer, ids);
    demo::addProgramme(writer, ids);
    demo::addPreLabels(writer, ids);
    demo::addShelves(writer, ids);
    demo::addValidationCases(writer, ids);
    // Reached only when every step has returned; an exception skips it.
    transaction.commit();
}

}  // namespace kirva::schema
