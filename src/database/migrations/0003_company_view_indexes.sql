-- What tribolog-web's company view asks of the tests: one day of every plant, one employee's tests across plants
-- (by name, letter case ignored, as the reports match names), and each station's last test and last delivery.
CREATE INDEX test_records_day ON tribolog_store.test_records (tested_at);
CREATE INDEX test_records_employee ON tribolog_store.test_records (upper(employee), tested_at);
CREATE INDEX test_records_station_tests ON tribolog_store.test_records (plant, station, tested_at);
CREATE INDEX test_records_station_received ON tribolog_store.test_records (plant, station, received_at);
