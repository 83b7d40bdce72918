"""Headless Chromium driven through WebDriver, and a local server for the page.

The page is found the way a user and a screen reader find it: controls by
their computed role and accessible name, input through real key and mouse
events. Nothing here calls the page's own functions.
"""

import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# What headless Chromium needs as root with no display, no network and no
# desktop services.
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-dev-shm-usage",
]


class Server:
    """Serves a folder on 127.0.0.1 at a free port, in a thread; stop() and
    start() again keep the port, so a page can be reloaded with the server gone."""

    def __init__(self, folder):
        self.folder = folder
        self.port = 0
        self.httpd = None

    def start(self):
        handler = functools.partial(_QuietHandler, directory=self.folder)
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.httpd is not None:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    def end_headers(self):
        # Nothing from the browser's own HTTP cache: offline, only what the
        # service worker kept can load.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class Browser:
    """One Chromium with a fresh profile, its window `width` x `height` CSS px,
    its language `language` (which gives the decimal separator)."""

    def __init__(self, width=800, height=600, language="ru-RU", mobile=False):
        self.profile = tempfile.mkdtemp(prefix="ohmvist-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("OHMVIST_CHROMIUM", "/usr/bin/chromium")
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.profile}")
        options.add_argument(f"--window-size={width},{height}")
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        if mobile:
            options.add_experimental_option("mobileEmulation", {
                "deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0, "touch": True}})
        service = Service(os.environ.get("OHMVIST_CHROMEDRIVER", "/usr/bin/chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(30)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    # ----- loading ---------------------------------------------------------------
    def open(self, url, timeout=30):
        """Loads the page and waits until the window has stopped being busy."""
        self.driver.get(url)
        self.wait_ready(timeout)
        return Window(self)

    def wait_ready(self, timeout=30):
        self.wait(lambda: self.driver.find_elements(By.CSS_SELECTOR, "[role=form]") and
                  not self.driver.find_elements(By.CSS_SELECTOR, "[aria-busy=true]"),
                  timeout, "the window to finish loading")

    def wait(self, condition, timeout, what):
        end = time.monotonic() + timeout
        while True:
            with contextlib.suppress(StaleElementReferenceException):
                value = condition()
                if value:
                    return value
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.02)

    # ----- input -----------------------------------------------------------------
    def keys(self, *keys, modifiers=()):
        """Presses keys on the focused element, with modifiers held down."""
        chain = ActionChains(self.driver)
        for m in modifiers:
            chain.key_down(m)
        chain.send_keys(*keys)
        for m in reversed(modifiers):
            chain.key_up(m)
        chain.perform()

    def focused(self):
        return self.driver.switch_to.active_element

    def selected_text(self):
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "return e.value === undefined ? '' : e.value.substring(e.selectionStart, e.selectionEnd);")

    # ----- message boxes ---------------------------------------------------------
    def open_box(self):
        boxes = self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]")
        return boxes[0] if boxes else None

    def boxes(self, close_with=Keys.ENTER, first_timeout=5.0, quiet=0.4):
        """Reads every box that opens, one after the other, and closes each with
        `close_with` (a key, or "click" for its OK button). Returns a list of
        (caption, text, has_icon) in order."""
        seen = []
        timeout = first_timeout
        while True:
            end = time.monotonic() + timeout
            box = None
            while box is None and time.monotonic() < end:
                box = self.open_box()
                if box is None:
                    time.sleep(0.02)
            if box is None:
                return seen
            seen.append(self.read_box(box))
            if close_with == "click":
                self.box_button(box).click()
            else:
                self.keys(close_with)
            self.wait(lambda b=box: not _is_open(b), 5, "the box to close")
            timeout = quiet

    def read_box(self, box):
        described = box.get_attribute("aria-describedby")
        text = self.driver.find_element(By.ID, described).get_attribute("textContent")
        ok = self.box_button(box)
        assert self.focused() == ok, "the box's OK button has the focus"
        icons = box.find_elements(By.CSS_SELECTOR, "[role=img]")
        return (box.accessible_name, text, bool(icons))

    @staticmethod
    def box_button(box):
        buttons = box.find_elements(By.TAG_NAME, "button")
        assert [b.accessible_name for b in buttons] == ["OK"], "one button, OK"
        return buttons[0]


def _is_open(box):
    try:
        return box.get_attribute("open") is not None
    except StaleElementReferenceException:
        return False


class Window:
    """The calculator window on the page, its controls found by role and name."""

    def __init__(self, browser):
        self.b = browser
        d = browser.driver
        forms = [e for e in d.find_elements(By.CSS_SELECTOR, "[role]") if e.aria_role == "form"]
        assert len(forms) == 1, "one window region"
        self.form = forms[0]
        found = {}
        for e in self.form.find_elements(By.CSS_SELECTOR, "input, button"):
            found.setdefault((e.aria_role, e.accessible_name), e)
        self.found = found
        self.edit1 = self.by_role("textbox", "R, Ом")
        self.edit2 = self.by_role("textbox", "T, °C")
        self.combo = self.by_role("combobox", "Выбор градуировки:")
        self.radio_t = self.by_role("radio", "T")
        self.radio_r = self.by_role("radio", "R")
        self.radio_e = self.by_role("radio", "E")
        self.button1 = self.by_role("button", "Вычислить")

    def by_role(self, role, name):
        element = self.found.get((role, name))
        assert element is not None, f"no {role} named {name!r}"
        return element

    @property
    def caption(self):
        return self.form.accessible_name

    def listbox(self):
        return self.b.driver.find_element(By.ID, self.combo.get_attribute("aria-controls"))

    def label_of(self, field):
        return self.b.driver.find_element(By.CSS_SELECTOR, f"label[for='{field.get_attribute('id')}']")

    def value(self, field):
        return field.get_attribute("value")

    def type_into(self, field, text):
        """Focuses `field` by keyboard order, replaces its text by typing."""
        self.b.driver.execute_script("arguments[0].focus()", field)
        self.b.keys("a", modifiers=(Keys.CONTROL,))
        self.b.keys(Keys.DELETE)
        if text:
            self.b.keys(text)
