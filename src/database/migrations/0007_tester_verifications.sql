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

-- The columns of 0001's view, and the tester at the end.
CREATE OR REPLACE VIEW tribolog.tests AS
    SELECT plant, station, employee, employee_id, tested_at, wrist_result, left_result, right_result,
           tribolog_store.megohms(wrist_reading) AS wrist,
           tribolog_store.megohms(left_reading) AS left_heel,
           tribolog_store.megohms(right_reading) AS right_heel,
           wrist_reading, left_reading, right_reading, received_at, tester_id
    FROM tribolog_store.test_records;

CREATE VIEW tribolog.tester_verifications AS
    SELECT plant, station, tester_id, verified_at, verified_by,
           CASE WHEN passed THEN 'PASS' ELSE 'FAIL' END AS result, passed, points, point_checks, note, received_at
    FROM tribolog_store.tester_verification_rows;
GRANT SELECT ON tribolog.tester_verifications TO tribolog_reader;
