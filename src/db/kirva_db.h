/* C interface of libkirva_db for hosts written in other languages.
 * kirva_db_open returns the connection handle a host passes to DBSync; the
 * handle stays valid until kirva_db_close. Every call may come from any
 * thread; statements on one handle are serialised by the handle's lock. */
#ifndef KIRVA_DB_H
#define KIRVA_DB_H

#ifdef __cplusplus
extern "C" {
#endif

/* "sqlite:PATH" or "postgresql://..."; null on failure (see kirva_db_last_error). */
void* kirva_db_open(const char* url);
/* The message of the last failure on the calling thread ("" when none). */
const char* kirva_db_last_error(void);
/* One Oracle-style statement; rows affected, -1 on failure. */
long kirva_db_execute(void* connection, const char* sql);

/* A value bound to a named parameter (":name" in the statement, name without
 * the colon). Values are bound, never spliced into the statement's text. */
enum kirva_db_param_type { KIRVA_DB_TEXT = 0, KIRVA_DB_FLOAT = 1, KIRVA_DB_NULL_TEXT = 2 };
typedef struct kirva_db_param {
    const char* name;
    int type;         /* a kirva_db_param_type */
    const char* text; /* KIRVA_DB_TEXT */
    double number;    /* KIRVA_DB_FLOAT */
} kirva_db_param;

/* One statement with bound parameters; rows affected, -1 on failure
 * (also when a parameter of the statement is left without a value). */
long kirva_db_execute_params(void* connection, const char* sql, const kirva_db_param* params, int count);
void kirva_db_close(void* connection);

#ifdef __cplusplus
}
#endif

#endif
