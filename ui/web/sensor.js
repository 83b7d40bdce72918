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
  const combo = {
    input: $('sensor-name'), button: sensorWindow.querySelector('.drop'), list: $('sensor-list'),
    items: [], options: [], active: -1,
    get open() { return !this.list.hidden; },
    setItems(names) {
      this.items = names;
      this.options = names.map((name, i) => {
        const option = document.createElement('li');
        option.id = 'sensor-option-' + i;
        option.setAttribute('role', 'option');
        option.setAttribute('aria-selected', 'false');
        option.textContent = name;
        option.addEventListener('click', () => this.pick(i));
        return option;
      });
      this.list.replaceChildren(...this.options);
    },
    setActive(i) {
      this.active = i;
      this.options.forEach((o, k) => o.setAttribute('aria-selected', String(k === i)));
      if (i >= 0) {
        this.input.setAttribute('aria-activedescendant', this.options[i].id);
        this.options[i].scrollIntoView({block: 'nearest'});
      } else {
        this.input.removeAttribute('aria-activedescendant');
      }
    },
    show(open) {
      this.list.hidden = !open;
      for (const e of [this.input, this.button]) e.setAttribute('aria-expanded', String(open));
      this.setActive(open ? this.items.indexOf(this.input.value) : -1);
    },
    pick(i) {
      this.show(false);
      if (this.input.value === this.items[i]) return;
      this.input.value = this.items[i];
      run('ohmvist_sensor_changed');
    },
    keydown(e) {
      const up = e.key === 'ArrowUp', down = e.key === 'ArrowDown';
      const step = (from) => Math.min(this.items.length - 1, Math.max(0, from + (down ? 1 : -1)));
      if (e.altKey && (up || down)) {
        this.show(!this.open);
      } else if (this.open) {
        if (up || down) {
          this.setActive(step(this.active >= 0 ? this.active : (down ? -1 : this.items.length)));
        } else if (e.key === 'Enter') {
          if (this.active >= 0) this.pick(this.active); else this.show(false);
        } else if (e.key === 'Escape') {
          this.show(false);
        } else {
          if (e.key === 'Tab') this.show(false);
          return;
        }
      } else if ((up || down) && !e.shiftKey && !e.ctrlKey && !e.metaKey) {
        const at = this.items.indexOf(this.input.value);
        this.pick(at >= 0 ? step(at) : 0);
      } else {
        return;
      }
      e.preventDefault();
      e.stopPropagation();
    },
    wire() {
      this.input.addEventListener('keydown', (e) => this.keydown(e));
      this.input.addEventListener('input', () => run('ohmvist_sensor_changed'));
      this.input.addEventListener('blur', () => { if (this.open) this.show(false); });
      // The button and the options keep the focus in the field.
      this.button.addEventListener('mousedown', (e) => e.preventDefault());
      this.button.addEventListener('click', () => {
        this.show(!this.open);
        this.input.focus();
      });
      this.list.addEventListener('mousedown', (e) => e.preventDefault());
    },
  };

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
    combo.wire();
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
  let boxes = 0;

  function showBox(title, text) {
    waiting.push([title, text]);
    if (!boxOpen) showNextBox();
  }

  function showNextBox() {
    const [title, text] = waiting.shift();
    boxOpen = true;
    const id = 'box' + ++boxes;
    const box = document.createElement('dialog');
    box.className = 'box';
    box.setAttribute('aria-labelledby', id + '-caption');
    box.setAttribute('aria-describedby', id + '-text');
    const head = document.createElement('div');
    head.className = 'title';
    head.id = id + '-caption';
    head.textContent = title;
    const body = document.createElement('div');
    body.className = 'body';
    const message = document.createElement('div');
    message.className = 'text';
    message.id = id + '-text';
    message.textContent = text;
    body.append(message);
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    buttons.append(ok);
    box.append(head, body, buttons);
    // The focus stays on OK, so Enter and Space always reach it; Escape
    // cancels the dialog.
    box.addEventListener('mousedown', (e) => { if (e.target !== ok) e.preventDefault(); });
    ok.addEventListener('click', () => box.close());
    box.addEventListener('close', () => {
      box.remove();
      boxOpen = false;
      if (waiting.length > 0) {
        showNextBox();
      } else if (focusAfter !== null) {
        const field = focusAfter;
        focusAfter = null;
        focusSelected(field);
      }
    });
    document.body.append(box);
    box.showModal();
    ok.focus();
  }

  // ----- the rest of the view -----------------------------------------------------
  function decimalSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const part = parts.find((p) => p.type === 'decimal');
      return part ? part.value : '';
    } catch (e) {
      return '';
    }
  }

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

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  return {
    showBox, decimalSeparator, ready, openFit, closeFit, setResiduals, setPlot,
    language: () => /^ru\b/i.test(navigator.language || '') ? 'ru' : 'en',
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
    sensorText: (i) => sensorFields[i].value,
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
    fitText: (i) => fitFields[i].value,
    setFitText(i, text) { fitFields[i].value = text; },
    takeLoadedBytes: () => loadedBytes,
  };
})();

var Module = {};
