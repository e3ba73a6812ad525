// The demand's chat with the AI requirements consultant: the session's history, new turns shown at
// once, and a retry for turns whose sending failed.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { postInterviewTurn } from '../../api/interview';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { getInterviewTurns, type InterviewTurn } from '../../api/interviewTurns';
import { appendTurn, appendUserTurn } from './chatTurns';
import { LoadFailure } from './LoadFailure';
import { TurnBubble } from './TurnBubble';
import { useLatestLoad, useMounted } from '../../kit/useRequestGuards';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';

interface DemandClarifyChatProps {
  sessionId: string;
  /** Sending turns is for the owner and editors; others read the history. */
  canSend: boolean;
}

/** A failure's message for a message line, cut for display. */
const reasonOf = (error: unknown, fallback = '请稍后重试') =>
  cutText((error instanceof Error && error.message) || fallback);

export function DemandClarifyChat({ sessionId, canSend }: DemandClarifyChatProps) {
  const [turns, setTurns] = useState<InterviewTurn[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState('');
  const [input, setInput] = useState('');
  const [msg, setMsg] = useState('');
  const [failedSeqs, setFailedSeqs] = useState<number[]>([]);
  const mounted = useMounted();
  const beginLoad = useLatestLoad();
  const keys = useMemo(() => uniqueKeys(turns.map((turn) => String(turn.seq))), [turns]);

  const loadHistory = useCallback(async () => {
    if (!sessionId) return;
    const signal = beginLoad();
    setLoading(true);
    setError('');
    try {
      const history = await getInterviewTurns(sessionId, signal);
      if (signal.aborted) return;
      setTurns(history);
      // Marks belong to the turns they were set on; the platform's history numbers its own.
      setFailedSeqs([]);
    } catch (failure) {
      if (signal.aborted) return;
      setError(reasonOf(failure, '历史加载失败'));
    }
    setLoading(false);
  }, [sessionId, beginLoad]);

  useEffect(() => {
    void loadHistory();
  }, [loadHistory]);

  // One send or retry at a time.
  const { run, busy: sending } = useSingleFlight((job: () => Promise<void>) => job());

  const postAndAppend = async (text: string) => {
    const reply = await postInterviewTurn(sessionId, text);
    if (mounted.current) setTurns((current) => appendTurn(current, 'assistant', reply.text));
  };

  const send = () =>
    run(async () => {
      const text = input.trim();
      if (!text) return;
      setMsg('');
      const withTurn = appendUserTurn(turns, text);
      const seq = withTurn[withTurn.length - 1].seq;
      setTurns(withTurn);
      setInput('');
      try {
        await postAndAppend(text);
      } catch (failure) {
        if (!mounted.current) return;
        setFailedSeqs((seqs) => [...seqs, seq]);
        setMsg(`发送失败：${reasonOf(failure)}`);
      }
    });

  const retry = (seq: number) =>
    run(async () => {
      const turn = turns.find((t) => t.seq === seq);
      if (!turn) return;
      setMsg('');
      try {
        await postAndAppend(turn.content);
        if (mounted.current) setFailedSeqs((seqs) => seqs.filter((s) => s !== seq));
      } catch (failure) {
        if (mounted.current) setMsg(`重试失败：${reasonOf(failure)}`);
      }
    });

  return (
    <div
      data-testid="clarify-chat"
      style={{
        border: '1px solid var(--panel-border)',
        borderRadius: 'var(--r-md)',
        padding: 14,
        margin: '10px 0',
      }}
    >
      {loading ? (
        <p className="muted">正在加载历史…</p>
      ) : error ? (
        <LoadFailure text={`历史加载失败：${error}`} onRetry={() => void loadHistory()} />
      ) : turns.length === 0 ? (
        <p className="muted">还没有澄清记录，说一句开始</p>
      ) : (
        <div className="col gap-s">
          {turns.map((turn, index) => (
            <TurnBubble
              key={keys[index]}
              turn={turn}
              failed={failedSeqs.includes(turn.seq)}
              onRetry={() => void retry(turn.seq)}
            />
          ))}
        </div>
      )}
      {!loading && (
        <div style={{ borderTop: '1px solid var(--panel-border)', marginTop: 12, paddingTop: 12 }}>
          {canSend ? (
            <>
              <textarea
                className="input"
                aria-label="澄清输入"
                placeholder="说说你要做什么"
                rows={2}
                value={input}
                disabled={sending}
                onChange={(event) => setInput(event.target.value)}
              />
              <div className="row gap-s" style={{ marginTop: 8 }}>
                <button
                  type="button"
                  className="btn btn-primary btn-sm"
                  disabled={sending || !input.trim()}
                  onClick={() => void send()}
                >
                  {sending ? '正在整理…' : '发送'}
                </button>
                <span className="dim" style={{ fontSize: 12 }}>
                  页内会话，仅本需求参与流程可见
                </span>
              </div>
              {msg && <div style={{ color: 'var(--danger)', fontSize: 13, marginTop: 6 }}>{msg}</div>}
            </>
          ) : (
            <p className="dim" style={{ fontSize: 13, margin: 0 }}>
              只有负责人或可编辑成员可以在本页继续澄清。
            </p>
          )}
        </div>
      )}
    </div>
  );
}
