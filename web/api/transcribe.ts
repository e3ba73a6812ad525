// Voice transcription: the recording goes to the platform's speech recognition as Base64 in JSON.
import { API_BASE } from './config';
import { fetchUncached } from './fetchText';
import { shapeOf, textOf } from '../lib/readers';
import { jsonBody, okOnlyWhenTrue } from './conventions';
import { buildHeaders, isSuccessStatus, readJsonBody } from './request';

/** Standard Base64 (with padding) of every byte. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return btoa(binary);
}

/** The recognised text (empty when none); raises the platform's error or "转写失败 (status)". */
export async function transcribeAudio(recording: Blob, filename = 'voice.wav'): Promise<string> {
  const audio = bytesToBase64(new Uint8Array(await recording.arrayBuffer()));
  const response = await fetchUncached(`${API_BASE}/api/v1/vra/asr/transcribe`, {
    method: 'POST',
    headers: buildHeaders(),
    body: jsonBody({ audio, filename }),
  });
  const body = await readJsonBody(response);
  const { text, error } = shapeOf(body, { text: textOf, error: textOf });
  if (!isSuccessStatus(response.status) || !okOnlyWhenTrue(body)) {
    throw new Error(error || `转写失败 (${response.status})`);
  }
  return text;
}
