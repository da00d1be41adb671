-- A change a program queued carries a key of its own, so a change sent again (its sender killed after the commit)
-- is kept once. The rows db sync-names writes for changes made outside the programs have none.
ALTER TABLE tribolog_store.employee_change_rows ADD COLUMN change_key text;
CREATE UNIQUE INDEX employee_change_rows_key ON tribolog_store.employee_change_rows (change_key);
