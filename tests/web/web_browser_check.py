#!/usr/bin/env python3
"""The web panel in Debian's Chromium, headless, driven by Selenium.

Run by lab_web_browser_test.sh inside the lab, against vaz-ctl serve on
127.0.0.1:PORT and a simulated switcher. One line a check, "ok" or "FAIL";
the exit status is the number of failures (capped at 100). With
--screenshots DIR it also saves the panel and a tally page there.
"""
import argparse
import os
import sys

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

# A bound for a lost message, not a measure of speed.
WAIT_S = 10

failures = 0


def check(description, ok):
    global failures
    print(("ok   " if ok else "FAIL ") + description, flush=True)
    if not ok:
        failures += 1


def waits_for(driver, description, condition):
    try:
        WebDriverWait(driver, WAIT_S).until(lambda d: condition(d))
        check(description, True)
    except TimeoutException:
        check(description, False)


def key(driver, bus, word):
    return driver.find_element(By.CSS_SELECTOR, f'#{bus} button[data-send="{bus}/{word}"]')


def lit(driver, bus, word, lamp):
    return lamp in key(driver, bus, word).get_attribute("class").split()


def body_class(driver):
    return driver.find_element(By.TAG_NAME, "body").get_attribute("class").split()


def front_panel(line):
    with open(os.environ["VAZ_SIM_CONTROL"], "w") as control:
        control.write(line + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base", help="http://127.0.0.1:PORT")
    parser.add_argument("--screenshots", help="a folder for the pages' screenshots")
    args = parser.parse_args()

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1280,800"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get(args.base + "/")
        waits_for(driver, "the panel shows program 1 from the switcher's state",
                  lambda d: lit(d, "pgm", "1", "program"))
        waits_for(driver, "the panel shows the switcher answering",
                  lambda d: d.find_element(By.ID, "status").text == "answering")
        check("the panel shows the switcher's name",
              driver.find_element(By.ID, "name").text == "SIM1")

        key(driver, "pgm", "3").click()
        waits_for(driver, "a tap on PGM 3 lights PGM 3 once the switcher shows it",
                  lambda d: lit(d, "pgm", "3", "program") and not lit(d, "pgm", "1", "program"))

        front_panel("set pvwCh 4")
        waits_for(driver, "a change on the switcher's own front panel lights PVW 4",
                  lambda d: lit(d, "pvw", "4", "preview"))
        if args.screenshots:
            driver.save_screenshot(os.path.join(args.screenshots, "screenshot-web-panel.png"))

        driver.get(args.base + "/tally/3")
        waits_for(driver, "the tally page of input 3 turns red: on program",
                  lambda d: "program" in body_class(d))
        if args.screenshots:
            driver.set_window_size(420, 760)
            driver.save_screenshot(os.path.join(args.screenshots, "screenshot-web-tally.png"))
        driver.get(args.base + "/tally/4")
        waits_for(driver, "the tally page of input 4 turns green: on preview",
                  lambda d: "preview" in body_class(d))
        front_panel("set pvwCh 1")
        waits_for(driver, "the tally page of input 4 goes dark when it leaves preview",
                  lambda d: not {"program", "preview"} & set(body_class(d)))
    finally:
        driver.quit()
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main())
