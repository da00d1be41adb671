-- The views as a reporting tool reads them: limits as numbers, flags as booleans, dates as dates, a verdict for
-- each test by the exception report's rules, and a comment on every view and column. The columns keep their names
-- and meanings; only the employee file's text became the value it stands for.

-- A limit as the station reads it (megohms); 0 or less means automatic, the tester's own DIP-switch limits.
CREATE FUNCTION tribolog_store.limit_megohms(stored text) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT CASE WHEN stored ~ '^ *-?[0-9]+(\.[0-9]*)? *$' THEN trim(stored)::numeric END $$;

-- A required flag as the station reads it: the whole number at the start of the text, true when not 0.
CREATE FUNCTION tribolog_store.required_flag(stored text) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT coalesce(substring(stored FROM '^ *(-?[0-9]+)')::numeric <> 0, false) $$;

-- A date of the employee file (MM/DD/YYYY); anything else reads as NULL.
CREATE FUNCTION tribolog_store.file_date(stored text) RETURNS date
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
    AS $$
BEGIN
    IF stored !~ '^ *[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} *$' THEN
        RETURN NULL;
    END IF;
    RETURN to_date(trim(stored), 'MM/DD/YYYY');
EXCEPTION WHEN others THEN
    RETURN NULL;
END
$$;

-- Whether one test shows the employee's ESD protection in order, by the exception report's rules applied to that
-- test alone: every required strap good, and the wrist strap good or both heel straps good. A communications
-- failure measures nothing. NULL when the plant's employee file lists nobody of that name (the report ignores such
-- a test).
CREATE FUNCTION tribolog_store.test_passed(wrist_result text, left_result text, right_result text,
                                           wrist_required boolean, foot_required boolean) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$
    SELECT CASE WHEN wrist_required IS NULL OR foot_required IS NULL THEN NULL ELSE
        (NOT wrist_required OR wrist) AND (NOT foot_required OR (heel_l AND heel_r)) AND (wrist OR (heel_l AND heel_r))
    END
    FROM (SELECT coalesce(wrist_result = 'Wok', false) AS wrist,
                 coalesce(wrist_result <> 'ComFail' AND left_result = 'Lok', false) AS heel_l,
                 coalesce(wrist_result <> 'ComFail' AND right_result = 'Rok', false) AS heel_r) good
$$;

-- Each name of a plant once, as the reports find an employee: by name, letter case ignored.
CREATE VIEW tribolog_store.employee_requirements AS
    SELECT DISTINCT ON (plant, upper(employee)) plant, upper(employee) AS name_key,
           tribolog_store.required_flag(wrist_required) AS wrist_required,
           tribolog_store.required_flag(foot_required) AS foot_required
    FROM tribolog_store.employee_records
    ORDER BY plant, upper(employee), employee COLLATE "C";

CREATE OR REPLACE VIEW tribolog.tests AS
    SELECT t.plant, t.station, t.employee, t.employee_id, t.tested_at, t.wrist_result, t.left_result,
           t.right_result,
           tribolog_store.megohms(t.wrist_reading) AS wrist,
           tribolog_store.megohms(t.left_reading) AS left_heel,
           tribolog_store.megohms(t.right_reading) AS right_heel,
           t.wrist_reading, t.left_reading, t.right_reading, t.received_at,
           tribolog_store.test_passed(t.wrist_result, t.left_result, t.right_result, e.wrist_required,
                                      e.foot_required) AS passed
    FROM tribolog_store.test_records t
    LEFT JOIN tribolog_store.employee_requirements e ON e.plant = t.plant AND e.name_key = upper(t.employee);

DROP VIEW tribolog.employees;
CREATE VIEW tribolog.employees AS
    SELECT plant, employee, employee_id, badge,
           tribolog_store.limit_megohms(wrist_min) AS wrist_min,
           tribolog_store.limit_megohms(wrist_max) AS wrist_max,
           tribolog_store.limit_megohms(foot_min) AS foot_min,
           tribolog_store.limit_megohms(foot_max) AS foot_max,
           tribolog_store.required_flag(wrist_required) AS wrist_required,
           tribolog_store.required_flag(foot_required) AS foot_required,
           status,
           tribolog_store.file_date(status_start) AS status_start,
           tribolog_store.file_date(status_stop) AS status_stop,
           cert_type,
           tribolog_store.file_date(cert_expiration) AS cert_expiration,
           CASE WHEN cert_warning ~ '^ *-?[0-9]{1,9} *$' THEN trim(cert_warning)::integer END AS cert_warning,
           updated_at
    FROM tribolog_store.employee_records;

COMMENT ON VIEW tribolog.tests IS
    'One row a test as a station logged it (a test sent by a station, a central log and an import is one row).';
COMMENT ON COLUMN tribolog.tests.plant IS 'The plant ([database] plant= of the station that sent it).';
COMMENT ON COLUMN tribolog.tests.station IS 'The station that sent the test first.';
COMMENT ON COLUMN tribolog.tests.employee IS 'The name as logged: "Last, First".';
COMMENT ON COLUMN tribolog.tests.employee_id IS 'The ID as logged, with its work group ("ESD-1234").';
COMMENT ON COLUMN tribolog.tests.tested_at IS
    'When the station logged the test, in the local time of the station''s clock as its log holds it (timestamp '
    'without time zone: the log records no zone).';
COMMENT ON COLUMN tribolog.tests.wrist_result IS
    'The wrist strap''s result code: Wok good, Wlo low, Whi high; ComFail: the tester did not answer; other codes: '
    'not tested.';
COMMENT ON COLUMN tribolog.tests.left_result IS
    'The left heel strap''s result code: Lok good, Llo low, Lhi high; other codes: not tested.';
COMMENT ON COLUMN tribolog.tests.right_result IS
    'The right heel strap''s result code: Rok good, Rlo low, Rhi high; other codes: not tested.';
COMMENT ON COLUMN tribolog.tests.wrist IS
    'The wrist strap''s reading in megohms; NULL where the log has none ("-": not used or above the range, "*").';
COMMENT ON COLUMN tribolog.tests.left_heel IS 'The left heel strap''s reading in megohms; NULL where the log has none.';
COMMENT ON COLUMN tribolog.tests.right_heel IS
    'The right heel strap''s reading in megohms; NULL where the log has none.';
COMMENT ON COLUMN tribolog.tests.wrist_reading IS 'The wrist strap''s reading as the log wrote it.';
COMMENT ON COLUMN tribolog.tests.left_reading IS 'The left heel strap''s reading as the log wrote it.';
COMMENT ON COLUMN tribolog.tests.right_reading IS 'The right heel strap''s reading as the log wrote it.';
COMMENT ON COLUMN tribolog.tests.received_at IS 'When the database received the test (with time zone).';
COMMENT ON COLUMN tribolog.tests.passed IS
    'Whether this test shows the ESD protection in order by the exception report''s rules, judged with the '
    'employee''s required straps as the plant''s employee file has them now: every required strap good, and the '
    'wrist strap good or both heel straps good. NULL when the employee file lists nobody of that name. The '
    'exception report judges a day: a strap''s last good, low or high result of the day counts there.';

COMMENT ON VIEW tribolog.employees IS 'The employee file of each plant as last sent, one row an employee.';
COMMENT ON COLUMN tribolog.employees.plant IS 'The plant whose employee file lists the employee.';
COMMENT ON COLUMN tribolog.employees.employee IS 'The name, "Last, First": the key of the employee file.';
COMMENT ON COLUMN tribolog.employees.employee_id IS 'The ID, with its work group before the first dash.';
COMMENT ON COLUMN tribolog.employees.badge IS 'The badge number the station identifies the employee by.';
COMMENT ON COLUMN tribolog.employees.wrist_min IS
    'The wrist strap''s low limit in megohms; 0 or less: automatic (the tester''s DIP-switch limits).';
COMMENT ON COLUMN tribolog.employees.wrist_max IS
    'The wrist strap''s high limit in megohms; 0 or less: automatic (the tester''s DIP-switch limits).';
COMMENT ON COLUMN tribolog.employees.foot_min IS
    'The heel straps'' low limit in megohms; 0 or less: automatic (the tester''s DIP-switch limits).';
COMMENT ON COLUMN tribolog.employees.foot_max IS
    'The heel straps'' high limit in megohms; 0 or less: automatic (the tester''s DIP-switch limits).';
COMMENT ON COLUMN tribolog.employees.wrist_required IS 'Whether the wrist strap must pass.';
COMMENT ON COLUMN tribolog.employees.foot_required IS 'Whether both heel straps must pass.';
COMMENT ON COLUMN tribolog.employees.status IS
    'The leave status last entered (one letter, as in the reports'' legends: S sick, T training, V vacation, ...).';
COMMENT ON COLUMN tribolog.employees.status_start IS 'The first day the status was entered for.';
COMMENT ON COLUMN tribolog.employees.status_stop IS 'The last day the status was entered for.';
COMMENT ON COLUMN tribolog.employees.cert_type IS 'The certification type (one character).';
COMMENT ON COLUMN tribolog.employees.cert_expiration IS 'The day the certification expires.';
COMMENT ON COLUMN tribolog.employees.cert_warning IS
    'Days before expiry at which the next expiry warning is due; 0: none pending.';
COMMENT ON COLUMN tribolog.employees.updated_at IS 'When the row last changed in the database (with time zone).';

COMMENT ON VIEW tribolog.employee_changes IS
    'Every change of an employee''s field: which program at which station changed it, when, from what to what.';
COMMENT ON COLUMN tribolog.employee_changes.plant IS 'The plant whose employee file changed.';
COMMENT ON COLUMN tribolog.employee_changes.employee IS 'The name of the employee whose record changed.';
COMMENT ON COLUMN tribolog.employee_changes.field IS
    'The column of tribolog.employees that changed, or created: the employee''s first appearance through db '
    'sync-names, whose new_value lists the values he started with (column=value; ...).';
COMMENT ON COLUMN tribolog.employee_changes.old_value IS
    'The value before, as the employee file writes it; NULL: the employee was added.';
COMMENT ON COLUMN tribolog.employee_changes.new_value IS
    'The value after, as the employee file writes it; NULL: the employee was removed.';
COMMENT ON COLUMN tribolog.employee_changes.changed_at IS 'When the change was made (with time zone).';
COMMENT ON COLUMN tribolog.employee_changes.program IS 'The program that made the change.';
COMMENT ON COLUMN tribolog.employee_changes.station IS 'The station the program ran at.';
