-- A test's identity holds any line the log can hold. A btree index row holds at most about 2.7 kB, so a long name
-- (a block of NUL bytes left in the employee file by a power loss ends up in every test line of that employee)
-- failed its whole batch. The plant and the time stay in the key as they are (a plant's day is read along them);
-- the fields of the line go in as one digest, each field with its length before it so no two lines share one.
CREATE FUNCTION tribolog_store.test_line_digest(employee text, employee_id text, wrist_result text,
                                                left_result text, right_result text, wrist_reading text,
                                                left_reading text, right_reading text) RETURNS bytea
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT sha256(convert_to(concat(length($1), ':', $1, length($2), ':', $2, length($3), ':', $3,
                                          length($4), ':', $4, length($5), ':', $5, length($6), ':', $6,
                                          length($7), ':', $7, length($8), ':', $8), 'UTF8')) $$;

DROP INDEX tribolog_store.test_records_identity;
CREATE UNIQUE INDEX test_records_identity ON tribolog_store.test_records
    (plant, tested_at, tribolog_store.test_line_digest(employee, employee_id, wrist_result, left_result, right_result,
                                                       wrist_reading, left_reading, right_reading));

-- One employee's tests are looked up by name alone; a hash index holds a name of any length.
DROP INDEX tribolog_store.test_records_employee;
CREATE INDEX test_records_employee ON tribolog_store.test_records USING hash (upper(employee));

-- Tests and employee changes are kept as first sent: no role may change or remove one. Only the owner can change
-- the schema (db init).
CREATE FUNCTION tribolog_store.refuse_change() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    RAISE EXCEPTION '% rows are kept as first sent: % is refused', TG_TABLE_NAME, TG_OP
        USING ERRCODE = 'insufficient_privilege';
END
$$;
CREATE TRIGGER test_records_append_only BEFORE UPDATE OR DELETE ON tribolog_store.test_records
    FOR EACH ROW EXECUTE FUNCTION tribolog_store.refuse_change();
CREATE TRIGGER test_records_no_truncate BEFORE TRUNCATE ON tribolog_store.test_records
    FOR EACH STATEMENT EXECUTE FUNCTION tribolog_store.refuse_change();
CREATE TRIGGER employee_change_rows_append_only BEFORE UPDATE OR DELETE ON tribolog_store.employee_change_rows
    FOR EACH ROW EXECUTE FUNCTION tribolog_store.refuse_change();
CREATE TRIGGER employee_change_rows_no_truncate BEFORE TRUNCATE ON tribolog_store.employee_change_rows
    FOR EACH STATEMENT EXECUTE FUNCTION tribolog_store.refuse_change();
