// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { listeningStub } from '../listeningStub';
import { TRANSCRIBED_TEXT } from './transcription.mjs';

const stub = listeningStub();

async function call(method: string, path: string, body?: unknown, token = '') {
  const res = await fetch(stub.base + path, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return [res.status, await res.json()] as [number, Record<string, unknown>];
}

async function sendCode(phone: string) {
  const answer = await call('POST', '/api/v1/vra/sms/send-code', { phone });
  const line = stub.printed.findLast((l) => l.includes(`SMS code for ${phone}: `))!;
  return { answer, code: line.slice(-6) };
}

describe('stub sign-in', () => {
  it('prints the code without answering it, and signs in once with it', async () => {
    const { answer, code } = await sendCode('13700000001');
    expect(answer).toEqual([200, { ok: true, resendAfter: 60, channel: 'console' }]);
    expect(JSON.stringify(answer)).not.toContain(code);

    const wrong = String((Number(code) + 1) % 1_000_000).padStart(6, '0');
    expect(await call('POST', '/api/v1/vra/login', { phone: '13700000001', code: wrong })).toEqual([
      400,
      { ok: false, error: '验证码错误或已过期' },
    ]);
    const [status, signedIn] = await call('POST', '/api/v1/vra/login', { phone: '13700000001', code });
    expect(status).toBe(200);
    expect(signedIn.user).toMatchObject({ phone: '13700000001', enterprise: { id: 'ent-chengshu' } });
    const token = signedIn.token as string;
    expect(await call('GET', '/api/v1/vra/me', undefined, token)).toEqual([
      200,
      { ok: true, user: expect.objectContaining({ user_id: 'u-13700000001', role: 'member' }) },
    ]);
    expect((await call('POST', '/api/v1/vra/login', { phone: '13700000001', code }))[0]).toBe(400);

    await call('POST', '/api/v1/vra/logout', undefined, token);
    expect((await call('GET', '/api/v1/vra/me', undefined, token))[0]).toBe(401);
  });

  it('registers into the chosen enterprise only with its invite code', async () => {
    const { code } = await sendCode('13700000002');
    const form = {
      phone: '13700000002',
      code,
      enterprise_id: 'ent-huaxin',
      department: '财务部',
      display_name: '李四',
    };
    expect(await call('POST', '/api/v1/vra/register', { ...form, invite_code: 'CS2026' })).toEqual([
      403,
      { ok: false, error: '企业邀请码不正确，请向本企业管理员确认' },
    ]);
    const [status, answer] = await call('POST', '/api/v1/vra/register', { ...form, invite_code: 'HX8888' });
    expect(status).toBe(200);
    expect(answer.user).toEqual({
      phone: '13700000002',
      enterprise: {
        id: 'ent-huaxin',
        name: '华信精密制造股份有限公司',
        short: '华信精密',
        industry: '装备制造',
        size: '1000人以上',
      },
      department: '财务部',
      display_name: '李四',
    });
    const again = await sendCode('13700000002');
    expect(
      (await call('POST', '/api/v1/vra/register', { ...form, code: again.code, invite_code: 'HX8888' }))[0],
    ).toBe(409);
  });

  it('searches the directory by name, short name or industry, without invite codes', async () => {
    const [, all] = await call('GET', '/api/v1/vra/enterprises?q=');
    expect((all.items as unknown[]).length).toBe(3);
    const [, found] = await call('GET', `/api/v1/vra/enterprises?q=${encodeURIComponent('零售')}`);
    expect(found.items).toEqual([expect.objectContaining({ id: 'ent-lanhai' })]);
    expect(JSON.stringify(all)).not.toContain('invite');
  });
});

/** A WAV file with the given format and `samples` frames of silence. */
function wav(rate: number, channels: number, bits: number, samples = 160) {
  const data = samples * channels * (bits / 8);
  const bytes = Buffer.alloc(44 + data);
  bytes.write('RIFF', 0, 'latin1');
  bytes.writeUInt32LE(36 + data, 4);
  bytes.write('WAVEfmt ', 8, 'latin1');
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(channels, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE((rate * channels * bits) / 8, 28);
  bytes.writeUInt16LE((channels * bits) / 8, 32);
  bytes.writeUInt16LE(bits, 34);
  bytes.write('data', 36, 'latin1');
  bytes.writeUInt32LE(data, 40);
  return bytes.toString('base64');
}

describe('stub transcription', () => {
  it('answers the fixed text for a signed-in 16 kHz mono 16-bit WAV and refuses anything else', async () => {
    const { code } = await sendCode('13700000003');
    const [, signedIn] = await call('POST', '/api/v1/vra/login', { phone: '13700000003', code });
    const token = signedIn.token as string;
    const transcribe = (audio: string) =>
      call('POST', '/api/v1/vra/asr/transcribe', { audio, filename: 'voice.wav' }, token);

    expect(await transcribe(wav(16000, 1, 16))).toEqual([200, { ok: true, text: TRANSCRIBED_TEXT }]);
    for (const audio of [
      wav(48000, 1, 16),
      wav(16000, 2, 16),
      wav(16000, 1, 8),
      wav(16000, 1, 16, 0),
      'R0lGODlh',
    ]) {
      const [status, answer] = await transcribe(audio);
      expect([status, answer.ok]).toEqual([400, false]);
      expect(answer.error).toMatch(/^只接受 16 kHz 单声道 16 位 PCM 的 WAV 录音/);
    }
    expect((await call('POST', '/api/v1/vra/asr/transcribe', { audio: wav(16000, 1, 16) }))[0]).toBe(401);
  });
});
