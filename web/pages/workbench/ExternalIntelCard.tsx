// Outside evidence for the requirement: the platform fetches one public page read-only from its
// allow-list; the user cites a trusted excerpt into the success criteria or ignores it.
import { useEffect, useState, type KeyboardEvent } from 'react';
import {
  fetchExternalIntel,
  getExternalIntelPolicy,
  type ExternalIntelPolicy,
  type IntelItem,
} from '../../api/externalIntel';
import { Icons } from '../../kit/Icons';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { IntelCredentials } from './IntelCredentials';
import { IntelItemRow } from './IntelItemRow';
import { messageText } from './shortTexts';
import { nameText } from '../../lib/cutText';

export function ExternalIntelCard({ onCite }: { onCite: (item: IntelItem) => void }) {
  const [policy, setPolicy] = useState<ExternalIntelPolicy | null>(null);
  const [url, setUrl] = useState('');
  const [items, setItems] = useState<IntelItem[]>([]);
  const [fetching, setFetching] = useState(false);
  const [message, setMessage] = useState('');
  const [cited, setCited] = useState<ReadonlySet<string>>(new Set());

  useEffect(() => {
    // Leaving cancels the request; an answer that arrives all the same is dropped.
    const leaving = new AbortController();
    void getExternalIntelPolicy(leaving.signal).then((answer) => leaving.signal.aborted || setPolicy(answer));
    return () => leaving.abort();
  }, []);

  const allowlist = policy?.url_allowlist ?? [];
  const allowlistKeys = uniqueKeys(allowlist);
  const itemKeys = uniqueKeys(items.map((item) => item.url));
  const note = policy?.note ?? '';

  const fetchUrl = async () => {
    const target = url.trim();
    if (!target) {
      setMessage('请先填写公开来源 URL');
      return;
    }
    setFetching(true);
    setMessage('');
    setItems([]);
    const answer = await fetchExternalIntel([target]);
    if (!answer.ok) {
      setMessage(answer.error || '抓取失败');
      setItems([]);
    } else {
      setItems(answer.items);
      if (answer.items.length === 0) setMessage('未返回任何结果');
    }
    setFetching(false);
  };

  const cite = (item: IntelItem) => {
    if (!item.trusted || !item.excerpt) return;
    onCite(item);
    setCited((urls) => new Set(urls).add(item.url));
    setMessage('已引用为需求方案的参考输入（未写入知识库/经验库）');
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.nativeEvent.isComposing) void fetchUrl();
  };

  return (
    <div className="intel-card glass" data-testid="intel-card">
      <div className="intel-head">
        <Icons.Search size={16} /> 补充外部情报 <span className="badge badge-warn">不可信候选</span>
        <span className="intel-hint">
          <Icons.Lock size={13} /> 只读抓取 · 人审引用 · 不自动入库
        </span>
      </div>
      <div className="intel-row">
        <input
          className="input intel-input"
          aria-label="外部来源 URL"
          placeholder={
            allowlist.length ? `输入公开来源 URL（如 ${nameText(allowlist[0])}）` : '输入公开来源 URL'
          }
          value={url}
          onChange={(event) => setUrl(event.target.value)}
          onKeyDown={onKeyDown}
        />
        {allowlist.length > 0 && (
          <select
            className="input"
            aria-label="允许的来源"
            value=""
            onChange={(event) => event.target.value && setUrl(event.target.value)}
          >
            <option value="">允许的来源…</option>
            {allowlist.map((entry, index) => (
              <option key={allowlistKeys[index]} value={entry}>
                {nameText(entry)}
              </option>
            ))}
          </select>
        )}
        <button
          type="button"
          className="btn btn-primary btn-sm"
          disabled={fetching}
          onClick={() => void fetchUrl()}
        >
          {fetching ? '抓取中…' : '抓取'}
        </button>
      </div>
      <LoadFailedLine failed={policy?.ok === false} />
      {message && <div className="intel-msg wrap-any">{messageText(message)}</div>}
      {items.map((item, index) => (
        <IntelItemRow
          key={itemKeys[index]}
          item={item}
          cited={cited.has(item.url)}
          onCite={() => cite(item)}
          onIgnore={() => setItems((list) => list.filter((_, at) => at !== index))}
        />
      ))}
      <IntelCredentials />
      {note && <div className="intel-footnote wrap-any">{messageText(note)}</div>}
    </div>
  );
}
