// The changelog page: the running version and the releases, twenty more at a time up to a hundred.
import { useCallback, useEffect, useState } from 'react';
import { Icons } from '../../kit/Icons';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { getChangelog, type ChangelogEntry } from '../../api/changelog';
import { ChangelogEntryCard } from './ChangelogEntryCard';
import { FeedbackHeading } from './FeedbackHeading';
import { APP_VERSION } from '../../kit/version';
import { cutText } from '../../lib/cutText';

export const CHANGELOG_PAGE_SIZE = 20;
export const CHANGELOG_MAX_LIMIT = 100;

const SOURCE_NOTE =
  '下方条目来自产品 CHANGELOG.md（velmar-brain 主线 + desktop-* 桌面端线）；' +
  'VRA 端自身 0.2.x 的发版记录尚未写入该文件，因此这里不冒充 VRA 发版日志。';

export function ChangelogPage() {
  const [entries, setEntries] = useState<ChangelogEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadingMore, setLoadingMore] = useState(false);
  const [error, setError] = useState('');
  const [limit, setLimit] = useState(CHANGELOG_PAGE_SIZE);
  const [total, setTotal] = useState(0);
  const beginLoad = useLatestLoad();

  const load = useCallback(
    async (nextLimit: number, more: boolean) => {
      const signal = beginLoad();
      if (more) setLoadingMore(true);
      else setLoading(true);
      setError('');
      try {
        const changelog = await getChangelog({ limit: nextLimit }, signal);
        if (signal.aborted) return;
        setEntries(changelog.entries);
        setTotal(changelog.count);
      } catch (failure) {
        if (!signal.aborted)
          setError((failure instanceof Error && failure.message) || '网络请求失败，请稍后重试');
      } finally {
        if (!signal.aborted) {
          setLoading(false);
          setLoadingMore(false);
        }
      }
    },
    [beginLoad],
  );

  useEffect(() => {
    void load(CHANGELOG_PAGE_SIZE, false);
  }, [load]);

  const loadMore = () => {
    const next = Math.min(limit + CHANGELOG_PAGE_SIZE, CHANGELOG_MAX_LIMIT);
    setLimit(next);
    void load(next, true);
  };

  const canLoadMore = entries.length < total && limit < CHANGELOG_MAX_LIMIT;

  return (
    <div className="changelog-page" style={{ height: '100%', overflowY: 'auto' }}>
      <FeedbackHeading icon="Book" title="更新日志">
        当前桌面端版本 <b>v{APP_VERSION}</b>，与 VRA 服务 /health 的版本同源。
      </FeedbackHeading>
      <div className="dim" style={{ fontSize: 12, margin: '4px 0 16px' }}>
        {SOURCE_NOTE}
      </div>
      {loading ? (
        <div className="dim">正在加载更新日志…</div>
      ) : error ? (
        <div
          data-testid="changelog-error"
          className="col gap-s"
          style={{ color: 'var(--danger)', alignItems: 'flex-start' }}
        >
          <div className="row gap-s">
            <Icons.Alert size={18} />
            更新日志暂不可用
          </div>
          <div className="dim wrap-any" style={{ fontSize: 12 }}>
            {cutText(error)}
          </div>
          <button type="button" className="btn btn-primary btn-sm" onClick={() => void load(limit, false)}>
            重试
          </button>
        </div>
      ) : entries.length === 0 ? (
        <div className="dim" data-testid="changelog-empty">
          暂无更新日志。
        </div>
      ) : (
        <>
          {entries.map((entry, index) => (
            <ChangelogEntryCard key={`${entry.version}-${index}`} entry={entry} />
          ))}
          {canLoadMore && (
            <button type="button" className="btn btn-sm" disabled={loadingMore} onClick={loadMore}>
              {loadingMore ? '加载中…' : '加载更多'}
            </button>
          )}
        </>
      )}
    </div>
  );
}
