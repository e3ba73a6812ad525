// The discussion among a demand's participants: everyone who opens the demand reads it, only
// participants write.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { DemandMessage } from '../../api/demandRecords';
import { listDemandMessages, postDemandMessage } from '../../api/demands';
import { useSingleFlight } from '../../kit/useSingleFlight';
import type { ParticipantNameMap } from './demandRights';
import { LoadFailure } from './LoadFailure';
import { DemandPanel } from './DemandPanel';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';
import { uniqueKeys } from '../../lib/rowKeys';
import { OneLine } from '../../kit/OneLine';

interface DemandDiscussionPanelProps {
  demandId: string;
  canSpeak: boolean;
  names: ParticipantNameMap;
}

/** A participant's map entry with the id in full-width brackets, else "成员 " and the id. */
export function demandSenderLabel(names: ParticipantNameMap, userId: string): string {
  const id = cutText(userId);
  const name = ownEntry(names, userId);
  return name === undefined ? `成员 ${id}` : `${name}（${id}）`;
}

function MessageBox({ names, message }: { names: ParticipantNameMap; message: DemandMessage }) {
  const sender = demandSenderLabel(names, message.user_id);
  return (
    <div
      data-testid="discussion-message"
      style={{
        padding: '8px 12px',
        marginBottom: 8,
        borderRadius: 'var(--r-md)',
        background: 'var(--panel)',
      }}
    >
      <div className="row gap-s" style={{ minWidth: 0, flexWrap: 'wrap' }}>
        <strong style={{ minWidth: 0 }}>{sender}</strong>
        <OneLine text={message.created_at} className="dim" style={{ fontSize: 12 }} />
      </div>
      <div className="wrap-any" style={{ whiteSpace: 'pre-wrap' }}>
        {message.content}
      </div>
    </div>
  );
}

export function DemandDiscussionPanel({ demandId, canSpeak, names }: DemandDiscussionPanelProps) {
  const [items, setItems] = useState<DemandMessage[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadFailed, setLoadFailed] = useState(false);
  const [input, setInput] = useState('');
  const [msg, setMsg] = useState('');
  const beginLoad = useLatestLoad();
  const keys = useMemo(() => uniqueKeys(items.map((message) => message.id)), [items]);

  const load = useCallback(async () => {
    const signal = beginLoad();
    const answer = await listDemandMessages(demandId, signal);
    if (signal.aborted) return;
    setItems(answer.items);
    setLoadFailed(!answer.ok);
    setLoading(false);
  }, [demandId, beginLoad]);

  useEffect(() => {
    void load();
  }, [load]);

  const retry = useSingleFlight(load);

  const send = useSingleFlight(async () => {
    const content = input.trim();
    if (!content || !canSpeak) return;
    setMsg('');
    const answer = await postDemandMessage(demandId, content);
    if (answer.ok !== true) {
      setMsg('发送失败，请稍后重试');
      return;
    }
    setInput('');
    await load();
  });

  return (
    <DemandPanel
      testId="discussion-panel"
      icon="Chat"
      heading={
        <>
          需求讨论 <span className="badge badge-info">参与人可见</span>
        </>
      }
      hint="围绕这条需求对齐想法；讨论仅本需求参与人可见，不会发到外部。"
    >
      {loadFailed ? (
        <LoadFailure text="讨论加载失败" onRetry={() => void retry.run()} busy={retry.busy} />
      ) : items.length === 0 ? (
        <p className="muted">{loading ? '正在读取讨论…' : '还没有讨论，来说第一句吧。'}</p>
      ) : (
        items.map((message, index) => <MessageBox key={keys[index]} names={names} message={message} />)
      )}
      {canSpeak ? (
        <div style={{ borderTop: '1px solid var(--panel-border)', marginTop: 12, paddingTop: 12 }}>
          <textarea
            className="input"
            aria-label="讨论内容"
            placeholder="写下你的想法，参与者都能看到"
            rows={3}
            value={input}
            onChange={(event) => setInput(event.target.value)}
          />
          <div className="row gap-s" style={{ marginTop: 8 }}>
            <button
              type="button"
              className="btn btn-primary btn-sm"
              disabled={send.busy || !input.trim()}
              onClick={() => void send.run()}
            >
              {send.busy ? '发送中…' : '发送'}
            </button>
            <span className="dim" style={{ fontSize: 12 }}>
              参与人可见
            </span>
          </div>
          {msg && <div style={{ color: 'var(--danger)', fontSize: 13, marginTop: 6 }}>{msg}</div>}
        </div>
      ) : (
        <div
          data-testid="discussion-readonly"
          className="muted"
          style={{
            marginTop: 12,
            padding: '10px 12px',
            borderRadius: 'var(--r-md)',
            background: 'var(--panel)',
          }}
        >
          只有参与人可以在此发言。
        </div>
      )}
    </DemandPanel>
  );
}
