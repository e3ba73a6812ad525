import { Icons } from '../../kit/Icons';
import type { AssignmentEdge } from './boardCards';

/** Who assigns whom; active edges are highlighted. */
export function AssignmentPanel({ items }: { items: readonly AssignmentEdge[] }) {
  return (
    <div className="bd-assign-panel" data-count={items.length}>
      {items.length === 0 ? (
        <div className="bd-empty">等待真实派工事件：收到派工 / 任务事件后显示「谁派给谁」</div>
      ) : (
        items.map((edge) => (
          <div
            key={edge.key}
            className={edge.active ? 'bd-assign active' : 'bd-assign'}
            data-active={edge.active ? '1' : '0'}
          >
            <b>{edge.from}</b>
            <Icons.Arrow size={14} />
            <b>{edge.to}</b>
            <span className="muted">{edge.action}</span>
            {edge.active && <span className="badge badge-info">活跃</span>}
          </div>
        ))
      )}
    </div>
  );
}
