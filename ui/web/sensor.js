// The page's side of the sensor, fit and check windows: the elements of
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
  const checkOverlay = $('check-overlay');
  const checkWindow = $('check');

  // By the numbers the module sends: SensorControl's (ui/sensor_window.h),
  // the fit window's points, R0, A, B, C, and CheckControl's
  // (ui/check_window.h).
  const sensorFields = ['sensor-name', 'own-r0', 'own-a', 'own-b', 'own-c', 'value', 'result', 'leads'].map($);
  const fitFields = ['points', 'fit-r0', 'fit-a', 'fit-b', 'fit-c'].map($);
  const checkFields = ['check-points', 'check-class', 'check-a', 'check-b'].map($);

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

  // ----- the fit and check windows: regions over the sensor window ------------
  // While one is open, the rest of the page takes no input; when it closes,
  // the focus goes back to where it was, or to the button that opens it.
  const overlays = {fit: {overlay: fitOverlay, opener: null, button: 'open-fit'},
                    check: {overlay: checkOverlay, opener: null, button: 'open-check'}};

  function showOverlay(which, first) {
    const o = overlays[which];
    o.overlay.hidden = false;
    for (const e of document.body.children) {
      if (e !== o.overlay && e.tagName !== 'SCRIPT' && e.tagName !== 'DIALOG') e.inert = true;
    }
    o.opener = document.activeElement;
    first.focus();
  }

  function hideOverlay(which) {
    const o = overlays[which];
    if (o.overlay.hidden) return;
    o.overlay.hidden = true;
    for (const e of document.body.children) e.inert = false;
    (o.opener && o.opener.isConnected ? o.opener : $(o.button)).focus();
  }

  function openFit() {
    fitFields.forEach((f) => { f.value = ''; });
    setResiduals('');
    setPlot([], '');
    showOverlay('fit', fitFields[0]);
  }

  const closeFit = () => hideOverlay('fit');

  // A table of results. Up to `allRows` rows are all in the page; more are
  // shown a window of them at a time, where the table's box has been
  // scrolled to, between two empty rows that keep the whole table's height:
  // a table of 100,000 rows would take the browser many seconds to lay out.
  function longTable(table) {
    const t = {table, box: table.parentElement, rows: [], rowHeight: 0, allRows: 200, shown: 100};

    function row(i) {
      const tr = document.createElement('tr');
      tr.setAttribute('aria-rowindex', i + 2);  // after the header
      for (const cell of t.rows[i].split('\t')) {
        const td = document.createElement('td');
        td.textContent = cell;
        tr.append(td);
      }
      return tr;
    }

    function spacer(rows) {
      const tr = document.createElement('tr');
      tr.setAttribute('aria-hidden', 'true');
      tr.style.height = rows * t.rowHeight + 'px';
      return tr;
    }

    t.show = () => {
      const {rows, box} = t;
      const body = table.tBodies[0];
      if (rows.length <= t.allRows) {
        body.replaceChildren(...rows.map((_, i) => row(i)));
        return;
      }
      if (t.rowHeight === 0) {
        body.replaceChildren(row(0));
        t.rowHeight = body.rows[0].getBoundingClientRect().height || 20;
      }
      const first = Math.max(0, Math.min(rows.length - t.shown, Math.floor(box.scrollTop / t.rowHeight) - t.shown / 4));
      const shown = [];
      for (let i = first; i < first + t.shown; ++i) shown.push(row(i));
      body.replaceChildren(spacer(first), ...shown, spacer(rows.length - first - t.shown));
    };

    // Rows of cells, a tab between cells and a line feed after each row.
    t.set = (text) => {
      t.rows = text.split('\n').filter((r) => r !== '');
      table.setAttribute('aria-rowcount', t.rows.length + 1);
      t.box.classList.toggle('long', t.rows.length > t.allRows);
      // Scrolling lays the page out at once: not for a table just emptied,
      // which may follow a field given megabytes of text.
      if (t.rows.length > t.allRows) t.box.scrollTop = 0;
      t.show();
    };

    let scrolled = false;
    t.box.addEventListener('scroll', () => {
      if (scrolled || t.rows.length <= t.allRows) return;
      scrolled = true;
      requestAnimationFrame(() => {
        scrolled = false;
        t.show();
      });
    });
    return t;
  }

  const residuals = longTable($('residuals'));
  const setResiduals = (text) => residuals.set(text);

  // Files larger than this hold no calibration; the rest is not read.
  const largestPointsFile = 16 << 20;
  let loadedBytes = null;

  // Hands the module the file's bytes through its handler `load`.
  async function loadFile(file, load) {
    if (!file) return;
    loadedBytes = new Uint8Array(await file.slice(0, largestPointsFile).arrayBuffer());
    run(load);
    loadedBytes = null;
  }

  // A file input and a points field that a file may be dropped on.
  function wireFile(input, points, load) {
    input.addEventListener('change', () => {
      loadFile(input.files[0], load);
      input.value = '';
    });
    points.addEventListener('dragover', (e) => {
      if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) {
        e.preventDefault();
        e.dataTransfer.dropEffect = 'copy';
      }
    });
    points.addEventListener('drop', (e) => {
      if (e.dataTransfer && e.dataTransfer.files.length > 0) {
        e.preventDefault();
        loadFile(e.dataTransfer.files[0], load);
      }
    });
  }

  // ----- the check window ---------------------------------------------------------
  const checkResults = longTable($('check-results'));
  const classBox = checkFields[1];

  function openCheck() {
    for (const f of checkFields) if (f !== classBox) f.value = '';
    showOverlay('check', checkFields[0]);
  }

  const closeCheck = () => hideOverlay('check');

  // The deviation plot, drawn on a canvas: each point's deviation (degC,
  // upwards) against its temperature (degC, to the right), the tolerance band
  // as two broken lines, points outside it as red squares. The width is the
  // check window's column, as its ResizeObserver last saw it.
  const deviations = {canvas: $('check-plot'), figure: checkWindow.querySelector('.plot'), axes: ['', ''],
                      width: 0, low: 0, high: 1, largest: 1, points: [], band: []};

  function setCheckPlot(values) {
    const count = values[3] || 0;
    deviations.low = values[0];
    deviations.high = values[1];
    deviations.largest = values[2];
    deviations.points = [];
    for (let i = 0, at = 4; i < count; ++i, at += 3) {
      deviations.points.push({t: values[at], dt: values[at + 1], within: values[at + 2] !== 0});
    }
    deviations.band = [];
    for (let at = 4 + 3 * count; at + 1 < values.length; at += 2) {
      deviations.band.push({t: values[at], w: values[at + 1]});
    }
    deviations.figure.hidden = count === 0;
    drawDeviations();
  }

  function drawDeviations() {
    const {canvas, points, band} = deviations;
    if (points.length === 0) return;
    const width = Math.max(240, Math.round(deviations.width || 480));
    const height = Math.round(Math.min(280, Math.max(180, width * 0.55)));
    const scale = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * scale);
    canvas.height = Math.round(height * scale);
    canvas.style.width = width + 'px';
    const g = canvas.getContext('2d');
    g.scale(scale, scale);
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, width, height);
    const font = 13;
    g.font = `${font}px ${getComputedStyle(canvas).fontFamily}`;
    const area = {left: 56, top: font + 10, right: width - 12, bottom: height - 2 * font - 14};
    // Margins keep the end points and the band off the frame.
    const margin = (deviations.high - deviations.low) / 25;
    const lowT = deviations.low - margin, highT = deviations.high + margin;
    const largest = deviations.largest * 1.1;
    const middle = (area.top + area.bottom) / 2;
    const x = (t) => area.left + (t - lowT) / (highT - lowT) * (area.right - area.left);
    const y = (dt) => middle - dt / largest * (area.bottom - area.top) / 2;
    const text = (x0, y0, align, content) => {
      g.textAlign = align;
      g.fillText(content, x0, y0);
    };

    g.strokeStyle = '#a0a0a0';
    g.lineWidth = 1;
    g.strokeRect(area.left + 0.5, area.top + 0.5, area.right - area.left, area.bottom - area.top);
    g.fillStyle = '#000000';
    text(area.left - 6, y(deviations.largest) + font / 3, 'right', axisNumber(deviations.largest));
    text(area.left - 6, middle + font / 3, 'right', '0');
    text(area.left - 6, y(-deviations.largest) + font / 3, 'right', axisNumber(-deviations.largest));
    text(4, font, 'left', deviations.axes[1]);
    text(x(deviations.low), area.bottom + font + 4, 'center', axisNumber(deviations.low));
    if (deviations.high !== deviations.low) {
      text(x(deviations.high), area.bottom + font + 4, 'center', axisNumber(deviations.high));
    }
    text((area.left + area.right) / 2, height - 4, 'center', deviations.axes[0]);

    g.save();
    g.beginPath();
    g.rect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    g.clip();
    g.strokeStyle = '#606060';
    g.setLineDash([4, 3]);
    g.beginPath();
    g.moveTo(area.left, middle);
    g.lineTo(area.right, middle);
    g.stroke();
    g.setLineDash([]);
    // The band: its upper and its lower edge, each one broken line.
    g.strokeStyle = '#2e7d32';
    g.lineWidth = 2;
    for (const sign of [1, -1]) {
      g.beginPath();
      band.forEach((c, i) => (i === 0 ? g.moveTo : g.lineTo).call(g, x(c.t), y(sign * c.w)));
      g.stroke();
    }
    // Many more points than pixels would take long to draw and look the same:
    // one path for the points within, one for those outside.
    g.fillStyle = '#0a246a';
    g.beginPath();
    for (const p of points) {
      if (!p.within) continue;
      g.moveTo(x(p.t) + 3.5, y(p.dt));
      g.arc(x(p.t), y(p.dt), 3.5, 0, 2 * Math.PI);
    }
    g.fill();
    g.fillStyle = '#c62828';
    g.beginPath();
    for (const p of points) if (!p.within) g.rect(x(p.t) - 4, y(p.dt) - 4, 8, 8);
    g.fill();
    g.restore();
  }

  // ----- keys and events ----------------------------------------------------------
  const plainKey = (e) => !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;

  // A dialog's keys: Enter in a single-line field (not the points) presses
  // its default button, Escape closes it.
  function dialogKeys(dialog, press, close) {
    dialog.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && ['INPUT', 'SELECT'].includes(e.target.tagName) && e.target.type !== 'file') {
        e.preventDefault();
        if (plainKey(e)) run(press);
      } else if (e.key === 'Escape') {
        e.preventDefault();
        close();
      }
    });
  }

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
    dialogKeys(fitWindow, 'ohmvist_fit_fit', closeFit);
    dialogKeys(checkWindow, 'ohmvist_check_check', closeCheck);
    $('calculate').addEventListener('click', () => run('ohmvist_sensor_calculate'));
    $('open-fit').addEventListener('click', () => run('ohmvist_sensor_fit_clicked'));
    $('open-check').addEventListener('click', () => run('ohmvist_sensor_check_clicked'));
    $('leads').addEventListener('input', () => run('ohmvist_sensor_leads_edited'));
    $('own-values').addEventListener('change', () => run('ohmvist_sensor_own_values_clicked'));
    for (const field of sensorFields.slice(1, 5)) {
      field.addEventListener('input', () => run('ohmvist_sensor_own_value_edited'));
    }
    for (const radio of [$('to-temperature'), $('to-resistance')]) {
      radio.addEventListener('change', () => { if (radio.checked) run('ohmvist_sensor_direction_changed'); });
    }
    $('fit-points').addEventListener('click', () => run('ohmvist_fit_fit'));
    $('use-fit').addEventListener('click', () => run('ohmvist_fit_use'));
    wireFile($('open-file'), fitFields[0], 'ohmvist_fit_load_points');
    new ResizeObserver(([entry]) => {
      const width = Math.round(entry.contentRect.width);
      if (width > 0 && width !== plot.width) {
        plot.width = width;
        drawPlot();
      }
    }).observe(fitWindow.querySelector('.fields'));

    wireFile($('check-open-file'), checkFields[0], 'ohmvist_check_load_points');
    classBox.addEventListener('change', () => run('ohmvist_check_class_changed'));
    for (const field of [checkFields[0], checkFields[2], checkFields[3]]) {
      field.addEventListener('input', () => run('ohmvist_check_input_changed'));
    }
    for (const radio of [$('check-wire'), $('check-film')]) {
      radio.addEventListener('change', () => { if (radio.checked) run('ohmvist_check_input_changed'); });
    }
    $('check-points-button').addEventListener('click', () => run('ohmvist_check_check'));
    $('check-close').addEventListener('click', closeCheck);
    new ResizeObserver(([entry]) => {
      const width = Math.round(entry.contentRect.width);
      if (width > 0 && width !== deviations.width) {
        deviations.width = width;
        drawDeviations();
      }
    }).observe(checkWindow.querySelector('.fields'));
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
    if (field.select) field.select();
  }

  function focusField(field) {
    if (boxOpen) focusAfter = field;
    else focusSelected(field);
  }

  function ready() {
    wireEvents();
    sensorWindow.removeAttribute('aria-busy');
    performance.mark('ohmvist-ready');  // for the start-up benchmark
  }

  // The module reads the sensor window's fields (0), the fit window's (1)
  // and the check window's (2).
  OhmvistCommon.textSources[0] = (i) => sensorFields[i].value;
  OhmvistCommon.textSources[1] = (i) => fitFields[i].value;
  OhmvistCommon.textSources[2] = (i) => checkFields[i].value;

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
    focusSensorField: (i) => focusField(sensorFields[i]),
    setFitText(i, text) { fitFields[i].value = text; },
    openCheck, closeCheck, setCheckPlot,
    setCheckNames(classes, plotName, celsius, deviation) {
      classBox.replaceChildren(...classes.map((name) => new Option(name)));
      deviations.canvas.setAttribute('aria-label', plotName);
      deviations.axes = [celsius, deviation];
      $('check-close').setAttribute('aria-label', OhmvistCommon.russian() ? 'Закрыть' : 'Close');
    },
    setCheckText(i, text) { checkFields[i].value = text; },
    checkClassItem: () => classBox.selectedIndex,
    setCheckClassItem(i) { classBox.selectedIndex = i; },
    filmChecked: () => $('check-film').checked,
    setFilmChecked(film) { $(film ? 'check-film' : 'check-wire').checked = true; },
    setElementEnabled(enabled) { for (const id of ['check-wire', 'check-film']) $(id).disabled = !enabled; },
    setToleranceEditable(editable) { for (const f of checkFields.slice(2)) f.readOnly = !editable; },
    setCheckRows: (text) => checkResults.set(text),
    setSummary(text) { $('check-summary').textContent = text; },
    focusCheckField: (i) => focusField(checkFields[i]),
    takeLoadedBytes: () => loadedBytes,
  };
})();

var Module = {};
