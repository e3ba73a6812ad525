// Speech recognition stand-in: takes only a 16 kHz mono 16-bit PCM WAV file and answers a fixed text.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

export const TRANSCRIBED_TEXT = '我想做一个客户回访管理系统，到期自动提醒销售跟进';

/** What is wrong with the upload as a 16 kHz mono 16-bit PCM WAV file, or the empty text. */
export function wavProblem(bytes) {
  const ascii = (offset, length) => bytes.toString('latin1', offset, offset + length);
  if (bytes.length < 44 || ascii(0, 4) !== 'RIFF' || ascii(8, 4) !== 'WAVE') return '不是 WAV 文件';
  let format = null;
  for (let offset = 12; offset + 8 <= bytes.length;) {
    const id = ascii(offset, 4);
    const size = bytes.readUInt32LE(offset + 4);
    const body = offset + 8;
    if (id === 'fmt ' && size >= 16) {
      format = {
        pcm: bytes.readUInt16LE(body) === 1,
        channels: bytes.readUInt16LE(body + 2),
        rate: bytes.readUInt32LE(body + 4),
        bits: bytes.readUInt16LE(body + 14),
      };
    }
    if (id === 'data') {
      if (!format) return '缺少格式块';
      if (!format.pcm || format.channels !== 1 || format.rate !== 16000 || format.bits !== 16) {
        return `格式为 ${format.rate} Hz、${format.channels} 声道、${format.bits} 位`;
      }
      if (size === 0 || body + size > bytes.length) return '没有声音数据';
      return '';
    }
    offset = body + size + (size % 2);
  }
  return '缺少数据块';
}

export function register(router, context) {
  router.add('POST', '/api/v1/vra/asr/transcribe', ({ token, body }) => {
    if (!signedInUser(context, token)) return NOT_SIGNED_IN;
    const problem = wavProblem(Buffer.from(String(body.audio ?? ''), 'base64'));
    if (problem) {
      return [400, { ok: false, error: `只接受 16 kHz 单声道 16 位 PCM 的 WAV 录音（${problem}）` }];
    }
    return [200, { ok: true, text: TRANSCRIBED_TEXT }];
  });
}
