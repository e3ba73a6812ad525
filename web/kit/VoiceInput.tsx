// The voice input button: records the microphone (at most 60 s), has the platform transcribe the
// recording and hands the text to the caller.
import { useCallback, useEffect, useRef, useState } from 'react';
import { Icons } from './Icons';
import { useSingleFlight } from './useSingleFlight';
import { transcribeRecording } from './VoiceInputUpload';
import { stringOf } from '../lib/readers';

const MAX_SECONDS = 60;
const RECORDING_RED = '#E24B4A';

type Status = 'idle' | 'recording' | 'transcribing';

export interface VoiceInputProps {
  onTranscribed: (text: string) => void;
  disabled?: boolean;
}

/** The failure's own message (an Error's or a DOMException's), or the empty text. */
const messageOf = (error: unknown): string => stringOf((error as { message?: unknown } | null)?.message);

const canRecord = () => Boolean(navigator.mediaDevices?.getUserMedia) && typeof MediaRecorder !== 'undefined';

const stopRecorder = (recorder: MediaRecorder | null) => {
  if (recorder && recorder.state !== 'inactive') recorder.stop();
};

export function VoiceInput({ onTranscribed, disabled = false }: VoiceInputProps) {
  const [status, setStatus] = useState<Status>('idle');
  const [seconds, setSeconds] = useState(0);
  const [error, setError] = useState('');
  const recorder = useRef<MediaRecorder | null>(null);
  const pieces = useRef<Blob[]>([]);
  const ticker = useRef<ReturnType<typeof setInterval> | undefined>(undefined);
  const mounted = useRef(true);
  const onText = useRef(onTranscribed);
  useEffect(() => {
    onText.current = onTranscribed;
  });

  const stopTicking = () => clearInterval(ticker.current);

  const finish = useCallback(async (stopped: MediaRecorder, stream: MediaStream) => {
    stopTicking();
    stream.getTracks().forEach((track) => track.stop());
    if (!mounted.current) return;
    setStatus('transcribing');
    try {
      const text = await transcribeRecording(pieces.current, stopped.mimeType);
      if (text) onText.current(text);
      else setError('未识别到文字，请重说一次或改用文字');
    } catch (failure) {
      setError(messageOf(failure) || '语音转写失败');
    } finally {
      recorder.current = null;
      setStatus('idle');
      setSeconds(0);
    }
  }, []);

  const startRecording = useCallback(async () => {
    setError('');
    if (!canRecord()) {
      setError('当前环境不支持语音输入，请用文字描述');
      return;
    }
    let stream: MediaStream | undefined;
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: true });
      const next = new MediaRecorder(stream);
      pieces.current = [];
      next.ondataavailable = (event) => {
        if (event.data && event.data.size > 0) pieces.current.push(event.data);
      };
      const opened = stream;
      next.onstop = () => void finish(next, opened);
      next.start();
      recorder.current = next;
      setStatus('recording');
      setSeconds(0);
      let count = 0;
      stopTicking();
      ticker.current = setInterval(() => {
        if (count >= MAX_SECONDS - 1) {
          stopTicking();
          setSeconds(MAX_SECONDS);
          stopRecorder(next);
          return;
        }
        count += 1;
        setSeconds(count);
      }, 1000);
    } catch (failure) {
      stream?.getTracks().forEach((track) => track.stop());
      setError(messageOf(failure) || '无法使用麦克风，请检查权限');
    }
  }, [finish]);

  const { run: start } = useSingleFlight(startRecording);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      stopTicking();
      try {
        stopRecorder(recorder.current);
      } catch {
        // The widget is going away.
      }
    };
  }, []);

  if (status === 'recording') {
    return (
      <button
        type="button"
        className="btn btn-sm"
        style={{ borderColor: RECORDING_RED, color: RECORDING_RED, whiteSpace: 'nowrap' }}
        title="点击停止录音"
        onClick={() => stopRecorder(recorder.current)}
      >
        <span
          className="rec-pulse"
          style={{
            display: 'inline-block',
            width: 8,
            height: 8,
            borderRadius: '50%',
            background: RECORDING_RED,
          }}
        />
        <Icons.Stop size={13} />
        {' 停止 '}
        {seconds}s
      </button>
    );
  }

  const transcribing = status === 'transcribing';
  return (
    <div className="col" style={{ alignItems: 'flex-start', gap: 4 }}>
      <button
        type="button"
        className="btn btn-ghost btn-sm"
        title="语音输入：点击开始说话，再次点击停止，自动转成文字填入输入框"
        disabled={disabled || transcribing}
        onClick={() => void start()}
      >
        {transcribing ? (
          <>
            <span className="spinner" style={{ width: 13, height: 13 }} />
            {' 转写中'}
          </>
        ) : (
          <>
            <Icons.Mic size={15} />
            {' 语音'}
          </>
        )}
      </button>
      {error ? (
        <div style={{ color: RECORDING_RED, fontSize: 11, maxWidth: 180, lineHeight: 1.4 }}>{error}</div>
      ) : null}
    </div>
  );
}
