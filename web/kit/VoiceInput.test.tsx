import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { transcribeAudio } from '../api/transcribe';
import { VoiceInput } from './VoiceInput';

vi.mock('../api/transcribe', () => ({ transcribeAudio: vi.fn() }));
const upload = vi.mocked(transcribeAudio);

const track = { stop: vi.fn() };
let recorders: FakeRecorder[] = [];
let nextPieces: Blob[] = [new Blob(['sound'])];

class FakeRecorder {
  state: 'inactive' | 'recording' = 'inactive';
  mimeType = 'audio/webm;codecs=opus';
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor() {
    recorders.push(this);
  }
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    for (const data of nextPieces) this.ondataavailable?.({ data });
    this.onstop?.();
  }
}

function microphone(getUserMedia: () => Promise<unknown> = async () => ({ getTracks: () => [track] })) {
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia }, configurable: true });
}

function renderWidget() {
  const onTranscribed = vi.fn();
  render(<VoiceInput onTranscribed={onTranscribed} />);
  return onTranscribed;
}

const startButton = () => screen.getByRole('button', { name: /语音/ });
const click = async (button: HTMLElement) => {
  await act(async () => fireEvent.click(button));
};
const seconds = async (n: number) => {
  await act(async () => vi.advanceTimersByTime(n * 1000));
};

beforeEach(() => {
  vi.useFakeTimers();
  recorders = [];
  nextPieces = [new Blob(['sound'])];
  track.stop.mockClear();
  upload.mockReset().mockResolvedValue('你好');
  vi.stubGlobal('AudioContext', undefined);
});
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(navigator, 'mediaDevices');
});

// Many timer steps under fake time: generous when the machine is busy.
describe('VoiceInput', { timeout: 15_000 }, () => {
  it('stops by itself at 60 s, uploads the recording and gives the text; the next one counts from 0', async () => {
    microphone();
    const onTranscribed = renderWidget();
    await click(startButton());
    await seconds(59);
    expect(screen.getByRole('button', { name: /停止 59s/ })).toBeInTheDocument();
    expect(recorders[0].state).toBe('recording');
    await seconds(1);
    expect(recorders[0].state).toBe('inactive');
    expect(track.stop).toHaveBeenCalled();
    // Undecodable here, so the recorder's own recording goes up as voice.webm.
    expect(upload).toHaveBeenCalledWith(expect.any(Blob), 'voice.webm');
    expect(onTranscribed).toHaveBeenCalledWith('你好');

    await click(startButton());
    await seconds(5);
    await click(screen.getByRole('button', { name: /停止 5s/ }));
    await click(startButton());
    await seconds(2);
    expect(screen.getByRole('button', { name: /停止 2s/ })).toBeInTheDocument();
    await seconds(57);
    expect(recorders[2].state).toBe('recording');
  });

  it.each([
    ['no microphone in the web view', null, undefined, '当前环境不支持语音输入，请用文字描述'],
    [
      'permission refused without a message',
      () => Promise.reject(new Error('')),
      undefined,
      '无法使用麦克风，请检查权限',
    ],
    [
      'permission refused',
      () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError')),
      undefined,
      'Permission denied',
    ],
    ['an empty recording', undefined, () => (nextPieces = []), '未录到声音'],
    [
      'no recognised text',
      undefined,
      () => upload.mockResolvedValue(''),
      '未识别到文字，请重说一次或改用文字',
    ],
    [
      'a failed upload',
      undefined,
      () => upload.mockRejectedValue(new Error('转写失败 (502)')),
      '转写失败 (502)',
    ],
    ['a failure without a message', undefined, () => upload.mockRejectedValue({}), '语音转写失败'],
  ] as const)('shows a text for %s', async (_case, getUserMedia, arrange, text) => {
    if (getUserMedia !== null) microphone(getUserMedia);
    else vi.stubGlobal('MediaRecorder', undefined);
    (arrange as (() => void) | undefined)?.();
    const onTranscribed = renderWidget();
    await click(startButton());
    const stop = screen.queryByRole('button', { name: /停止/ });
    if (stop) await click(stop);
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(onTranscribed).not.toHaveBeenCalled();
    expect(startButton()).toBeEnabled();
    if (stop) {
      await click(startButton());
      expect(screen.queryByText(text)).not.toBeInTheDocument();
    }
  });
});
