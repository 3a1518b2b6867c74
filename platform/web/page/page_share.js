// Deals as links: `?deal=CODE` in the page's address plays that deal at the first start (the desktop's
// --deal), and the game's share hands a deal's link to the device's share sheet where there is one, else
// copies it. Placed after tavorinex_page.js.
'use strict';

const tvShare = {
  // The game's arguments for its first start.
  mainArguments() {
    const code = new URLSearchParams(location.search).get('deal');
    // Whatever the link says goes to the game, which tells a code that names no deal; only its length is
    // kept within reason.
    return code ? ['--deal', code.trim().slice(0, 64)] : [];
  },
  linkOf(code) {
    const link = new URL(location.href);
    link.search = '?deal=' + encodeURIComponent(code);
    link.hash = '';
    return link.href;
  },
  // What the game is told of the device, as bits: 1 touch, 2 a pointer (mouse or touchpad), 4 a keyboard
  // (taken to come with a pointer: a phone or a tablet shows no keys a game can ask for).
  deviceTraits() {
    const query = (q) => window.matchMedia && window.matchMedia(q).matches;
    const touch = query('(any-pointer: coarse)') || navigator.maxTouchPoints > 0;
    const pointer = query('(any-pointer: fine)');
    return (touch ? 1 : 0) | (pointer ? 2 : 0) | (pointer ? 4 : 0);
  },
  // The game's share: done in the background, and what was done is said to the player.
  shareDeal(code) {
    this.share(code).then((done) => {
      tv.log.push('deal ' + code + ' ' + (done || 'not shared'));
      const said = done === 'copied' ? 'The link to deal ' + code + ' was copied.'
                 : done === 'shared' ? '' : 'The link to deal ' + code + ' could not be shared: ' + this.linkOf(code);
      if (said && window.tvSay) tvSay.show(said);
    });
  },
  // The share sheet, else the clipboard; resolves with what was done: 'shared', 'copied' or ''.
  async share(code) {
    const link = this.linkOf(code), text = 'A Tavorinex puzzle to play: deal ' + code;
    if (navigator.share) {
      try {
        await navigator.share({ title: 'Tavorinex', text, url: link });
        return 'shared';
      } catch (e) {
        // Dismissed by the player: nothing more to do.
        if (e && e.name === 'AbortError') return '';
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      return 'copied';
    } catch (e) {
      return '';
    }
  },
};
window.tvShare = tvShare;
