// Draws the page's icons, the sizes phones ask for, into a folder at build time:
//   node web/MakeIcons.mjs DIR
// A snowy peak under a blue sky with the racer's orange ball rolling down it. Drawn here so
// the repository holds no image; every icon keeps its picture inside the middle 80%, the
// part a phone's mask (circle, squircle) always shows.
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

// name, size in pixels, share of the side the picture takes (a maskable one leaves more margin).
export const ICONS = [
  ['icon-192.png', 192, 0.8],
  ['icon-512.png', 512, 0.8],
  ['icon-maskable-512.png', 512, 0.64],
  ['apple-touch-icon.png', 180, 0.8],
];

const CRC = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// RGB rows, 8 bits a channel.
export function encodePng(width, height, rgb) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) rgb.copy(raw, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bit depth
  header[9] = 2;  // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0)),
  ]);
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// The colour at (u, v), both 0..1 across the picture's square, v down.
function shade(u, v) {
  let c = mix([51, 154, 240], [208, 235, 255], Math.min(1, Math.max(0, v)));  // sky
  const peak = v > 0.28 + Math.abs(u - 0.55) * 1.25;
  const back = v > 0.45 + Math.abs(u - 0.18) * 0.9;
  if (back) c = [173, 196, 214];
  if (peak) c = v < 0.4 + Math.abs(u - 0.55) * 0.3 ? [255, 255, 255] : [222, 233, 242];  // snow cap
  // The road sweeping down the slope.
  const road = Math.abs(u - (0.3 + 0.9 * (v - 0.55) ** 2 + 0.25 * (v - 0.55))) < 0.025 + 0.06 * (v - 0.5);
  if (peak && v > 0.55 && road) c = [73, 80, 87];
  // The racer's ball, outlined.
  const d = Math.hypot(u - 0.35, v - 0.64);
  if (d < 0.1) c = d < 0.082 ? mix([255, 192, 120], [240, 140, 0], Math.min(1, Math.hypot(u - 0.33, v - 0.61) / 0.08)) : [33, 37, 41];
  return c;
}

export function drawIcon(size, share) {
  const rgb = Buffer.alloc(size * size * 3);
  const n = 3;  // samples a side, for smooth edges
  for (let y = 0; y < size; ++y)
    for (let x = 0; x < size; ++x) {
      let sum = [0, 0, 0];
      for (let j = 0; j < n; ++j)
        for (let i = 0; i < n; ++i) {
          const u = ((x + (i + 0.5) / n) / size - 0.5) / share + 0.5;
          const v = ((y + (j + 0.5) / n) / size - 0.5) / share + 0.5;
          sum = sum.map((s, k) => s + shade(u, v)[k]);
        }
      for (let k = 0; k < 3; ++k) rgb[(y * size + x) * 3 + k] = Math.round(sum[k] / (n * n));
    }
  return encodePng(size, size, rgb);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: node web/MakeIcons.mjs DIR');
    process.exit(2);
  }
  mkdirSync(dir, { recursive: true });
  for (const [name, size, share] of ICONS) writeFileSync(join(dir, name), drawIcon(size, share));
}
