// What the calculator page (page.js) and the sensor page (sensor.js) do
// alike: the message box, the browser's decimal separator, an editable
// combobox's list, the texts their modules read, and the worker that keeps
// them working offline. A classic script loaded before each page's own, so
// that the pages also work when opened from a folder (file://).
'use strict';

var OhmvistCommon = (() => {
  // The browser's decimal separator, or '' where it cannot be told (the
  // module then keeps a full stop).
  function decimalSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const part = parts.find((p) => p.type === 'decimal');
      return part ? part.value : '';
    } catch (e) {
      return '';
    }
  }

  // A modal box of the desktop window's kind: its caption, an information
  // icon where asked, the text and one OK. The focus stays on OK, so Enter
  // and Space always reach it; Escape cancels the dialog. `closed` is called
  // once the box has gone.
  let boxes = 0;
  function openBox(title, text, information, closed) {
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
    if (information) {
      const icon = document.createElement('span');
      icon.className = 'icon';
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-labelledby', head.id);
      body.append(icon);
    }
    const message = document.createElement('div');
    message.className = 'text';
    message.id = id + '-text';
    message.textContent = text;
    body.append(message);
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.autofocus = true;
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    buttons.append(ok);
    box.append(head, body, buttons);
    box.addEventListener('mousedown', (e) => { if (e.target !== ok) e.preventDefault(); });
    ok.addEventListener('click', () => box.close());
    box.addEventListener('close', () => {
      box.remove();
      closed();
    });
    document.body.append(box);
    box.showModal();
    ok.focus();
  }

  // An editable combobox's list: a text field (role combobox), the button
  // that opens the list and the listbox. Alt+Up or Alt+Down opens or closes
  // it; while it is open Up and Down move through it without wrapping, Enter
  // picks, Escape and Tab close. The page's own part is given in `own`:
  // pick(i), called for an item clicked or picked with Enter, and
  // stepClosed(down), for Up and Down while the list is closed; with
  // `scrolls`, an item highlighted in a long list is scrolled into sight.
  function comboBox(input, button, list, own) {
    const combo = {
      input, button, list, items: [], options: [], active: -1, scrolls: false,
      get open() { return !this.list.hidden; },
      indexOfText() { return this.items.indexOf(this.input.value); },
      addItem(text) {
        const option = document.createElement('li');
        const i = this.items.length;
        option.id = this.list.id + '-' + i;
        option.setAttribute('role', 'option');
        option.setAttribute('aria-selected', 'false');
        option.textContent = text;
        option.addEventListener('click', () => this.pick(i));
        this.items.push(text);
        this.options.push(option);
        this.list.append(option);
      },
      setActive(i) {
        this.active = i;
        this.options.forEach((o, k) => o.setAttribute('aria-selected', String(k === i)));
        if (i >= 0) {
          this.input.setAttribute('aria-activedescendant', this.options[i].id);
          if (this.scrolls) this.options[i].scrollIntoView({block: 'nearest'});
        } else {
          this.input.removeAttribute('aria-activedescendant');
        }
      },
      show(open) {
        this.list.hidden = !open;
        for (const e of [this.input, this.button]) e.setAttribute('aria-expanded', String(open));
        this.setActive(open ? this.indexOfText() : -1);
      },
      // `from` one item up or down, kept within the list.
      step(from, down) { return Math.min(this.items.length - 1, Math.max(0, from + (down ? 1 : -1))); },
      keydown(e) {
        const up = e.key === 'ArrowUp', down = e.key === 'ArrowDown';
        if (e.altKey && (up || down)) {
          this.show(!this.open);
        } else if (this.open) {
          if (up || down) {
            this.setActive(this.step(this.active >= 0 ? this.active : (down ? -1 : this.items.length), down));
          } else if (e.key === 'Enter') {
            if (this.active >= 0) this.pick(this.active); else this.show(false);
          } else if (e.key === 'Escape') {
            this.show(false);
          } else {
            if (e.key === 'Tab') this.show(false);
            return;
          }
        } else if ((up || down) && !e.shiftKey && !e.ctrlKey && !e.metaKey) {
          this.stepClosed(down);
        } else {
          return;
        }
        e.preventDefault();
        e.stopPropagation();
      },
    };
    Object.assign(combo, own);
    input.addEventListener('keydown', (e) => combo.keydown(e));
    input.addEventListener('blur', () => { if (combo.open) combo.show(false); });
    // The button and the options keep the focus in the field.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      combo.show(!combo.open);
      input.focus();
    });
    list.addEventListener('mousedown', (e) => e.preventDefault());
    return combo;
  }

  // The texts a page's module reads (ui/web/glue.h): textSources[source](i).
  const textSources = [];

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  return {
    decimalSeparator, openBox, comboBox, textSources,
    pageText: (source, index) => textSources[source](index),
    russian: () => /^ru\b/i.test(navigator.language || ''),
  };
})();
