// The demand page: the demands of the signed-in user, the creation form, and the detail view that
// replaces the list while a demand is open.
import { memo, useCallback, useEffect, useMemo, useState } from 'react';
import type { Demand } from '../../api/demandRecords';
import { createDemand, listDemands } from '../../api/demands';
import { Icons } from '../../kit/Icons';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { DemandCreateForm } from './DemandCreateForm';
import { DemandDetailPage } from './DemandDetailPage';
import { DemandRow } from './DemandRow';
import { LoadFailure } from './LoadFailure';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';

/** A row's usual height with the space below it. */
const ROW_HEIGHT = 61;
/** A creation the platform accepted without naming the new demand: it cannot be opened from here. */
const CREATED_WITHOUT_ID = '需求已创建，但平台应答里没有需求编号，无法直接打开；请在需求列表中找到它。';
/** A creation the platform took without saying whether it made the demand: it may be in the list. */
const CREATION_UNCLEAR =
  '平台已收到创建请求，但从应答无法确认需求是否已创建；请先在需求列表中查看，不要重复创建。';

/** The rows; typing in the form above them does not draw them again. */
const DemandRows = memo(function DemandRows({
  items,
  onOpen,
}: {
  items: Demand[];
  onOpen: (id: string) => void;
}) {
  const renderRow = useCallback((demand: Demand) => <DemandRow demand={demand} onOpen={onOpen} />, [onOpen]);
  const keys = useMemo(() => uniqueKeys(items.map((demand) => demand.id)), [items]);
  const demandKey = useCallback((_demand: Demand, index: number) => keys[index], [keys]);
  return <WindowedList items={items} itemKey={demandKey} renderItem={renderRow} rowHeight={ROW_HEIGHT} />;
});

export function DemandListPage({ onGoImplement }: { onGoImplement: () => void }) {
  const [items, setItems] = useState<Demand[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadFailed, setLoadFailed] = useState(false);
  const [selectedId, setSelectedId] = useState('');
  const [autoClarify, setAutoClarify] = useState(false);
  const [showCreate, setShowCreate] = useState(false);
  const [newTitle, setNewTitle] = useState('');
  const [msg, setMsg] = useState('');
  const [notice, setNotice] = useState('');
  const beginLoad = useLatestLoad();

  const load = useCallback(async () => {
    const signal = beginLoad();
    const answer = await listDemands(signal);
    if (signal.aborted) return;
    setItems(answer.items);
    setLoadFailed(!answer.ok);
    setLoading(false);
  }, [beginLoad]);

  useEffect(() => {
    void load();
  }, [load]);

  const retry = useSingleFlight(load);

  const create = useSingleFlight(async () => {
    setMsg('');
    const answer = await createDemand({ title: newTitle });
    if (answer.unclear) {
      // Not a failure to retry: the list shows whether the demand exists. The title stays typed.
      setShowCreate(false);
      await load();
      setNotice(CREATION_UNCLEAR);
      return;
    }
    if (answer.ok !== true) {
      setMsg(answer.error ? `创建失败：${cutText(answer.error)}` : '创建失败，请稍后重试');
      return;
    }
    const { id } = answer.demand;
    const sessionId = answer.demand.session_id.trim();
    setShowCreate(false);
    setNewTitle('');
    await load();
    if (!id) {
      setNotice(CREATED_WITHOUT_ID);
      return;
    }
    setAutoClarify(!sessionId);
    setSelectedId(id);
  });

  const open = useCallback((id: string) => {
    setAutoClarify(false);
    setSelectedId(id);
  }, []);

  const toggleForm = (show: boolean) => {
    setShowCreate(show);
    setMsg('');
    setNotice('');
  };

  if (selectedId) {
    return (
      <DemandDetailPage
        id={selectedId}
        onBack={() => setSelectedId('')}
        onGoImplement={onGoImplement}
        autoClarify={autoClarify}
      />
    );
  }

  return (
    <div className="demand-list" style={{ height: '100%', overflowY: 'auto' }}>
      <h2 style={{ display: 'flex', alignItems: 'center', gap: 10, margin: '0 0 4px' }}>
        <Icons.Doc size={22} /> 需求管理
      </h2>
      <p className="dim" style={{ margin: '0 0 12px' }}>
        给需求起个名字、拉同事进来讨论，再把对齐好的结果拿去实现。
      </p>
      <div className="row" style={{ justifyContent: 'flex-end', marginBottom: 12 }}>
        <button
          type="button"
          className="btn btn-primary btn-sm"
          data-testid="demand-new"
          onClick={() => toggleForm(true)}
        >
          + 新建需求
        </button>
      </div>
      {notice && (
        <p role="status" style={{ color: 'var(--warn)', fontSize: 13, margin: '0 0 12px' }}>
          {notice}
        </p>
      )}
      {showCreate && (
        <DemandCreateForm
          title={newTitle}
          onTitleChange={setNewTitle}
          creating={create.busy}
          msg={msg}
          onCreate={() => void create.run()}
          onCancel={() => toggleForm(false)}
        />
      )}
      {loading ? (
        <p className="muted">正在加载需求…</p>
      ) : loadFailed ? (
        <LoadFailure text="需求列表加载失败" onRetry={() => void retry.run()} busy={retry.busy} />
      ) : items.length === 0 ? (
        <p className="muted" data-testid="demand-empty">
          尚无需求，点「+ 新建需求」起第一个名字。
        </p>
      ) : (
        <DemandRows items={items} onOpen={open} />
      )}
    </div>
  );
}
