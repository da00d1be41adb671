-- The tables live in tribolog_store; other systems read the documented views of the schema tribolog.
CREATE SCHEMA tribolog_store;
CREATE SCHEMA IF NOT EXISTS tribolog;

-- The migrations applied (db init).
CREATE TABLE tribolog_store.schema_version (
    version    integer PRIMARY KEY,
    applied_at timestamptz NOT NULL DEFAULT now()
);

-- One row a test. A test is its plant and its log line: the same line from a station, the central log or an
-- import is one row, kept with the station that sent it first.
CREATE TABLE tribolog_store.test_records (
    id            bigserial PRIMARY KEY,
    plant         text NOT NULL,
    station       text NOT NULL,
    employee      text NOT NULL,
    employee_id   text NOT NULL,
    tested_at     timestamp NOT NULL,
    wrist_result  text NOT NULL,
    left_result   text NOT NULL,
    right_result  text NOT NULL,
    wrist_reading text NOT NULL,
    left_reading  text NOT NULL,
    right_reading text NOT NULL,
    received_at   timestamptz NOT NULL DEFAULT now()
);
CREATE UNIQUE INDEX test_records_identity ON tribolog_store.test_records
    (plant, tested_at, employee, employee_id, wrist_result, left_result, right_result,
     wrist_reading, left_reading, right_reading);

-- The employee file of each plant, one row an employee (the name is the file's key). Passwords are never stored.
CREATE TABLE tribolog_store.employee_records (
    plant           text NOT NULL,
    employee        text NOT NULL,
    employee_id     text NOT NULL,
    badge           text NOT NULL,
    wrist_min       text NOT NULL,
    wrist_max       text NOT NULL,
    foot_min        text NOT NULL,
    foot_max        text NOT NULL,
    wrist_required  text NOT NULL,
    foot_required   text NOT NULL,
    status          text NOT NULL,
    status_start    text NOT NULL,
    status_stop     text NOT NULL,
    cert_type       text NOT NULL,
    cert_expiration text NOT NULL,
    cert_warning    text NOT NULL,
    updated_at      timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (plant, employee)
);

-- Every change of an employee's field: who (program and station) changed it, when, from what to what. A new
-- employee has an empty old value, a removed one an empty new value.
CREATE TABLE tribolog_store.employee_change_rows (
    id         bigserial PRIMARY KEY,
    plant      text NOT NULL,
    employee   text NOT NULL,
    field      text NOT NULL,
    old_value  text,
    new_value  text,
    changed_at timestamptz NOT NULL DEFAULT now(),
    program    text NOT NULL,
    station    text NOT NULL
);
CREATE INDEX employee_change_rows_employee ON tribolog_store.employee_change_rows (plant, employee, changed_at);

-- Readings as numbers (megohms) where the log has one; "-" (not used, above the range) and "*" read as NULL.
CREATE FUNCTION tribolog_store.megohms(reading text) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT
    AS $$ SELECT CASE WHEN reading ~ '^-?[0-9]+(\.[0-9]+)?$' THEN reading::numeric END $$;

CREATE VIEW tribolog.tests AS
    SELECT plant, station, employee, employee_id, tested_at, wrist_result, left_result, right_result,
           tribolog_store.megohms(wrist_reading) AS wrist,
           tribolog_store.megohms(left_reading) AS left_heel,
           tribolog_store.megohms(right_reading) AS right_heel,
           wrist_reading, left_reading, right_reading, received_at
    FROM tribolog_store.test_records;

CREATE VIEW tribolog.employees AS
    SELECT plant, employee, employee_id, badge, wrist_min, wrist_max, foot_min, foot_max, wrist_required,
           foot_required, status, status_start, status_stop, cert_type, cert_expiration, cert_warning, updated_at
    FROM tribolog_store.employee_records;

CREATE VIEW tribolog.employee_changes AS
    SELECT plant, employee, field, old_value, new_value, changed_at, program, station
    FROM tribolog_store.employee_change_rows;

-- Reporting tools sign on with a role that is a member of tribolog_reader: they read the views and nothing else.
-- db init makes that role and grants it the views after the migrations (database/reader_role.cpp), since the login
-- that owns the schema may lack the right to make roles.
