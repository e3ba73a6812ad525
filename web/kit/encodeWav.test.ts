import { Blob as NodeBlob } from 'node:buffer';
import { describe, expect, it, vi } from 'vitest';
import { encodeWav, resampleToPcm16 } from './encodeWav';

/** A stand-in for the web view's audio decoding that answers the given channels. */
function decodingTo(channels: Float32Array[], sampleRate: number) {
  const close = vi.fn(async () => {});
  class FakeAudioContext {
    decodeAudioData = async () => ({
      numberOfChannels: channels.length,
      sampleRate,
      length: channels[0].length,
      duration: channels[0].length / sampleRate,
      getChannelData: (i: number) => channels[i],
    });
    close = close;
  }
  vi.stubGlobal('AudioContext', FakeAudioContext);
  return close;
}

const recording = () => new NodeBlob([new Uint8Array([1, 2, 3])]) as unknown as Blob;

function bytesOf(blob: Blob): Promise<DataView> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new DataView(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

const ascii = (view: DataView, offset: number, length: number) =>
  String.fromCharCode(...new Uint8Array(view.buffer, offset, length));

describe('encodeWav', () => {
  it('turns 1.5 s of two channels at 48 kHz into 24000 mono samples at 16 kHz', async () => {
    // Left is a ramp over the source index, right its negative plus a quarter: the mean is known.
    const length = 72000;
    const left = Float32Array.from({ length }, (_, i) => (i % 1000) / 1000);
    const right = Float32Array.from({ length }, (_, i) => 0.25 - (i % 1000) / 2000);
    const close = decodingTo([left, right], 48000);

    const wav = (await encodeWav(recording()))!;
    expect(wav.type).toBe('audio/wav');
    const view = await bytesOf(wav);

    expect(view.byteLength).toBe(44 + 48000);
    expect(ascii(view, 0, 4)).toBe('RIFF');
    expect(view.getUint32(4, true)).toBe(48036);
    expect(ascii(view, 8, 8)).toBe('WAVEfmt ');
    expect([view.getUint32(16, true), view.getUint16(20, true), view.getUint16(22, true)]).toEqual([
      16, 1, 1,
    ]);
    expect([view.getUint32(24, true), view.getUint32(28, true)]).toEqual([16000, 32000]);
    expect([view.getUint16(32, true), view.getUint16(34, true)]).toEqual([2, 16]);
    expect(ascii(view, 36, 4)).toBe('data');
    expect(view.getUint32(40, true)).toBe(48000);

    // Every third source sample; p = 9 is where p / 16000 × 48000 would drift to index 26.
    for (const p of [0, 1, 9, 333, 23999]) {
      const index = p * 3;
      const mean = (left[index] + right[index]) / 2;
      expect(view.getInt16(44 + p * 2, true), `sample ${p}`).toBe(Math.round(mean * 32767));
    }
    expect(close).toHaveBeenCalledOnce();
  });

  it('gives nothing when the recording cannot be decoded, and still closes the context', async () => {
    const close = vi.fn(async () => {});
    vi.stubGlobal(
      'AudioContext',
      class {
        decodeAudioData = () => Promise.reject(new DOMException('bad data', 'EncodingError'));
        close = close;
      },
    );
    await expect(encodeWav(recording())).resolves.toBeNull();
    expect(close).toHaveBeenCalledOnce();
    vi.stubGlobal('AudioContext', undefined);
    await expect(encodeWav(recording())).resolves.toBeNull();
  });
});

describe('resampleToPcm16', () => {
  it.each([
    [1.0, 32767],
    [-1.0, -32767],
    [1.7, 32767],
    [-1.7, -32768],
    [0.5, 16384],
    [0, 0],
  ])('maps %d to %i', (value, sample) => {
    expect(resampleToPcm16([Float32Array.of(value)], 16000)[0]).toBe(sample);
  });

  it('rounds the sample count up', () => {
    // 3 samples at 44.1 kHz last 68 µs: ⌈1.088⌉ = 2 output samples, from source indices 0 and 2.
    const source = Float32Array.of(0.1, 0.2, 0.3);
    expect(Array.from(resampleToPcm16([source], 44100))).toEqual([
      Math.round(source[0] * 32767),
      Math.round(source[2] * 32767),
    ]);
    expect(resampleToPcm16([Float32Array.of(0.5, 0.5)], 8000)).toHaveLength(4);
  });
});
