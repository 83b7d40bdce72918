// The page's side of the sensor window and the fit window: the elements of
// sensor.html, the operations the WebAssembly module (sensor_page.cpp) calls
// on them, and the browser's events turned into calls of its handlers.
// Plain DOM, no framework; a classic script, so that the page also works when
// opened from a folder (file://), where modules and fetch are refused.
'use strict';

var OhmvistSensor = (() => {
  const $ = (id) => document.getElementById(id);
  const sensorWindow = $('sensor');
  const fitOverlay = $('fit-overlay');
  const fitWindow = $('fit');

  // By the numbers the module sends: SensorControl's (ui/sensor_window.h),
  // and the fit window's points, R0, A, B, C.
  const sensorFields = ['sensor-name', 'own-r0', 'own-a', 'own-b', 'own-c', 'value', 'result'].map($);
  const fitFields = ['points', 'fit-r0', 'fit-a', 'fit-b', 'fit-c'].map($);

  // Calls a handler of the module. Handlers return at once: a message box
  // they open stays open on its own (modal), and a focus they ask for while
  // one is open waits until the last box has closed.
  function run(handler) {
    if (typeof Module.ccall === 'function') Module.ccall(handler, null, [], []);
  }

  // ----- the sensor field: an editable combobox with a listbox ---------------
  // Up and Down on a name not in the list go to its first; a pick of the
  // name already there changes nothing.
  const combo = OhmvistCommon.comboBox($('sensor-name'), sensorWindow.querySelector('.drop'), $('sensor-list'), {
    scrolls: true,
    setItems(names) {
      this.items = [];
      this.options = [];
      this.list.replaceChildren();
      for (const name of names) this.addItem(name);
    },
    pick(i) {
      this.show(false);
      if (this.input.value === this.items[i]) return;
      this.input.value = this.items[i];
      run('ohmvist_sensor_changed');
    },
    stepClosed(down) {
      const at = this.indexOfText();
      this.pick(at >= 0 ? this.step(at, down) : 0);
    },
  });

  // ----- the residual plot, drawn in SVG ----------------------------------------
  const svgNS = 'http://www.w3.org/2000/svg';
  // The width is the fit window's column, as its ResizeObserver last saw it,
  // so that drawing forces no layout of the table just filled.
  const plot = {svg: $('plot'), figure: fitWindow.querySelector('.plot'), points: [], axes: ['', ''], width: 0};

  function svgElement(name, attributes, text) {
    const e = document.createElementNS(svgNS, name);
    for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A number for an axis: at most four significant digits, the user's separator.
  function axisNumber(x) {
    return new Intl.NumberFormat(navigator.language, {maximumSignificantDigits: 4, useGrouping: false}).format(x);
  }

  // Each point's residual (mK, upwards) against its temperature (degC, to the
  // right), in a frame symmetric about the zero line, as wide as the figure.
  function drawPlot() {
    const {svg, points} = plot;
    svg.replaceChildren();
    if (points.length === 0) return;
    const width = Math.max(240, Math.round(plot.width || 480));
    const height = Math.round(Math.min(280, Math.max(180, width * 0.55)));
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
    const font = 13;
    const area = {left: 56, top: font + 10, right: width - 12, bottom: height - 2 * font - 14};
    let lowest = Infinity, highest = -Infinity, largest = 0;
    for (const p of points) {
      lowest = Math.min(lowest, p.t);
      highest = Math.max(highest, p.t);
      largest = Math.max(largest, Math.abs(p.mk));
    }
    if (!(largest > 0)) largest = 1;
    // A margin on either side keeps the end points off the frame.
    const margin = highest > lowest ? (highest - lowest) / 25 : 1;
    const lowT = lowest - margin, highT = highest + margin;
    const middle = (area.top + area.bottom) / 2;
    const x = (t) => area.left + (t - lowT) / (highT - lowT) * (area.right - area.left);
    const y = (mk) => middle - mk / largest * (area.bottom - area.top) / 2;
    const text = (x0, y0, anchor, content, extra = {}) =>
      svgElement('text', {x: x0, y: y0, 'text-anchor': anchor, 'font-size': font, ...extra}, content);
    svg.append(
        svgElement('rect', {x: area.left, y: area.top, width: area.right - area.left,
                            height: area.bottom - area.top, class: 'frame'}),
        svgElement('line', {x1: area.left, y1: middle, x2: area.right, y2: middle, class: 'zero'}),
        text(area.left - 6, area.top + font / 3, 'end', axisNumber(largest)),
        text(area.left - 6, middle + font / 3, 'end', '0'),
        text(area.left - 6, area.bottom + font / 3, 'end', axisNumber(-largest)),
        text(4, font, 'start', plot.axes[1], {class: 'axis'}),
        text(x(lowest), area.bottom + font + 4, 'middle', axisNumber(lowest)),
        text(x(highest), area.bottom + font + 4, 'middle', axisNumber(highest)),
        text((area.left + area.right) / 2, height - 4, 'middle', plot.axes[0], {class: 'axis'}));
    // Many more points than pixels: of each column of pixels, its highest
    // and lowest point, which look the same and draw in a moment.
    let shown = points;
    if (points.length > 4 * width) {
      const columns = new Map();
      for (const p of points) {
        const column = Math.round(x(p.t));
        const [low, high] = columns.get(column) || [p, p];
        columns.set(column, [p.mk < low.mk ? p : low, p.mk > high.mk ? p : high]);
      }
      shown = [...columns.values()].flat();
    }
    const dots = document.createDocumentFragment();
    for (const p of shown) dots.append(svgElement('circle', {cx: x(p.t), cy: y(p.mk), r: 4, class: 'point'}));
    svg.append(dots);
  }

  function setPlot(values, description) {
    plot.points = [];
    for (let i = 0; i + 1 < values.length; i += 2) plot.points.push({t: values[i], mk: values[i + 1]});
    plot.figure.hidden = plot.points.length === 0;
    $('plot-description').textContent = description;
    drawPlot();
  }

  // ----- the fit window ---------------------------------------------------------
  let fitOpener = null;

  // While the fit window is open, the rest of the page takes no input.
  function setBehindFit(inert) {
    for (const e of document.body.children) {
      if (e !== fitOverlay && e.tagName !== 'SCRIPT' && e.tagName !== 'DIALOG') e.inert = inert;
    }
  }

  function openFit() {
    fitFields.forEach((f) => { f.value = ''; });
    setResiduals('');
    setPlot([], '');
    fitOverlay.hidden = false;
    setBehindFit(true);
    fitOpener = document.activeElement;
    fitFields[0].focus();
  }

  function closeFit() {
    if (fitOverlay.hidden) return;
    fitOverlay.hidden = true;
    setBehindFit(false);
    (fitOpener && fitOpener.isConnected ? fitOpener : $('open-fit')).focus();
  }

  // The table of residuals. Up to `allRows` rows are all in the page; more
  // are shown a window of them at a time, where the table's box has been
  // scrolled to, between two empty rows that keep the whole table's height:
  // a table of 100,000 rows would take the browser many seconds to lay out.
  const residuals = {
    table: $('residuals'), box: fitWindow.querySelector('.table'), rows: [], rowHeight: 0,
    allRows: 200, shown: 100,
  };

  function residualRow(i) {
    const tr = document.createElement('tr');
    tr.setAttribute('aria-rowindex', i + 2);  // after the header
    for (const cell of residuals.rows[i].split('\t')) {
      const td = document.createElement('td');
      td.textContent = cell;
      tr.append(td);
    }
    return tr;
  }

  function spacer(rows) {
    const tr = document.createElement('tr');
    tr.setAttribute('aria-hidden', 'true');
    tr.style.height = rows * residuals.rowHeight + 'px';
    return tr;
  }

  function showResidualRows() {
    const {rows, box, table} = residuals;
    const body = table.tBodies[0];
    if (rows.length <= residuals.allRows) {
      body.replaceChildren(...rows.map((_, i) => residualRow(i)));
      return;
    }
    if (residuals.rowHeight === 0) {
      body.replaceChildren(residualRow(0));
      residuals.rowHeight = body.rows[0].getBoundingClientRect().height || 20;
    }
    const first = Math.max(0, Math.min(rows.length - residuals.shown,
                                       Math.floor(box.scrollTop / residuals.rowHeight) - residuals.shown / 4));
    const shown = [];
    for (let i = first; i < first + residuals.shown; ++i) shown.push(residualRow(i));
    body.replaceChildren(spacer(first), ...shown, spacer(rows.length - first - residuals.shown));
  }

  // Rows of cells, a tab between cells and a line feed after each row.
  function setResiduals(text) {
    residuals.rows = text.split('\n').filter((row) => row !== '');
    residuals.table.setAttribute('aria-rowcount', residuals.rows.length + 1);
    residuals.box.classList.toggle('long', residuals.rows.length > residuals.allRows);
    residuals.box.scrollTop = 0;
    showResidualRows();
  }

  // Files larger than this hold no calibration; the rest is not read.
  const largestPointsFile = 16 << 20;
  let loadedBytes = null;

  async function loadFile(file) {
    if (!file) return;
    loadedBytes = new Uint8Array(await file.slice(0, largestPointsFile).arrayBuffer());
    run('ohmvist_fit_load_points');
    loadedBytes = null;
  }

  // ----- keys and events ----------------------------------------------------------
  const plainKey = (e) => !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;

  function wireEvents() {
    combo.input.addEventListener('input', () => run('ohmvist_sensor_changed'));
    // Enter in a single-line field presses the window's default button; a
    // focused button takes Enter itself, the points field makes a new line.
    sensorWindow.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.target.tagName === 'INPUT') {
        e.preventDefault();
        if (plainKey(e)) run('ohmvist_sensor_calculate');
      }
    });
    fitWindow.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.target.tagName === 'INPUT' && e.target.type !== 'file') {
        e.preventDefault();
        if (plainKey(e)) run('ohmvist_fit_fit');
      } else if (e.key === 'Escape') {
        e.preventDefault();
        closeFit();
      }
    });
    $('calculate').addEventListener('click', () => run('ohmvist_sensor_calculate'));
    $('open-fit').addEventListener('click', () => run('ohmvist_sensor_fit_clicked'));
    $('own-values').addEventListener('change', () => run('ohmvist_sensor_own_values_clicked'));
    for (const field of sensorFields.slice(1, 5)) {
      field.addEventListener('input', () => run('ohmvist_sensor_own_value_edited'));
    }
    for (const radio of [$('to-temperature'), $('to-resistance')]) {
      radio.addEventListener('change', () => { if (radio.checked) run('ohmvist_sensor_direction_changed'); });
    }
    $('fit-points').addEventListener('click', () => run('ohmvist_fit_fit'));
    let scrolled = false;
    residuals.box.addEventListener('scroll', () => {
      if (scrolled || residuals.rows.length <= residuals.allRows) return;
      scrolled = true;
      requestAnimationFrame(() => {
        scrolled = false;
        showResidualRows();
      });
    });
    $('use-fit').addEventListener('click', () => run('ohmvist_fit_use'));
    const open = $('open-file');
    open.addEventListener('change', () => {
      loadFile(open.files[0]);
      open.value = '';
    });
    const points = fitFields[0];
    points.addEventListener('dragover', (e) => {
      if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) {
        e.preventDefault();
        e.dataTransfer.dropEffect = 'copy';
      }
    });
    points.addEventListener('drop', (e) => {
      if (e.dataTransfer && e.dataTransfer.files.length > 0) {
        e.preventDefault();
        loadFile(e.dataTransfer.files[0]);
      }
    });
    new ResizeObserver(([entry]) => {
      const width = Math.round(entry.contentRect.width);
      if (width > 0 && width !== plot.width) {
        plot.width = width;
        drawPlot();
      }
    }).observe(fitWindow.querySelector('.fields'));
    window.addEventListener('languagechange', () => run('ohmvist_sensor_read_decimal_separator'));
  }

  // ----- message boxes: the calculator page's kind, one after the other ------
  const waiting = [];     // boxes asked for and not yet shown
  let boxOpen = false;
  let focusAfter = null;  // the field to focus once the last box has closed

  function showBox(title, text) {
    waiting.push([title, text]);
    if (!boxOpen) showNextBox();
  }

  function showNextBox() {
    const [title, text] = waiting.shift();
    boxOpen = true;
    OhmvistCommon.openBox(title, text, false, () => {
      boxOpen = false;
      if (waiting.length > 0) {
        showNextBox();
      } else if (focusAfter !== null) {
        const field = focusAfter;
        focusAfter = null;
        focusSelected(field);
      }
    });
  }

  // ----- the rest of the view -----------------------------------------------------
  function focusSelected(field) {
    if (field === combo.input) combo.show(false);
    field.focus();
    field.select();
  }

  function ready() {
    wireEvents();
    sensorWindow.removeAttribute('aria-busy');
    performance.mark('ohmvist-ready');  // for the start-up benchmark
  }

  // The module reads the sensor window's fields (0) and the fit window's (1).
  OhmvistCommon.textSources[0] = (i) => sensorFields[i].value;
  OhmvistCommon.textSources[1] = (i) => fitFields[i].value;

  return {
    showBox, ready, openFit, closeFit, setResiduals, setPlot,
    setLabel(id, text) { $(id).textContent = text; },
    setDocument(title, language) {
      document.title = title;
      document.documentElement.lang = language;
    },
    setNames(range, plotName, celsius, millikelvin) {
      $('range').setAttribute('aria-label', range);
      plot.svg.setAttribute('aria-label', plotName);
      plot.axes = [celsius, millikelvin];
    },
    setSensorList: (text) => combo.setItems(text.split('\n')),
    setSensorText(i, text) { sensorFields[i].value = text; },
    setEditable(i, editable) { sensorFields[i].readOnly = !editable; },
    ownValuesChecked: () => $('own-values').checked,
    setOwnValuesChecked(checked) { $('own-values').checked = checked; },
    toTemperatureChecked: () => $('to-temperature').checked,
    setRange(text) { $('range').textContent = text; },
    focusSensorField(i) {
      if (boxOpen) focusAfter = sensorFields[i];
      else focusSelected(sensorFields[i]);
    },
    setFitText(i, text) { fitFields[i].value = text; },
    takeLoadedBytes: () => loadedBytes,
  };
})();

var Module = {};
