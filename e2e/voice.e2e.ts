// Voice input in Chromium: a spoken WAV file made with espeak-ng plays as the microphone; the widget
// records it, converts it to 16 kHz mono WAV, uploads it to the stub and puts the text in the field.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import react from '@vitejs/plugin-react';
import type { Browser } from 'playwright-core';
import { createServer, type ViteDevServer } from 'vite';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { TRANSCRIBED_TEXT } from '../stub-platform/routes/transcription.mjs';
import { launchBrowser, openPage, screenshot } from './browser';
import { signInThroughApi } from './loginSteps';

const SPEECH_WAV = 'build/e2e/voice-speech.wav';
const HARNESS_PORT = Number(process.env.VOICE_HARNESS_PORT ?? 47835);

let browser: Browser;
let harness: ViteDevServer;

beforeAll(async () => {
  mkdirSync('build/e2e', { recursive: true });
  execFileSync('espeak-ng', ['-v', 'cmn', '-s', '150', '-w', SPEECH_WAV, '我想做一个客户回访管理系统']);
  process.env.VITE_API_BASE = inject('stubUrl');
  harness = await createServer({
    configFile: false,
    root: 'e2e/fixtures/voice',
    plugins: [react()],
    cacheDir: 'build/e2e/voice-vite-cache',
    // Bundled before the first request, so that no late discovery reloads the page mid-test.
    optimizeDeps: { include: ['react', 'react/jsx-dev-runtime', 'react-dom/client'] },
    logLevel: 'warn',
    server: { host: '127.0.0.1', port: HARNESS_PORT, strictPort: true },
  });
  await harness.listen();
  browser = await launchBrowser([
    '--use-fake-ui-for-media-stream',
    '--use-fake-device-for-media-stream',
    `--use-file-for-fake-audio-capture=${SPEECH_WAV}`,
    '--autoplay-policy=no-user-gesture-required',
  ]);
});
afterAll(async () => {
  await browser?.close();
  await harness?.close();
});

interface LoggedRequest {
  method: string;
  path: string;
  headers: { authorization: string };
  body: string;
}

/** Format, length and loudness of the uploaded WAV file. */
function describeWav(base64: string) {
  const bytes = Buffer.from(base64, 'base64');
  let peak = 0;
  for (let offset = 44; offset + 1 < bytes.length; offset += 2)
    peak = Math.max(peak, Math.abs(bytes.readInt16LE(offset)));
  return {
    riff: bytes.toString('latin1', 0, 4) + bytes.toString('latin1', 8, 12),
    pcm: bytes.readUInt16LE(20),
    channels: bytes.readUInt16LE(22),
    rate: bytes.readUInt32LE(24),
    bits: bytes.readUInt16LE(34),
    dataBytes: bytes.readUInt32LE(40),
    fileBytes: bytes.length,
    peak,
  };
}

it('records the fake microphone, uploads 16 kHz mono WAV and puts the recognised text in the field', async () => {
  const stubUrl = inject('stubUrl');
  const token = await signInThroughApi(stubUrl, '13710000009');
  const { page, errors } = await openPage(browser, `http://127.0.0.1:${HARNESS_PORT}/`, {
    width: 900,
    height: 300,
  });
  // Signed in: the token store reads the token when the page loads.
  await page.evaluate((t) => localStorage.setItem('kvq_token', t), token);
  await page.reload({ waitUntil: 'networkidle' });

  await page.getByRole('button', { name: /语音/ }).click();
  const stop = page.getByRole('button', { name: /停止/ });
  await stop.waitFor();
  // At least three seconds: on a loaded machine a look at the counter can come seconds apart.
  const shownSeconds = async () => Number((await stop.textContent())?.match(/停止 (\d+)s/)?.[1] ?? 0);
  await expect.poll(shownSeconds, { timeout: 30_000 }).toBeGreaterThanOrEqual(3);
  await screenshot(page, 'voice-recording');
  const recorded = await shownSeconds();
  await stop.click();

  await expect.poll(() => page.getByLabel('回答').inputValue(), { timeout: 15_000 }).toBe(TRANSCRIBED_TEXT);
  expect(await page.getByRole('button', { name: /语音/ }).isEnabled()).toBe(true);

  const requests = (await (await fetch(`${stubUrl}/__stub/requests`)).json()) as LoggedRequest[];
  const upload = requests.findLast((r) => r.path === '/api/v1/vra/asr/transcribe')!;
  expect(upload.headers.authorization).toBe(`Bearer ${token}`);
  const { audio, filename } = JSON.parse(upload.body) as { audio: string; filename: string };
  expect(filename).toBe('voice.wav');
  const wav = describeWav(audio);
  expect(wav).toMatchObject({ riff: 'RIFFWAVE', pcm: 1, channels: 1, rate: 16000, bits: 16 });
  expect(wav.fileBytes).toBe(44 + wav.dataBytes);
  // As long as the counter showed, at 32000 bytes a second, with speech in it, not silence.
  expect(wav.dataBytes).toBeGreaterThan(2.5 * 32000);
  expect(wav.dataBytes).toBeLessThan((recorded + 3) * 32000);
  expect(wav.peak).toBeGreaterThan(1000);
  expect(errors).toEqual([]);
  await page.context().close();
});
