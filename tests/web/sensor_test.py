"""The sensor page (sensor.html) in headless Chromium, driven through real input.

Controls are found by role and accessible name in the page's language; the
numbers and messages expected are the converter's for the same input
(ohmvist-convert -e ... and --fit, as its own tests pin them).

Run: python3 -m unittest sensor_test (from this folder), with OHMVIST_PAGE_DIR
naming the page's built folder.
"""

import json
import os
import tempfile
import unittest
import urllib.request

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select

from browser import Browser, Server

PAGE_DIR = os.environ["OHMVIST_PAGE_DIR"]

NAMES = {
    "ru": {"caption": "Любой датчик", "sensor": "Датчик", "own": "Свои R0, A, B, C", "r0": "R0, Ом",
           "ohms": "R, Ом", "celsius": "T, °C", "calculate": "Вычислить", "open fit": "Подобрать по точкам…",
           "fit caption": "Подбор по точкам", "points": "Точки: t, °C и R, Ом", "open": "Открыть файл…",
           "fit": "Подобрать", "table": "Отклонения", "plot": "График отклонений", "use": "Применить",
           "range": "Диапазон", "headers": ["t, °C", "R, Ом", "R по кривой, Ом", "Отклонение, мК"],
           "leads": "Линия, Ом", "open check": "Проверка по классу…", "check caption": "Проверка по классу",
           "class": "Класс", "wire": "Проволочный", "film": "Плёночный", "own tolerance": "Свой допуск",
           "check": "Проверить", "results": "Результаты", "deviations": "График отклонений", "close": "Закрыть",
           "check headers": ["t, °C", "R, Ом", "T датчика, °C", "Δt, °C", "Допуск, °C", "Вывод"]},
    "en": {"caption": "Any sensor", "sensor": "Sensor", "own": "Own R0, A, B, C", "r0": "R0, Ω",
           "ohms": "R, Ω", "celsius": "T, °C", "calculate": "Calculate", "open fit": "Fit to points…",
           "fit caption": "Fit to points", "points": "Points: t, °C and R, Ω", "open": "Open file…",
           "fit": "Fit", "table": "Residuals", "plot": "Residual plot", "use": "Use these values",
           "range": "Range", "headers": ["t, °C", "R, Ω", "Fitted R, Ω", "Residual, mK"],
           "leads": "Leads, Ω", "open check": "Check against a class…", "check caption": "Check against a class",
           "class": "Class", "wire": "Wire-wound", "film": "Film", "own tolerance": "Own tolerance",
           "check": "Check", "results": "Results", "deviations": "Deviation plot", "close": "Close",
           "check headers": ["t, °C", "R, Ω", "Sensor's T, °C", "Δt, °C", "Tolerance, °C", "Verdict"]},
}

# Five points on Pt100's curve as a spreadsheet saves them: a byte-order
# mark, semicolons, decimal commas, CRLF; and five off it, with exponents.
# The converter's --fit -s , prints for them what follows.
CSV_ON_THE_CURVE = b"\xef\xbb\xbf-200;18,52008\r\n-100;60,25584\r\n0;100\r\n100;138,5055\r\n850;390,481125\r\n"
FIT_ON_THE_CURVE = (
    ["100,000000000", "3,90830000000e-03", "-5,77500000000e-07", "-4,18300000000e-12"],
    [["-200", "18,52008", "18,5200800000", "0,000"], ["-100", "60,25584", "60,2558400000", "0,000"],
     ["0", "100", "100,000000000", "0,000"], ["100", "138,5055", "138,505500000", "0,000"],
     ["850", "390,481125", "390,481125000", "0,000"]])
CSV_OFF_THE_CURVE = b"-1e2;60\r\n-50;80\r\n0;100\r\n1,0E2;139\r\n200;175,00\r\n"
FIT_OFF_THE_CURVE = (
    ["100,152694611", "4,00107620101e-03", "-1,31535679053e-06", "6,21805028250e-11"],
    [["-1e2", "60", "60,0089820359", "-23,423"], ["-50", "80", "79,9041916168", "235,919"],
     ["0", "100", "100,152694611", "-381,052"], ["1,0E2", "139", "138,907185629", "247,921"],
     ["200", "175,00", "175,026946108", "-77,426"]])


server = None


def setUpModule():
    global server
    server = Server(PAGE_DIR).start()


def tearDownModule():
    server.stop()


# The role each control is found by; Chromium computes "image" for role="img".
ROLES = {"sensor": "combobox", "own": "checkbox", "calculate": "button", "open fit": "button", "open": "button",
         "fit": "button", "use": "button", "table": "table", "plot": "image", "range": "status", "caption": "form",
         "fit caption": "dialog", "open check": "button", "check caption": "dialog", "class": "combobox",
         "wire": "radio", "film": "radio", "check": "button", "results": "table", "deviations": "image",
         "close": "button"}


class SensorPage:
    """The sensor page's controls, found by role and accessible name."""

    def __init__(self, browser, language):
        self.b = browser
        self.d = browser.driver
        self.names = NAMES[language]

    # Where to look for each role; the computed role and name decide.
    CANDIDATES = {"textbox": "input[type=text], textarea", "button": "button, input[type=file]",
                  "radio": "input[type=radio]", "checkbox": "input[type=checkbox]", "status": "output, [role=status]",
                  "link": "a", "image": "[role=img], svg, img, canvas", "combobox": "[role=combobox], select"}

    # The dialog the next finds look in (the check window's controls share
    # their names with the fit window's), or the whole page.
    scope = None

    def find(self, role, name):
        candidates = (self.scope or self.d).find_elements(
            By.CSS_SELECTOR, self.CANDIDATES.get(role, f"[role={role}], {role}"))
        found = [e for e in candidates if e.accessible_name == name and e.aria_role == role]
        if not found:
            raise AssertionError(f"no {role} named {name!r}")
        return found

    def __getitem__(self, key):
        """The control named NAMES[key] (or `key` where NAMES has none), in
        its role: a textbox unless ROLES says otherwise."""
        found = self.find(ROLES.get(key, "textbox"), self.names.get(key, key))
        assert len(found) == 1, f"one control named {key!r}"
        return found[0]

    def quantity(self, readonly):
        """The value field (editable) or the result field (read-only): named
        R or T, whichever the direction makes it."""
        found = [e for name in (self.names["ohms"], self.names["celsius"]) for e in self.find_all("textbox", name)
                 if (e.get_attribute("readonly") is not None) == readonly]
        assert len(found) == 1, "one value and one result field"
        return found[0]

    def find_all(self, role, name):
        try:
            return self.find(role, name)
        except AssertionError:
            return []

    def radio(self, to_temperature):
        return self.find("radio", "R \u2192 T" if to_temperature else "T \u2192 R")[0]

    def value(self, key):
        return self[key].get_attribute("value")

    def type_into(self, field, text):
        self.d.execute_script("arguments[0].focus()", field)
        self.b.keys("a", modifiers=(Keys.CONTROL,))
        self.b.keys(Keys.DELETE)
        if text:
            self.b.keys(text)


class SensorCase(unittest.TestCase):
    """A fresh page for every test, in one browser per class."""
    language = "ru"
    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(language={"ru": "ru-RU", "en": "en-US"}[cls.language], **cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.load(server.url + "sensor.html")

    def load(self, url):
        self.b = self.browser
        self.b.driver.get(url)
        self.b.wait_ready()
        self.p = SensorPage(self.b, self.language)
        self.b.driver.execute_script("window.canvasCalls = []")

    def calculate(self, sensor, own, to_temperature, value):
        """Types the sensor's name, turns own values on and types them (a dict
        from the fields' keys to texts) where `own` is not None, picks the
        direction, types the value and presses Enter there; returns the
        boxes shown."""
        p = self.p
        p.type_into(p["sensor"], sensor)
        if own is not None:
            # The leads are no own value: they alone leave the box off.
            if set(own) != {"leads"}:
                p["own"].click()
            for key, text in own.items():
                p.type_into(p[key], text)
        if not to_temperature:
            p.radio(False).click()
        p.type_into(p.quantity(readonly=False), value)
        self.b.keys(Keys.ENTER)
        return self.b.boxes(first_timeout=1.0)

    def open_fit(self):
        self.p["open fit"].click()
        fit = self.p["fit caption"]
        self.assertTrue(fit.is_displayed())
        return fit

    def fit_results(self):
        """The fitted R0, A, B, C and the table's rows."""
        p = self.p
        fit = p["fit caption"]
        values = [e.get_attribute("value") for e in fit.find_elements(By.CSS_SELECTOR, "input[readonly]")]
        self.assertEqual([e.accessible_name for e in fit.find_elements(By.CSS_SELECTOR, "input[readonly]")],
                         [p.names["r0"], "A", "B", "C"])
        rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                for tr in p["table"].find_elements(By.CSS_SELECTOR, "tbody tr")]
        return values, rows

    def open_check(self):
        """Opens the check window; the next finds look in it."""
        self.p.scope = None
        self.p["open check"].click()
        dialog = self.p["check caption"]
        self.assertTrue(dialog.is_displayed())
        self.p.scope = dialog
        # The calls the page makes on its canvases, recorded from here on.
        self.b.driver.execute_script(CANVAS_RECORDER)
        return dialog

    def check_results(self):
        """The results table's rows, the summary the plot is described by,
        and what the plot drew (see CANVAS_RECORDER), or None where hidden."""
        p, d = self.p, self.b.driver
        rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                for tr in p["results"].find_elements(By.CSS_SELECTOR, "tbody tr")]
        plot = d.find_element(By.ID, "check-plot")
        summary = d.find_element(By.ID, plot.get_attribute("aria-describedby")).text
        drawn = d.execute_script("return window.canvasCalls.splice(0)") if plot.is_displayed() else None
        return rows, summary, drawn

    def load_points(self, how, content):
        p, d = self.p, self.b.driver
        if how == "file":
            p["open"].send_keys(self.points_file(content))
        elif how == "drop":
            # What the browser hands a page when a file is dropped on it.
            d.execute_script("""
                const [target, bytes] = arguments;
                const data = new DataTransfer();
                data.items.add(new File([new Uint8Array(bytes)], 'points.csv', {type: 'text/csv'}));
                for (const type of ['dragenter', 'dragover', 'drop']) {
                  target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: data}));
                }""", p["points"], list(content))
        else:
            p.type_into(p["points"], content.decode())
        self.b.wait(lambda: p.value("points") != "", 5, "the points")

    def points_file(self, content):
        handle, path = tempfile.mkstemp(suffix=".csv")
        with os.fdopen(handle, "wb") as f:
            f.write(content)
        self.addCleanup(os.remove, path)
        return path


class CalculateTest(SensorCase):
    """Results and refusals, as the converter gives them, in Russian."""

    # Each row: why, sensor, own values, R -> T, the value, and either the
    # result or the box's text and the key of the field that then has the
    # focus ("value" for the value field). ohmvist-convert -e -c SENSOR
    # [--r0 ... --cvd-c ...] -s SEP prints the same.
    CASES = [
        ("a node", "Pt100", None, True, "138,5055", "100,0000", None),
        ("a certificate's values", "Pt100", {"r0": "100,012", "A": "3,9092e-3"}, True, "119,41", "49,9845", None),
        ("out of range in degC, with a Cyrillic Н", "100Н", None, False, "-60,5", "",
         ("Ошибка!\nПроверьте соответствие диапазону [-60; 180] °С", "value")),
        ("a bad R0", "Pt100", {"r0": "0"}, True, "100", "",
         ("параметр «--r0»: «0» — не сопротивление при 0 °С: укажите число ом больше 0 и не больше 1000000", "r0")),
        ("an empty value", "Pt100", None, True, "", "", ("Ошибка!\nПроверьте правильность ввода.", "value")),
        # --leads=OHMS: off the reading, or onto the result, rounded once.
        ("leads taken off the reading", "Pt100", {"leads": "0,5"}, True, "138,5055", "98,6820", None),
        ("leads added to the result", "Pt100", {"leads": "0,12345"}, False, "100", "138,6290", None),
        ("leads that are no number", "Pt100", {"leads": "abc"}, True, "100", "",
         ("параметр «--leads»: «abc» — не число", "leads")),
    ]

    def test_results_and_refusals(self):
        for why, sensor, own, to_temperature, value, result, refusal in self.CASES:
            with self.subTest(why):
                self.setUp()
                p = self.p
                boxes = self.calculate(sensor, own, to_temperature, value)
                self.assertEqual(p.quantity(readonly=True).get_attribute("value"), result)
                if refusal is None:
                    self.assertEqual(boxes, [])
                    continue
                message, at_fault = refusal
                self.assertEqual(boxes, [("Ohmvist", message, False)])
                field = p.quantity(readonly=False) if at_fault == "value" else p[at_fault]
                self.b.wait(lambda: self.b.focused() == field, 5, f"the focus in {at_fault}")
                self.assertEqual(self.b.selected_text(), field.get_attribute("value"))

    def test_the_calculator_links_here(self):
        self.load(server.url + "index.html")
        link = self.p.find("link", self.p.names["caption"])[0]
        self.assertEqual(self.b.driver.execute_script("return arguments[0].closest('[role=form]')", link), None)
        link.click()
        self.b.wait_ready()
        self.assertEqual(self.p["caption"].accessible_name, self.p.names["caption"])
        self.assertEqual(self.b.driver.title, self.p.names["caption"])

    def test_the_residual_table_is_headed(self):
        self.open_fit()
        headers = [th.text for th in self.p["table"].find_elements(By.CSS_SELECTOR, "thead th")]
        self.assertEqual(headers, self.p.names["headers"])


class EnglishTest(CalculateTest):
    language = "en"
    CASES = [
        ("temperature to resistance", "Pt1000", None, False, "100", "1385.0550", None),
        ("copper's own R0; its A, B, C stay read-only", "50M", {"r0": "50.5", "A": "bad", "C": "bad"}, False, "0",
         "50.5000", None),
        ("an unknown name", "Pt 100", None, True, "100", "",
         ("unknown sensor 'Pt 100': give a family's symbol with R0 in whole ohms from 1 to 10000 "
          "(Pt100, Pt1000, 100П, 50M, 100Н) or 53M", "sensor")),
        ("an empty B", "Pt100", {"B": ""}, True, "100", "", ("option '--cvd-b': '' is not a number", "B")),
        ("a curve that does not rise", "Pt100", {"A": "1e-3", "C": "1e-9"}, True, "100", "",
         ("options --cvd-a, --cvd-b, --cvd-c: under these coefficients the curve does not rise over the whole "
          "range, -200 to 850 °C, which converting a resistance needs", "A")),
        ("out of range in ohms", "Pt100", None, True, "1E39", "",
         ("Error!\r\nThe value is outside the range [18.52008, 390.481125] ohms", "value")),
        ("a 3-wire connection's negative leads", "Pt1000", {"leads": "-1.25"}, True, "1385.055", "100.3296", None),
        ("leads over 1000 ohms", "Pt100", {"leads": "2000"}, True, "100", "",
         ("option '--leads': the leads must be at most 1000 ohms in size", "leads")),
    ]


class WindowTest(SensorCase):
    def own_values(self):
        p = self.p
        return [(p[key].get_attribute("value"), p[key].get_attribute("readonly") is None)
                for key in ("r0", "A", "B", "C")]

    def test_the_sensor_list_and_own_values(self):
        p, d = self.p, self.b.driver
        self.assertEqual(d.title, "Любой датчик")
        self.assertEqual(p.value("sensor"), "Pt100")
        self.assertFalse(p["own"].is_selected())
        self.assertEqual(self.own_values(), [("100", False), ("3,9083e-3", False), ("-5,775e-7", False),
                                             ("-4,183e-12", False)])
        self.assertEqual(p["range"].text, "от -200 до 850 °С, от 18,52008 до 390,481125 Ом")
        self.assertEqual(self.b.focused(), p.quantity(readonly=False))

        # The list: every family at its standard R0s, 53M last; Alt+Down opens
        # it on the sensor shown, Down and Enter pick the next.
        combo = p["sensor"]
        listbox = d.find_element(By.ID, combo.get_attribute("aria-controls"))
        self.assertEqual(listbox.get_attribute("role"), "listbox")
        names = [o.get_attribute("textContent") for o in listbox.find_elements(By.CSS_SELECTOR, "[role=option]")]
        self.assertEqual((names[0], names[-1]), ("Pt10", "53M"))
        self.assertTrue({"Pt100", "Pt1000", "100П", "50M", "100Н"} <= set(names))
        d.execute_script("arguments[0].focus()", combo)
        self.b.keys(Keys.ARROW_DOWN, modifiers=(Keys.ALT,))
        self.assertEqual(combo.get_attribute("aria-expanded"), "true")
        self.assertEqual(d.find_element(By.ID, combo.get_attribute("aria-activedescendant")).text, "Pt100")
        self.b.keys(Keys.ARROW_DOWN)
        self.b.keys(Keys.ENTER)
        picked = names[names.index("Pt100") + 1]
        self.assertEqual(p.value("sensor"), picked)
        self.assertEqual(combo.get_attribute("aria-expanded"), "false")
        self.assertEqual(p.value("r0"), picked[2:])
        self.assertEqual(self.b.boxes(first_timeout=0.1), [])
        # Down on the last name of the list keeps it, and the focus.
        p.type_into(combo, "53M")
        self.b.keys(Keys.ARROW_DOWN)
        self.assertEqual(p.value("sensor"), "53M")
        self.assertEqual(self.b.focused(), combo)
        p.type_into(combo, "Pt100")

        # Own values on: editable from what they show; copper edits R0 only.
        p["own"].click()
        self.assertEqual([editable for _, editable in self.own_values()], [True] * 4)
        p.type_into(p["r0"], "2000")
        self.assertEqual(p["range"].text, "от -200 до 850 °С, от 370,4016 до 7809,6225 Ом")
        # An edit of C renews the range and takes the result away.
        p.type_into(p.quantity(readonly=False), "2000")
        self.b.keys(Keys.ENTER)
        self.assertEqual(p.quantity(readonly=True).get_attribute("value"), "0,0000")
        p.type_into(p["C"], "-4e-11")
        self.assertEqual(p["range"].text, "от -200 до 850 °С, от 198,48 до 7809,6225 Ом")
        self.assertEqual(p.quantity(readonly=True).get_attribute("value"), "")
        p.type_into(p["sensor"], "100М")
        self.assertEqual([editable for _, editable in self.own_values()], [True, False, False, False])
        self.assertEqual(p.value("r0"), "2000")
        p["own"].click()
        self.assertEqual(self.own_values(), [("100", False), ("4,28e-3", False), ("-6,2032e-7", False),
                                             ("8,5154e-10", False)])

    def test_direction_and_enter(self):
        p = self.p
        p.type_into(p.quantity(readonly=False), "100")
        p.radio(False).click()
        # The labels swap, the result empties, the focus goes to the value.
        self.assertEqual(p.quantity(readonly=False).accessible_name, "T, °C")
        self.assertEqual(p.quantity(readonly=True).accessible_name, "R, Ом")
        self.assertEqual(self.b.focused(), p.quantity(readonly=False))
        self.assertEqual(self.b.selected_text(), "100")
        p["own"].click()
        for key in ["sensor", "r0", "C", "value", "result"]:
            with self.subTest(key):
                result = p.quantity(readonly=True)
                self.b.driver.execute_script("arguments[0].value = ''", result)
                field = {"value": p.quantity(readonly=False), "result": result}.get(key) or p[key]
                self.b.driver.execute_script("arguments[0].focus()", field)
                self.b.keys(Keys.ENTER)
                self.assertEqual(result.get_attribute("value"), "138,5055")
        p.radio(True).click()
        self.assertEqual(p.quantity(readonly=True).get_attribute("value"), "")


class FitTest(SensorCase):
    """Fits read as --fit reads them, shown as it prints them, and used."""

    ROWS = [
        # why, how the points come, the points, what --fit -s , prints,
        # the plot's description
        ("a spreadsheet's CSV opened as a file", "file", CSV_ON_THE_CURVE, FIT_ON_THE_CURVE,
         "Наибольшее отклонение: 0,000 мК при -200 °С"),
        ("a CSV dropped on the points", "drop", CSV_OFF_THE_CURVE, FIT_OFF_THE_CURVE,
         "Наибольшее отклонение: -381,052 мК при 0 °С"),
        ("typed, Enter making new lines", "typed", CSV_OFF_THE_CURVE.replace(b"\r\n", b"\n"), FIT_OFF_THE_CURVE,
         "Наибольшее отклонение: -381,052 мК при 0 °С"),
    ]

    def test_fit_as_the_converter_does(self):
        for why, how, content, (values, rows), description in self.ROWS:
            with self.subTest(why):
                self.setUp()
                p = self.p
                self.open_fit()
                self.assertEqual(self.b.focused(), p["points"])
                self.load_points(how, content)
                p["fit"].click()
                self.assertEqual(self.b.boxes(first_timeout=0.3), [])
                self.assertEqual(self.fit_results(), (values, rows))
                plot = p["plot"]
                self.assertTrue(plot.is_displayed())
                self.assertEqual(self.b.driver.find_element(By.ID, plot.get_attribute("aria-describedby")).text,
                                 description)
                self.assertEqual(len(plot.find_elements(By.TAG_NAME, "circle")), len(rows))
                labels = [t.text for t in plot.find_elements(By.TAG_NAME, "text")]
                self.assertIn("t, °C", labels)
                self.assertIn("мК", labels)
                self.assertEqual(len(plot.find_elements(By.CSS_SELECTOR, "line")), 1, "the zero line")

        # The last fit's values fill the sensor window, which converts by them.
        p["use"].click()
        self.assertFalse(self.b.driver.find_element(By.ID, "fit").is_displayed())
        self.assertEqual(p.value("sensor"), "Pt100")
        self.assertTrue(p["own"].is_selected())
        self.assertEqual([p.value(key) for key in ("r0", "A", "B", "C")], FIT_OFF_THE_CURVE[0])
        self.assertEqual(self.calculate("Pt100", None, False, "100"), [])
        self.assertEqual(p.quantity(readonly=True).get_attribute("value"), "138,9072")

    def test_a_long_table_scrolls(self):
        # 1,000 points: the page holds only the rows in sight of the table's
        # box, and the rows it scrolls to.
        p, d = self.p, self.b.driver
        self.open_fit()
        points = "\n".join(f"{t};{100 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t):.6f}".replace(".", ",")
                           for t in range(1000))
        d.execute_script("arguments[0].value = arguments[1]", p["points"], points)
        p["fit"].click()
        table = p["table"]
        self.assertEqual(table.get_attribute("aria-rowcount"), "1001")

        def first_cells():
            cells = table.find_elements(By.CSS_SELECTOR, "tbody tr:not([aria-hidden]) td:first-child")
            return [td.text for td in cells]
        self.assertEqual(first_cells()[0], "0")
        self.assertLess(len(first_cells()), 1000)
        d.execute_script("arguments[0].parentElement.scrollTop = 1e9", table)
        self.b.wait(lambda: first_cells()[-1:] == ["999"], 5, "the last row")

    def test_a_refusal_clears_and_escape_closes(self):
        p = self.p
        self.open_fit()
        self.load_points("file", CSV_ON_THE_CURVE)
        p["fit"].click()
        p.type_into(p["points"], "0 100\n100 abc\n")
        p["fit"].click()
        self.assertEqual(self.b.boxes(), [("Ohmvist", "Строка 2: сопротивление — не число", False)])
        self.assertEqual(self.fit_results(), (["", "", "", ""], []))
        self.assertFalse(self.b.driver.find_element(By.CSS_SELECTOR, "svg").is_displayed())
        p["use"].click()
        self.assertEqual(self.b.boxes(), [("Ohmvist", "Сначала подберите кривую по точкам.", False)])
        self.b.keys(Keys.ESCAPE)
        self.assertFalse(self.b.driver.find_element(By.ID, "fit").is_displayed())
        self.assertEqual(self.b.focused(), p["open fit"])
        self.assertEqual((p.value("sensor"), p["own"].is_selected(), p.value("r0")), ("Pt100", False, "100"))

        # A fit, closed with Escape, is gone when the window opens again.
        self.open_fit()
        self.load_points("file", CSV_ON_THE_CURVE)
        p["fit"].click()
        self.assertEqual(self.fit_results(), FIT_ON_THE_CURVE)
        self.b.keys(Keys.ESCAPE)
        self.open_fit()
        self.assertEqual(self.fit_results(), (["", "", "", ""], []))
        p["use"].click()
        self.assertEqual(self.b.boxes(), [("Ohmvist", "Сначала подберите кривую по точкам.", False)])


# Records what the page draws on a canvas: each text, the marks (arcs and
# rectangles) of each path filled, with its fill style, and each line stroked
# as its list of points.
CANVAS_RECORDER = """
window.canvasCalls = [];
const proto = CanvasRenderingContext2D.prototype;
const log = window.canvasCalls;
let path = [];
const wrap = (name, record) => {
  const original = proto[name];
  proto[name] = function (...args) {
    record.call(this, args);
    return original.apply(this, args);
  };
};
wrap('beginPath', () => { path = []; });
wrap('moveTo', (args) => path.push(['move', args[0], args[1]]));
wrap('lineTo', (args) => path.push(['line', args[0], args[1]]));
let marks = 0;
wrap('beginPath', () => { marks = 0; });
wrap('arc', () => { ++marks; });
wrap('rect', () => { ++marks; });
wrap('fill', function () { if (marks > 0) log.push(['marks', String(this.fillStyle), marks]); });
wrap('fillText', (args) => log.push(['text', args[0]]));
wrap('stroke', () => log.push(['line', path.filter((p) => p[0] === 'move' || p[0] === 'line')
                                          .map((p) => [p[1], p[2]])]));
"""

# Points as a calibration lab writes them: a comment, semicolons, commas.
CHECK_POINTS = "# t, °C; R, Ом\n-50;80,35\n0;100,1\n100;138,60\n300;212,00\n"


class CheckRows:
    """Checks against a class, shown as ohmvist-convert --check prints them,
    by a table of cases in the page's language."""

    # Each row: why, sensor, leads, how the points come, the class, film,
    # the own tolerance's a and b (None for a class), the lines --check
    # prints (ohmvist-convert -e -c SENSOR [--leads=L] --check=FILE
    # --class=K [--element=film] | --tolerance=a+b -s ,), and the deviation
    # axis's top number.
    ROWS = [
        ("class A with leads, points typed", "Pt100", "0,05", "typed", "A", False, None,
         "-50\t80,35\t-50,0158\t-0,0158\t0,2500\tв допуске\n"
         "0\t100,1\t0,1279\t0,1279\t0,1500\tв допуске\n"
         "100\t138,60\t100,1173\t0,1173\t0,3500\tв допуске\n"
         "300\t212,00\t299,7150\t-0,2850\t0,7500\tв допуске\n"
         "класс A (проволочный): в допуске 4 из 4; наибольшее отклонение 0,2850 °C при 300 °C "
         "(допуск ±0,7500 °C)", "0,75"),
        ("class AA film: outside, and outside its range, a file opened", "Pt100", "", "file", "AA", True, None,
         "-50\t80,35\t-49,8899\t0,1101\t0,1850\tвне диапазона класса\n"
         "0\t100,1\t0,2559\t0,2559\t0,1000\tвне допуска\n"
         "100\t138,60\t100,2492\t0,2492\t0,2700\tв допуске\n"
         "300\t212,00\t299,8554\t-0,1446\t0,6100\tвне диапазона класса\n"
         "класс AA (плёночный): в допуске 1 из 4; наибольшее отклонение 0,2559 °C при 0 °C "
         "(допуск ±0,1000 °C)", "0,355"),
        ("an own tolerance, a file dropped", "Pt100", "", "drop", "Свой допуск", False, ("0,2", "0,001"),
         "-50\t80,35\t-49,8899\t0,1101\t0,2500\tв допуске\n"
         "0\t100,1\t0,2559\t0,2559\t0,2000\tвне допуска\n"
         "100\t138,60\t100,2492\t0,2492\t0,3000\tв допуске\n"
         "300\t212,00\t299,8554\t-0,1446\t0,5000\tв допуске\n"
         "допуск ±(0,2 + 0,001|t|) °C: в допуске 3 из 4; наибольшее отклонение 0,2559 °C при 0 °C "
         "(допуск ±0,2000 °C)", "0,5"),
    ]
    POINTS = CHECK_POINTS

    def test_checks_as_the_converter_does(self):
        for why, sensor, leads, how, klass, film, own, lines, top in self.ROWS:
            with self.subTest(why):
                self.setUp()
                p = self.p
                p.type_into(p["sensor"], sensor)
                p.type_into(p["leads"], leads)
                self.open_check()
                self.assertEqual(self.b.focused(), p["points"])
                self.load_points(how, self.POINTS.encode())
                Select(p["class"]).select_by_visible_text(klass)
                self.assertEqual([p[k].get_attribute("readonly") is None for k in ("a, °C", "b")], [bool(own)] * 2)
                self.assertEqual(p["film"].is_enabled(), not own)
                if film:
                    p["film"].click()
                if own:
                    p.type_into(p["a, °C"], own[0])
                    p.type_into(p["b"], own[1])
                    self.b.keys(Keys.ENTER)  # Enter in a single-line field checks
                else:
                    p["check"].click()
                self.assertEqual(self.b.boxes(first_timeout=0.3), [])
                *expected, summary = lines.split("\n")
                rows, shown, drawn = self.check_results()
                self.assertEqual((rows, shown), ([line.split("\t") for line in expected], summary))
                self.assertEqual([th.text for th in p["results"].find_elements(By.CSS_SELECTOR, "thead th")],
                                 p.names["check headers"])
                self.assertEqual(p["deviations"].accessible_name, p.names["deviations"])
                self.assertDrawn(drawn, rows, top)

    def assertDrawn(self, drawn, rows, top):
        """Every point drawn, those outside apart; the band two broken lines
        mirrored about the zero line; the axes numbered with the separator."""
        self.assertIsNotNone(drawn, "the plot is shown")
        marks = [(call[1], call[2]) for call in drawn if call[0] == "marks"]
        within = sum(row[5] in ("в допуске", "within") for row in rows)
        self.assertEqual(sorted(n for _, n in marks), sorted(n for n in (within, len(rows) - within) if n > 0))
        self.assertEqual(len({style for style, _ in marks}), len(marks), "outside drawn apart")
        lines = [call[1] for call in drawn if call[0] == "line"]
        zero = [line for line in lines if len(line) == 2 and line[0][1] == line[1][1]]
        self.assertEqual(len(zero), 1, "the zero line")
        upper, lower = [line for line in lines if line not in zero]
        self.assertGreaterEqual(len(upper), 2)
        middle = zero[0][0][1]
        self.assertEqual([(x, round(2 * middle - y, 6)) for x, y in upper], [(x, round(y, 6)) for x, y in lower])
        self.assertTrue(all(y < middle for _, y in upper), "the upper edge above zero")
        texts = [call[1] for call in drawn if call[0] == "text"]
        self.assertEqual(sorted(texts), sorted([top, "-" + top, "0", "t, °C", "Δt, °C", rows[0][0], rows[-1][0]]))



class CheckTest(CheckRows, SensorCase):
    def test_refusals_and_closing(self):
        p = self.p
        p.type_into(p["leads"], "0,5")
        self.open_check()
        p.type_into(p["points"], self.POINTS)
        p["check"].click()
        self.assertEqual(len(self.check_results()[0]), 4)
        # A point that is no number: one box naming its line, nothing shown,
        # the focus back in the points.
        p.type_into(p["points"], "0;100\n1;abc\n")
        p["check"].click()
        self.assertEqual(self.b.boxes(), [("Ohmvist", "Строка 2: Ошибка!; Проверьте правильность ввода.", False)])
        self.assertEqual(self.check_results(), ([], "", None))
        self.assertEqual(self.b.focused(), p["points"])
        # An own tolerance's b that is no number: the focus in b.
        Select(p["class"]).select_by_visible_text(p.names["own tolerance"])
        p.type_into(p["points"], self.POINTS)
        p.type_into(p["b"], "abc")
        p["check"].click()
        self.assertEqual(self.b.boxes(), [
            ("Ohmvist", "неверный допуск «0,10+abc»: укажите a+b, два числа не меньше 0, для ±(a + b|t|) °С", False)])
        self.b.wait(lambda: self.b.focused() == p["b"], 5, "the focus in b")
        self.assertEqual(self.check_results(), ([], "", None))

        # Escape closes the window; the sensor window is as it was.
        self.b.keys(Keys.ESCAPE)
        self.assertFalse(self.b.driver.find_element(By.ID, "check").is_displayed())
        p.scope = None
        self.assertEqual(self.b.focused(), p["open check"])
        self.assertEqual((p.value("sensor"), p["own"].is_selected(), p.value("leads")), ("Pt100", False, "0,5"))
        # Copper takes no class; the close box closes too.
        p.type_into(p["sensor"], "100М")
        self.open_check()
        p.type_into(p["points"], self.POINTS)
        Select(p["class"]).select_by_visible_text("B")
        p["check"].click()
        self.assertEqual(self.b.boxes(), [
            ("Ohmvist", "параметр «--class» — только для платиновых семейств (Pt, П), не для «100М»: "
             "укажите --tolerance=a+b", False)])
        self.assertEqual(self.check_results(), ([], "", None))
        p["close"].click()
        self.assertFalse(self.b.driver.find_element(By.ID, "check").is_displayed())

    def test_a_binary_file_is_refused_in_reason(self):
        # A megabyte of every byte value: read, refused at its first line, and the
        # page answers again.
        p = self.p
        self.open_check()
        p["open"].send_keys(self.points_file(bytes(range(256)) * (1 << 12)))
        self.b.wait(lambda: p.value("points") != "", 10, "the file's text")
        p["check"].click()
        boxes = self.b.boxes(first_timeout=10)
        self.assertEqual(len(boxes), 1)
        self.assertTrue(boxes[0][1].startswith("Строка 1: "), boxes[0][1])


class EnglishCheckTest(CheckRows, SensorCase):
    language = "en"
    ROWS = [
        ("class C film", "Pt100", "", "typed", "C", True, None,
         "-50\t80.35\t-49.8899\t0.1101\t1.1000\twithin\n"
         "0\t100.1\t0.2559\t0.2559\t0.6000\twithin\n"
         "100\t138.60\t100.2492\t0.2492\t1.6000\twithin\n"
         "300\t212.00\t299.8554\t-0.1446\t3.6000\twithin\n"
         "class C (film): 4 of 4 within; largest deviation 0.2559 °C at 0 °C (tolerance ±0.6000 °C)", "3.6"),
    ]
    POINTS = CHECK_POINTS.replace(",", ".")


class PhoneTest(SensorCase):
    browser_options = {"width": 360, "height": 640, "mobile": True}

    def assertFitsThePhone(self, controls):
        d = self.b.driver
        self.assertEqual(d.execute_script("return innerWidth"), 360)
        self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"), 360)
        for control in controls:
            # A check box or radio button counts with its label.
            rect = d.execute_script("return arguments[0].closest('label.check') || arguments[0]", control).rect
            self.assertGreaterEqual(rect["height"], 44, control.accessible_name)
            self.assertLessEqual(rect["x"] + rect["width"], 360, control.accessible_name)

    def test_both_windows_fit_the_phone(self):
        p = self.p
        self.assertFitsThePhone([p[key] for key in ("sensor", "own", "r0", "A", "B", "C", "leads", "calculate",
                                                    "open fit", "open check")] +
                                [p.radio(True), p.radio(False), p.quantity(readonly=False), p.quantity(True)])
        self.assertEqual(self.calculate("Pt100", None, True, "138,5055"), [])
        self.assertEqual(p.quantity(readonly=True).get_attribute("value"), "100,0000")
        self.open_fit()
        p["open"].send_keys(self.points_file(CSV_OFF_THE_CURVE))
        p["fit"].click()
        self.assertEqual(self.fit_results(), FIT_OFF_THE_CURVE)
        self.assertFitsThePhone([p[key] for key in ("points", "open", "fit", "r0", "A", "B", "C", "use")])
        # The plot as wide as the screen allows, its texts still readable.
        plot = p["plot"]
        self.assertGreaterEqual(plot.rect["width"], 300)
        self.assertLessEqual(plot.rect["x"] + plot.rect["width"], 360)

    def test_the_check_window_fits_the_phone(self):
        p = self.p
        self.open_check()
        p["open"].send_keys(self.points_file(CHECK_POINTS.encode()))
        self.b.wait(lambda: p.value("points") != "", 5, "the points")
        p["check"].click()
        self.assertEqual(len(self.check_results()[0]), 4)
        self.assertFitsThePhone([p[key] for key in ("points", "open", "class", "wire", "film", "a, °C", "b", "check",
                                                    "close")])
        plot = p["deviations"]
        self.assertGreaterEqual(plot.rect["width"], 300)
        self.assertLessEqual(plot.rect["x"] + plot.rect["width"], 360)


class OfflineAndFolderTest(SensorCase):
    def fit_and_calculate(self):
        p = self.p
        self.assertEqual(self.calculate("Pt100", None, True, "138,5055"), [])
        self.assertEqual(p.quantity(readonly=True).get_attribute("value"), "100,0000")
        self.open_fit()
        p["open"].send_keys(self.points_file(CSV_ON_THE_CURVE))
        p["fit"].click()
        self.assertEqual(self.fit_results(), FIT_ON_THE_CURVE)
        # The check window, class AA wire-wound as it opens.
        self.b.keys(Keys.ESCAPE)
        self.open_check()
        p["open"].send_keys(self.points_file(CHECK_POINTS.encode()))
        self.b.wait(lambda: p.value("points") != "", 5, "the points")
        p["check"].click()
        rows, summary, drawn = self.check_results()
        self.assertEqual((len(rows), summary), (4, "класс AA (проволочный): в допуске 2 из 4; наибольшее отклонение "
                                                   "0,2559 °C при 0 °C (допуск ±0,1000 °C)"))
        self.assertIsNotNone(drawn)

    def test_offline_once_the_calculator_has_been_visited(self):
        d = self.b.driver
        with urllib.request.urlopen(server.url + "manifest.webmanifest") as response:
            shortcuts = json.load(response)["shortcuts"]
        self.assertEqual([(s["name"], s["url"]) for s in shortcuts], [("Любой датчик", "./sensor.html")])
        # The calculator's page installs the worker, which caches both pages.
        self.load(server.url + "index.html")
        d.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1](true))")
        server.stop()
        try:
            self.load(server.url + "sensor.html")
            self.assertTrue(d.execute_script("return navigator.serviceWorker.controller !== null"))
            self.fit_and_calculate()
        finally:
            server.start()

    def test_opened_from_a_folder(self):
        self.load("file://" + os.path.abspath(os.path.join(PAGE_DIR, "sensor.html")))
        self.fit_and_calculate()


if __name__ == "__main__":
    unittest.main()
