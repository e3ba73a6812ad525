// Converts a recording to the WAV file the platform's speech recognition takes: 16 kHz, mono,
// 16-bit PCM. No filtering: each output sample takes the source sample at its position.
export const WAV_RATE = 16000;
const HEADER_BYTES = 44;

/** Mono 16-bit samples at 16 kHz from decoded channels of `length` samples at `sourceRate`. */
export function resampleToPcm16(channels: Float32Array[], sourceRate: number): Int16Array {
  const length = channels[0]?.length ?? 0;
  // ⌈duration × 16000⌉ with duration = length / rate, kept in integers so that it does not drift.
  const count = Math.ceil((length * WAV_RATE) / sourceRate);
  const out = new Int16Array(count);
  for (let p = 0; p < count; p += 1) {
    const index = Math.min(length - 1, Math.floor((p * sourceRate) / WAV_RATE));
    let sum = 0;
    for (const channel of channels) sum += channel[index];
    const value = Math.round((sum / channels.length) * 32767);
    out[p] = Math.max(-32768, Math.min(32767, value));
  }
  return out;
}

/** The 44-byte RIFF header followed by the samples, little-endian. */
export function wavBytes(samples: Int16Array): ArrayBuffer {
  const dataBytes = samples.length * 2;
  const buffer = new ArrayBuffer(HEADER_BYTES + dataBytes);
  const view = new DataView(buffer);
  const text = (offset: number, value: string) =>
    [...value].forEach((char, i) => view.setUint8(offset + i, char.charCodeAt(0)));
  text(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  text(8, 'WAVE');
  text(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, WAV_RATE, true);
  view.setUint32(28, WAV_RATE * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  text(36, 'data');
  view.setUint32(40, dataBytes, true);
  samples.forEach((sample, i) => view.setInt16(HEADER_BYTES + i * 2, sample, true));
  return buffer;
}

type AudioContextClass = typeof AudioContext;

function audioContextClass(): AudioContextClass | undefined {
  const scope = globalThis as unknown as {
    AudioContext?: AudioContextClass;
    webkitAudioContext?: AudioContextClass;
  };
  return scope.AudioContext ?? scope.webkitAudioContext;
}

/** The recording as a 16 kHz mono WAV file, or null when it cannot be decoded or converted. */
export async function encodeWav(recording: Blob): Promise<Blob | null> {
  let context: AudioContext | undefined;
  try {
    const Context = audioContextClass();
    if (!Context) return null;
    context = new Context();
    const decoded = await context.decodeAudioData(await recording.arrayBuffer());
    const channels = Array.from({ length: decoded.numberOfChannels }, (_, i) => decoded.getChannelData(i));
    const samples = resampleToPcm16(channels, decoded.sampleRate);
    return new Blob([wavBytes(samples)], { type: 'audio/wav' });
  } catch {
    return null;
  } finally {
    context?.close().catch(() => {});
  }
}
