"""The calculator page in headless Chromium, driven through real input.

Run: python3 -m unittest page_test (from this folder), with OHMVIST_PAGE_DIR
naming the page's built folder.
"""

import json
import os
import struct
import unittest
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import Browser, Server

PAGE_DIR = os.environ["OHMVIST_PAGE_DIR"]

INPUT = "Ошибка!\nПроверьте правильность ввода."
UNKNOWN_CRLF = "Ошибка!\r\nПроверьте правильность выбора градуировки."
UNKNOWN_LF = "Ошибка!\nПроверьте правильность выбора градуировки."
PT100_OHMS = "Ошибка!\r\nЗначение вне диапазона [18.53, 313.65) Ом"
PLATINUM_CELSIUS = "Ошибка!\nПроверьте соответствие диапазону [-200, 600) °С"
PRIOR = "7,5000"
TEMPERATURE = "Расчёт температуры"
RESISTANCE = "Расчёт сопротивления"
OHMS = "R, Ом"
CELSIUS = "T, °С"  # Cyrillic Es
INITIAL_CELSIUS = "T, °C"  # Latin C


def box(text):
    return ("Ohmvist", text, False)


server = None


def setUpModule():
    global server
    server = Server(PAGE_DIR).start()


def tearDownModule():
    server.stop()


class PageCase(unittest.TestCase):
    """A fresh page for every test, in one browser per class."""
    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(**cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.load()

    def load(self):
        self.w = self.browser.open(server.url + "index.html")
        self.b = self.browser

    def set_edit2(self, text):
        # Edit2 is read-only to the user; a known prior result shows whether a
        # calculation wrote it.
        self.b.driver.execute_script("arguments[0].value = arguments[1]", self.w.edit2, text)

    def press_enter_in_edit1(self):
        self.b.driver.execute_script("arguments[0].focus()", self.w.edit1)
        self.b.keys(Keys.ENTER)

    def assertFocusIsEdit1WithAllSelected(self):
        self.b.wait(lambda: self.b.focused() == self.w.edit1, 5, "the focus in Edit1")
        self.assertEqual(self.b.selected_text(), self.w.value(self.w.edit1))


class WindowTest(PageCase):
    def test_starts_as_laid_out(self):
        w, d = self.w, self.b.driver
        self.assertEqual(w.caption, TEMPERATURE)
        self.assertEqual(d.title, TEMPERATURE)
        self.assertEqual(w.value(w.edit1), "50,0")
        self.assertEqual(w.value(w.edit2), "")
        self.assertIsNotNone(w.edit2.get_attribute("readonly"))
        self.assertEqual(w.value(w.combo), "Pt100")
        self.assertEqual(w.combo.get_attribute("maxlength"), "255")
        self.assertTrue(w.radio_t.is_selected())
        self.assertFalse(w.radio_r.is_selected())
        self.assertFalse(w.radio_e.is_enabled())
        self.assertEqual(w.button1.get_attribute("accesskey"), "в")
        self.assertFocusIsEdit1WithAllSelected()
        listbox = w.listbox()
        self.assertEqual(listbox.get_attribute("role"), "listbox")
        options = listbox.find_elements(By.CSS_SELECTOR, "[role=option]")
        self.assertEqual([o.get_attribute("textContent") for o in options],
                         ["100M", "100П", "50M", "50П", "53M", "Pt100"])
        self.assertEqual(w.combo.get_attribute("aria-expanded"), "false")
        button = d.find_element(By.CSS_SELECTOR, f"button[aria-controls='{listbox.get_attribute('id')}']")
        self.assertEqual(button.get_attribute("tabindex"), "-1")

    # Every way a calculation ends: the boxes shown, in order, and Edit2 after.
    CALCULATIONS = [
        # (why, resistance mode, input, calibration, boxes, Edit2 after)
        ("T: 50 ohm on Pt100", False, "50,0", "Pt100", [], "-124,9635"),
        ("R: 50 degrees on Pt100", True, "50,0", "Pt100", [], "119,4000"),
        ("T: just below 100 ohm keeps the sign", False, "99,99999", "Pt100", [], "-0,0000"),
        ("T: 100 ohm is 0 without sign", False, "100", "Pt100", [], "0,0000"),
        ("point under a comma language", False, "50.0", "Pt100", [INPUT], PRIOR),
        ("empty input", False, "", "Pt100", [INPUT], PRIOR),
        ("too large for a float", False, "1E39", "Pt100", [INPUT], PRIOR),
        ("blank inside the number", True, "1 000", "Pt100", [INPUT], PRIOR),
        ("input is checked before the name", True, "abc", "Pt 100", [INPUT], PRIOR),
        ("lone comma is 0, below the Pt100 range", False, ",", "Pt100", [PT100_OHMS], "0,0000"),
        ("R: 600 is past the platinum grid", True, "600", "Pt100", [PLATINUM_CELSIUS], "0,0000"),
        ("T: unknown name, one box", False, "50,0", "Pt 100", [UNKNOWN_CRLF], "0,0000"),
        ("R: unknown name, two boxes", True, "50,0", "Pt 100", [UNKNOWN_LF, UNKNOWN_LF], "0,0000"),
        ("typed start of a listed name", False, "50,0", "50", [UNKNOWN_CRLF], "0,0000"),
        ("typed name, 50 ohm is the 50M's 0 degree node", False, "50,0", "50M", [], "0,0000"),
    ]

    def test_calculate(self):
        for why, resistance, text, name, messages, edit2 in self.CALCULATIONS:
            with self.subTest(why):
                self.load()
                w = self.w
                if resistance:
                    w.radio_r.click()
                w.type_into(w.combo, name)
                w.type_into(w.edit1, text)
                self.set_edit2(PRIOR)
                self.b.keys(Keys.ENTER)
                self.assertEqual(self.b.boxes(first_timeout=1.0 if messages else 0.2), [box(m) for m in messages])
                self.assertEqual(w.value(w.edit2), edit2)
                self.assertEqual(w.value(w.edit1), text)
                self.assertEqual(w.value(w.combo), name)

    def test_old_result_stays_on_bad_input(self):
        w = self.w
        self.b.keys(Keys.ENTER)
        self.assertEqual(w.value(w.edit2), "-124,9635")
        w.type_into(w.edit1, "5O")
        self.b.keys(Keys.ENTER)
        self.assertEqual(self.b.boxes(), [box(INPUT)])
        self.assertEqual(w.value(w.edit2), "-124,9635")
        # The box gave the focus back where it was.
        self.assertEqual(self.b.focused(), w.edit1)

    def test_mode_switch(self):
        for how in ["click", "space", "arrow"]:
            with self.subTest(how):
                self.load()
                w = self.w
                w.type_into(w.edit1, "12,5")
                self.set_edit2(PRIOR)
                if how == "click":
                    w.radio_r.click()
                elif how == "space":
                    self.b.driver.execute_script("arguments[0].focus()", w.radio_r)
                    self.b.keys(Keys.SPACE)
                else:
                    self.b.driver.execute_script("arguments[0].focus()", w.radio_t)
                    self.b.keys(Keys.ARROW_RIGHT)
                self.assertTrue(w.radio_r.is_selected())
                self.assertEqual(w.caption, RESISTANCE)
                self.assertEqual(self.b.driver.title, RESISTANCE)
                self.assertEqual(w.label_of(w.edit1).text, CELSIUS)
                self.assertEqual(w.label_of(w.edit2).text, OHMS)
                self.assertEqual(w.edit1.accessible_name, CELSIUS)
                self.assertEqual(w.value(w.edit2), "")
                self.assertEqual(w.value(w.edit1), "12,5")
                self.assertFocusIsEdit1WithAllSelected()

                # And back, with the Cyrillic Es in the output label now.
                self.set_edit2(PRIOR)
                w.radio_t.click()
                self.assertEqual(w.caption, TEMPERATURE)
                self.assertEqual(w.label_of(w.edit1).text, OHMS)
                self.assertEqual(w.label_of(w.edit2).text, CELSIUS)
                self.assertEqual(w.value(w.edit2), "")
                self.assertFocusIsEdit1WithAllSelected()
                self.assertEqual(self.b.boxes(first_timeout=0.2), [])

    def test_choosing_the_checked_direction_runs_nothing(self):
        w = self.w
        self.set_edit2(PRIOR)
        w.radio_t.click()
        self.assertEqual(w.value(w.edit2), PRIOR)
        self.assertEqual(w.label_of(w.edit2).text, INITIAL_CELSIUS)

    def test_enter_key(self):
        w = self.w
        modifiers = {"": (), "Shift+": (Keys.SHIFT,), "Ctrl+": (Keys.CONTROL,), "Alt+": (Keys.ALT,)}
        for field in [w.edit1, w.edit2, w.combo, w.radio_t, w.button1]:
            for prefix, held in modifiers.items():
                with self.subTest(f"{prefix}Enter on {field.get_attribute('id')}"):
                    self.set_edit2("")
                    self.b.driver.execute_script("arguments[0].focus()", field)
                    self.b.keys(Keys.ENTER, modifiers=held)
                    self.assertEqual(self.b.boxes(first_timeout=0.1), [])
                    self.assertEqual(w.value(w.edit2), "" if held else "-124,9635")
                    self.assertEqual(w.value(w.combo), "Pt100")

    def test_escape_does_nothing(self):
        w = self.w
        for field in [w.edit1, w.edit2, w.combo, w.radio_t, w.button1]:
            self.b.driver.execute_script("arguments[0].focus()", field)
            self.b.keys(Keys.ESCAPE)
            self.assertEqual(self.b.focused(), field)
        self.assertEqual(self.b.boxes(first_timeout=0.1), [])
        self.assertEqual(w.value(w.edit1), "50,0")
        self.assertEqual(w.value(w.combo), "Pt100")
        self.assertEqual(w.value(w.edit2), "")

    def test_tab_order(self):
        ids = lambda: self.b.focused().get_attribute("id")
        for resistance, backwards, visits in [
            (False, False, ["Edit2", "ComboBox1", "RadioButton1", "Button1", "Edit1"]),
            (True, False, ["Edit2", "ComboBox1", "RadioButton2", "Button1", "Edit1"]),
            (False, True, ["Button1", "RadioButton1", "ComboBox1", "Edit2", "Edit1"]),
        ]:
            with self.subTest(resistance=resistance, backwards=backwards):
                self.load()
                if resistance:
                    self.w.radio_r.click()
                self.set_edit2(PRIOR)
                self.assertEqual(ids(), "Edit1")
                seen = []
                for _ in visits:
                    self.b.keys(Keys.TAB, modifiers=(Keys.SHIFT,) if backwards else ())
                    seen.append(ids())
                    if seen[-1] == "Edit2":
                        self.assertEqual(self.b.selected_text(), PRIOR)
                    if seen[-1] == "ComboBox1":
                        self.assertEqual(self.b.selected_text(), "Pt100")
                self.assertEqual(seen, visits)

    def test_radio_button3_never_checked(self):
        w = self.w
        ActionChains(self.b.driver).click(w.radio_e).perform()
        w.radio_r.click()
        self.b.keys(Keys.ARROW_RIGHT)
        self.assertFalse(w.radio_e.is_selected())
        self.assertNotEqual(self.b.focused(), w.radio_e)

    def test_pick_from_the_list(self):
        # The last two press a key that would take the field past an end of
        # the list: its item stays, and so does the focus.
        for how, picked in [("up", "53M"), ("up-down", "Pt100"), ("mouse", "50M"), ("enter", "100П"),
                            ("down on the last", "Pt100"), ("up on the first", "100M")]:
            with self.subTest(how):
                self.load()
                w = self.w
                self.b.driver.execute_script("arguments[0].focus()", w.combo)
                if how == "up":
                    self.b.keys(Keys.ARROW_UP)
                elif how == "up-down":
                    self.b.keys(Keys.ARROW_UP)
                    self.b.driver.execute_script("arguments[0].focus()", w.combo)
                    self.b.keys(Keys.ARROW_DOWN)
                elif how == "down on the last":
                    self.b.keys(Keys.ARROW_DOWN)
                elif how == "up on the first":
                    w.type_into(w.combo, "100M")
                    self.b.keys(Keys.ARROW_UP)
                elif how == "mouse":
                    button = self.b.driver.find_element(
                        By.CSS_SELECTOR, f"button[aria-controls='{w.listbox().get_attribute('id')}']")
                    button.click()
                    self.assertEqual(w.combo.get_attribute("aria-expanded"), "true")
                    option = [o for o in w.listbox().find_elements(By.CSS_SELECTOR, "[role=option]")
                              if o.accessible_name == picked][0]
                    option.click()
                else:
                    self.b.keys(Keys.ARROW_DOWN, modifiers=(Keys.ALT,))
                    self.assertTrue(w.listbox().is_displayed())
                    active = w.combo.get_attribute("aria-activedescendant")
                    self.assertEqual(self.b.driver.find_element(By.ID, active).text, "Pt100")
                    for _ in range(4):
                        self.b.keys(Keys.ARROW_UP)
                    self.b.keys(Keys.ENTER)
                self.assertEqual(w.value(w.combo), picked)
                self.assertFalse(w.listbox().is_displayed())
                self.assertEqual(w.combo.get_attribute("aria-expanded"), "false")
                if how.endswith(("last", "first")):
                    self.assertEqual(self.b.focused(), w.combo)
                else:
                    self.assertFocusIsEdit1WithAllSelected()
                self.assertEqual(w.value(w.edit2), "")
                self.assertEqual(self.b.boxes(first_timeout=0.1), [])

    def test_escape_closes_only_the_list(self):
        w = self.w
        self.b.driver.execute_script("arguments[0].focus()", w.combo)
        self.b.keys(Keys.ARROW_DOWN, modifiers=(Keys.ALT,))
        self.b.keys(Keys.ARROW_DOWN)
        self.b.keys(Keys.ESCAPE)
        self.assertFalse(w.listbox().is_displayed())
        self.assertEqual(self.b.focused(), w.combo)
        self.assertEqual(w.value(w.combo), "Pt100")
        # Enter now calculates again.
        self.b.keys(Keys.ENTER)
        self.assertEqual(w.value(w.edit2), "-124,9635")

    def test_accelerator(self):
        for name, modifiers, presses, edit1 in [
            ("Alt+в in Edit1", (Keys.ALT,), True, "50,0"),
            ("в on a radio button", (), True, "50,0"),
            ("в on Button1", (), True, "50,0"),
            ("в typed into Edit1", (), False, "в"),
        ]:
            with self.subTest(name):
                self.load()
                w = self.w
                field = w.radio_t if "radio" in name else w.button1 if "Button1" in name else w.edit1
                self.b.driver.execute_script("arguments[0].focus()", field)
                if field == w.edit1:
                    self.b.keys("a", modifiers=(Keys.CONTROL,))
                self.b.keys("в", modifiers=modifiers)
                self.assertEqual(w.value(w.edit2), "-124,9635" if presses else "")
                self.assertEqual(w.value(w.edit1), edit1)

    def test_about_only_on_the_bare_surface(self):
        about = ("Information",
                 "Ohmvist 32-bit for Win95/98/NT\n               Beta version 1.00\n"
                 "Copyright (C) 2026 the Ohmvist developers. All rights reserved.", True)
        w = self.w
        client = w.form.find_element(By.CSS_SELECTOR, ".client")
        size = client.size
        # The bottom left corner, below the labels, is bare.
        ActionChains(self.b.driver).move_to_element_with_offset(
            client, -size["width"] // 2 + 3, size["height"] // 2 - 3).double_click().perform()
        self.assertEqual(self.b.boxes(), [about])
        self.assertEqual(w.value(w.edit2), "")
        for target in [w.label_of(w.combo), w.label_of(w.edit2), w.edit2, w.radio_e]:
            ActionChains(self.b.driver).double_click(target).perform()
            self.assertEqual(self.b.boxes(first_timeout=0.3), [], target.get_attribute("id"))
        # The about text keeps its fifteen leading blanks on the screen.
        ActionChains(self.b.driver).move_to_element_with_offset(
            client, -size["width"] // 2 + 3, size["height"] // 2 - 3).double_click().perform()
        box_ = self.b.wait(self.b.open_box, 5, "the about box")
        text = box_.find_element(By.ID, box_.get_attribute("aria-describedby"))
        self.assertEqual(text.value_of_css_property("white-space"), "pre-wrap")
        self.b.keys(Keys.ESCAPE)

    def test_a_click_on_a_label_or_the_surface_moves_no_focus(self):
        w = self.w
        self.b.driver.execute_script("arguments[0].focus()", w.combo)
        for field in [w.edit1, w.edit2, w.combo]:
            w.label_of(field).click()
            self.assertEqual(self.b.focused(), w.combo)
        client = w.form.find_element(By.CSS_SELECTOR, ".client")
        ActionChains(self.b.driver).move_to_element_with_offset(
            client, -client.size["width"] // 2 + 3, client.size["height"] // 2 - 3).click().perform()
        self.assertEqual(self.b.focused(), w.combo)

    def test_texts_fit_at_every_font_size(self):
        # The user's font size (and zoom) scales the whole window alike.
        d, w = self.b.driver, self.w
        for pixels in [12, 16, 24, 32]:
            with self.subTest(pixels=pixels):
                d.execute_script("document.documentElement.style.fontSize = arguments[0] + 'px'", pixels)
                fits = d.execute_script("""
                    const places = [...arguments[0].querySelectorAll('.client > *')];
                    return places.filter((e) => e.scrollWidth > e.clientWidth + 1 ||
                                                 e.scrollHeight > e.clientHeight + 1).map((e) => e.textContent);
                """, w.form)
                self.assertEqual(fits, [])
                for field in [w.edit1, w.edit2, w.combo]:
                    label = w.label_of(field).rect
                    self.assertLessEqual(label["x"] + label["width"], field.rect["x"], field.get_attribute("id"))
                self.assertGreaterEqual(w.button1.rect["width"], w.button1.get_property("scrollWidth"))

    def test_boxes_close_with_enter_space_escape_and_ok(self):
        w = self.w
        w.type_into(w.edit1, "x")
        for close in [Keys.ENTER, Keys.SPACE, Keys.ESCAPE, "click"]:
            with self.subTest(repr(close)):
                self.b.keys(Keys.ENTER)
                self.assertEqual(self.b.boxes(close_with=close), [box(INPUT)])
                self.assertEqual(self.b.focused(), w.edit1)

    def test_nothing_else_takes_input_while_a_box_is_open(self):
        w = self.w
        w.type_into(w.combo, "Pt 100")
        w.radio_r.click()
        self.b.keys(Keys.ENTER)
        self.b.wait(self.b.open_box, 5, "the first box")
        # The handler waits for the box: the second box and the result come
        # only after it has closed.
        self.assertEqual(len(self.b.driver.find_elements(By.CSS_SELECTOR, "dialog[open]")), 1)
        self.assertEqual(w.value(w.edit2), "")
        self.b.keys("9")
        ActionChains(self.b.driver).move_to_element(w.radio_t).click().perform()
        self.assertTrue(w.radio_r.is_selected())
        self.assertEqual(self.b.boxes(), [box(UNKNOWN_LF), box(UNKNOWN_LF)])
        self.assertIsNone(self.b.open_box())
        self.assertEqual(w.value(w.edit1), "50,0")
        self.assertEqual(w.value(w.edit2), "0,0000")


class SeparatorTest(PageCase):
    """The decimal separator is the browser language's, read at start and on
    every languagechange."""
    browser_options = {"language": "en-US"}

    def change_language(self, language):
        d = self.b.driver
        d.execute_cdp_cmd("Network.setUserAgentOverride",
                          {"userAgent": d.execute_script("return navigator.userAgent"), "acceptLanguage": language})
        # The announcement the browser makes when its languages change.
        d.execute_script("window.dispatchEvent(new Event('languagechange'))")

    def test_full_stop_language(self):
        w = self.w
        self.press_enter_in_edit1()
        self.assertEqual(self.b.boxes(), [box(INPUT)])
        w.type_into(w.edit1, "50.0")
        self.b.keys(Keys.ENTER)
        self.assertEqual(w.value(w.edit2), "-124.9635")

    def test_change_takes_effect_at_the_next_calculate(self):
        w = self.w
        for language, text, result in [("ru-RU", "50,0", "-124,9635"), ("ar-EG", "50\u066b0", "-124\u066b9635"),
                                        ("en-US", "50.0", "-124.9635")]:
            with self.subTest(language):
                self.change_language(language)
                w.type_into(w.edit1, text)
                self.b.keys(Keys.ENTER)
                self.assertEqual(self.b.boxes(first_timeout=0.2), [])
                self.assertEqual(w.value(w.edit2), result)


class PhoneTest(PageCase):
    browser_options = {"width": 360, "height": 640, "mobile": True}

    def test_stacks_without_sideways_scrolling(self):
        d = self.b.driver
        self.assertEqual(d.execute_script("return innerWidth"), 360)
        self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"), 360)
        w = self.w
        for field in [w.edit1, w.edit2, w.combo, w.button1]:
            rect = field.rect
            self.assertGreaterEqual(rect["height"], 44, field.get_attribute("id"))
            self.assertLessEqual(rect["x"] + rect["width"], 360, field.get_attribute("id"))
        for radio in [w.radio_t, w.radio_r, w.radio_e]:
            label = d.execute_script("return arguments[0].closest('label')", radio)
            self.assertGreaterEqual(label.rect["height"], 44, radio.accessible_name)
        self.b.keys(Keys.ENTER)
        self.assertEqual(w.value(w.edit2), "-124,9635")


class OfflineAndFolderTest(PageCase):
    def test_reload_with_no_network(self):
        d = self.b.driver
        d.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1](true))")
        self.load()  # now under the worker's control
        self.assertTrue(d.execute_script("return navigator.serviceWorker.controller !== null"))
        server.stop()
        try:
            self.load()
            self.b.keys(Keys.ENTER)
            self.assertEqual(self.w.value(self.w.edit2), "-124,9635")
        finally:
            server.start()

    def test_opened_from_a_folder(self):
        self.w = self.b.open("file://" + os.path.abspath(os.path.join(PAGE_DIR, "index.html")))
        w = self.w
        self.assertEqual(w.caption, TEMPERATURE)
        w.type_into(w.edit1, "50")
        self.b.keys(Keys.ENTER)
        self.assertEqual(w.value(w.edit2), "-124,9635")

    def test_manifest(self):
        d = self.b.driver
        links = d.find_elements(By.CSS_SELECTOR, "link[rel=manifest]")
        self.assertEqual(len(links), 1)
        with urllib.request.urlopen(links[0].get_attribute("href")) as response:
            manifest = json.load(response)
        self.assertEqual(manifest["name"], "Ohmvist")
        self.assertEqual(manifest["display"], "standalone")
        self.assertIn("start_url", manifest)
        sizes = {}
        for icon in manifest["icons"]:
            with urllib.request.urlopen(server.url + icon["src"]) as response:
                png = response.read()
            self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
            width, height = struct.unpack(">II", png[16:24])
            self.assertEqual(icon["sizes"], f"{width}x{height}")
            sizes[icon["sizes"]] = icon["type"]
        self.assertEqual(sizes, {"192x192": "image/png", "512x512": "image/png"})
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "meta[name=viewport]").get_attribute("content"),
                         "width=device-width, initial-scale=1")

    def test_page_is_small(self):
        total = sum(os.path.getsize(os.path.join(PAGE_DIR, f)) for f in os.listdir(PAGE_DIR))
        self.assertLess(total, 600 * 1024)


if __name__ == "__main__":
    unittest.main()
