#!/usr/bin/python3
"""Every page of a station folder checked with axe-core in a real browser (headless Chromium through
chromedriver), at a phone's width (390 px) and at 1366 px: Today, Employee (with tests that failed), Stations,
Reports (the form, and a report shown), a page that says what went wrong. axe must report no violation. At 390 px
the Employee page also shows its tests as cards, its chart text at least 12 px high, and every box that scrolls
can take the keyboard focus; dates are written in the browser's locale.

    browser_axe_test.py TRIBOLOG_WEB DEMO_FOLDER

axe-core is installed from npm by the test itself. Exits 77 (skipped) when Chromium, chromedriver, Selenium, npm
or the npm registry is missing, except under CI, where that is a failure."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

from browser_support import (SKIP, axe_violations, desktop_width, exit_without_browser, install_axe, log_line,
                             phone_width, start_chromium)


def main():
    web, demo = sys.argv[1], sys.argv[2]
    status = exit_without_browser()
    if status is not None:
        return status
    axe_folder, axe = install_axe()
    folder = tempfile.mkdtemp(prefix="tribolog-axe-station-")
    server = driver = None
    try:
        if axe is None:
            return 1 if os.environ.get("CI") else SKIP
        for name in ("Names.txt", "TRIBOLOG.INI"):
            shutil.copy(os.path.join(demo, name), folder)
        now = datetime.datetime.now().replace(microsecond=0)
        early = now.replace(hour=0, minute=0, second=1)
        with open(os.path.join(folder, "LOG.TXT"), "w", newline="") as f:
            for days in range(12, 0, -1):
                day = early - datetime.timedelta(days=days)
                f.write(log_line("Baker, Tom", "ESD-1002", day, "Wok, Lok, Rok, %05.2f, 03.40, 02.10" % (days + 1)))
            f.write(log_line("Baker, Tom", "ESD-1002", early, "Whi, Lok, Rok, 40.00, 03.40, 02.10"))
            f.write(log_line("Chen, Li", "ESD-1003:40311", early, "Wok, L--, R--, 01.25, -, -"))
        station = tempfile.mkdtemp(prefix="tribolog-axe-line-", dir=folder)
        with open(os.path.join(folder, "NetList.txt"), "w") as f:
            f.write(station + "\r\n/nonexistent/station\r\n")

        server = subprocess.Popen([web, "--dir", folder, "--port", "0"], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        first = server.stdout.readline().strip()
        if not first.startswith("Serving http://127.0.0.1:"):
            print("tribolog-web did not start: %r" % first)
            return 1
        base = first[len("Serving "):].rstrip("/")
        pages = ["/", "/?state=failed", "/employee?name=Baker%2C%20Tom", "/stations", "/reports",
                 "/reports?kind=monthly&month=%d&year=%d" % (now.month, now.year), "/employee?name=Nobody%2C%20Here"]

        driver = start_chromium()
        failures = []
        for width, resize in ((1366, desktop_width), (390, phone_width)):
            resize(driver)
            for page in pages:
                driver.get(base + page)
                failures += ["%s at %d px: %s" % (page, width, v) for v in axe_violations(driver, axe)]
        for failure in failures:
            print("FAIL: axe: " + failure)

        axe_found = list(failures)
        # The Employee page on a phone: cards, readable chart text, every scrolling box reachable by keyboard.
        driver.get(base + "/employee?name=Baker%2C%20Tom")
        shown = driver.execute_script("""
            const svg = document.querySelector('svg#resistance-chart');
            const scale = svg.getScreenCTM().a;
            const sizes = Array.from(svg.querySelectorAll('text'),
                                     t => parseFloat(getComputedStyle(t).fontSize) * scale);
            const scrolling = Array.from(document.querySelectorAll('main *')).filter(
                e => e.scrollWidth > e.clientWidth + 1 && ['auto', 'scroll'].includes(getComputedStyle(e).overflowX));
            return {smallest: Math.min(...sizes),
                    head: getComputedStyle(document.querySelector('#tests thead')).display,
                    unreachable: scrolling.filter(e => e.tabIndex < 0).map(e => e.tagName + '.' + e.className),
                    pageWidth: document.documentElement.scrollWidth, screen: window.innerWidth,
                    date: (document.querySelector('#tests time') || {}).textContent,
                    iso: (document.querySelector('#tests time') || {getAttribute: () => null}).getAttribute('datetime')};
        """)
        if shown["smallest"] < 12:
            failures.append("the chart's smallest text is %.1f px at 390 px" % shown["smallest"])
        if shown["head"] != "none":
            failures.append("the Employee page's tests are still a table at 390 px")
        if shown["unreachable"]:
            failures.append("boxes that scroll but cannot take the focus: %s" % shown["unreachable"])
        if shown["pageWidth"] > shown["screen"]:
            failures.append("the Employee page is %d px wide on a %d px screen" % (shown["pageWidth"], shown["screen"]))
        # The date is the browser's own way of writing it, not the ISO text the server put in.
        if shown["date"] == shown["iso"] or not shown["date"]:
            failures.append("the test's date is not written in the browser's locale: %r" % shown["date"])
        for failure in failures[len(axe_found):]:
            print("FAIL: " + failure)
        if failures:
            return 1
        print("axe: no violation on %d pages at 1366 and 390 px" % len(pages))
        return 0
    finally:
        if driver:
            driver.quit()
        if server:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(axe_folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
