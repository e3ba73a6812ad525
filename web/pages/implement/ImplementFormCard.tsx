import { ENGINE_CHOICES, MAX_TASKS_LIMIT, clampMaxTasks } from './engineChoices';
import type { ImplementForm } from './useImplementForm';
import { cardStyle, dangerStyle, dimStyle } from './widgetStyles';

interface ImplementFormCardProps {
  form: ImplementForm;
  onChange: (fields: Partial<ImplementForm>) => void;
  previewing: boolean;
  locked: boolean;
  error: string;
  onPreview: () => void;
}

/** The requirement to implement; it stays editable in every phase. */
export function ImplementFormCard({
  form,
  onChange,
  previewing,
  locked,
  error,
  onPreview,
}: ImplementFormCardProps) {
  return (
    <section className="card" style={cardStyle} data-testid="implement-form">
      <label className="field-label" htmlFor="implement-goal">
        需求描述 <span style={dimStyle}>（要实现什么）</span>
      </label>
      <textarea
        id="implement-goal"
        className="input"
        rows={3}
        placeholder="例：做一个带部门审批和金额阈值的小费用报销页面"
        value={form.goal}
        onChange={(event) => onChange({ goal: event.target.value })}
      />
      <div style={{ display: 'flex', gap: 16, marginTop: 12 }}>
        <div style={{ flex: 1 }}>
          <label className="field-label" htmlFor="implement-session">
            访谈会话编号 <span style={dimStyle}>（可选；留空则按需求描述直接实现）</span>
          </label>
          <input
            id="implement-session"
            className="input"
            placeholder="留空即可；有正式访谈方案时可填以复用"
            value={form.sessionId}
            onChange={(event) => onChange({ sessionId: event.target.value })}
          />
        </div>
        <div style={{ width: 140 }}>
          <label className="field-label" htmlFor="implement-max-tasks">
            任务数上限
          </label>
          <input
            id="implement-max-tasks"
            className="input"
            type="number"
            min={1}
            max={MAX_TASKS_LIMIT}
            value={form.maxTasks}
            onChange={(event) => onChange({ maxTasks: clampMaxTasks(event.target.value) })}
          />
        </div>
      </div>
      <label className="field-label" htmlFor="implement-engine" style={{ marginTop: 12 }}>
        需求品类 <span style={dimStyle}>（可选；不选则由描述自动推断）</span>
      </label>
      <select
        id="implement-engine"
        className="input"
        value={form.engineHint}
        onChange={(event) => onChange({ engineHint: event.target.value })}
      >
        {ENGINE_CHOICES.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, marginTop: 14 }}>
        <button type="button" className="btn btn-primary" disabled={locked} onClick={onPreview}>
          {previewing ? '生成蓝图中…' : '预览实现蓝图'}
        </button>
        <span style={{ ...dimStyle, fontSize: 12 }}>先审阅实现计划，确认后才提交主脑执行</span>
      </div>
      {error && (
        <div role="alert" style={{ ...dangerStyle, fontSize: 13, marginTop: 10 }}>
          {error}
        </div>
      )}
    </section>
  );
}
