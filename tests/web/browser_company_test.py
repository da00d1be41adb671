#!/usr/bin/python3
"""The company view in a real browser (headless Chromium through chromedriver), over a database the calling test
has filled: Today of one plant shows a test shipped while it is open without being reloaded; a click on a column's
heading sorts the rows; a count card shows only its state; at phone width (390x844) neither the Company page nor
Today is wider than the screen; axe-core (installed from npm by the test) reports no violation on any page at
1366 or 390 px.

    browser_company_test.py BASE_URL PLANT_FOLDER TRIBOLOG_CLI [SCREENSHOT_FOLDER]

PLANT_FOLDER is the station folder of "Plant A" (its SITE.INI names the database); of that plant "Roe, Rick"
failed today, "Poe, Pat" has not tested and "Doe, Jane" passed. Exits 77 (skipped) when Chromium, chromedriver or Selenium is not installed, except under CI."""
import datetime
import os
import shutil
import subprocess
import sys

from browser_support import (axe_violations, desktop_width, exit_without_browser, install_axe, log_line, phone_width,
                             start_chromium)


def main():
    base, folder, cli = sys.argv[1].rstrip("/"), sys.argv[2], sys.argv[3]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    status = exit_without_browser()
    if status is not None:
        return status

    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait

    driver = start_chromium()
    try:
        def shoot(name):
            if shots:
                driver.save_screenshot(os.path.join(shots, name + ".png"))

        def states():
            return driver.execute_script(
                "return Array.from(document.querySelectorAll('#today tbody tr'), r => [r.dataset.name,"
                " r.dataset.state, r.querySelector('td[data-label=\"Station\"]').textContent]);")

        driver.get(base + "/")
        shoot("company-1366")
        driver.find_element(By.CSS_SELECTOR, 'tr[data-plant="Plant A"] td:first-child a').click()
        WebDriverWait(driver, 20).until(lambda d: d.find_elements(By.ID, "today"))
        rows = states()
        # Trouble first: who failed and has not passed, then who has not tested, then who passed.
        assert [r[:2] for r in rows] == [["Roe, Rick", "failed"], ["Poe, Pat", "not-tested"],
                                         ["Doe, Jane", "passed"]], rows
        driver.execute_script("window.notReloaded = true;")

        # Sorted by name with a click, then the other way with a second.
        heading = driver.find_element(By.CSS_SELECTOR, 'th[data-key="name"] button')
        heading.click()
        assert [r[0] for r in states()] == ["Doe, Jane", "Poe, Pat", "Roe, Rick"], states()
        heading.click()
        assert [r[0] for r in states()] == ["Roe, Rick", "Poe, Pat", "Doe, Jane"], states()
        shoot("today-plant-1366")

        # Pat tests at the station; the station's folder ships it; the open page shows it, in the order chosen.
        when = datetime.datetime.now().replace(microsecond=0)
        with open(os.path.join(folder, "LOG.TXT"), "a", newline="") as f:
            f.write(log_line("Poe, Pat", "ESD-3", when, "Wok, Lok, Rok, 01.25, 03.40, 02.10"))
        shipped = subprocess.run([cli, "db", "ship"], cwd=folder, capture_output=True, text=True)
        assert shipped.returncode == 0, shipped.stderr
        WebDriverWait(driver, 20).until(lambda d: ["Poe, Pat", "passed", "A1"] in states())
        assert driver.execute_script("return window.notReloaded === true;"), "the page was reloaded"
        assert [r[0] for r in states()] == ["Roe, Rick", "Poe, Pat", "Doe, Jane"], "the order was lost"
        assert driver.find_element(By.CSS_SELECTOR, '[data-count="passed"]').text == "2"

        # A count card shows that state only.
        driver.find_element(By.CSS_SELECTOR, "a.count-failed").click()
        WebDriverWait(driver, 20).until(lambda d: "state=failed" in d.current_url)
        assert [r[0] for r in states()] == ["Roe, Rick"], states()

        phone_width(driver)
        for page, name in ((base + "/", "company-390"), (base + "/today?plant=Plant%20A", "today-plant-390"),
                           (base + "/stations", "stations-390"),
                           (base + "/employee?name=Roe%2C%20Rick", "employee-390")):
            driver.get(page)
            wide = driver.execute_script("return [document.documentElement.scrollWidth, window.innerWidth];")
            assert wide[0] <= wide[1], "%s is %d px wide on a %d px screen" % (page, wide[0], wide[1])
            shoot(name)
        # The company's header names no one plant; its table is cards on a phone.
        driver.get(base + "/")
        brand = driver.find_element(By.CSS_SELECTOR, "header .brand").text
        assert brand == "ESD compliance of every plant", brand
        assert driver.execute_script("return getComputedStyle(document.querySelector('#plants thead')).display;") \
            == "none", "the plants are still a table at phone width"

        # axe-core (installed from npm by this test) finds nothing wrong on any page, at either width.
        axe_folder, axe = install_axe()
        try:
            if axe is None:
                assert not os.environ.get("CI"), "axe-core could not be installed from npm"
                print("axe-core could not be installed from npm: the pages were not checked with it")
            else:
                found = []
                for width, resize in ((1366, desktop_width), (390, phone_width)):
                    resize(driver)
                    for page in ("/", "/today", "/today?plant=Plant%20A&state=failed", "/stations",
                                 "/employee?name=Roe%2C%20Rick", "/employee?name=Doe%2C%20Jane&plant=Plant%20A"):
                        driver.get(base + page)
                        found += ["%s at %d px: %s" % (page, width, v) for v in axe_violations(driver, axe)]
                assert not found, "axe:\n" + "\n".join(found)
        finally:
            shutil.rmtree(axe_folder, ignore_errors=True)
        print("browser test passed")
        return 0
    finally:
        driver.quit()


if __name__ == "__main__":
    sys.exit(main())
