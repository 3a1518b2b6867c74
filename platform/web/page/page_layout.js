// Where the board and the bar go: the board as large as the page allows beside or below the bar, in
// whole device pixels per game pixel where that loses little, else at any scale (the pixels stay sharp,
// drawn without smoothing); the bar of buttons in the margin that is left, on one line where its buttons
// can still be 44 CSS pixels, else on as many lines as it needs.
// Placed after page_bar.js; page_events.js calls layout() when the page's size changes.
'use strict';

const tvLayout = {
  kSmallest: 44,  // a button's side in CSS pixels: a fingertip
  kLargest: 56,
  kGap: 4,

  // The side of the bar's buttons when they run along `length` CSS pixels: all on one line when they
  // can be 44 pixels or more, else 48 on as many lines as it takes.
  buttonSide(length, count) {
    const side = Math.floor((length - this.kGap * (count + 1)) / Math.max(count, 1));
    return side >= this.kSmallest ? Math.min(side, this.kLargest) : 48;
  },
  // The bar's thickness when it runs along `length` CSS pixels.
  barThickness(length, count) {
    if (count === 0) return 0;
    const step = this.buttonSide(length, count) + this.kGap;
    const perLine = Math.max(1, Math.floor((length - this.kGap) / step));
    return Math.ceil(count / perLine) * step + this.kGap;
  },
  // Device pixels per game pixel of the largest board that fits: a whole number when at most a twentieth
  // of the size is lost by it.
  scaleFor(width, height, ratio) {
    const fit = Math.max(0, Math.min(width * ratio / 320, height * ratio / 240));
    const whole = Math.floor(fit);
    return whole >= 1 && whole >= fit * 0.95 ? whole : fit;
  },
  // The board's CSS size and where the bar goes ('below' or 'beside') for a page of this size.
  plan(width, height, ratio, count) {
    const below = this.barThickness(width, count), beside = this.barThickness(height, count);
    const under = this.scaleFor(width, height - below, ratio), aside = this.scaleFor(width - beside, height, ratio);
    const scale = Math.max(under, aside);
    const side = aside > under || (aside === under && width > height) ? 'beside' : 'below';
    return { side, width: 320 * scale / ratio, height: 240 * scale / ratio,
             button: this.buttonSide(side === 'below' ? width : height, count) };
  },
  layout() {
    const canvas = document.getElementById('screen'), stage = document.getElementById('stage');
    if (!canvas || !stage) return;
    const plan = this.plan(window.innerWidth, window.innerHeight, window.devicePixelRatio || 1,
                           window.tvBar ? tvBar.buttons.length : 0);
    canvas.style.width = plan.width + 'px';
    canvas.style.height = plan.height + 'px';
    stage.classList.toggle('beside', plan.side === 'beside');
    stage.style.setProperty('--button', plan.button + 'px');
  },
};
window.tvLayout = tvLayout;
