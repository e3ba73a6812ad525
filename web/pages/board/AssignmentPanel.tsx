import { memo } from 'react';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';
import type { AssignmentEdge } from './boardCards';

interface AssignmentPanelProps {
  items: readonly AssignmentEdge[];
  /** The assignments fail to load (see `LASTING_FAILURE_LOADS`). */
  failed?: boolean;
}

// An edge that stays keeps its object: only the changed rows are drawn.
const AssignmentRow = memo(function AssignmentRow({ edge }: { edge: AssignmentEdge }) {
  return (
    <div className={edge.active ? 'bd-assign active' : 'bd-assign'} data-active={edge.active ? '1' : '0'}>
      <b className="cut" title={edge.from}>
        {edge.from}
      </b>
      <Icons.Arrow size={14} />
      <b className="cut" title={edge.to}>
        {edge.to}
      </b>
      <span className="muted cut" title={edge.action}>
        {edge.action}
      </span>
      {edge.active && <span className="badge badge-info">活跃</span>}
    </div>
  );
});

/** Who assigns whom; active edges are highlighted. */
export function AssignmentPanel({ items, failed = false }: AssignmentPanelProps) {
  return (
    <div className="bd-assign-panel" data-count={items.length}>
      <LoadFailedLine failed={failed} />
      {items.length === 0 ? (
        <div className="bd-empty">等待真实派工事件：收到派工 / 任务事件后显示「谁派给谁」</div>
      ) : (
        items.map((edge) => <AssignmentRow key={edge.key} edge={edge} />)
      )}
    </div>
  );
}
