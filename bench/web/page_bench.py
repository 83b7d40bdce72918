"""How fast the web pages start and calculate, in headless Chromium.

Prints medians over `rounds` fresh loads of each page from a local server.
The calculator (index.html): the time from navigation until Calculate can
first be pressed (the window's aria-busy gone, marked by the page as it
happens), and the time of one Calculate, from a press of Button1 until Edit2
holds the result (the press is a DOM click, so no WebDriver round trip is
counted; with no message box the handler completes within the click). The
sensor page (sensor.html): the same first possible Calculate, and a fit of
1,000 points with its table and plot, from a click of Fit until the plot is
drawn (the handler draws it before the click returns), and a check of the
same 1,000 points against class C, its table and plot drawn alike.

Usage: page_bench.py PAGE_DIR [rounds]
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, Server  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

CALCULATE = """
const [button, edit2, presses, done] = arguments;
(async () => {
  const times = [];
  for (let i = 0; i < presses; ++i) {
    edit2.value = '';
    const start = performance.now();
    button.click();
    const end = performance.now();
    if (edit2.value !== '-124,9635') throw new Error('unexpected result ' + edit2.value);
    times.push(end - start);
    await new Promise((resolve) => setTimeout(resolve));  // one press per task, as a user's
  }
  return times;
})().then(done, (e) => done(String(e)));
"""


# 1,000 points on Pt100's curve (A and B alone: all at or above 0 degC), the
# resistances to six decimals, as a logger would write them with commas.
POINTS = "\n".join(
    f"{t / 100:.2f};{100 * (1 + 3.9083e-3 * t / 100 - 5.775e-7 * (t / 100) ** 2):.6f}".replace(".", ",")
    for t in range(0, 85000, 85))

FIT = """
const [fit, plot, rounds, done] = arguments;
(async () => {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    const start = performance.now();
    fit.click();
    const end = performance.now();
    if (plot.querySelectorAll('circle').length !== 1000) throw new Error('no plot of 1000 points');
    times.push(end - start);
    await new Promise((resolve) => setTimeout(resolve));
  }
  return times;
})().then(done, (e) => done(String(e)));
"""


CHECK = """
const [check, table, plot, rounds, done] = arguments;
(async () => {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    table.removeAttribute('aria-rowcount');
    const start = performance.now();
    check.click();
    const end = performance.now();
    if (table.getAttribute('aria-rowcount') !== '1001' || plot.parentElement.hidden) {
      throw new Error('no check of 1000 points');
    }
    times.push(end - start);
    await new Promise((resolve) => setTimeout(resolve));
  }
  return times;
})().then(done, (e) => done(String(e)));
"""


def sensor_page(browser, url, rounds):
    """The sensor page's first possible Calculate over `rounds` loads, and
    the fits of 1,000 points in the last one."""
    ready = []
    for _ in range(rounds):
        browser.driver.get(url)
        browser.wait_ready()
        ready.append(browser.driver.execute_script(
            "return performance.getEntriesByName('ohmvist-ready')[0].startTime"))
    d = browser.driver
    d.find_element(By.ID, "open-fit").click()
    points = d.find_element(By.ID, "points")
    d.execute_script("arguments[0].value = arguments[1]", points, POINTS)
    fits = d.execute_async_script(FIT, d.find_element(By.ID, "fit-points"), d.find_element(By.ID, "plot"), rounds)
    if isinstance(fits, str):
        raise RuntimeError(fits)
    # The check window, on the same points, class C (the fourth class).
    d.get(url)
    browser.wait_ready()
    d.find_element(By.ID, "open-check").click()
    d.execute_script("arguments[0].value = arguments[1]", d.find_element(By.ID, "check-points"), POINTS)
    d.execute_script("const box = document.getElementById('check-class'); box.selectedIndex = 3;"
                     "box.dispatchEvent(new Event('change'))")
    checks = d.execute_async_script(CHECK, d.find_element(By.ID, "check-points-button"),
                                    d.find_element(By.ID, "check-results"), d.find_element(By.ID, "check-plot"),
                                    rounds)
    if isinstance(checks, str):
        raise RuntimeError(checks)
    return ready, fits, checks


def main():
    page = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    server = Server(page).start()
    browser = Browser()
    try:
        browser.open(server.url + "index.html")  # the first load fills the worker's cache
        ready, calculate = [], []
        for _ in range(rounds):
            window = browser.open(server.url + "index.html")
            ready.append(browser.driver.execute_script(
                "return performance.getEntriesByName('ohmvist-ready')[0].startTime"))
            times = browser.driver.execute_async_script(CALCULATE, window.button1, window.edit2, 20)
            if isinstance(times, str):
                raise RuntimeError(times)
            calculate.extend(times)
        sensor_ready, fits, checks = sensor_page(browser, server.url + "sensor.html", rounds)
    finally:
        browser.quit()
        server.stop()
    print(f"page: {page}, {rounds} loads, {len(calculate)} presses")
    print(f"navigation to first possible Calculate: median {statistics.median(ready):.1f} ms "
          f"(min {min(ready):.1f}, max {max(ready):.1f})")
    # The page's clock ticks in 0.1 ms steps, so the mean says more than the median.
    print(f"one Calculate: mean {statistics.mean(calculate) * 1000:.0f} us, "
          f"median {statistics.median(calculate) * 1000:.0f} us, max {max(calculate) * 1000:.0f} us")
    print(f"sensor.html, navigation to first possible Calculate: median {statistics.median(sensor_ready):.1f} ms "
          f"(min {min(sensor_ready):.1f}, max {max(sensor_ready):.1f}; target under 1000 ms)")
    print(f"sensor.html, a fit of 1,000 points with its table and plot: median {statistics.median(fits):.1f} ms "
          f"(min {min(fits):.1f}, max {max(fits):.1f}; target under 100 ms)")
    print(f"sensor.html, a check of 1,000 points against class C with its table and plot: "
          f"median {statistics.median(checks):.1f} ms (min {min(checks):.1f}, max {max(checks):.1f}; "
          f"target under 100 ms)")


if __name__ == "__main__":
    main()
