#!/usr/bin/python3
"""The pages in a real browser (headless Chromium through chromedriver): a failing test appended to the log
turns the employee's row to failed without the page being reloaded, the keyboard focus staying where it was and
the change announced to screen readers; the employee page shows the chart with the failure marked; at phone width
(390x844) no page is wider than the screen; the Reports form shows only the fields of the chosen report and
refuses a date that is none.

    browser_today_test.py TRIBOLOG_WEB DEMO_FOLDER [SCREENSHOT_FOLDER]

Exits 77 (skipped) when Chromium, chromedriver or Selenium is not installed, except under CI, where
scripts/install-deps.sh has installed them and their absence is a failure."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

from browser_support import exit_without_browser, log_line, start_chromium


def main():
    web, demo = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    status = exit_without_browser()
    if status is not None:
        return status

    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait

    folder = tempfile.mkdtemp(prefix="tribolog-browser-")
    server = driver = None
    try:
        for name in ("Names.txt", "TRIBOLOG.INI"):
            shutil.copy(os.path.join(demo, name), folder)
        now = datetime.datetime.now().replace(microsecond=0)
        early = now.replace(hour=0, minute=0, second=1)
        log = os.path.join(folder, "LOG.TXT")
        with open(log, "w", newline="") as f:
            f.write(log_line("Baker, Tom", "ESD-1002", early, "Wok, Lok, Rok, 01.25, 03.40, 02.10"))

        server = subprocess.Popen([web, "--dir", folder, "--port", "0"], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        first = server.stdout.readline().strip()
        if not first.startswith("Serving http://127.0.0.1:"):
            print("tribolog-web did not start: %r" % first)
            return 1
        base = first[len("Serving "):].rstrip("/")

        driver = start_chromium()

        # Rows are redrawn as a whole when the log changes: read them in one script each, never through an element
        # that may have been replaced meanwhile.
        def row(what):
            return driver.execute_script(
                "const r = document.querySelector('tr[data-name=\"Baker, Tom\"]');"
                "return r ? [r.dataset.state, r.querySelector('td.state').textContent,"
                " r.querySelector('a').getAttribute('href')] : null;")[what]

        def shoot(name):
            if shots:
                driver.save_screenshot(os.path.join(shots, name + ".png"))

        def focused_row():
            return driver.execute_script(
                "const a = document.activeElement; const r = a && a.closest('tr');"
                "return r && a.tagName === 'A' ? r.dataset.name : null;")

        driver.get(base + "/")
        assert row(0) == "passed"
        shoot("today-1366")
        driver.execute_script("window.notReloaded = true;"
                              "document.querySelector('tr[data-name=\"Baker, Tom\"] a').focus();")
        assert focused_row() == "Baker, Tom"

        # Wrist 40 megohms is above his own high limit of 35.
        with open(log, "a", newline="") as f:
            f.write(log_line("Baker, Tom", "ESD-1002", early.replace(second=2), "Whi, Lok, Rok, 40.00, 03.40, 02.10"))
        WebDriverWait(driver, 20).until(lambda d: row(0) == "failed")
        assert driver.execute_script("return window.notReloaded === true;"), "the page was reloaded"
        assert row(1) == "failed, not yet passed"
        assert driver.find_element(By.CSS_SELECTOR, '[data-count="failed"]').text == "1"
        assert focused_row() == "Baker, Tom", "the focus left the row when the list was redrawn"
        live = driver.find_element(By.ID, "today-changes")
        assert live.get_attribute("aria-live") == "polite"
        assert "Baker, Tom: failed" in live.get_attribute("textContent"), live.get_attribute("textContent")

        driver.get(base + row(2))
        WebDriverWait(driver, 20).until(lambda d: d.find_elements(By.CSS_SELECTOR, "svg#resistance-chart"))
        assert driver.find_elements(By.CSS_SELECTOR, "svg#resistance-chart circle.failure"), "no failure marked"
        assert "Baker, Tom" in driver.find_element(By.TAG_NAME, "h1").text
        dates = driver.execute_script(
            "return Array.from(document.querySelectorAll('#tests tbody tr td:nth-child(2)'), td => td.textContent);")
        assert dates == sorted(dates, reverse=True), "the tests are not newest first: %r" % dates
        employee = driver.current_url
        shoot("employee-1366")

        # Reports: the fields of the chosen report only; a day that is no date is refused, and no report made.
        driver.get(base + "/reports")
        driver.execute_script("const k = document.querySelector('select[name=\"kind\"]');"
                              "k.value = 'daily'; k.dispatchEvent(new Event('change'));")
        shown = driver.execute_script(
            "return Array.from(document.querySelectorAll('form.report-form label[data-reports]'))"
            ".filter(l => l.getClientRects().length > 0).map(l => l.querySelector('input, select').name);")
        assert shown == ["date", "workgroup"], shown
        field = driver.find_element(By.NAME, "date")
        field.send_keys("31/31/2026")
        field.submit()
        WebDriverWait(driver, 20).until(lambda d: d.find_elements(By.CSS_SELECTOR, "p.message"))
        message = driver.find_element(By.CSS_SELECTOR, "p.message").text
        assert "month/day/year" in message, message
        assert not driver.find_elements(By.ID, "report"), "a report was made for a day that is no date"
        assert not driver.find_element(By.NAME, "month").is_displayed(), "the daily log asks for no month"
        shoot("reports-refused-1366")

        # A phone: no page may be wider than the screen; the Today list becomes cards, the chart fits.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        for page, name in ((base + "/", "today-390"), (employee, "employee-390"),
                           (base + "/reports?kind=monthly", "reports-390"), (base + "/stations", "stations-390")):
            driver.get(page)
            wide = driver.execute_script("return [document.documentElement.scrollWidth, window.innerWidth];")
            assert wide[0] <= wide[1], "%s is %d px wide on a %d px screen" % (page, wide[0], wide[1])
            shoot(name)
        driver.get(base + "/")
        assert driver.execute_script("return getComputedStyle(document.querySelector('#today thead')).display;") \
            == "none", "the Today list is still a table at phone width"
        print("browser test passed")
        return 0
    finally:
        if driver:
            driver.quit()
        if server:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
