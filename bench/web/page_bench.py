"""How fast the web page starts and calculates, in headless Chromium.

Prints medians over `rounds` fresh loads of the page from a local server:
the time from navigation until Calculate can first be pressed (the window's
aria-busy gone, marked by the page as it happens), and the time of one
Calculate, from a press of Button1 until Edit2 holds the result (the press is
a DOM click, so no WebDriver round trip is counted; with no message box the
handler completes within the click).

Usage: page_bench.py PAGE_DIR [rounds]
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, Server  # noqa: E402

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
    finally:
        browser.quit()
        server.stop()
    print(f"page: {page}, {rounds} loads, {len(calculate)} presses")
    print(f"navigation to first possible Calculate: median {statistics.median(ready):.1f} ms "
          f"(min {min(ready):.1f}, max {max(ready):.1f})")
    # The page's clock ticks in 0.1 ms steps, so the mean says more than the median.
    print(f"one Calculate: mean {statistics.mean(calculate) * 1000:.0f} us, "
          f"median {statistics.median(calculate) * 1000:.0f} us, max {max(calculate) * 1000:.0f} us")


if __name__ == "__main__":
    main()
