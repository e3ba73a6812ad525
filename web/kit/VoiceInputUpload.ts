import { transcribeAudio } from '../api/transcribe';
import { encodeWav } from './encodeWav';

/**
 * Joins the recorder's pieces and has the platform transcribe them: as a 16 kHz WAV file when the
 * conversion works, else as the recorder's own recording.
 */
export async function transcribeRecording(pieces: Blob[], mimeType: string): Promise<string> {
  const recording = new Blob(pieces, { type: mimeType || 'audio/webm' });
  if (recording.size === 0) throw new Error('未录到声音');
  const wav = await encodeWav(recording);
  return wav ? transcribeAudio(wav, 'voice.wav') : transcribeAudio(recording, 'voice.webm');
}
