-- Oracle compatibility for the system's SQL as the dialect rewrites it.
-- orafce brings most Oracle built-ins (schema oracle, first on the search path
-- of every connection); what it lacks or spells differently lives here.

CREATE EXTENSION IF NOT EXISTS orafce;
CREATE SCHEMA IF NOT EXISTS kirva;

-- SYSDATE: local date and time to the second, moved by the custom setting
-- kirva.clock_offset_seconds (tests set it; unset means 0).
CREATE OR REPLACE FUNCTION kirva.kirva_sysdate() RETURNS timestamp(0) without time zone
LANGUAGE sql STABLE AS $$
    SELECT (localtimestamp(0)
            + make_interval(secs => coalesce(nullif(current_setting('kirva.clock_offset_seconds', true), ''),
                                             '0')::double precision))::timestamp(0) without time zone
$$;

-- USER: the login of the session, upper case. Restrictions and permitted
-- companies follow it, so no setting a client may change decides it: only a
-- superuser's session (tools, tests), which may become any user anyway, may
-- name another user through kirva.user.
-- PL/pgSQL so the look-up's plan is kept for the session: as an SQL function
-- with a FROM it was planned again in every statement that reads USER.
CREATE OR REPLACE FUNCTION kirva.kirva_user() RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT upper(CASE WHEN r.rolsuper
                              THEN coalesce(nullif(current_setting('kirva.user', true), ''), r.rolname::text)
                              ELSE r.rolname::text END)
              FROM pg_catalog.pg_roles r
             WHERE r.rolname = session_user);
END;
$$;

-- Oracle date arithmetic: date + days and date - days (fractions are times of
-- day, rounded to the second), date - date in days.
CREATE OR REPLACE FUNCTION kirva.kirva_date_add(d timestamp without time zone, days double precision)
RETURNS timestamp(0) without time zone
LANGUAGE sql IMMUTABLE AS $$
    SELECT (d + days * interval '1 day')::timestamp(0) without time zone
$$;

CREATE OR REPLACE FUNCTION kirva.kirva_date_subtract(d timestamp without time zone, days double precision)
RETURNS timestamp(0) without time zone
LANGUAGE sql IMMUTABLE AS $$
    SELECT (d - days * interval '1 day')::timestamp(0) without time zone
$$;

CREATE OR REPLACE FUNCTION kirva.kirva_date_subtract(d timestamp without time zone, other timestamp without time zone)
RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$
    SELECT extract(epoch FROM (d OPERATOR(pg_catalog.-) other))::double precision / 86400
$$;

CREATE OR REPLACE FUNCTION kirva.kirva_days_plus_date(days numeric, d timestamp without time zone)
RETURNS timestamp(0) without time zone
LANGUAGE sql IMMUTABLE AS $$
    SELECT kirva.kirva_date_add(d, days::double precision)
$$;

CREATE OR REPLACE FUNCTION kirva.kirva_oracle_date_subtract(d oracle.date, other oracle.date)
RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$
    SELECT kirva.kirva_date_subtract(d::timestamp without time zone, other::timestamp without time zone)
$$;

-- Date arithmetic whose operands the statement's text does not show (a column,
-- a bound date, TRUNC(col), a sub-expression): the planner knows their types,
-- and these operators give Oracle's results where PostgreSQL's differ. They
-- live in public, which comes before pg_catalog on the session's search path;
-- orafce supplies date + number and date - number. date - date is a number of
-- days, never an interval (also in place of orafce's own, whose SQL body would
-- otherwise find this operator).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                    WHERE n.nspname = 'public' AND o.oprname = '-'
                      AND o.oprleft = 'timestamp'::regtype AND o.oprright = 'timestamp'::regtype) THEN
        CREATE OPERATOR public.- (LEFTARG = timestamp without time zone, RIGHTARG = timestamp without time zone,
                                  FUNCTION = kirva.kirva_date_subtract);
        CREATE OPERATOR public.- (LEFTARG = oracle.date, RIGHTARG = oracle.date,
                                  FUNCTION = kirva.kirva_oracle_date_subtract);
        CREATE OPERATOR public.+ (LEFTARG = numeric, RIGHTARG = timestamp without time zone,
                                  FUNCTION = kirva.kirva_days_plus_date);
    END IF;
END
$$;

-- TO_CHAR(date, format): PostgreSQL's date masks are Oracle's (DD/MM/YYYY HH24:MI:SS ...).
CREATE OR REPLACE FUNCTION kirva.to_char(value timestamp without time zone, format text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT pg_catalog.to_char(value, format)
$$;

-- TO_CHAR(number, format [, 'NLS_NUMERIC_CHARACTERS=''dg''']): Oracle number
-- format models. D and G print the decimal and group characters of the NLS
-- argument ('.,' when absent); "." and "," print themselves. A value too wide
-- for the format prints as '#' over the whole width, as Oracle does.
CREATE OR REPLACE FUNCTION kirva.to_char(value numeric, format text,
                                         nls text DEFAULT 'NLS_NUMERIC_CHARACTERS=''.,''')
RETURNS text
LANGUAGE plpgsql IMMUTABLE
SET lc_numeric TO 'C'
AS $$
DECLARE
    chars text := substring(nls FROM '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''(..)''');
    result text := pg_catalog.to_char(value, format);
BEGIN
    IF result IS NULL THEN
        RETURN NULL;
    END IF;
    IF position('#' IN result) > 0 THEN
        RETURN repeat('#', length(result));
    END IF;
    IF chars IS NOT NULL AND upper(format) ~ '[DG]' THEN
        result := translate(result, '.,', chars);
    END IF;
    RETURN result;
END;
$$;

CREATE OR REPLACE FUNCTION kirva.to_char(value double precision, format text,
                                         nls text DEFAULT 'NLS_NUMERIC_CHARACTERS=''.,''')
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT kirva.to_char(value::numeric, format, nls)
$$;
