-- The company view reads each plant's day along the tests' identity key (plant, then time) and the tests added
-- since along their number, so the index by time alone served no question and only slowed every import.
DROP INDEX tribolog_store.test_records_day;
