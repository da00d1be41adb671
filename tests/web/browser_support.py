"""What the headless-Chromium tests share: finding the browser, starting it, and writing log lines."""
import os
import shutil

CHROMEDRIVER = "/usr/bin/chromedriver"
SKIP = 77


def missing_browser():
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium"
    if not shutil.which("chromium"):
        return "chromium"
    if not os.access(CHROMEDRIVER, os.X_OK):
        return "chromium-driver"
    return None


def exit_without_browser():
    """None when the browser is there; else the exit status: skipped, but failed under CI, where
    scripts/install-deps.sh has installed it."""
    absent = missing_browser()
    if not absent:
        return None
    print("browser test: %s is not installed" % absent)
    return 1 if os.environ.get("CI") else SKIP


def start_chromium():
    """Headless Chromium at 1366x768."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1366,768"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(30)
    return driver


def log_line(name, ident, when, results):
    """A test record as the station appends it."""
    return "%-20s, %-19s, %s, %s, %s\r\n" % (name, ident, when.strftime("%m-%d-%Y"), when.strftime("%H:%M:%S"),
                                             results)
