// The latest archived loops, each one complete task cycle.
import type { LoopRecord } from '../../api/loops';
import { Icons } from '../../kit/Icons';
import { figureText, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { timeText, type PlatformTime } from '../../lib/readers';
import { LABEL_LIMIT, labelText } from './learningFormat';
import { rateColor } from './loopGeometry';
import { percentText } from './learningText';
import { OneLine } from '../../kit/OneLine';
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
export const completedAtText = (value: PlatformTime | undefined): string =>
  labelText(timeText(value, (date) => date.toLocaleString('zh-CN', COMPLETED_AT_FORMAT)));

/** Cells of platform text stay within these widths, cut with an ellipsis. */
const TEXT_CELL = { maxWidth: 320 };
const SHORT_CELL = { maxWidth: 180 };

export function LoopTable({ loops, failed }: { loops: LoopRecord[]; failed: boolean }) {
  const shown = loops.slice(0, LOOP_ROWS_SHOWN);
  const keys = uniqueKeys(shown.map((loop) => loop.id));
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
        <>
          <LoadFailedLine failed={failed} />
          <div className="ln-empty muted">
            <span className="row gap-s">
              <Icons.Info size={18} /> 暂无归档的 Loop 记录
            </span>
          </div>
        </>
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
              {shown.map((loop, i) => (
                <LoopRow key={keys[i]} loop={loop} />
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

function LoopRow({ loop }: { loop: LoopRecord }) {
  return (
    <tr data-testid="ln-row">
      <td>
        <div
          className="cut"
          style={TEXT_CELL}
          title={cutText(`${loop.task_key} ${loop.owner} · ${loop.department}`)}
        >
          <b>{labelText(loop.task_key)}</b>{' '}
          <span className="dim">{`${labelText(loop.owner)} · ${labelText(loop.department)}`}</span>
        </div>
      </td>
      <td>{`第 ${figureText(loop.cycle)} 轮`}</td>
      <td>
        <b style={{ color: rateColor(loop.first_pass_rate) }}>{percentText(loop.first_pass_rate)}</b>
      </td>
      <td>{percentText(loop.loop_closure_rate)}</td>
      <td>{figureText(loop.reject_count)}</td>
      <td>{figureText(loop.experience_count)}</td>
      <td>
        {loop.standard_path_id !== null ? (
          <OneLine
            limit={LABEL_LIMIT}
            className="badge badge-info"
            style={SHORT_CELL}
            text={`#${loop.standard_path_id}`}
          />
        ) : (
          <span className="dim">—</span>
        )}
      </td>
      <td>
        <OneLine limit={LABEL_LIMIT} as="div" style={SHORT_CELL} text={completedAtText(loop.completed_at)} />
      </td>
    </tr>
  );
}
