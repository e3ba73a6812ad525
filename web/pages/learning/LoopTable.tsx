// The latest archived loops, each one complete task cycle.
import { Icons } from '../../frame/Icons';
import { rateColor } from './loopGeometry';
import { percentText } from './learningText';
import type { LoopRow as LoopRecord } from './loopRecords';
import { PanelTitle } from './PanelTitle';

export const LOOP_ROWS_SHOWN = 12;

const COMPLETED_AT_FORMAT: Intl.DateTimeFormatOptions = {
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
  hour12: false,
};

/** The local date and time of a completion; a text that is no date is shown as it came. */
export function completedAtText(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime())
    ? String(value ?? '')
    : date.toLocaleString('zh-CN', COMPLETED_AT_FORMAT);
}

export function LoopTable({ loops }: { loops: LoopRecord[] }) {
  return (
    <section className="ln-panel glass" data-testid="ln-table">
      <PanelTitle
        className="ln-title"
        icon="List"
        size={17}
        text="Loop 流水"
        note="每条是一条完整任务闭环 · 最多显示 12 条"
      />
      {loops.length === 0 ? (
        <div className="ln-empty muted">
          <span className="row gap-s">
            <Icons.Info size={18} /> 暂无归档的 Loop 记录
          </span>
        </div>
      ) : (
        <div className="ln-table-wrap">
          <table className="ln-table">
            <thead>
              <tr>
                {[
                  '任务',
                  '轮次',
                  '一次通过率',
                  '闭环率',
                  '驳回数',
                  '沉淀经验',
                  '关联标准路径',
                  '完成时间',
                ].map((header) => (
                  <th key={header}>{header}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {loops.slice(0, LOOP_ROWS_SHOWN).map((loop, i) => (
                <LoopRow key={`${i}:${loop.id}`} loop={loop} />
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

function LoopRow({ loop }: { loop: LoopRecord }) {
  const hasPath = loop.standard_path_id !== null && loop.standard_path_id !== undefined;
  return (
    <tr data-testid="ln-row">
      <td>
        <b>{loop.task_key}</b> <span className="dim">{`${loop.owner} · ${loop.department}`}</span>
      </td>
      <td>{`第 ${loop.cycle} 轮`}</td>
      <td>
        <b style={{ color: rateColor(loop.first_pass_rate) }}>{percentText(loop.first_pass_rate)}</b>
      </td>
      <td>{percentText(loop.loop_closure_rate)}</td>
      <td>{loop.reject_count}</td>
      <td>{loop.experience_count}</td>
      <td>
        {hasPath ? (
          <span className="badge badge-info">{`#${loop.standard_path_id}`}</span>
        ) : (
          <span className="dim">—</span>
        )}
      </td>
      <td>{completedAtText(loop.completed_at)}</td>
    </tr>
  );
}
