import { Icons } from '../../kit/Icons';

interface PipelineViewProps {
  labels: readonly string[];
  /** Steps below are done, this one is active; below 0 the pipeline waits. */
  step: number;
  note?: string;
  waitingText?: string;
}

const STATE_TEXT = { done: '完成', active: '进行中', todo: '待开始' } as const;

export function PipelineView({ labels, step, note, waitingText }: PipelineViewProps) {
  const waiting = step < 0;
  return (
    <div className="col gap-s">
      <div className="vp-track">
        {labels.map((label, i) => {
          const state = waiting || i > step ? 'todo' : i < step ? 'done' : 'active';
          return (
            <div key={label} className={`vp-node ${state}`} data-state={state}>
              <span className="vp-dot">{state === 'done' ? <Icons.Check size={14} /> : i + 1}</span>
              <span className="vp-label">{label}</span>
              <span className="vp-state">{STATE_TEXT[state]}</span>
            </div>
          );
        })}
      </div>
      {waiting && <div className="vp-waiting">{waitingText || '等待真实事件'}</div>}
      {note && <div className="dim">{note}</div>}
    </div>
  );
}
