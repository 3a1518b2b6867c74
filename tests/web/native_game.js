// The desktop's replay tool prepares what the browser test plays: a saved 3 x 3 game whose board is
// known, two moves that each join a piece to a neighbour, and the frames the desktop draws for them.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// Landscape point of a frame point: frame (x, y) is landscape (319 - y, x).
const land = (x, y) => [319 - Math.trunc(y), Math.trunc(x)];

function readBoard(log) {
  const pieces = [];
  let order = [];
  for (const line of log.split('\n')) {
    const f = line.split(' ');
    if (f[0] === 'piece') {
      pieces[Number(f[1])] = { group: Number(f[5]), shift: [Number(f[17]), Number(f[18])],
                               centre: [Number(f[20]), Number(f[21])] };
    } else if (f[0] === 'order') {
      order = f.slice(1).map(Number);
    }
  }
  return { pieces, order };
}

// The drag of piece `b` that gives it the same offset from its place as piece `a`: landscape points.
function joinDrag(board, a, b) {
  const pa = board.pieces[a], pb = board.pieces[b];
  const [x, y] = pb.centre;
  const dx = pa.shift[0] - pb.shift[0], dy = pa.shift[1] - pb.shift[1];
  return { from: land(x, y), nudge: land(x + 1, y), to: land(x + dx, y + dy) };
}

// A drag the browser can make: every point on the canvas.
function onScreen(d) {
  return [d.from, d.nudge, d.to].every(([X, Y]) => X >= 0 && X < 320 && Y >= 0 && Y < 240);
}

function dragLines(d) {
  return ['down ' + d.from.join(' '), 'move ' + d.nudge.join(' '), 'move ' + d.to.join(' '), 'up ' + d.to.join(' ')];
}

// Reads an 8-bit RGB PNG as the replay tool writes it.
function readRgbPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height] = [data.readUInt32BE(0), data.readUInt32BE(4)];
    if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const v = raw[y * (stride + 1) + 1 + i];
      const left = i >= 3 ? rgb[y * stride + i - 3] : 0, up = y > 0 ? rgb[(y - 1) * stride + i] : 0;
      const upLeft = i >= 3 && y > 0 ? rgb[(y - 1) * stride + i - 3] : 0;
      let p = 0;
      if (filter === 1) p = left;
      else if (filter === 2) p = up;
      else if (filter === 3) p = (left + up) >> 1;
      else if (filter === 4) {
        const e = left + up - upLeft, da = Math.abs(e - left), db = Math.abs(e - up), dc = Math.abs(e - upLeft);
        p = da <= db && da <= dc ? left : db <= dc ? up : upLeft;
      }
      rgb[y * stride + i] = (v + p) & 0xFF;
    }
  }
  return { width, height, rgb };
}

// The saved game names its picture by full path (UTF-16 after a 13-byte header): the browser finds the
// presets in /assets/.
function withPicturePath(saved, folder) {
  const pathBytes = saved.readUInt32LE(9);
  const old = saved.subarray(13, 13 + pathBytes - 2).toString('utf16le');
  const renamed = Buffer.from(folder + path.basename(old) + '\0', 'utf16le');
  const size = Buffer.alloc(4);
  size.writeUInt32LE(renamed.length);
  return Buffer.concat([saved.subarray(0, 9), size, renamed, saved.subarray(13 + pathBytes)]);
}

// Runs the replay tool in `work`; returns the log.
function replay(tool, assets, work, name, lines) {
  const home = path.join(work, 'home');
  if (!fs.existsSync(home)) {
    fs.mkdirSync(home, { recursive: true });
    for (const f of fs.readdirSync(assets)) if (!f.endsWith('.md')) fs.copyFileSync(path.join(assets, f), path.join(home, f));
  }
  const script = path.join(work, name + '.txt');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const data = path.join(work, name + '-data');
  fs.mkdirSync(data, { recursive: true });
  for (const f of ['puzzle_game', 'settings.dat']) {
    const from = path.join(work, 'saved', f);
    if (fs.existsSync(from)) fs.copyFileSync(from, path.join(data, f));
  }
  fs.mkdirSync(path.join(work, 'shots'), { recursive: true });
  const log = execFileSync(tool, [script, '--home', home, '--data', data, '--shots', path.join(work, 'shots'),
                                  '--start-tick', '5000'], { encoding: 'utf8' });
  return { log, data };
}

const kStart = ['frames 2', 'tap 10 10', 'frames 2', 'tap 59 166', 'frames 1', 'board'];
const kQuit = ['tap 314 5', 'frames 1', 'tap 299 90', 'frames 5'];

// Makes the saved game, then finds two drags, each joining a piece (the topmost ones first, so that
// the press lands on them), that succeed one after the other on the resumed board.
function prepareNativeGame(tool, assets, work) {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(path.join(work, 'saved'), { recursive: true });
  const start = replay(tool, assets, work, 'start', [...kStart, ...kQuit]);
  for (const f of ['puzzle_game', 'settings.dat'])
    if (fs.existsSync(path.join(start.data, f))) fs.copyFileSync(path.join(start.data, f), path.join(work, 'saved', f));
  const resumed = replay(tool, assets, work, 'resumed', ['answer yes', 'frames 2', 'shot resumed', 'board']);
  const board = readBoard(resumed.log);
  const top = board.order.slice().reverse();
  const others = (b) => board.pieces.map((_, i) => i).filter((i) => i !== b);
  for (const b1 of top.slice(0, 3)) {
    for (const a1 of others(b1)) {
      const first = joinDrag(board, a1, b1);
      if (!onScreen(first)) continue;
      const one = replay(tool, assets, work, 'one', ['answer yes', 'frames 2', ...dragLines(first), 'frames 2']);
      if (!/^sound glue$/m.test(one.log)) continue;
      for (const b2 of top.filter((i) => i !== b1 && i !== a1).slice(0, 3)) {
        for (const a2 of others(b2).filter((i) => i !== b1)) {
          const second = joinDrag(board, a2, b2);
          if (!onScreen(second)) continue;
          const two = replay(tool, assets, work, 'two',
                             ['answer yes', 'frames 2', ...dragLines(first), 'frames 2', ...dragLines(second), 'frames 2',
                              'shot joined']);
          if ((two.log.match(/^sound glue$/mg) || []).length === 2)
            return { saved: fs.readFileSync(path.join(work, 'saved', 'puzzle_game')), first, second,
                     resumedShot: readRgbPng(path.join(work, 'shots', 'resumed.png')),
                     joinedShot: readRgbPng(path.join(work, 'shots', 'joined.png')) };
        }
      }
    }
  }
  throw new Error('no two joining drags found on the desktop\'s board');
}

module.exports = { prepareNativeGame, withPicturePath, land, readBoard, replay };
