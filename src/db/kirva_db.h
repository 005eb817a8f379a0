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
void kirva_db_close(void* connection);

#ifdef __cplusplus
}
#endif

#endif
