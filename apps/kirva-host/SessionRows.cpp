/*
 * Stores the host's parameters as rows of the session table and counts the prefixed rows that are
 * still there. Rows are inserted one at a time, so a failure ends the loop after the earlier ones
 * were already sent.
 */
#include "SessionRows.h"

#include <cstdio>

#include "db/kirva_db.h"

bool writeSessionRows(void* connection, const std::vector<std::pair<std::string, std::string>>& params) {
    int order = 1;
    for (const auto& [name, value] : params) {
        const std::string rowName = "*BDE*" + name;
        // The bound text points into rowName and value, which both outlive the call. The number
        // starts at 1, so parameters A and B get 1 and 2.
        const kirva_db_param bound[] = {{"name", KIRVA_DB_TEXT, rowName.c_str(), 0},
                                        {"c_value", KIRVA_DB_TEXT, value.c_str(), 0},
                                        {"n_value", KIRVA_DB_FLOAT, nullptr, static_cast<double>(order++)}};
        const long rows = kirva_db_execute_params(
            connection,
            "INSERT INTO kirva.kirva_session (name, c_value, n_value) VALUES (:name, :c_value, :n_value)",
            bound, 3);
        if (rows < 0) {
            std::fprintf(stderr, "kirva-host: linha de sessão %s: %s\n", name.c_str(), kirva_db_last_error());
            return false;
        }
    }
    return true;
}

long sessionRowsLeft(void* connection) {
    return kirva_db_execute(connection,
                            "UPDATE kirva.kirva_session SET n_value = n_value WHERE name LIKE '*BDE*%'");
}
