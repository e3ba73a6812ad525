// Sizes of the built script and style sheet, raw and Brotli (quality 11), beside the reference client.
import { readdirSync, readFileSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';

const ASSETS = 'build/web/assets';
const REFERENCE = {
  script: { raw: 420_014, brotli: 112_123 },
  'style sheet': { raw: 76_439, brotli: 12_856 },
};

function entryFile(pattern) {
  const name = readdirSync(ASSETS).find((file) => pattern.test(file));
  return name ? readFileSync(`${ASSETS}/${name}`) : Buffer.alloc(0);
}

const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

const files = { script: entryFile(/^index-.*\.js$/), 'style sheet': entryFile(/^(index|style)-.*\.css$/) };
const fmt = (n) => n.toLocaleString('en-US').padStart(9);

console.log(
  'web build size          ours (raw / brotli)        reference (raw / brotli)   ratio (raw / brotli)',
);
for (const [what, bytes] of Object.entries(files)) {
  const ours = { raw: bytes.length, brotli: brotli(bytes) };
  const ref = REFERENCE[what];
  const ratio = (key) => (ours[key] / ref[key]).toFixed(3);
  console.log(
    `${what.padEnd(14)} ${fmt(ours.raw)} / ${fmt(ours.brotli)}    ${fmt(ref.raw)} / ${fmt(ref.brotli)}    ${ratio('raw')} / ${ratio('brotli')}`,
  );
}
