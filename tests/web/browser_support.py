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


def install_axe():
    """axe-core from npm, installed by the test itself into a scratch folder (npm's own cache makes a second run
    quick). Returns (folder, source of axe.min.js), or (folder, None) when npm is missing or the registry cannot
    be reached; the caller removes the folder."""
    import subprocess
    import tempfile

    folder = tempfile.mkdtemp(prefix="tribolog-axe-")
    npm = shutil.which("npm")
    if not npm:
        return folder, None
    done = subprocess.run([npm, "install", "--prefer-offline", "--no-audit", "--no-fund", "--silent", "--prefix",
                           folder, "axe-core@4"], capture_output=True, text=True, timeout=300)
    script = os.path.join(folder, "node_modules", "axe-core", "axe.min.js")
    if done.returncode != 0 or not os.path.exists(script):
        print("npm install axe-core failed: %s" % done.stderr.strip()[-500:])
        return folder, None
    with open(script, encoding="utf-8") as f:
        return folder, f.read()


def axe_violations(driver, axe_source):
    """What axe-core finds wrong on the page now shown: one line per rule and element, empty when nothing. The
    script is put in through the driver, so the page's Content-Security-Policy stays as it is."""
    driver.set_script_timeout(60)
    driver.execute_script(axe_source + "\n;window.axe = axe;")
    found = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']})"
        ".then(r => done(r.violations.map(v => [v.id, v.impact, v.help, v.nodes.map(n => n.target.join(' '))])))"
        ".catch(e => done([['axe-error', 'critical', String(e), []]]));")
    return ["%s (%s): %s: %s" % (rule, impact, help_text, ", ".join(nodes[:5]))
            for rule, impact, help_text, nodes in found]


def phone_width(driver):
    """The page as a 390 x 844 phone shows it."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})


def desktop_width(driver):
    """Back to the 1366 x 768 window the browser started with."""
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
