-- Which tester measured a test: the tester registered on the sending station's port ([tester] id= of its
-- SITE.INI) when the test was sent; NULL for tests sent before, or by a station without a registered tester.
ALTER TABLE tribolog_store.test_records ADD COLUMN tester_id text;

-- The testers' verifications, one row a line of a station's TesterLog.txt: sent again whole as the file grows,
-- each line kept once.
CREATE TABLE tribolog_store.tester_verification_rows (
    id          bigserial PRIMARY KEY,
    plant       text NOT NULL,
    station     text NOT NULL,
    tester_id   text NOT NULL,
    verified_at timestamp NOT NULL,
    verified_by text NOT NULL,
    passed      boolean NOT NULL,
    points      integer NOT NULL,
    point_checks text NOT NULL,
    note        text NOT NULL,
    line        text NOT NULL,
    received_at timestamptz NOT NULL DEFAULT now()
);
CREATE UNIQUE INDEX tester_verification_rows_identity ON tribolog_store.tester_verification_rows (plant, line);
CREATE INDEX tester_verification_rows_tester ON tribolog_store.tester_verification_rows
    (plant, tester_id, verified_at);

-- The tester each station has registered, and how often it is to be verified: the company view's due dates.
CREATE TABLE tribolog_store.station_testers (
    plant             text NOT NULL,
    station           text NOT NULL,
    tester_id         text NOT NULL,
    verify_every_days integer NOT NULL,
    updated_at        timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (plant, station)
);

-- The columns of 0006's view (0001's and the verdict), and the tester at the end.
CREATE OR REPLACE VIEW tribolog.tests AS
    SELECT t.plant, t.station, t.employee, t.employee_id, t.tested_at, t.wrist_result, t.left_result,
           t.right_result,
           tribolog_store.megohms(t.wrist_reading) AS wrist,
           tribolog_store.megohms(t.left_reading) AS left_heel,
           tribolog_store.megohms(t.right_reading) AS right_heel,
           t.wrist_reading, t.left_reading, t.right_reading, t.received_at,
           tribolog_store.test_passed(t.wrist_result, t.left_result, t.right_result, e.wrist_required,
                                      e.foot_required) AS passed,
           t.tester_id
    FROM tribolog_store.test_records t
    LEFT JOIN tribolog_store.employee_requirements e ON e.plant = t.plant AND e.name_key = upper(t.employee);
COMMENT ON COLUMN tribolog.tests.tester_id IS
    'The tester registered at the sending station when the test was sent; NULL before testers were registered.';

CREATE VIEW tribolog.tester_verifications AS
    SELECT plant, station, tester_id, verified_at, verified_by,
           CASE WHEN passed THEN 'PASS' ELSE 'FAIL' END AS result, passed, points, point_checks, note, received_at
    FROM tribolog_store.tester_verification_rows;
-- db init grants tribolog_reader every view of tribolog (database/reader_role.cpp), also where no such role exists yet.
COMMENT ON VIEW tribolog.tester_verifications IS 'One row a verification of a station''s tester (a line of its TesterLog.txt).';
COMMENT ON COLUMN tribolog.tester_verifications.plant IS 'The plant of the station.';
COMMENT ON COLUMN tribolog.tester_verifications.station IS 'The station whose tester was verified.';
COMMENT ON COLUMN tribolog.tester_verifications.tester_id IS 'The tester ([tester] id= of the station''s SITE.INI).';
COMMENT ON COLUMN tribolog.tester_verifications.verified_at IS
    'When it was verified, in the station''s local time (timestamp without time zone, as TesterLog.txt holds it).';
COMMENT ON COLUMN tribolog.tester_verifications.verified_by IS 'Who verified it.';
COMMENT ON COLUMN tribolog.tester_verifications.result IS 'PASS or FAIL.';
COMMENT ON COLUMN tribolog.tester_verifications.passed IS 'Whether the verification passed.';
COMMENT ON COLUMN tribolog.tester_verifications.points IS 'How many points were checked.';
COMMENT ON COLUMN tribolog.tester_verifications.point_checks IS 'The result of each point, as TesterLog.txt writes it.';
COMMENT ON COLUMN tribolog.tester_verifications.note IS 'The note given with it.';
COMMENT ON COLUMN tribolog.tester_verifications.received_at IS 'When the database received it (with time zone).';
