import { Blob as NodeBlob } from 'node:buffer';
import { describe, expect, it, vi } from 'vitest';

// jsdom's Blob cannot be read as bytes; the web view's can, like Node's.
const recording = (bytes: number[]) => new NodeBlob([new Uint8Array(bytes)]) as unknown as Blob;

async function load() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://p.example/');
  return { ...(await import('./transcribe')), ...(await import('./tokenStore')) };
}

function answer(status: number, body: string) {
  const fetchMock = vi.fn(async () => new Response(body, { status }));
  vi.stubGlobal('fetch', fetchMock);
  return () => fetchMock.mock.calls[0] as unknown as [string, RequestInit];
}

describe('transcribeAudio', () => {
  it.each([
    ['a recognised text', 200, '{"ok":true,"text":"你好"}', '你好'],
    ['ok without text', 200, '{"ok":true}', ''],
    ['a text that is an object', 200, '{"ok":true,"text":{"zh":"你好"}}', ''],
  ])('answers %s', async (_case, status, body, text) => {
    const client = await load();
    answer(status, body);
    await expect(client.transcribeAudio(recording([1]))).resolves.toBe(text);
  });

  it.each([
    ['a 500 HTML page', 500, '<html>oops</html>', '转写失败 (500)'],
    ['a 400 with an error', 400, '{"ok":false,"error":"音频格式不支持"}', '音频格式不支持'],
    ['a 200 without ok', 200, '{"text":"半句"}', '转写失败 (200)'],
    ['a 200 with ok false and an error', 200, '{"ok":false,"error":"识别服务繁忙"}', '识别服务繁忙'],
    ['a 200 with ok the text "false"', 200, '{"ok":"false","text":"半句"}', '转写失败 (200)'],
    ['an error that is an object', 502, '{"ok":false,"error":{"code":7}}', '转写失败 (502)'],
    ['a 200 body that is a list', 200, '[{"ok":true,"text":"x"}]', '转写失败 (200)'],
  ])('raises for %s', async (_case, status, body, message) => {
    const client = await load();
    answer(status, body);
    await expect(client.transcribeAudio(recording([]))).rejects.toThrow(new Error(message));
  });

  it('sends the bytes as padded Base64 with the file name and the platform headers', async () => {
    const client = await load();
    let sent = answer(200, '{"ok":true,"text":"x"}');
    await client.transcribeAudio(recording([0, 255, 16, 128]), 'voice.webm');
    const [url, first] = sent();
    expect(url).toBe('https://p.example/api/v1/vra/asr/transcribe');
    expect(first.method).toBe('POST');
    expect(JSON.parse(first.body as string)).toEqual({ audio: 'AP8QgA==', filename: 'voice.webm' });
    expect(Object.fromEntries(first.headers as Headers)).toEqual({ 'content-type': 'application/json' });

    client.setToken('t-9');
    sent = answer(200, '{"ok":true,"text":"x"}');
    await client.transcribeAudio(recording([]));
    const [, init] = sent();
    expect(JSON.parse(init.body as string)).toEqual({ audio: '', filename: 'voice.wav' });
    expect((init.headers as Headers).get('authorization')).toBe('Bearer t-9');
  });

  it('encodes recordings larger than one conversion chunk', async () => {
    const { bytesToBase64 } = await load();
    const bytes = new Uint8Array(100_000).map((_, i) => i * 7);
    expect(bytesToBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
  });
});
