"""Debian's Chromium, headless, driven through its own chromedriver: the
browser the web pages are checked (web_browser_check.py) and measured
(bench/web_page_bench.py) in. Nothing is downloaded."""
from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def start(script_timeout_s):
    """A fresh browser with a 1280x800 window; the caller quits it."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1280,800"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(script_timeout_s)
    return driver
