// Sizes of what the page loads at start (the entry script with the modules it preloads, and the
// style sheet) and of all the scripts built, raw and Brotli (quality 11, each file on its own as
// the shell compresses them), beside the reference client.
import { readdirSync, readFileSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';

const WEB = 'build/web';
const REFERENCE = {
  'first script': { raw: 420_014, brotli: 112_123 },
  'style sheet': { raw: 76_439, brotli: 12_856 },
};

const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

/** Raw and Brotli sizes summed over files of build/web. */
function sizes(paths) {
  const total = { raw: 0, brotli: 0, files: paths.length };
  for (const path of paths) {
    const bytes = readFileSync(`${WEB}/${path}`);
    total.raw += bytes.length;
    total.brotli += brotli(bytes);
  }
  return total;
}

const html = readFileSync(`${WEB}/index.html`, 'utf8');
const linked = (pattern) => [...html.matchAll(pattern)].map((match) => match[1].replace(/^\.\//, ''));
const firstScripts = linked(/<script type="module"[^>]*src="([^"]+)"/g).concat(
  linked(/<link rel="modulepreload"[^>]*href="([^"]+)"/g),
);
const styles = linked(/<link rel="stylesheet"[^>]*href="([^"]+)"/g);
const allScripts = readdirSync(`${WEB}/assets`)
  .filter((name) => name.endsWith('.js'))
  .map((name) => `assets/${name}`);

const fmt = (n) => n.toLocaleString('en-US').padStart(9);
console.log(
  'web build size              ours (raw / brotli)        reference (raw / brotli)   ratio (raw / brotli)',
);
for (const [what, paths] of [
  ['first script', firstScripts],
  ['style sheet', styles],
]) {
  const ours = sizes(paths);
  const ref = REFERENCE[what];
  const ratio = (key) => (ours[key] / ref[key]).toFixed(3);
  console.log(
    `${`${what} (${ours.files})`.padEnd(18)} ${fmt(ours.raw)} / ${fmt(ours.brotli)}    ${fmt(ref.raw)} / ${fmt(ref.brotli)}    ${ratio('raw')} / ${ratio('brotli')}`,
  );
}
const all = sizes(allScripts);
console.log(`${`all scripts (${all.files})`.padEnd(18)} ${fmt(all.raw)} / ${fmt(all.brotli)}`);
