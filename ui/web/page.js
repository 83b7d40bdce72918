// The page's side of the calculator window: the elements the WebAssembly
// module (Unit1.cpp) creates from the shared layout, the operations it calls
// on them, and the browser's events turned into calls of its handlers.
// Plain DOM, no framework; a classic script, so that the page also works when
// opened from a folder (file://), where modules and fetch are refused.
'use strict';

var OhmvistPage = (() => {
  // layout::Kind, in its order.
  const Kind = {label: 0, edit: 1, comboBox: 2, radioButton: 3, pushButton: 4};

  const form = document.getElementById('Form1');
  const caption = document.getElementById('Form1-caption');
  const client = document.getElementById('Form1-client');

  const fields = [];  // per control of the layout: the element that holds its text or state
  const kinds = [];
  let button1 = null;
  let accelerator = '';

  // Calls a handler of the module; the ones that may open a box suspend until
  // it is closed. Only one runs at a time: a languagechange that arrives
  // while a box is open is handled when the handler has finished.
  let running = null;
  let separatorChanged = false;
  function run(handler) {
    if (running !== null || typeof Module.ccall !== 'function') return running;
    running = Promise.resolve(Module.ccall(handler, null, [], [], {async: true})).finally(() => {
      running = null;
      if (separatorChanged) {
        separatorChanged = false;
        run('ohmvist_read_decimal_separator');
      }
    });
    return running;
  }

  // ----- the calibration field: an editable combobox with a listbox ---------
  let combo = null;
  let picked = 0;  // the item last picked, where Up and Down start from on a typed text

  function createComboBox(name, place, text) {
    place.classList.add('combo');
    const input = document.createElement('input');
    const button = document.createElement('button');
    const list = document.createElement('ul');
    input.type = 'text';
    input.id = name;
    input.value = text;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('role', 'combobox');
    input.setAttribute('aria-autocomplete', 'none');
    list.id = name + '-list';
    list.setAttribute('role', 'listbox');
    list.hidden = true;
    for (const e of [input, button]) {
      e.setAttribute('aria-controls', list.id);
      e.setAttribute('aria-expanded', 'false');
    }
    button.type = 'button';
    button.tabIndex = -1;
    button.className = 'drop';
    place.append(input, button, list);
    combo = OhmvistCommon.comboBox(input, button, list, {
      pick(i) {
        this.show(false);
        this.input.value = this.items[i];
        picked = i;
        run('ohmvist_combobox1_click');
      },
      stepClosed(down) {
        const at = this.indexOfText();
        const to = this.step(at >= 0 ? at : picked, down);
        if (to !== at) this.pick(to);
      },
    });
    return input;
  }

  function addItem(text) {
    if (text === combo.input.value) picked = combo.items.length;
    combo.addItem(text);
  }

  // ----- the window's controls ------------------------------------------------
  function createControl(index, name, kind, [left, top, width, height], text, flags) {
    const place = document.createElement(kind === Kind.radioButton || kind === Kind.label ? 'label' : 'div');
    place.className = 'control';
    place.style.setProperty('--left', left);
    place.style.setProperty('--top', top);
    place.style.setProperty('--width', width);
    place.style.setProperty('--height', height);
    let field = place;
    switch (kind) {
      case Kind.label:
        place.id = name;
        place.classList.add('label');
        place.textContent = text;
        break;
      case Kind.edit:
        field = document.createElement('input');
        field.type = 'text';
        field.id = name;
        field.value = text;
        field.readOnly = flags.readOnly;
        field.autocomplete = 'off';
        field.spellcheck = false;
        place.append(field);
        break;
      case Kind.comboBox:
        field = createComboBox(name, place, text);
        break;
      case Kind.radioButton:
        field = document.createElement('input');
        field.type = 'radio';
        field.name = 'mode';
        field.id = name;
        field.checked = flags.checked;
        place.classList.add('radio');
        place.append(field, text);
        break;
      case Kind.pushButton: {
        field = document.createElement('button');
        field.type = 'button';
        field.id = name;
        // "&" marks the accelerator letter, which is underlined.
        const amp = text.indexOf('&');
        if (amp >= 0 && amp + 1 < text.length) {
          accelerator = text[amp + 1].toLowerCase();
          field.accessKey = accelerator;
          const letter = document.createElement('u');
          letter.textContent = text[amp + 1];
          field.append(text.slice(0, amp), letter, text.slice(amp + 2));
        } else {
          field.textContent = text;
        }
        place.append(field);
        break;
      }
    }
    if (flags.navy) place.classList.add('navy');
    if (!flags.enabled) field.disabled = true;
    if (flags.isDefault) button1 = field;
    fields[index] = field;
    kinds[index] = kind;
    client.append(place);
  }

  function labelFor(label, field) {
    fields[label].htmlFor = fields[field].id;
    if (kinds[field] === Kind.comboBox) {
      combo.list.setAttribute('aria-labelledby', fields[label].id);
      combo.button.setAttribute('aria-labelledby', fields[label].id);
    }
  }

  function setWindow(w) {
    const s = form.style;
    s.setProperty('--client-width', w.width);
    s.setProperty('--client-height', w.height);
    s.setProperty('--font-pixels', w.fontPixels);
    s.setProperty('--radio-indicator', w.radioIndicator);
    s.setProperty('--radio-spacing', w.radioSpacing);
    s.setProperty('--navy', `rgb(${w.navy.join(',')})`);
    s.setProperty('--font-face', JSON.stringify(w.fontFace));
    combo.input.maxLength = w.maxLength;
    wireEvents();
  }

  // The controls Tab visits, in order: the enabled fields that take the
  // focus, of the radio buttons only the checked one.
  function tabStops() {
    return fields.filter((f, i) => kinds[i] !== Kind.label && !f.disabled && f.tabIndex >= 0 &&
                                    (kinds[i] !== Kind.radioButton || f.checked));
  }

  function focusByKeyboard(field) {
    field.focus();
    if (field.select) field.select();
  }

  function calculate() { return run('ohmvist_button1_click'); }

  function wireEvents() {
    form.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();  // a focused button would click on it, modifiers or not
        if (!e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) calculate();
      } else if (e.key === 'Escape') {
        e.preventDefault();
      } else if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
        // Tab goes round the window's controls, as in the desktop window.
        const stops = tabStops();
        const at = stops.indexOf(document.activeElement);
        if (e.shiftKey ? at === 0 : at === stops.length - 1) {
          e.preventDefault();
          focusByKeyboard(stops[e.shiftKey ? stops.length - 1 : 0]);
        }
      } else if (!e.altKey && !e.ctrlKey && !e.metaKey && e.key.toLowerCase() === accelerator &&
                 (e.target === button1 || e.target.type === 'radio')) {
        // The accelerator letter alone presses Button1 where the focused
        // control takes no text.
        e.preventDefault();
        calculate();
      }
    });
    button1.addEventListener('click', calculate);
    fields.forEach((field, i) => {
      if (kinds[i] !== Kind.radioButton) return;
      const handler = {RadioButton1: 'ohmvist_radiobutton1_click', RadioButton2: 'ohmvist_radiobutton2_click'}[field.id];
      if (handler) field.addEventListener('change', () => { if (field.checked) run(handler); });
    });
    // As in the desktop window, a click on the bare surface or on a label
    // leaves the focus where it is.
    client.addEventListener('mousedown', (e) => {
      if (e.target === client || e.target.classList.contains('label')) e.preventDefault();
    });
    client.addEventListener('click', (e) => {
      if (e.target.classList.contains('label')) e.preventDefault();
    });
    client.addEventListener('dblclick', (e) => {
      if (e.target === client) run('ohmvist_form_dblclick');
    });
    window.addEventListener('languagechange', () => {
      if (running !== null) separatorChanged = true;
      else run('ohmvist_read_decimal_separator');
    });
  }

  // ----- message boxes ----------------------------------------------------------
  function showBox(title, text, information) {
    return new Promise((resolve) => OhmvistCommon.openBox(title, text, information, resolve));
  }

  // ----- the rest of the view -----------------------------------------------------
  function focusSelected(index) {
    focusByKeyboard(fields[index]);
  }

  // The module reads the fields' texts by their index in the layout.
  OhmvistCommon.textSources[0] = (index) => fields[index].value;

  function ready() {
    form.removeAttribute('aria-busy');
    performance.mark('ohmvist-ready');  // for the start-up benchmark
  }

  // The link to the sensor page, below the window, in the user's language.
  const sensorLink = document.getElementById('sensor-link');
  if (sensorLink && !OhmvistCommon.russian()) {
    sensorLink.textContent = 'Any sensor';
    sensorLink.lang = 'en';
  }

  return {
    createControl, addItem, labelFor, setWindow, showBox, focusSelected, ready,
    setCaption(text) {
      caption.textContent = text;
      document.title = text;
    },
    setText(index, text) {
      if (kinds[index] === Kind.label) fields[index].textContent = text;
      else fields[index].value = text;
    },
    checked: (index) => fields[index].checked,
  };
})();

var Module = {};
